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
    static QPixmap named(const QString& name);
    static bool exists(const QString& name);
    // The picture drawn at `size` with its cap insets kept: the corners stay as they are, the
    // edges stretch along their length and the middle fills the rest (a stretchable background).
    // A null picture or an empty size gives a null pixmap.
    static QPixmap stretched(const QPixmap& picture, const QMargins& caps, const QSize& size);
    // The image as PNG file data (empty for a null image); safe on any thread.
    static QByteArray pngData(const QImage& image);
};
