/*
 * Converts between the app's sizes and Qt's point sizes using the screen's dots per inch.
 */
#include "platform/ui/views/Font.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// Qt turns point sizes into pixels at the screen's logical dots per inch.
qreal dotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

QFont Font::systemFontOfSize(qreal size) {
    QFont font(QGuiApplication::font().family());
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    setPointSize(font, size);
    return font;
}

qreal Font::pointSize(const QFont& font) {
    // A font sized in pixels reports a point size of -1 and takes the next line. At 96 dots per
    // inch, 7.5 Qt points give 10.
    if (font.pointSizeF() > 0) return font.pointSizeF() * dotsPerInch() / 72.0;
    return font.pixelSize() > 0 ? font.pixelSize() : 0.0;
}

void Font::setPointSize(QFont& font, qreal size) {
    // A size of zero or less leaves the font as it was.
    if (size <= 0) return;
    font.setPointSizeF(size * 72.0 / dotsPerInch());
}
