#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class LSCellsHelper;
class LSShopCell;
struct FailedRequest;

// The product list ("Second" of "Main"): the products of the mall state's product type (category
// mode, "products") or those found for a search word (keyword mode with isSearchResult,
// "products/search"), ten a page, in the default, sales or price order of the sort bar. The
// request fields (muDic) live as long as the page, so an order survives refresh and paging.
// Pull-to-refresh asks the first page again, load-more the next one; a reply to a request older
// than the newest one is dropped. A failed or empty load gives way to the load-failure view with
// "重新加载". The search field in the navigation bar never takes the keyboard: it opens the
// search page. A row opens the product page.
//
// The cart (the bar at the bottom, the cart counts of the rows and their buttons) is the cart
// side's: it loads the cart lines (loadCart) before the first load, reads the lines the product
// and cart pages hand back (ReflushMallData) and wires the rows' buttons. Until it is there the
// first load follows at once and the rows show no cart counts.
//
// Object names for tests: "tableView", "titleBackView", "morenBtn", "xiaoliangBtn", "jiageBtn",
// "sliderLabel", "lineView", "searchField".
class LSSecondViewController final : public LSBaseViewController, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kSortBarHeight = 40;
    static constexpr double kSliderSeconds = 0.35;
    static inline const QString kCategoryPath = QStringLiteral("products");
    static inline const QString kSearchPath = QStringLiteral("products/search");

    explicit LSSecondViewController(QObject* parent = nullptr);
    ~LSSecondViewController() override;

    // Row height: 106 points, scaled with the screen's width beyond 375 points.
    static double rowHeight();

    bool isSearchResult() const { return m_isSearchResult; }
    void setIsSearchResult(bool isSearchResult) { m_isSearchResult = isSearchResult; }
    QString keyWord() const { return m_keyWord; }
    void setKeyWord(const QString& keyWord) { m_keyWord = keyWord; }
    // Kept, not read.
    bool isShowOtherProducts() const { return m_isShowOtherProducts; }
    void setIsShowOtherProducts(bool on) { m_isShowOtherProducts = on; }
    uint shopType() const { return m_shopType; }
    void setShopType(uint shopType) { m_shopType = shopType; }
    // Shown as the first page in place of a request when set before the page loads.
    std::optional<QVariantList> products() const { return m_products; }
    void setProducts(const QVariantList& products) { m_products = products; }

    QVariantList mArray() const { return m_mArray; }
    QVariantMap muDic() const { return m_muDic; }
    int pageIndex() const { return m_pageIndex; }

    // The refresh hook that the product and cart pages call with the cart lines they hand back.
    void ReflushMallData(const QVariantList& lines);
    // The load-failure view's button: the first page again, with the current fields.
    void reloadData(QAbstractButton* sender) override;
    void defaultBtn(QPushButton* sender);
    void xiaoliangBtn(QPushButton* sender);
    void jiageBtn(QPushButton* sender);

    TableView* tableView() const { return m_tableView; }
    QWidget* titleBackView() const { return m_titleBackView; }
    QPushButton* morenButton() const { return m_morenBtn; }
    QPushButton* xiaoliangButton() const { return m_xiaoliangBtn; }
    QPushButton* jiageButton() const { return m_jiageBtn; }
    QLabel* sliderLabel() const { return m_sliderLabel; }
    QLineEdit* searchField() const { return m_searchField; }

    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    TableViewCell::EditingStyle editingStyleForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildSortBar();
    void buildSearchField();
    void loadCart(std::function<void()> then);
    void initDatas();
    void getProducts();
    void sendRequest();
    void chooseSortButton(QPushButton* button);
    void restartWith(const QString& type, const QString& sort);
    void makeRefreshControls();
    void installLoadMore();
    void removeLoadMore();
    void endRefreshing();
    void loadMore();
    void pullToRefresh();
    void categoryReply(const QVariant& reply, const FailedRequest& failure);
    void searchReply(const QVariant& reply, const FailedRequest& failure);
    void appendAndShow(const QVariantList& products, qint64 totalElements);
    void stepBack();
    void reloadTableView(const QVariantList& rows);
    QVariantMap enriched(const QVariantMap& product) const;
    void configureCell(TableViewCell* cell, const QVariant& entry);

    bool m_isSearchResult = false;
    QString m_keyWord;
    bool m_isShowOtherProducts = false;
    uint m_shopType = 0;
    std::optional<QVariantList> m_products;

    QVariantList m_mArray;
    QVariantMap m_muDic;
    int m_pageIndex = 0;
    QString m_url;
    int m_requestSerial = 0;
    // The cart side's: the cart lines the rows' counts come from, and the cart total in fen.
    QVariantList m_cartLines;
    qint64 m_allPrice = 0;

    std::unique_ptr<LSCellsHelper> m_helper;
    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_titleBackView;
    QPointer<QPushButton> m_morenBtn;
    QPointer<QPushButton> m_xiaoliangBtn;
    QPointer<QPushButton> m_jiageBtn;
    QPointer<QLabel> m_sliderLabel;
    QPointer<QWidget> m_lineView;
    QPointer<QLineEdit> m_searchField;
    double m_barHeight = kSortBarHeight;
};
