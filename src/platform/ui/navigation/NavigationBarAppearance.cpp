/*
 * Holds the app-wide look that a navigation bar falls back on for values not set on the bar
 * itself. Each setter stores its value and emits changed() without comparing, so setting the same
 * value again still makes the connected bars lay themselves out and repaint.
 */
#include "platform/ui/navigation/NavigationBarAppearance.h"

#include "platform/foundation/Singleton.h"

QFont NavigationBarAppearance::defaultTitleFont() {
    QFont font;
    font.setPixelSize(17);
    font.setBold(true);
    return font;
}

// Bars connect to this shared object in their constructor.
NavigationBarAppearance* NavigationBarAppearance::shared() {
    return Singleton<NavigationBarAppearance>::instance();
}

void NavigationBarAppearance::setBarTintColor(const QColor& color) {
    m_barTintColor = color;
    Q_EMIT changed();
}

void NavigationBarAppearance::setTintColor(const QColor& color) {
    m_tintColor = color;
    Q_EMIT changed();
}

void NavigationBarAppearance::setTitleColor(const QColor& color) {
    m_titleColor = color;
    Q_EMIT changed();
}

void NavigationBarAppearance::setTitleFont(const QFont& font) {
    m_titleFont = font;
    Q_EMIT changed();
}

void NavigationBarAppearance::setTranslucent(bool translucent) {
    m_translucent = translucent;
    Q_EMIT changed();
}

void NavigationBarAppearance::setBackgroundImage(const QPixmap& image) {
    m_backgroundImage = image;
    Q_EMIT changed();
}
