/*
 * Builds scene records from two kinds of dictionary and names their icon files. Stored rows use
 * one key table, while the shortcut dictionary and the archive share a second, shorter one, so
 * writing and reading an archive stay in step. The three factories differ in what they add after
 * the table is read: an empty member list, the user name, or nothing.
 */
#include "PVSHScene.h"

#include "PVSHCommonMSg.h"
#include "RecordFields.h"
#include "SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"

namespace {
const QString kListPictures = QStringLiteral("0");
} // namespace

PVSHScene::Ptr PVSHScene::initWithDic(const QVariantMap& dic) {
    // The keys must match those sceneDictionary in the room loader writes, including the spelling
    // "timerPriod"; a key changed on one side only leaves its field null.
    static const FieldTable<PVSHScene> rowKeys = {{&PVSHScene::m_scene_id, "sceneId"},
                                                  {&PVSHScene::m_scene_name, "sceneName"},
                                                  {&PVSHScene::m_scene_mac, "sceneMac"},
                                                  {&PVSHScene::m_scene_type, "sceneType"},
                                                  {&PVSHScene::m_scene_icon, "sceneIcon"},
                                                  {&PVSHScene::m_scene_delay, "sceneTimeDelay"},
                                                  {&PVSHScene::m_class_id, "sceneRoomId"},
                                                  {&PVSHScene::m_scene_status, "sceneState"},
                                                  {&PVSHScene::m_timer_time, "timerTime"},
                                                  {&PVSHScene::m_period, "timerPriod"},
                                                  {&PVSHScene::m_security_dev_name, "alarmDeviceName"},
                                                  {&PVSHScene::m_security_dev_id, "alarmDeviceId"},
                                                  {&PVSHScene::m_handleTime, "handleTime"}};
    auto scene = std::make_shared<PVSHScene>();
    readFields(*scene, dic, rowKeys);
    // An engaged but empty list makes sceneDeviceArr() return a pointer; the other two factories
    // leave it at nullptr.
    scene->m_sceneDeviceArr = PVSHDevice::List();
    return scene;
}

// The shortcut dictionary and the archive share their keys.
const FieldTable<PVSHScene>& PVSHScene::shortcutKeys() {
    // State, timer, alarm and bind_id fields are not in this table, so they do not survive
    // encodeWithCoder followed by initWithCoder.
    static const FieldTable<PVSHScene> keys = {
        {&PVSHScene::m_scene_id, "scene_id"},     {&PVSHScene::m_scene_name, "scene_name"},
        {&PVSHScene::m_scene_mac, "scene_mac"},   {&PVSHScene::m_scene_type, "scene_type"},
        {&PVSHScene::m_scene_icon, "scene_icon"}, {&PVSHScene::m_scene_delay, "scene_delay"},
        {&PVSHScene::m_class_id, "class_id"}};
    return keys;
}

PVSHScene::Ptr PVSHScene::initWithShortCutDic(const QVariantMap& dic) {
    auto scene = std::make_shared<PVSHScene>();
    readFields(*scene, dic, shortcutKeys());
    scene->m_bind_id = PVSHCommonMSg::share()->getUserName();
    return scene;
}

void PVSHScene::encodeWithCoder(QVariantMap& coder) const {
    writeFields(*this, coder, shortcutKeys());
}

PVSHScene::Ptr PVSHScene::initWithCoder(const QVariantMap& coder) {
    auto scene = std::make_shared<PVSHScene>();
    readFields(*scene, coder, shortcutKeys());
    return scene;
}

// Type and state come from the arguments, not from the record's own scene_type and scene_status;
// the record supplies just the icon number.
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
    // Any type that is neither common nor timed ends here. With icon "2", type "33" and status
    // "1", picture kind "0" gives SH_showLinkageScene_2_off.png and kind "1" gives
    // SH_addLinkageScene_2_on.png.
    return Foundation::formatted(list ? QStringLiteral("SH_showLinkageScene_%@_%@.png")
                                      : QStringLiteral("SH_addLinkageScene_%@_%@.png"),
                                 {m_scene_icon, state});
}
