/*
 * Shows one category in a grid as a square picture above a centred name. The constructor builds
 * both labels, showItem() fills them, and resizeEvent() fits them to the cell, so the layout
 * follows the size the grid gives and not the content.
 */
#include "PVMallTypeCollectionCell.h"

#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"

#include <QLabel>
#include <QUrl>

namespace {
const int kTypeNameHeight = 24;
} // namespace

PVMallTypeCollectionCell::PVMallTypeCollectionCell(QWidget* parent)
    : CollectionViewCell(parent) {
    setBackgroundColor(Qt::white);
    m_imageView = new QLabel(contentView());
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setScaledContents(true);
    m_nameLbl = new QLabel(contentView());
    m_nameLbl->setObjectName(QStringLiteral("nameLbl"));
    m_nameLbl->setAlignment(Qt::AlignCenter);
    m_nameLbl->setFont(Font::systemFontOfSize(12));
    m_nameLbl->setStyleSheet(QStringLiteral("QLabel { color: rgb(51, 51, 51); background: transparent; }"));
}

PVMallTypeCollectionCell* PVMallTypeCollectionCell::loadFromNib() {
    auto* cell = new PVMallTypeCollectionCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void PVMallTypeCollectionCell::showItem(const QVariantMap& item) {
    m_nameLbl->setText(Foundation::textOf(item.value(QStringLiteral("productTypeName"))));
    const QString path = Foundation::textOf(item.value(QStringLiteral("imageUrl")));
    // The path is appended to the server address unchanged, with no separator added.
    RemoteImageLoader::shared()->setImageWithURL(m_imageView, QUrl(ServerAddress::imageServer() + path),
                                                 Image::named(kPlaceholder));
}

void PVMallTypeCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // A square picture in the middle above the name.
    const int side = qMax(0, qMin(width() - 20, height() - kTypeNameHeight - 10));
    m_imageView->setGeometry((width() - side) / 2, 8, side, side);
    m_nameLbl->setGeometry(2, height() - kTypeNameHeight - 2, qMax(0, width() - 4), kTypeNameHeight);
}
