#pragma once

#include "DevicePageStandIn.h"

// The security sensor list ("PVNewAnFangDeviceListVC" of "NewSmartHomeStoryboard"), until its own page is
// built: it shows the item it was opened for and sends nothing.
class PVNewAnFangDeviceListVC final : public DevicePageStandIn {
    Q_OBJECT
public:
    explicit PVNewAnFangDeviceListVC(QObject* parent = nullptr);

    void setRoomArr(const QVariantList& rooms) override { m_roomArr = rooms; }
    QVariantList roomArr() const { return m_roomArr; }
    QVariantMap selectRoomMsg() const { return m_selectRoomMsg; }
    void setSelectRoomMsg(const QVariantMap& room) override;

private:
    QVariantList m_roomArr;
    QVariantMap m_selectRoomMsg;
};
