#pragma once

#include "PVSHDevice.h"
#include "PVSHRoom.h"
#include "PVSHScene.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What a smart-home page is given by the page that opens it, for pages of folders above the one
// that opens them (the device panels, the pairing page and the sensor list sit above the home
// page). A page implements the setters it takes; the others do nothing. The opener finds the
// interface on the page it made (dynamic_cast) and sets what the page is about.
class SmartHomePageInputs {
public:
    virtual ~SmartHomePageInputs() = default;

    // The current house's rooms ({"RI", "RN", "RT", "II"}) and the room the page is about
    // ({"class_id", "class_name", "class_type"}).
    virtual void setRoomArr(const QVariantList& rooms) { Q_UNUSED(rooms); }
    virtual void setSelectRoomMsg(const QVariantMap& room) { Q_UNUSED(room); }
    // The home page's ordinary rooms and shortcuts.
    virtual void setRoomArrMsg(const PVSHRoom::List& rooms) { Q_UNUSED(rooms); }
    virtual void setShortCutArr(const PVSHDevice::List& shortcuts) { Q_UNUSED(shortcuts); }
    // A device panel's device and whether it is paired ("1") or not ("0").
    virtual void setSelectDev(const PVSHDevice::Ptr& device) { Q_UNUSED(device); }
    virtual void setIsDuimaFlag(const QString& flag) { Q_UNUSED(flag); }
    // The pairing page's item and pairing kind.
    virtual void setDeviceMsg(const PVSHDevice::Ptr& device) { Q_UNUSED(device); }
    virtual void setDuimaType(const QString& type) { Q_UNUSED(type); }
    // The camera's add page: the name of the camera being added.
    virtual void setDeviceName(const QString& name) { Q_UNUSED(name); }
    // The scene editor's scene (none: a new scene), with its members when it has a list.
    virtual void setScene(const PVSHScene::Ptr& scene) { Q_UNUSED(scene); }
    // The scene editor's sensor for a new linkage scene (the sensor list's link button).
    virtual void setAnfangDevice(const PVSHDevice::Ptr& device) { Q_UNUSED(device); }
};
