#include "PVNewJidingBoxVC.h"

PVNewJidingBoxVC::PVNewJidingBoxVC(QObject* parent)
    : DevicePageStandIn(QStringLiteral("机顶盒"), parent) {}
