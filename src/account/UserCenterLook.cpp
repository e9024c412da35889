/*
 * Builds the drawer's 14-pixel labels and colours them through the palette's WindowText role, so a
 * later colour change leaves the font alone.
 */
#include "UserCenterLook.h"

#include <QLabel>

namespace UserCenterLook {

QLabel* label(QWidget* parent, const QString& objectName, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

void setTextColor(QLabel* label, const QColor& color) {
    // A null label is skipped, so a cleared QPointer may be passed.
    if (!label) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace UserCenterLook
