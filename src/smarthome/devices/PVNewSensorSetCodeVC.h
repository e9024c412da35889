#pragma once

#include "gateway/SmartHomePageInputs.h"
#include "shell/PVBaseViewController.h"

#include "PairingGuideView.h"
#include "platform/ui/navigation/StoryboardSegue.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>

class ActGate;
class QTimer;
struct Notification;

// The pairing page ("PVNewSensorSetCodeVC" of "NewSmartHomeStoryboard"): the one page that pairs
// every kind of device with the gateway, chosen by the record's control type: security sensors
// ("6"), switches ("3"), infrared keys ("2"), curtains ("5"), scene keys ("1") and cameras ("100",
// which only hands over to the camera's add page).
//
// The confirmation button sends "HDD" (sensor, switch, curtain: "HN" "1"; infrared key: the key's
// number) or "SNC" (scene key). Once the gateway accepts, a sensor, an infrared key or a scene key
// goes on to the second step 0.5 s later (once); a switch or a curtain waits up to 15 s (again
// from each acceptance) for the gateway's "CRE", then leaves 0.5 s later, or says "对码超时" and
// leaves. "CRE" is not heeded while the pairing flag is "2". No answer in time to the page's own
// command says "请检查网络连接". The command is an act through the page's gate (ActGate,
// GatewayAct): one whose answer did not come, was cancelled or was refused has the page read the
// device's room again (GatewayStateRead::ofDevice) before the confirmation sends again.
//
// Leaving (back, skip, time-out, "CRE") goes back to the page that owns the device: the sensor
// list, the room device list, the scene list; for an infrared key or a curtain the panel gets "2"
// through the block and one page is popped. When the stack holds no page to go back to (or a panel
// gave no block, or the kind is unknown) the page goes back one page, so that it can always be left.
class PVNewSensorSetCodeVC final : public PVBaseViewController,
                                   public SmartHomePageInputs,
                                   public StoryboardSegue::Source {
    Q_OBJECT
public:
    using Block = std::function<void(const QString& flag)>;

    static inline const QString kSecondStepSegue = QStringLiteral("sensorSetCodeVCToSensorSetCodeSecondVC");
    static inline const QString kTimeOutText = QStringLiteral("对码超时");
    // The pairing flag of a panel that opened the page (see openFromPanel).
    static inline const QString kPanelFlag = QStringLiteral("2");
    // Seconds: the wait for the device, the pause before the next page.
    static constexpr double kPairingWait = 15;
    static constexpr double kMoveOnDelay = 0.5;

    explicit PVNewSensorSetCodeVC(QObject* parent = nullptr);
    ~PVNewSensorSetCodeVC() override;

    // A panel opens the page from the storyboard for its device, with the block that sets the
    // panel's flag (`setUp` fills in the rest) and pushes it; nothing without a navigation stack.
    // What a gateway message means to the page (the wait for its own command aside): a missing
    // answer ("NoAPReply") closes the busy indicator; an answer to pairing ("HDD", "HDS", "SNC",
    // "CRE") shows its text and, for "CRE", tells the device was created whatever "RS" says, and
    // for the others tells the gateway took it ("RS" "200" or "201") or not; any other message is
    // not heeded.
    enum class Answer { Ignored, NoAnswer, Refused, Taken, Created };
    static Answer answerOf(const QVariantMap& message);

    static void openFromPanel(ViewController* panel, const PVSHDevice::Ptr& device, Block block,
                              const std::function<void(PVNewSensorSetCodeVC*)>& setUp = {});

    void setDeviceMsg(const PVSHDevice::Ptr& device) override { m_deviceMsg = device; }
    PVSHDevice::Ptr deviceMsg() const { return m_deviceMsg; }
    // Stored and not read.
    void setDuimaType(const QString& type) override { m_duimaType = type; }
    QString duimaType() const { return m_duimaType; }
    void setIsDuimaFlag(const QString& flag) override { m_isDuimaFlag = flag; }
    QString isDuimaFlag() const { return m_isDuimaFlag; }
    // Infrared keys: the key number to learn ("40").
    void setInfradeMsg(const QString& key) { m_infradeMsg = key; }
    QString infradeMsg() const { return m_infradeMsg; }
    // Infrared keys and curtains: told the pairing flag when the page goes back to the panel.
    void setBlock(Block block) { m_block = std::move(block); }

    PairingGuideView* guideView() const { return m_guide; }
    // The confirmation button (also sureBtnOutlet: one button, styled and titled by kind).
    QPushButton* addBtnOutlet() const { return m_addBtn; }
    QPushButton* sureBtnOutlet() const { return m_addBtn; }
    QPushButton* skipBtnOutlet() const { return m_skipBtn; }
    QPushButton* helpBtnOutlet() const { return m_helpBtn; }
    QWidget* lineImgOutlet() const { return m_line; }
    bool isWaitingForDevice() const { return !m_timer.isNull(); }

    void sureBtnListern(QAbstractButton* sender);
    void skipBtnListern(QAbstractButton* sender);
    void helpBtnListern(QAbstractButton* sender);
    void back(QAbstractButton* sender) override;
    void timeOverControl();

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString kind() const;
    void mqttAndLocal(const Notification& notification);
    void startTimer();
    void stopTimer();
    void openSecondStep();

    QPointer<ActGate> m_gate;
    PVSHDevice::Ptr m_deviceMsg;
    QString m_duimaType;
    QString m_isDuimaFlag;
    QString m_infradeMsg;
    Block m_block;
    // The codec's wait of the page's latest command (0: none sent).
    quint64 m_commandWait = 0;
    QPointer<QTimer> m_timer;
    QPointer<PairingGuideView> m_guide;
    QPointer<QPushButton> m_addBtn;
    QPointer<QPushButton> m_skipBtn;
    QPointer<QPushButton> m_helpBtn;
    QPointer<QWidget> m_line;
};
