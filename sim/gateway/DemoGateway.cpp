/*
 * Turns the "gateways" section of the estate JSON into DemoGateway values and gives their contents
 * back as the keyed maps and lists the gateway sends. load() reads a file and passes its bytes to
 * fromJson(), where a Reader fills one gateway at a time and checks each reference against the
 * parts already stored in it. A single fault rejects the whole input, so a caller gets either all
 * the gateways or none. Once read, a gateway is only searched and copied from by the methods here.
 */
#include "sim/gateway/DemoGateway.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
// Serves both as the key to look up and as the place named in an error.
const QString kGateways = QStringLiteral("gateways");

// One row of the house-wide action table. The name is UTF-8 and the other texts are ASCII, which
// is why they are converted differently. A row is found by its id in houseAction(), but by its
// control type when the file names a shortcut.
struct HouseActionItem {
    const char* controlType;
    const char* id;
    const char* name;
    const char* type;
    const char* icon;
};
// The four house-wide actions as the home page and the shortcut chooser know them.
const HouseActionItem kHouseActions[] = {{"34", "255", "布防", "0", "2"},
                                         {"35", "256", "撤防", "35", "3"},
                                         {"36", "257", "全开", "36", "0"},
                                         {"37", "258", "全关", "37", "1"}};

// Leaves "HT" out altogether when there is no time, instead of sending an empty text. The test is
// for presence, not for the value, so a time of 0 is still sent as "0".
void putHandled(QVariantMap& object, const std::optional<qint64>& handled) {
    if (handled) object.insert(QStringLiteral("HT"), QString::number(*handled));
}
} // namespace

// --- the gateway's objects ------------------------------------------------------------------------

QVariantMap DemoGateway::Room::object() const {
    // The update flag is not part of the object, as it belongs to the LCD answer for the room.
    return {{"RI", id}, {"RN", name}, {"RT", type}, {"II", icon}};
}

QVariantMap DemoGateway::Device::object() const {
    QVariantMap object{
        {"DI", id},     {"DN", name}, {"CT", controlType},   {"DT", type},       {"DS", state}, {"II", icon},
        {"MC", paired}, {"RI", room}, {"O1", permanentZone}, {"O2", alarmDelay}, {"O3", linked}};
    putHandled(object, handled);
    return object;
}

// The same field goes out under a different key for each kind: the id is "SI", "TI" or "AI". In a
// linkage scene "DI" and "DN" are the trigger sensor's id and name, not the scene's. The members
// are not included.
QVariantMap DemoGateway::Scene::object() const {
    QVariantMap object{{"II", icon}};
    switch (kind) {
    case Kind::Common:
        // Inserting a map merges its entries, so the "II" set above stays.
        object.insert(QVariantMap{{"SI", id}, {"SN", name}, {"SD", delay}});
        if (!mac.isEmpty()) object.insert(QStringLiteral("MAC"), mac);
        break;
    case Kind::Timed:
        object.insert(QVariantMap{{"TI", id}, {"TN", name}, {"ST", state}, {"TM", time}, {"PD", period}});
        break;
    case Kind::Linkage:
        object.insert(
            QVariantMap{{"AI", id}, {"AN", name}, {"ST", state}, {"DI", sensorId}, {"DN", sensorName}});
        break;
    }
    putHandled(object, handled);
    return object;
}

QVariantMap DemoGateway::Shortcut::object() const {
    return {{"DI", id}, {"DN", name}, {"DS", state}, {"DT", type}, {"CT", controlType}, {"II", icon}};
}

// Looks up by id only: "255" gives the arm action, while its control type "34" gives none. The
// table holds no state, so the shortcut always shows "0".
std::optional<DemoGateway::Shortcut> DemoGateway::houseAction(const QString& id) {
    for (const HouseActionItem& a : kHouseActions)
        if (id == QLatin1String(a.id))
            return Shortcut{QLatin1String(a.id),   QString::fromUtf8(a.name), QLatin1String(a.controlType),
                            QLatin1String(a.type), QStringLiteral("0"),       QLatin1String(a.icon)};
    return std::nullopt;
}

// rightJustified() puts the padding on the left: village 12 and house 345 give "12345" after
// fifteen zeros. It pads but does not cut, so ids with more than 20 digits together would give a
// longer key.
QString DemoGateway::houseKey() const {
    return QString::number(m_villageId)
        .append(QString::number(m_houseId))
        .rightJustified(20, QLatin1Char('0'));
}

// Looks the sensor up by the alarm's device id and joins its six texts in a fixed order; a sensor
// "7" in room "3" starts with "3===", then the room's name, then "===7===". Without an alarm the
// text is empty.
QString DemoGateway::alarmDetails() const {
    if (!m_alarm) return {};
    for (const Device& device : m_devices) {
        if (device.id != m_alarm->deviceId) continue;
        // readDevices() accepts a device only in a listed room, so the empty name is just a
        // fallback.
        const QString roomName = room(device.room) ? room(device.room)->name : QString();
        return QStringList{device.room, roomName, device.id, device.name, device.type, device.alarmDelay}
            .join(QStringLiteral("==="));
    }
    // A gateway from the Reader does not get here, because readAlarm() stores an alarm only for a
    // listed device.
    return {};
}

// Gives a copy, so changing it does not change the gateway. The Reader also uses this search while
// it fills the rooms, to find repeated ids and to check a device's room.
std::optional<DemoGateway::Room> DemoGateway::room(const QString& id) const {
    for (const Room& room : m_rooms)
        if (room.id == id) return room;
    return std::nullopt;
}

// The rooms keep the order of the file, since the Reader appends them as it goes.
QVariantList DemoGateway::roomList() const {
    QVariantList list;
    for (const Room& room : m_rooms)
        list << room.object();
    return list;
}

QVariantList DemoGateway::shortcutList() const {
    QVariantList list;
    for (const Shortcut& shortcut : m_shortcuts)
        list << shortcut.object();
    return list;
}

// An unknown room gives an empty list, the same as a room without devices.
QVariantList DemoGateway::deviceList(const QString& roomId) const {
    QVariantList list;
    for (const Device& device : m_devices)
        if (device.room == roomId) list << device.object();
    return list;
}

// All kinds share one list in the gateway; picking one kind keeps the file's order within it.
QVariantList DemoGateway::sceneList(Scene::Kind kind) const {
    QVariantList list;
    for (const Scene& scene : m_scenes)
        if (scene.kind == kind) list << scene.object();
    return list;
}

// --- reading --------------------------------------------------------------------------------------

// Reads the section into gateways, stopping at the first fault with a line that names its place.
class DemoGateway::Reader final {
public:
    // A missing section is a success with no gateways, but a section of another type is a fault. A
    // gateway joins the list only after it was read in full and its house proved new.
    bool read(const QJsonObject& root) {
        if (!root.contains(kGateways)) return true;
        const QJsonValue section = root.value(kGateways);
        if (!section.isArray()) return fail(kGateways, QStringLiteral("must be an array"));
        const QJsonArray gateways = section.toArray();
        for (qsizetype i = 0; i < gateways.size(); ++i) {
            const QString where = QStringLiteral("gateways[%1]").arg(i);
            if (!gateways.at(i).isObject()) return fail(where, QStringLiteral("must be an object"));
            // A fresh value for each entry, so that an optional part such as the alarm cannot
            // carry over from the entry before.
            DemoGateway gateway;
            if (!readGateway(gateways.at(i).toObject(), where, gateway)) return false;
            // The house id must be unique by itself: two entries for house 5 are refused even when
            // their villages differ.
            for (const DemoGateway& other : std::as_const(m_gateways))
                if (other.m_houseId == gateway.m_houseId)
                    return fail(where, QStringLiteral("house %1 has two gateways").arg(gateway.m_houseId));
            m_gateways.append(gateway);
        }
        return true;
    }

    // Complete only after read() returned true; after a fault it holds just the entries before the
    // faulty one.
    QList<DemoGateway> gateways() const { return m_gateways; }
    QString error() const { return m_error; }

private:
    // Always gives false, so that a check can record its fault and leave in one statement. Callers
    // must pass that false on at once, or a later fault would replace the first message.
    bool fail(const QString& where, const QString& what) {
        m_error = where + QStringLiteral(": ") + what;
        return false;
    }

    // A text member; an optional one that is absent takes `fallback`.
    bool text(const QJsonObject& object, const char* key, const QString& where, QString* out,
              std::optional<QString> fallback = std::nullopt) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Only an absent key takes the fallback. A member that is present but null, empty or a
        // number is a fault even when it is optional, so "paired": 1 is refused where "paired":
        // "1" is right.
        if (value.isUndefined() && fallback) {
            *out = *fallback;
            return true;
        }
        if (!value.isString() || value.toString().isEmpty())
            return fail(where,
                        QStringLiteral("\"%1\" must be a text that is not empty").arg(QLatin1String(key)));
        *out = value.toString();
        return true;
    }

    // Checks a value that text() has already stored, so it must come after that call in a chain of
    // conditions.
    bool oneOf(const QString& value, const QStringList& allowed, const char* key, const QString& where) {
        if (allowed.contains(value)) return true;
        return fail(where,
                    QStringLiteral("\"%1\" must be one of %2").arg(QLatin1String(key), allowed.join(u' ')));
    }

    // JSON numbers arrive as doubles. The limit of 9e15 lies below 2^53 (about 9.007e15), so every
    // whole number let through is exact. 3.0 passes; 3.5, -1 and the text "3" do not.
    bool number(const QJsonObject& object, const char* key, const QString& where, qint64* out) {
        const QJsonValue value = object.value(QLatin1String(key));
        const double d = value.toDouble();
        if (!value.isDouble() || d < 0 || d > 9e15 || std::floor(d) != d)
            return fail(where, QStringLiteral("\"%1\" must be a whole number").arg(QLatin1String(key)));
        *out = qint64(d);
        return true;
    }

    // An absent member leaves `out` empty, and putHandled() then sends no "HT". A member that is
    // present must be a valid number, and `out` is written only after that check.
    bool handled(const QJsonObject& object, const QString& where, std::optional<qint64>* out) {
        if (!object.contains(QStringLiteral("handled"))) return true;
        qint64 seconds = 0;
        if (!number(object, "handled", where, &seconds)) return false;
        *out = seconds;
        return true;
    }

    // An absent key fails as well, because its undefined value is no array. A gateway without
    // shortcuts, for instance, must still list an empty array.
    bool array(const QJsonObject& object, const char* key, const QString& where, QJsonArray* out) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isArray())
            return fail(where, QStringLiteral("\"%1\" must be an array").arg(QLatin1String(key)));
        *out = value.toArray();
        return true;
    }

    // The objects of an array member, each with its place.
    bool objects(const QJsonObject& object, const char* key, const QString& where,
                 QList<std::pair<QJsonObject, QString>>* out) {
        QJsonArray items;
        if (!array(object, key, where, &items)) return false;
        // Every entry is checked for being an object before the caller reads the first one, so a
        // wrong type late in the array is reported ahead of a bad member in an earlier entry.
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Builds places such as "gateways[0].devices[3]"; since `where` is itself such a
            // place, they nest.
            const QString itemWhere = QStringLiteral("%1.%2[%3]").arg(where, QLatin1String(key)).arg(i);
            if (!items.at(i).isObject()) return fail(itemWhere, QStringLiteral("must be an object"));
            out->append({items.at(i).toObject(), itemWhere});
        }
        return true;
    }

    bool readGateway(const QJsonObject& object, const QString& where, DemoGateway& gateway) {
        // A missing "wifi" becomes an empty object, so the text() checks below report it as a
        // missing name at "gateways[0].wifi".
        const QJsonObject wifi = object.value(QStringLiteral("wifi")).toObject();
        if (!number(object, "village", where, &gateway.m_villageId) ||
            !number(object, "house", where, &gateway.m_houseId) ||
            !text(object, "id", where, &gateway.m_gatewayId) ||
            !text(object, "password", where, &gateway.m_password) ||
            !text(wifi, "name", where + QStringLiteral(".wifi"), &gateway.m_wifiName) ||
            !text(wifi, "password", where + QStringLiteral(".wifi"), &gateway.m_wifiPassword) ||
            !text(object, "updateFlag", where, &gateway.m_updateFlag))
            return false;
        // The order matters: devices name rooms, scenes name devices, shortcuts name devices and
        // scenes, and the alarm names a device. The first step that fails skips the rest.
        return readRooms(object, where, gateway) && readDevices(object, where, gateway) &&
               readScenes(object, where, gateway) && readShortcuts(object, where, gateway) &&
               readAlarm(object, where, gateway);
    }

    // The alarm is optional, but once given it needs both texts and a listed device of control
    // type "6". An "alarm" that is no object reads as an empty one and fails on its "device".
    bool readAlarm(const QJsonObject& object, const QString& where, DemoGateway& gateway) {
        if (!object.contains(QStringLiteral("alarm"))) return true;
        const QString alarmWhere = where + QStringLiteral(".alarm");
        const QJsonObject item = object.value(QStringLiteral("alarm")).toObject();
        Alarm alarm;
        if (!text(item, "device", alarmWhere, &alarm.deviceId) ||
            !text(item, "text", alarmWhere, &alarm.text))
            return false;
        for (const Device& device : std::as_const(gateway.m_devices)) {
            if (device.id != alarm.deviceId) continue;
            if (device.controlType != QLatin1String("6"))
                return fail(alarmWhere, QStringLiteral("device %1 is no sensor").arg(device.id));
            // Stored only here, after the checks, so m_alarm always names a sensor that
            // alarmDetails() can find.
            gateway.m_alarm = alarm;
            return true;
        }
        return fail(alarmWhere, QStringLiteral("no device %1").arg(alarm.deviceId));
    }

    bool readRooms(const QJsonObject& object, const QString& where, DemoGateway& gateway) {
        QList<std::pair<QJsonObject, QString>> items;
        if (!objects(object, "rooms", where, &items)) return false;
        for (const auto& [item, itemWhere] : std::as_const(items)) {
            Room room;
            // The chain stops at the first bad member, so the error names the first one in this
            // order. The check of the allowed types has to follow the text() that fills room.type.
            if (!text(item, "id", itemWhere, &room.id) || !text(item, "name", itemWhere, &room.name) ||
                !text(item, "type", itemWhere, &room.type) ||
                !oneOf(room.type, {"0", "1", "2"}, "type", itemWhere) ||
                !text(item, "icon", itemWhere, &room.icon) ||
                !text(item, "updateFlag", itemWhere, &room.updateFlag))
                return false;
            // Runs before the room is appended; afterwards the room would find itself and always
            // count as a repeat.
            if (gateway.room(room.id))
                return fail(itemWhere, QStringLiteral("room %1 is listed twice").arg(room.id));
            gateway.m_rooms.append(room);
        }
        return true;
    }

    bool readDevices(const QJsonObject& object, const QString& where, DemoGateway& gateway) {
        QList<std::pair<QJsonObject, QString>> items;
        if (!objects(object, "devices", where, &items)) return false;
        // Device ids are unique across the whole gateway, not just within a room, because scenes,
        // shortcuts and the alarm refer to a device by its id alone.
        QSet<QString> ids;
        for (const auto& [item, itemWhere] : std::as_const(items)) {
            // A device that leaves out its optional members counts as paired ("1"), and its
            // permanent zone, alarm delay and linkage are "0".
            Device device;
            if (!text(item, "id", itemWhere, &device.id) || !text(item, "room", itemWhere, &device.room) ||
                !text(item, "name", itemWhere, &device.name) ||
                !text(item, "controlType", itemWhere, &device.controlType) ||
                !oneOf(device.controlType, {"2", "3", "5", "6", "100"}, "controlType", itemWhere) ||
                !text(item, "type", itemWhere, &device.type) ||
                !text(item, "state", itemWhere, &device.state) ||
                !text(item, "icon", itemWhere, &device.icon) ||
                !text(item, "paired", itemWhere, &device.paired, QStringLiteral("1")) ||
                !text(item, "permanentZone", itemWhere, &device.permanentZone, QStringLiteral("0")) ||
                !text(item, "alarmDelay", itemWhere, &device.alarmDelay, QStringLiteral("0")) ||
                !text(item, "linked", itemWhere, &device.linked, QStringLiteral("0")) ||
                !handled(item, itemWhere, &device.handled))
                return false;
            // This needs the rooms to be read already, and it ensures that every device shows up
            // in the list of some room.
            if (!gateway.room(device.room))
                return fail(itemWhere, QStringLiteral("no room %1").arg(device.room));
            if (ids.contains(device.id))
                return fail(itemWhere, QStringLiteral("device %1 is listed twice").arg(device.id));
            ids.insert(device.id);
            gateway.m_devices.append(device);
        }
        return true;
    }

    bool readScenes(const QJsonObject& object, const QString& where, DemoGateway& gateway) {
        const QString scenesWhere = where + QStringLiteral(".scenes");
        // A missing "scenes" becomes an empty object and then fails on "common": all three arrays
        // are required, though each may be empty.
        const QJsonObject scenes = object.value(QStringLiteral("scenes")).toObject();
        // One set for all three kinds, so a common and a timed scene cannot share an id. resolve()
        // relies on this, as it finds a scene by id without its kind.
        QSet<QString> ids;
        for (const auto& [key, kind] :
             {std::pair{"common", Scene::Kind::Common}, std::pair{"timed", Scene::Kind::Timed},
              std::pair{"linkage", Scene::Kind::Linkage}}) {
            QList<std::pair<QJsonObject, QString>> items;
            if (!objects(scenes, key, scenesWhere, &items)) return false;
            for (const auto& [item, itemWhere] : std::as_const(items)) {
                Scene scene;
                // Must be set before readSceneKind(), which chooses the members to read by it.
                scene.kind = kind;
                if (!text(item, "id", itemWhere, &scene.id) || !text(item, "name", itemWhere, &scene.name) ||
                    !text(item, "icon", itemWhere, &scene.icon) ||
                    !handled(item, itemWhere, &scene.handled) ||
                    !readSceneKind(item, itemWhere, gateway, scene) ||
                    !readMembers(item, itemWhere, gateway, scene))
                    return false;
                if (ids.contains(scene.id))
                    return fail(itemWhere, QStringLiteral("scene %1 is listed twice").arg(scene.id));
                ids.insert(scene.id);
                gateway.m_scenes.append(scene);
            }
        }
        return true;
    }

    // "members" (optional): [{"device": id, "state": state}, ...] of listed devices.
    bool readMembers(const QJsonObject& item, const QString& where, const DemoGateway& gateway,
                     Scene& scene) {
        if (!item.contains(QStringLiteral("members"))) return true;
        QList<std::pair<QJsonObject, QString>> members;
        if (!objects(item, "members", where, &members)) return false;
        for (const auto& [member, memberWhere] : std::as_const(members)) {
            QString id;
            QString state;
            if (!text(member, "device", memberWhere, &id) || !text(member, "state", memberWhere, &state))
                return false;
            // Only the device id is checked against the gateway; the state may be any text that is
            // not empty.
            const bool listed = std::any_of(gateway.m_devices.cbegin(), gateway.m_devices.cend(),
                                            [&id](const Device& device) { return device.id == id; });
            if (!listed) return fail(memberWhere, QStringLiteral("no device %1").arg(id));
            scene.members.append({id, state});
        }
        return true;
    }

    // Fills only the fields of the scene's own kind and leaves the others empty. A common scene
    // therefore has no state, which resolve() has to allow for.
    bool readSceneKind(const QJsonObject& item, const QString& where, const DemoGateway& gateway,
                       Scene& scene) {
        switch (scene.kind) {
        case Scene::Kind::Common:
            // The empty fallback makes "mac" optional, and Scene::object() then leaves "MAC" out.
            // An empty "mac" written in the file is still a fault, so an unpaired scene must omit
            // the key.
            return text(item, "delay", where, &scene.delay) &&
                   text(item, "mac", where, &scene.mac, QString());
        case Scene::Kind::Timed:
            return text(item, "state", where, &scene.state) && text(item, "time", where, &scene.time) &&
                   text(item, "period", where, &scene.period);
        // The other kinds return from the switch; a linkage scene goes on below to find its
        // sensor.
        case Scene::Kind::Linkage:
            break;
        }
        if (!text(item, "state", where, &scene.state) || !text(item, "sensor", where, &scene.sensorId))
            return false;
        for (const Device& device : gateway.m_devices) {
            if (device.id != scene.sensorId) continue;
            if (device.controlType != QLatin1String("6"))
                return fail(where, QStringLiteral("device %1 is no sensor").arg(device.id));
            // The name is copied from the device, so the file gives only the sensor's id and
            // Scene::object() needs no search.
            scene.sensorName = device.name;
            return true;
        }
        return fail(where, QStringLiteral("no device %1").arg(scene.sensorId));
    }

    bool readShortcuts(const QJsonObject& object, const QString& where, DemoGateway& gateway) {
        QList<std::pair<QJsonObject, QString>> items;
        if (!objects(object, "shortcuts", where, &items)) return false;
        // The count is checked before any entry is resolved; seven shortcuts pass and eight fail,
        // whatever they name.
        if (items.size() > kMaxShortcuts)
            return fail(where, QStringLiteral("at most %1 shortcuts").arg(kMaxShortcuts));
        for (const auto& [item, itemWhere] : std::as_const(items)) {
            // resolve() does not say why an entry failed, so a wrong key, an unknown id and a
            // second key all get the same message.
            std::optional<Shortcut> shortcut = resolve(item, gateway);
            if (!shortcut)
                return fail(itemWhere,
                            QStringLiteral("must name a listed \"device\", \"scene\" or \"action\""));
            gateway.m_shortcuts.append(*shortcut);
        }
        return true;
    }

    // The shortcut that names a device, a scene or a house-wide action by its id or control type.
    static std::optional<Shortcut> resolve(const QJsonObject& item, const DemoGateway& gateway) {
        // Exactly one key is allowed, so an entry naming both a device and a scene is refused. The
        // check also keeps an empty object away from begin(), which would have no entry to read.
        if (item.size() != 1) return std::nullopt;
        // A value that is no text becomes an empty one, which matches nothing, since text()
        // refuses empty ids.
        const QString ref = item.begin().value().toString();
        const QString what = item.begin().key();
        if (what == QLatin1String("device")) {
            // The shortcut takes its own copy of the device's name and state as they stand in the
            // file.
            for (const Device& d : gateway.m_devices)
                if (d.id == ref) return Shortcut{d.id, d.name, d.controlType, d.type, d.state, d.icon};
        } else if (what == QLatin1String("scene")) {
            // Indexed by the scene's kind, so the order must follow the enum: Common gives "1",
            // Timed "17" and Linkage "33". A new or moved kind needs the same change here.
            static const QStringList types = {"1", "17", "33"};
            for (const Scene& s : gateway.m_scenes)
                if (s.id == ref) {
                    // A common scene has no state and shows "0"; a timed scene that is on keeps
                    // its "2".
                    const QString state = s.state.isEmpty() ? QStringLiteral("0") : s.state;
                    return Shortcut{s.id, s.name, types.at(int(s.kind)), QStringLiteral("0"), state, s.icon};
                }
        } else if (what == QLatin1String("action")) {
            // An action is named by its control type, not its id: {"action": "34"} gives the
            // shortcut with the id "255".
            for (const HouseActionItem& a : kHouseActions)
                if (ref == QLatin1String(a.controlType))
                    return Shortcut{QLatin1String(a.id),   QString::fromUtf8(a.name), ref,
                                    QLatin1String(a.type), QStringLiteral("0"),       QLatin1String(a.icon)};
        }
        return std::nullopt;
    }

    QList<DemoGateway> m_gateways;
    QString m_error;
};

std::optional<QList<DemoGateway>> DemoGateway::fromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Text that does not parse gives a document that is no object either, so this one test covers
    // both faults. The parse error tells them apart: "[]" parses well and gets the message about
    // the missing object.
    if (!document.isObject()) {
        if (error)
            *error = parseError.error == QJsonParseError::NoError
                         ? QStringLiteral("the file is no JSON object")
                         : parseError.errorString();
        return std::nullopt;
    }
    Reader reader;
    if (!reader.read(document.object())) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    // An empty list is still a result here, for a file without gateways; only a fault gives no
    // value.
    return reader.gateways();
}

// Fails by itself only when the file cannot be opened, with the path and the system's reason;
// faults in the content are reported by fromJson(), without the path.
std::optional<QList<DemoGateway>> DemoGateway::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}
