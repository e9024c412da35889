#include "PVNewAnFangDeviceListVC.h"

PVNewAnFangDeviceListVC::PVNewAnFangDeviceListVC(QObject* parent)
    : DevicePageStandIn(QStringLiteral("安防"), parent) {}

void PVNewAnFangDeviceListVC::setSelectRoomMsg(const QVariantMap& room) {
    m_selectRoomMsg = room;
    DevicePageStandIn::setSelectRoomMsg(room);
}
