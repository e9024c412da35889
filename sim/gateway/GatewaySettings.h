#pragma once

#include "sim/gateway/GatewayAnswer.h"

#include <QString>
#include <QVariantMap>
#include <optional>

// The administration side of a simulated gateway: its settings login password, its LAN, WAN and
// Wi-Fi settings, and the answers to the administration messages on its command port.
//
// - GRC with the right "PW": {"MT":"GRC","RS":"200","DA":{"PW","LS","WS","WF"}} (the settings, the
//   WAN object with the members of its "PT"); a wrong password: "RS" "300" with kWrongPassword.
// - RTF, RBT, UNB with the right "PW": "RS" "201" with their text; RTF also puts the factory
//   settings back. MSD (the codec's upload of the user configuration) likewise.
// - MRC with the right "PW": takes "WS", "LS", "WF" (each an array of one object) and "NP" as the
//   new settings, so the next GRC shows them; "RS" "201" with kChanged. A message without them:
//   "RS" "300" with kBadSettings.
// A message with a wrong "UI" (another house's key) is refused like a wrong password.
class GatewaySettings final {
public:
    static inline const QString kWrongPassword = QStringLiteral("网关登录密码错误");
    static inline const QString kBadSettings = QStringLiteral("网关设置参数有误");
    static inline const QString kChanged = QStringLiteral("网关设置成功");
    static inline const QString kRestored = QStringLiteral("已恢复出厂设置");
    static inline const QString kRebooting = QStringLiteral("网关正在重启，请稍候");
    static inline const QString kUnbound = QStringLiteral("网关已解除绑定");
    static inline const QString kUploaded = QStringLiteral("用户配置已上传");

    // A gateway of that house with that password and Wi-Fi, on DHCP, LAN 192.168.10.1/24: also
    // its factory settings.
    GatewaySettings(const QString& houseKey, const QString& password, const QString& wifiName,
                    const QString& wifiPassword);

    QString password() const { return m_now.password; }
    QString wifiName() const { return m_now.wifi.value(QStringLiteral("SD")).toString(); }
    QString wifiPassword() const { return m_now.wifi.value(QStringLiteral("KY")).toString(); }
    QVariantMap wan() const { return m_now.wan; }
    // The WAN object as GRC gives it: "PT" and the members of its type, all texts.
    void setWan(const QVariantMap& wan) { m_now.wan = wan; }
    QVariantMap lan() const { return m_now.lan; }

    // The answer to an administration message; nothing for any other message.
    std::optional<GatewayAnswer> answer(const QVariantMap& command);

private:
    struct State {
        QString password;
        QVariantMap lan;
        QVariantMap wan;
        QVariantMap wifi;
    };

    GatewayAnswer changeSettings(const QVariantMap& command);

    QString m_houseKey;
    State m_factory;
    State m_now;
};
