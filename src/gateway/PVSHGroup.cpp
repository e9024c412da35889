/*
 * Sorts device or scene records into titled groups. makeGroupWithArr orders the devices, chooses
 * one of two key functions, collects the distinct keys and fills one group per key;
 * makeGroupWithSceneArr goes through a fixed row of scene types instead. The key function that
 * collects the keys must match the add method that fills the group, since the add method compares
 * that same key with the group's type id.
 */
#include "PVSHGroup.h"

#include "SmartHomeTypes.h"

#include <QStringList>

namespace {
const QString kPermanentZone = QStringLiteral("1");
const QString kOrdinaryZone = QStringLiteral("0");

// Reads other1, not ever_status; a record made from a gateway object has both filled from "O1". A
// missing other1 counts as an ordinary zone.
bool isPermanentZone(const PVSHDevice::Ptr& device) {
    return device->other1() == kPermanentZone;
}

QString anFangKey(const PVSHDevice::Ptr& device) {
    return isPermanentZone(device) ? kPermanentZone : kOrdinaryZone;
}

// The key a device is grouped by in control-type mode: its control type, "" without one.
QString typeKey(const PVSHDevice::Ptr& device) {
    return device->contrl_type().isNull() ? QStringLiteral("") : device->contrl_type();
}

// The title of a key in a table of keys and titles; "" for a key not in it.
QString titleOf(const QString& key,
                const std::initializer_list<std::pair<const char*, const char*>>& titles) {
    for (const auto& [k, title] : titles)
        if (key == QLatin1String(k)) return QString::fromUtf8(title);
    return QStringLiteral("");
}
} // namespace

PVSHGroup::PVSHGroup(const QString& typeId, const QString& groupName)
    : m_typeId(typeId)
    , m_groupName(groupName) {}

// --- titles ---------------------------------------------------------------------------------------

QString PVSHGroup::nameWithTypeId(const QString& typeId) {
    return titleOf(typeId, {{"3", "开关设备"}, {"2", "红外设备"}, {"5", "窗帘"}});
}

QString PVSHGroup::nameWithAnFangTypeId(const QString& typeId) {
    return titleOf(typeId, {{"1", "永久防区"}, {"0", "非永久防区"}});
}

QString PVSHGroup::nameWithSceneTypeId(const QString& typeId) {
    return titleOf(typeId, {{"1", "普通场景"}, {"17", "定时场景"}, {"33", "联动场景"}});
}

PVSHGroup PVSHGroup::initWithTypeId(const QString& typeId) {
    return PVSHGroup(typeId, nameWithTypeId(typeId));
}

PVSHGroup PVSHGroup::initWithAnFangTypeId(const QString& typeId) {
    return PVSHGroup(typeId, nameWithAnFangTypeId(typeId));
}

PVSHGroup PVSHGroup::initWithSceneTypeId(const QString& typeId) {
    return PVSHGroup(typeId, nameWithSceneTypeId(typeId));
}

// --- members --------------------------------------------------------------------------------------

void PVSHGroup::addDeviceFromArr(const PVSHDevice::List& devices) {
    // Appends without clearing, so a second call with the same list adds its matches again.
    for (const PVSHDevice::Ptr& device : devices)
        if (typeKey(device) == m_typeId) m_contentArr.append(device);
}

void PVSHGroup::addAnFangDeviceFromArr(const PVSHDevice::List& devices) {
    for (const PVSHDevice::Ptr& device : devices)
        if (anFangKey(device) == m_typeId) m_contentArr.append(device);
}

void PVSHGroup::addSceneFromArr(const PVSHScene::List& scenes) {
    for (const PVSHScene::Ptr& scene : scenes)
        if (scene->scene_type() == m_typeId) m_contentArr.append(scene);
}

// The index has to lie between 0 and count() - 1; nullptr stands for a member of the other kind,
// not for an index out of range.
PVSHDevice::Ptr PVSHGroup::device(qsizetype i) const {
    const PVSHDevice::Ptr* device = std::get_if<PVSHDevice::Ptr>(&m_contentArr.at(i));
    return device ? *device : nullptr;
}

PVSHScene::Ptr PVSHGroup::scene(qsizetype i) const {
    const PVSHScene::Ptr* scene = std::get_if<PVSHScene::Ptr>(&m_contentArr.at(i));
    return scene ? *scene : nullptr;
}

// --- grouping -------------------------------------------------------------------------------------

QList<PVSHGroup> PVSHGroup::makeGroupWithArr(const PVSHDevice::List& devices) {
    // first() below needs at least one device.
    if (devices.isEmpty()) return {};
    // Permanent zones go to the end.
    PVSHDevice::List ordered;
    // Two passes keep the list order inside each half: A, B, C, D with other1 "1", "0", "1", "0"
    // become B, D, A, C.
    for (const PVSHDevice::Ptr& device : devices)
        if (!isPermanentZone(device)) ordered.append(device);
    for (const PVSHDevice::Ptr& device : devices)
        if (isPermanentZone(device)) ordered.append(device);

    // The first device alone decides the mode: the security sensor list passes only sensors.
    const bool sensors = ordered.first()->contrl_type() == ControlType::Sensor;
    const auto keyOf = sensors ? anFangKey : typeKey;
    // A list and not a set, because the order of first appearance becomes the order of the groups.
    QStringList keys;
    for (const PVSHDevice::Ptr& device : std::as_const(ordered))
        if (const QString key = keyOf(device); !keys.contains(key)) keys.append(key);

    QList<PVSHGroup> groups;
    // Each round scans the whole list, but the keys are distinct, so a device lands in the group
    // of its one key and no group stays empty.
    for (const QString& key : std::as_const(keys)) {
        PVSHGroup group = sensors ? initWithAnFangTypeId(key) : initWithTypeId(key);
        if (sensors)
            group.addAnFangDeviceFromArr(ordered);
        else
            group.addDeviceFromArr(ordered);
        groups.append(group);
    }
    return groups;
}

QList<PVSHGroup> PVSHGroup::makeGroupWithSceneArr(const PVSHScene::List& scenes) {
    QList<PVSHGroup> groups;
    // The order of this row is the order of the sections. Scenes of types "33", "1", "33" give two
    // groups, "1" with one scene and "33" with two, and no empty "17" group.
    for (const QString& type :
         {ControlType::CommonScene, ControlType::TimedScene, ControlType::LinkageScene}) {
        const bool used = std::any_of(scenes.cbegin(), scenes.cend(), [&](const PVSHScene::Ptr& scene) {
            return scene->scene_type() == type;
        });
        if (!used) continue;
        PVSHGroup group = initWithSceneTypeId(type);
        group.addSceneFromArr(scenes);
        groups.append(group);
    }
    return groups;
}
