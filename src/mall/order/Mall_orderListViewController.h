#pragma once

#include "LSProductOrderCell.h"
#include "OrderRereader.h"
#include "ServiceOrderLinks.h"
#include "account/VillagePickerReturnPage.h"
#include "net/VillageReads.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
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
    static inline const QString kNoMoreData = QStringLiteral("暂无更多数据");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static constexpr int kFilterBarHeight = 37;
    static constexpr int kPageSize = 10;
    static constexpr int kFirstFilterTag = 5;
    static constexpr int kFirstKindTag = 1000;
    static constexpr double kUnderlineDuration = 0.3;
    static constexpr double kPullDownEnd = 1.5;
    static constexpr int kInProgressFilter = 1;
    static inline const QString kVillageAlertTitle = ServiceOrderLinks::kVillageAlertTitle;
    static inline const QString kOtherVillage = ServiceOrderLinks::kOtherVillage;
    // The kinds of orders (type_order).
    enum Kind { Product = 0, Standard = 1, Custom = 2 };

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

    // What a reply to a list request of the kind holds: code 200 gives the orders (product orders
    // the "data" list; service orders "data"."result" read as a list, a "result" that is no list an
    // empty page, and "totalPage" when the page has orders), unless "data" is not of the kind's
    // shape; 400 is the login taken over; any other code is refused, with the server's text.
    struct Orders {
        enum class Outcome { Orders, LoginTakenOver, Refused, WrongShape };
        Outcome outcome = Outcome::Refused;
        QVariantList orders;
        std::optional<int> totalPage;
        QString message;
    };
    static Orders readOrders(int kind, const QVariant& reply);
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
    QPushButton* filterButton(int index) const { return m_filterButtons.value(index); }
    QPushButton* ingTypeBtn() const { return filterButton(1); }
    QPushButton* hisTypeBtn() const { return filterButton(2); }
    QPushButton* lastBtn() const { return m_lastBtn; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* titleBtn() const { return m_titleBtn; }
    QWidget* typeView() const { return m_typeView; }
    QWidget* smbleLable() const { return m_smbleLable; }
    QWidget* imageViewSeleted() const { return m_imageViewSeleted; }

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
    // One list request: the kind, the page it asks for, whether it adds to the list (a further
    // page) or replaces it (page 1), and the page the list had reached before it.
    struct PageRequest {
        int kind = Product;
        int page = 1;
        bool further = false;
        int reachedBefore = 1;
    };

    // The reply to the newest list request, as the page shows it; `failed` for a request that got
    // no reply.
    void handleReply(const PageRequest& request, const QVariant& reply, bool failed);
    // The newest list request was cancelled (the busy indicator's cancel).
    void loadCancelled(const PageRequest& request);

    void buildTitleView();
    void buildFilterBar();
    void buildTypeView();
    void placeUnderline();
    void placeCheckMark(int kind);
    // Loads page 1 (replacing the list), or the next page after what the list holds.
    void loadPage(bool further = false);
    void loadMore();
    void loadNextPage();
    void pullDown();
    void showOrders(const PageRequest& request, const QVariantList& orders);
    // The orders of a further page that the list does not hold yet.
    QVariantList newOrders(const QVariantList& orders) const;
    void continueReread();
    void showNoData();
    void stepBack(const PageRequest& request, const QString& message);
    void endRefreshing();

    void observeOrderNotifications();
    // A row's callback that hands a deletion to deleteOrderResultDic (nothing once the page is gone).
    std::function<void(const QVariantMap&)> deleteResult();
    void removeOrderWithId(const QString& orderId);
    // The order at `index` when it is still the one with `id` (a reload may have moved it), else
    // the one with that id; -1 when it is gone.
    int placeOf(int index, const QString& idKey, const QString& id) const;
    // The service order at `index` changed to `status`: replaced by a copy, or removed when the
    // in-progress filter is chosen and `leavesInProgress` holds.
    void changeServiceStatus(int index, const QString& id, int status, bool leavesInProgress);
    void removeAt(int index);
    void openPaySheet(const QVariantMap& order, bool fromMall);
    void selectProductRow(int row);

    int m_typeOrder = 0;
    int m_currType = 0;
    int m_currPage = 1;
    int m_allPage = 0;
    // The list's reads: only the newest one's reply counts, and only for the village it asked for.
    VillageReads m_reads;
    // A re-read under way: the page it reads up to (0: none); and one waiting for the page to show.
    int m_rereadPages = 0;
    bool m_rereadWhenShown = false;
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
