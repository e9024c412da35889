/*
 * Stacks two labels in a table row: a picture stretched over the whole cell and a white title on a
 * translucent dark strip above it. Both start empty and are filled through the accessors; the
 * layout pass then sizes them.
 */
#include "CS_shangImgViewCell.h"

#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"

#include <QLabel>

namespace {
constexpr int kTitleHeight = 24;
} // namespace

CS_shangImgViewCell::CS_shangImgViewCell(QWidget* parent)
    : TableViewCell(parent) {
    m_shangImage = new QLabel(contentView());
    m_shangImage->setObjectName(QStringLiteral("shangImage"));
    m_shangImage->setScaledContents(true);
    m_imageTitle = new QLabel(contentView());
    m_imageTitle->setObjectName(QStringLiteral("imageTitle"));
    m_imageTitle->setFont(Font::systemFontOfSize(13));
    m_imageTitle->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 90); padding-left: 10px; }"));
}

CS_shangImgViewCell* CS_shangImgViewCell::loadFromNib() {
    auto* cell = new CS_shangImgViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void CS_shangImgViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_shangImage->setGeometry(0, 0, width(), height());
    m_imageTitle->setGeometry(0, 0, width(), kTitleHeight);
    // The strip paints its background even without text, so an empty title would leave a dark bar
    // 24 pixels high.
    m_imageTitle->setHidden(m_imageTitle->text().isEmpty());
}
