#pragma once

#include "gateway/SmartHomePageInputs.h"
#include "shell/PVBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

class ActGate;
class AlertController;
class GestureRecognizer;
class PVEnlargeTouchArea;
struct Notification;

// What the four infrared remote panels share (air conditioner, TV, set-top box, any other
// infrared device): a key per number (the button's tag), and the family's behaviour.
//
// A key tap learns the key while the pairing flag is "0" or "2" (the pairing page opens with the
// key's number, and its block sets the flag it hands back), else (flag "1" or unset) sends "HDD"
// with the key's number. A press of 0.8 s or more, once lifted, offers "清码" (sheet tag 20000),
// which sends "DIC" for that key (the codec adds 32). An "HDD" or "DIC" answer shows its "TT";
// any other gateway message ends the wait. While on screen the bottom bar is slid away and the
// panel listens to "MQTT" and "Local". A key sent or cleared is an act through the panel's gate
// (ActGate, GatewayAct): one whose answer did not come, was cancelled or was refused has the panel
// read the device's room again (GatewayStateRead::ofDevice) before its next act goes.
class InfraredPanel : public PVBaseViewController, public SmartHomePageInputs {
    Q_OBJECT
public:
    static constexpr double kLongPressDuration = 0.8;
    static constexpr int kClearSheetTag = 20000;
    static inline const QString kClearTitle = QStringLiteral("清码");

    void setSelectDev(const PVSHDevice::Ptr& device) override { m_selectDev = device; }
    PVSHDevice::Ptr selectDev() const { return m_selectDev; }
    void setIsDuimaFlag(const QString& flag) override { m_isDuimaFlag = flag; }
    QString isDuimaFlag() const { return m_isDuimaFlag; }

    int firstKey() const { return m_firstKey; }
    int lastKey() const { return m_lastKey; }
    // The key with that number (nullptr when the panel has none, or before it loaded).
    PVEnlargeTouchArea* keyButton(int tag) const;
    // The number of the key last long-pressed, on any panel (0: none since the air conditioner's
    // panel last loaded).
    static int lastLongPressedKey();
    // Whether the panel shows a gateway message's text (its answer to a key or a clearing: "HDD",
    // "DIC"); any other message only closes the panel's busy indicator.
    static bool showsAnswerOf(const QVariantMap& message);

    void chickBtnListern(QAbstractButton* sender);
    void btnLong(GestureRecognizer* recognizer);
    void actionSheetClickedButtonAtIndex(AlertController* sheet, int buttonIndex);

protected:
    struct Key {
        int tag;
        const char* title;
    };

    InfraredPanel(int lastKey, QObject* parent);

    // The keys in layout order and how many stand in a row.
    virtual QList<Key> keys() const = 0;
    virtual int columns() const { return 4; }
    // Where the keys go (the page's view unless a panel has its own).
    virtual QWidget* keyParent();
    // Where the grid starts.
    virtual int keysTop() const { return 24; }
    // After the keys were made: the panel's extras (margins, images, views).
    virtual void applyExtras() {}
    // A key was tapped, before it learns or sends.
    virtual void keyTapped(PVEnlargeTouchArea* key, int tag) {
        Q_UNUSED(key);
        Q_UNUSED(tag);
    }
    // The size of the grid laid out.
    QSize gridSize() const;
    static void forgetLastLongPressedKey();
    // Every key's touch area grows by `margin` points on each side.
    void enlargeEveryKey(qreal margin);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void mqttAndLocal(const Notification& notification);
    bool isLearning() const;

    QPointer<ActGate> m_gate;
    int m_firstKey = 32;
    int m_lastKey;
    PVSHDevice::Ptr m_selectDev;
    QString m_isDuimaFlag;
    QList<QPointer<PVEnlargeTouchArea>> m_keys;
};
