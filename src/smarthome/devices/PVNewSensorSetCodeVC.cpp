/*
 * Shows the first pairing guide, sends the pairing command that fits the device's kind and acts on
 * the gateway's answer. The main button starts the command through m_gate, and mqttAndLocal sorts
 * what comes back with answerOf. An accepted command takes sensors, infrared keys and scenes on to
 * the second page, while switches and curtains wait here on a timer. A created device or the end
 * of that wait leads to back, which picks the way out by kind. The device has to be set before the
 * view loads.
 */
#include "PVNewSensorSetCodeVC.h"

#include "PairingGuideView.h"
#include "PairingReturn.h"
#include "SmartHomeDeviceScenes.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "smarthome/pages/GatewayAct.h"
#include "smarthome/pages/GatewayStateRead.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "ui/Bootstrap.h"
#include "ui/StatusMessage.h"

#include <QPushButton>
#include <QTimer>

namespace {
const QString kPairedFlag = QStringLiteral("1");
constexpr int kGuideMargin = 20;
constexpr int kButtonHeight = 44;
// viewDidLoad gives the guide exactly this height, so the button and the row under it move along
// when the guide's container height changes.
constexpr int kButtonTop = PairingGuideView::kContainerHeight + 150;
constexpr int kRowTop = kButtonTop + kButtonHeight + 16;
constexpr int kRowHeight = 30;
const QColor kButtonColour(38, 166, 238);

QPushButton* linkButton(const QString& title, const char* name, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("color: #26a6ee; border: none;"));
    return button;
}
} // namespace

PVNewSensorSetCodeVC::PVNewSensorSetCodeVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewSensorSetCodeVC::~PVNewSensorSetCodeVC() = default;

// Builds the page, fills it and pushes it on the panel's own navigation stack. Without a page or a
// stack nothing is opened, and a page already built is deleted here because no stack has taken it
// over.
void PVNewSensorSetCodeVC::openFromPanel(ViewController* panel, const PVSHDevice::Ptr& device, Block block,
                                         const std::function<void(PVNewSensorSetCodeVC*)>& setUp) {
    NavigationController* nav = panel->navigationController();
    auto* page = qobject_cast<PVNewSensorSetCodeVC*>(Storyboard::instantiate(SharedScenes::kPairing));
    if (!page || !nav) {
        delete page;
        return;
    }
    // All inputs go in before the push, since viewDidLoad reads the device for the title, the
    // guide and the button row. setUp runs last, so it can still change what was set here.
    page->setDeviceMsg(device);
    page->setBlock(std::move(block));
    if (setUp) setUp(page);
    nav->pushViewController(page, true);
}

// Gives an empty string when there is no device, which lets callers compare kinds without a null
// check.
QString PVNewSensorSetCodeVC::kind() const {
    return m_deviceMsg ? m_deviceMsg->contrl_type() : QString();
}

void PVNewSensorSetCodeVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(m_deviceMsg ? m_deviceMsg->dev_name() : QString());
    const int width = view()->width();
    m_guide = new PairingGuideView(view());
    m_guide->setGeometry(0, 0, width, kButtonTop);
    m_addBtn = new QPushButton(view());
    m_addBtn->setObjectName(QStringLiteral("addBtnOutlet"));
    m_addBtn->setGeometry(kGuideMargin, kButtonTop, width - 2 * kGuideMargin, kButtonHeight);
    m_addBtn->setStyleSheet(QStringLiteral("color: white;"));
    Bootstrap::setBackgroundColor(m_addBtn, kButtonColour, Bootstrap::StateNormal);
    Bootstrap::addDefaultStyleWithHighlighted(m_addBtn, true, 3);
    m_skipBtn = linkButton(QStringLiteral("跳过"), "skipBtnOutlet", view());
    m_skipBtn->setGeometry(width / 2 - 80, kRowTop, 70, kRowHeight);
    m_line = new QWidget(view());
    m_line->setObjectName(QStringLiteral("lineImgOutlet"));
    m_line->setStyleSheet(QStringLiteral("background: #cccccc;"));
    m_line->setGeometry(width / 2, kRowTop + 7, 1, kRowHeight - 14);
    m_helpBtn = linkButton(QStringLiteral("帮助"), "helpBtnOutlet", view());
    m_helpBtn->setGeometry(width / 2 + 10, kRowTop, 70, kRowHeight);
    connect(m_addBtn, &QPushButton::clicked, this, [this] { sureBtnListern(m_addBtn); });
    connect(m_skipBtn, &QPushButton::clicked, this, [this] { skipBtnListern(m_skipBtn); });
    connect(m_helpBtn, &QPushButton::clicked, this, [this] { helpBtnListern(m_helpBtn); });

    const PairingGuide guide = m_deviceMsg ? PairingGuide::firstStep(*m_deviceMsg) : PairingGuide();
    m_guide->showGuide(guide);
    m_addBtn->setText(guide.buttonTitle);
    // A camera page keeps the help button alone in this row; helpBtnListern opens its page for
    // cameras and ignores other kinds.
    if (kind() == PairingKind::Camera) {
        m_skipBtn->hide();
        m_line->hide();
    }
    // Gives the gate a way to read this device's state from the gateway. A command whose answer
    // did not come may have been carried out all the same, so the state has to be learned anew.
    m_gate = new ActGate(this, [this](ActGate::Settled settled) {
        GatewayStateRead::ofDevice(this, m_deviceMsg, std::move(settled));
    });
}

void PVNewSensorSetCodeVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    ProgressHUD::dismiss(this);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void PVNewSensorSetCodeVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    // A wait left running would later show its time-out text and call back while another page is
    // in front.
    stopTimer();
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// A camera sends no command and opens its own adding page with the device's name. Sensors,
// switches and curtains send their id with key "1", infrared keys send m_infradeMsg as the key,
// and a common scene sends its id alone.
void PVNewSensorSetCodeVC::sureBtnListern(QAbstractButton* sender) {
    Q_UNUSED(sender);
    if (!m_deviceMsg) return;
    const QString type = kind();
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (type == PairingKind::Camera) {
        NavigationController* nav = navigationController();
        ViewController* page = Storyboard::instantiate(SmartHomeDeviceScenes::kCameraAdd);
        if (!page || !nav) {
            delete page;
            return;
        }
        if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page))
            inputs->setDeviceName(m_deviceMsg->dev_name());
        nav->pushViewController(page, true);
        return;
    }
    const bool device =
        type == ControlType::Sensor || type == ControlType::Switch || type == ControlType::Curtain;
    if (!device && type != ControlType::Infrared && type != ControlType::CommonScene) return;
    const QString id = m_deviceMsg->dev_id();
    // The check above has let through only devices, infrared and common scenes, so what is neither
    // of the first two is a scene.
    const bool scene = !device && type != ControlType::Infrared;
    const QString key = device ? QStringLiteral("1") : m_infradeMsg;
    // The id and key are captured by value, so the command keeps what was chosen at the press even
    // if it runs after this method has returned.
    const auto send = [codec, scene, id, key] {
        if (scene)
            codec->sceneConnectCode(id);
        else
            codec->handleAllDevice(id, key);
    };
    // The listed type is the answer this act expects: "SNC" for a scene, "HDD" for the rest. The
    // wait is noted only when the act starts, so a press that starts nothing leaves the earlier
    // m_commandWait in place for mqttAndLocal.
    if (GatewayAct::start(m_gate, {scene ? QStringLiteral("SNC") : QStringLiteral("HDD")}, send))
        m_commandWait = codec->currentWait();
}

// Skipping takes the same way out as back, so a panel's block is called here as well.
void PVNewSensorSetCodeVC::skipBtnListern(QAbstractButton* sender) {
    back(sender);
}

void PVNewSensorSetCodeVC::helpBtnListern(QAbstractButton* sender) {
    Q_UNUSED(sender);
    if (kind() != PairingKind::Camera) return;
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(SmartHomeDeviceScenes::kCameraMessages);
    if (!page || !nav) {
        delete page;
        return;
    }
    nav->pushViewController(page, true);
}

void PVNewSensorSetCodeVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    // Tested before the message is sorted, so the network text appears only for this page's own
    // command. A "NoAPReply" that belongs to another wait just dismisses the progress display
    // below.
    if (PVSHCommonMSg::endsWait(notification, m_commandWait)) {
        // The gateway did not answer the page's own command.
        StatusMessage::show(PVNewAPSetHomePageVC::kCheckNetwork);
        return;
    }
    const Answer answer = answerOf(message);
    if (answer == Answer::NoAnswer) {
        ProgressHUD::dismiss(this);
        return;
    }
    if (answer == Answer::Ignored) return;
    SmartHomePageSupport::showAnswerText(message);
    if (answer == Answer::Created) {
        // The device was created, whatever "RS" says; a panel's second key relies on the second step.
        if (m_isDuimaFlag == kPanelFlag) return;
        m_isDuimaFlag = kPairedFlag;
        Timer::after(kMoveOnDelay, this, [this] { back(nullptr); });
        return;
    }
    // A refusal ends here: its text has been shown, and the page stays open for another press.
    if (answer != Answer::Taken) return;
    const QString kindNow = kind();
    if (kindNow == ControlType::Sensor || kindNow == ControlType::CommonScene ||
        kindNow == ControlType::Infrared) {
        Timer::after(kMoveOnDelay, this, [this] { openSecondStep(); });
        return;
    }
    // Switches and curtains have no second step, so the wait for "CRE" runs on this page.
    startTimer();
}

// "CRE" is sorted out before "RS" is read, so it gives Created even with a failing code. "HDD"
// with "RS" "200" gives Taken, the same type with a failing code gives Refused, and "NTC" is
// Ignored on this page.
PVNewSensorSetCodeVC::Answer PVNewSensorSetCodeVC::answerOf(const QVariantMap& message) {
    const QString type = Values::text(message, "MT");
    if (type == QLatin1String("NoAPReply")) return Answer::NoAnswer;
    static const QStringList handled{QStringLiteral("HDD"), QStringLiteral("HDS"), QStringLiteral("SNC"),
                                     QStringLiteral("CRE")};
    if (!handled.contains(type)) return Answer::Ignored;
    if (type == QLatin1String("CRE")) return Answer::Created;
    return SmartHomePageSupport::isSuccess(Values::text(message, "RS")) ? Answer::Taken : Answer::Refused;
}

void PVNewSensorSetCodeVC::openSecondStep() {
    StoryboardSegue::performSegueWithIdentifier(this, kSecondStepSegue, this);
}

// Hands the device over ahead of the second page's viewDidLoad, which reads it once for its title
// and guide.
void PVNewSensorSetCodeVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    if (segue.identifier() != kSecondStepSegue) return;
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(segue.destinationViewController()))
        inputs->setDeviceMsg(m_deviceMsg);
}

void PVNewSensorSetCodeVC::startTimer() {
    // A second accepted answer restarts the full wait; without this stop the earlier timer would
    // still fire at its own time.
    stopTimer();
    m_timer = Timer::answerTimer(kPairingWait, true, this, [this] { timeOverControl(); });
}

void PVNewSensorSetCodeVC::stopTimer() {
    delete m_timer;
}

void PVNewSensorSetCodeVC::timeOverControl() {
    // This runs from the timer's own callback, so the timer is released later instead of through
    // stopTimer, whose immediate delete would destroy it while it is still signalling.
    if (m_timer) m_timer->deleteLater();
    m_timer = nullptr;
    StatusMessage::show(kTimeOutText);
    Timer::after(kMoveOnDelay, this, [this] { back(nullptr); });
}

// Infrared and curtain pages go back exactly one page, to the panel that opened them. Other kinds
// return to the page that owns the device, or go back one page when that does not succeed.
void PVNewSensorSetCodeVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    const QString type = kind();
    if (type == ControlType::Infrared || type == ControlType::Curtain) {
        // The block runs before the page leaves the stack, so the panel has the flag by the time
        // it shows again. The second step's own back skips this method and sets the panel's flag
        // directly.
        if (m_block) {
            m_isDuimaFlag = kPanelFlag;
            m_block(m_isDuimaFlag);
        }
        PairingReturn::backOnePage(this);
        return;
    }
    if (!PairingReturn::popBackTo(this, PairingReturn::ownerPages(this, type, QString())))
        PairingReturn::backOnePage(this);
}
