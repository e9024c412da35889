#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

// The app's pictures, looked up by the names the code gives them ("backBarBtn",
// "public_showInfo", ...) among the resources compiled in from resources/images (PNG or SVG).
// A missing name gives a null pixmap, as a missing asset gives no picture on the phone.
class Image final {
public:
    static QPixmap named(const QString& name);
    static bool exists(const QString& name);
    // The image as PNG file data (empty for a null image); safe on any thread.
    static QByteArray pngData(const QImage& image);
};
