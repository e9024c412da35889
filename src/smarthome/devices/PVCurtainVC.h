#pragma once

#include "DevicePageStandIn.h"

// The curtain panel ("PVCurtainVC" of "NewSmartHomeStoryboard"), until its own page is built: it shows the
// item it was opened for and sends nothing.
class PVCurtainVC final : public DevicePageStandIn {
    Q_OBJECT
public:
    explicit PVCurtainVC(QObject* parent = nullptr);

    void setIsDuimaFlag(const QString& flag) override { m_isDuimaFlag = flag; }
    QString isDuimaFlag() const { return m_isDuimaFlag; }

private:
    QString m_isDuimaFlag;
};
