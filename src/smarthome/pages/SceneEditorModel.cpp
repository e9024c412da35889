/*
 * Keeps the working state of one scene while it is edited and turns it into a gateway command.
 * open() must run first, once the scene or sensor is set, because it creates the weekday flags and
 * the trigger that later methods dereference. saveRefusal() then checks the choices made,
 * prepareSave() writes them into the scene and notes what is sent, and send() picks the command by
 * kind. heldAsSent() compares those notes with the gateway's scenes, so it answers false until
 * prepareSave() has run.
 */
#include "SceneEditorModel.h"

#include "SmartHomeNameRule.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"

namespace {
// Indexed by Kind, so the order must stay common, timed, linkage.
const QString kSceneTypes[] = {ControlType::CommonScene, ControlType::TimedScene, ControlType::LinkageScene};
// switchMember() removes a prefix by its length alone, so the two prefixes of a pair must stay
// equally long: three units each for on and off, four each for armed and disarmed.
const QString kOnPrefix = QStringLiteral("(开)");
const QString kOffPrefix = QStringLiteral("(关)");
const QString kArmPrefix = QStringLiteral("(布防)");
const QString kDisarmPrefix = QStringLiteral("(撤防)");

PVSHCommonMSg* codec() {
    return PVSHCommonMSg::share();
}

bool isHouseAction(const QString& controlType) {
    return controlType == ControlType::Arm || controlType == ControlType::Disarm ||
           controlType == ControlType::AllOn || controlType == ControlType::AllOff;
}

// A member's name with its action's prefix: on / off, or armed / disarmed for a sensor.
void markAction(const PVSHDevice::Ptr& member, const QString& name, bool on) {
    const bool sensor = member->contrl_type() == ControlType::Sensor;
    const QString prefix = sensor ? (on ? kArmPrefix : kDisarmPrefix) : (on ? kOnPrefix : kOffPrefix);
    // The prefix goes in front of whatever name is given, so callers pass a name without one; a
    // second pass over "(开)灯" would give "(开)(开)灯".
    member->setDev_name(prefix + name);
    member->setDev_status(on ? DeviceState::On : DeviceState::Off);
}

// What the scene list tells of a scene's save: its kind, name and icon, and the kind's settings
// (a common scene's delay, a timed scene's time and days, a linkage scene's trigger sensor).
QStringList savedFields(const PVSHScene& scene) {
    // heldAsSent() relies on this order: it reads the type at index 0 and the name at index 1.
    QStringList fields{scene.scene_type(), scene.scene_name(), scene.scene_icon()};
    if (scene.scene_type() == ControlType::CommonScene)
        fields << scene.scene_delay();
    else if (scene.scene_type() == ControlType::TimedScene)
        fields << scene.timer_time() << scene.period();
    else if (scene.scene_type() == ControlType::LinkageScene)
        fields << scene.security_dev_id();
    return fields;
}
} // namespace

// --- the way in ---------------------------------------------------------------------------------

bool SceneEditorModel::open() {
    m_repeatFlags = std::make_shared<QStringList>(QStringList(7, QStringLiteral("0")));
    m_trigger = std::make_shared<PVSHDevice>();
    if (m_sensor) {
        setKind(Linkage);
        m_oldTriggerId = m_sensor->dev_id();
        m_trigger->setDev_name(m_sensor->dev_name());
        m_trigger->setDev_id(m_sensor->dev_id());
        return true;
    }
    if (!m_scene) {
        m_members.clear();
        setKind(Common);
        return true;
    }
    const QString type = m_scene->scene_type();
    bool known = true;
    if (type == ControlType::CommonScene) {
        setKind(Common);
        // A scene without a delay runs at once, like "0".
        const QString delay = m_scene->scene_delay();
        m_delay = delay.isEmpty() ? QStringLiteral("0") : delay;
    } else if (type == ControlType::TimedScene) {
        setKind(Timed);
        *m_repeatFlags = codec()->timeProidNumToWeekToEditScene(m_scene->period());
        // The time is kept as minutes since midnight: "450" gives hour 7 and minute 30, and
        // prepareSave() joins them again as 7 * 60 + 30. Text that is no number counts as 0, so
        // the time becomes 0:00.
        const int minutes = m_scene->timer_time().toInt();
        m_hour = minutes / 60;
        m_minute = minutes % 60;
    } else if (type == ControlType::LinkageScene) {
        setKind(Linkage);
        m_oldTriggerId = m_scene->security_dev_id();
        m_trigger->setDev_name(m_scene->security_dev_name());
        m_trigger->setDev_id(m_scene->security_dev_id());
        // Both members point at the same object, so writing into m_trigger would change the
        // previous trigger too; setTrigger() swaps the pointer and leaves this one alone.
        m_previousTrigger = m_trigger;
    } else {
        known = false;
    }
    m_members = m_scene->sceneDeviceArr() ? *m_scene->sceneDeviceArr() : PVSHDevice::List();
    markGatewayMembers();
    // This has to follow setKind(), which puts the icon back to 0. Text that is no number also
    // gives icon 0.
    m_iconIndex = m_scene->scene_icon().toInt();
    m_name = m_scene->scene_name();
    return known;
}

// --- kinds and icons ----------------------------------------------------------------------------

void SceneEditorModel::setKind(int kind) {
    m_kind = kind;
    // The kinds have different numbers of icons, seven for common and linkage but four for timed,
    // so an index such as 6 kept from another kind could lie outside the new list.
    m_iconIndex = 0;
    m_iconNames.clear();
    switch (kind) {
    case Common:
        for (int i = 0; i < 7; ++i)
            m_iconNames << QStringLiteral("SH_addCommonScene_%1").arg(i);
        break;
    case Timed:
        for (int i = 0; i < 4; ++i)
            m_iconNames << QStringLiteral("SH_addDefineTimeScene_%1_on").arg(i);
        break;
    case Linkage:
        for (int i = 0; i < 7; ++i)
            m_iconNames << QStringLiteral("SH_addLinkageScene_%1_on").arg(i);
        break;
    default:
        break;
    }
}

// `refusal` must point at a string, since every path writes to it. An edited scene gets false even
// for its own kind, with an empty text, so callers must go by the return value and not by the
// text.
bool SceneEditorModel::mayChooseKind(int kind, QString* refusal) const {
    if (m_sensor && kind != Linkage) {
        *refusal = Foundation::formatted(kSensorScene, {m_sensor->dev_name()});
        return false;
    }
    if (m_scene) {
        *refusal = m_scene->scene_type() != kSceneTypes[kind] ? kKindFixed : QString();
        return false;
    }
    refusal->clear();
    return true;
}

void SceneEditorModel::chooseKind(int kind) {
    setKind(kind);
    m_members.clear();
}

// --- the kind's settings ------------------------------------------------------------------------

QString SceneEditorModel::delayText() const {
    if (m_delay.isEmpty()) return kChooseDelay;
    return m_delay == QLatin1String("0") ? kNow : Foundation::formatted(QStringLiteral("%@s"), {m_delay});
}

// The last character is cut off without a look, so the text must end in its unit: "20s" gives
// "20", but a bare "20" would give "2".
QString SceneEditorModel::secondsOf(const QString& shown) {
    // "立即" is 0 s; the seconds are the text without its "s".
    return shown == kNow ? QStringLiteral("0") : shown.chopped(1);
}

QString SceneEditorModel::triggerRefusal() const {
    return m_sensor ? Foundation::formatted(kSensorScene, {m_sensor->dev_name()}) : QString();
}

// --- members ------------------------------------------------------------------------------------

void SceneEditorModel::markGatewayMembers() {
    for (const PVSHDevice::Ptr& member : std::as_const(m_members)) {
        if (isHouseAction(member->contrl_type())) {
            member->setIsScene(QStringLiteral("0"));
            continue;
        }
        // The gateway's names carry no prefix; the state stays as the gateway gave it.
        const QString status = member->dev_status();
        markAction(member, member->dev_name(), status == DeviceState::On);
        // markAction() has just set the status to On or Off, which would replace a gateway value
        // that is neither. Such a member still shows the off or disarmed prefix.
        member->setDev_status(status);
    }
}

void SceneEditorModel::chooseMembers(const QList<SceneMemberChoice>& items) {
    m_members = PVSHDevice::List();
    for (const SceneMemberChoice& item : items) {
        if (item.isScene == QLatin1String("1")) {
            if (!item.scene) continue;
            // A chosen scene becomes a new device record, so its own object keeps its plain name;
            // a chosen device is renamed in place below.
            auto member = std::make_shared<PVSHDevice>();
            member->setDev_name(kOnPrefix + item.scene->scene_name());
            member->setDev_id(item.scene->scene_id());
            member->setContrl_type(item.scene->scene_type());
            member->setDev_status(DeviceState::On);
            member->setIcon_id(item.scene->scene_icon());
            member->setDev_type(QStringLiteral("1"));
            m_members.append(member);
            continue;
        }
        if (!item.device) continue;
        if (isHouseAction(item.device->contrl_type()))
            item.device->setIsScene(QStringLiteral("0"));
        else
            markAction(item.device, item.device->dev_name(), true);
        m_members.append(item.device);
    }
}

bool SceneEditorModel::switchMember(int item, QString* refusal) {
    refusal->clear();
    // value() gives a null pointer for an index outside the list, so a bad index ends as false
    // with an empty refusal.
    const PVSHDevice::Ptr member = m_members.value(item);
    if (!member) return false;
    const QString type = member->contrl_type();
    static const std::pair<const QString*, const char*> fixed[] = {
        {&ControlType::AllOn, "全开无需操作"},
        {&ControlType::AllOff, "全关无需操作"},
        {&ControlType::Arm, "一键布防无需操作"},
        {&ControlType::Disarm, "一键撤防无需操作"}};
    for (const auto& [controlType, message] : fixed) {
        if (type != *controlType) continue;
        *refusal = QString::fromUtf8(message);
        return false;
    }
    const int prefixLength = int((type == ControlType::Sensor ? kArmPrefix : kOnPrefix).size());
    // The old prefix is cut and the opposite one added: "(开)灯" loses three units and becomes
    // "(关)灯". Any status other than On switches to On.
    markAction(member, member->dev_name().mid(prefixLength), member->dev_status() != DeviceState::On);
    return true;
}

// --- saving -------------------------------------------------------------------------------------

QString SceneEditorModel::saveRefusal() const {
    const QString refusal = SmartHomeNameRule::refusal(m_name, kEnterName, kInvalidName);
    if (!refusal.isEmpty()) return refusal;
    if (m_kind == Common && m_delay.isEmpty()) return kChooseDelay;
    if (m_kind == Linkage && m_trigger->dev_name().isEmpty()) return kChooseTrigger;
    if (m_members.isEmpty()) return kChooseMembers;
    return {};
}

PVSHScene::Ptr SceneEditorModel::prepareSave() {
    // An edited scene is written in place, so the object passed to setScene() carries the new
    // values before the gateway has answered.
    PVSHScene::Ptr scene = m_scene ? m_scene : std::make_shared<PVSHScene>();
    scene->setScene_name(m_name);
    scene->setScene_icon(QString::number(m_iconIndex));
    // A new scene's room is the scene room.
    if (!m_scene) scene->setClass_id(RoomType::SceneRoom);
    switch (m_kind) {
    case Common:
        scene->setScene_delay(m_delay);
        break;
    case Timed:
        scene->setTimer_time(QString::number(m_hour * 60 + m_minute));
        scene->setPeriod(codec()->timeSceneArrToNum(*m_repeatFlags));
        break;
    case Linkage:
        scene->setSecurity_dev_id(m_trigger->dev_id());
        scene->setSecurity_dev_name(m_trigger->dev_name());
        break;
    default:
        break;
    }
    // The type goes into a copy only: the notes need it, while the returned scene keeps the type
    // it came with.
    PVSHScene sent = *scene;
    sent.setScene_type(kSceneTypes[m_kind]);
    m_sentFields = savedFields(sent);
    m_sentId = m_scene ? m_scene->scene_id() : QString();
    return scene;
}

void SceneEditorModel::send(const PVSHScene::Ptr& scene) const {
    const bool edited = m_scene != nullptr;
    switch (m_kind) {
    case Common:
        codec()->saveAndModifySceneWithScene(scene, edited, m_members);
        break;
    case Timed:
        codec()->saveAndModifySceneWithDefineTimeScene(scene, edited, m_members);
        break;
    case Linkage:
        // open() also fills m_oldTriggerId for a sensor's new scene, so the test for an edit is
        // what keeps that id out of an add.
        codec()->saveAndModfySceneWithLinkageScene(
            scene, edited, edited ? m_oldTriggerId : QString(QLatin1String("")), m_members);
        break;
    default:
        break;
    }
}

bool SceneEditorModel::heldAsSent(const PVSHScene::List& stored) const {
    if (m_sentFields.isEmpty()) return false;
    const QString& type = m_sentFields.first();
    const QString& name = m_sentFields.at(1);
    for (const PVSHScene::Ptr& scene : stored) {
        if (scene->scene_type() != type) continue;
        // An edit is matched by id, so it is found even while stored under its old name, and the
        // field comparison then shows that the new name is missing. The first match decides; later
        // scenes are not looked at.
        if (m_sentId.isEmpty() ? scene->scene_name() != name : scene->scene_id() != m_sentId) continue;
        return savedFields(*scene) == m_sentFields;
    }
    return false;
}
