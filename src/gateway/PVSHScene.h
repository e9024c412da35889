#pragma once

#include "PVSHDevice.h"
#include "RecordFields.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

// One scene of the chosen house: common ("1"), timed ("17") or linkage ("33"), with the fields the
// scene list, the editor and the choosers show and the codec sends. It names its icon; no I/O.
// Records are shared (Ptr), like PVSHDevice. Every field is a text except sceneDeviceArr and
// isShortCut; a key missing from the dictionary leaves its field without a value (a null text).
class PVSHScene final {
public:
    using Ptr = std::shared_ptr<PVSHScene>;
    using List = QList<Ptr>;

    PVSHScene() = default;

    // From a stored scene row (or a dictionary with its attribute names): "sceneId", "sceneName",
    // "sceneMac", "sceneType", "sceneIcon", "sceneTimeDelay", "sceneRoomId", "sceneState",
    // "timerTime", "timerPriod", "alarmDeviceName", "alarmDeviceId", "handleTime". The member
    // list starts empty.
    static Ptr initWithDic(const QVariantMap& dic);
    // From a shortcut dictionary of the home page: "scene_id", "scene_name", "scene_mac",
    // "scene_type", "scene_icon", "scene_delay", "class_id"; bind_id is the user name. The scene
    // has no member list.
    static Ptr initWithShortCutDic(const QVariantMap& dic);

    // The keyed-archive form: "scene_id", "scene_name", "scene_mac", "scene_type", "scene_icon",
    // "scene_delay", "class_id" (a field without a value is left out).
    void encodeWithCoder(QVariantMap& coder) const;
    static Ptr initWithCoder(const QVariantMap& coder);

    // The icon file name for the scene type, the state ("1" off) and the picture kind ("0" the
    // scene list's pictures, any other the choosers'), with scene_icon as its number.
    QString sceneIconNameStr(const QString& sceneType, const QString& status, const QString& imgType) const;

    QString scene_id() const { return m_scene_id; }
    void setScene_id(const QString& value) { m_scene_id = value; }
    QString scene_name() const { return m_scene_name; }
    void setScene_name(const QString& value) { m_scene_name = value; }
    QString scene_mac() const { return m_scene_mac; }
    void setScene_mac(const QString& value) { m_scene_mac = value; }
    QString scene_type() const { return m_scene_type; }
    void setScene_type(const QString& value) { m_scene_type = value; }
    QString scene_icon() const { return m_scene_icon; }
    void setScene_icon(const QString& value) { m_scene_icon = value; }
    QString scene_delay() const { return m_scene_delay; }
    void setScene_delay(const QString& value) { m_scene_delay = value; }
    QString class_id() const { return m_class_id; }
    void setClass_id(const QString& value) { m_class_id = value; }
    QString scene_status() const { return m_scene_status; }
    void setScene_status(const QString& value) { m_scene_status = value; }
    QString bind_id() const { return m_bind_id; }
    void setBind_id(const QString& value) { m_bind_id = value; }
    QString timer_time() const { return m_timer_time; }
    void setTimer_time(const QString& value) { m_timer_time = value; }
    QString period() const { return m_period; }
    void setPeriod(const QString& value) { m_period = value; }
    QString security_dev_name() const { return m_security_dev_name; }
    void setSecurity_dev_name(const QString& value) { m_security_dev_name = value; }
    QString security_dev_id() const { return m_security_dev_id; }
    void setSecurity_dev_id(const QString& value) { m_security_dev_id = value; }
    QString isScene() const { return m_isScene; }
    void setIsScene(const QString& value) { m_isScene = value; }
    QString handleTime() const { return m_handleTime; }
    void setHandleTime(const QString& value) { m_handleTime = value; }
    // The members; nullptr while the scene has no list (made from a shortcut dictionary).
    PVSHDevice::List* sceneDeviceArr() { return m_sceneDeviceArr ? &*m_sceneDeviceArr : nullptr; }
    const PVSHDevice::List* sceneDeviceArr() const { return m_sceneDeviceArr ? &*m_sceneDeviceArr : nullptr; }
    void setSceneDeviceArr(std::optional<PVSHDevice::List> value) { m_sceneDeviceArr = std::move(value); }
    bool isShortCut() const { return m_isShortCut; }
    void setIsShortCut(bool value) { m_isShortCut = value; }

private:
    static const FieldTable<PVSHScene>& shortcutKeys();

    QString m_scene_id;
    QString m_scene_name;
    QString m_scene_mac;
    QString m_scene_type;
    QString m_scene_icon;
    QString m_scene_delay;
    QString m_class_id;
    QString m_scene_status;
    QString m_bind_id;
    QString m_timer_time;
    QString m_period;
    QString m_security_dev_name;
    QString m_security_dev_id;
    QString m_isScene;
    QString m_handleTime;
    std::optional<PVSHDevice::List> m_sceneDeviceArr;
    bool m_isShortCut = false;
};
