#pragma once

#include <QColor>
#include <QPixmap>

class QPushButton;

// The app's common button look: rounded, bordered, with a one-colour background image per state.
// A styled button paints its state's background image (the normal one when its state has none)
// under its title instead of Qt's bevel, clipped to its rounded bounds; the border and the corner
// radius live on the button's Layer.
//
// States, as the phone numbers them: 0 normal, 1 highlighted (pressed: isDown()), 2 disabled
// (!isEnabled()), 4 selected (isChecked()). When several hold, disabled wins over highlighted and
// highlighted over selected.
class Bootstrap final {
public:
    enum State { StateNormal = 0, StateHighlighted = 1, StateDisabled = 2, StateSelected = 4 };

    // Clips to the bounds, a 1-point border in `borderColor` (clear when none is given) and the
    // corner radius; with `highlighted` the pressed state gets a light grey (white 0.8) image.
    // A button with an empty frame gets no image: none of size zero can be made. The button's own
    // painting gives way to the layer's: the layer's colour, the fill of the button's style sheet,
    // the state's image, then title and icon.
    static void addDefaultStyleWithHighlighted(QPushButton* button, bool highlighted, qreal cornerRadius,
                                               const QColor& borderColor = QColor());
    // A one-colour background image for one of the four states; any other value (a combination
    // of states, say) changes nothing.
    static void setBackgroundColor(QPushButton* button, const QColor& color, int state);
    // An image the size of the button's current frame, at scale 1, filled with `color`; a null
    // pixmap for an empty frame.
    static QPixmap buttonImageFromColor(const QPushButton* button, const QColor& color);

    // The background image of one state (null when it has none); a null image removes it.
    static void setBackgroundImage(QPushButton* button, const QPixmap& image, int state);
    static QPixmap backgroundImage(const QPushButton* button, int state);
    // The state the button is drawn in now, and the image it paints for it.
    static int currentState(const QPushButton* button);
    static QPixmap currentBackgroundImage(const QPushButton* button);
};
