#pragma once

#include "mall/catalog/ListCartBar.h"
#include "mall/order/CartListPage.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class AppHTTPClient;
struct FailedRequest;

// "推荐好品", opened from the mall home's tile: the products the mall recommends in the selected
// village ("products/recommendation" with "recommend"), one 238-point card each
// (LSHeRecommendsTableViewCell, with its recommendation text), in the server's order, and the
// lists' cart bar (ListCartBar) at the bottom. The freight rule is asked first; a logged-in
// resident's cart loads before the list, a guest's count becomes 0 and the list loads at once.
// A pull on the table or the load-failure view's "重新加载" asks the list again (not the cart),
// merged with the cart lines the bar holds. A row opens the product page, whose return reloads
// the cart.
//
// Object names for tests: "tableview", the cart bar's parts (ListCartBar).
class LSHeRecommendsViewController final : public LSBaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate,
                                           public CartListPage,
                                           public ListCartBar::Host {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 238;
    static constexpr int kFooterWidth = 320;
    static constexpr int kFooterHeight = 43;
    static inline const QString kTitle = QStringLiteral("推荐好品");
    static inline const QString kCellIdentifier = QStringLiteral("defaultCells");
    static inline const QString kListPath = QStringLiteral("products/recommendation");
    static inline const QString kRecommendType = QStringLiteral("recommend");

    explicit LSHeRecommendsViewController(QObject* parent = nullptr);
    ~LSHeRecommendsViewController() override;

    // Asks for the list; without fields the village's recommendations (every caller gives none).
    void getNeedData(const std::optional<QVariantMap>& fields = std::nullopt);
    // The load-failure view's button: the list again.
    void reloadData(QAbstractButton* sender) override;

    // The cart bar's operations, as the other pages and the cart button call them.
    void ReflushMallData(const QVariantList& lines) override;
    void updateShoppingCartNum(qint64 n, bool isRepeatNum);
    void ShoppingListAndShoppingCartData(const QVariantList& products);
    void calculateFreight(qint64 total);
    void loginOk();

    QVariantList muArray() const { return m_muArray; }
    TableView* tableview() const { return m_tableview; }
    ListCartBar* cartBar() const { return m_cartBar; }

    QVariantList& cartRows() override { return m_muArray; }
    void showCartRows() override;
    TableView* cartTable() const override { return m_tableview; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void listReply(const QVariant& reply, const FailedRequest& failure);
    void showFailure(int status, const QString& tips);

    QVariantList m_muArray;
    QPointer<TableView> m_tableview;
    QPointer<AppHTTPClient> m_listClient;
    ListCartBar* m_cartBar;
};
