#pragma once

#include "InfraredPanel.h"

#include <QLabel>
#include <QList>
#include <QPointer>

// The air conditioner's remote panel ("PVNewAirConditionVC" of "NewSmartHomeStoryboard"): keys 32
// to 51 and a row of six temperature views (20 to 30 degrees; those of 22 to 28 framed). Loading
// forgets the key last long-pressed. The keys' touch areas are their frames.
class PVNewAirConditionVC final : public InfraredPanel {
    Q_OBJECT
public:
    explicit PVNewAirConditionVC(QObject* parent = nullptr);

    // The temperature view of 20, 22, ... 30 degrees (nullptr for another, or before loading).
    QLabel* temperatureView(int degrees) const;

protected:
    QList<Key> keys() const override;
    int keysTop() const override { return 80; }
    void applyExtras() override;

private:
    QList<QPointer<QLabel>> m_temperatures;
};
