#pragma once

#include "ListCartBar.h"
#include "mall/order/CartListPage.h"
#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

class LSCellsHelper;
class LSShopCell;
struct FailedRequest;

// The product list ("Second" of "Main"): the products of the mall state's product type (category
// mode, "products") or those found for a search word (keyword mode with isSearchResult,
// "products/search"), ten a page, in the default, sales or price order of the sort bar. The
// request fields (muDic) live as long as the page, so an order survives refresh and paging.
// Pull-to-refresh asks the first page again, load-more the next one; load-more is there only while
// the list holds at least a page of rows and fewer than the last reply's "totalElements" (also
// when the page is on top again). A reply to a request older than the newest one is dropped. A failed or
// empty load gives way to the load-failure view with "重新加载". The search field in the navigation bar never
// takes the keyboard: it opens the search page. A row opens the product page.
//
// The cart side is the lists' shared cart bar (ListCartBar; this page's operations of the same
// names hand over to it): the mirror of the resident's mall cart lines, loaded before the first
// list load, each row's cart count and line id, the cart total and the bar at the bottom. The
// choice sheet gets the row's "stock" here. The product and cart pages hand their lines back
// through ReflushMallData, which reloads the cart; every return to the page (the back button, the
// drag, the search page's 取消) shows the bar from the mirror and reloads the cart. The
// load-failure view's "重新加载" after a failed cart load asks the cart again before the list.
//
// Object names for tests: "tableView", "titleBackView", "morenBtn", "xiaoliangBtn", "jiageBtn",
// "sliderLabel", "lineView", "searchField", the cart bar "bottomView" with "cartBtnOutlet",
// "allPriceLbl", "noFareLbl", "noCartMsgLbl", "choosedBtnOutlet".
class LSSecondViewController final : public LSBaseViewController,
                                     public TableViewDelegate,
                                     public CartListPage,
                                     public ListCartBar::Host {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kSortBarHeight = 40;
    static constexpr double kSliderSeconds = 0.35;
    static inline const QString kCategoryPath = QStringLiteral("products");
    static inline const QString kSearchPath = QStringLiteral("products/search");
    static inline const QString kCartPath = ListCartBar::kCartPath;
    static inline const QString kFreightPath = ListCartBar::kFreightPath;
    static inline const QString kDeletePath = ListCartBar::kDeletePath;
    static inline const QString kEmptyCart = ListCartBar::kEmptyCart;
    static inline const QString kNoFreight = ListCartBar::kNoFreight;
    static inline const QString kDone = ListCartBar::kDone;
    static constexpr int kCartBarHeight = ListCartBar::kHeight;
    static constexpr double kToastSeconds = ListCartBar::kToastSeconds;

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

    // The refresh hook that the product and cart pages call with the cart lines they hand back:
    // the cart is loaded again; when that fails the handed lines are merged into the mirror.
    void ReflushMallData(const QVariantList& lines) override;
    QPoint cartBadgeOffset(QPoint) const override { return {18, -2}; }
    // The cart count becomes n (isRepeatNum) or the stored count + n.
    void updateShoppingCartNum(qint64 n, bool isRepeatNum);
    // Appends the products as rows with their cart fields and recomputes allPrice.
    void ShoppingListAndShoppingCartData(const QVariantList& products);
    // Shows the cart bar for a total in fen.
    void calculateFreight(Money total);
    void getFreightWithVillageId(const QString& villageId);
    // The rows' cart buttons: choose (several kinds), plus and minus (one kind).
    void clickAddToCart(QPushButton* button);
    void clickOneAddToCart(QPushButton* button);
    void clickOneSubToCart(QPushButton* button);
    // The checkout button: the cart page, which hands its lines back to ReflushMallData.
    void choosedBtnChick();

    ListCartBar* cartBar() const { return m_cartBar; }
    QVariantList shopCallProductsMutArr() const { return m_cartBar->shopCallProductsMutArr(); }
    Money allPrice() const { return m_cartBar->allPrice(); }
    QVariantMap freightDic() const { return m_cartBar->freightDic(); }
    QWidget* bottomView() const { return m_cartBar->bottomView(); }
    LSCartButton* cartBtnOutlet() const { return m_cartBar->cartBtnOutlet(); }
    QLabel* allPriceLbl() const { return m_cartBar->allPriceLbl(); }
    QLabel* noFareLbl() const { return m_cartBar->noFareLbl(); }
    QLabel* noCartMsgLbl() const { return m_cartBar->noCartMsgLbl(); }
    QPushButton* choosedBtnOutlet() const { return m_cartBar->choosedBtnOutlet(); }

    // The cart bar's hold on the list.
    QVariantList& cartRows() override { return m_mArray; }
    void showCartRows() override;
    TableView* cartTable() const override { return m_tableView; }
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
    void viewWillDisappear(bool animated) override;

private:
    void buildSortBar();
    void buildSearchField();
    void initDatas();
    // The cart bar's list loader: the first load, or the first page again in the order chosen.
    void loadList();
    void getProducts();
    void sendRequest();
    void chooseSortButton(QPushButton* button);
    void restartWith(const QString& type, const QString& sort);
    void makeRefreshControls();
    // Whether the list has more to load: at least a page of rows, and fewer than the last reply's
    // "totalElements".
    bool mayLoadMore() const;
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
    void configureCell(TableViewCell* cell, const QVariant& entry);

    bool m_isSearchResult = false;
    QString m_keyWord;
    bool m_isShowOtherProducts = false;
    uint m_shopType = 0;
    std::optional<QVariantList> m_products;

    QVariantList m_mArray;
    QVariantMap m_muDic;
    int m_pageIndex = 0; // the page asked for last (its start: the index times kPageSize)
    Pager m_pager{0};    // the pages shown: a load-more asks for the one after the last
    qint64 m_totalElements = 0;
    QString m_url;
    LatestRequest m_listLoad;
    ListCartBar* m_cartBar;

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
