/*
 * Runs the page that opens a door over WiFi and then gives the window to a new tab bar.
 * viewWillAppear() resets the page and makes a new helper; a press or a shake goes through
 * buttonpress(), which sends the request and starts the wait. A good reply in didWiFiReturnWith()
 * plays the opening, a time-out shows a message, and both then close the page through dismiss().
 * One timer member, m_wifiTimer, serves these waits in turn, and the flags in PageState, shared by
 * the instances, decide whether a press or a shake counts.
 */
#include "PVOpenDoorVC.h"

#include "PVFirstPageHelper.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "shell/ShellScenes.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
// What every instance of the page shares, kept across showings (reset with the singletons).
class PageState final : public QObject {
public:
    // Owned by this object as its parent, so it can outlive the page it reports to. It is null
    // until a page has first appeared.
    QPointer<PVFirstPageHelper> helper;
    // False from a press or a cancel until the opening is cancelled, the page disappears or it is
    // shown again.
    bool openAllowed = true;
    // Cleared by a press and by the door's opening. Unlike openAllowed it is not restored when the
    // page disappears, only by a cancelled opening or the next showing.
    bool shakeAllowed = true;
};

PageState* state() {
    return Singleton<PageState>::instance();
}

const QColor kLeafColour(252, 192, 0);
const QColor kAccent = QColor::fromRgbF(1.0f, 0.753f, 0.0f);
// How much darker the open button is while it is pressed (percent, as QColor::darker takes it).
constexpr int kPressedDarker = 130;
// The door: two leaves of kLeafHeight, one over the other, kDoorTop from the top of the screen.
constexpr int kDoorWidth = 240;
constexpr int kLeafHeight = 170;
// The leaves meet at 120 + 170 = 290 and the door ends at 460.
constexpr int kDoorTop = 120;
constexpr int kColourStrip = 24;
constexpr int kSuccessSize = 120;

QLabel* picture(QWidget* parent, const QString& objectName, const QString& image, const QRect& frame) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setScaledContents(true);
    label->setPixmap(Image::named(image));
    label->setGeometry(frame);
    return label;
}

QWidget* plainView(QWidget* parent, const QString& objectName, const QRect& frame) {
    auto* view = new QWidget(parent);
    view->setObjectName(objectName);
    view->setGeometry(frame);
    return view;
}

QPushButton* button(QWidget* parent, const QString& objectName, const QString& title, const QRect& frame) {
    auto* control = new QPushButton(title, parent);
    control->setObjectName(objectName);
    control->setFocusPolicy(Qt::NoFocus);
    control->setFlat(true);
    control->setFont(Font::systemFontOfSize(16));
    control->setGeometry(frame);
    return control;
}
} // namespace

PVOpenDoorVC::PVOpenDoorVC(QObject* parent)
    : ViewController(parent) {}

PVOpenDoorVC::~PVOpenDoorVC() = default;

bool PVOpenDoorVC::openAllowed() {
    return state()->openAllowed;
}

bool PVOpenDoorVC::shakeAllowed() {
    return state()->shakeAllowed;
}

// Can be null, before the first showing or once the helper has been deleted, so callers must check
// it.
PVFirstPageHelper* PVOpenDoorVC::firstPageHelper() {
    return state()->helper;
}

bool PVOpenDoorVC::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
    return orientation == InterfaceOrientation::Portrait;
}

void PVOpenDoorVC::loadView() {
    const int width = Screen::width();
    const int height = Screen::height();
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("openDoorView"));
    root->setGeometry(Screen::bounds());
    const int doorLeft = (width - kDoorWidth) / 2;

    // Made first so that it lies beneath the door and comes into view as the leaves part. It is
    // centred on the line where they meet, from 230 to 350.
    m_openSucImageView =
        picture(root, QStringLiteral("openSucImageView"), QStringLiteral("wifiOpenDoor_success"),
                QRect(width / 2 - kSuccessSize / 2, kDoorTop + kLeafHeight - kSuccessSize / 2, kSuccessSize,
                      kSuccessSize));
    m_wholdImageView = picture(root, QStringLiteral("wholdImageView"), QStringLiteral("wifiOpenDoor_whole"),
                               QRect(doorLeft, kDoorTop, kDoorWidth, 2 * kLeafHeight));

    m_upView = plainView(root, QStringLiteral("upView"), QRect(doorLeft, kDoorTop, kDoorWidth, kLeafHeight));
    // The strips lie on the edges that touch: at the bottom of the upper leaf and at the top of
    // the lower one. They form one band across the closed door.
    m_upColorView = plainView(m_upView, QStringLiteral("upColorView"),
                              QRect(0, kLeafHeight - kColourStrip, kDoorWidth, kColourStrip));
    m_upImageView = picture(m_upView, QStringLiteral("upImageView"), QStringLiteral("wifiOpenDoor_up"),
                            QRect(0, 0, kDoorWidth, kLeafHeight - kColourStrip));
    m_downView = plainView(root, QStringLiteral("downView"),
                           QRect(doorLeft, kDoorTop + kLeafHeight, kDoorWidth, kLeafHeight));
    m_downColorView =
        plainView(m_downView, QStringLiteral("downColorView"), QRect(0, 0, kDoorWidth, kColourStrip));
    m_downImageView =
        picture(m_downView, QStringLiteral("downImageView"), QStringLiteral("wifiOpenDoor_down"),
                QRect(0, kColourStrip, kDoorWidth, kLeafHeight - kColourStrip));

    m_doorNameLabel = new QLabel(root);
    m_doorNameLabel->setObjectName(QStringLiteral("doorNameLabel"));
    m_doorNameLabel->setAlignment(Qt::AlignCenter);
    QFont nameFont = Font::systemFontOfSize(20);
    nameFont.setBold(true);
    m_doorNameLabel->setFont(nameFont);
    m_doorNameLabel->setStyleSheet(QStringLiteral("color: rgb(48, 32, 28);"));
    m_doorNameLabel->setGeometry(0, 64, width, 32);

    m_openDoorBtn = button(root, QStringLiteral("openDoorBtn"), QStringLiteral("开门"),
                           QRect(width / 2 - 90, height - 112, 180, 36));
    connect(m_openDoorBtn, &QPushButton::clicked, this, [this] { buttonpress(m_openDoorBtn); });
    m_ignoreBtn = button(root, QStringLiteral("ignoreBtn"), QStringLiteral("取消"),
                         QRect(width / 2 - 90, height - 66, 180, 36));
    m_ignoreBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: rgb(102, 102, 102); background: transparent; }"));
    connect(m_ignoreBtn, &QPushButton::clicked, this, [this] { CacelBtn(m_ignoreBtn); });
    setView(root);
}

void PVOpenDoorVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    PageState* shared = state();
    // The old helper goes first, so that only one exists at a time. Its pointer may be null, which
    // delete accepts.
    delete shared->helper.data();
    shared->helper = new PVFirstPageHelper(shared);
    shared->helper->setDelegate(this);

    m_soundID = SystemSounds::shared()->createSystemSoundID(
        Bundle::mainBundle()->pathForResource(kSoundName, kSoundType));

    Animation::setBackgroundColor(view(), Qt::white);
    // The open button (its action is connected once, in loadView): round ends of radius 18.
    // Pressed (disabled) while an opening waits for the module: darker.
    m_openDoorBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 18px; color: white; background: %1; }"
                       "QPushButton:disabled { background: %2; }")
            .arg(kAccent.name(), kAccent.darker(kPressedDarker).name()));
    // The opening of an earlier showing may have left the button disabled.
    m_openDoorBtn->setEnabled(true);

    m_doorNameLabel->setText(Foundation::isNil(m_doorData.value(QStringLiteral("devDes")))
                                 ? QString()
                                 : Foundation::describe(m_doorData.value(QStringLiteral("devDes"))));

    if (Window* window = PVAppDelegate::shared()->window()) Animation::setBackgroundColor(window, Qt::white);
    Animation::setBackgroundColor(m_upColorView, Qt::transparent);
    Animation::setBackgroundColor(m_downColorView, Qt::transparent);

    // Starts one full screen above its place; waitPP() slides it down from there.
    view()->setGeometry(0, -Screen::height(), Screen::width(), Screen::height());
    view()->show();

    // An earlier showing may have left the leaves apart. They are closed and hidden, and the
    // single picture of the whole door stands in for them until the door opens.
    m_upAndDownDistance = 0;
    layoutLeaves();
    m_upView->hide();
    m_downView->hide();
    m_wholdImageView->show();
    m_openSucImageView->hide();
    // The shared flags outlast a showing and may still be false from the last press or cancel.
    // m_leaving has to be cleared as well, or dismiss() would do nothing this time.
    shared->shakeAllowed = true;
    shared->openAllowed = true;
    m_leaving = false;
    waitPP();
}

void PVOpenDoorVC::waitPP() {
    // The callback may run after the page has been deleted, so it holds a guarded pointer and not
    // a bare one.
    const QPointer<PVOpenDoorVC> self(this);
    Animation::Options options;
    options.context = this;
    Animation::animate(
        kSlideInDuration, {Animation::frame(view(), Screen::bounds())},
        [self] {
            if (!self) return;
            if (PVFirstPageHelper* helper = state()->helper) helper->setDelegate(self);
            // The launch picture is taken away only once the page has arrived; sooner, the screen
            // would be uncovered while the page is still sliding in.
            if (QWidget* launchImage = PVAppDelegate::shared()->launchImaView()) {
                launchImage->hide();
                launchImage->deleteLater();
            }
        },
        options);
}

void PVOpenDoorVC::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // The flag is shared, so leaving it false would also block the next page.
    state()->openAllowed = true;
}

void PVOpenDoorVC::layoutLeaves() {
    const int left = (Screen::width() - kDoorWidth) / 2;
    // Each leaf takes half of the gap and the lower one also the odd point: a gap of 101 moves the
    // upper leaf up by 50 and the lower one down by 51.
    const int half = m_upAndDownDistance / 2;
    m_upView->setGeometry(left, kDoorTop - half, kDoorWidth, kLeafHeight);
    m_downView->setGeometry(left, kDoorTop + kLeafHeight + (m_upAndDownDistance - half), kDoorWidth,
                            kLeafHeight);
}

// --- opening ---

void PVOpenDoorVC::buttonpress(QAbstractButton* sender) {
    Q_UNUSED(sender);
    PageState* shared = state();
    // Ignores further presses while an answer is awaited or the page is closing.
    if (!shared->openAllowed) return;
    // The press shows as pressed and busy; the door opens on the screen only once the module
    // says it opened (didWiFiReturnWith), so a silent module or a refusal never shows an opening.
    // Its cancel ends the wait for the module's answer: no time-out is told of it, and the door may
    // be opened again.
    const QPointer<PVOpenDoorVC> self(this);
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus, [self] {
        if (self) self->openingCancelled();
    });
    // Both flags are cleared before the request goes out, so a second press or shake cannot send
    // another one.
    shared->openAllowed = false;
    shared->shakeAllowed = false;
    m_openDoorBtn->setEnabled(false);
    if (shared->helper)
        shared->helper->openTheDoor(
            Foundation::describe(m_doorData.value(QStringLiteral("devId"))).toLongLong());
    // The module's answer is awaited; the closing after it is the page's own pause.
    stopWifiTimer();
    // If the page is no longer on the screen when this fires, no time-out is shown.
    m_wifiTimer = Timer::answerTimer(kOpenTimeout, false, this, [this] {
        if (isOnScreen()) wifiTimerMsg();
    });
}

void PVOpenDoorVC::motionEnded(EventSubtype motion) {
    if (motion != EventSubtype::MotionShake) return;
    // Both flags are needed. After a press, viewDidDisappear() frees openAllowed, but shakeAllowed
    // stays false, so a shake does not open the door again from a page that has gone.
    if (!state()->shakeAllowed || !state()->openAllowed) return;
    SystemSounds::shared()->playSystemSound(m_soundID);
    buttonpress(nullptr);
}

void PVOpenDoorVC::doorOpenAnimation() {
    SystemSounds::shared()->playSystemSound(SystemSounds::kVibrate);
    // The leaves lie exactly where the whole picture was, so the swap does not make the door jump.
    m_upView->show();
    m_downView->show();
    m_wholdImageView->hide();
    // The white backing hides the success picture while the leaves still cover it. It is made
    // transparent once they have moved apart.
    Animation::setBackgroundColor(m_upView, Qt::white);
    Animation::setBackgroundColor(m_downView, Qt::white);
    Animation::setBackgroundColor(m_upColorView, kLeafColour);
    Animation::setBackgroundColor(m_downColorView, kLeafColour);
    state()->shakeAllowed = false;
    m_openSucImageView->show();

    // The gap takes its new value and the leaves move to it, as a layout animated to a new
    // constraint does.
    m_upAndDownDistance = kOpenDistance;
    const int left = (Screen::width() - kDoorWidth) / 2;
    // Must split the gap as layoutLeaves() does, or a later layout would move the leaves from
    // where the animation left them.
    const int half = kOpenDistance / 2;
    const QPointer<PVOpenDoorVC> self(this);
    Animation::Options options;
    options.context = this;
    Animation::animate(
        kDoorAnimationDuration,
        {Animation::frame(m_upView, QRect(left, kDoorTop - half, kDoorWidth, kLeafHeight)),
         Animation::frame(m_downView, QRect(left, kDoorTop + kLeafHeight + (kOpenDistance - half), kDoorWidth,
                                            kLeafHeight))},
        [self] {
            if (!self) return;
            self->m_doorNameLabel->raise();
            self->m_openDoorBtn->raise();
            self->m_ignoreBtn->raise();
            Animation::setBackgroundColor(self->m_upView, Qt::transparent);
            Animation::setBackgroundColor(self->m_downView, Qt::transparent);
        },
        options);
}

// Stops the running wait before starting the next, so the page has one pending step at most. The
// handler is a method of this page and is skipped if the page is off the screen when the time is
// up.
void PVOpenDoorVC::replaceWifiTimer(double seconds, void (PVOpenDoorVC::*handler)()) {
    stopWifiTimer();
    m_wifiTimer = Timer::scheduledTimer(seconds, false, this, [this, handler] {
        if (isOnScreen()) (this->*handler)();
    });
}

bool PVOpenDoorVC::isOnScreen() const {
    // m_leaving is set as soon as closing starts, while the new tab bar takes the window only
    // after kNewTabBarDelay. In between, the page already counts as gone.
    return !m_leaving && PageInFront::shows(this);
}

void PVOpenDoorVC::stopWifiTimer() {
    if (!m_wifiTimer) return;
    m_wifiTimer->stop();
    // This is also reached from the timer's own callback, where deleting it at once would destroy
    // an object still in use. Clearing the pointer makes a second call do nothing.
    m_wifiTimer->deleteLater();
    m_wifiTimer = nullptr;
}

// Undoes what buttonpress() changed on the page. The request itself is not withdrawn: a success
// reply that comes later is still handled by didWiFiReturnWith().
void PVOpenDoorVC::openingCancelled() {
    stopWifiTimer();
    state()->openAllowed = true;
    state()->shakeAllowed = true;
    m_openDoorBtn->setEnabled(true);
}

void PVOpenDoorVC::wifiTimerMsg() {
    stopWifiTimer();
    StatusMessage::show(QStringLiteral("WiFi开门超时！"));
    // Leaves the message up for a while before closing. openAllowed stays false in this pause, so
    // no new opening can start, but a late success reply still opens the door and replaces this
    // timer.
    replaceWifiTimer(kCloseAfterTimeout, &PVOpenDoorVC::wifiTimerChaoshiMsg);
}

void PVOpenDoorVC::wifiTimerChaoshiMsg() {
    stopWifiTimer();
    dismiss();
}

void PVOpenDoorVC::didWiFiReturnWith(const QByteArray& reply) {
    // Success is a 1 in the ninth byte. The length is tested first, so that reading index 8 stays
    // within the data. Any other reply is dropped and the wait goes on until its time-out.
    if (reply.size() < 9 || quint8(reply.at(8)) != 1) return;
    // The door opened all the same: it is stamped. The page that has given the window back (or is
    // giving it) shows nothing of it and closes nothing again.
    const QString doorId = Foundation::describe(m_doorData.value(QStringLiteral("devId")));
    if (!isOnScreen()) {
        stampOpened(doorId);
        return;
    }
    // Ends the wait first, so that no time-out can be shown over the success.
    stopWifiTimer();
    ProgressHUD::showSuccess(QStringLiteral("开锁成功!"));
    doorOpenAnimation();
    stampOpened(doorId);
    replaceWifiTimer(kCloseAfterSuccess, &PVOpenDoorVC::wifiTimerChaoshiMsg);
}

// The door this page opened: the app delegate's door is cleared whenever the app becomes active,
// so a result that comes after a return to the app would stamp nothing.
void PVOpenDoorVC::stampOpened(const QString& doorId) {
    PVDoorShortKeyAPI::share()->modifyOpenTime(doorId);
    // Without a helper the door's open time is still changed, but no open record is saved.
    if (PVFirstPageHelper* helper = state()->helper) helper->saveOpenRecord(doorId);
}

void PVOpenDoorVC::CacelBtn(QAbstractButton* sender) {
    Q_UNUSED(sender);
    // Does nothing while an opening is awaited; the busy indicator's own cancel ends that wait.
    // Clearing the flag below then keeps a press or a shake from opening the door while the page
    // slides away.
    if (!state()->openAllowed) return;
    state()->openAllowed = false;
    dismiss();
}

// --- closing ---

void PVOpenDoorVC::dismiss() {
    // Closed once: what the page started before (an answer, a timer) closes nothing again.
    if (m_leaving) return;
    m_leaving = true;
    stopWifiTimer();
    delete m_firstPageTimer.data();
    // Started before the checks below, so the new tab bar still comes when there is no root view
    // to slide out.
    m_firstPageTimer = Timer::scheduledTimer(kNewTabBarDelay, false, this, [this] { showFirstPage(); });
    Window* window = PVAppDelegate::shared()->window();
    ViewController* root = window ? window->rootViewController() : nullptr;
    if (!root || !root->isViewLoaded()) return;
    Animation::Options options;
    // Tied to the view that moves, which is the window's root view and not necessarily this page's
    // own.
    options.context = root->view();
    Animation::animate(
        kSlideOutDuration,
        {Animation::frame(root->view(), QRect(0, Screen::height(), Screen::width(), Screen::height()))}, {},
        options);
}

void PVOpenDoorVC::showFirstPage() {
    if (m_firstPageTimer) {
        m_firstPageTimer->stop();
        m_firstPageTimer->deleteLater();
    }
    PVAppDelegate* app = PVAppDelegate::shared();
    Window* window = app->window();
    // The tab bar shown before the page held the window is not used again.
    const QPointer<LSTabBarViewController> old = app->tabbarVC();
    // Cleared before the old tab bar is deleted, so the app delegate is not left with a pointer to
    // a dead object. If no new one can be made, it stays null.
    app->setTabbarVC(nullptr);
    // The old tab bar is deleted only when the window is not showing it as its root.
    if (old && (!window || window->rootViewController() != old)) old->deleteLater();
    auto* tabbar = qobject_cast<LSTabBarViewController*>(Storyboard::instantiate(ShellScenes::kTableBar));
    if (!tabbar || !window) {
        // Without a window nothing would take the new tab bar over, so it is deleted here; when
        // the cast gave null, this does nothing.
        delete tabbar;
        return;
    }
    window->setRootViewController(tabbar);
    app->setTabbarVC(tabbar);
}
