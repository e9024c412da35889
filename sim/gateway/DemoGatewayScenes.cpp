// The demo gateways' scenes: HDS runs a common scene, GSD lists a scene's members, DSS, DTL and
// DAL delete a scene, ADS / MDS, ATL / MTL and AAL / MAL add and change one.

#include "sim/gateway/DemoGatewayHouses.h"

namespace {
using Kind = DemoGateway::Scene::Kind;
const QString kLinked = QStringLiteral("1");

// The kind of a scene type ("1", "17", "33").
std::optional<Kind> kindOf(const QString& sceneType) {
    if (sceneType == QLatin1String("1")) return Kind::Common;
    if (sceneType == QLatin1String("17")) return Kind::Timed;
    if (sceneType == QLatin1String("33")) return Kind::Linkage;
    return std::nullopt;
}

// The reverse of kindOf(). The scene types listed in forget() have to be the same three, or
// deleted scenes would leave their states behind.
QString typeOf(Kind kind) {
    return kind == Kind::Common  ? QStringLiteral("1")
           : kind == Kind::Timed ? QStringLiteral("17")
                                 : QStringLiteral("33");
}

// The keys of a scene's id and name in its commands.
const char* idKeyOf(Kind kind) {
    // A timed scene, for example, is named by "TI" in the commands that save or delete it and in
    // the reply to a save; GSD uses "SI" for each kind.
    return kind == Kind::Common ? "SI" : kind == Kind::Timed ? "TI" : "AI";
}
const char* nameKeyOf(Kind kind) {
    return kind == Kind::Common ? "SN" : kind == Kind::Timed ? "TN" : "AN";
}

GatewayAnswer noScene(const QString& type) {
    return GatewayAnswer::reply(type, QStringLiteral("300"), QStringLiteral("场景不存在"));
}
} // namespace

// The kind is part of the search, so an id is only matched within its own kind. The result points
// into house.scenes and is no longer valid once a scene is added or removed; null means not found.
const DemoGateway::Scene* DemoGatewayHouses::findScene(const House& house, Kind kind, const QString& id) {
    for (const DemoGateway::Scene& scene : house.scenes)
        if (scene.kind == kind && scene.id == id) return &scene;
    return nullptr;
}

// Deleting and saving each have one handler for the three kinds, which reads the kind from the
// command type passed on to it.
std::optional<GatewayAnswer> DemoGatewayHouses::answerSceneCommand(House& house, const QString& type,
                                                                   const QVariantMap& command) {
    if (type == QLatin1String("HDS")) return runScene(house, command);
    if (type == QLatin1String("GSD")) return sceneMembers(house, command);
    if (type == QLatin1String("DSS") || type == QLatin1String("DTL") || type == QLatin1String("DAL"))
        return deleteScene(house, type, command);
    static const QStringList saves{"ADS", "MDS", "ATL", "MTL", "AAL", "MAL"};
    if (saves.contains(type)) return saveScene(house, type, command);
    return std::nullopt;
}

// A run shows only in the record and the reply; the states of the scene's members are not touched
// here.
GatewayAnswer DemoGatewayHouses::runScene(const House& house, const QVariantMap& command) const {
    const QString type = QStringLiteral("HDS");
    const DemoGateway::Scene* scene = findScene(house, Kind::Common, field(command, "SI"));
    if (!scene) return noScene(type);
    recorded(house, DemoGatewayRecords::Operation::ofScene(DemoGatewayRecords::Action::RunScene, *scene,
                                                           typeOf(Kind::Common)));
    return GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("场景执行成功"));
}

GatewayAnswer DemoGatewayHouses::sceneMembers(const House& house, const QVariantMap& command) const {
    const QString type = QStringLiteral("GSD");
    const std::optional<Kind> kind = kindOf(field(command, "TP"));
    // An unknown "TP" leads to the same answer as an unknown id.
    const DemoGateway::Scene* scene = kind ? findScene(house, *kind, field(command, "SI")) : nullptr;
    if (!scene) return noScene(type);
    // Members are devices, timed and linkage scenes (of a common scene) and house-wide actions.
    QVariantList list;
    // Each id is tried as a device, then as a timed or linkage scene, then as a house-wide action.
    // The later steps run only while `member` is empty, so a device wins over the others.
    for (const auto& [id, state] : scene->members) {
        QVariantMap member;
        for (const DemoGateway::Device& device : house.devices)
            if (device.id == id)
                member = {{"CT", device.controlType},
                          {"DI", id},
                          {"DN", device.name},
                          {"DT", device.type},
                          {"II", device.icon}};
        for (const DemoGateway::Scene& other : house.scenes)
            if (member.isEmpty() && other.kind != Kind::Common && other.id == id)
                member = {{"CT", typeOf(other.kind)},
                          {"DI", id},
                          {"DN", other.name},
                          {"DT", "1"},
                          {"II", other.icon}};
        if (member.isEmpty())
            if (const std::optional<DemoGateway::Shortcut> action = DemoGateway::houseAction(id))
                member = {{"CT", action->controlType},
                          {"DI", id},
                          {"DN", action->name},
                          {"DT", action->type},
                          {"II", action->icon}};
        if (member.isEmpty()) continue; // deleted since
        // "DH" is the state stored with the scene for this member, not the one the device has now.
        member.insert(QStringLiteral("DH"), state);
        list << member;
    }
    return GatewayAnswer::reply(type, QStringLiteral("200"), {}, list);
}

// Sets or clears the link mark of a sensor and counts a change in its room. False means that no
// sensor has this id; the callers carry on regardless, so a sensor deleted in the meantime does
// not stop them.
bool DemoGatewayHouses::linkSensor(House& house, const QString& id, bool linked) {
    for (DemoGateway::Device& device : house.devices) {
        if (device.id != id || device.controlType != DemoGateway::Device::kSensor) continue;
        device.linked = linked ? kLinked : QStringLiteral("0");
        ++house.roomChanges[device.room];
        return true;
    }
    return false;
}

GatewayAnswer DemoGatewayHouses::deleteScene(House& house, const QString& type, const QVariantMap& command) {
    const Kind kind = type == QLatin1String("DSS")   ? Kind::Common
                      : type == QLatin1String("DTL") ? Kind::Timed
                                                     : Kind::Linkage;
    const QString id = field(command, idKeyOf(kind));
    const DemoGateway::Scene* scene = findScene(house, kind, id);
    if (!scene) return noScene(type);
    // The record is prepared, and the sensor released, while `scene` still points at a list entry;
    // after removeIf() below it must not be used.
    const DemoGatewayRecords::Operation deleted =
        DemoGatewayRecords::Operation::ofScene(DemoGatewayRecords::Action::DeleteScene, *scene, typeOf(kind));
    // A linkage scene's sensor may start another one again.
    if (kind == Kind::Linkage) linkSensor(house, scene->sensorId, false);
    house.scenes.removeIf(
        [kind, &id](const DemoGateway::Scene& each) { return each.kind == kind && each.id == id; });
    // A common scene added by saveScene() has no entry in the house's state maps, so for it only
    // the shortcuts are cleaned up.
    forget(house, {id}, true);
    recorded(house, deleted);
    ++house.roomChanges[kSceneRoom];
    ++house.changes;
    return GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("删除成功"));
}

// Adds or changes a scene of each kind in one pass: checks first, then a new entry if needed, then
// the fields that both cases share. Refusals all come before the first change.
GatewayAnswer DemoGatewayHouses::saveScene(House& house, const QString& type, const QVariantMap& command) {
    // The first letter tells changing from adding and the ending tells the kind: "MTL" changes a
    // timed scene, "AAL" adds a linkage scene.
    const bool modify = type.startsWith(QLatin1Char('M'));
    const Kind kind = type.endsWith(QLatin1String("DS"))   ? Kind::Common
                      : type.endsWith(QLatin1String("TL")) ? Kind::Timed
                                                           : Kind::Linkage;
    const QString name = field(command, nameKeyOf(kind));
    const QString id = modify ? field(command, idKeyOf(kind)) : QString();
    if (name.isEmpty()) return refused(type, "场景名称不能为空");
    // A changed scene may keep its own name. When adding, `id` is empty, so a scene of this kind
    // with the same name is a clash.
    for (const DemoGateway::Scene& scene : std::as_const(house.scenes))
        if (scene.kind == kind && scene.name == name && scene.id != id)
            return refused(type, "场景名称已存在");
    DemoGateway::Scene* scene = nullptr;
    for (DemoGateway::Scene& candidate : house.scenes)
        if (modify && candidate.kind == kind && candidate.id == id) scene = &candidate;
    if (modify && !scene) return noScene(type);

    const QString sensor = field(command, "DI");
    QString oldSensor = modify ? field(command, "OI") : QString();
    if (kind == Kind::Linkage) {
        // A sensor starts one linkage scene at most, but the one that already starts this scene
        // may stay. `scene` can be read here because a change without a scene has returned above.
        const bool ownSensor = modify && (sensor == scene->sensorId || sensor == oldSensor);
        bool free = false;
        bool known = false;
        for (const DemoGateway::Device& device : std::as_const(house.devices))
            if (device.id == sensor && device.controlType == DemoGateway::Device::kSensor) {
                known = true;
                free = device.linked != kLinked;
            }
        if (!known) return refused(type, "探头不存在");
        if (!free && !ownSensor) return refused(type, "该探头已经联动");
    }

    // The new list replaces the old members as a whole, so a command without "DL" leaves the scene
    // empty. The ids are not checked here; sceneMembers() passes over those it cannot find.
    QList<std::pair<QString, QString>> members;
    for (const QVariant& entry : command.value(QStringLiteral("DL")).toList()) {
        const QVariantMap item = entry.toMap();
        members.append(
            {item.value(QStringLiteral("DI")).toString(), item.value(QStringLiteral("DH")).toString()});
    }

    if (!scene) {
        // Ids are shared with the devices (their states live side by side).
        int last = 0;
        for (const DemoGateway::Scene& other : std::as_const(house.scenes))
            last = qMax(last, other.id.toInt());
        // Devices up to "12" and scenes up to "9" give the new scene "13".
        for (const DemoGateway::Device& device : std::as_const(house.devices))
            last = qMax(last, device.id.toInt());
        DemoGateway::Scene added;
        added.kind = kind;
        added.id = QString::number(last + 1);
        // Only timed and linkage scenes have a state. It is entered together with the control
        // type, without which forget() would skip the scene on deletion.
        if (kind != Kind::Common) {
            added.state = QStringLiteral("2");
            house.states.insert(added.id, added.state);
            house.controlType.insert(added.id, typeOf(kind));
        }
        house.scenes << added;
        // The pointer is taken after appending, because the list holds a copy of `added` and may
        // have moved its entries.
        scene = &house.scenes.last();
    }
    scene->name = name;
    scene->icon = field(command, "II");
    scene->members = members;
    switch (kind) {
    case Kind::Common:
        scene->delay = field(command, "SD");
        break;
    case Kind::Timed:
        scene->time = field(command, "TM");
        scene->period = field(command, "PD");
        break;
    case Kind::Linkage:
        // If the command does not name the former sensor, the stored one is used, so this must run
        // before sensorId is overwritten.
        if (oldSensor.isEmpty() && modify) oldSensor = scene->sensorId;
        // Moving a scene from sensor "4" to "7" sets the mark of "4" back to "0" and that of "7"
        // to "1". With the sensor unchanged, nothing is released.
        if (!oldSensor.isEmpty() && oldSensor != sensor) linkSensor(house, oldSensor, false);
        linkSensor(house, sensor, true);
        scene->sensorId = sensor;
        scene->sensorName = field(command, "DN");
        break;
    }
    // Scenes are listed in the scene room, so its flag has to move for LCD to send them again.
    ++house.roomChanges[kSceneRoom];
    ++house.changes;
    return GatewayAnswer::reply(type, QStringLiteral("200"),
                                modify ? QStringLiteral("修改成功") : QStringLiteral("添加成功"),
                                QVariantMap{{QLatin1String(idKeyOf(kind)), scene->id}});
}
