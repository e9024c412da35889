#pragma once

#include "mall/order/CartChangeGate.h"
#include "mall/order/LSCartButton.h"
#include "platform/foundation/Money.h"

#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class HttpTask;
class LSBaseViewController;
class TableView;

// The cart bar of the mall's product lists (the product list, the recommended, weekly and
// top-sellers pages): a mirror of the resident's e-business cart lines for the selected village
// (shopCallProductsMutArr, each line exactly {"productId", "productQuantity", "productPrice",
// "shoppingCartId"}, a line of the cart priced as a checkout charges it), the rows' cart fields
// from it ("productMallNum", the sum of the product's lines, and "shoppingCartId", its last line's
// id, "0" when none), the cart total in fen (allPrice: what a checkout of the cart would charge
// for the goods, over its chosen lines, also of products not listed; a line the cart gave unchosen
// counts for its row but not for the total), the delivery fee rule (freightDic)
// and the bar at the bottom: the cart icon, the total, the fee line ("配送费未知" until the rule
// has come: a fee not known is never shown as none) and the done-choosing button, or "购物车是空的".
//
// The rows' plus and minus change their product by one on the server (minus at a count of 1
// removes its line), the choose button opens the specification sheet; each confirmed change is
// applied to the mirror, the row and the total without reloading the cart. A reply that names no
// line keeps the line id known; a removal never goes out without one (the cart is read again
// instead). A change that was refused, failed or lost its answer (the sheet's add too) has the
// cart read again before the next change goes: the bar's cart gate (changeGate, the page's). A
// reply finds its row by "productId" as the list stands when it arrives, so a reload in between
// never moves a change to another product; a product no longer listed only changes the mirror,
// the total and the count.
// The cart is loaded again by ReflushMallData (a login, the product and cart pages' return, and
// every return to the page that no reload has followed yet: whichever way the resident comes
// back, the rows and the bar show the cart as the server holds it), which falls back to merging
// the lines handed back when the server gives no cart; a reload asked while one runs follows it.
// The bar is full while the cart holds pieces, also when none of them is chosen (its total is
// then ￥0.00); "购物车是空的" only for a cart without any.
//
// The start (start()) asks the freight rule and the cart, then has the page load its list; a
// retry after a failure (retry()) asks again for what the start did not get (the cart, the rule)
// before the list, so the rows never show counts the page does not know.
//
// The rows are the selected village's goods with the account's cart there: at a change of village
// or account (ShownFor) the rows, the mirror and the fee rule go at once (a row's plus would put the
// old village's product into the new village's cart), and the page starts again for the choice of
// now (as it shows again, when covered): the fee rule, the cart, then its list loader of the start.
//
// A row sells at the price it shows: where the rows show their activity's price
// (Rules::rowsShowActivityPrice), a row priced by its activity asks its kinds in that activity,
// and the sheet sells them at the price the server gives them there.
//
// The page keeps its rows and its table (Host) and calls the bar's operations from its own ones
// of the same names. Object names for tests: the bar "bottomView" with "cartBtnOutlet",
// "allPriceLbl", "noFareLbl", "noCartMsgLbl", "choosedBtnOutlet".
class ListCartBar final : public QObject {
    Q_OBJECT
public:
    // What the bar needs of its page besides the page itself.
    class Host {
    public:
        virtual ~Host() = default;
        // The page's rows (muArray), in the table's order; the bar appends and replaces rows.
        virtual QVariantList& cartRows() = 0;
        // Shows cartRows() again after the bar changed them.
        virtual void showCartRows() = 0;
        // The table whose cells carry the rows' cart buttons.
        virtual TableView* cartTable() const = 0;
    };

    // Where the pages' rules differ.
    struct Rules {
        // The cart button's badge place within the button.
        QPoint badgeOffset;
        // Whether the sheet data carries the row's "stock".
        bool sheetCarriesStock = false;
        // Whether build() scales the layout figures to a screen wider than 375 points; a page that
        // scales them itself (scaleConstants) says no.
        bool scalesOnBuild = true;
        // Whether a row shows its activity's price (RecommendPrices) in place of its own.
        bool rowsShowActivityPrice = false;
    };

    // The bar's layout figures, in points: its height, the done-choosing button's width, the
    // total's top and the empty-cart text's distance from the bar's bottom.
    struct Constants {
        qreal buttonViewHeight = 0;
        qreal choosedBtnWidth = 0;
        qreal allPriceTopLocation = 0;
        qreal noCarMsgLblBottonLocation = 0;
    };

    static constexpr int kHeight = 49;
    static constexpr qreal kChoosedBtnWidth = 100;
    static constexpr qreal kAllPriceTop = 6;
    static constexpr qreal kNoCartMsgBottom = 15;
    static constexpr double kToastSeconds = 0.75;
    static inline const QString kEmptyCart = QStringLiteral("购物车是空的");
    static inline const QString kNoFreight = QStringLiteral("免配送费");
    static inline const QString kDone = QStringLiteral("操作成功");
    static inline const QString kCartPath = QStringLiteral("shoppingCarts");
    static inline const QString kFreightPath = QStringLiteral("merchant/freight/view");
    static inline const QString kDeletePath = QStringLiteral("shoppingCart/delShoppingCart");

    ListCartBar(LSBaseViewController* page, Host* host, Rules rules);

    // Lays the bar out in `frame` of `parent`, showing the empty cart's icon and no texts. The
    // frame's height is the bar's height (buttonViewHeight).
    void build(QWidget* parent, const QRect& frame);
    Constants constants() const { return m_constants; }
    // Multiplies the bar's height, the button's width and the total's top by `factor` and lays
    // the bar out again; its bottom edge stays where it is.
    void scaleConstants(qreal factor);
    // Hides the total, the fee line, the empty-cart text and the done-choosing button.
    void hideParts();

    // The fee line, the total, the icon and the button for a total.
    void calculateFreight(Money total);
    // The cart count becomes n (isRepeatNum) or the stored count + n.
    static void updateShoppingCartNum(qint64 n, bool isRepeatNum);
    void getFreightWithVillageId(const QString& villageId);
    // The cart load at the page's start; `listLoader` runs on a cart (200) or on 400, which counts
    // as an empty cart.
    void getMallShopCarData(std::function<void()> listLoader);
    // The page's start: the freight rule, then the cart and `listLoader` on its answer (logged in),
    // or the count 0 and `listLoader` at once (a guest). The bar starts so again, with the same
    // `listLoader`, for another village or account.
    void start(std::function<void()> listLoader);
    // The load-failure view's retry: what the start did not get (the freight rule, the cart of a
    // logged-in resident) is asked again, and `listLoader` runs as after the start.
    void retry(std::function<void()> listLoader);
    // The page appears: the bar from the mirror at once, then (after the first appearance, for a
    // logged-in resident) the cart again from the server, unless a reload was asked since the
    // page was covered (the return callback of the page that covered it).
    void appear();
    // The page is covered: what the cart holds may change meanwhile.
    void disappear() { m_reloadedSinceCovered = false; }
    // The cart again; when the server gives none the handed-back lines are merged. The rows are
    // rebuilt either way (not on a 200 without data). A reload asked while one runs is sent once
    // that one has answered.
    void ReflushMallData(const QVariantList& lines);
    // Appends the products to the rows with their cart fields; allPrice becomes the mirror's total.
    void ShoppingListAndShoppingCartData(const QVariantList& products);
    // Every row's cart fields and the total again from the mirror, then the bar and the rows.
    void rebuildRows();
    // A product record with its cart fields from the mirror.
    QVariantMap enriched(const QVariantMap& product) const;
    Money mirrorTotal() const;
    // Whether the mirror holds pieces, chosen or not.
    bool hasPieces() const;

    // Wires a row's cart buttons to the bar (a reused row is wired once).
    void wireRow(QPushButton* moreAddBtn, QPushButton* oneAddShopCallBtn, QPushButton* oneSubShopCallBtn);
    void clickAddToCart(QPushButton* button);
    void clickOneAddToCart(QPushButton* button);
    void clickOneSubToCart(QPushButton* button);
    // The done-choosing button: the cart page, whose return reloads the cart.
    void choosedBtnChick();

    QVariantList shopCallProductsMutArr() const { return m_cartLines; }
    Money allPrice() const { return m_allPrice; }
    void setAllPrice(Money allPrice) { m_allPrice = allPrice; }
    QVariantMap freightDic() const { return m_freightDic; }
    QWidget* bottomView() const { return m_bottomView; }
    LSCartButton* cartBtnOutlet() const { return m_cartBtnOutlet; }
    QLabel* allPriceLbl() const { return m_allPriceLbl; }
    QLabel* noFareLbl() const { return m_noFareLbl; }
    QLabel* noCartMsgLbl() const { return m_noCartMsgLbl; }
    QPushButton* choosedBtnOutlet() const { return m_choosedBtnOutlet; }

private:
    void layoutParts();
    // The row under a button now, or an empty map.
    QVariantMap getCellData(QPushButton* button) const;
    // The index of a product's row now, or -1.
    qsizetype rowOfProduct(const QString& productId) const;
    // Changes the product's row as it stands now and shows the rows; nothing when it is gone.
    void changeRow(const QString& productId, const std::function<void(QVariantMap&)>& change);
    void takeCartList(const QVariantList& cartlist);
    void chickOneShopCall(QPushButton* button, bool addShopCallFlag);
    void stepDone(const QVariantMap& row, qint64 delta, const QVariant& reply);
    void deleteProduct(const QVariantMap& row);
    // How a change that was not accepted ends: the cart is read again (after a lost login, at the
    // next change).
    void changeUnsettled(const QVariant& reply);
    // The cart's lines and count again, with the rows and the bar (the cart gate's re-read).
    void rereadCart(const CartChangeGate::Settled& settled);
    void getSpecificationData(const QVariantMap& row);
    void sheetAdded(const QVariantMap& row, qint64 cartCount, const QVariantMap& result);
    // The rows, the mirror, the total and the fee rule of the choice left go; the bar shows none.
    void leaveChoice();

    QPointer<LSBaseViewController> m_page;
    Host* m_host;
    Rules m_rules;
    QVariantList m_cartLines;
    // The "shoppingCartId"s of the lines the cart gave unchosen.
    QSet<QString> m_unchosen;
    Money m_allPrice;
    QVariantMap m_freightDic;
    bool m_freightKnown = false; // the fee rule came (m_freightDic may still be empty: no fee)
    bool m_freightAsking = false;
    bool m_cartLoaded = false;
    bool m_appeared = false;
    // A cart reload runs, another one waits for it; the lines handed back since the last answer.
    bool m_reloading = false;
    bool m_reloadAgain = false;
    bool m_reloadedSinceCovered = false;
    QVariantList m_handedBack;
    // The page's list loader of its start, for a start for another choice.
    std::function<void()> m_listLoader;
    // The last specification request: the next one cancels only it.
    QPointer<HttpTask> m_manager;
    QPointer<CartChangeGate> m_changeGate;
    Constants m_constants;
    QPointer<QWidget> m_bottomView;
    QPointer<LSCartButton> m_cartBtnOutlet;
    QPointer<QLabel> m_allPriceLbl;
    QPointer<QLabel> m_noFareLbl;
    QPointer<QLabel> m_noCartMsgLbl;
    QPointer<QPushButton> m_choosedBtnOutlet;
};
