// The demo gateways' pairing: HDD on a device not yet paired and SNC on a common scene start a
// pairing that the gateway reports later; infrared keys are sent, learnt and cleared (DIC).

#include "sim/gateway/DemoGatewayHouses.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kInfrared = QStringLiteral("2");
const QString kNotPaired = QStringLiteral("0");
// A "HN" of "37" in DIC thus means key "5", the form in which HDD names the same key.
constexpr int kKeyOffset = 32; // DIC's "HN" is the key's number plus this
} // namespace

// The first device with that id decides, and whatever value other than "0" it holds counts as
// paired. An unknown house or device gives false, which hasLearnt() relies on.
bool DemoGatewayHouses::isPaired(const QString& houseKey, const QString& deviceId) const {
    const auto it = m_houses.constFind(houseKey);
    if (it == m_houses.constEnd()) return false;
    for (const DemoGateway::Device& device : it->devices)
        if (device.id == deviceId) return device.paired != kNotPaired;
    return false;
}

// Keys are kept by exception: unlearnt lists the ones still to be learnt, so a key that is not in
// it counts as learnt once the device is paired.
bool DemoGatewayHouses::hasLearnt(const QString& houseKey, const QString& deviceId,
                                  const QString& key) const {
    const auto it = m_houses.constFind(houseKey);
    // isPaired() has to come first: it is false for an unknown house, and the && then keeps the
    // end iterator from being dereferenced.
    return isPaired(houseKey, deviceId) && !it->unlearnt.value(deviceId).contains(key);
}

// An unset result means that the command is not a matter of pairing. That covers other types, and
// also HDD for an unknown device or for a paired one that is not infrared.
std::optional<GatewayAnswer> DemoGatewayHouses::answerPairingCommand(House& house, const QString& type,
                                                                     const QVariantMap& command) {
    if (type == QLatin1String("SNC")) return pairScene(house, command);
    if (type == QLatin1String("DIC")) return clearKey(house, command);
    if (type != QLatin1String("HDD")) return std::nullopt;
    const QString id = field(command, "DI");
    for (DemoGateway::Device& device : house.devices) {
        if (device.id != id) continue;
        const QString key = field(command, "HN");
        // Infrared devices learn key by key, so even a paired one goes back to pairing for a key
        // in unlearnt. After DIC with "HN" "37", HDD with "HN" "5" asks for the remote control
        // again, while the other learnt keys are still sent.
        if (device.controlType == kInfrared) {
            if (device.paired != kNotPaired && !house.unlearnt.value(id).contains(key))
                return GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("操作成功"));
            return pairDevice(house, device, key);
        }
        if (device.paired == kNotPaired) return pairDevice(house, device, key);
        return std::nullopt; // a paired device is switched as usual
    }
    return std::nullopt;
}

// The house changes at once, while the reply only says that pairing has begun; the success message
// follows after the report's delay. A query in between therefore already sees the device as
// paired.
GatewayAnswer DemoGatewayHouses::pairDevice(House& house, DemoGateway::Device& device, const QString& key) {
    const bool infrared = device.controlType == kInfrared;
    const GatewayAnswer answer = GatewayAnswer::reply(
        QStringLiteral("HDD"), QStringLiteral("200"),
        infrared ? QStringLiteral("请将遥控器对准红外转换设备按下按键") : QStringLiteral("开始对码"));
    // Without a report the pairing never completes: the device stays as it was, nothing is
    // recorded, and the same HDD starts over.
    if (m_pairingReport.kind == PairingReport::Kind::Never) return answer;
    device.paired = QStringLiteral("1");
    // Only the key just sent is learnt; others that DIC cleared stay in unlearnt.
    if (infrared) house.unlearnt[device.id].remove(key);
    deviceTouched(house, device.id);
    ++house.changes;
    recorded(house, DemoGatewayRecords::Operation::ofDevice(DemoGatewayRecords::Action::PairDevice, device,
                                                            roomName(house, device.room)));
    return reported(house, answer, device.id, device.controlType);
}

GatewayAnswer DemoGatewayHouses::pairScene(House& house, const QVariantMap& command) {
    const QString type = QStringLiteral("SNC");
    const QString id = field(command, "SI");
    for (DemoGateway::Scene& scene : house.scenes) {
        if (scene.kind != DemoGateway::Scene::Kind::Common || scene.id != id) continue;
        const GatewayAnswer answer =
            GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("请按一下场景按钮"));
        if (m_pairingReport.kind == PairingReport::Kind::Never) return answer;
        // The id is padded to four characters, so scene "7" gets "5CCF7F0A0007"; a longer id is
        // kept whole.
        scene.mac = QStringLiteral("5CCF7F0A") + id.rightJustified(4, QLatin1Char('0'));
        // Raises the flag that roomFlag() works out for room "1", so a listing fetched earlier no
        // longer counts as current.
        ++house.roomChanges[QStringLiteral("1")];
        ++house.changes;
        recorded(house, DemoGatewayRecords::Operation::ofScene(DemoGatewayRecords::Action::PairScene, scene,
                                                               QStringLiteral("1")));
        return reported(house, answer, id, QStringLiteral("1"));
    }
    return refused(type, "场景不存在");
}

GatewayAnswer DemoGatewayHouses::clearKey(House& house, const QVariantMap& command) {
    const QString type = QStringLiteral("DIC");
    const QString id = field(command, "DI");
    for (const DemoGateway::Device& device : std::as_const(house.devices)) {
        if (device.id != id) continue;
        if (device.controlType != kInfrared) return refused(type, "不是红外设备");
        // The offset is taken off before storing, because HDD looks keys up without it. Text that
        // is no number counts as 0 and stores "-32". The device itself stays paired.
        house.unlearnt[id].insert(QString::number(field(command, "HN").toInt() - kKeyOffset));
        return GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("清码成功"));
    }
    return refused(type, "设备不存在");
}

// Attaches the delayed success message to the immediate reply. A scene's id travels under "DI" as
// well, with "1" as its "CT". Both callers return early for Kind::Never, so a kind other than
// Notice is sent as "CRE".
GatewayAnswer DemoGatewayHouses::reported(const House& house, GatewayAnswer answer, const QString& id,
                                          const QString& controlType) const {
    const bool notice = m_pairingReport.kind == PairingReport::Kind::Notice;
    const QJsonObject da{{"UI", house.gateway.houseKey()}, {"DI", id}, {"CT", controlType}};
    const QJsonObject report{{"MT", notice ? "NTC" : "CRE"}, {"RS", "200"}, {"TT", "对码成功"}, {"DA", da}};
    return answer.thenAfter(m_pairingReport.delay, QJsonDocument(report).toJson(QJsonDocument::Compact));
}
