#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

class QLabel;
class QPushButton;

// "我的订单" (scene "Mall_orderListViewController" of "MainStoryboard"): the resident's own orders of
// one kind — 0 "商品类" product orders of the selected village ("productOrders"), 1 "标准服务类"
// standard service orders ("ci/order/standard/app/list"), 2 "定制服务类" custom service orders
// ("service/custom/order/app") — chosen by the opener (`type_order`) and switched from the title's
// kind panel. The filter bar narrows the list: tag 5 "全部", 6 "进行中" (chosen at load), 7 "已完成"
// (`currType` = tag − 5). Pages of ten; pull down for page 1 (the control ends 1.5 s after the
// pull), pull up for the next (the service kinds stop at "totalPage"). A list that cannot be shown
// gives way to the no-data view "该分类暂无订单" or the network view with "重新加载". "LoginOk"
// reloads page 1; the back button returns to the root page.
//
// Object names for tests: "mTableView", "filterButton5".."filterButton7", "smbleLable",
// "titleLabel", "titleBtn", "typeView", "typeButton1000".."typeButton1002", "imageViewSeleted".
class Mall_orderListViewController final : public PVBaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_orderListViewController");
    static inline const QString kNoOrders = QStringLiteral("该分类暂无订单");
    static inline const QString kNoMoreData = QStringLiteral("暂无更多数据");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static constexpr int kFilterBarHeight = 37;
    static constexpr int kPageSize = 10;
    static constexpr int kFirstFilterTag = 5;
    static constexpr int kFirstKindTag = 1000;
    static constexpr double kUnderlineDuration = 0.3;
    static constexpr double kPullDownEnd = 1.5;

    explicit Mall_orderListViewController(QObject* parent = nullptr);
    ~Mall_orderListViewController() override;

    // The kind's title: "商品类", "标准服务类", "定制服务类".
    static QString titleOfKind(int kind);

    int type_order() const { return m_typeOrder; }
    void setType_order(int kind) { m_typeOrder = kind; }
    int currType() const { return m_currType; }
    int currPage() const { return m_currPage; }
    int allPage() const { return m_allPage; }
    QVariantList orderList() const { return m_orderList; }

    void reloadData(QAbstractButton* sender) override;
    // The navigation bar's back button: back to the root page.
    void back(QAbstractButton* sender) override;
    void chooseTypeAction(QPushButton* button);
    void showOrHideTypeView();
    void removeTypeView();
    void switchType(QPushButton* button);

    TableView* mTableView() const { return m_tableView; }
    QPushButton* filterButton(int index) const { return m_filterButtons.value(index); }
    QPushButton* ingTypeBtn() const { return filterButton(1); }
    QPushButton* hisTypeBtn() const { return filterButton(2); }
    QPushButton* lastBtn() const { return m_lastBtn; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* titleBtn() const { return m_titleBtn; }
    QWidget* typeView() const { return m_typeView; }
    QWidget* smbleLable() const { return m_smbleLable; }
    QWidget* imageViewSeleted() const { return m_imageViewSeleted; }

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    enum class Outcome { Orders, Empty, NoData, NotArray, OtherCode, Failed };

    void buildTitleView();
    void buildFilterBar();
    void buildTypeView();
    void placeUnderline();
    void placeCheckMark(int kind);
    void loadPage();
    void loadMore();
    void pullDown();
    void handleReply(int kind, int page, const QVariant& reply, bool failed);
    void showOrders(int page, const QVariantList& orders);
    void showNoData();
    void stepBack(const QString& message);
    void endRefreshing();

    int m_typeOrder = 0;
    int m_currType = 0;
    int m_currPage = 1;
    int m_allPage = 0;
    int m_requestSerial = 0;
    QVariantList m_orderList;
    QPointer<QPushButton> m_lastBtn;

    QPointer<TableView> m_tableView;
    QList<QPushButton*> m_filterButtons;
    QPointer<QWidget> m_smbleLable;
    QPointer<QWidget> m_customTitleView;
    QPointer<QLabel> m_titleLabel;
    QPointer<QPushButton> m_titleBtn;
    QPointer<QWidget> m_typeView;
    QList<QPushButton*> m_typeButtons;
    QPointer<QWidget> m_imageViewSeleted;
};
