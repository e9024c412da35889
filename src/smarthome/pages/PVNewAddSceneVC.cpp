#include "PVNewAddSceneVC.h"

#include "GatewayStateRead.h"
#include "PVNewChooseLinkageSceneAnFangDeviceVC.h"
#include "PVNewDefineTimeSceneRepeatVC.h"
#include "PVNewSceneListTVC.h"
#include "SmartHomeNameRule.h"
#include "SmartHomePageSupport.h"
#include "SmartHomePagesScenes.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "ui/Bootstrap.h"
#include "ui/StatusMessage.h"

using namespace SmartHomePageSupport;

namespace {
const QString kSceneTypes[] = {ControlType::CommonScene, ControlType::TimedScene, ControlType::LinkageScene};
// The kind buttons' backgrounds, chosen and not, and the variable area's height, by kind.
const char* const kChosenImages[] = {"SH_addCommonChoose", "SH_addDefineTimeChoose", "SH_addLinkageChoose"};
const char* const kOtherImages[] = {"SH_addCommonNoChoose", "SH_addDefineTimeNoChoose",
                                    "SH_addLinkageNoChoose"};
constexpr int kKebianHeights[] = {50, 100, 50};
const QStringList kSaveAnswers{"ADS", "MDS", "MTL", "ATL", "MAL", "AAL"};

// A number of the time labels: two digits at least.
QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

PVSHCommonMSg* codec() {
    return PVSHCommonMSg::share();
}

// What the scene list tells of a scene's save: its kind, name and icon, and the kind's settings
// (a common scene's delay, a timed scene's time and days, a linkage scene's trigger sensor).
QStringList savedFields(const PVSHScene& scene) {
    QStringList fields{scene.scene_type(), scene.scene_name(), scene.scene_icon()};
    if (scene.scene_type() == ControlType::CommonScene)
        fields << scene.scene_delay();
    else if (scene.scene_type() == ControlType::TimedScene)
        fields << scene.timer_time() << scene.period();
    else if (scene.scene_type() == ControlType::LinkageScene)
        fields << scene.security_dev_id();
    return fields;
}
} // namespace

PVNewAddSceneVC::PVNewAddSceneVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
    setTitle(PVNewSceneListTVC::kAddSceneTitle);
}

PVNewAddSceneVC::~PVNewAddSceneVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAddSceneVC::registerSegues() {
    StoryboardSegue::registerSegue(kToRepeat, SmartHomePagesScenes::kRepeatDays);
    StoryboardSegue::registerSegue(kToTrigger, SmartHomePagesScenes::kLinkageSensor);
    StoryboardSegue::registerSegue(kToMembers, SmartHomePagesScenes::kSceneMembers);
}

// --- loading ---------------------------------------------------------------------------------------

void PVNewAddSceneVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_iconGrid->setBackgroundColor(Qt::transparent);
    m_memberGrid->setBackgroundColor(Qt::transparent);
    Bootstrap::addDefaultStyleWithHighlighted(m_delayCancel, true, 2, QColor());
    Bootstrap::addDefaultStyleWithHighlighted(m_timeCancel, true, 2, QColor());
    m_kebianViews.at(Common)->raise();
    m_kebianFront = Common;
    m_kebianViewHeight = kKebianHeights[Common];
    m_delayTable->setSeparatorStyle(TableView::SeparatorStyle::None);

    m_delayChoices = {kNow, QStringLiteral("20s"), QStringLiteral("40s"), kOtherDelay};
    m_hourChoices.clear();
    for (int hour = 0; hour < 24; ++hour)
        m_hourChoices << twoDigits(hour);
    m_minuteChoices.clear();
    for (int minute = 0; minute < 60; ++minute)
        m_minuteChoices << twoDigits(minute);
    m_repeatFlags = std::make_shared<QStringList>(QStringList(7, QStringLiteral("0")));
    m_liandongAnfangDevice = std::make_shared<PVSHDevice>();
    m_addSceneBtnOutlet->setText(QStringLiteral("保存"));

    if (m_anfangDevice) {
        controlChooseScene(Linkage);
        m_oldAnfangEquipmentID = m_anfangDevice->dev_id();
        m_sensorLabel->setText(Foundation::formatted(kSensorLabel, {m_anfangDevice->dev_name()}));
        m_liandongAnfangDevice->setDev_name(m_anfangDevice->dev_name());
        m_liandongAnfangDevice->setDev_id(m_anfangDevice->dev_id());
    } else if (m_scene) {
        const QString type = m_scene->scene_type();
        if (type == ControlType::CommonScene) {
            controlChooseScene(Common);
            // A scene without a delay runs at once, like "0".
            const QString delay = m_scene->scene_delay();
            m_delayLabel->setText(delay.isEmpty() || delay == QLatin1String("0")
                                      ? kNow
                                      : Foundation::formatted(QStringLiteral("%@s"), {delay}));
        } else if (type == ControlType::TimedScene) {
            controlChooseScene(Timed);
            *m_repeatFlags = codec()->timeProidNumToWeekToEditScene(m_scene->period());
            m_repeatLabel->setText(codec()->timePriodArrToWeek(*m_repeatFlags));
            const int minutes = m_scene->timer_time().toInt();
            m_hourLabel->setText(twoDigits(minutes / 60));
            m_minuteLabel->setText(twoDigits(minutes % 60));
        } else if (type == ControlType::LinkageScene) {
            controlChooseScene(Linkage);
            m_oldAnfangEquipmentID = m_scene->security_dev_id();
            m_sensorLabel->setText(Foundation::formatted(kSensorLabel, {m_scene->security_dev_name()}));
            m_liandongAnfangDevice->setDev_name(m_scene->security_dev_name());
            m_liandongAnfangDevice->setDev_id(m_scene->security_dev_id());
            m_linkageAnFangDevice = m_liandongAnfangDevice;
        }
        setTitle(Foundation::formatted(QStringLiteral("%@[修改]"), {m_scene->scene_name()}));
        m_sceneDeviceArr = m_scene->sceneDeviceArr() ? *m_scene->sceneDeviceArr() : PVSHDevice::List();
        sceneDeviceGetMsg();
        m_selectedIconIndex = m_scene->scene_icon().toInt();
        m_nameField->setText(m_scene->scene_name());
    } else {
        initSceneImg(Common);
        m_repeatLabel->setText(kNever);
        m_sceneDeviceArr.clear();
        m_selectedIconIndex = 0;
        m_sceneKind = Common;
        setTitle(PVNewSceneListTVC::kAddSceneTitle);
        controlChooseScene(Common);
    }

    m_iconGrid->setDataSource(this);
    m_iconGrid->setDelegate(this);
    m_memberGrid->setDataSource(this);
    m_memberGrid->setDelegate(this);
    m_delayTable->setDataSource(this);
    m_delayTable->setDelegate(this);
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    reloadIconGrid();
    reloadMemberGrid();
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readScenes(std::move(settled)); },
        PVNewAPSetHomePageVC::kCheckNetwork);
    TextInputMode::watch(m_nameField);
    QObject::connect(m_nameField, &QLineEdit::textEdited, this, [this] { textFiledEditChanged(); });
}

void PVNewAddSceneVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    slidePanel(m_delayPanel, &m_delayPanelLocation, kPanelHidden);
    slidePanel(m_timePanel, &m_timePanelLocation, kPanelHidden);
}

void PVNewAddSceneVC::viewDidAppear(bool animated) {
    PVBaseViewController::viewDidAppear(animated);
    if (m_saved) back(nullptr);
}

void PVNewAddSceneVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAddSceneVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- kinds and icons ------------------------------------------------------------------------------

void PVNewAddSceneVC::controlChooseScene(int kind) {
    if (kind >= Common && kind <= Linkage) {
        m_kindImages.clear();
        for (int k = Common; k <= Linkage; ++k) {
            const QString image = QLatin1String(k == kind ? kChosenImages[k] : kOtherImages[k]);
            m_kindImages << image;
            Bootstrap::setBackgroundImage(m_kindButtons.at(k), Image::named(image), Bootstrap::StateNormal);
            m_kindMarks.at(k)->setVisible(k == kind);
        }
        m_kebianViews.at(kind)->raise();
        m_kebianFront = kind;
        m_kebianViewHeight = kKebianHeights[kind];
    }
    m_sceneKind = kind;
    m_selectedIconIndex = 0;
    initSceneImg(kind);
    layoutContent();
}

void PVNewAddSceneVC::initSceneImg(int kind) {
    m_sceneIconNames.clear();
    switch (kind) {
    case Common:
        for (int i = 0; i < 7; ++i)
            m_sceneIconNames << QStringLiteral("SH_addCommonScene_%1").arg(i);
        break;
    case Timed:
        for (int i = 0; i < 4; ++i)
            m_sceneIconNames << QStringLiteral("SH_addDefineTimeScene_%1_on").arg(i);
        break;
    case Linkage:
        for (int i = 0; i < 7; ++i)
            m_sceneIconNames << QStringLiteral("SH_addLinkageScene_%1_on").arg(i);
        break;
    default:
        break;
    }
}

void PVNewAddSceneVC::chooseKind(int kind) {
    if (m_anfangDevice && kind != Linkage) {
        StatusMessage::show(Foundation::formatted(kSensorScene, {m_anfangDevice->dev_name()}));
        return;
    }
    if (m_scene) {
        if (m_scene->scene_type() != kSceneTypes[kind]) StatusMessage::show(kKindFixed);
        return;
    }
    controlChooseScene(kind);
    reloadIconGrid();
    m_sceneDeviceArr.clear();
    reloadMemberGrid();
}

void PVNewAddSceneVC::commonSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseKind(Common);
}

void PVNewAddSceneVC::defineTimeSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseKind(Timed);
}

void PVNewAddSceneVC::linkageSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseKind(Linkage);
}

void PVNewAddSceneVC::linkageChooseDeviceBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    if (m_anfangDevice) {
        StatusMessage::show(Foundation::formatted(kSensorScene, {m_anfangDevice->dev_name()}));
        return;
    }
    StoryboardSegue::performSegueWithIdentifier(this, kToTrigger, this);
}

void PVNewAddSceneVC::defineTimeChooseRepeatBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    StoryboardSegue::performSegueWithIdentifier(this, kToRepeat, this);
}

void PVNewAddSceneVC::textFiledEditChanged() {
    SmartHomeNameRule::textFiledEditChanged(m_nameField, SmartHomeNameRule::Notice::DeleteImage);
}

// --- saving ---------------------------------------------------------------------------------------

void PVNewAddSceneVC::addSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    if (m_saved || m_saving) return;
    const QString refusal = saveRefusal();
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    const QPointer<PVNewAddSceneVC> self(this);
    GatewayAct::start(
        m_gate, kSaveAnswers, [this] { sendSave(); },
        [self](GatewayAct::Outcome outcome, const QVariantMap&) {
            if (self) self->saveEnded(outcome);
        });
}

QString PVNewAddSceneVC::saveRefusal() const {
    const QString name = m_nameField->text();
    const QString refusal = SmartHomeNameRule::refusal(name, kEnterName, kInvalidName);
    if (!refusal.isEmpty()) return refusal;
    if (m_sceneKind == Common && m_delayLabel->text() == kChooseDelay) return kChooseDelay;
    if (m_sceneKind == Linkage && m_liandongAnfangDevice->dev_name().isEmpty()) return kChooseTrigger;
    if (m_sceneDeviceArr.isEmpty()) return kChooseMembers;
    return {};
}

PVSHScene::Ptr PVNewAddSceneVC::sceneToSave(const QString& name) const {
    PVSHScene::Ptr scene = m_scene ? m_scene : std::make_shared<PVSHScene>();
    scene->setScene_name(name);
    scene->setScene_icon(QString::number(m_selectedIconIndex));
    // A new scene's room is the scene room.
    if (!m_scene) scene->setClass_id(RoomType::SceneRoom);
    return scene;
}

void PVNewAddSceneVC::sendSave() {
    const PVSHScene::Ptr scene = sceneToSave(m_nameField->text());
    switch (m_sceneKind) {
    case Common: {
        // "立即" is 0 s; the seconds are the label without its "s".
        QString delay = m_delayLabel->text() == kNow ? QStringLiteral("0s") : m_delayLabel->text();
        delay.chop(1);
        scene->setScene_delay(delay);
        break;
    }
    case Timed:
        scene->setTimer_time(
            QString::number(m_hourLabel->text().toInt() * 60 + m_minuteLabel->text().toInt()));
        scene->setPeriod(codec()->timeSceneArrToNum(*m_repeatFlags));
        break;
    case Linkage:
        scene->setSecurity_dev_id(m_liandongAnfangDevice->dev_id());
        scene->setSecurity_dev_name(m_liandongAnfangDevice->dev_name());
        break;
    default:
        break;
    }
    PVSHScene sent = *scene;
    sent.setScene_type(kSceneTypes[m_sceneKind]);
    m_sentFields = savedFields(sent);
    m_sentId = m_scene ? m_scene->scene_id() : QString();
    m_heldBefore = heldAsSent();
    m_saving = true;
    m_unanswered.sent();
    const bool edited = m_scene != nullptr;
    switch (m_sceneKind) {
    case Common:
        codec()->saveAndModifySceneWithScene(scene, edited, m_sceneDeviceArr);
        break;
    case Timed:
        codec()->saveAndModifySceneWithDefineTimeScene(scene, edited, m_sceneDeviceArr);
        break;
    case Linkage:
        codec()->saveAndModfySceneWithLinkageScene(
            scene, edited, edited ? m_oldAnfangEquipmentID : QString(QLatin1String("")), m_sceneDeviceArr);
        break;
    default:
        break;
    }
}

void PVNewAddSceneVC::saveEnded(GatewayAct::Outcome outcome) {
    if (!m_saving) return;
    m_saving = false;
    m_unanswered.ended(outcome);
    if (GatewayAct::succeeded(outcome)) saved();
}

void PVNewAddSceneVC::saved() {
    // The page closes itself only while it shows; covered meanwhile, it closes when it shows
    // again (viewDidAppear).
    m_saved = true;
    PageInFront::after(kBackDelay, this, [this] { back(nullptr); });
}

void PVNewAddSceneVC::readScenes(std::function<void(bool)> settled) {
    const QPointer<PVNewAddSceneVC> self(this);
    GatewayStateRead::scenes(this, [self, settled = std::move(settled)](bool read) {
        settled(read);
        if (!self) return;
        self->m_unanswered.settle(
            self, read, [&self] { return !self->m_heldBefore && self->heldAsSent(); },
            [&self] { self->saved(); });
    });
}

bool PVNewAddSceneVC::heldAsSent() const {
    if (m_sentFields.isEmpty()) return false;
    const QString& type = m_sentFields.first();
    const QString& name = m_sentFields.at(1);
    for (const PVSHScene::Ptr& stored : PVNewSceneListTVC::storedScenes()) {
        if (stored->scene_type() != type) continue;
        if (m_sentId.isEmpty() ? stored->scene_name() != name : stored->scene_id() != m_sentId) continue;
        return savedFields(*stored) == m_sentFields;
    }
    return false;
}

void PVNewAddSceneVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    // A save's end (answered, unanswered or refused) is the gate's (GatewayAct); its text is the
    // page's.
    if (kSaveAnswers.contains(Values::text(message, "MT")))
        showAnswerText(message);
    else
        ProgressHUD::dismiss(this);
}

// --- the choosers ---------------------------------------------------------------------------------

void PVNewAddSceneVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    ViewController* destination = segue.destinationViewController();
    QPointer<PVNewAddSceneVC> self(this);
    if (auto* repeat = qobject_cast<PVNewDefineTimeSceneRepeatVC*>(destination)) {
        repeat->setTimePriodArr(m_repeatFlags);
        repeat->setBlock([self](const PVNewDefineTimeSceneRepeatVC::Flags& flags) {
            if (self && flags) self->m_repeatLabel->setText(codec()->timePriodArrToWeek(*flags));
        });
    } else if (auto* trigger = qobject_cast<PVNewChooseLinkageSceneAnFangDeviceVC*>(destination)) {
        trigger->setChoosedAnFangDevice(m_liandongAnfangDevice);
        trigger->setLinkageAnFangDevice(m_linkageAnFangDevice);
        trigger->setBlock([self](const PVSHDevice::List& devices) {
            if (!self || devices.isEmpty() || !devices.first()) return;
            self->m_liandongAnfangDevice = devices.first();
            self->m_sensorLabel->setText(
                Foundation::formatted(kSensorLabel, {self->m_liandongAnfangDevice->dev_name()}));
        });
    } else if (auto* members = qobject_cast<PVNewAddSceneDeviceListVC*>(destination)) {
        members->setRoomArr(m_roomArr);
        members->setSceneDeviceArr(m_sceneDeviceArr);
        members->setDelegate(this);
        members->setIsWhoSceneAddDevice(QString::number(m_sceneKind));
    }
}
