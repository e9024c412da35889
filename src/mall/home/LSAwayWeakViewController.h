#pragma once

#include "PromotionListPage.h"
#include "platform/ui/lists/TableView.h"

#include <QPointer>

// "每周新品", opened from the mall home's weekly tile: the products new to the selected village
// this week ("products/recommendation" with "new"), in the server's order, as catalogue rows
// (LSShopCell, 106 points high, scaled by W / 375 on wider screens, no separators) whose cart
// controls work through the lists' cart bar (ListCartBar) at the bottom. The freight rule is asked
// first; a logged-in resident's cart loads before the list, a guest's count becomes 0 and the list
// loads at once. A pull on the table asks the list again (not the cart); the load-failure view's
// "重新加载" asks the cart first when it did not come. A failed request covers the page below the navigation
// bar (H − 64); a refused reply, no data or no list leave the bottom 40 points free (H − 104); the rows stay
// underneath. A row opens the product page, whose return reloads the cart (PromotionListPage).
//
// Object names for tests: "mTableView", the cart bar's parts (ListCartBar).
class LSAwayWeakViewController final : public PromotionListPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("每周新品");
    static inline const QString kRecommendType = QStringLiteral("new");

    explicit LSAwayWeakViewController(QObject* parent = nullptr);
    ~LSAwayWeakViewController() override;

    // Asks for the week's list.
    void getNeedData();
    // The list's reply on the page (its request's; also the fuzz target's of these replies).
    void listReply(const QVariant& reply, const FailedRequest& failure);
    // The load-failure view's button: the list again.
    void reloadData(QAbstractButton* sender) override;

    TableView* mTableView() const { return m_mTableView; }
    TableView* cartTable() const override { return m_mTableView; }

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<TableView> m_mTableView;
};
