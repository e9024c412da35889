#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>

class QAbstractButton;
class QPushButton;

// "我的评价": the user's orders that can be reviewed, in two tabs, product orders (tag 3) from
// "appraisal/user/page" and standard service orders from "service/servicemerchant/user/comments",
// ten a page. Each order shows its number, its items and "已评价", or "待评价" with "发表评价",
// which opens the product review writer or the service comment page; what they accept comes back
// into the list without a reload.
//
// Object names for tests: "shangpinBtn", "biaozhunBtn", "lineLable", "tableView"; in a footer row
// "stateLabel" and "evaluateBtn"; in a header row "orderNoLabel".
class Mall_MyEvaluateViewController final : public PVBaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我的评价");
    static inline const QString kProductPath = QStringLiteral("appraisal/user/page");
    static inline const QString kServicePath = QStringLiteral("service/servicemerchant/user/comments");
    static inline const QString kBusy = QStringLiteral("请稍后");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static inline const QString kNoData = QStringLiteral("亲，还没有你要的数据哦");
    static inline const QString kBadData = QStringLiteral("数据异常");
    static inline const QString kNoMore = QStringLiteral("暂无更多数据");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kReviewed = QStringLiteral("已评价");
    static inline const QString kWaiting = QStringLiteral("待评价");
    static inline const QString kEvaluate = QStringLiteral("发表评价");
    static constexpr int kProductTag = 3;
    static constexpr int kServiceTag = 4;
    static constexpr int kTabHeight = 44;
    static constexpr int kPageSize = 10;

    explicit Mall_MyEvaluateViewController(QObject* parent = nullptr);
    ~Mall_MyEvaluateViewController() override;

    // Product tab: every item has "productAppraisalStatus" "Y" (no items: reviewed); service tab:
    // "orderStatus" is not 5.
    static bool isReviewed(const QVariantMap& order, bool productTab);

    void changeBtn(QPushButton* button);
    void requestDataFromNetIfNew(bool fresh);
    void reloadData(QAbstractButton* sender) override;
    void goToEvaluate(int section);
    void commitSuccessWithOrderId(const QString& orderId);

    QVariantList dataArray() const { return m_dataArray; }
    int currPage() const { return m_currPage; }
    bool isShangPin() const { return m_isShangPin; }
    QPushButton* shangpinBtn() const { return m_shangpinBtn; }
    QPushButton* biaozhunBtn() const { return m_biaozhunBtn; }
    TableView* tableView() const { return m_tableView; }

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QVariantList itemsOf(const QVariantMap& order) const;
    void handleReply(const QVariant& reply, int page, bool fresh);
    void handleProductReply(const QVariantMap& envelope, int page, bool fresh);
    void handleServiceReply(const QVariantMap& envelope, int page, bool fresh);
    void handleFailure(bool fresh);
    // A further page brought nothing to show: the next load-more asks for the same page again.
    void furtherPageNotShown();
    void showFailure(double y, double height, int status, const QString& tip);
    void endRefreshing();
    void loadMore();
    TableViewCell* headerRow(TableView* tableView, const QVariantMap& order);
    TableViewCell* footerRow(TableView* tableView, const IndexPath& indexPath, const QVariantMap& order);
    int sectionOfOrder(const QString& key, const QString& id) const;

    QVariantList m_dataArray;
    int m_currPage = 1; // the page asked for last
    Pager m_pager;      // the pages the list shows
    bool m_isShangPin = true;
    LatestRequest m_listRequest; // only the newest request's reply counts
    QPointer<QPushButton> m_shangpinBtn;
    QPointer<QPushButton> m_biaozhunBtn;
    QPointer<QWidget> m_lineLable;
    QPointer<TableView> m_tableView;
};
