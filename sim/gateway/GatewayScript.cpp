/*
 * Picks the answer to a command: the text is decoded once and offered to each source in turn until
 * one gives an answer. The administration side and the responder pass a command on by returning
 * nothing. The object keeps no record of the commands it was asked.
 */
#include "sim/gateway/GatewayScript.h"

#include "sim/gateway/GatewaySettings.h"

#include <QJsonDocument>
#include <QJsonObject>

void GatewayScript::clear() {
    m_administration.reset();
    m_responder = {};
    m_answers.clear();
    m_default.reset();
}

std::optional<QVariantMap> GatewayScript::decode(const QByteArray& command) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(command, &error);
    // An unfinished text fails here as well, which is how GatewayCommandSim knows to wait for more
    // bytes.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}

GatewayAnswer GatewayScript::answerTo(const QByteArray& command) const {
    const std::optional<QVariantMap> decoded = decode(command);
    if (!decoded) return GatewayAnswer::silent();
    // Asked first, so an administration command with a wrong password is refused here and never
    // reaches the responder.
    if (m_administration)
        if (std::optional<GatewayAnswer> answer = m_administration->answer(*decoded)) return *answer;
    if (m_responder)
        if (std::optional<GatewayAnswer> answer = m_responder(*decoded)) return *answer;
    const QString mt = decoded->value(QStringLiteral("MT")).toString();
    if (const auto it = m_answers.constFind(mt); it != m_answers.constEnd()) return *it;
    if (m_default) return *m_default;
    // A command nothing scripted: the gateway does not know it and answers nothing.
    return GatewayAnswer::silent();
}
