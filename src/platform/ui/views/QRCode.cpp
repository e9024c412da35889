/*
 * Makes a QR picture in two steps: modules() has libqrencode encode the text's UTF-8 bytes and
 * paints one pixel per module, and image() enlarges that small picture. A null picture from the
 * first step is handed on by the second.
 */
#include "platform/ui/views/QRCode.h"

#include <qrencode.h>

#include <memory>

namespace {
constexpr int kQuietZone = 1;

QRecLevel levelOf(QRCode::Level level) {
    switch (level) {
    case QRCode::Level::L:
        return QR_ECLEVEL_L;
    case QRCode::Level::M:
        return QR_ECLEVEL_M;
    case QRCode::Level::Q:
        return QR_ECLEVEL_Q;
    case QRCode::Level::H:
        break;
    }
    return QR_ECLEVEL_H;
}
} // namespace

QImage QRCode::modules(const QString& text, Level level) {
    if (text.isEmpty()) return {};
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that holds the bytes. The deleter
    // hands the result back through QRcode_free on each way out.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          levelOf(level)),
        &QRcode_free);
    if (!code) return {};
    const int width = code->width;
    // The margin counts on both sides: a 21-module code gives a 23 x 23 picture.
    QImage picture(width + 2 * kQuietZone, width + 2 * kQuietZone, QImage::Format_Grayscale8);
    picture.fill(255);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            // The lowest bit of a module's byte says whether it is dark.
            if (code->data[y * width + x] & 1)
                picture.setPixel(x + kQuietZone, y + kQuietZone, qRgb(0, 0, 0));
    return picture;
}

QImage QRCode::image(const QString& text, Level level, int size) {
    const QImage code = modules(text, level);
    if (code.isNull() || size <= 0) return {};
    // With 23 modules and a size of 100 the scale is about 4.35, so modules come out 4 or 5 pixels
    // wide.
    const qreal scale = qMin(qreal(size) / code.width(), qreal(size) / code.height());
    return code.scaled(qRound(code.width() * scale), qRound(code.height() * scale), Qt::IgnoreAspectRatio,
                       Qt::FastTransformation);
}
