/*
 * Answers requests in an envelope whose "ret" field carries the payload on success and the code as
 * text on a refusal. Only the query path gets a default reply of its own, decided by the set of
 * gateway houses; other paths fall through to the base class.
 */
#include "sim/estate/CloudServerSim.h"

#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"

#include <QJsonValue>
#include <QVariantMap>

CloudServerSim::CloudServerSim(QObject* parent)
    : EnvelopeServerSim({QString()}, ReplyEnvelope::Ret, parent) {}

QJsonObject CloudServerSim::successEnvelope(const QVariant& payload) const {
    return {{ReplyEnvelope::Ret, QJsonValue::fromVariant(payload)}};
}

QJsonObject CloudServerSim::messageEnvelope(int code, const QString& message) const {
    return {{ReplyEnvelope::Ret, QString::number(code)}, {ReplyEnvelope::Msg, message}};
}

SimResponse CloudServerSim::defaultReply(const SimRequest& request) const {
    if (request.path != fullPath(kQueryPath)) return EnvelopeServerSim::defaultReply(request);
    const QVariantMap body = request.json.toMap();
    // Both conditions must hold: a gateway house asked about with another method still gets "300".
    const bool known = body.value(QStringLiteral("method")).toString() == QLatin1String("query_ap") &&
                       m_gatewayHouses.contains(Foundation::describe(body.value(QStringLiteral("house_id"))));
    return SimResponse::json(
        QJsonObject{{ReplyEnvelope::Ret, known ? QStringLiteral("200") : QStringLiteral("300")}});
}
