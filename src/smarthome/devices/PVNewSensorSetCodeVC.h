#pragma once

#include "DevicePageStandIn.h"

// The pairing page of a switch or a scene key ("PVNewSensorSetCodeVC" of "NewSmartHomeStoryboard"), until its
// own page is built: it shows the item it was opened for and sends nothing. Left, it goes back to
// the page it serves: the scene list for a scene key (control type "1"), the room device list for
// a switch (the device editor that may lie between them is left too); the page below it when the
// stack holds neither.
class PVNewSensorSetCodeVC final : public DevicePageStandIn {
    Q_OBJECT
public:
    explicit PVNewSensorSetCodeVC(QObject* parent = nullptr);

    void setDeviceMsg(const PVSHDevice::Ptr& device) override;
    // Stored and not read.
    void setDuimaType(const QString& type) override { m_duimaType = type; }
    QString duimaType() const { return m_duimaType; }
    PVSHDevice::Ptr deviceMsg() const { return m_deviceMsg; }

    void back(QAbstractButton* sender) override;

private:
    PVSHDevice::Ptr m_deviceMsg;
    QString m_duimaType;
};
