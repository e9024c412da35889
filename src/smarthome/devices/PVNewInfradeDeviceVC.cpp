#include "PVNewInfradeDeviceVC.h"

PVNewInfradeDeviceVC::PVNewInfradeDeviceVC(QObject* parent)
    : DevicePageStandIn(QStringLiteral("红外设备"), parent) {}
