#pragma once

#include "InfraredPanel.h"

// The remote panel of any other infrared device ("PVNewInfradeDeviceVC" of
// "NewSmartHomeStoryboard"): keys 32 to 50, each touch area 10 points larger on every side.
class PVNewInfradeDeviceVC final : public InfraredPanel {
    Q_OBJECT
public:
    explicit PVNewInfradeDeviceVC(QObject* parent = nullptr);

protected:
    QList<Key> keys() const override;
    void applyExtras() override;
};
