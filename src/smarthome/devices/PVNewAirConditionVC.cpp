#include "PVNewAirConditionVC.h"

PVNewAirConditionVC::PVNewAirConditionVC(QObject* parent)
    : DevicePageStandIn(QStringLiteral("空调"), parent) {}
