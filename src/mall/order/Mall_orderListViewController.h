#pragma once

#include "LSProductOrderCell.h"
#include "OrderFilterBar.h"
#include "OrderKindPanel.h"
#include "OrderListLoader.h"
#include "OrderListModel.h"
#include "OrderRereader.h"
#include "ServiceOrderLinks.h"
#include "account/VillagePickerReturnPage.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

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
// reloads page 1; so does showing again after another village was chosen (the old village's
// orders leave the list, and a reply for it is dropped). The back button returns to the root page.
//
// The list follows what its rows, the pages it opens and the order notifications report without
// loading again (only a payment reloads page 1): a cancelled, confirmed or deleted order changes
// or leaves its place, and under 进行中 an order that is no longer in progress leaves the list.
// A further page starts from what the list holds, so an order that left it moves no other out of
// reach, and no order shows twice. An order call whose outcome is in doubt (its wait cancelled,
// refused, its reply lost) has the list read again, page 1 up to the page it had reached; while
// the page is covered, when it shows again.
//
// Its parts: what it shows (OrderListModel), its reads (OrderListLoader), the filter bar
// (OrderFilterBar) and the title with its kind panel (OrderKindPanel). The page puts them
// together, fills its rows and opens the pages its rows ask for.
//
// Object names for tests: "mTableView", "filterButton5".."filterButton7", "smbleLable",
// "titleLabel", "titleBtn", "typeView", "typeButton1000".."typeButton1002", "imageViewSeleted".
class Mall_orderListViewController final : public PVBaseViewController,
                                           public VillagePickerReturnPage,
                                           public TableViewDataSource,
                                           public TableViewDelegate,
                                           public LSProductOrderCellDelegate,
                                           public OrderRereader {
    Q_OBJECT
public:
    static inline const QString kNoOrders = QStringLiteral("该分类暂无订单");
    static constexpr double kPullDownEnd = 1.5;
    static inline const QString kVillageAlertTitle = ServiceOrderLinks::kVillageAlertTitle;
    static inline const QString kOtherVillage = ServiceOrderLinks::kOtherVillage;
    // The kinds of orders (type_order).
    enum Kind { Product = OrderListModel::Product, Standard = OrderListModel::Standard, Custom = OrderListModel::Custom };

    explicit Mall_orderListViewController(QObject* parent = nullptr);
    ~Mall_orderListViewController() override;

    // The kind's title: "商品类", "标准服务类", "定制服务类".
    static QString titleOfKind(int kind) { return OrderListModel::titleOfKind(kind); }

    int type_order() const { return m_model.kind(); }
    void setType_order(int kind) { m_model.setKind(kind); }
    int currType() const { return m_model.filter(); }
    int currPage() const { return m_loader->currPage(); }
    int allPage() const { return m_loader->allPage(); }
    QVariantList orderList() const { return m_model.orders(); }

    void reloadData(QAbstractButton* sender) override;
    // Reads again what the list holds (page 1 up to the page it has reached), at once while the
    // page shows, else when it shows again. A re-read that fails keeps the list as it was.
    void rereadOrders() override;
    // The navigation bar's back button: back to the root page.
    void back(QAbstractButton* sender) override;
    void chooseTypeAction(QPushButton* button);
    void showOrHideTypeView();
    void removeTypeView();
    void switchType(QPushButton* button);

    TableView* mTableView() const { return m_tableView; }
    QPushButton* filterButton(int index) const { return m_filterBar ? m_filterBar->button(index) : nullptr; }
    QPushButton* ingTypeBtn() const { return filterButton(1); }
    QPushButton* hisTypeBtn() const { return filterButton(2); }
    QPushButton* lastBtn() const { return m_filterBar ? m_filterBar->chosen() : nullptr; }
    QLabel* titleLabel() const { return m_kindPanel ? m_kindPanel->titleLabel() : nullptr; }
    QPushButton* titleBtn() const { return m_kindPanel ? m_kindPanel->titleBtn() : nullptr; }
    QWidget* typeView() const { return m_kindPanel ? m_kindPanel->typeView() : nullptr; }
    QWidget* smbleLable() const { return m_filterBar ? m_filterBar->underline() : nullptr; }
    QWidget* imageViewSeleted() const { return m_kindPanel ? m_kindPanel->imageViewSeleted() : nullptr; }

    // --- what rows and opened pages report ---
    // Removes the order a row or a detail deleted: at "section" (the service detail's key), else
    // at "index"; a result that names neither, or no order of the list, changes nothing.
    void deleteOrderResultDic(const QVariantMap& result);
    // A product row's result by "useStatus": "cacle", "evaluation", "pay"; any other is ignored.
    void mallOrderChangeResultDic(const QVariantMap& result);
    // A standard service footer's press by "tag" (5 left, 6 right) and the order's "status".
    void getChangeResultDic(const QVariantMap& result);
    // Every item of the product order was reviewed: its row shows it, without loading again.
    void commitSuccessWithOrderId(const QString& orderId);
    // The review writer opened from a product row reports an item the server holds reviewed: the
    // list's order of that id marks it so.
    void itemReviewed(const QString& orderId, const QString& itemId);
    // The standard service order of the section is confirmed as done ("ci/order/standard/confirm").
    void sureServerEnd(int section);
    // The refund request page for the standard service order of the section.
    void applyForRefundWithSection(int section);
    // Buy again from the service order's merchant (in the selected village only).
    void toShopListVCWithDictionary(const QVariantMap& order);
    // A tap on a product row's picture strip: as selecting the row.
    void didSelectRow(const IndexPath& indexPath, int touchTag) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void connectLoader();
    void pullDown();
    void endRefreshing();
    // The no-data view over the list, which it replaces: the orders of another filter or kind that
    // it would cover are no longer the page's.
    void showNoData();
    // The model changed: the table shows it, or the no-data view once the list is empty.
    void showChange(bool removed);

    void observeOrderNotifications();
    // A row's callback that hands a deletion to deleteOrderResultDic (nothing once the page is gone).
    std::function<void(const QVariantMap&)> deleteResult();
    // An opened page reports the order it changed (the order at `place` when it still is, by `id`):
    // "useStatus" "deleted" removes it, else it takes the place (or, when `leaves` 进行中 under that
    // filter, leaves the list).
    void detailChanged(int place, const QString& id, const QVariantMap& result, bool leaves);
    void changeServiceStatus(int index, const QString& id, int status, bool leaves);
    void openPaySheet(const QVariantMap& order, bool fromMall);
    void openReview(const QVariantMap& order);
    void selectProductRow(int row);

    OrderListModel m_model;
    QPointer<OrderListLoader> m_loader;
    // A re-read waiting for the page to show.
    bool m_rereadWhenShown = false;

    QPointer<TableView> m_tableView;
    QPointer<OrderFilterBar> m_filterBar;
    QPointer<OrderKindPanel> m_kindPanel;
};
