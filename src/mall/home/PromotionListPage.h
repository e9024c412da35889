#pragma once

#include "mall/catalog/product/ListCartBar.h"
#include "mall/order/CartListPage.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QColor>
#include <QRect>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class AppHTTPClient;
struct FailedRequest;

// What the mall's promotion lists (recommended goods, weekly new goods, top sellers) share: a page
// of W × (H − 64) in grey 248 with the back button, the lists' cart bar (ListCartBar) and its
// operations under the names the other pages call, the rows (muArray) the bar merges with the
// cart, the start (the freight rule, then the cart for a logged-in resident or the count 0 for a
// guest, then the page's list) and its retry (the cart again when it did not come, then the list),
// the cart again on every return to the page, the "products/recommendation" request behind the busy
// indicator, the reading of its reply and the product page a row opens, whose return reloads the cart.
// "LoginOk" reloads the cart while the page lives.
//
// A page supplies its table (cartTable, the one the bar's buttons sit in and its changes reload),
// its list loader and the frames of its load-failure views.
class PromotionListPage : public LSBaseViewController,
                          public TableViewDataSource,
                          public TableViewDelegate,
                          public CartListPage,
                          public ListCartBar::Host {
    Q_OBJECT
public:
    static inline const QString kListPath = QStringLiteral("products/recommendation");
    static inline const QString kCellIdentifier = QStringLiteral("defaultCells");

    // What a list reply came to.
    enum class ListOutcome { Failed, Refused, Empty, Shown };

    // The cart bar's operations, as the other pages and the cart button call them.
    void ReflushMallData(const QVariantList& lines) override;
    QPoint cartBadgeOffset(QPoint) const override { return {16, -1}; }
    void updateShoppingCartNum(qint64 n, bool isRepeatNum);
    void ShoppingListAndShoppingCartData(const QVariantList& products);
    void calculateFreight(Money total);
    void loginOk();
    // The product page for a row record (shop type 0, its product, activity and SKU; its picture
    // as the mall state's shop address), pushed; its return reloads the cart. The index is not used.
    void pushToShopCtrl(const QVariantMap& record, const IndexPath& index = {});

    QVariantList muArray() const { return m_muArray; }
    ListCartBar* cartBar() const { return m_cartBar; }

    // The table's data source and delegate as the pages share them: one section with a row for
    // each of muArray, no editing; a row ends any editing, is deselected and opens its product.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell::EditingStyle editingStyleForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    QVariantList& cartRows() override { return m_muArray; }
    // Reloads cartTable(), when there is one.
    void showCartRows() override;

protected:
    // The pages' grey 248.
    static inline const QColor kBackgroundGrey = QColor::fromRgbF(248 / 255.0, 248 / 255.0, 248 / 255.0);
    // The load-failure view's pictures (showFailure's status).
    static constexpr int kNoData = 0;
    static constexpr int kNoConnection = 1;

    PromotionListPage(ListCartBar::Rules rules, QObject* parent);

    void loadView() override;
    // The base page's set-up, "LoginOk" and the back button that pops one page.
    void viewDidLoad() override;
    // Dark status bar, opaque navigation bar; the cart bar and the rows as the cart is now
    // (ListCartBar::appear).
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The freight rule, an empty muArray, then the cart and `listLoader` on its reply (logged in)
    // or the cart count 0 and `listLoader` at once (a guest).
    void loadCartThenList(const std::function<void()>& listLoader);
    // The load-failure view's retry: what the start did not get (the cart, the freight rule), then
    // `listLoader`.
    void reloadAfterFailure(const std::function<void()>& listLoader);
    // The village's fields of a recommendation list: "villageId" ("" without a selected village)
    // and "recommendType".
    static QVariantMap recommendationFields(const QString& recommendType);
    // Sends the list request and shows the busy indicator (cancelling it cancels that request);
    // `done` runs only while the page lives (a late reply closes the indicator).
    void requestList(const QVariantMap& fields,
                     std::function<void(const QVariant& reply, const FailedRequest& failure)> done);
    // A list reply on the page: a failed request shows the no-connection view in `failedFrame`; a
    // code other than 200 or no data dictionary "数据异常", a missing, odd or empty "resultList"
    // "亲，还没有你要的数据哦", both in `refusedFrame`, keeping the rows; a list hides the view,
    // replaces the rows with it merged with the cart, updates the bar and reloads the table.
    ListOutcome showListReply(const QVariant& reply, const FailedRequest& failure, const QRect& failedFrame,
                              const QRect& refusedFrame);
    // The catalogue rows (LSShopCell) under kCellIdentifier on `table`, and one filled with the row
    // of muArray at `indexPath` (`showMore` with `isBuyed` false), its buttons wired to the cart bar.
    static void registerShopCell(TableView* table);
    TableViewCell* shopCell(TableView* table, const IndexPath& indexPath);
    // A load-failure view in `frame`.
    void showFailure(const QRect& frame, int status, const QString& tips);

    QVariantList m_muArray;
    ListCartBar* m_cartBar;
};
