#pragma once

#include "gateway/PVSHDevice.h"
#include "gateway/PVSHScene.h"

#include <QString>

// One item the scene member chooser hands back: {"type": the scene or the device, "isScene": "1"
// for a scene, "0" for a device}.
struct SceneMemberChoice {
    PVSHDevice::Ptr device;
    PVSHScene::Ptr scene;
    QString isScene;
};
