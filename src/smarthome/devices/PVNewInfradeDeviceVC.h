#pragma once

#include "DevicePageStandIn.h"

// The remote panel of another infrared device ("PVNewInfradeDeviceVC" of "NewSmartHomeStoryboard"), until its
// own page is built: it shows the item it was opened for and sends nothing.
class PVNewInfradeDeviceVC final : public DevicePageStandIn {
    Q_OBJECT
public:
    explicit PVNewInfradeDeviceVC(QObject* parent = nullptr);

    void setIsDuimaFlag(const QString& flag) override { m_isDuimaFlag = flag; }
    QString isDuimaFlag() const { return m_isDuimaFlag; }

private:
    QString m_isDuimaFlag;
};
