#include "PVCurtainVC.h"

PVCurtainVC::PVCurtainVC(QObject* parent)
    : DevicePageStandIn(QStringLiteral("窗帘"), parent) {}
