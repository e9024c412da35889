/*
 * Drives a curtain from three buttons and a slider, sending one value per action and moving the
 * slider when the gateway accepts a button action. Every action ends in act(), which records the
 * value, then opens the pairing page or starts a gateway act. The answer arrives as a notification
 * while the page is on screen and passes through mqttAndLocal to answered(). There sliderAfter
 * decides from the recorded value and direction whether the slider moves, so both must be set
 * before the answer is handled.
 */
#include "PVCurtainVC.h"

#include "PVNewSensorSetCodeVC.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/views/Image.h"
#include "smarthome/pages/GatewayAct.h"
#include "smarthome/pages/GatewayStateRead.h"
#include "smarthome/pages/SmartHomePageSupport.h"

#include <QPushButton>
#include <cmath>

namespace {
const QString kNotPairedFlag = QStringLiteral("0");
constexpr int kControlMargin = 30;
constexpr int kControlTop = 60;
constexpr int kButtonSize = 70;
constexpr int kSliderTop = 150;
constexpr int kSliderHeight = 40;

QPushButton* roundButton(const QString& title, const char* name, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    // The radius of 35 is half of kButtonSize, which makes the square button a circle; change the
    // two together.
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #f08c2e; border-radius: 35px; "
                                         "color: #f08c2e; background: white; }"
                                         "QPushButton:pressed { background: #fde9d6; }"));
    return button;
}
} // namespace

PVCurtainVC::PVCurtainVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVCurtainVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    const QString name = m_selectDev ? m_selectDev->dev_name() : QString();
    setTitle(name);
    m_directionUp = false;
    const int width = view()->width();
    m_controlView = new QWidget(view());
    m_controlView->setObjectName(QStringLiteral("controlView"));
    m_controlView->setGeometry(0, kControlTop, width, kSliderTop + kSliderHeight + kControlMargin);
    // Four equal gaps surround the three buttons: at a width of 375, (375 - 210) / 4 gives 41, so
    // they start at 41, 152 and 263, in the order down, stop, up.
    const int gap = (width - 3 * kButtonSize) / 4;
    m_down = roundButton(QStringLiteral("关"), "curtainDownButton", m_controlView);
    m_up = roundButton(QStringLiteral("开"), "curtainUpButton", m_controlView);
    m_stop = roundButton(QStringLiteral("暂停"), "curtainStopButton", m_controlView);
    m_down->setGeometry(gap, 0, kButtonSize, kButtonSize);
    m_stop->setGeometry(2 * gap + kButtonSize, 0, kButtonSize, kButtonSize);
    m_up->setGeometry(3 * gap + 2 * kButtonSize, 0, kButtonSize, kButtonSize);
    connect(m_down, &QPushButton::clicked, this, [this] { curtainDown(m_down); });
    connect(m_up, &QPushButton::clicked, this, [this] { curtainUp(m_up); });
    connect(m_stop, &QPushButton::clicked, this, [this] { curtainStop(m_stop); });

    m_slider = new Slider(m_controlView);
    m_slider->setObjectName(QStringLiteral("sliderOutlet"));
    m_slider->setGeometry(kControlMargin, kSliderTop, width - 2 * kControlMargin, kSliderHeight);
    m_slider->setMinimumValue(kMinimum);
    m_slider->setMaximumValue(kMaximum);
    m_slider->setValue(kMinimum);
    // The value is reported while the thumb is still moving. Those reports go to ssliderClick,
    // which only records; the send waits for touchUpInside.
    m_slider->setContinuous(true);
    for (int state : {int(Slider::Normal), int(Slider::Highlighted)}) {
        m_slider->setMinimumTrackImage(Image::named(QStringLiteral("SH_curtainchengse_slider")), state);
        m_slider->setMaximumTrackImage(Image::named(QStringLiteral("SH_curtainhuise_slider")), state);
        m_slider->setThumbImage(Image::named(QStringLiteral("SH_curtainyuanSlider")), state);
    }
    connect(m_slider, &Slider::touchUpInside, this, [this] { sliderDragUp(m_slider); });
    connect(m_slider, &Slider::valueChanged, this, [this] { ssliderClick(m_slider); });
    // When the gate needs the state settled, the device is looked up at that moment, so it is the
    // one currently selected.
    m_gate = new ActGate(this, [this](ActGate::Settled settled) {
        GatewayStateRead::ofDevice(this, m_selectDev, std::move(settled));
    });
}

void PVCurtainVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    ProgressHUD::dismiss(this);
    SmartHomePageSupport::slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void PVCurtainVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVCurtainVC::curtainDown(QAbstractButton* sender) {
    Q_UNUSED(sender);
    // Set before act(), because answered() reads the direction to choose the slider's end.
    m_directionUp = false;
    act(QStringLiteral("1"), {kNotPairedFlag});
}

void PVCurtainVC::curtainUp(QAbstractButton* sender) {
    Q_UNUSED(sender);
    m_directionUp = true;
    act(QStringLiteral("2"), {kNotPairedFlag});
}

// Leaves the direction as it was, so an accepted stop puts the slider at the end belonging to the
// last up or down. It is also the one action that pairs on kPanelFlag.
void PVCurtainVC::curtainStop(QAbstractButton* sender) {
    Q_UNUSED(sender);
    act(QStringLiteral("3"), {kNotPairedFlag, PVNewSensorSetCodeVC::kPanelFlag});
}

void PVCurtainVC::sliderDragUp(Slider* sender) {
    // Cuts the fraction off instead of rounding: 21.9 is sent as "21".
    act(QString::number(int(std::trunc(sender->value()))), {kNotPairedFlag});
}

void PVCurtainVC::ssliderClick(Slider* sender) {
    // Overwrites the value recorded by the last button, so once the slider has moved, a late
    // answer to that button is read as a slider answer and moves nothing.
    m_sliderValueStr = QString::number(int(std::trunc(sender->value())));
}

void PVCurtainVC::act(const QString& value, const QStringList& pairWith) {
    // Recorded even when no device is set or the pairing page opens instead of a send.
    m_sliderValueStr = value;
    if (!m_selectDev) return;
    // An unset flag never calls for pairing; the action is then sent.
    if (!m_isDuimaFlag.isNull() && pairWith.contains(m_isDuimaFlag)) {
        const QPointer<PVCurtainVC> self(this);
        PVNewSensorSetCodeVC::openFromPanel(this, m_selectDev, [self](const QString& flag) {
            if (self) self->setIsDuimaFlag(flag);
        });
        return;
    }
    // The lambda owns copies of the id and value, so dragging the slider before the act runs does
    // not alter what is sent.
    GatewayAct::start(
        m_gate, {QStringLiteral("HDD")},
        [id = m_selectDev->dev_id(), value = m_sliderValueStr] {
            PVSHCommonMSg::share()->handleAllDevice(id, value);
        },
        {}, GatewayAct::Wait::Plain);
}

void PVCurtainVC::mqttAndLocal(const Notification& notification) {
    const QString type = Values::text(notification.userInfo, "MT");
    // Without an answer the wait, which the resident cannot cancel, ends all the same.
    if (type == QLatin1String("NoAPReply")) {
        ProgressHUD::dismiss(this);
        return;
    }
    if (type != QLatin1String("HDD")) return;
    // The message is copied because the notification is only lent for this call, while the answer
    // is handled later from a zero-delay timer. The page may close in between, hence the guarded
    // pointer.
    const QVariantMap message = notification.userInfo;
    const QPointer<PVCurtainVC> self(this);
    Timer::after(0, this, [self, message] {
        if (self) self->answered(message);
    });
}

// Button values run from 1 to 3 and slider values from 17 to 25, so the limit of 9 tells them
// apart. An accepted "2" with directionUp true gives 25; an accepted "21" gives no position. Text
// that is not a number reads as 0 and so counts as a button action.
std::optional<float> PVCurtainVC::sliderAfter(const QVariantMap& answer, const QString& sliderValue,
                                              bool directionUp) {
    // A button action ("1" to "3"), not the slider's own value.
    if (!SmartHomePageSupport::isSuccess(Values::text(answer, "RS")) || sliderValue.toInt() > 9) return {};
    return directionUp ? kMaximum : kMinimum;
}

void PVCurtainVC::answered(const QVariantMap& message) {
    SmartHomePageSupport::showAnswerText(message);
    const std::optional<float> position = sliderAfter(message, m_sliderValueStr, m_directionUp);
    // No position means the slider stays where the finger left it; the text has been shown in
    // either case.
    if (position && m_slider) m_slider->setValue(*position);
}
