// The demo gateways' scenes: HDS runs a common scene, GSD lists a scene's members, DSS, DTL and
// DAL delete a scene.

#include "DemoGatewayHouses.h"

namespace {
using Kind = DemoGateway::Scene::Kind;

QString field(const QVariantMap& command, const char* key) {
    return command.value(QLatin1String(key)).toString();
}

// The kind of a scene type ("1", "17", "33").
std::optional<Kind> kindOf(const QString& sceneType) {
    // TP arrives as text and is compared whole, so a missing one (empty) or "2" has no kind and
    // ends in the 300 of sceneMembers().
    if (sceneType == QLatin1String("1")) return Kind::Common;
    if (sceneType == QLatin1String("17")) return Kind::Timed;
    if (sceneType == QLatin1String("33")) return Kind::Linkage;
    return std::nullopt;
}

GatewayAnswer noScene(const QString& type) {
    return GatewayAnswer::reply(type, QStringLiteral("300"), QStringLiteral("场景不存在"));
}
} // namespace

// The id has to match within the kind: a timed scene "5" is not found when a common "5" is asked
// for. The pointer leads into house.scenes, so it holds only until that list changes; null means
// no such scene.
const DemoGateway::Scene* DemoGatewayHouses::findScene(const House& house, Kind kind, const QString& id) {
    for (const DemoGateway::Scene& scene : house.scenes)
        if (scene.kind == kind && scene.id == id) return &scene;
    return nullptr;
}

std::optional<GatewayAnswer> DemoGatewayHouses::answerSceneCommand(House& house, const QString& type,
                                                                   const QVariantMap& command) {
    // A refusal is an answer too, with 300; the empty result is kept for types that are not scene
    // commands, so that the caller can go on looking.
    if (type == QLatin1String("HDS")) return runScene(house, command);
    if (type == QLatin1String("GSD")) return sceneMembers(house, command);
    if (type == QLatin1String("DSS") || type == QLatin1String("DTL") || type == QLatin1String("DAL"))
        return deleteScene(house, type, command);
    return std::nullopt;
}

GatewayAnswer DemoGatewayHouses::runScene(const House& house, const QVariantMap& command) const {
    const QString type = QStringLiteral("HDS");
    // Only common scenes can be run, so the id of a timed or linkage scene is refused like an
    // unknown one.
    if (!findScene(house, Kind::Common, field(command, "SI"))) return noScene(type);
    return GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("场景执行成功"));
}

GatewayAnswer DemoGatewayHouses::sceneMembers(const House& house, const QVariantMap& command) const {
    const QString type = QStringLiteral("GSD");
    const std::optional<Kind> kind = kindOf(field(command, "TP"));
    const DemoGateway::Scene* scene = kind ? findScene(house, *kind, field(command, "SI")) : nullptr;
    if (!scene) return noScene(type);
    return GatewayAnswer::reply(type, QStringLiteral("200"), {}, scene->memberList(house.devices));
}

GatewayAnswer DemoGatewayHouses::deleteScene(House& house, const QString& type, const QVariantMap& command) {
    // Linkage is the remaining case without a test of its own, since answerSceneCommand() lets
    // only DSS, DTL and DAL through. A further delete command needs its own case here and its own
    // id key below.
    const Kind kind = type == QLatin1String("DSS")   ? Kind::Common
                      : type == QLatin1String("DTL") ? Kind::Timed
                                                     : Kind::Linkage;
    const char* idKey = kind == Kind::Common ? "SI" : kind == Kind::Timed ? "TI" : "AI";
    const QString id = field(command, idKey);
    // One pass deletes and tells whether there was anything to delete; at 0 the states and both
    // counters stay as they were.
    const qsizetype removed = house.scenes.removeIf(
        [kind, &id](const DemoGateway::Scene& scene) { return scene.kind == kind && scene.id == id; });
    if (removed == 0) return noScene(type);
    // Timed and linkage scenes keep their states beside the devices'.
    if (kind != Kind::Common) {
        house.states.remove(id);
        house.controlType.remove(id);
    }
    ++house.roomChanges[QStringLiteral("1")];
    ++house.changes;
    return GatewayAnswer::reply(type, QStringLiteral("200"), QStringLiteral("删除成功"));
}
