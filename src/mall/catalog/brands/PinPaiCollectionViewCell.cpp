/*
 * Stacks two image labels in a grid cell, a picture over the full area and a badge in the top
 * right corner. The constructor creates them empty, showBrand() fills them from a brand's map and
 * resizeEvent() places them. Content and geometry do not depend on each other, so they may arrive
 * in either order.
 */
#include "PinPaiCollectionViewCell.h"

#include "mall/catalog/services/LivingServiceCollectionViewCell.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>
#include <QUrl>

namespace {
constexpr int kBrandBadgeSide = 40;
} // namespace

PinPaiCollectionViewCell::PinPaiCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent) {
    m_pinPaiImageView = new QLabel(contentView());
    m_pinPaiImageView->setObjectName(QStringLiteral("pinPaiImageView"));
    m_pinPaiImageView->setScaledContents(true);
    Layer::of(m_pinPaiImageView)->setCornerRadius(8);
    Layer::of(m_pinPaiImageView)->setMasksToBounds(true);
    // Made after the picture: Qt stacks later siblings on top, so the badge covers the picture's
    // corner.
    m_stopServiceImage = new QLabel(contentView());
    m_stopServiceImage->setObjectName(QStringLiteral("stopServiceImage"));
    m_stopServiceImage->setScaledContents(true);
    m_stopServiceImage->hide();
}

PinPaiCollectionViewCell* PinPaiCollectionViewCell::loadFromNib() {
    auto* cell = new PinPaiCollectionViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void PinPaiCollectionViewCell::showBrand(const QVariantMap& brand) {
    const QString path = Foundation::textOf(brand.value(QStringLiteral("img")));
    // Address and path are joined without a separator, so the slash must come from one of them.
    RemoteImageLoader::shared()->setImageWithURL(m_pinPaiImageView, QUrl(ServerAddress::imageServer() + path),
                                                 Image::named(kPlaceholder));
    LivingServiceCollectionViewCell::showBadge(m_stopServiceImage, brand.value(QStringLiteral("status")));
}

void PinPaiCollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_pinPaiImageView->setGeometry(0, 0, width(), height());
    // In a cell 170 wide the badge spans x 130 to 170.
    m_stopServiceImage->setGeometry(width() - kBrandBadgeSide, 0, kBrandBadgeSide, kBrandBadgeSide);
}
