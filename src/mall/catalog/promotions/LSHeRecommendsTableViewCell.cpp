/*
 * Builds the recommended-goods card once and refills it for each product. The constructor nests
 * card, lower block and title content and fixes what does not depend on the record. showMore
 * stores the record, fills texts, prices, picture and cart controls, then measures the
 * recommendation text and sizes the card from it. The lower block hangs from the card's bottom
 * edge, so a longer text pushes the product down without moving anything inside the block. The two
 * height methods are static, so a row's height can be worked out before a cell exists, and
 * showMore measures with the same ones.
 */
#include "LSHeRecommendsTableViewCell.h"

#include "mall/catalog/parts/CartControls.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/parts/PromotionRowParts.h"
#include "mall/catalog/parts/RecommendPrices.h"
#include "mall/member/MallPageSupport.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "ui/StrikeThroughLabel.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QtMath>

namespace {
constexpr int kCardX = 8;
// The card of a text no higher than kOneLine: 25 + kCardAboveText (270) = 295, so the two cases of
// cardHeight meet without a jump.
constexpr int kShortCard = 295;
constexpr int kCardAboveText = 270;
constexpr int kRowTextX = 19;
// The gap under the text stays the same whatever its height: 270 - 36 - 220 = 14 points from the
// text's end to the lower block.
constexpr int kTextY = 36;
constexpr int kOneLine = 25;
// viewTitleContent's 219.5 points, on whole points.
constexpr int kTitleContentHeight = 220;
constexpr int kPictureHeight = 150;
} // namespace

LSHeRecommendsTableViewCell::LSHeRecommendsTableViewCell(QWidget* parent)
    : TableViewCell(parent) {
    m_backView = MallPageSupport::part<QWidget>(contentView(), "backView");
    Layer::of(m_backView)->setBackgroundColor(Qt::white);
    m_labelDescription = MallPageSupport::part<QLabel>(m_backView, "labelDescription");
    m_labelDescription->setWordWrap(true);
    m_labelDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // recommendTextHeight measures in this same font; change both together, or the height no
    // longer belongs to the text shown.
    m_labelDescription->setFont(Font::systemFontOfSize(14));
    m_labelDescription->setStyleSheet(QStringLiteral("QLabel { color: rgb(102, 102, 102); }"));

    m_lowerBlock = MallPageSupport::part<QWidget>(m_backView, "lowerBlock");
    m_viewTitleContent = MallPageSupport::part<QWidget>(m_lowerBlock, "viewTitleContent");
    m_imageViewShop = MallPageSupport::part<QLabel>(m_viewTitleContent, "imageViewShop");
    m_imageViewShop->setScaledContents(true);
    m_imageViewShop->setGeometry(10, 0, kCardWidth - 20, kPictureHeight);
    m_imageViewShouQin = MallPageSupport::part<QLabel>(m_viewTitleContent, "imageViewShouQin");
    m_imageViewShouQin->setScaledContents(true);
    m_imageViewShouQin->setPixmap(Image::named(QStringLiteral("mall_sellOver")));
    // Centres the 70-point mark on the picture: 304 / 2 - 35 = 117 across and 150 / 2 - 35 = 40
    // down.
    m_imageViewShouQin->setGeometry(kCardWidth / 2 - 35, kPictureHeight / 2 - 35, 70, 70);
    m_labelShop = MallPageSupport::part<QLabel>(m_viewTitleContent, "labelShop");
    m_labelShop->setFont(Font::systemFontOfSize(14));
    m_labelShop->setGeometry(10, kPictureHeight + 8, kCardWidth - 20, 20);
    m_labelAcc = MallPageSupport::part<QLabel>(m_viewTitleContent, "labelAcc");
    QFont price = Font::systemFontOfSize(16);
    price.setBold(true);
    m_labelAcc->setFont(price);
    m_labelAcc->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 59, 48); }"));
    m_labelAcc->setGeometry(10, kPictureHeight + 34, 90, 24);
    m_labelShichangjia = MallPageSupport::part<StrikeThroughLabel>(m_viewTitleContent, "labelShichangjia");
    m_labelShichangjia->setFont(Font::systemFontOfSize(11));
    m_labelShichangjia->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); }"));
    m_labelShichangjia->setGeometry(102, kPictureHeight + 38, 100, 16);
    const CartControls controls = CartControls::build(m_viewTitleContent);
    m_moreAddToShopCallView = controls.moreAddToShopCallView;
    m_moreAddBtn = controls.moreAddBtn;
    m_moreShopCallLbl = controls.moreShopCallLbl;
    m_oneAddShopCallView = controls.oneAddShopCallView;
    m_oneSubShopCallBtnImg = controls.oneSubShopCallBtnImg;
    m_oneSubShopCallBtn = controls.oneSubShopCallBtn;
    m_oneShopCallLbl = controls.oneShopCallLbl;
    m_oneAddShopCallBtn = controls.oneAddShopCallBtn;
    // Both cart views take one rectangle, since a product shows either the choose button or the
    // plus and minus. Its right edge lies 6 points inside the card.
    const QRect place(kCardWidth - CartControls::kWidth - 6, kPictureHeight + 30, CartControls::kWidth,
                      CartControls::kHeight);
    m_moreAddToShopCallView->setGeometry(place);
    m_oneAddShopCallView->setGeometry(place);
}

// Rebuilds the struct from the kept pointers by position, so the order must follow the fields of
// CartControls. The two minus members are both QPushButton; swapping them would still compile.
CartControls LSHeRecommendsTableViewCell::cartControls() const {
    return {m_moreAddToShopCallView, m_moreAddBtn,        m_moreShopCallLbl, m_oneAddShopCallView,
            m_oneSubShopCallBtnImg,  m_oneSubShopCallBtn, m_oneShopCallLbl,  m_oneAddShopCallBtn};
}

LSHeRecommendsTableViewCell* LSHeRecommendsTableViewCell::loadFromNib() {
    auto* cell = new LSHeRecommendsTableViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

qreal LSHeRecommendsTableViewCell::recommendTextHeight(const QString& text) {
    if (text.isEmpty()) return 0;
    const QRectF box = QFontMetricsF(Font::systemFontOfSize(14))
                           .boundingRect(QRectF(0, 0, kTextWidth, 500),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
    // boundingRect may return a box higher than the one it was given, so the cap is applied here.
    // The highest card is therefore 500 + 270 = 770.
    return qMin<qreal>(box.height(), 500);
}

int LSHeRecommendsTableViewCell::cardHeight(const QString& text) {
    const qreal h = recommendTextHeight(text);
    // A text measuring 33.2 gives 34 + 270 = 304; an empty one measures 0 and gives 295.
    return h > kOneLine ? qCeil(h) + kCardAboveText : kShortCard;
}

void LSHeRecommendsTableViewCell::showMore(const QVariantMap& record) {
    m_cellDic = record;
    setSelectionStyle(SelectionStyle::Gray);
    m_labelShop->setText(Foundation::textOf(record.value(QStringLiteral("productName"))));

    cartControls().show(record);

    const RecommendPrices prices = RecommendPrices::of(record, true);
    m_labelAcc->setText(prices.price);
    m_labelShichangjia->setText(prices.market);
    // Set for each record, struck or not, so a reused row does not keep the line of the product
    // before.
    m_labelShichangjia->setStrikeThroughEnabled(prices.marketStruck);

    // The first of several pictures, as the product lists cut them.
    const QString path = LSShopCell::picturePath(record, false);
    // Without a path the address stays empty instead of becoming the bare image server.
    RemoteImageLoader::shared()->setImageWithURL(
        m_imageViewShop, path.isEmpty() ? QUrl() : QUrl(ServerAddress::imageServer() + path),
        Image::named(kPlaceholder));

    const QString text = Foundation::textOf(record.value(QStringLiteral("recommendAccount")));
    const qreal h = recommendTextHeight(text);
    // Same threshold and rounding as in cardHeight, so the label and the card grow by the same
    // amount.
    const int textHeight = h > kOneLine ? qCeil(h) : kOneLine;
    // The local variable hides the method of the same name, hence the qualified call.
    const int cardHeight = LSHeRecommendsTableViewCell::cardHeight(text);
    m_backView->setGeometry(kCardX, kCardTop, kCardWidth, cardHeight);
    m_labelDescription->setGeometry(kRowTextX, kTextY, kTextWidth, textHeight);
    m_labelDescription->setText(text);
    m_lowerBlock->setGeometry(0, cardHeight - kTitleContentHeight, kCardWidth, kTitleContentHeight);
    m_viewTitleContent->setGeometry(0, 0, kCardWidth, kTitleContentHeight);

    // A stock of 0 or less shows the mark; 1 or more hides it again on a reused row.
    m_imageViewShouQin->setVisible(Numbers::saturatedInteger(record.value(QStringLiteral("stock"))) < 1);
}

// The base class goes first, so the colours set here are the ones that stay. They do not depend on
// the selected flag, and the card's border is set here rather than in the constructor.
void LSHeRecommendsTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    setBackgroundColor(QColor(248, 248, 248));
    Layer::of(m_backView)->setBorderWidth(0.5);
    Layer::of(m_backView)->setBorderColor(QColor(236, 236, 236));
}
