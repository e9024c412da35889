#pragma once

#include <QPixmap>

class QAbstractButton;

// Images per control state on a button, as the phone keeps them: one image for each state value
// (0 normal, 1 highlighted, 2 disabled, 4 selected, 8 focused, or a combination of them, such as 13:
// highlighted, selected and focused at once). The button shows the image of its exact current
// state, or the normal image when that state has none; the image is the button's icon, brought up
// to date whenever the button's state changes.
namespace ButtonStateImages {

enum State : int { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4, Focused = 8 };

// A null image removes the state's image.
void setImage(QAbstractButton* button, const QPixmap& image, int state);
QPixmap image(const QAbstractButton* button, int state);
// Highlighted while pressed (isDown), disabled when not enabled, selected when checked, focused
// when it has the keyboard focus; or-ed together.
int currentState(const QAbstractButton* button);
// The image the button shows now (null when neither its state nor the normal state has one).
QPixmap currentImage(const QAbstractButton* button);

} // namespace ButtonStateImages
