/*
 * Shows what to do on the device, then waits for a gateway report that ends the pairing or for the
 * timer to run out. viewDidLoad starts that wait, while the gateway's messages are observed from
 * viewWillAppear to viewWillDisappear. Both endings go through back after a short delay, and back
 * uses m_isDuimaFlag to tell an infrared panel which of them happened. The device has to be set
 * before the view loads, because the title and the guide are taken from it there.
 */
#include "PVNewSensorSetCodeSecondVC.h"

#include "PVNewSensorSetCodeVC.h"
#include "PairingGuideView.h"
#include "PairingReturn.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/services/AnimatedImageView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "ui/StatusMessage.h"

#include <QTimer>

namespace {
constexpr int kTimeSize = 80;
// The guide is given this same height, so the countdown picture starts right at its lower edge.
constexpr int kTimeTop = PairingGuideView::kContainerHeight + 150;
} // namespace

PVNewSensorSetCodeSecondVC::PVNewSensorSetCodeSecondVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewSensorSetCodeSecondVC::~PVNewSensorSetCodeSecondVC() = default;

void PVNewSensorSetCodeSecondVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(m_deviceMsg ? m_deviceMsg->dev_name() : QString());
    const int width = view()->width();
    m_guide = new PairingGuideView(view());
    m_guide->setGeometry(0, 0, width, kTimeTop);
    m_timeImg = new AnimatedImageView(view());
    m_timeImg->setObjectName(QStringLiteral("timeImgOutlet"));
    m_timeImg->setGeometry((width - kTimeSize) / 2, kTimeTop, kTimeSize, kTimeSize);
    m_timeImg->setAnimatedImageNamed(kCountdownPicture);
    if (m_deviceMsg) m_guide->showGuide(PairingGuide::secondStep(*m_deviceMsg));
    stopTimer();
    m_timer = Timer::answerTimer(kPairingWait, true, this, [this] { timeOverControl(); });
}

void PVNewSensorSetCodeSecondVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    ProgressHUD::dismiss(this);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Both notification names feed one handler, so a report counts the same whichever of them
    // brings it.
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void PVNewSensorSetCodeSecondVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
    stopTimer();
}

void PVNewSensorSetCodeSecondVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    // The text is shown before the pairing check, so a refusal reaches the person too.
    if (!Values::text(message, "TT").isEmpty()) SmartHomePageSupport::showAnswerText(message);
    if (!pairedBy(message)) return;
    // Set before the delay, so leaving by hand during that half second still reports "1" to an
    // infrared panel.
    m_isDuimaFlag = QStringLiteral("1");
    Timer::after(kMoveOnDelay, this, [this] { back(nullptr); });
}

// "NTC" with "RS" "200" ends the pairing; "HDD" with "200" does not.
bool PVNewSensorSetCodeSecondVC::pairedBy(const QVariantMap& message) {
    const QString type = Values::text(message, "MT");
    return SmartHomePageSupport::isSuccess(Values::text(message, "RS")) &&
           (type == QLatin1String("CRE") || type == QLatin1String("NTC"));
}

void PVNewSensorSetCodeSecondVC::timeOverControl() {
    stopTimer();
    StatusMessage::show(PVNewSensorSetCodeVC::kTimeOutText);
    Timer::after(kMoveOnDelay, this, [this] { back(nullptr); });
}

void PVNewSensorSetCodeSecondVC::stopTimer() {
    // Deletion is deferred because timeOverControl comes here from the timer's own callback.
    // Clearing the pointer makes isWaiting false at once.
    if (m_timer) m_timer->deleteLater();
    m_timer = nullptr;
}

void PVNewSensorSetCodeSecondVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    stopTimer();
    const QList<ViewController*> owners =
        m_deviceMsg ? PairingReturn::ownerPages(this, m_deviceMsg->contrl_type(), m_deviceMsg->dev_type())
                    : QList<ViewController*>();
    if (owners.isEmpty()) {
        PairingReturn::backOnePage(this);
        return;
    }
    // m_deviceMsg is set from here on, since without a device the owner list is empty and the
    // method has returned.
    const QString kind = m_deviceMsg->contrl_type();
    if (kind == ControlType::Infrared || kind == ControlType::Curtain) {
        // After a time-out an infrared panel gets "0", but a curtain panel still gets "1".
        const QString flag = kind == ControlType::Curtain || m_isDuimaFlag == QLatin1String("1")
                                 ? QStringLiteral("1")
                                 : QStringLiteral("0");
        for (ViewController* panel : owners)
            if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(panel)) inputs->setIsDuimaFlag(flag);
    }
    PairingReturn::popBackTo(this, owners);
}
