#include "PVNewTVControlVC.h"

PVNewTVControlVC::PVNewTVControlVC(QObject* parent)
    : DevicePageStandIn(QStringLiteral("电视"), parent) {}
