#pragma once

#include <QFont>

// Font sizes as the app gives them, in points of the phone screen, where one point is one logical
// pixel of the window (the window is 375 points wide). Qt's own point sizes depend on the screen's
// dots per inch, so every font of the app is sized through here.
class Font final {
public:
    // The regular system font (the application's font family, normal weight, upright) of `size`.
    static QFont systemFontOfSize(qreal size);

    // The size of `font` in phone points, whether it was given in Qt points or in pixels.
    static qreal pointSize(const QFont& font);
    static void setPointSize(QFont& font, qreal size);
};
