/*
 * Answers commands against one mutable House per house key, filled from its DemoGateway at
 * construction. answer() picks the house by "UI" and offers the command to the handlers in a fixed
 * order, room commands last. A switching handler stores the new state, raises the counters behind
 * the update flags, tells the recorder and returns a reply followed by a state message. connect()
 * compares the house's flag with the app's to decide whether the lists need sending again.
 */
#include "sim/gateway/DemoGatewayHouses.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kOn = QStringLiteral("2");

// The house-wide actions: which devices they switch, to what, and the item they are shown as.
struct ActionEffect {
    const char* type;
    const char* devices; // control type of the devices switched
    const char* state;
    const char* controlType;
    // The id and control type serve only the state message; the house's own hashes get no entry
    // for an action.
    const char* id;
    const char* text;
    DemoGatewayRecords::Action recorded;
};
constexpr ActionEffect kActionEffects[] = {
    {"OKA", "6", "2", "34", "255", "布防成功", DemoGatewayRecords::Action::ArmAll},
    {"OKU", "6", "1", "35", "256", "撤防成功", DemoGatewayRecords::Action::DisarmAll},
    {"ALO", "3", "2", "36", "257", "全开成功", DemoGatewayRecords::Action::AllOn},
    {"ALN", "3", "1", "37", "258", "全关成功", DemoGatewayRecords::Action::AllOff},
};
// The pointer leads into a constant table and stays valid; null means that the type is no
// house-wide action.
const ActionEffect* actionOf(const QString& type) {
    for (const ActionEffect& action : kActionEffects)
        if (type == QLatin1String(action.type)) return &action;
    return nullptr;
}
} // namespace

// A missing key and an empty value both come back as an empty string.
QString DemoGatewayHouses::field(const QVariantMap& command, const char* key) {
    return command.value(QLatin1String(key)).toString();
}

GatewayAnswer DemoGatewayHouses::refused(const QString& type, const char* text) {
    return GatewayAnswer::reply(type, QStringLiteral("300"), QString::fromUtf8(text));
}

DemoGatewayHouses::DemoGatewayHouses(const QList<DemoGateway>& gateways) {
    for (const DemoGateway& gateway : gateways) {
        // The values follow the order of House's members, so a member added or moved there needs
        // the same change here. The last `{}` leaves the shortcuts unset, which is different from
        // an empty saved list.
        House house{gateway, {}, {}, 0, gateway.rooms(), gateway.devices(), {}, gateway.scenes(), {}, {}};
        for (const DemoGateway::Device& device : gateway.devices()) {
            house.states.insert(device.id, device.state);
            house.controlType.insert(device.id, device.controlType);
        }
        for (const DemoGateway::Scene& scene : gateway.scenes()) {
            // A common scene is run, not switched, so it gets no state or control type here. Scene
            // ids share both hashes with device ids, so the two must not overlap.
            if (scene.kind == DemoGateway::Scene::Kind::Common) continue;
            house.states.insert(scene.id, scene.state);
            house.controlType.insert(scene.id, scene.kind == DemoGateway::Scene::Kind::Timed
                                                   ? QStringLiteral("17")
                                                   : QStringLiteral("33"));
        }
        m_houses.insert(gateway.houseKey(), house);
    }
}

QByteArray DemoGatewayHouses::stateMessage(const QString& houseKey, const QString& id,
                                           const QString& controlType, const QString& state) {
    const QJsonObject da{{"UI", houseKey}, {"DI", id}, {"CT", controlType}, {"DS", state}};
    return QJsonDocument(QJsonObject{{"MT", "DSC"}, {"RS", "200"}, {"DA", da}})
        .toJson(QJsonDocument::Compact);
}

QString DemoGatewayHouses::state(const QString& houseKey, const QString& id) const {
    const auto it = m_houses.constFind(houseKey);
    return it == m_houses.constEnd() ? QString() : it->states.value(id);
}

// The flag is the data file's number plus the changes since the start: "10" after three changes
// reads "13". A flag that is not a number counts as 0.
QString DemoGatewayHouses::updateFlag(const QString& houseKey) const {
    const auto it = m_houses.constFind(houseKey);
    if (it == m_houses.constEnd()) return {};
    return QString::number(it->gateway.updateFlag().toInt() + it->changes);
}

const QHash<QString, bool>& DemoGatewayHouses::commands() {
    static const QHash<QString, bool> types{
        // reads
        {QStringLiteral("CNT"), false},
        {QStringLiteral("LCD"), false},
        {QStringLiteral("GSD"), false},
        {QStringLiteral("GRC"), false},
        // devices, rooms, keys and pairing
        {QStringLiteral("HDD"), true},
        {QStringLiteral("HDT"), true},
        {QStringLiteral("HAL"), true},
        {QStringLiteral("ADD"), true},
        {QStringLiteral("MDD"), true},
        {QStringLiteral("DSD"), true},
        {QStringLiteral("ADC"), true},
        {QStringLiteral("MDC"), true},
        {QStringLiteral("DLC"), true},
        {QStringLiteral("DIC"), true},
        {QStringLiteral("SNC"), true},
        // arming and all on or off, shortcuts, scenes
        {QStringLiteral("OKA"), true},
        {QStringLiteral("OKU"), true},
        {QStringLiteral("ALO"), true},
        {QStringLiteral("ALN"), true},
        {QStringLiteral("ASC"), true},
        {QStringLiteral("HDS"), true},
        {QStringLiteral("DSS"), true},
        {QStringLiteral("DTL"), true},
        {QStringLiteral("DAL"), true},
        {QStringLiteral("ADS"), true},
        {QStringLiteral("MDS"), true},
        {QStringLiteral("ATL"), true},
        {QStringLiteral("MTL"), true},
        {QStringLiteral("AAL"), true},
        {QStringLiteral("MAL"), true},
        // the gateway's settings
        {QStringLiteral("RTF"), true},
        {QStringLiteral("RBT"), true},
        {QStringLiteral("UNB"), true},
        {QStringLiteral("MRC"), true},
        {QStringLiteral("MSD"), true},
    };
    return types;
}

// Nothing is returned for an unknown house key, or when no handler takes the type.
std::optional<GatewayAnswer> DemoGatewayHouses::answer(const QVariantMap& command) {
    const auto it = m_houses.find(field(command, "UI"));
    if (it == m_houses.end()) return std::nullopt;
    House& house = *it;
    const QString type = field(command, "MT");
    if (type == QLatin1String("CNT")) return connect(house, command);
    // Pairing comes before the plain switches because it shares HDD with them: for an unpaired
    // device or an infrared key, switchOne() would store "HN" as an ordinary state.
    if (std::optional<GatewayAnswer> answer = answerPairingCommand(house, type, command)) return answer;
    if (type == QLatin1String("HDD"))
        return switchOne(house, type, field(command, "DI"), field(command, "HN"));
    if (type == QLatin1String("HDT"))
        return switchOne(house, type, field(command, "TI"), field(command, "HN"));
    if (type == QLatin1String("HAL"))
        return switchOne(house, type, field(command, "AI"), field(command, "HN"));
    if (actionOf(type)) return switchAll(house, type);
    if (type == QLatin1String("ASC")) return saveShortcuts(house, command);
    if (std::optional<GatewayAnswer> answer = answerSceneCommand(house, type, command)) return answer;
    // Room answers pass through delivered(), which can hold back a room's list; an empty result
    // goes the same way.
    return delivered(type, command, answerRoomCommand(house, type, command));
}

GatewayAnswer DemoGatewayHouses::connect(const House& house, const QVariantMap& command) const {
    const QString flag = updateFlag(house.gateway.houseKey());
    // The flags are compared as text. With the house at "13", an app sending "13" gets the short
    // "600", while "12" or no "UF" at all gets the full lists.
    if (field(command, "UF") == flag)
        return GatewayAnswer::reply(QStringLiteral("CNT"), QStringLiteral("600"));
    QVariantList shortcuts;
    for (const QVariant& entry : shortcutList(house)) {
        QVariantMap shortcut = entry.toMap();
        const QString id = shortcut.value(QStringLiteral("DI")).toString();
        // The control type has to match as well as the id, so a shortcut does not take the state
        // of another item that has the same id.
        if (house.controlType.value(id) == shortcut.value(QStringLiteral("CT")).toString())
            shortcut.insert(QStringLiteral("DS"), house.states.value(id));
        shortcuts << shortcut;
    }
    QVariantList rooms;
    for (const DemoGateway::Room& room : house.rooms)
        rooms << room.object();
    const QVariantMap da{{"CR", rooms}, {"CD", shortcuts}, {"UF", flag}};
    return GatewayAnswer::reply(QStringLiteral("CNT"), QStringLiteral("200"), {}, da);
}

GatewayAnswer DemoGatewayHouses::switchOne(House& house, const QString& type, const QString& id,
                                           const QString& state) {
    const bool scene = type != QLatin1String("HDD");
    const QString controlType = house.controlType.value(id);
    // The command and the item must both be a scene or both a device: HDD on an id of type "17" is
    // refused, HDT on it passes. The empty check is needed because an unknown id would otherwise
    // pass as a device under HDD.
    const bool known = !controlType.isEmpty() &&
                       (controlType == QLatin1String("17") || controlType == QLatin1String("33")) == scene;
    if (!known)
        return GatewayAnswer::reply(type, QStringLiteral("300"),
                                    scene ? QStringLiteral("场景不存在") : QStringLiteral("设备不存在"));
    // The state is kept as sent, since curtains also take positions. Nothing before this point
    // alters the house, so a refused command leaves its flags as they were.
    house.states.insert(id, state);
    ++house.changes;
    if (scene) {
        ++house.roomChanges[QStringLiteral("1")];
        // Only a timed or linkage scene is recorded, and switching it off is recorded as RunScene
        // just like switching it on.
        for (const DemoGateway::Scene& each : std::as_const(house.scenes))
            if (each.id == id && each.kind != DemoGateway::Scene::Kind::Common)
                recorded(house, DemoGatewayRecords::Operation::ofScene(DemoGatewayRecords::Action::RunScene,
                                                                       each, controlType));
    } else {
        deviceTouched(house, id);
        // No operation comes back for a state without an action, such as a curtain's stop; the
        // state and flags have changed all the same.
        if (const auto operation = switched(house, id, state)) recorded(house, *operation);
    }
    const QString text = scene ? (state == kOn ? QStringLiteral("已开启") : QStringLiteral("已关闭"))
                               : QStringLiteral("操作成功");
    return GatewayAnswer::reply(type, QStringLiteral("200"), text)
        .then(stateMessage(house.gateway.houseKey(), id, controlType, state));
}

GatewayAnswer DemoGatewayHouses::switchAll(House& house, const QString& type) {
    // The type must be in the action table, as the pointer is used unchecked; answer() tests this
    // first.
    const ActionEffect& action = *actionOf(type);
    // The loop walks controlType and writes to states, a different hash, so its iterator stays
    // valid.
    for (auto it = house.controlType.constBegin(); it != house.controlType.constEnd(); ++it) {
        if (it.value() != QLatin1String(action.devices)) continue;
        house.states.insert(it.key(), QLatin1String(action.state));
        // The rooms' lists change with their devices' states.
        for (const DemoGateway::Device& device : std::as_const(house.devices))
            if (device.id == it.key()) ++house.roomChanges[device.room];
    }
    // The house counts one change however many devices were switched, while a room counts one for
    // each of its devices: ALN with two switches in a room adds 2 to the room and 1 here.
    ++house.changes;
    recorded(house, DemoGatewayRecords::Operation::ofHouse(action.recorded));
    // A single message stands for the whole action: OKA reports id "255", type "34" and state "2",
    // not the sensors it armed.
    return GatewayAnswer::reply(type, QStringLiteral("200"), QString::fromUtf8(action.text))
        .then(stateMessage(house.gateway.houseKey(), QLatin1String(action.id),
                           QLatin1String(action.controlType), QLatin1String(action.state)));
}

void DemoGatewayHouses::recorded(const House& house, const DemoGatewayRecords::Operation& operation) const {
    // Calling an empty std::function throws, so without a recorder the operation is dropped.
    if (m_recorder) m_recorder(house.gateway.houseKey(), operation);
}

QString DemoGatewayHouses::roomName(const House& house, const QString& roomId) {
    for (const DemoGateway::Room& room : house.rooms)
        if (room.id == roomId) return room.name;
    return {};
}

// Looks the device up in the house's present list, since its control type decides what a state
// means. An id that is not there gives no operation.
std::optional<DemoGatewayRecords::Operation>
DemoGatewayHouses::switched(const House& house, const QString& id, const QString& state) {
    using Action = DemoGatewayRecords::Action;
    for (const DemoGateway::Device& device : house.devices) {
        if (device.id != id) continue;
        std::optional<Action> action;
        if (device.controlType == DemoGateway::Device::kSensor) {
            if (state == kOn) action = Action::ArmOne;
            if (state == QLatin1String("1")) action = Action::DisarmOne;
        } else if (device.controlType == QLatin1String("5")) {
            // A curtain: "2" up (open), "1" down (closed), "3" stop; a position from 17 (down) to 25.
            bool position = false;
            // Text that is not a number leaves `position` false. "20" gives DeviceOn and "17"
            // DeviceOff; "3" and "26" are numbers outside the range and give no action.
            const int value = state.toInt(&position);
            if (state == kOn || (position && value > 17 && value <= 25)) action = Action::DeviceOn;
            if (state == QLatin1String("1") || (position && value == 17)) action = Action::DeviceOff;
        } else {
            if (state == kOn) action = Action::DeviceOn;
            if (state == QLatin1String("1")) action = Action::DeviceOff;
        }
        if (!action) return std::nullopt;
        // The room's name is looked up now, so the record carries the one in use at the time of
        // the operation, or an empty one if the room is not found.
        return DemoGatewayRecords::Operation::ofDevice(*action, device, roomName(house, device.room));
    }
    return std::nullopt;
}
