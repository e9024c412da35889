#pragma once

#include "PVSHDevice.h"
#include "PVSHScene.h"

#include <QList>
#include <QString>
#include <variant>

// One titled section of a device or scene list: the room device list groups a room's devices by
// control type, the security sensor list groups sensors by their permanent-zone key, the scene
// list groups scenes by type. The members are the records of the input list themselves (no
// copies), so a change to a record shows in its group. No I/O, no state of its own.
class PVSHGroup final {
public:
    using Member = std::variant<PVSHDevice::Ptr, PVSHScene::Ptr>;

    // Devices in groups, in the order of first appearance of their keys once the devices whose
    // other1 is "1" (permanent zones) are moved to the end, each group in that order. When the
    // first device of that order is a sensor ("6"), the keys are the permanent-zone keys ("1" or
    // "0"); otherwise the control types (a device without one is grouped under "", titled "").
    static QList<PVSHGroup> makeGroupWithArr(const PVSHDevice::List& devices);
    // Scenes in groups of type "1", "17", "33", in this order, each used when a scene has it;
    // scenes of any other type are in no group.
    static QList<PVSHGroup> makeGroupWithSceneArr(const PVSHScene::List& scenes);

    // An empty group with its key and the title of the matching naming method.
    static PVSHGroup initWithTypeId(const QString& typeId);
    static PVSHGroup initWithAnFangTypeId(const QString& typeId);
    static PVSHGroup initWithSceneTypeId(const QString& typeId);

    // Titles: "3" "开关设备", "2" "红外设备", "5" "窗帘"; "1" "永久防区", "0" "非永久防区";
    // "1" "普通场景", "17" "定时场景", "33" "联动场景"; "" for any other key.
    static QString nameWithTypeId(const QString& typeId);
    static QString nameWithAnFangTypeId(const QString& typeId);
    static QString nameWithSceneTypeId(const QString& typeId);

    // Append, in list order, the devices whose control type is the key / the devices whose
    // permanent-zone key ("1" when other1 is "1", else "0") is the key / the scenes whose type is
    // the key.
    void addDeviceFromArr(const PVSHDevice::List& devices);
    void addAnFangDeviceFromArr(const PVSHDevice::List& devices);
    void addSceneFromArr(const PVSHScene::List& scenes);

    qsizetype count() const { return m_contentArr.size(); }
    // Member i as a device or a scene; nullptr when it is the other kind.
    PVSHDevice::Ptr device(qsizetype i) const;
    PVSHScene::Ptr scene(qsizetype i) const;

    QString typeId() const { return m_typeId; }
    void setTypeId(const QString& value) { m_typeId = value; }
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString& value) { m_groupName = value; }
    QList<Member>& contentArr() { return m_contentArr; }
    const QList<Member>& contentArr() const { return m_contentArr; }
    void setContentArr(const QList<Member>& value) { m_contentArr = value; }

private:
    PVSHGroup(const QString& typeId, const QString& groupName);

    QString m_typeId;
    QString m_groupName;
    QList<Member> m_contentArr;
};
