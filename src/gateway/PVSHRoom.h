#pragma once

#include "PVSHDevice.h"
#include "PVSHScene.h"

#include <QString>
#include <QVariantMap>
#include <memory>

// One room of the chosen house as the gateway lists it, with the devices or (for the scene room)
// the scenes loaded for it. Room types: RoomType in SmartHomeTypes.h. No I/O.
class PVSHRoom final {
public:
    using Ptr = std::shared_ptr<PVSHRoom>;
    using List = QList<Ptr>;

    PVSHRoom() = default;

    // From a gateway room object ("RI", "RN", "RT", "II"; an item of "CR") or a stored room row
    // turned into one; a missing key leaves its field without a value. The lists start empty.
    static Ptr initWithDic(const QVariantMap& dic);

    QString class_id() const { return m_class_id; }
    void setClass_id(const QString& value) { m_class_id = value; }
    QString class_name() const { return m_class_name; }
    void setClass_name(const QString& value) { m_class_name = value; }
    QString class_type() const { return m_class_type; }
    void setClass_type(const QString& value) { m_class_type = value; }
    QString icon_id() const { return m_icon_id; }
    void setIcon_id(const QString& value) { m_icon_id = value; }
    PVSHDevice::List& roomDeviceList() { return m_roomDeviceList; }
    const PVSHDevice::List& roomDeviceList() const { return m_roomDeviceList; }
    void setRoomDeviceList(const PVSHDevice::List& value) { m_roomDeviceList = value; }
    PVSHScene::List& sceneList() { return m_sceneList; }
    const PVSHScene::List& sceneList() const { return m_sceneList; }
    void setSceneList(const PVSHScene::List& value) { m_sceneList = value; }
    // Yes once the loader put scenes into sceneList.
    bool isSceneRoom() const { return m_isSceneRoom; }
    void setIsSceneRoom(bool value) { m_isSceneRoom = value; }

private:
    QString m_class_id;
    QString m_class_name;
    QString m_class_type;
    QString m_icon_id;
    PVSHDevice::List m_roomDeviceList;
    PVSHScene::List m_sceneList;
    bool m_isSceneRoom = false;
};
