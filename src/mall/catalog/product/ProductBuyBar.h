#pragma once

#include "platform/foundation/Money.h"

#include <QColor>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class LSShopViewController;
class ProductCartGate;
class QAbstractButton;
class QLineEdit;

// The product page's bottom bar and the purchases it starts: the call button, "加入购物车" and
// "立即购买" (or "查看同类商品", or a status text in their place), and what their taps do with the
// product the page has loaded and the kind chosen on the choice sheet: open the sheet, add to the
// cart at the page's cart gate (ProductCartGate), or open the checkout; and the count field's
// rules. The page says which of the bar's controls show by the product's state; the call menu and
// the similar goods are the page's.
//
// Object names for tests: "footerViewNoare", "askOnlineBtn", "willBeginImg", "productStatusLab",
// "addShopCarView", "addShopCarLable", "lineCallView", "goumaiBtnView", "goumaiLable", "cartBtn",
// "buyButton".
class ProductBuyBar final : public QObject {
    Q_OBJECT
public:
    // What the bar shows now, for pages that repeat it (the pictures page): read-only.
    struct PurchaseBar {
        bool barTakesTouches = true; // footerViewNoare
        bool statusShown = false;    // productStatusLab
        QString statusText;
        bool willBeginShown = false; // willBeginImg
        bool cartShown = true;       // cartBtn
        bool cartTakesTouches = true;
        bool buyShown = true; // buyButton
        QString buyLabel;     // goumaiLable
    };

    // Makes the bar across the foot of `page`'s view, the page its parent; its adds wait at `gate`.
    ProductBuyBar(LSShopViewController* page, ProductCartGate* gate);

    PurchaseBar purchaseBar() const;

    // --- what shows ---
    // Whether the product may be put in the cart: when not, the buy button alone shows.
    void setCartAllowed(bool allowed);
    // The purchase buttons give way to `status` in `colour`, the hourglass before it with `icon`.
    void showStatus(const QString& status, const QColor& colour, bool icon);
    // The purchase buttons, no status text.
    void showAllButtons();
    // The buy button buys ("立即购买") and the cart button takes touches in its own look.
    void offerBuy();
    // The buy button offers similar goods: sold out, or off the shelf (add to cart pale and off).
    void offerSameType();
    void offerSameTypeOffShelf();

    // --- what the taps do ---
    // The choice row: the choice sheet, or one kind added at once (nothing for an activity).
    void clickToSelectType();
    void addToCart();
    // Buy now.
    void click();
    // The count field: a replacement is refused while the field holds 2 characters (deleting
    // always passes); when editing ends, 1 or less reads "1" and 99 or more "99".
    static bool textField(QLineEdit* field, const QString& replacementString);
    static void textFieldDidEndEditing(QLineEdit* field);

    QWidget* footerViewNoare() const { return m_footerViewNoare; }
    QWidget* addShopCarView() const { return m_addShopCarView; }
    QPushButton* cartBtn() const { return m_cartBtn; }
    QWidget* goumaiBtnView() const { return m_goumaiBtnView; }
    QPushButton* buyButton() const { return m_buyButton; }
    QWidget* lineCallView() const { return m_lineCallView; }
    QLabel* productStatusLab() const { return m_productStatusLab; }
    QLabel* goumaiLable() const { return m_goumaiLable; }
    QLabel* addShopCarLable() const { return m_addShopCarLable; }
    QLabel* willBeginImg() const { return m_willBeginImg; }

Q_SIGNALS:
    void askOnlineTapped();
    void sameTypeTapped();

private:
    enum class BuyRole { Buy, SameType };
    void build(int width, int height);
    void buyTapped();
    void hideFiveButtons();
    void addSingleDirectly();
    void addActivityProduct();
    void toast(const QString& text);
    void addReplied(const QVariant& reply, const QString& otherError, bool relogin,
                    const std::function<void()>& succeeded);
    // The cart line of a successful add, handed to the opener when the page is left.
    void addCartLine(const QVariantMap& line);
    void pushCheckout(const QVariantMap& line, Money price);

    QPointer<LSShopViewController> m_page;
    QPointer<ProductCartGate> m_gate;
    BuyRole m_buyRole = BuyRole::Buy;

    QPointer<QWidget> m_footerViewNoare;
    QPointer<QWidget> m_addShopCarView;
    QPointer<QPushButton> m_cartBtn;
    QPointer<QLabel> m_addShopCarLable;
    QPointer<QWidget> m_goumaiBtnView;
    QPointer<QPushButton> m_buyButton;
    QPointer<QLabel> m_goumaiLable;
    QPointer<QWidget> m_lineCallView;
    QPointer<QLabel> m_productStatusLab;
    QPointer<QLabel> m_willBeginImg;
    QPointer<QPushButton> m_askOnlineBtn;
};
