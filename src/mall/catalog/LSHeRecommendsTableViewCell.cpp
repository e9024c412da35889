/*
 * Draws a recommended product as a card with the recommendation text on top and the picture, name,
 * prices and cart controls below. The constructor builds the parts and gives fixed places to those
 * whose position does not depend on the text. showMore then fills them from a record, measures the
 * text and sizes the card, keeping the lower block against the card's bottom edge.
 */
#include "LSHeRecommendsTableViewCell.h"

#include "LSShopCell.h"
#include "PromotionRowParts.h"
#include "RecommendPrices.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Storyboard.h"
#include "ui/StrikeThroughLabel.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QtMath>

using PromotionRowParts::part;

namespace {
constexpr int kCardX = 8;
constexpr int kCardY = 17;
// Equals kCardAboveText + kOneLine (270 + 25), so the card height does not jump where the text
// passes one line; change the three together.
constexpr int kShortCard = 295;
constexpr int kCardAboveText = 270;
constexpr int kTextX = 19;
constexpr int kTextY = 36;
constexpr int kOneLine = 25;
// viewTitleContent's 219.5 points, on whole points.
constexpr int kTitleContentHeight = 220;
constexpr int kPictureHeight = 150;
const QColor kAccent = QColor::fromRgbF(1, 0.753f, 0);

// The first arg fills both %1 places with the accent colour, the second the font size. The 12px
// radius is half the 24-point height that the callers give the button, which makes its ends round.
QPushButton* roundButton(QWidget* parent, const char* name, const QString& title, int fontSize) {
    auto* button = part<QPushButton>(parent, name);
    button->setText(title);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; color: %1; "
                       "background: white; font-size: %2px; }")
            .arg(kAccent.name())
            .arg(fontSize));
    return button;
}
} // namespace

LSHeRecommendsTableViewCell::LSHeRecommendsTableViewCell(QWidget* parent)
    : TableViewCell(parent) {
    m_backView = part<QWidget>(contentView(), "backView");
    Layer::of(m_backView)->setBackgroundColor(Qt::white);
    m_labelDescription = part<QLabel>(m_backView, "labelDescription");
    m_labelDescription->setWordWrap(true);
    m_labelDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelDescription->setFont(Font::systemFontOfSize(14));
    m_labelDescription->setStyleSheet(QStringLiteral("QLabel { color: rgb(102, 102, 102); }"));

    // The lower block, the card and the description get no geometry here, because their places
    // depend on the text that showMore measures.
    m_lowerBlock = part<QWidget>(m_backView, "lowerBlock");
    m_viewTitleContent = part<QWidget>(m_lowerBlock, "viewTitleContent");
    m_imageViewShop = part<QLabel>(m_viewTitleContent, "imageViewShop");
    m_imageViewShop->setScaledContents(true);
    m_imageViewShop->setGeometry(10, 0, kCardWidth - 20, kPictureHeight);
    m_imageViewShouQin = part<QLabel>(m_viewTitleContent, "imageViewShouQin");
    m_imageViewShouQin->setScaledContents(true);
    m_imageViewShouQin->setPixmap(Image::named(QStringLiteral("mall_sellOver")));
    // Centres the 70-point sold-out picture on the product picture: its top is at 150 / 2 - 35 =
    // 40.
    m_imageViewShouQin->setGeometry(kCardWidth / 2 - 35, kPictureHeight / 2 - 35, 70, 70);
    m_labelShop = part<QLabel>(m_viewTitleContent, "labelShop");
    m_labelShop->setFont(Font::systemFontOfSize(14));
    m_labelShop->setGeometry(10, kPictureHeight + 8, kCardWidth - 20, 20);
    m_labelAcc = part<QLabel>(m_viewTitleContent, "labelAcc");
    QFont price = Font::systemFontOfSize(16);
    price.setBold(true);
    m_labelAcc->setFont(price);
    m_labelAcc->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 59, 48); }"));
    // The price ends at x 100 and the market price starts at 102, so a wider price label would run
    // into it.
    m_labelAcc->setGeometry(10, kPictureHeight + 34, 90, 24);
    m_labelShichangjia = part<StrikeThroughLabel>(m_viewTitleContent, "labelShichangjia");
    m_labelShichangjia->setFont(Font::systemFontOfSize(11));
    m_labelShichangjia->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); }"));
    m_labelShichangjia->setGeometry(102, kPictureHeight + 38, 100, 16);
    buildCartControls(m_viewTitleContent);
}

// Builds two alternative sets of controls in the same rectangle: a choose button with a count
// badge, and a minus, count and plus stepper. showMore must show just one of them, or they would
// overlap.
void LSHeRecommendsTableViewCell::buildCartControls(QWidget* parent) {
    const QRect controls(kCardWidth - 106, kPictureHeight + 30, 100, 30);
    m_moreAddToShopCallView = part<QWidget>(parent, "moreAddToShopCallView");
    m_moreAddToShopCallView->setGeometry(controls);
    m_moreAddBtn = roundButton(m_moreAddToShopCallView, "moreAddBtn", QStringLiteral("选规格"), 12);
    m_moreAddBtn->setGeometry(26, 3, 64, 24);
    m_moreShopCallLbl = part<QLabel>(m_moreAddToShopCallView, "moreShopCallLbl");
    m_moreShopCallLbl->setAlignment(Qt::AlignCenter);
    m_moreShopCallLbl->setStyleSheet(QStringLiteral(
        "QLabel { background: rgb(255, 59, 48); color: white; border-radius: 8px; font-size: 10px; }"));
    // The 16-point square with a radius of 8 gives a round badge, which overlaps the right end of
    // the choose button (26 + 64 = 90) by 8 points.
    m_moreShopCallLbl->setGeometry(82, 0, 16, 16);

    m_oneAddShopCallView = part<QWidget>(parent, "oneAddShopCallView");
    m_oneAddShopCallView->setGeometry(controls);
    m_oneSubShopCallBtnImg = part<QLabel>(m_oneAddShopCallView, "oneSubShopCallBtnImg");
    m_oneSubShopCallBtnImg->setText(QStringLiteral("−"));
    m_oneSubShopCallBtnImg->setAlignment(Qt::AlignCenter);
    m_oneSubShopCallBtnImg->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid %1; border-radius: 12px; color: %1; font-size: 16px; }")
            .arg(kAccent.name()));
    m_oneSubShopCallBtnImg->setGeometry(10, 3, 24, 24);
    // The visible minus is the label; this transparent button takes the clicks over a larger area,
    // 36 by 30 around the 24-point circle. The two must therefore be shown and hidden together.
    m_oneSubShopCallBtn = part<QPushButton>(m_oneAddShopCallView, "oneSubShopCallBtn");
    m_oneSubShopCallBtn->setFocusPolicy(Qt::NoFocus);
    m_oneSubShopCallBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_oneSubShopCallBtn->setGeometry(4, 0, 36, 30);
    m_oneShopCallLbl = part<QLabel>(m_oneAddShopCallView, "oneShopCallLbl");
    m_oneShopCallLbl->setAlignment(Qt::AlignCenter);
    m_oneShopCallLbl->setFont(Font::systemFontOfSize(14));
    m_oneShopCallLbl->setGeometry(40, 0, 26, 30);
    m_oneAddShopCallBtn = roundButton(m_oneAddShopCallView, "oneAddShopCallBtn", QStringLiteral("+"), 16);
    m_oneAddShopCallBtn->setGeometry(68, 3, 24, 24);
}

// The cell is returned without a parent, so the caller has to take ownership of it.
LSHeRecommendsTableViewCell* LSHeRecommendsTableViewCell::loadFromNib() {
    auto* cell = new LSHeRecommendsTableViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

// Measures the text with the font size that the constructor gives labelDescription and the width
// that showMore gives it; a change to either must be made here too. Empty text gives 0, and the
// result is capped at 500 because the bounding box can grow past the rectangle passed in.
qreal LSHeRecommendsTableViewCell::recommendTextHeight(const QString& text) {
    if (text.isEmpty()) return 0;
    const QRectF box = QFontMetricsF(Font::systemFontOfSize(14))
                           .boundingRect(QRectF(0, 0, kTextWidth, 500),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
    return qMin<qreal>(box.height(), 500);
}

// Sets the texts and the visibility of the controls anew on every call, in both directions, so
// that a cell used again for another record does not keep the previous product's state.
void LSHeRecommendsTableViewCell::showMore(const QVariantMap& record) {
    m_cellDic = record;
    setSelectionStyle(SelectionStyle::Gray);
    m_labelShop->setText(Foundation::textOf(record.value(QStringLiteral("productName"))));

    // Cart controls: a product not yet in the cart shows only its choose or plus button.
    const QString count = Foundation::textOf(record.value(QStringLiteral("productMallNum")));
    const bool inCart = Numbers::saturatedInteger(record.value(QStringLiteral("productMallNum"))) >= 1;
    // Only "N" selects the choose button; a missing isSingle gives the stepper. With
    // productMallNum 2, "N" shows the choose button with badge 2, and another value shows minus, 2
    // and plus.
    const bool several = Foundation::textOf(record.value(QStringLiteral("isSingle"))) == QLatin1String("N");
    m_moreAddToShopCallView->setVisible(several);
    m_oneAddShopCallView->setVisible(!several);
    m_moreShopCallLbl->setVisible(several && inCart);
    m_oneShopCallLbl->setVisible(!several && inCart);
    m_oneSubShopCallBtn->setVisible(!several && inCart);
    m_oneSubShopCallBtnImg->setVisible(!several && inCart);
    m_moreShopCallLbl->setText(inCart ? count : QString());
    m_oneShopCallLbl->setText(inCart ? count : QString());

    const RecommendPrices prices = RecommendPrices::of(record, true);
    m_labelAcc->setText(prices.price);
    m_labelShichangjia->setText(prices.market);
    m_labelShichangjia->setStrikeThroughEnabled(prices.marketStruck);

    // The first of several pictures, as the product lists cut them.
    const QString path = LSShopCell::picturePath(record, false);
    // An empty path gives an empty URL; joined to the server address it would name the bare image
    // server instead of a picture.
    RemoteImageLoader::shared()->setImageWithURL(
        m_imageViewShop, path.isEmpty() ? QUrl() : QUrl(ServerAddress::imageServer() + path),
        Image::named(kPlaceholder));

    const QString text = Foundation::textOf(record.value(QStringLiteral("recommendAccount")));
    const qreal h = recommendTextHeight(text);
    // Rounded up so that a fraction of a point does not cut the last line. A height of 17 gives
    // text 25 and card 295; 40.2 gives text 41 and card 311.
    const int textHeight = h > kOneLine ? qCeil(h) : kOneLine;
    const int cardHeight = h > kOneLine ? textHeight + kCardAboveText : kShortCard;
    m_backView->setGeometry(kCardX, kCardY, kCardWidth, cardHeight);
    m_labelDescription->setGeometry(kTextX, kTextY, kTextWidth, textHeight);
    m_labelDescription->setText(text);
    // Placed from the bottom, so the block moves down as the text grows: y is 75 for a card of 295
    // and 91 for one of 311. The gap below the text stays 14 points, as 75 - (36 + 25).
    m_lowerBlock->setGeometry(0, cardHeight - kTitleContentHeight, kCardWidth, kTitleContentHeight);
    m_viewTitleContent->setGeometry(0, 0, kCardWidth, kTitleContentHeight);

    // A stock of 0 or less shows the sold-out picture; 1 already hides it.
    m_imageViewShouQin->setVisible(Numbers::saturatedInteger(record.value(QStringLiteral("stock"))) < 1);
}

// The colours are set after the base class has run and do not depend on the selected argument, so
// the row has the same background and card border in both states.
void LSHeRecommendsTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    setBackgroundColor(QColor(248, 248, 248));
    Layer::of(m_backView)->setBorderWidth(0.5);
    Layer::of(m_backView)->setBorderColor(QColor(236, 236, 236));
}
