/*
 * Builds a fresh QColor from fixed RGB components at each static call; nothing is shared, so a
 * caller may change its copy without affecting others.
 */
#pragma once

#include <QColor>

// The app's own named colours, all opaque.
class customColor final {
public:
    static QColor shallowGreenColor() { return QColor(108, 133, 90); }
    static QColor shallowBrownColor() { return QColor(106, 72, 36); }
    static QColor danGreenColor() { return QColor(147, 169, 131); }
    static QColor qianzhong1Color() { return QColor(179, 156, 125); }
    static QColor qianzhong2Color() { return QColor(217, 207, 192); }
    static QColor danGreenColor1() { return QColor(131, 153, 115); }
};
