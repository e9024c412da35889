/*
 * Shows one goods item as a grid cell, with the picture on top and a fixed strip of text below.
 * The constructor makes the parts, showMore fills them from a record and starts the picture's
 * loading, and resizeEvent places them whenever the size changes. The picture view paints itself,
 * so a picture of any shape fits without distortion.
 */
#include "LSWeakCollectionViewCell.h"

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

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {
// Room for the texts under the picture: the lowest one ends 60 points into the strip, so a smaller
// value would cut into the prices.
constexpr int kWeekTextHeight = 64;

// A picture view that fits its picture inside its bounds, keeping its shape.
class AspectFitLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's own painting, so only the pixmap is drawn. Without one nothing is painted
    // and the cell's white shows through.
    void paintEvent(QPaintEvent*) override {
        const QPixmap picture = pixmap();
        if (picture.isNull()) return;
        // Dividing by the device pixel ratio turns bitmap pixels into widget units before fitting.
        // A 200 × 100 picture in a 150 × 150 view becomes 150 × 75 and is drawn from y = 37.5,
        // centred.
        const QSizeF fitted =
            (QSizeF(picture.size()) / picture.devicePixelRatio()).scaled(size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                            fitted);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The source rectangle is in the bitmap's own pixels, the target in widget units.
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
    }
};
} // namespace

LSWeakCollectionViewCell::LSWeakCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent) {
    QWidget* content = contentView();
    Layer::of(content)->setBackgroundColor(Qt::white);
    m_imageView = new AspectFitLabel(content);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_sellOverView = MallPageSupport::part<QLabel>(content, "sellOverView");
    // The member is held as a plain QWidget, but the view was requested as a QLabel just above, so
    // the cast is valid.
    static_cast<QLabel*>(m_sellOverView.data())->setScaledContents(true);
    static_cast<QLabel*>(m_sellOverView.data())->setPixmap(Image::named(QStringLiteral("mall_sellOver")));
    m_labelName = MallPageSupport::part<QLabel>(content, "labelName");
    m_labelName->setWordWrap(true);
    m_labelName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelName->setFont(Font::systemFontOfSize(13));
    m_labelAcc = MallPageSupport::part<QLabel>(content, "labelAcc");
    QFont price = Font::systemFontOfSize(14);
    price.setBold(true);
    m_labelAcc->setFont(price);
    m_labelAcc->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 59, 48); }"));
    m_labelShichangjia = MallPageSupport::part<StrikeThroughLabel>(content, "labelShichangjia");
    m_labelShichangjia->setFont(Font::systemFontOfSize(10));
    m_labelShichangjia->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); }"));
    m_shopCartButton = MallPageSupport::part<QPushButton>(content, "shopCartButton");
    m_shopCartButton->setFocusPolicy(Qt::NoFocus);
    m_shopCartButton->setFlat(true);
    // The button starts hidden and resizeEvent gives it no place; code that wants it must show and
    // position it through shopCartButton().
    m_shopCartButton->hide();
}

// Returns a parentless cell, which the caller has to take over, after the hook has run on its
// finished parts.
LSWeakCollectionViewCell* LSWeakCollectionViewCell::loadFromNib() {
    auto* cell = new LSWeakCollectionViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

// Sets every varying part anew, so a reused cell does not keep an earlier item's prices or
// sold-out cover.
void LSWeakCollectionViewCell::showMore(const QVariantMap& record) {
    m_labelName->setText(Foundation::textOf(record.value(QStringLiteral("productName"))));
    const RecommendPrices prices = RecommendPrices::of(record, false);
    m_labelAcc->setText(prices.price);
    m_labelShichangjia->setText(prices.market);
    m_labelShichangjia->setStrikeThroughEnabled(prices.marketStruck);
    // A stock of zero or below counts as sold out.
    m_sellOverView->setVisible(Numbers::saturatedInteger(record.value(QStringLiteral("stock"))) < 1);
    // A record without a picture path gives an empty URL; joining it anyway would ask for the bare
    // server address.
    const QString path = LSShopCell::picturePath(record, false);
    RemoteImageLoader::shared()->setImageWithURL(
        m_imageView, path.isEmpty() ? QUrl() : QUrl(ServerAddress::imageServer() + path),
        Image::named(kPlaceholder));
}

void LSWeakCollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // A resize can arrive before the constructor has made the parts.
    if (!m_imageView) return;
    const int w = width();
    // A cell 160 × 224 gets a picture 160 high and the sold-out view at (45, 45). The price then
    // runs from 6 to 80 and the market price from 80 to 154. A cell lower than the text strip gets
    // a picture of height 0, not a negative one.
    const int pictureHeight = qMax(0, height() - kWeekTextHeight);
    m_imageView->setGeometry(0, 0, w, pictureHeight);
    m_sellOverView->setGeometry(w / 2 - 35, pictureHeight / 2 - 35, 70, 70);
    m_labelName->setGeometry(6, pictureHeight + 4, qMax(0, w - 12), 34);
    m_labelAcc->setGeometry(6, pictureHeight + 40, qMax(0, w / 2 - 6), 20);
    m_labelShichangjia->setGeometry(w / 2, pictureHeight + 43, qMax(0, w / 2 - 6), 16);
}
