#pragma once

#include "gateway/SmartHomePageInputs.h"
#include "shell/PVBaseViewController.h"

#include "PairingGuideView.h"

#include <QPointer>
#include <QString>

class QTimer;
struct Notification;

// The second step of a pairing ("PVNewSensorSetCodeSecondVC" of "NewSmartHomeStoryboard", opened
// by the pairing page once the gateway accepted its command for a sensor, an infrared key or a
// scene key): what to do on the device now, a countdown picture, and a wait of up to 15 s for the
// gateway's report ("CRE" or "NTC" with "RS" "200" or "201"). It sends nothing. Every message's
// "TT" is shown. On a report (0.5 s later) or when the time is up ("对码超时", 0.5 s later) it
// goes straight back to the page that owns the device, past the pairing page: the sensor list, the
// room device list, the infrared panel of the device's type (whose pairing flag becomes "1" after
// a report, else "0"), the curtain panel (flag "1") or the scene list. When the stack holds no such page it
// goes back one page; a page already off the stack does nothing.
class PVNewSensorSetCodeSecondVC final : public PVBaseViewController, public SmartHomePageInputs {
    Q_OBJECT
public:
    static inline const QString kCountdownPicture = QStringLiteral("SH_timeGif.gif");
    static constexpr double kPairingWait = 15;
    static constexpr double kMoveOnDelay = 0.5;

    // Whether a gateway message ends the pairing: a device created or announced ("CRE", "NTC")
    // with "RS" "200" or "201".
    static bool pairedBy(const QVariantMap& message);

    explicit PVNewSensorSetCodeSecondVC(QObject* parent = nullptr);
    ~PVNewSensorSetCodeSecondVC() override;

    void setDeviceMsg(const PVSHDevice::Ptr& device) override { m_deviceMsg = device; }
    PVSHDevice::Ptr deviceMsg() const { return m_deviceMsg; }
    // Unset until a report, then "1".
    QString isDuimaFlag() const { return m_isDuimaFlag; }

    PairingGuideView* guideView() const { return m_guide; }
    AnimatedImageView* timeImgOutlet() const { return m_timeImg; }
    bool isWaiting() const { return !m_timer.isNull(); }

    void back(QAbstractButton* sender) override;
    void timeOverControl();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void mqttAndLocal(const Notification& notification);
    void stopTimer();

    PVSHDevice::Ptr m_deviceMsg;
    QString m_isDuimaFlag;
    QPointer<QTimer> m_timer;
    QPointer<PairingGuideView> m_guide;
    QPointer<AnimatedImageView> m_timeImg;
};
