#include "LSViewBottomCell.h"

#include "LSShopCell.h"
#include "mall/member/MallPageSupport.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>
#include <QUrl>

namespace {
// The nib's text area under the picture.
const int kBottomTextHeight = 50;
const int kMargin = 6;
const int kSellOverSize = 64;
} // namespace

LSViewBottomCell::LSViewBottomCell(QWidget* parent)
    : CollectionViewCell(parent) {
    QWidget* content = contentView();
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("background: white;"));
    m_imgView = MallPageSupport::part<QLabel>(content, "imgView");
    m_imgView->setScaledContents(true);
    m_productDesc = MallPageSupport::part<QLabel>(content, "productDesc");
    m_productDesc->setFont(Font::systemFontOfSize(13));
    m_productDesc->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(51, 51, 51); background: transparent; }"));
    m_productValue = MallPageSupport::part<QLabel>(content, "productValue");
    m_productValue->setFont(Font::systemFontOfSize(14));
    m_productValue->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(255, 59, 48); background: transparent; }"));
    m_sellOverImg = MallPageSupport::part<QLabel>(content, "sellOverImg");
    m_sellOverImg->setScaledContents(true);
    // The round mark alone over the picture, without the content's white around it.
    m_sellOverImg->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    m_sellOverImg->setPixmap(Image::named(kSellOverImage));
    m_sellOverImg->hide();
    layoutContent();
}

LSViewBottomCell* LSViewBottomCell::loadFromNib() {
    auto* cell = new LSViewBottomCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void LSViewBottomCell::showWithDatas(const QVariantMap& datas) {
    // The first of several pictures, as the product lists cut them. A product without a picture
    // path asks for the bare base address, which fails and leaves the placeholder (a reused cell
    // drops its earlier product's picture all the same).
    const QString path = LSShopCell::picturePath(datas, false);
    RemoteImageLoader::shared()->setImageWithURL(m_imgView, QUrl(ServerAddress::imageServer() + path),
                                                 Image::named(kPlaceholder));
    // On the content view, which covers the cell's own painting; the picture keeps inside it.
    Layer* layer = Layer::of(contentView());
    layer->setBorderWidth(0.5);
    layer->setBorderColor(QColor(236, 236, 236));
    m_productDesc->setText(Foundation::textOf(datas.value(QStringLiteral("productName"))));
    m_productValue->setText(Money::fromFen(datas, "productPrice").text());
    m_sellOverImg->setVisible(Numbers::saturatedInteger(datas.value(QStringLiteral("stock"))) <= 0);
}

void LSViewBottomCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    layoutContent();
}

void LSViewBottomCell::layoutContent() {
    const int w = width();
    const int pictureHeight = qMax(0, height() - kBottomTextHeight);
    m_imgView->setGeometry(1, 1, qMax(0, w - 2), qMax(0, pictureHeight - 1));
    m_productDesc->setGeometry(kMargin, pictureHeight + 4, w - 2 * kMargin, 20);
    m_productValue->setGeometry(kMargin, pictureHeight + 25, w - 2 * kMargin, 20);
    m_sellOverImg->setGeometry((w - kSellOverSize) / 2, (pictureHeight - kSellOverSize) / 2, kSellOverSize,
                               kSellOverSize);
}
