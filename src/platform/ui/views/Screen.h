#pragma once

#include <QRect>
#include <QSize>

// The phone screen the app is laid out for: 375 x 667 points unless the app or a test picks one
// of the other profiles. Windows made afterwards take its size.
class Screen final {
public:
    static constexpr QSize kProfile320x480{320, 480};
    static constexpr QSize kProfile320x568{320, 568};
    static constexpr QSize kProfile375x667{375, 667};
    static constexpr QSize kProfile414x736{414, 736};

    static QSize size();
    static QRect bounds() { return QRect(QPoint(0, 0), size()); }
    static int width() { return size().width(); }
    static int height() { return size().height(); }
    // The longest side, in pixels, of a picture the app decodes: the screen's longer side at the
    // phone's scale of 2. No page shows a picture larger.
    static int pictureSide() { return 2 * qMax(width(), height()); }

    static void setProfile(QSize size);
    static void reset() { setProfile(kProfile375x667); }
};
