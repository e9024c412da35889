#pragma once

#include "PromotionListPage.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableView.h"

#include <QPointer>
#include <QPushButton>
#include <QVariantList>
#include <optional>

// "热销排行", opened from the mall home's top-sellers tile: the products that sell best in the
// selected village ("products/recommendation" with "hot" and the chosen "productType", "01" for
// all), one list page per first-level product type ("product/categories" below "01", "全部"
// first), paged sideways under a strip with the types' buttons; the first three rows carry the
// rank badges "top1" to "top3". Rows are catalogue rows (LSShopCell) whose cart controls work
// through the lists' cart bar (ListCartBar) at the bottom, and open the product page.
//
// A tap on a type button scrolls the pages there; the type becomes the chosen one (its button
// marked, its list loaded into the rows that every page shares, `tableView` the table shown) when
// the pages come to rest on a page other than the chosen one, and always on the first page. A
// list reply of a type no longer chosen is dropped, so a quick change of type never shows one
// type's products under another's button. The load-failure view's "重新加载" asks the cart first
// when it did not come; a second type list replaces the strip's buttons and the pages; while the types
// failed, a list that comes has no page to show it and leaves the type list's failure view in place; a type
// list without a data dictionary or a list of types counts as none ("全部" only), and a type without
// "productTypeCode" loads as "全部".
//
// Object names for tests: "topNaviV" (the strip), "navScrollV" (the type row, buttons tagged from
// 1), "lineView" (the underline), "scrollV" (the pages, tables tagged from 32100), the cart bar's
// parts (ListCartBar).
class LSTop10ViewController final : public PromotionListPage {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 44;
    static constexpr int kButtonX = 10;
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 43;
    static constexpr int kLineWidth = 55;
    static constexpr int kTableTag = 32100;
    static inline const QString kTitle = QStringLiteral("热销排行");
    static inline const QString kRecommendType = QStringLiteral("hot");
    // The first level of the product types, and "productType" for "全部".
    static inline const QString kAllTypes = QStringLiteral("01");
    static inline const QString kAllName = QStringLiteral("全部");

    explicit LSTop10ViewController(QObject* parent = nullptr);
    ~LSTop10ViewController() override;

    // Asks for the first-level types.
    void getCare();
    // Builds the type row and one page per type (the first entry is "全部").
    void createTwo(const QVariantList& types);
    // One table per page in `scrollView`; the frame is not used.
    void addView2Page(ScrollView* scrollView, int count, const QRect& frame = {});
    // Asks for the chosen type's list.
    void getNeedData();
    // The replies of the type list and of the list of the type `asked` (the page's requests answer
    // through them, and so does the fuzz target of these replies).
    void typesReply(const QVariant& reply, const FailedRequest& failure);
    void listReply(const std::optional<QString>& asked, const QVariant& reply, const FailedRequest& failure);
    // A tap on a type button: the pages and the type row scroll to it.
    void actionbtn(QPushButton* button);
    // Marks `button` as the chosen type and loads its list.
    void clearButton(QPushButton* button);
    // The page at the pages' offset `x` becomes the current one.
    void changeView(qreal x);
    // The load-failure views' button: the types, then the list.
    void reloadData(QAbstractButton* sender) override;

    QVariantList arT() const { return m_arT; }
    std::optional<QString> type() const { return m_type; }
    TableView* tableView() const { return m_tableView; }
    TableView* cartTable() const override { return m_tableView; }
    // The rows are one list for every type's page: each page's table shows it anew.
    void showCartRows() override;
    QWidget* topNaviV() const { return m_topNaviV; }
    ScrollView* navScrollV() const { return m_navScrollV; }
    QWidget* lineView() const { return m_lineView; }
    ScrollView* scrollV() const { return m_scrollV; }
    int bottomViewHeight() const { return m_bottomViewHeight; }
    // The type button with tag `tag` (1 for "全部"), or nullptr.
    QPushButton* typeButton(int tag) const;
    // The table of page `index` (from 0), or nullptr.
    TableView* pageTable(int index) const;

    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Removes the type row's buttons and the pages of an earlier type list.
    void clearPages();
    qreal pageWidth() const;
    // The page whose type is chosen, from 0.
    int chosenPage() const;
    // Scrolls the type row so that its part from `x` is in view.
    void showTypeRowFrom(qreal x);

    QVariantList m_arT;
    std::optional<QString> m_type;
    QPointer<TableView> m_tableView;
    qreal m_startPointX = 0;
    QPointer<QWidget> m_topNaviV;
    QPointer<ScrollView> m_navScrollV;
    QPointer<QWidget> m_lineView;
    QPointer<ScrollView> m_scrollV;
    QPointer<QPushButton> m_chosenButton;
    int m_bottomViewHeight = ListCartBar::kHeight;
    // The last type list failed: its view stays over a list that comes without pages to show it.
    bool m_typesFailed = false;
    bool m_barScaled = false;
};
