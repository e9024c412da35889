#include "PVNewSensorSetCodeVC.h"

PVNewSensorSetCodeVC::PVNewSensorSetCodeVC(QObject* parent)
    : DevicePageStandIn(QStringLiteral("对码"), parent) {}
