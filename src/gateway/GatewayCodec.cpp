#include "GatewayCodec.h"

#include "platform/foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray GatewayCodec::encode(const QString& text) {
    return text.toUtf8();
}

std::optional<QVariantMap> GatewayCodec::decode(const QByteArray& bytes) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // More after the first value (a NUL byte, a second answer on the same connection): the first
    // value is the answer.
    if (error.error == QJsonParseError::GarbageAtEnd)
        document = QJsonDocument::fromJson(bytes.first(error.offset), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}

QString GatewayCodec::logForm(const QVariantMap& message) {
    const QString logged = Log::describe(message);
    if (logged.size() <= kLoggedLength) return logged;
    return logged.first(kLoggedLength) + QStringLiteral("…");
}
