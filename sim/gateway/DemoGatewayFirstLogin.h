#pragma once

#include "sim/gateway/DemoGateway.h"
#include "sim/gateway/GatewayScript.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The demo gateways that have had no first login ("newGateways" in sim/demo-estate.json, each
// shaped as an entry of "gateways"). While one waits, it answers discovery with "ID" "NULL" (the
// sandbox sets that up) and every command for its house key with "300": a CNT that carries its
// address ("MC") and its password ("PW") gives it its first login instead: `loggedIn` runs with
// the gateway and the user id of the command, and the command is left to the demo gateways at
// work (answer() gives nothing), which answer it with the rooms. A wrong password gets "300" with
// kWrongPassword; other houses are left to the script.
class DemoGatewayFirstLogin final {
public:
    static inline const QString kSection = QStringLiteral("newGateways");
    static inline const QString kWrongPassword = QStringLiteral("网关密码错误");
    static inline const QString kNotLoggedIn = QStringLiteral("网关尚未登录");

    explicit DemoGatewayFirstLogin(const QList<DemoGateway>& gateways);

    // The "newGateways" section of the estate file, read as DemoGateway::fromJson reads "gateways".
    static std::optional<QList<DemoGateway>> fromJson(const QByteArray& json, QString* error = nullptr);
    static std::optional<QList<DemoGateway>> load(const QString& path, QString* error = nullptr);

    std::optional<GatewayAnswer> answer(const QVariantMap& command);
    bool isWaiting(const QString& houseKey) const { return m_waiting.contains(houseKey); }

    void setLoggedIn(std::function<void(const DemoGateway& gateway, const QString& userId)> loggedIn) {
        m_loggedIn = std::move(loggedIn);
    }

private:
    QHash<QString, DemoGateway> m_waiting; // by house key
    std::function<void(const DemoGateway&, const QString&)> m_loggedIn;
};
