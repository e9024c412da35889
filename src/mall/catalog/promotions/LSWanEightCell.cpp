/*
 * Builds, fills and lays out one row of a flash-sale list. The constructor makes the parts once,
 * the three-argument setContentDict writes a product record into them and picks badge, cover and
 * buttons from the sale state and the pieces left, and layoutSubviews places them from the row's
 * current size. Filling does not touch the geometry and laying out does not read the record, so
 * either can run again without the other.
 */
#include "LSWanEightCell.h"

#include "mall/catalog/parts/PromotionRowParts.h"
#include "mall/member/MallPageSupport.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/AttributedText.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "ui/StrikeThroughLabel.h"

#include <QAbstractButton>
#include <QLabel>

namespace {
// The nib's layout: the picture across the card (its width × 15/29, the rows' height rule leaves 75
// points below it) with its cover, state badge and stamp; the name, pieces left and prices under
// it, the buttons on the footer at its right.
constexpr int kFooter = 40;
// The market price also ends where this width begins, so a change here moves both the buttons and
// the room left for that text.
constexpr int kFooterWidth = 130;
const QColor kFlashBuyColour = QColor::fromRgbF(1.0f, 192 / 255.0f, 0, 1);
const QColor kSystemRed(255, 59, 48);

// What one sale state puts on the row. The picture and text are given even when the badge is
// hidden, because the fill writes them in every case.
struct SaleBadge {
    bool shown;
    QString picture;
    QString text;
    bool cover;
};

// Maps the page's state to its badge. Any value other than kOn and kOver takes the default branch,
// so an unknown number looks like a sale that has not begun: no badge, and the cover on.
SaleBadge saleBadge(int state) {
    switch (state) {
    case LSWanEightCell::kOn:
        return {true, QStringLiteral("haoTuan_purchase"), QStringLiteral("抢购中"), false};
    case LSWanEightCell::kOver:
        return {true, QStringLiteral("haoTuan_finished"), QStringLiteral("已结束"), true};
    default:
        // The picture name still reaches m_stateImageName, so stateImageName() gives
        // "haoTuan_finished" here although the badge is hidden.
        return {false, QStringLiteral("haoTuan_finished"), QStringLiteral(" "), true};
    }
}
} // namespace

// The card comes first because the other parts are requested with it as their parent, and the
// footer comes before its two buttons. Only the look that stays the same for every product is set
// here.
LSWanEightCell::LSWanEightCell(QWidget* parent)
    : TableViewCell(parent) {
    QWidget* content = contentView();
    m_reallyContentView = MallPageSupport::part<QWidget>(content, "reallyContentView");
    m_productImageView = MallPageSupport::part<QLabel>(m_reallyContentView, "productImageView");
    // The picture is stretched to the label's rectangle, so its proportions on screen are those
    // that layoutSubviews gives the label.
    m_productImageView->setScaledContents(true);
    m_notBeginView = MallPageSupport::part<QWidget>(m_reallyContentView, "notBeginView");
    m_saleOutImageView = MallPageSupport::part<QLabel>(m_reallyContentView, "saleOutImageView");
    m_saleOutImageView->setScaledContents(true);
    m_saleOutImageView->setPixmap(Image::named(QStringLiteral("haoTuan_saleOut")));
    m_stateImageView = MallPageSupport::part<QLabel>(m_reallyContentView, "stateImageView");
    m_stateImageView->setScaledContents(true);
    m_stateLabel = MallPageSupport::part<QLabel>(m_reallyContentView, "stateLabel");
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setFont(Font::systemFontOfSize(11));
    m_stateLabel->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    m_productDecrLabel = MallPageSupport::part<QLabel>(m_reallyContentView, "productDecrLabel");
    m_productDecrLabel->setWordWrap(true);
    m_productDecrLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_productDecrLabel->setFont(Font::systemFontOfSize(14));
    m_productAmountLabel = MallPageSupport::part<QLabel>(m_reallyContentView, "productAmountLabel");
    // Setting the format outright keeps QLabel from guessing, text by text, whether it was given
    // markup.
    m_productAmountLabel->setTextFormat(Qt::RichText);
    m_productAmountLabel->setFont(Font::systemFontOfSize(12));
    m_productPriceLabel = MallPageSupport::part<QLabel>(m_reallyContentView, "productPriceLabel");
    QFont price = Font::systemFontOfSize(16);
    price.setBold(true);
    m_productPriceLabel->setFont(price);
    m_productPriceLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 59, 48); }"));
    m_superMarkPriceLabel =
        MallPageSupport::part<StrikeThroughLabel>(m_reallyContentView, "superMarkPriceLabel");
    m_superMarkPriceLabel->setFont(Font::systemFontOfSize(11));
    m_superMarkPriceLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); }"));
    m_cellFooterView = MallPageSupport::part<QWidget>(m_reallyContentView, "cellFooterView");
    m_shoppingCarBtn = PromotionRowParts::makeColouredButton(m_cellFooterView, "shoppingCarBtn", {});
    m_shoppingCarBtn->setIconSize(QSize(30, 30));
    m_buyBtn = PromotionRowParts::makeColouredButton(m_cellFooterView, "buyBtn", QStringLiteral("马上抢"));

    // The fixed look.
    setBackgroundColor(QColor());
    setSelectionStyle(SelectionStyle::None);
    Layer::of(m_reallyContentView)->setBackgroundColor(Qt::white);
    Layer::of(m_reallyContentView)->setCornerRadius(4);
    // The footer reaches the card's bottom right corner, so without clipping it would paint over
    // the rounding there.
    Layer::of(m_reallyContentView)->setMasksToBounds(true);
    Layer::of(m_cellFooterView)->setBackgroundColor(Qt::white);
    Layer::of(m_notBeginView)->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.3));
    Layer::of(m_buyBtn)->setCornerRadius(2);
    // Gives the parts a place at the initial size, before any later layout pass.
    layoutSubviews();
}

// The hook runs on a finished cell, after the constructor has made and placed the parts. The cell
// is created without a parent, so the caller has to take it over.
LSWanEightCell* LSWanEightCell::loadFromNib() {
    auto* cell = new LSWanEightCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

// Writes each varying part on every call, visible or not, so a reused row keeps nothing from the
// product it showed before.
void LSWanEightCell::setContentDict(const QVariantMap& record, int state, bool ifAddShoppingCart) {
    PromotionRowParts::loadPicture(m_productImageView, record);
    m_productDecrLabel->setText(Foundation::textOf(record.value(QStringLiteral("activitiesProductName"))));
    const qint64 left = PromotionRowParts::piecesLeft(record);
    const QString leftText = QStringLiteral("剩%1件").arg(left);
    // Colours all but the first and last characters. With 12 left the text is "剩12件", 4 characters
    // long, so the range starts at 1 with length 2 and covers just "12".
    m_productAmountLabel->setText(
        AttributedText::withColoredRange(leftText, 1, leftText.size() - 2, kSystemRed));
    // The record's amounts are read as fen, hundredths of a yuan, so 1250 means 12.5 yuan.
    m_productPriceLabel->setText(QStringLiteral("￥") +
                                 Money::fromFen(record, "activitiesProductPrice").yuanText());
    m_superMarkPriceLabel->setText(QStringLiteral("超市价:￥") +
                                   Money::fromFen(record, "activitiesMarketPrice").yuanText());
    m_superMarkPriceLabel->setStrikeThroughEnabled(true);

    const SaleBadge badge = saleBadge(state);
    m_stateImageName = badge.picture;
    m_stateImageView->setPixmap(Image::named(badge.picture));
    m_stateImageView->setVisible(badge.shown);
    m_stateLabel->setText(badge.text);
    m_stateLabel->setVisible(badge.shown);
    m_notBeginView->setVisible(badge.cover);

    // Buying needs a running sale and at least one piece; the cart button needs the cart flag as
    // well. With the sale on and 0 left, both buttons get false and the sold-out picture shows.
    // Before or after the sale that picture stays hidden whatever the stock, and the cover shows
    // instead.
    const bool on = state == kOn;
    PromotionRowParts::setCartButton(m_shoppingCarBtn, on && left >= 1 && ifAddShoppingCart);
    PromotionRowParts::setBuyButton(m_buyBtn, on && left >= 1, kFlashBuyColour);
    m_saleOutImageView->setVisible(on && left <= 0);
}

void LSWanEightCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The pointer is null until the constructor has made the card, and again once the card is
    // destroyed; there is nothing to place then.
    if (!m_reallyContentView) return;
    // Takes 8 points off each side and 5 off top and bottom. A row 375 wide gives a card of 359;
    // qMax stops a very small row from producing negative sizes.
    const int cw = qMax(0, width() - 16);
    const int ch = qMax(0, height() - 10);
    m_reallyContentView->setGeometry(8, 5, cw, ch);
    const int pw = qMax(0, cw - 6);
    const int ph = int(pw * PromotionRowParts::kPictureRatio);
    const int below = 3 + ph; // the texts' top
    m_productImageView->setGeometry(3, 3, pw, ph);
    m_notBeginView->setGeometry(3, 3, pw, ph);
    // Centres the 50-point picture on the product image; the added 3 is the image's own offset
    // inside the card.
    m_saleOutImageView->setGeometry(3 + (pw - 50) / 2, 3 + (ph - 50) / 2, 50, 50);
    m_stateImageView->setGeometry(3, 3, 60, 22);
    m_stateLabel->setGeometry(3, 3, 52, 22);
    m_productDecrLabel->setGeometry(8, below + 2, qMax(0, cw - 16), 20);
    m_productPriceLabel->setGeometry(8, below + 22, 84, 22);
    // Runs from 96 to the footer's left edge: with a card of 359 the width is 133, ending at 229,
    // which is 359 - 130.
    m_superMarkPriceLabel->setGeometry(96, below + 25, qMax(0, cw - 96 - kFooterWidth), 16);
    m_productAmountLabel->setGeometry(8, below + 45, 120, 15);
    const int footerWidth = qMin(cw, kFooterWidth);
    m_cellFooterView->setGeometry(cw - footerWidth, ch - kFooter, footerWidth, kFooter);
    // The buttons are measured from the footer's right edge. At the full 130 the cart button
    // covers 8 to 38 and the buy button 50 to 122, leaving 8 points at the right.
    m_shoppingCarBtn->setGeometry(footerWidth - 122, 5, 30, 30);
    m_buyBtn->setGeometry(footerWidth - 80, 6, 72, 28);
}
