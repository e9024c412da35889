/*
 * Builds a merchant item from three labels that are made once in the constructor, filled by
 * showMerchant() and placed by resizeEvent(). The merchant's status goes through badgeImageFor()
 * to an image name, which showBadge() turns into a picture or a hidden label. Both badge functions
 * are static and work on the label they are given, so other cells can use them without an instance
 * of this one.
 */
#include "LivingServiceCollectionViewCell.h"

#include "mall/catalog/merchant/MenuItemCell.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>
#include <QUrl>

namespace {
// The strip kept for the name at the bottom; the picture gets the rest, so an item 129 high leaves
// it 105.
constexpr int kServiceNameHeight = 24;
constexpr int kServiceBadgeSide = 44;
} // namespace

LivingServiceCollectionViewCell::LivingServiceCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent) {
    setBackgroundColor(Qt::white);
    m_tuBiaoImageView = new QLabel(contentView());
    m_tuBiaoImageView->setObjectName(QStringLiteral("tuBiaoImageView"));
    m_tuBiaoImageView->setScaledContents(true);
    Layer::of(m_tuBiaoImageView)->setCornerRadius(4);
    Layer::of(m_tuBiaoImageView)->setMasksToBounds(true);
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(Font::systemFontOfSize(14));
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(51, 51, 51); background: transparent; }"));
    // Made after the picture: later siblings stack higher in Qt, which keeps the badge visible
    // where the two overlap.
    m_stopServiceImage = new QLabel(contentView());
    m_stopServiceImage->setObjectName(QStringLiteral("stopServiceImage"));
    m_stopServiceImage->setScaledContents(true);
    m_stopServiceImage->hide();
}

// The cell is returned without a parent, so the caller must give it one or delete it.
LivingServiceCollectionViewCell* LivingServiceCollectionViewCell::loadFromNib() {
    auto* cell = new LivingServiceCollectionViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

// The match is exact and case-sensitive. Any other status, a null one included, gives the empty
// name, which showBadge() takes as no badge.
QString LivingServiceCollectionViewCell::badgeImageFor(const QVariant& status) {
    const QString text = Foundation::textOf(status);
    if (text == MenuItemCell::kClosure) return QStringLiteral("liveService_stop");
    if (text == QLatin1String("CLOSE")) return QStringLiteral("liveService_rest");
    return QString();
}

void LivingServiceCollectionViewCell::showBadge(QLabel* badge, const QVariant& status) {
    const QString image = badgeImageFor(status);
    // The name is kept as a property because a pixmap does not tell which image it came from.
    badge->setProperty("imageName", image);
    badge->setPixmap(image.isEmpty() ? QPixmap() : Image::named(image));
    // Set in both directions, so a cell reused for a serving merchant loses the badge of the one
    // before.
    badge->setHidden(image.isEmpty());
}

void LivingServiceCollectionViewCell::showMerchant(const QVariantMap& merchant) {
    // A null picture path counts as the empty text: the server's base address alone.
    const QString path = Foundation::textOf(merchant.value(QStringLiteral("listImg")));
    // Address and path are joined as they stand, with no slash added between them.
    RemoteImageLoader::shared()->setImageWithURL(m_tuBiaoImageView, QUrl(ServerAddress::imageServer() + path),
                                                 Image::named(kPlaceholder));
    m_nameLabel->setText(Foundation::textOf(merchant.value(QStringLiteral("merchantName"))));
    showBadge(m_stopServiceImage, merchant.value(QStringLiteral("status")));
}

void LivingServiceCollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // An item lower than the name strip would give a negative height, for example 10 - 24 = -14;
    // it is held at 0.
    m_tuBiaoImageView->setGeometry(0, 0, width(), qMax(0, height() - kServiceNameHeight));
    m_nameLabel->setGeometry(4, height() - kServiceNameHeight, qMax(0, width() - 8), kServiceNameHeight);
    m_stopServiceImage->setGeometry(width() - kServiceBadgeSide, 0, kServiceBadgeSide, kServiceBadgeSide);
}
