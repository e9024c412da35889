#pragma once

#include "SceneMemberChoice.h"
#include "gateway/PVSHDevice.h"
#include "gateway/PVSHScene.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The scene the scene editor (PVNewAddSceneVC) edits, and its rules, without a view: how the way in
// sets it up (a new scene: every kind, common first; an edited scene, with its members, its kind
// fixed; a new linkage scene for one sensor: linkage only, with that trigger), its kind, name and
// icon, its members with their actions, and the kind's settings (a common scene's delay, a timed
// scene's time and weekdays, a linkage scene's trigger sensor); what stops a save; the command a
// save sends for each kind (ADS / MDS, ATL / MTL, AAL / MAL); and whether the gateway's scenes hold
// the scene as the latest save sent it.
class SceneEditorModel final {
public:
    // Kinds: 0 common, 1 timed, 2 linkage.
    enum Kind { Common = 0, Timed = 1, Linkage = 2 };

    static inline const QString kEnterName = QStringLiteral("请输入场景名称");
    static inline const QString kInvalidName = QStringLiteral("场景名只能包含数字、中文或字母");
    static inline const QString kChooseDelay = QStringLiteral("请选择或输入场景延时时间");
    static inline const QString kChooseMembers = QStringLiteral("请至少选择一个设备");
    static inline const QString kChooseTrigger = QStringLiteral("请选择联动探头");
    static inline const QString kKindFixed = QStringLiteral("修改场景时，不能修改场景类型");
    static inline const QString kSensorScene = QStringLiteral("%@设备添加联动场景");
    static inline const QString kNow = QStringLiteral("立即");

    // The way in: the scene to edit (none: a new one) and the sensor of a new linkage scene.
    void setScene(const PVSHScene::Ptr& scene) { m_scene = scene; }
    void setSensor(const PVSHDevice::Ptr& sensor) { m_sensor = sensor; }
    const PVSHScene::Ptr& scene() const { return m_scene; }
    const PVSHDevice::Ptr& sensor() const { return m_sensor; }
    // Sets everything up as the way in gives it. False for an edited scene of no known kind: it
    // shows no kind (and counts as common).
    bool open();

    // The kind, its icons and the chosen one.
    int kind() const { return m_kind; }
    const QStringList& iconNames() const { return m_iconNames; }
    int iconIndex() const { return m_iconIndex; }
    void setIconIndex(int index) { m_iconIndex = index; }
    // Whether the way in lets the resident choose the kind: the sensor's scene stays linkage, an
    // edited scene keeps its kind. `refusal` gets what to say (empty for an edited scene's own kind).
    bool mayChooseKind(int kind, QString* refusal) const;
    // The resident's choice of kind: its first icon, and no members.
    void chooseKind(int kind);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // A common scene's delay in seconds ("0" at once; empty: none chosen yet), as its row shows it
    // ("立即", "20s", the prompt while none is chosen), and the seconds a row's text stands for.
    void setDelay(const QString& seconds) { m_delay = seconds; }
    QString delayText() const;
    static QString secondsOf(const QString& shown);

    // A timed scene's time and weekdays (index 0 Sunday to 6 Saturday, "0" / "1"; the weekday
    // picker edits them in place).
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    void setHour(int hour) { m_hour = hour; }
    void setMinute(int minute) { m_minute = minute; }
    std::shared_ptr<QStringList> repeatFlags() const { return m_repeatFlags; }

    // A linkage scene's trigger sensor (its id and name), the one the edited scene had, and the
    // trigger's id when the page opened; what the trigger row says when the sensor is fixed (empty:
    // the resident may choose).
    PVSHDevice::Ptr trigger() const { return m_trigger; }
    void setTrigger(const PVSHDevice::Ptr& trigger) { m_trigger = trigger; }
    PVSHDevice::Ptr previousTrigger() const { return m_previousTrigger; }
    QString oldTriggerId() const { return m_oldTriggerId; }
    QString triggerRefusal() const;

    // The members with their actions: the chooser's choice replaces them, each on (armed); a
    // member's action switches, a house-wide action's does not (`refusal` says it needs nothing).
    const PVSHDevice::List& members() const { return m_members; }
    void chooseMembers(const QList<SceneMemberChoice>& items);
    bool switchMember(int item, QString* refusal);

    // What stops a save, in order (empty: it may go).
    QString saveRefusal() const;
    // The scene a save sends: the edited scene itself (a new one in the scene room) with the name,
    // the icon and the kind's settings written in; noted as the latest save's.
    PVSHScene::Ptr prepareSave();
    // Sends the kind's command for that scene: an add, or an edit of the edited scene.
    void send(const PVSHScene::Ptr& scene) const;
    // Whether `stored` (the gateway's scenes as the scene list keeps them) holds the scene as the
    // latest save sent it: of its kind, under the name sent for an add, the scene's own id for an
    // edit, with the sent icon and the kind's settings.
    bool heldAsSent(const PVSHScene::List& stored) const;

private:
    // A kind, on its first icon.
    void setKind(int kind);
    void markGatewayMembers();

    PVSHScene::Ptr m_scene;
    PVSHDevice::Ptr m_sensor;
    int m_kind = Common;
    QStringList m_iconNames;
    int m_iconIndex = 0;
    QString m_name;
    QString m_delay;
    int m_hour = 0;
    int m_minute = 0;
    std::shared_ptr<QStringList> m_repeatFlags;
    PVSHDevice::Ptr m_trigger;
    PVSHDevice::Ptr m_previousTrigger;
    QString m_oldTriggerId;
    PVSHDevice::List m_members;
    // What the latest save sent: its fields as the scene list holds them, and the edited scene's
    // id (empty for an add).
    QStringList m_sentFields;
    QString m_sentId;
};
