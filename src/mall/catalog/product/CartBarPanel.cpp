/*
 * Builds the cart bar's widgets once and then switches them between a filled and an empty cart.
 * build() sets the layout figures, creates the parts and places them through layoutParts(), which
 * scaleConstants() calls again after changing the figures. show() only changes texts, icon and
 * visibility, so it can be called as often as the cart changes without moving a part.
 */
#include "CartBarPanel.h"

#include "mall/order/CheckoutAmounts.h"
#include "mall/order/Mall_ShopCarLastCell.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

namespace {
const QString kFullImage = QStringLiteral("mallHaveChooseShopCall");
const QString kEmptyImage = QStringLiteral("mallNoChooseShopCall");
} // namespace

CartBarPanel::CartBarPanel(QObject* parent)
    : QObject(parent) {}

void CartBarPanel::build(QWidget* parent, const QRect& frame, QPoint badgeOffset, bool scales) {
    // A screen 414 wide gives 414 / 375 = 1.104, so the 100 wide button becomes 110.4; at 375 or
    // below the factor stays 1. The height is taken from `frame` unscaled.
    const qreal factor = scales && Screen::width() > 375 ? Screen::width() / 375.0 : 1.0;
    m_constants = {qreal(frame.height()), kChoosedBtnWidth * factor, kAllPriceTop * factor,
                   kNoCartMsgBottom * factor};
    m_bottomView = new QWidget(parent);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    // Lets the style sheet paint this plain widget's background and top border.
    m_bottomView->setAttribute(Qt::WA_StyledBackground, true);
    // The "#bottomView" selector limits the rule to the bar; without it the child widgets would
    // take on the background and border too.
    m_bottomView->setStyleSheet(QStringLiteral("#bottomView { background: rgba(255, 255, 255, 0.7);"
                                               " border-top: 1px solid rgb(236, 236, 236); }"));
    m_bottomView->setGeometry(frame);
    m_cartBtnOutlet = new LSCartButton(m_bottomView);
    m_cartBtnOutlet->setObjectName(QStringLiteral("cartBtnOutlet"));
    m_cartBtnOutlet->setIconSize(QSize(36, 36));
    m_cartBtnOutlet->setFlat(true);
    m_cartBtnOutlet->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_cartBtnOutlet->setBadgeOffset(badgeOffset);
    m_allPriceLbl = new QLabel(m_bottomView);
    m_allPriceLbl->setObjectName(QStringLiteral("allPriceLbl"));
    QFont priceFont = Font::systemFontOfSize(15);
    priceFont.setBold(true);
    m_allPriceLbl->setFont(priceFont);
    m_allPriceLbl->setStyleSheet(QStringLiteral("color: rgb(255, 80, 0);"));
    m_noFareLbl = new QLabel(m_bottomView);
    m_noFareLbl->setObjectName(QStringLiteral("noFareLbl"));
    m_noFareLbl->setFont(Font::systemFontOfSize(11));
    m_noFareLbl->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120);"));
    m_noCartMsgLbl = new QLabel(m_bottomView);
    m_noCartMsgLbl->setObjectName(QStringLiteral("noCartMsgLbl"));
    m_noCartMsgLbl->setFont(Font::systemFontOfSize(14));
    m_noCartMsgLbl->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150);"));
    m_choosedBtnOutlet = new QPushButton(QStringLiteral("去结算"), m_bottomView);
    m_choosedBtnOutlet->setObjectName(QStringLiteral("choosedBtnOutlet"));
    m_choosedBtnOutlet->setFocusPolicy(Qt::NoFocus);
    m_choosedBtnOutlet->setFont(Font::systemFontOfSize(16));
    m_choosedBtnOutlet->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: white; background: rgb(255, 192, 0); }"));
    connect(m_choosedBtnOutlet, &QPushButton::clicked, this, &CartBarPanel::doneTapped);
    // Needs m_constants and all five parts in place, since layoutParts() uses them without a null
    // check.
    layoutParts();
    hideParts();
    showIcon(kEmptyImage);
}

// Factors add up by multiplication: 1.5 applied twice gives 2.25. The empty-cart text's distance
// from the bottom is left as it is. Before build() only the figures change, and build() then sets
// them afresh.
void CartBarPanel::scaleConstants(qreal factor) {
    m_constants.buttonViewHeight *= factor;
    m_constants.choosedBtnWidth *= factor;
    m_constants.allPriceTopLocation *= factor;
    if (m_bottomView) layoutParts();
}

void CartBarPanel::layoutParts() {
    const QRect frame = m_bottomView->geometry();
    const int width = frame.width();
    const int height = qRound(m_constants.buttonViewHeight);
    // The top moves by the difference in height, which keeps the bottom edge: y 600 with height 50
    // ends at 650, and a new height of 60 gives y 590, again ending at 650.
    m_bottomView->setGeometry(frame.x(), frame.y() + frame.height() - height, width, height);
    const int textX = 68;
    // Truncated once here and used for the button and both labels, so their edges agree: 110.4
    // becomes 110 in each.
    const int choosedWidth = int(m_constants.choosedBtnWidth);
    const int priceTop = int(m_constants.allPriceTopLocation);
    m_cartBtnOutlet->setGeometry(12, (height - 41) / 2, 41, 41);
    // The width leaves 8 points before the button: on a bar 375 wide, 375 − 68 − 100 − 8 = 199.
    m_allPriceLbl->setGeometry(textX, priceTop, width - textX - choosedWidth - 8, 20);
    m_noFareLbl->setGeometry(textX, priceTop + 21, width - textX - choosedWidth - 8, 16);
    // Measured from the bottom edge: a height of 50 with distance 15 and text height 20 puts the
    // top at 15. The text may run under the button's place because show() never has both visible.
    m_noCartMsgLbl->setGeometry(textX, height - int(m_constants.noCarMsgLblBottonLocation) - 20,
                                width - textX - 8, 20);
    m_choosedBtnOutlet->setGeometry(width - choosedWidth, 0, choosedWidth, height);
}

void CartBarPanel::hideParts() {
    // The parts are QPointers, null before build() and after deletion, so the check lets this run
    // at either time.
    for (QWidget* part :
         {static_cast<QWidget*>(m_allPriceLbl.data()), static_cast<QWidget*>(m_noFareLbl.data()),
          static_cast<QWidget*>(m_noCartMsgLbl.data()), static_cast<QWidget*>(m_choosedBtnOutlet.data())})
        if (part) part->hide();
}

void CartBarPanel::showIcon(const QString& image) {
    m_cartBtnOutlet->setIcon(QIcon(Image::named(image)));
    // The icon does not tell which name it was made from, so the name is kept beside it as a
    // property.
    m_cartBtnOutlet->setProperty("imageName", image);
}

void CartBarPanel::show(bool filled, Money total, bool feeKnown, const QVariantMap& freightRule) {
    if (!m_bottomView) return;
    showIcon(filled ? kFullImage : kEmptyImage);
    m_choosedBtnOutlet->setVisible(filled);
    m_allPriceLbl->setVisible(filled);
    m_noFareLbl->setVisible(filled);
    m_noCartMsgLbl->setVisible(!filled);
    // An empty cart needs neither total nor fee; the labels keep their earlier texts but are
    // hidden.
    if (!filled) {
        m_noCartMsgLbl->setText(kEmptyCart);
        return;
    }
    m_allPriceLbl->setText(total.text());
    const Money fee = CheckoutAmounts::feeFor(freightRule, total);
    const Money freeFrom = Money::fromFen(freightRule, "freightAmount");
    // Tested before the amount, so that a zero fee worked out from a rule that has not come is not
    // shown as kNoFreight.
    if (!feeKnown)
        m_noFareLbl->setText(Mall_ShopCarLastCell::kFeeUnknown);
    else if (!fee.isZero())
        m_noFareLbl->setText(QStringLiteral("满%1元免%2元配送费").arg(freeFrom.yuanText(), fee.yuanText()));
    else
        m_noFareLbl->setText(kNoFreight);
}
