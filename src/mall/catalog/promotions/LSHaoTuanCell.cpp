/*
 * Shows one group-buying product as a card in a table row. The constructor sets up the parts and
 * their fixed look, setContentDict fills them from a record and derives the stamp, the strip's
 * text and whether buying is possible from the activity's state, and layoutSubviews places
 * everything from the row's size. The countdown's seconds are not taken from the record: they come
 * separately through setCountViewWithCount.
 */
#include "LSHaoTuanCell.h"

#include "mall/catalog/countdown/CountTimerView.h"
#include "mall/catalog/parts/PromotionRowParts.h"
#include "mall/member/MallPageSupport.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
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
// points below it) with the buyers' badge, the state stamp and the count strip over it; the name,
// prices, pieces left and buttons under it.
constexpr int kStrip = 32;
const QColor kLeftColour = QColor::fromRgbF(0.976f, 0.384f, 0.125f, 1);
const QColor kGroupBuyColour = QColor::fromRgbF(1.0f, 0.753f, 0, 1);

// The stamp's picture name and the count strip's text, held together so that one state sets both.
struct StateLook {
    QString picture;
    QString text;
};
} // namespace

LSHaoTuanCell::LSHaoTuanCell(QWidget* parent)
    : TableViewCell(parent) {
    QWidget* content = contentView();
    m_reallyContentView = MallPageSupport::part<QWidget>(content, "reallyContentView");
    Layer::of(m_reallyContentView)->setBackgroundColor(Qt::white);
    m_goodImage = MallPageSupport::part<QLabel>(m_reallyContentView, "goodImage");
    m_goodImage->setScaledContents(true);
    m_logoImageView = MallPageSupport::part<QLabel>(m_reallyContentView, "logoImageView");
    Layer::of(m_logoImageView)->setBackgroundColor(QColor(249, 98, 32, 220));
    m_logoLabel = MallPageSupport::part<QLabel>(m_reallyContentView, "logoLabel");
    m_logoLabel->setAlignment(Qt::AlignCenter);
    m_logoLabel->setFont(Font::systemFontOfSize(10));
    m_logoLabel->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    m_goodDescLabel = MallPageSupport::part<QLabel>(m_reallyContentView, "goodDescLabel");
    m_goodDescLabel->setWordWrap(true);
    m_goodDescLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_goodDescLabel->setFont(Font::systemFontOfSize(14));
    m_salePrinceLabel = MallPageSupport::part<QLabel>(m_reallyContentView, "salePrinceLabel");
    QFont price = Font::systemFontOfSize(16);
    price.setBold(true);
    m_salePrinceLabel->setFont(price);
    m_salePrinceLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 59, 48); }"));
    m_superMarketPriceLabel =
        MallPageSupport::part<StrikeThroughLabel>(m_reallyContentView, "superMarketPriceLabel");
    m_superMarketPriceLabel->setFont(Font::systemFontOfSize(11));
    m_superMarketPriceLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); }"));
    m_leftAmountLabel = MallPageSupport::part<QLabel>(m_reallyContentView, "leftAmountLabel");
    // The number in this label is coloured through markup, so the format is fixed instead of left
    // to detection.
    m_leftAmountLabel->setTextFormat(Qt::RichText);
    m_leftAmountLabel->setFont(Font::systemFontOfSize(12));
    m_saleOutImageView = MallPageSupport::part<QLabel>(m_reallyContentView, "saleOutImageView");
    m_saleOutImageView->setScaledContents(true);
    m_shoppingCarBtn = PromotionRowParts::makeColouredButton(m_reallyContentView, "shoppingCarBtn", {});
    // The same size as the button's frame in layoutSubviews, so the icon fills it.
    m_shoppingCarBtn->setIconSize(QSize(30, 30));
    m_buyBtn =
        PromotionRowParts::makeColouredButton(m_reallyContentView, "buyBtn", QStringLiteral("立即购买"));

    m_backGroundViewForCountView =
        MallPageSupport::part<QWidget>(m_reallyContentView, "backGroundViewForCountView");
    m_notificationForCountLabel =
        MallPageSupport::part<QLabel>(m_backGroundViewForCountView, "notificationForCountLabel");
    m_notificationForCountLabel->setFont(Font::systemFontOfSize(13));
    m_notificationForCountLabel->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    m_cellCountView = MallPageSupport::part<CountTimerView>(m_backGroundViewForCountView, "cellCountView");
    // Set once, as it does not depend on the row's width. The 84 is where the strip's label ends
    // in layoutSubviews (8 + 76); change both together.
    m_cellCountView->setGeometry(84, 0, 200, kStrip);
    m_cellCountView->awakeFromNib();

    // The fixed look.
    setBackgroundColor(QColor());
    Layer::of(m_reallyContentView)->setCornerRadius(3);
    // The rounded corners clip the card's children only with masking on.
    Layer::of(m_reallyContentView)->setMasksToBounds(true);
    Layer::of(m_buyBtn)->setCornerRadius(2);
    Layer::of(m_buyBtn)->setMasksToBounds(true);
    // Gives the parts a first place; the numbers follow the real row at the next layout.
    layoutSubviews();
}

// The cell is made without a parent, so the caller has to put it in a table or delete it. The hook
// runs once the constructor has finished and all parts exist.
LSHaoTuanCell* LSHaoTuanCell::loadFromNib() {
    auto* cell = new LSHaoTuanCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

// Every text, stamp and button is set anew on each call, so a cell used again for another record
// keeps none of those from the last one.
void LSHaoTuanCell::setContentDict(const QVariantMap& record) {
    m_contentDict = record;
    PromotionRowParts::loadPicture(m_goodImage, record);
    m_goodDescLabel->setText(Foundation::textOf(record.value(QStringLiteral("activitiesProductName"))));
    m_salePrinceLabel->setText(QStringLiteral("￥") +
                               Money::fromFen(record, "activitiesProductPrice").yuanText());
    m_superMarketPriceLabel->setText(QStringLiteral("超市价:￥") +
                                     Money::fromFen(record, "activitiesMarketPrice").yuanText());
    m_superMarketPriceLabel->setStrikeThroughEnabled(true);

    const QVariant sales = record.value(QStringLiteral("monthlySales"));
    // The buyers as the record gives them; a missing or null value reads as nothing.
    m_logoLabel->setText(Foundation::textOf(sales) + QStringLiteral("人已团购"));
    // The badge's background and text are separate widgets and have to be shown or hidden
    // together; a count of 0 hides both.
    const bool buyers = Numbers::saturatedInteger(sales) >= 1;
    m_logoImageView->setVisible(buyers);
    m_logoLabel->setVisible(buyers);

    const qint64 left = PromotionRowParts::piecesLeft(record);
    const QString leftText = QStringLiteral("剩%1件").arg(left);
    // The range skips the first and the last character, so only the number is coloured: "剩12件" has
    // 4 characters, and the range starts at 1 with length 2.
    m_leftAmountLabel->setText(
        AttributedText::withColoredRange(leftText, 1, leftText.size() - 2, kLeftColour));
    Layer::of(m_backGroundViewForCountView)->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.5));

    const QString state = Foundation::textOf(record.value(QStringLiteral("activitiesProductState")));
    // Buying stays off unless the running state below turns it on, so an activity that is ended or
    // yet to start can't be bought.
    bool may = false;
    // The ended look is the default: a missing or unknown state shows as ended, not as open for
    // sale.
    StateLook look{QStringLiteral("haoTuan_saledEnd"), QStringLiteral("活动已结束")};
    if (state == QLatin1String("has_begun")) {
        // Only the stamp depends on the pieces left; a sold out activity that still runs keeps the
        // running text and its countdown.
        look = {left < 1 ? QStringLiteral("haoTuan_saleOut") : QStringLiteral("haoTuan_salingNow"),
                QStringLiteral("活动进行中")};
        m_cellCountView->show();
        m_backGroundViewForCountView->show();
        // Both conditions are needed, and the one result drives the cart button and the buy button
        // alike. With 5 pieces left and "ifAddShoppingCart" at "N", both are off.
        may = left > 0 &&
              Foundation::textOf(record.value(QStringLiteral("ifAddShoppingCart"))) == QLatin1String("Y");
    } else if (state == QLatin1String("not_start")) {
        look = {QStringLiteral("haoTuan_Start"), QStringLiteral("开始倒计时")};
    }
    // The name is kept because the pixmap itself can't tell which picture it was made from.
    m_saleOutImageName = look.picture;
    m_saleOutImageView->setPixmap(Image::named(look.picture));
    m_notificationForCountLabel->setText(look.text);
    PromotionRowParts::setCartButton(m_shoppingCarBtn, may);
    PromotionRowParts::setBuyButton(m_buyBtn, may, kGroupBuyColour);
}

void LSHaoTuanCell::setCountViewWithCount(qint64 seconds) {
    m_cellCountView->showWithCount(seconds);
}

void LSHaoTuanCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    // Set again after the base class has handled the selection, so that a chosen row shows no
    // highlight.
    setSelectionStyle(SelectionStyle::None);
}

void LSHaoTuanCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Until the card exists there is nothing to place; the constructor asks for a layout itself at
    // its end.
    if (!m_reallyContentView) return;
    // The card is inset by 8 at each side and 5 above and below. The floor of 0 keeps a row that
    // has no size yet from giving negative widths.
    const int cw = qMax(0, width() - 16);
    const int ch = qMax(0, height() - 10);
    m_reallyContentView->setGeometry(8, 5, cw, ch);
    const int pw = qMax(0, cw - 6);
    const int ph = int(pw * PromotionRowParts::kPictureRatio);
    // The rows under the picture all hang from this value, so they move with the picture's height.
    // For a picture 150 high it is 153, and the count strip covers 121 to 153, the picture's
    // lowest 32.
    const int below = 3 + ph; // the texts' top
    m_goodImage->setGeometry(3, 3, pw, ph);
    m_logoImageView->setGeometry(3, 3, 72, 18);
    m_logoLabel->setGeometry(3, 3, 72, 18);
    m_saleOutImageView->setGeometry(cw - 58, 8, 50, 50);
    m_backGroundViewForCountView->setGeometry(3, below - kStrip, pw, kStrip);
    m_notificationForCountLabel->setGeometry(8, 0, 76, kStrip);
    m_goodDescLabel->setGeometry(8, below + 2, qMax(0, cw - 16), 20);
    m_salePrinceLabel->setGeometry(8, below + 22, 84, 22);
    // The 126 keeps the price clear of the buttons. In a row 360 wide the card is 344, so the
    // price runs from 96 to 218, the cart button starts at 226 and the buy button at 264.
    m_superMarketPriceLabel->setGeometry(96, below + 25, qMax(0, cw - 96 - 126), 16);
    m_leftAmountLabel->setGeometry(8, below + 45, 100, 15);
    m_shoppingCarBtn->setGeometry(cw - 118, below + 26, 30, 30);
    m_buyBtn->setGeometry(cw - 80, below + 27, 72, 28);
}
