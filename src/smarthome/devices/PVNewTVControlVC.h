#pragma once

#include "InfraredPanel.h"

// The TV's remote panel ("PVNewTVControlVC" of "NewSmartHomeStoryboard"): keys 32 to 46, each
// touch area 10 points larger on every side.
class PVNewTVControlVC final : public InfraredPanel {
    Q_OBJECT
public:
    explicit PVNewTVControlVC(QObject* parent = nullptr);

protected:
    QList<Key> keys() const override;
    void applyExtras() override;
};
