#pragma once

#include <QByteArray>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QString>

// The app's pictures, looked up by the names the code gives them ("backBarBtn",
// "public_showInfo", ...) among the resources compiled in from resources/images (PNG or SVG).
// A missing name gives a null pixmap, as a missing asset gives no picture on the phone.
class Image final {
public:
    // named() keeps the pictures it made for later calls, up to this many bytes of pixels in all:
    // the least recently used go first, and a picture bigger than that is made at each call.
    static constexpr qsizetype kNamedCacheBytes = 16 * 1024 * 1024;

    static QPixmap named(const QString& name);
    // The bytes of the pictures named() keeps now.
    static qsizetype namedCacheBytes();
    // A drawing (SVG) rendered once over `size` points at `ratio` pixels a point, for a picture
    // shown at one size only (the launch image): it is not kept, so it holds memory only while
    // it is shown. A bitmap's name gives named(name). A missing name gives a null pixmap, and so
    // does a drawing asked for at an empty size or a ratio of 0 or less.
    static QPixmap drawnAt(const QString& name, const QSize& size, qreal ratio);
    static bool exists(const QString& name);
    // The picture drawn at `size` with its cap insets kept: the corners stay as they are, the
    // edges stretch along their length and the middle fills the rest (a stretchable background).
    // A null picture or an empty size gives a null pixmap.
    static QPixmap stretched(const QPixmap& picture, const QMargins& caps, const QSize& size);
};
