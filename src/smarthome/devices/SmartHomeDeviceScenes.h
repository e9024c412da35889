/*
 * Declares the start-up registration of the device pages and the scene names that belong to this
 * module. A name pairs the smart home storyboard with a page identifier; the .cpp binds it to a
 * class, and pages pass it on when they open one another. Names in SharedScenes are not repeated
 * here, although the same function registers them.
 */
#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// The device pages: the remote and curtain panels, the pairing page, the security sensor list
// and editor and the camera's screens. Call once at start-up (tests call it before using the
// scenes).
void registerSmartHomeDeviceScenes();

namespace SmartHomeDeviceScenes {

using SharedScenes::kSmartHomeStoryboard;

// Inline, so that the files including this header share one object instead of each holding a copy.
inline const SceneName kPairingSecondStep{kSmartHomeStoryboard, QStringLiteral("PVNewSensorSetCodeSecondVC")};
inline const SceneName kAnFangEditor{kSmartHomeStoryboard, QStringLiteral("PVNewSHAddAnFangDeviceVC")};
// The camera's screens.
inline const SceneName kCameraAdd{kSmartHomeStoryboard, QStringLiteral("PVVNewCamraAddGetDeviceVC")};
inline const SceneName kCameraWifi{kSmartHomeStoryboard, QStringLiteral("PVNewCamraAddWiFiVC")};
inline const SceneName kCameraAdded{kSmartHomeStoryboard, QStringLiteral("PVNewCamraAddOverVC")};
inline const SceneName kCameraHelp{kSmartHomeStoryboard, QStringLiteral("PVNewCamaraHelpVC")};
inline const SceneName kCameraShow{kSmartHomeStoryboard, QStringLiteral("PVNewCamraShowVC")};
// Identifiers follow the class names letter by letter, with their mixed spellings: "Camra" here
// but "Camara" in others, and "Vc" here instead of "VC". Evening them out would change the names.
inline const SceneName kCameraSettings{kSmartHomeStoryboard, QStringLiteral("PVNewCamraSetVc")};
inline const SceneName kCameraSecurity{kSmartHomeStoryboard, QStringLiteral("PVNewCamaraSecurityVC")};
inline const SceneName kCameraSensitivity{kSmartHomeStoryboard,
                                          QStringLiteral("PVNewCamaraSecurityLingminDuVC")};
inline const SceneName kCameraAlarmTime{kSmartHomeStoryboard,
                                        QStringLiteral("PVNewCamaraSecurityAlarmTimeVC")};
inline const SceneName kCameraAuto{kSmartHomeStoryboard, QStringLiteral("PVNewCamaraSetAutoVC")};
inline const SceneName kCameraDeviceInfo{kSmartHomeStoryboard, QStringLiteral("PVNewCamaraSetDeviceMsgVC")};
inline const SceneName kCameraDeviceName{kSmartHomeStoryboard, QStringLiteral("PVNewCamaraSetDeviceNameVC")};
inline const SceneName kCameraMessages{kSmartHomeStoryboard, QStringLiteral("PVNewCamaraMesageVC")};

// Every scene named here.
inline QList<SceneName> all() {
    // Kept by hand: a new name above has to be added here and registered in
    // registerSmartHomeDeviceScenes(). The fifteen entries are the pairing second step, the sensor
    // editor and thirteen camera scenes; names from SharedScenes stay out.
    return {kPairingSecondStep, kAnFangEditor, kCameraAdd,        kCameraWifi,       kCameraAdded,
            kCameraHelp,        kCameraShow,   kCameraSettings,   kCameraSecurity,   kCameraSensitivity,
            kCameraAlarmTime,   kCameraAuto,   kCameraDeviceInfo, kCameraDeviceName, kCameraMessages};
}

} // namespace SmartHomeDeviceScenes
