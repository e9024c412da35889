#pragma once

#include "PromotionListPage.h"
#include "platform/ui/lists/TableView.h"

#include <QPointer>
#include <QVariantMap>
#include <optional>

// "推荐好品", opened from the mall home's tile: the products the mall recommends in the selected
// village ("products/recommendation" with "recommend"), one 238-point card each
// (LSHeRecommendsTableViewCell, with its recommendation text), in the server's order, and the
// lists' cart bar (ListCartBar) at the bottom. The freight rule is asked first; a logged-in
// resident's cart loads before the list, a guest's count becomes 0 and the list loads at once.
// A pull on the table asks the list again (not the cart), merged with the cart lines the bar
// holds; the load-failure view's "重新加载" asks the cart first when it did not come. A row shows
// its activity's price where it has one and its sheet sells the kinds in that activity. A row
// opens the product page; the page's return reloads the cart (PromotionListPage).
//
// Object names for tests: "tableview", the cart bar's parts (ListCartBar).
class LSHeRecommendsViewController final : public PromotionListPage {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 238;
    static constexpr int kFooterWidth = 320;
    static constexpr int kFooterHeight = 43;
    static inline const QString kTitle = QStringLiteral("推荐好品");
    static inline const QString kRecommendType = QStringLiteral("recommend");

    explicit LSHeRecommendsViewController(QObject* parent = nullptr);
    ~LSHeRecommendsViewController() override;

    // Asks for the list; without fields the village's recommendations (every caller gives none).
    void getNeedData(const std::optional<QVariantMap>& fields = std::nullopt);
    // The list's reply on the page (its request's; also the fuzz target's of these replies).
    void listReply(const QVariant& reply, const FailedRequest& failure);
    // The load-failure view's button: the list again.
    void reloadData(QAbstractButton* sender) override;

    TableView* tableview() const { return m_tableview; }
    TableView* cartTable() const override { return m_tableview; }

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<TableView> m_tableview;
};
