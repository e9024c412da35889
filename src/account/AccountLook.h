#pragma once

#include <QColor>

class QWidget;

// The colours that the account pages share, and the one way they colour a text.
namespace AccountLook {

// The thin line under a row.
inline const QColor kLineColor = QColor::fromRgbF(0.925f, 0.925f, 0.925f);
// The dark text of a row's name or value.
inline const QColor kNameColor(0x33, 0x33, 0x33);
// The grey of a row's secondary text (a caption, a village's position, a house's address).
inline const QColor kGreyText(0x99, 0x99, 0x99);
// The dark ink of small buttons' titles and of values.
inline const QColor kInk(48, 32, 28);
// The yellow of the main buttons.
inline const QColor kAccent = QColor::fromRgbF(1.0f, 0.753f, 0.0f);

// The text colour of a label or a button's title (the palette's window and button texts).
void setTextColor(QWidget* widget, const QColor& colour);

} // namespace AccountLook
