/*
 * Turns maps into scenes and back, and works out the file names of their pictures. Two sets of
 * keys are in use: a camel-case one that also carries state, timer and alarm entries, and a
 * snake-case one of seven basic fields shared by the shortcut and archive forms. Scenes made from
 * the snake-case forms keep their state, timer and alarm fields as constructed. The picture name
 * takes type and state from its caller and only the icon from the scene.
 */
#include "PVSHScene.h"

#include "PVSHCommonMSg.h"
#include "SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"

namespace {
const QString kListPictures = QStringLiteral("0");

QString text(const QVariantMap& dic, const char* key) {
    return Foundation::textOf(dic.value(QLatin1String(key)));
}

// The order is a contract: entry i names the field at place i of the pointer arrays in both
// encodeWithCoder and initWithCoder. A key added, dropped or moved here needs the same change in
// both, or values land in the wrong fields.
const char* const kArchiveKeys[] = {"scene_id",   "scene_name",  "scene_mac", "scene_type",
                                    "scene_icon", "scene_delay", "class_id"};
} // namespace

PVSHScene::Ptr PVSHScene::initWithDic(const QVariantMap& dic) {
    auto scene = std::make_shared<PVSHScene>();
    scene->m_scene_id = text(dic, "sceneId");
    scene->m_scene_name = text(dic, "sceneName");
    scene->m_scene_mac = text(dic, "sceneMac");
    scene->m_scene_type = text(dic, "sceneType");
    scene->m_scene_icon = text(dic, "sceneIcon");
    scene->m_scene_delay = text(dic, "sceneTimeDelay");
    scene->m_class_id = text(dic, "sceneRoomId");
    scene->m_scene_status = text(dic, "sceneState");
    scene->m_timer_time = text(dic, "timerTime");
    scene->m_period = text(dic, "timerPriod");
    scene->m_security_dev_name = text(dic, "alarmDeviceName");
    scene->m_security_dev_id = text(dic, "alarmDeviceId");
    scene->m_handleTime = text(dic, "handleTime");
    // Members do not come from the map; the list starts out empty.
    scene->m_sceneDeviceArr = PVSHDevice::List();
    return scene;
}

PVSHScene::Ptr PVSHScene::initWithShortCutDic(const QVariantMap& dic) {
    auto scene = std::make_shared<PVSHScene>();
    scene->m_scene_id = text(dic, "scene_id");
    scene->m_scene_name = text(dic, "scene_name");
    scene->m_scene_mac = text(dic, "scene_mac");
    scene->m_scene_type = text(dic, "scene_type");
    scene->m_scene_icon = text(dic, "scene_icon");
    scene->m_scene_delay = text(dic, "scene_delay");
    scene->m_class_id = text(dic, "class_id");
    // The owner is not taken from the map: it is the user name at the moment of the call, so the
    // same map read under another account gives another bind id.
    scene->m_bind_id = PVSHCommonMSg::share()->getUserName();
    return scene;
}

void PVSHScene::encodeWithCoder(QVariantMap& coder) const {
    const QString* fields[] = {&m_scene_id,   &m_scene_name,  &m_scene_mac, &m_scene_type,
                               &m_scene_icon, &m_scene_delay, &m_class_id};
    // A null field leaves its key out of the map, while an empty but non-null one is written as an
    // empty text.
    for (size_t i = 0; i < std::size(fields); ++i)
        if (!fields[i]->isNull()) coder.insert(QLatin1String(kArchiveKeys[i]), *fields[i]);
}

PVSHScene::Ptr PVSHScene::initWithCoder(const QVariantMap& coder) {
    auto scene = std::make_shared<PVSHScene>();
    QString* fields[] = {&scene->m_scene_id,   &scene->m_scene_name, &scene->m_scene_mac,
                         &scene->m_scene_type, &scene->m_scene_icon, &scene->m_scene_delay,
                         &scene->m_class_id};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = text(coder, kArchiveKeys[i]);
    return scene;
}

// With icon "3", a timed scene whose status is DeviceState::Off gives
// "SH_showDefineTimeScene_3_off.png" for imgType "0" and "SH_addDefineTimeScene_3_on.png" for any
// other imgType. A common scene has no state part: "SH_showCommonScene_3.png".
QString PVSHScene::sceneIconNameStr(const QString& sceneType, const QString& status,
                                    const QString& imgType) const {
    const bool list = imgType == kListPictures;
    if (sceneType == ControlType::CommonScene)
        return Foundation::formatted(list ? QStringLiteral("SH_showCommonScene_%@.png")
                                          : QStringLiteral("SH_addCommonScene_%@.png"),
                                     {m_scene_icon});
    // The choosers always show the "on" picture; the list shows "off" for the state "1".
    const QString state = list && status == DeviceState::Off ? QStringLiteral("off") : QStringLiteral("on");
    if (sceneType == ControlType::TimedScene)
        return Foundation::formatted(list ? QStringLiteral("SH_showDefineTimeScene_%@_%@.png")
                                          : QStringLiteral("SH_addDefineTimeScene_%@_%@.png"),
                                     {m_scene_icon, state});
    // Reached by every type that is neither common nor timed, so an unknown type gets a linkage
    // picture too.
    return Foundation::formatted(list ? QStringLiteral("SH_showLinkageScene_%@_%@.png")
                                      : QStringLiteral("SH_addLinkageScene_%@_%@.png"),
                                 {m_scene_icon, state});
}
