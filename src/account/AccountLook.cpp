/*
 * Recolours a widget's text through a copy of its palette, so the palette's other colours stay
 * unchanged.
 */
#include "AccountLook.h"

#include <QPalette>
#include <QWidget>

namespace AccountLook {

void setTextColor(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

} // namespace AccountLook
