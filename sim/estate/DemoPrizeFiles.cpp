/*
 * Draws two small pictures and registers them, with a coupon page, as scripted GET replies on the
 * server; it also rewrites a prize's texts so that their links lead to a given origin. serve()
 * sets up the replies, while expand() can be called per prize, since it returns a changed copy and
 * leaves its input alone.
 */
#include "sim/estate/DemoPrizeFiles.h"

#include "platform/foundation/ImageData.h"
#include "sim/http/SimHttpServer.h"

#include <QImage>
#include <QPainter>

namespace DemoPrizeFiles {

namespace {
// A round picture: a coloured disc with a white ring (no text, so no fonts are needed).
QByteArray picture(const QColor& colour) {
    // A new QImage holds uninitialised pixels, so the transparent fill has to come before any
    // drawing.
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(4, 4, 112, 112));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 8));
    // The pen is centred on the outline: radius 30 with width 8 paints the ring from radius 26 to
    // 34, well inside the disc's radius of 56.
    painter.drawEllipse(QRectF(30, 30, 60, 60));
    // Painting must be finished before the image is encoded.
    painter.end();
    return ImageData::pngData(image);
}

// Calls back into expand() for an object, so texts in nested objects are rewritten at any depth.
// Numbers, booleans and null come back as they are.
QJsonValue expanded(const QJsonValue& value, const QString& origin) {
    if (value.isString()) return QString(value.toString()).replace(kOriginPlaceholder, origin);
    if (value.isObject()) return expand(value.toObject(), origin);
    return value;
}
} // namespace

void serve(SimHttpServer& server) {
    static const QByteArray logo = picture(QColor(245, 100, 81));
    static const QByteArray gift = picture(QColor(129, 180, 209));
    server.script(QStringLiteral("GET"), QStringLiteral("/demo/logo.png"),
                  SimResponse::bytes(logo, "image/png"));
    server.script(QStringLiteral("GET"), QStringLiteral("/demo/gift.png"),
                  SimResponse::bytes(gift, "image/png"));
    server.script(QStringLiteral("GET"), QStringLiteral("/demo/coupon.html"),
                  SimResponse::page(QStringLiteral("开门优惠"),
                                    QStringLiteral("<h1>开门优惠</h1><p>凭此券到店消费可享优惠。</p>")));
}

QJsonObject expand(const QJsonObject& prize, const QString& origin) {
    QJsonObject out;
    for (auto it = prize.constBegin(); it != prize.constEnd(); ++it)
        out.insert(it.key(), expanded(it.value(), origin));
    return out;
}

} // namespace DemoPrizeFiles
