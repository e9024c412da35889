#pragma once

#include "InfraredPanel.h"
#include "platform/ui/lists/ScrollView.h"

#include <QPointer>

// The set-top box's remote panel ("PVNewJidingBoxVC" of "NewSmartHomeStoryboard"): keys 32 to 55
// in a scroll view, touch areas enlarged per key, and the pressed image of each key 33 to 55 set
// for the combined state 13 (highlighted, selected and focused) when it is tapped. The volume-down
// key (36) has its pressed image from the start.
class PVNewJidingBoxVC final : public InfraredPanel {
    Q_OBJECT
public:
    explicit PVNewJidingBoxVC(QObject* parent = nullptr);

    // The pressed image's name and the touch margin of a key ("" and 0 for none).
    static QString pressedImageName(int tag);
    static qreal touchMargin(int tag);

    ScrollView* scrollViewOutlet() const { return m_scrollView; }
    PVEnlargeTouchArea* yinliangSubBtnOutlet() const { return keyButton(kVolumeDown); }

protected:
    QList<Key> keys() const override;
    QWidget* keyParent() override;
    void applyExtras() override;
    void keyTapped(PVEnlargeTouchArea* key, int tag) override;

private:
    static constexpr int kVolumeDown = 36;

    QPointer<ScrollView> m_scrollView;
};
