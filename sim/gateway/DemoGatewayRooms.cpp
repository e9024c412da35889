// The demo gateways' rooms and device lists: ADC, MDC, DLC, LCD, ADD, MDD and DSD (sensors:
// DemoGatewaySensors).

#include "sim/gateway/DemoGatewayHouses.h"
#include "sim/gateway/DemoGatewaySensors.h"

#include <QDateTime>
#include <algorithm>

namespace {
GatewayAnswer done(const QString& type, const char* text) {
    return GatewayAnswer::reply(type, QStringLiteral("200"), QString::fromUtf8(text));
}
} // namespace

// An unset result tells the caller that the type is none of the room and device commands.
std::optional<GatewayAnswer> DemoGatewayHouses::answerRoomCommand(House& house, const QString& type,
                                                                  const QVariantMap& command) {
    if (type == QLatin1String("LCD")) return listRoom(house, command);
    if (type == QLatin1String("ADC")) return addRoom(house, command);
    if (type == QLatin1String("MDC")) return modifyRoom(house, command);
    if (type == QLatin1String("DLC")) return deleteRooms(house, command);
    if (type == QLatin1String("DSD")) return deleteDevice(house, field(command, "DI"));
    if (type == QLatin1String("ADD")) return addDevice(house, command);
    if (type == QLatin1String("MDD")) return modifyDevice(house, command);
    return std::nullopt;
}

// The flag is the room's own starting number plus the changes counted since: "1" with two changes
// gives "3". A number is never empty text, so the empty result stands for an unknown room, and
// listRoom() uses it that way.
QString DemoGatewayHouses::roomFlag(const House& house, const QString& roomId) {
    for (const DemoGateway::Room& room : house.rooms)
        if (room.id == roomId)
            return QString::number(room.updateFlag.toInt() + house.roomChanges.value(roomId));
    return {};
}

// Clears what the house keeps about items by id outside the device and scene lists: state, control
// type and shortcuts. `scenes` tells which kind went.
void DemoGatewayHouses::forget(House& house, const QStringList& ids, bool scenes) {
    // Devices and scenes may share an id: only the items of the kind that went are forgotten.
    static const QStringList sceneTypes{QStringLiteral("1"), QStringLiteral("17"), QStringLiteral("33")};
    // True when the control type belongs to the kind that went: "17" matches with `scenes` set,
    // "2" matches without it.
    const auto ofKind = [scenes](const QString& controlType) {
        return sceneTypes.contains(controlType) == scenes;
    };
    for (const QString& id : ids) {
        // If a common scene goes whose id a device also has, the entry here is the device's, its
        // control type is no scene type, and the device keeps its state. The type has to be read
        // before it is removed below.
        if (!house.controlType.contains(id) || !ofKind(house.controlType.value(id))) continue;
        house.states.remove(id);
        house.controlType.remove(id);
    }
    // The house's shortcuts as they stand (the file's until ASC saved some) lose those items.
    if (!house.shortcuts) house.shortcuts = house.gateway.shortcuts();
    // House-wide actions keep their shortcuts even when a deleted item has the same id.
    house.shortcuts->removeIf([&ids, &ofKind](const DemoGateway::Shortcut& shortcut) {
        return ids.contains(shortcut.id) && ofKind(shortcut.controlType) &&
               !DemoGateway::houseAction(shortcut.id);
    });
}

// Notes the time of use and raises the change count of the device's room, so the next listing is
// sent in full. The house's own change count is left to the caller.
void DemoGatewayHouses::deviceTouched(House& house, const QString& id) {
    for (DemoGateway::Device& device : house.devices) {
        if (device.id != id) continue;
        device.handled = QDateTime::currentSecsSinceEpoch();
        ++house.roomChanges[device.room];
    }
}

// Answers from the live house: the items come from the lists, but their states come from
// house.states, which the handlers keep by id.
GatewayAnswer DemoGatewayHouses::listRoom(const House& house, const QVariantMap& command) const {
    const QString type = QStringLiteral("LCD");
    const QString roomId = field(command, "RI");
    const QString flag = roomFlag(house, roomId);
    if (flag.isEmpty()) return refused(type, "房间不存在");
    // The sender's flag still fits, so it gets 600 without data. Each handler that alters what a
    // room lists must therefore raise roomChanges, or the sender would keep its old list.
    if (field(command, "UF") == flag) return GatewayAnswer::reply(type, QStringLiteral("600"));
    QVariantMap da{{"UF", flag}, {"RI", roomId}};
    // The scene room holds scenes instead of devices, split into three lists by kind. A list is
    // sent even when it is empty.
    if (roomId == kSceneRoom) {
        const std::pair<const char*, DemoGateway::Scene::Kind> kinds[] = {
            {"SL", DemoGateway::Scene::Kind::Common},
            {"TL", DemoGateway::Scene::Kind::Timed},
            {"AL", DemoGateway::Scene::Kind::Linkage}};
        for (const auto& [key, kind] : kinds) {
            QVariantList scenes;
            for (const DemoGateway::Scene& scene : house.scenes) {
                if (scene.kind != kind) continue;
                QVariantMap object = scene.object();
                // Only a scene whose object has a state gets the live one; the others are sent
                // without "ST".
                if (object.contains(QStringLiteral("ST")))
                    object.insert(QStringLiteral("ST"), house.states.value(scene.id));
                scenes << object;
            }
            da.insert(QLatin1String(key), scenes);
        }
    } else {
        QVariantList devices;
        for (const DemoGateway::Device& device : house.devices) {
            if (device.room != roomId) continue;
            QVariantMap object = device.object();
            // Replaces whatever state the device object brought along with the live one.
            object.insert(QStringLiteral("DS"), house.states.value(device.id));
            devices << object;
        }
        da.insert(QStringLiteral("DL"), devices);
    }
    return GatewayAnswer::reply(type, QStringLiteral("200"), {}, da);
}

// Refuses an empty name or one already in use before anything is changed.
GatewayAnswer DemoGatewayHouses::addRoom(House& house, const QVariantMap& command) {
    const QString type = QStringLiteral("ADC");
    const QString name = field(command, "RN");
    if (name.isEmpty()) return refused(type, "房间名称不能为空");
    int last = 0;
    for (const DemoGateway::Room& room : std::as_const(house.rooms)) {
        if (room.name == name) return refused(type, "房间名称已存在");
        // The new id is one above the highest: rooms "1", "2" and "5" lead to "6". An id that is
        // no number counts as 0.
        last = qMax(last, room.id.toInt());
    }
    house.rooms << DemoGateway::Room{QString::number(last + 1), name, DemoGateway::Room::kOrdinary,
                                     field(command, "II"), QStringLiteral("1")};
    ++house.changes;
    return done(type, "添加成功");
}

// The name is checked before the room is looked up, so a name taken elsewhere is reported first
// even if the room does not exist. The room itself is left out of that check, which allows a
// change of the icon alone.
GatewayAnswer DemoGatewayHouses::modifyRoom(House& house, const QVariantMap& command) {
    const QString type = QStringLiteral("MDC");
    const QString id = field(command, "RI");
    const QString name = field(command, "RN");
    for (const DemoGateway::Room& room : std::as_const(house.rooms))
        if (room.name == name && room.id != id) return refused(type, "房间名称已存在");
    for (DemoGateway::Room& room : house.rooms) {
        // Rooms of other types are passed over and end in the same refusal as unknown ones.
        if (room.id != id || room.type != DemoGateway::Room::kOrdinary) continue;
        room.name = name;
        room.icon = field(command, "II");
        ++house.changes;
        ++house.roomChanges[id];
        return done(type, "修改成功");
    }
    return refused(type, "房间不存在");
}

GatewayAnswer DemoGatewayHouses::deleteRooms(House& house, const QVariantMap& command) {
    const QString type = QStringLiteral("DLC");
    QStringList ids;
    // "RL" is a list of objects, each with a room id under "RI".
    for (const QVariant& entry : command.value(QStringLiteral("RL")).toList())
        ids << entry.toMap().value(QStringLiteral("RI")).toString();
    // Copies are kept because the records written at the end need name and icon after the rooms
    // have left the list.
    QList<DemoGateway::Room> deleted;
    for (const DemoGateway::Room& room : std::as_const(house.rooms))
        if (room.type == DemoGateway::Room::kOrdinary && ids.contains(room.id)) deleted << room;
    // One match is enough to go on; ids without a room are ignored.
    if (deleted.isEmpty()) return refused(type, "房间不存在");
    house.rooms.removeIf([&ids](const DemoGateway::Room& room) {
        return room.type == DemoGateway::Room::kOrdinary && ids.contains(room.id);
    });
    // The rooms' devices go with them.
    QStringList devices;
    // The ids are gathered before the devices are removed, since forget() needs them afterwards.
    for (const DemoGateway::Device& device : std::as_const(house.devices))
        if (ids.contains(device.room)) devices << device.id;
    house.devices.removeIf([&ids](const DemoGateway::Device& device) { return ids.contains(device.room); });
    forget(house, devices, false);
    for (const DemoGateway::Room& room : std::as_const(deleted))
        recorded(house, DemoGatewayRecords::Operation::ofRoom(DemoGatewayRecords::Action::DeleteRoom, room));
    // One change for the whole command, however many rooms went, while each deleted room gets its
    // own record.
    ++house.changes;
    return done(type, "删除成功");
}

// Takes the device out of the list first and works on the copy, which still supplies the room to
// count and the name to record. The loop returns straight after, so the shifted indexes do no
// harm.
GatewayAnswer DemoGatewayHouses::deleteDevice(House& house, const QString& id) {
    const QString type = QStringLiteral("DSD");
    for (qsizetype i = 0; i < house.devices.size(); ++i) {
        if (house.devices.at(i).id != id) continue;
        const DemoGateway::Device device = house.devices.takeAt(i);
        ++house.roomChanges[device.room];
        forget(house, {id}, false);
        recorded(house, DemoGatewayRecords::Operation::ofDevice(DemoGatewayRecords::Action::DeleteDevice,
                                                                device, roomName(house, device.room)));
        ++house.changes;
        return done(type, "删除成功");
    }
    return refused(type, "设备不存在");
}

// All checks come before the first change, so a refused command leaves the house as it was.
GatewayAnswer DemoGatewayHouses::addDevice(House& house, const QVariantMap& command) {
    const QString type = QStringLiteral("ADD");
    const QString roomId = field(command, "RI");
    const QString name = field(command, "DN");
    const QString controlType = field(command, "CT");
    if (name.isEmpty()) return refused(type, "设备名称不能为空");
    if (!DemoGatewaySensors::isAddable(controlType)) return refused(type, "设备类型错误");
    if (!DemoGatewaySensors::roomTakes(house.rooms, roomId, controlType)) return refused(type, "房间不存在");
    // Ids are shared with the timed and linkage scenes, whose states live beside the devices'.
    int last = 0;
    for (const DemoGateway::Device& device : std::as_const(house.devices)) {
        // Names must differ only within a room; two rooms may each have a device of the same name.
        if (device.room == roomId && device.name == name) return refused(type, "设备名称已存在");
        last = qMax(last, device.id.toInt());
    }
    // With devices up to "12" and scenes up to "15" the new device becomes "16". Taking the
    // devices alone would give "13", which a scene may already use.
    for (const DemoGateway::Scene& scene : std::as_const(house.scenes))
        last = qMax(last, scene.id.toInt());
    DemoGateway::Device device;
    device.id = QString::number(last + 1);
    device.room = roomId;
    device.name = name;
    device.controlType = controlType;
    device.type = field(command, "DT");
    device.state = QStringLiteral("1");
    device.icon = field(command, "II");
    // Not yet paired with its module: a switch goes on to pairing.
    device.paired = QStringLiteral("0");
    device.permanentZone = field(command, "EV");
    device.alarmDelay = field(command, "DL");
    device.linked = QStringLiteral("0");
    house.devices << device;
    // Both maps need the new id: listRoom() reads the state from the first, and forget() skips ids
    // that the second does not have.
    house.states.insert(device.id, device.state);
    house.controlType.insert(device.id, controlType);
    ++house.roomChanges[roomId];
    ++house.changes;
    // The new id goes back under "DI", the key by which HDD then names the device for pairing.
    return GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("添加成功"),
                                QVariantMap{{"DI", device.id}});
}

GatewayAnswer DemoGatewayHouses::modifyDevice(House& house, const QVariantMap& command) {
    const QString type = QStringLiteral("MDD");
    const QString id = field(command, "DI");
    const QString name = field(command, "DN");
    const QString roomId = field(command, "RI");
    if (name.isEmpty()) return refused(type, "设备名称不能为空");
    for (DemoGateway::Device& device : house.devices) {
        if (device.id != id) continue;
        // Without a room in the command the device stays where it is, and the name is checked
        // against that room.
        const QString newRoom = roomId.isEmpty() ? device.room : roomId;
        for (const DemoGateway::Device& other : std::as_const(house.devices))
            if (other.id != id && other.room == newRoom && other.name == name)
                return refused(type, "设备名称已存在");
        // Both rooms' lists change, so both are counted, the old one before device.room is
        // overwritten. If the room stays the same it is counted twice, which does no harm because
        // listRoom() only compares flags for equality.
        ++house.roomChanges[device.room];
        ++house.roomChanges[newRoom];
        device.room = newRoom;
        device.name = name;
        device.type = field(command, "DT");
        device.icon = field(command, "II");
        DemoGatewaySensors::modify(device, command);
        ++house.changes;
        return GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("修改成功"),
                                    QVariantMap{{"DI", id}});
    }
    return refused(type, "设备不存在");
}
