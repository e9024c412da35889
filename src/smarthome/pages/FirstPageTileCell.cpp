/*
 * Shows a picture above a one-line name, with the picture's side chosen by whoever makes the tile.
 * The constructor derives the labels' tags from the cell's own, setTile swaps the content, and
 * resizeEvent centres both parts again from the stored side.
 */
#include "FirstPageTileCell.h"

#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>

namespace {
constexpr int kTileLabelHeight = 18;
constexpr int kTileFontSize = 12;
} // namespace

FirstPageTileCell::FirstPageTileCell(int tag, int pictureSide, QWidget* parent)
    : CollectionViewCell(parent)
    , m_pictureSide(pictureSide) {
    Tag::set(this, tag);
    m_imageView = new QLabel(contentView());
    m_imageView->setObjectName(QStringLiteral("tileImage"));
    m_imageView->setAlignment(Qt::AlignCenter);
    // The pixmap is stretched to the square label whatever its own proportions.
    m_imageView->setScaledContents(true);
    Tag::set(m_imageView, tag + 1);
    m_label = new QLabel(contentView());
    m_label->setObjectName(QStringLiteral("tileLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPixelSize(kTileFontSize);
    m_label->setFont(font);
    Tag::set(m_label, tag + 2);
}

void FirstPageTileCell::setTile(const QString& imageName, const QString& text) {
    m_imageName = imageName;
    m_imageView->setPixmap(Image::named(imageName));
    m_label->setText(text);
}

void FirstPageTileCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // With a side of 50, a 90 by 100 tile gives top 16, the picture at x 20 and the name at y 68.
    // The 2 pixel gap is not part of the centred height, and a tile too low for both parts keeps
    // top 2.
    const int top = qMax(2, (height() - m_pictureSide - kTileLabelHeight) / 2);
    m_imageView->setGeometry((width() - m_pictureSide) / 2, top, m_pictureSide, m_pictureSide);
    m_label->setGeometry(0, top + m_pictureSide + 2, width(), kTileLabelHeight);
}
