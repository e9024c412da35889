/*
 * Plays the administration side of a gateway: it checks the house key and password of a command
 * and then reads, changes or restores the settings. Two sets are kept, the factory one fixed at
 * construction and the current one, which a change replaces and a reset copies back. The password
 * is part of both, so a change or a reset also decides which password the next command must carry.
 */
#include "sim/gateway/GatewaySettings.h"

#include "platform/foundation/Foundation.h"

#include <QStringList>

namespace {
const QString kPassword = QStringLiteral("PW");

// The one object of an array member ("WS":[{...}]); nothing when the member is not that.
std::optional<QVariantMap> onlyObject(const QVariant& value) {
    // The type is checked besides the conversion because toList() also turns other types, such as
    // a string list, into a list. The size check comes before first(), which needs an entry.
    const QVariantList list = value.toList();
    if (value.typeId() != QMetaType::QVariantList || list.size() != 1 ||
        list.first().typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return list.first().toMap();
}
} // namespace

GatewaySettings::GatewaySettings(const QString& houseKey, const QString& password, const QString& wifiName,
                                 const QString& wifiPassword)
    : m_houseKey(houseKey) {
    m_factory.password = password;
    m_factory.lan = {{QStringLiteral("IP"), QStringLiteral("192.168.10.1")},
                     {QStringLiteral("MK"), QStringLiteral("255.255.255.0")}};
    m_factory.wan = {{QStringLiteral("PT"), QStringLiteral("DH")}};
    m_factory.wifi = {{QStringLiteral("KY"), wifiPassword}, {QStringLiteral("SD"), wifiName}};
    m_now = m_factory;
}

std::optional<GatewayAnswer> GatewaySettings::answer(const QVariantMap& command) {
    static const QStringList kTypes{QStringLiteral("GRC"), QStringLiteral("RTF"), QStringLiteral("RBT"),
                                    QStringLiteral("UNB"), QStringLiteral("MRC"), QStringLiteral("MSD")};
    const QString type = Foundation::textOf(command.value(QStringLiteral("MT")));
    // Returning nothing lets GatewayScript ask its next source. This comes before the password
    // check, so other commands are not refused for lacking a password.
    if (!kTypes.contains(type)) return std::nullopt;
    // Compared with the current password, not the factory one: after a change from "a" to "b", "a"
    // is refused until a reset brings it back.
    const bool ours = Foundation::textOf(command.value(QStringLiteral("UI"))) == m_houseKey &&
                      Foundation::textOf(command.value(kPassword)) == m_now.password;
    if (!ours) return GatewayAnswer::reply(type, QStringLiteral("300"), kWrongPassword);
    const QString done = QStringLiteral("201");
    if (type == QLatin1String("GRC")) {
        const QVariantMap settings{{kPassword, m_now.password},
                                   {QStringLiteral("LS"), m_now.lan},
                                   {QStringLiteral("WS"), m_now.wan},
                                   {QStringLiteral("WF"), m_now.wifi}};
        return GatewayAnswer::reply(type, QStringLiteral("200"), {}, settings);
    }
    if (type == QLatin1String("RTF")) {
        // The reset command itself must carry the current password; from the next command on the
        // factory password counts.
        m_now = m_factory;
        return GatewayAnswer::reply(type, done, kRestored);
    }
    // A reboot, an unbind and an "MSD" are only acknowledged; the settings stay as they are.
    if (type == QLatin1String("RBT")) return GatewayAnswer::reply(type, done, kRebooting);
    if (type == QLatin1String("UNB")) return GatewayAnswer::reply(type, done, kUnbound);
    if (type == QLatin1String("MSD")) return GatewayAnswer::reply(type, done, kUploaded);
    // Only "MRC" is left here. A type added to kTypes without its own branch above would end up as
    // a settings change.
    return changeSettings(command);
}

// Takes all four parts or none: a missing part, an array without exactly one object or an empty
// new password refuses the command and keeps the current settings. To keep the password, a client
// sends the present one as "NP".
GatewayAnswer GatewaySettings::changeSettings(const QVariantMap& command) {
    const std::optional<QVariantMap> wan = onlyObject(command.value(QStringLiteral("WS")));
    const std::optional<QVariantMap> lan = onlyObject(command.value(QStringLiteral("LS")));
    const std::optional<QVariantMap> wifi = onlyObject(command.value(QStringLiteral("WF")));
    const QString newPassword = Foundation::textOf(command.value(QStringLiteral("NP")));
    if (!wan || !lan || !wifi || newPassword.isEmpty())
        return GatewayAnswer::reply(QStringLiteral("MRC"), QStringLiteral("300"), kBadSettings);
    // Replaces the maps whole instead of merging them, so a key the command leaves out is gone
    // afterwards. The values go in by position, lan before wan; both are maps, so a swap would
    // still compile.
    m_now = {newPassword, *lan, *wan, *wifi};
    return GatewayAnswer::reply(QStringLiteral("MRC"), QStringLiteral("201"), kChanged);
}
