/*
 * Fills one grid cell in one of two modes and lays it out by hand. The constructor makes and
 * styles the parts; layoutContent, run at its end and on each resize, derives the picture's size
 * and the vertical positions from the cell's size. showWithDatas starts the picture load and hands
 * the record to showActivity or showPlain. showActivity measures the price text and puts the badge
 * right behind it, so layoutContent moves those two labels up or down without touching their left
 * edge or width.
 */
#include "LSProdcutCollectionCell.h"

#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/parts/LSViewBottomCell.h"
#include "mall/member/MallPageSupport.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <cmath>
#include <optional>

namespace {
// The nib's layout: the picture fills the width, the name and the price line under it.
const int kCardTextX = 8;
const int kProductNameHeight = 34;
const int kCardCartSize = 28;
const int kStampSize = 64;
const int kBadgeWidth = 14;
const QColor kLineColour(236, 236, 236);

// What a badge row changes; an empty member leaves that part of the badge as it was.
struct ActivityBadge {
    std::optional<QString> text;
    std::optional<QColor> colour;
    std::optional<bool> visible;
    // Not optional: even a row that changes nothing else gives a width, since showActivity places
    // the badge anew behind each price that leaves room.
    int width = kBadgeWidth;
};

// The badge of an activity code; the rows are tried in order.
ActivityBadge activityBadge(const QString& type) {
    // The codes shorter than four characters have to be matched before the length test below,
    // which would hide their badge.
    if (type == QLatin1String("ht")) return {QStringLiteral("团"), QColor(153, 194, 94), true, kBadgeWidth};
    if (type == QLatin1String("wbd")) return {QStringLiteral("抢"), QColor(205, 102, 183), true, kBadgeWidth};
    // Two characters need twice the width, 28 points.
    if (type == QLatin1String("zx") || type == QLatin1String("zxqc"))
        return {QStringLiteral("中信"), QColor(252, 62, 57), true, 2 * kBadgeWidth};
    // Hides the badge for an empty or unlisted short code. Without this row such a code would
    // reach the last one, which leaves the visibility as it was.
    if (type.size() < 4) return {std::nullopt, std::nullopt, false, kBadgeWidth};
    // Compares the first four characters, so a longer code such as "ptqc01" gets this badge too.
    if (type.left(4) == QLatin1String("ptqc"))
        return {QStringLiteral("惠"), QColor(243, 152, 0), true, kBadgeWidth};
    // Other codes of four or more characters keep the badge's text, colour and visibility; the
    // width is still 14.
    return {};
}

QFont priceFont() {
    QFont font = Font::systemFontOfSize(14);
    font.setBold(true);
    return font;
}
} // namespace

LSProdcutCollectionCell::LSProdcutCollectionCell(QWidget* parent)
    : CollectionViewCell(parent) {
    QWidget* content = contentView();
    content->setAttribute(Qt::WA_StyledBackground);
    // A rule without a selector also reaches the child widgets, which is why the text labels and
    // the cart button below set a transparent background of their own.
    content->setStyleSheet(QStringLiteral("background: white;"));
    m_imgView = MallPageSupport::part<QLabel>(content, "imgView");
    m_imgView->setScaledContents(true);
    m_imgView->setPixmap(Image::named(kPlaceholder));
    m_sellOverBgImg = MallPageSupport::part<QLabel>(content, "sellOverBgImg");
    m_sellOverBgImg->setScaledContents(true);
    m_sellOverBgImg->setPixmap(Image::named(LSViewBottomCell::kSellOverImage));
    m_sellOverBgImg->hide();
    m_productDownView = MallPageSupport::part<QWidget>(content, "productDownView");
    m_productDownView->setAttribute(Qt::WA_StyledBackground);
    // The selector keeps the shade on this view; a bare rule would reach the label inside it as
    // well.
    m_productDownView->setStyleSheet(QStringLiteral("#productDownView { background: rgba(0, 0, 0, 0.4); }"));
    auto* down = new QLabel(QStringLiteral("已下架"), m_productDownView);
    down->setObjectName(QStringLiteral("productDownText"));
    down->setAlignment(Qt::AlignCenter);
    down->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; font-size: 14px; }"));
    m_productDownView->hide();
    m_productDesc = MallPageSupport::part<QLabel>(content, "productDesc");
    m_productDesc->setWordWrap(true);
    m_productDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_productDesc->setFont(Font::systemFontOfSize(13));
    m_productDesc->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(51, 51, 51); background: transparent; }"));
    m_valueLabel = MallPageSupport::part<QLabel>(content, "valueLabel");
    m_valueLabel->setFont(priceFont());
    m_valueLabel->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(255, 59, 48); background: transparent; }"));
    // The whole room for a price is 120 - 8 = 112 points. The top of 0 is provisional,
    // layoutContent sets it; the left edge of 8 stays, and showActivity reads it back from the
    // label.
    m_valueLabel->setGeometry(kCardTextX, 0, kMaxRight - kCardTextX, kPriceHeight);
    m_activityLab = MallPageSupport::part<QLabel>(content, "activityLab");
    m_activityLab->setAlignment(Qt::AlignCenter);
    m_activityLab->setFont(Font::systemFontOfSize(10));
    m_activityLab->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    m_activityLab->setGeometry(kMaxRight - kBadgeWidth, 0, kBadgeWidth, kPriceHeight);
    m_activityLab->hide();
    m_shopCartButton = MallPageSupport::part<QPushButton>(content, "shopCartButton");
    m_shopCartButton->setFocusPolicy(Qt::NoFocus);
    m_shopCartButton->setFlat(true);
    m_shopCartButton->setIcon(QIcon(Image::named(QStringLiteral("mall_addCart"))));
    m_shopCartButton->setIconSize(QSize(kCardCartSize - 6, kCardCartSize - 6));
    m_shopCartButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // Waking from the nib: the separator line along the top edge.
    m_lineView = MallPageSupport::part<QWidget>(content, "lineView");
    m_lineView->setAttribute(Qt::WA_StyledBackground);
    m_lineView->setStyleSheet(QStringLiteral("#lineView { background: %1; }").arg(kLineColour.name()));
    // Comes last because it uses the parts made above, the separator line included.
    layoutContent();
}

LSProdcutCollectionCell* LSProdcutCollectionCell::loadFromNib() {
    auto* cell = new LSProdcutCollectionCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void LSProdcutCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    layoutContent();
}

// Everything but the price's and the badge's widths and left edges, which the filling sets.
void LSProdcutCollectionCell::layoutContent() {
    const int w = width();
    // The height left after the name, the price line and 12 points of gaps (4 above the name, 2
    // above the price, 6 at the bottom), but no more than the width. A cell of 150 × 220 gives
    // min(150, 158) = 150; one less than 62 points high gives 0 instead of a negative height.
    const int picture = qMax(0, qMin(w, height() - kProductNameHeight - kPriceHeight - 12));
    m_lineView->setGeometry(0, 0, w, 1); // the phone's half-point hairline: one pixel here
    m_imgView->setGeometry(0, 0, w, picture);
    m_sellOverBgImg->setGeometry((w - kStampSize) / 2, (picture - kStampSize) / 2, kStampSize, kStampSize);
    m_productDownView->setGeometry(0, 0, w, picture);
    if (auto* down = m_productDownView->findChild<QLabel*>()) down->setGeometry(0, 0, w, picture);
    m_productDesc->setGeometry(kCardTextX, picture + 4, qMax(0, w - 2 * kCardTextX), kProductNameHeight);
    // With a picture of 150 points the price line starts at 150 + 4 + 34 + 2 = 190.
    const int priceY = picture + 4 + kProductNameHeight + 2;
    m_valueLabel->move(m_valueLabel->x(), priceY);
    m_activityLab->move(m_activityLab->x(), priceY);
    // The button is higher than the price line, so it starts (28 - 16) / 2 = 6 points above it and
    // both share one middle line.
    m_shopCartButton->setGeometry(w - kCardCartSize - 4, priceY - (kCardCartSize - kPriceHeight) / 2,
                                  kCardCartSize, kCardCartSize);
}

void LSProdcutCollectionCell::showWithDatas(const QVariantMap& datas, bool isBuyed) {
    const QString path = LSShopCell::picturePath(datas, isBuyed);
    // Without a path no address is asked; the call still replaces a load of an earlier product.
    RemoteImageLoader::shared()->setImageWithURL(
        m_imgView, path.isEmpty() ? QUrl() : QUrl(ServerAddress::imageServer() + path),
        Image::named(kPlaceholder), {}, RemoteImageLoader::RetryFailed);
    // Each mode sets its own parts and does not reset the other's: the badge, cart button and
    // price width belong to the activity mode, the two marks to the plain one. A reused cell is
    // expected to stay in its mode.
    if (isBuyed)
        showActivity(datas);
    else
        showPlain(datas);
}

void LSProdcutCollectionCell::showActivity(const QVariantMap& datas) {
    const QString type = Foundation::textOf(datas.value(QStringLiteral("activitiesType")));
    // Set on each fill, so a reused cell gets its button back after a "zx" product. "zxqc" shares
    // that badge but keeps the button.
    m_shopCartButton->setVisible(type != QLatin1String("zx"));
    // A product sold outside an activity (its activity id the empty text; missing or null counts the
    // same) shows its own name and price.
    const bool plain = Foundation::textOf(datas.value(QStringLiteral("activitiesId"))).isEmpty();
    // Name and price switch on the same test, so an activity's name does not end up beside the
    // ordinary price.
    const QString nameKey = plain ? QStringLiteral("productName") : QStringLiteral("activitiesProductName");
    const QString priceKey = plain ? QStringLiteral("productPrice") : QStringLiteral("activitiesPrice");
    m_productDesc->setText(Foundation::textOf(datas.value(nameKey)));
    const QString price = Money::fromFen(datas, priceKey).text();
    // Measured in the label's own font and rounded up, so that the last digit is not cut by a
    // fraction of a point.
    const int w = int(std::ceil(QFontMetricsF(m_valueLabel->font()).horizontalAdvance(price)));
    m_valueLabel->setText(price);
    const int x = m_valueLabel->x();
    // With the left edge at 8, a price of 112 points or more reaches kMaxRight. It gets the whole
    // room, and the return skips the badge, for which no place is left.
    if (x + w >= kMaxRight) {
        m_valueLabel->setGeometry(x, m_valueLabel->y(), kMaxRight - x, kPriceHeight);
        return;
    }
    m_valueLabel->setGeometry(x, m_valueLabel->y(), w, kPriceHeight);
    const ActivityBadge badge = activityBadge(type);
    if (badge.text) m_activityLab->setText(*badge.text);
    if (badge.colour) Layer::of(m_activityLab)->setBackgroundColor(*badge.colour);
    if (badge.visible) m_activityLab->setVisible(*badge.visible);
    const int left = x + w + 2;
    // The badge is cut off at kMaxRight. A price 50 points wide ends at 58, so the badge starts at
    // 60 and keeps its 14 points; one of 100 ends at 108, so the badge starts at 110 and gets 10.
    const int width = left + badge.width >= kMaxRight ? kMaxRight - left : badge.width;
    m_activityLab->setGeometry(left, m_activityLab->y(), width, m_activityLab->height());
}

void LSProdcutCollectionCell::showPlain(const QVariantMap& datas) {
    // Stock and status are judged separately, so both marks can show at once. Both are set on each
    // plain fill, which clears what an earlier product left.
    m_sellOverBgImg->setVisible(Numbers::saturatedInteger(datas.value(QStringLiteral("stock"))) <= 0);
    m_productDownView->setVisible(Foundation::textOf(datas.value(QStringLiteral("productStatus"))) ==
                                  QLatin1String("down"));
    m_valueLabel->setText(Money::fromFen(datas, "productPrice").text());
    m_productDesc->setText(Foundation::textOf(datas.value(QStringLiteral("productName"))));
}
