#pragma once

#include "mall/order/LSCartButton.h"
#include "platform/foundation/Money.h"

#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QVariantMap>

// The bar at the bottom of the mall's product lists, as it shows a cart: the cart icon, the total,
// the delivery fee line ("配送费未知" while the fee rule is not known: a fee not known is never
// shown as none) and the done-choosing button; "购物车是空的" for a cart without pieces. It shows
// what it is given and asks nothing. Object names: the bar "bottomView" with "cartBtnOutlet",
// "allPriceLbl", "noFareLbl", "noCartMsgLbl", "choosedBtnOutlet".
class CartBarPanel final : public QObject {
    Q_OBJECT
public:
    // The bar's layout figures, in points: its height, the done-choosing button's width, the
    // total's top and the empty-cart text's distance from the bar's bottom.
    struct Constants {
        qreal buttonViewHeight = 0;
        qreal choosedBtnWidth = 0;
        qreal allPriceTopLocation = 0;
        qreal noCarMsgLblBottonLocation = 0;
    };

    static constexpr qreal kChoosedBtnWidth = 100;
    static constexpr qreal kAllPriceTop = 6;
    static constexpr qreal kNoCartMsgBottom = 15;
    static inline const QString kEmptyCart = QStringLiteral("购物车是空的");
    static inline const QString kNoFreight = QStringLiteral("免配送费");

    explicit CartBarPanel(QObject* parent = nullptr);

    // Lays the bar out in `frame` of `parent`, showing the empty cart's icon and no texts; the
    // figures scale to a screen wider than 375 points when `scales`. The frame's height is the
    // bar's height.
    void build(QWidget* parent, const QRect& frame, QPoint badgeOffset, bool scales);
    Constants constants() const { return m_constants; }
    // Multiplies the bar's height, the button's width and the total's top by `factor` and lays
    // the bar out again; its bottom edge stays where it is.
    void scaleConstants(qreal factor);
    // Hides the total, the fee line, the empty-cart text and the done-choosing button.
    void hideParts();
    // Shows a cart: `filled` one with its total and the fee by `freightRule` (none known while
    // `feeKnown` is false), or the empty cart.
    void show(bool filled, Money total, bool feeKnown, const QVariantMap& freightRule);

    QWidget* bottomView() const { return m_bottomView; }
    LSCartButton* cartBtnOutlet() const { return m_cartBtnOutlet; }
    QLabel* allPriceLbl() const { return m_allPriceLbl; }
    QLabel* noFareLbl() const { return m_noFareLbl; }
    QLabel* noCartMsgLbl() const { return m_noCartMsgLbl; }
    QPushButton* choosedBtnOutlet() const { return m_choosedBtnOutlet; }

Q_SIGNALS:
    // The done-choosing button was tapped.
    void doneTapped();

private:
    void layoutParts();
    void showIcon(const QString& image);

    Constants m_constants;
    QPointer<QWidget> m_bottomView;
    QPointer<LSCartButton> m_cartBtnOutlet;
    QPointer<QLabel> m_allPriceLbl;
    QPointer<QLabel> m_noFareLbl;
    QPointer<QLabel> m_noCartMsgLbl;
    QPointer<QPushButton> m_choosedBtnOutlet;
};
