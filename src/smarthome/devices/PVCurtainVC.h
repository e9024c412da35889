#pragma once

#include "gateway/SmartHomePageInputs.h"
#include "shell/PVBaseViewController.h"

#include "platform/ui/controls/Slider.h"

#include <QPointer>
#include <optional>
#include <QPushButton>
#include <QString>

class ActGate;
struct Notification;

// The curtain panel ("PVCurtainVC" of "NewSmartHomeStoryboard"): down, up and stop buttons and a
// position slider (17 to 25) whose value goes out when the finger lifts inside it. Each action is
// one "HDD" whose "HN" is the action's value ("1" down, "2" up, "3" stop, the slider's value cut
// to a whole number). While the curtain is not paired (flag "0"; stop also with "2") the action
// opens the pairing page instead, whose block sets the flag it hands back. An "HDD" answer shows
// its "TT" (an accepted button action moves the slider to an end: 25 after "up", 17 otherwise); a
// missing answer ("NoAPReply") ends the wait, other messages are not heeded. An action is an act
// through the panel's gate (ActGate, GatewayAct): one whose answer did not come or was refused has
// the panel read the curtain's room again (GatewayStateRead::ofDevice) before its next action goes.
class PVCurtainVC final : public PVBaseViewController, public SmartHomePageInputs {
    Q_OBJECT
public:
    static constexpr float kMinimum = 17;
    static constexpr float kMaximum = 25;

    explicit PVCurtainVC(QObject* parent = nullptr);

    // Where the slider goes on the gateway's answer to an action ("HDD", read by answered()): an
    // accepted button action ("1" to "3", not a slider value) moves it to an end, kMaximum after
    // "up", kMinimum otherwise; nothing else moves it.
    static std::optional<float> sliderAfter(const QVariantMap& answer, const QString& sliderValue,
                                            bool directionUp);

    void setSelectDev(const PVSHDevice::Ptr& device) override { m_selectDev = device; }
    PVSHDevice::Ptr selectDev() const { return m_selectDev; }
    void setIsDuimaFlag(const QString& flag) override { m_isDuimaFlag = flag; }
    QString isDuimaFlag() const { return m_isDuimaFlag; }
    QString sliderValueStr() const { return m_sliderValueStr; }

    Slider* sliderOutlet() const { return m_slider; }
    QWidget* controlView() const { return m_controlView; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* stopButton() const { return m_stop; }

    void curtainDown(QAbstractButton* sender);
    void curtainUp(QAbstractButton* sender);
    void curtainStop(QAbstractButton* sender);
    void sliderDragUp(Slider* sender);
    void ssliderClick(Slider* sender);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Stores the value, then pairs or sends; `pairWith` are the flags that call for pairing.
    void act(const QString& value, const QStringList& pairWith);
    void mqttAndLocal(const Notification& notification);
    void answered(const QVariantMap& message);

    QPointer<ActGate> m_gate;
    PVSHDevice::Ptr m_selectDev;
    QString m_isDuimaFlag;
    QString m_sliderValueStr;
    bool m_directionUp = false; // the slider's end after an accepted button action
    QPointer<QWidget> m_controlView;
    QPointer<Slider> m_slider;
    QPointer<QPushButton> m_down;
    QPointer<QPushButton> m_up;
    QPointer<QPushButton> m_stop;
};
