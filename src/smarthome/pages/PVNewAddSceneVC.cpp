/*
 * Fills the page from m_model, keeps the kind buttons, labels and grids in step with it, and sends
 * the scene to the gateway. A tap changes the model first, and the views are then redrawn from it.
 * A save goes from addSceneBtnListern through the gate to sendSave and ends in saveEnded, while
 * readScenes settles one whose result is in doubt. The flags m_saving and m_saved keep a second
 * save out meanwhile. The choosers are set up in prepareForSegue and report back through blocks or
 * the delegate call.
 */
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
// The kind buttons' backgrounds, chosen and not, and the variable area's height, by kind.
const char* const kChosenImages[] = {"SH_addCommonChoose", "SH_addDefineTimeChoose", "SH_addLinkageChoose"};
const char* const kOtherImages[] = {"SH_addCommonNoChoose", "SH_addDefineTimeNoChoose",
                                    "SH_addLinkageNoChoose"};
// Indexed by kind, so the order has to stay common, timed, linkage: the timed settings get 100,
// the other two 50.
constexpr int kKebianHeights[] = {50, 100, 50};
// The "MT" values that answer a save. The gate's act and mqttAndLocal share this list, so a
// further save command has to be added here to end its save and have its text shown.
const QStringList kSaveAnswers{"ADS", "MDS", "MTL", "ATL", "MAL", "AAL"};

// A number of the time labels: two digits at least.
QString twoDigits(int value) {
    // Pads on the left and never cuts: 7 becomes "07", 23 stays "23".
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

PVSHCommonMSg* codec() {
    return PVSHCommonMSg::share();
}
} // namespace

PVNewAddSceneVC::PVNewAddSceneVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
    setTitle(PVNewSceneListTVC::kAddSceneTitle);
}

PVNewAddSceneVC::~PVNewAddSceneVC() {
    // The observers' lambdas capture this, so a page destroyed without viewWillDisappear must
    // still drop them.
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
    // A starting state for the variable area, needed because controlChooseScene below runs only
    // when open() returns true.
    m_kebianViews.at(Common)->raise();
    m_kebianFront = Common;
    m_kebianViewHeight = kKebianHeights[Common];
    m_delayTable->setSeparatorStyle(TableView::SeparatorStyle::None);

    // "其他" has to stay last: didSelectRowAtIndexPath knows it by its position, not by its text.
    m_delayChoices = {kNow, QStringLiteral("20s"), QStringLiteral("40s"), kOtherDelay};
    m_hourChoices.clear();
    // An entry's index is the hour itself, and likewise for the minutes, so a wheel's row can go
    // to the model unchanged.
    for (int hour = 0; hour < 24; ++hour)
        m_hourChoices << twoDigits(hour);
    m_minuteChoices.clear();
    for (int minute = 0; minute < 60; ++minute)
        m_minuteChoices << twoDigits(minute);
    m_addSceneBtnOutlet->setText(QStringLiteral("保存"));

    // The scene as the way in sets it up, and its settings' labels.
    if (m_model.open()) controlChooseScene(m_model.kind());
    // An edited scene shows its own name, as in "回家[修改]". With a sensor and no scene neither
    // branch runs, and the title set earlier stays.
    if (const PVSHScene::Ptr& scene = m_model.scene())
        setTitle(Foundation::formatted(QStringLiteral("%@[修改]"), {scene->scene_name()}));
    else if (!m_model.sensor())
        setTitle(PVNewSceneListTVC::kAddSceneTitle);
    m_nameField->setText(m_model.name());
    m_delayLabel->setText(m_model.delayText());
    m_hourLabel->setText(twoDigits(m_model.hour()));
    m_minuteLabel->setText(twoDigits(m_model.minute()));
    m_repeatLabel->setText(codec()->timePriodArrToWeek(*m_model.repeatFlags()));
    // The trigger is dereferenced here, so the label is filled only for the ways in that bring
    // one: a given sensor or an edited linkage scene.
    if (m_model.sensor() || (m_model.scene() && m_model.scene()->scene_type() == ControlType::LinkageScene))
        m_sensorLabel->setText(Foundation::formatted(kSensorLabel, {m_model.trigger()->dev_name()}));

    // The callbacks read the model and the choice lists, so the views are connected only once both
    // are filled.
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
    // The gate is given readScenes as its way to read the gateway again; settled is moved on
    // because it has to live until that read ends.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readScenes(std::move(settled)); },
        PVNewAPSetHomePageVC::kCheckNetwork);
    TextInputMode::watch(m_nameField);
    // textEdited fires for the user's typing but not for setText, so filling in the name above
    // does not set off the name rule.
    QObject::connect(m_nameField, &QLineEdit::textEdited, this, [this] { textFiledEditChanged(); });
}

void PVNewAddSceneVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    // Both panels are sent to their hidden place on each appearance, so one left open when a
    // chooser covered the page does not greet the user on return.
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
    // A kind outside 0 to 2 leaves pictures, marks and front view as they were; only the layout is
    // done again.
    if (kind >= Common && kind <= Linkage) {
        m_kindImages.clear();
        for (int k = Common; k <= Linkage; ++k) {
            // For kind 1 the list becomes "SH_addCommonNoChoose", "SH_addDefineTimeChoose",
            // "SH_addLinkageNoChoose"; its index is the kind, which kindButtonImage relies on.
            const QString image = QLatin1String(k == kind ? kChosenImages[k] : kOtherImages[k]);
            m_kindImages << image;
            Bootstrap::setBackgroundImage(m_kindButtons.at(k), Image::named(image), Bootstrap::StateNormal);
            m_kindMarks.at(k)->setVisible(k == kind);
        }
        m_kebianViews.at(kind)->raise();
        m_kebianFront = kind;
        m_kebianViewHeight = kKebianHeights[kind];
    }
    layoutContent();
}

void PVNewAddSceneVC::chooseKind(int kind) {
    QString refusal;
    // The model may refuse without a text; the tap then does nothing visible.
    if (!m_model.mayChooseKind(kind, &refusal)) {
        if (!refusal.isEmpty()) StatusMessage::show(refusal);
        return;
    }
    // The model has to change before the reloads, which take the icons and members from it.
    m_model.chooseKind(kind);
    controlChooseScene(kind);
    reloadIconGrid();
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
    const QString refusal = m_model.triggerRefusal();
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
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
    // m_saving covers a command on its way, m_saved the time from success until the page has
    // closed.
    if (m_saved || m_saving) return;
    // Typing does not update the model, so the name must be copied in before saveRefusal judges
    // it.
    m_model.setName(m_nameField->text());
    const QString refusal = m_model.saveRefusal();
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    // The outcome can arrive after the page is gone, hence the guarded pointer in the end
    // callback.
    const QPointer<PVNewAddSceneVC> self(this);
    GatewayAct::start(
        m_gate, kSaveAnswers, [this] { sendSave(); },
        [self](GatewayAct::Outcome outcome, const QVariantMap&) {
            if (self) self->saveEnded(outcome);
        });
}

void PVNewAddSceneVC::sendSave() {
    // prepareSave comes first because heldAsSent compares with the scene prepared for sending.
    // That check is handed over before the command leaves, so a scene the gateway already held can
    // be told from one this save brought about.
    const PVSHScene::Ptr scene = m_model.prepareSave();
    m_saving = true;
    m_unanswered.sent([this] { return heldAsSent(); });
    m_model.send(scene);
}

void PVNewAddSceneVC::saveEnded(GatewayAct::Outcome outcome) {
    // m_saving is raised only in sendSave, so an act that ends before its command went out is
    // ignored here.
    if (!m_saving) return;
    m_saving = false;
    // The outcome is noted whatever it is; readScenes uses it later to settle a save in doubt.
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
    // settled is called before the page is checked, so the one waiting for the read hears its end
    // even if the page has gone. The inner lambda refers to self by reference and must therefore
    // run before settle returns.
    GatewayStateRead::scenes(this, [self, settled = std::move(settled)](bool read) {
        settled(read);
        if (!self) return;
        self->m_unanswered.settle(self, read, [&self] { self->saved(); });
    });
}

bool PVNewAddSceneVC::heldAsSent() const {
    // Asks the gateway nothing: the result is only as fresh as the stored scenes.
    return m_model.heldAsSent(PVNewSceneListTVC::storedScenes());
}

void PVNewAddSceneVC::mqttAndLocal(const Notification& notification) {
    // Both notification names end here. A message that answers no save just takes the progress
    // display down.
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
    // The blocks below are kept by the choosers and may run after this page is gone, so they check
    // this pointer first.
    QPointer<PVNewAddSceneVC> self(this);
    if (auto* repeat = qobject_cast<PVNewDefineTimeSceneRepeatVC*>(destination)) {
        repeat->setTimePriodArr(m_model.repeatFlags());
        // The block only renews the label and writes nothing to the model; what the picker
        // received above is the shared pointer to the model's flags.
        repeat->setBlock([self](const PVNewDefineTimeSceneRepeatVC::Flags& flags) {
            if (self && flags) self->m_repeatLabel->setText(codec()->timePriodArrToWeek(*flags));
        });
    } else if (auto* trigger = qobject_cast<PVNewChooseLinkageSceneAnFangDeviceVC*>(destination)) {
        trigger->setChoosedAnFangDevice(m_model.trigger());
        trigger->setLinkageAnFangDevice(m_model.previousTrigger());
        trigger->setBlock([self](const PVSHDevice::List& devices) {
            // Only the first device counts. An empty list or a null first entry leaves trigger and
            // label as they were.
            if (!self || devices.isEmpty() || !devices.first()) return;
            self->m_model.setTrigger(devices.first());
            self->m_sensorLabel->setText(Foundation::formatted(kSensorLabel, {devices.first()->dev_name()}));
        });
    } else if (auto* members = qobject_cast<PVNewAddSceneDeviceListVC*>(destination)) {
        members->setRoomArr(m_roomArr);
        members->setSceneDeviceArr(m_model.members());
        // The delegate is a plain pointer, unlike the guarded blocks above, so this page has to
        // outlive the chooser's use of it. The choice comes back through didSelectDevices.
        members->setDelegate(this);
        // The kind's number doubles as the chooser's code: a timed scene, kind 1, is passed as
        // "1".
        members->setIsWhoSceneAddDevice(QString::number(m_model.kind()));
    }
}
