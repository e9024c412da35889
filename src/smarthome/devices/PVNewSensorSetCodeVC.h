#pragma once

#include "DevicePageStandIn.h"

// The pairing page of a switch or a scene key ("PVNewSensorSetCodeVC" of "NewSmartHomeStoryboard"), until its
// own page is built: it shows the item it was opened for and sends nothing.
class PVNewSensorSetCodeVC final : public DevicePageStandIn {
    Q_OBJECT
public:
    explicit PVNewSensorSetCodeVC(QObject* parent = nullptr);

    // Stored and not read.
    void setDuimaType(const QString& type) override { m_duimaType = type; }
    QString duimaType() const { return m_duimaType; }

private:
    QString m_duimaType;
};
