/*
 * Keeps the gateways still waiting for a first login in a hash by house key, and removes one when
 * its login succeeds. fromJson() and load() produce the list that the constructor takes. answer()
 * gives nothing both for a house that is not waiting and for one that has just logged in, so in
 * both cases the same command can go on to the next responder.
 */
#include "sim/gateway/DemoGatewayFirstLogin.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// Of two gateways with the same house key, the later one replaces the earlier.
DemoGatewayFirstLogin::DemoGatewayFirstLogin(const QList<DemoGateway>& gateways) {
    for (const DemoGateway& gateway : gateways)
        m_waiting.insert(gateway.houseKey(), gateway);
}

std::optional<QList<DemoGateway>> DemoGatewayFirstLogin::fromJson(const QByteArray& json, QString* error) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) {
        if (error) *error = QStringLiteral("the file is no JSON object");
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // A file without the section is valid and yields an empty list; nullopt is kept for failures.
    if (!root.contains(kSection)) return QList<DemoGateway>();
    // The section is read as the reader of "gateways" reads that one; its faults name it so.
    const QByteArray section =
        QJsonDocument(QJsonObject{{QStringLiteral("gateways"), root.value(kSection)}}).toJson();
    std::optional<QList<DemoGateway>> gateways = DemoGateway::fromJson(section, error);
    if (!gateways && error) *error = kSection + QStringLiteral(": ") + *error;
    return gateways;
}

std::optional<QList<DemoGateway>> DemoGatewayFirstLogin::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}

std::optional<GatewayAnswer> DemoGatewayFirstLogin::answer(const QVariantMap& command) {
    const auto found = m_waiting.constFind(command.value(QStringLiteral("UI")).toString());
    if (found == m_waiting.constEnd()) return std::nullopt;
    const QString type = command.value(QStringLiteral("MT")).toString();
    const bool firstLogin =
        type == QLatin1String("CNT") && !command.value(QStringLiteral("MC")).toString().isEmpty();
    if (!firstLogin) return GatewayAnswer::reply(type, QStringLiteral("300"), kNotLoggedIn);
    if (command.value(QStringLiteral("PW")).toString() != found->password())
        return GatewayAnswer::reply(type, QStringLiteral("300"), kWrongPassword);
    // Copied first, because erasing the entry ends the life of what `found` points at, and the
    // callback still needs it.
    const DemoGateway gateway = *found;
    // Erased before the callback runs, so isWaiting() is already false inside it.
    m_waiting.erase(found);
    if (m_loggedIn) m_loggedIn(gateway, command.value(QStringLiteral("ID")).toString());
    return std::nullopt;
}
