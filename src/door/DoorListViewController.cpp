/*
 * Runs the door-key panel that slides down over a page: it fills the key grid with door rows and
 * opens the door of a tapped key, through the server or a door module's Wi-Fi.
 * showInViewController() lays the panel out above the screen, reads the doors if they are due and
 * slides it in; dismiss() takes it away. The door list is the shared state: fetches, module
 * replies, login and logout replace it, and a tap's number indexes it. Answers come back
 * asynchronously, so callbacks hold the controller weakly and check that they still apply.
 */
#include "DoorListViewController.h"

#include "DidGetDeviceMess.h"
#include "DoorView.h"
#include "OpenDoorAPI.h"
#include "PVFirstPageHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestManager.h"
#include "net/UserAPI.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSTabBarViewController.h"
#include "shell/LSTabbarButton.h"
#include "shell/LogoutCleanUp.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"
#include "ui/c_testRunTime.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr double kSecondsPerDay = 86400;
const QString kBusyText = QStringLiteral("请稍后...");
const QString kDevId = QStringLiteral("devId");
const QString kCommId = QStringLiteral("commId");
const QString kPlainButton =
    QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }");

UserDefaults* defaults() {
    return UserDefaults::standardUserDefaults();
}

// A screen-sized frame with the given top: minus the screen's height waits above the screen, 0 is
// in place, plus the height has left at the bottom.
QRect panelFrame(int top) {
    return QRect(0, top, Screen::width(), Screen::height());
}

// The tab bar's door button, or nullptr.
LSTabbarButton* doorButtonOf(ViewController* father) {
    // The cast gives nullptr for a missing father as well as for one that is no tab bar
    // controller, so callers need a single test.
    auto* tabs = qobject_cast<LSTabBarViewController*>(father);
    return tabs && tabs->tabbarView() ? tabs->tabbarView()->buttonCard() : nullptr;
}
} // namespace

DoorListViewController::DoorListViewController(QObject* parent)
    : ViewController(parent) {}

DoorListViewController::~DoorListViewController() = default;

DoorView* DoorListViewController::templateA() const {
    return m_templateA;
}

ScrollView* DoorListViewController::contentView() const {
    return m_contentView;
}

PVFirstPageHelper* DoorListViewController::firstPageHelper() const {
    return m_firstPageHelper;
}

void DoorListViewController::loadView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("doorListView"));
    view->setGeometry(Screen::bounds());
    view->setAttribute(Qt::WA_TranslucentBackground);
    setView(view);
}

void DoorListViewController::viewDidLoad() {
    m_redBaoNotif = false;
    // True while a new opening may start. A tap that goes over the network clears it, and
    // openingAnswered() sets it again.
    m_isClickOpenDoor = true;
    m_choosedPageNumber = 0;
    m_firstPageHelper = new PVFirstPageHelper(this);
    m_firstPageHelper->setDelegate(this);
    m_delegate = PVAppDelegate::shared();
    m_delegate->setIsWiFiOpenDoor(false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // These observers hear from the view's loading on, whether the panel is shown or not, so the
    // handlers must also work without a layout or a presentation.
    center->addObserver(this, NotificationNames::LoginOut, [this](const Notification& n) { loginOut(n); });
    center->addObserver(this, NotificationNames::LoginOk, [this](const Notification&) { loginOk(); });
    center->addObserver(this, NotificationNames::ChangeNetWork,
                        [this](const Notification&) { reachability(); });
    m_isLogin = defaults()->boolForKey(UserDefaultsKeys::IsLogin);
}

void DoorListViewController::buildLayout() {
    const int width = Screen::width();
    const int height = Screen::height();
    const QPointer<DoorListViewController> self(this);

    m_contentView = new ScrollView(view());
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setGeometry(panelFrame(-height));
    m_contentView->setContentSize(QSizeF(width, height));
    m_contentView->setBackgroundColor(Qt::white);
    m_contentView->setAlwaysBounceVertical(true);
    m_contentView->setShowsVerticalScrollIndicator(false);
    m_contentView->setShowsHorizontalScrollIndicator(false);
    auto* header = new RefreshHeader;
    // The callback is stored in the header itself and may run late, so it holds controller and
    // header weakly.
    header->setRefreshingCallback([self, header = QPointer<RefreshHeader>(header)] {
        if (!self) return;
        self->fetchSelectedVillage();
        if (header) header->show();
    });
    m_contentView->setRefreshHeader(header);
    QWidget* content = m_contentView->contentView();

    // Screens up to 568 points high: the grid sits lower and is shorter.
    const bool shortScreen = height * 0.338 < 192;
    // Two examples: on 320 by 568, 568 * 0.338 is 191.98, so the short layout gives top 228 and
    // height 330; on 375 by 667 the product is about 225, giving top 222 and height 425.
    const QRect gridFrame = shortScreen ? QRect(0, height - width - 20, width, width + 10)
                                        : QRect(0, height - width - 70, width, width + 50);
    // This can be nullptr, in which case the panel works without keys. Every later use of the grid
    // therefore tests it.
    m_templateA = DoorView::initWithFrame();
    if (m_templateA) {
        m_templateA->setObjectName(QStringLiteral("templateA"));
        m_templateA->setParent(content);
        m_templateA->setGeometry(gridFrame);
        Animation::setBackgroundColor(m_templateA, Qt::white);
        m_templateA->touchDoorDelegate(this, [self](QWidget* control) {
            if (self) self->didSelectedDoorWith(control);
        });
        m_templateA->show();
    } else {
        Log::write(QStringLiteral("door list: the nib DoorView is not registered; no keys"));
    }

    auto* caption = new QLabel(content);
    caption->setObjectName(QStringLiteral("captionView"));
    caption->setScaledContents(true);
    caption->setPixmap(Image::named(QStringLiteral("SH_openDoor_text")));
    // The caption scales with the screen's width from a 320 point layout and ends 30 scaled points
    // above the grid. On 320 by 568 the grid's top is 228, so the caption spans 150 to 198.
    const qreal captionWidth = width * 255.0 / 320;
    const qreal captionHeight = width * 48.0 / 320;
    const qreal captionBottom = gridFrame.top() - width * 30.0 / 320;
    caption->setGeometry(
        QRectF((width - captionWidth) / 2, captionBottom - captionHeight, captionWidth, captionHeight)
            .toRect());
    caption->show();

    m_returnButton = new QPushButton(content);
    m_returnButton->setObjectName(QStringLiteral("returnButton"));
    m_returnButton->setFocusPolicy(Qt::NoFocus);
    m_returnButton->setFlat(true);
    m_returnButton->setStyleSheet(kPlainButton);
    m_returnButton->setGeometry(width / 2 - 25, height - 40, 50, 50);
    Tag::set(m_returnButton, kReturnButtonTag);
    const QPixmap back = Image::named(QStringLiteral("DoorList_return"));
    m_returnButton->setIcon(QIcon(back));
    m_returnButton->setIconSize(back.deviceIndependentSize().toSize());
    connect(m_returnButton, &QPushButton::clicked, this, [this] { dismiss(); });
    // The button takes no taps until slideInEnded(), so a slide-out cannot begin while the
    // slide-in still moves the same frame.
    setReturnEnabled(false);
    m_returnButton->show();

    if (m_templateA && m_templateA->mPageControl()) {
        m_templateA->mPageControl()->setNumberOfPages(1);
        m_templateA->mPageControl()->setCurrentPage(1);
    }
    if (m_templateA) m_templateA->setDataWith({});
    m_contentView->show();
}

void DoorListViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // The door list's fetch is the pop-up's: it does not outlast it.
    if (m_doorFetch)
        for (HttpTask* task : m_doorFetch->tasks())
            task->cancel();
}

void DoorListViewController::setReturnEnabled(bool enabled) {
    // Letting clicks pass through, rather than disabling the button, keeps its icon from being
    // drawn greyed.
    if (m_returnButton) m_returnButton->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void DoorListViewController::showInViewController(ViewController* controller, const QRect& frame,
                                                  const QColor& bgColor) {
    // The panel is always white and as large as the screen; the caller's frame and colour have no
    // effect.
    Q_UNUSED(frame);
    Q_UNUSED(bgColor);
    if (!controller) return;
    QWidget* root = view();
    root->setAttribute(Qt::WA_TranslucentBackground);
    m_redBaoNotif = false;
    // The layout is built once per controller. A later show only moves it back above the screen,
    // where the last slide-out did not leave it.
    if (!m_contentView)
        buildLayout();
    else
        m_contentView->setGeometry(panelFrame(-Screen::height()));
    // A list refused for a login taken over is read again once logged in again.
    if (std::exchange(m_readAfterLogin, false) && defaults()->boolForKey(UserDefaultsKeys::IsLogin))
        fetchSelectedVillage();
    else
        reflushOneDeviceMsg();
    // Shows the rows held now, so the grid is not empty while a fetch is under way; the fetch's
    // answer brings the newer rows itself.
    if (m_templateA) m_templateA->setDataWith(m_doorListArr);
    if (presentingViewController()) {
        // Shown already: the list is new, and nothing keeps the door button off.
        m_contentView->setGeometry(panelFrame(0));
        slideInEnded();
        return;
    }
    // The page below has to stay visible, since the root view is see-through and the panel only
    // slides over it.
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    m_fatherVC = controller;
    const QPointer<DoorListViewController> self(this);
    // Presented without the platform's animation: the slide is done by hand in the completion,
    // once the view is on screen.
    controller->presentViewController(this, false, [self] {
        if (!self || !self->m_contentView) return;
        // Set again right before the animation, so that the slide starts above the screen whatever
        // moved the panel since.
        self->m_contentView->setGeometry(panelFrame(-Screen::height()));
        Animation::Options options;
        options.context = self->m_contentView;
        Animation::animate(
            kSlideInDuration, {Animation::frame(self->m_contentView, panelFrame(0))},
            [self] {
                if (self) self->slideInEnded();
            },
            options);
    });
}

void DoorListViewController::slideInEnded() {
    setReturnEnabled(true);
    if (LSTabbarButton* button = doorButtonOf(m_fatherVC)) button->setUserInteractionEnabled(true);
}

// There are two ways out. With a red packet won, the panel goes at once and the notification
// follows; otherwise it slides down and is dismissed when the slide ends. The tab bar's father
// page is not touched in either case.
void DoorListViewController::dismiss() {
    if (m_delegate) m_delegate->setIsWiFiOpenDoor(true);
    if (!presentingViewController()) return;
    if (m_redBaoNotif) {
        // Copied into the completion, so the packet posted stays the same even if the controller
        // goes or another answer replaces the member.
        const QVariantMap packet = m_resultDic;
        dismissViewControllerAnimated(false, [packet] {
            NotificationCenter::defaultCenter()->post(NotificationNames::OpenOpenDoorRed, {}, packet);
        });
        return;
    }
    const QPointer<DoorListViewController> self(this);
    Animation::Options options;
    options.context = this;
    Animation::animate(
        kSlideOutDuration, {Animation::frame(m_contentView, panelFrame(Screen::height()))},
        [self] {
            // Checked again because dismissWifiOpen() can have closed the panel during the slide.
            if (self && self->presentingViewController()) self->dismissViewControllerAnimated(false);
        },
        options);
}

// The immediate way out: no slide and no red packet notification.
void DoorListViewController::dismissWifiOpen() {
    if (m_contentView) m_contentView->setGeometry(panelFrame(Screen::height()));
    if (presentingViewController()) dismissViewControllerAnimated(false);
}

void DoorListViewController::setDoorViewDoorList() {
    const QVariantMap door = PVAppDelegate::shared()->doorData();
    // A door met over a module's Wi-Fi replaces the whole list, but only if it belongs to the
    // selected village. Otherwise the list the caller prepared is shown unchanged.
    if (!door.isEmpty() &&
        Foundation::textOf(door.value(kCommId)) == UserInfoHelper::share()->getSelectVillageId())
        m_doorListArr = {door};
    if (m_templateA) m_templateA->setDataWith(m_doorListArr);
}

// --- the door list ---

void DoorListViewController::reflushOneDeviceMsg() {
    // Fetches only when it is due, unlike fetchSelectedVillage(), which always asks. Logged out
    // there is nobody to ask for.
    if (!defaults()->boolForKey(UserDefaultsKeys::IsLogin)) return;
    const QString userId = UserInfoHelper::share()->getUserId();
    const QString villageId = UserInfoHelper::share()->getSelectVillageId();
    const QVariantMap record = defaults()->dictionaryForKey(UserDefaultsKeys::DidGetDeviceMess);
    const QVariant recordVillage = record.value(DidGetDeviceMess::VillageId);
    // A missing record counts as another village, so the first show after a login or a change of
    // village fetches.
    const bool sameVillage =
        !Foundation::isNil(recordVillage) && Foundation::describe(recordVillage) == villageId;
    // Failed fetches write a record with a time too, so after one the next shows do not retry by
    // themselves within the day; the grid's reload key or pulling down does.
    if (!sameVillage || isStale(record.value(DidGetDeviceMess::LastTime)))
        getVillageDeviceInfo(userId, villageId);
}

// The age in days, as a fraction: 36 hours give 1.5. A missing or unreadable time counts as the
// start of 1970, which makes it very old and so leads to a fetch.
double DoorListViewController::intervalSinceNow(const QVariant& lastTime) {
    const QDateTime then = Foundation::isNil(lastTime) ? QDateTime()
                                                       : DateFormatter::parse(Foundation::describe(lastTime),
                                                                              DidGetDeviceMess::TimeFormat);
    const qint64 thenMs = then.isValid() ? then.toMSecsSinceEpoch() : 0;
    return double(Clock::now().toMSecsSinceEpoch() - thenMs) / 1000.0 / kSecondsPerDay;
}

bool DoorListViewController::isStale(const QVariant& lastTime) {
    const double days = intervalSinceNow(lastTime);
    // A negative age means the clock was set back since the record: a time 12 hours ahead gives
    // -0.5. Without this case the list would count as fresh until the clock caught up.
    return days >= 1.0 || days < 0;
}

void DoorListViewController::saveGetDeviceMessWithVillageId(const QString& villageId, const QString& status) {
    // Time, village and status are stored as one value, so a reader never meets the status of one
    // fetch with the village of another.
    defaults()->setObject(QVariantMap{{DidGetDeviceMess::LastTime,
                                       DateFormatter::format(Clock::now(), DidGetDeviceMess::TimeFormat)},
                                      {DidGetDeviceMess::VillageId, villageId},
                                      {DidGetDeviceMess::Status, status}},
                          UserDefaultsKeys::DidGetDeviceMess);
    defaults()->synchronize();
}

void DoorListViewController::fetchSelectedVillage() {
    getVillageDeviceInfo(UserInfoHelper::share()->getUserId(), UserInfoHelper::share()->getSelectVillageId());
}

void DoorListViewController::getVillageDeviceInfo(const QString& userId, const QString& villageId) {
    const QPointer<DoorListViewController> self(this);
    // Each fetch takes a ticket, and only the newest one's answer is used. An older fetch is not
    // cancelled here; its answer is dropped in the callback.
    const LatestRequest::Ticket ticket = m_doorFetches.next();
    m_doorFetch = UserAPI::getVillageDeviceWithUserId(
        userId, villageId, [self, villageId, ticket](const QVariant& reply, const HttpError& error) {
            // A later fetch answers for the pop-up, and the keys are the selected village's only.
            if (!self || !self->m_doorFetches.isNewest(ticket) ||
                villageId != UserInfoHelper::share()->getSelectVillageId())
                return;
            // Done before the error is looked at, so that the refresh header also stops turning
            // after a failed or cancelled fetch.
            if (self->m_contentView && self->m_contentView->refreshHeader())
                self->m_contentView->refreshHeader()->endRefreshing();
            // Cancelled as the pop-up went: nothing to tell, nothing learnt.
            if (error.isCancelled()) return;
            PVAppDelegate* app = PVAppDelegate::shared();
            if (error) {
                Log::write(QStringLiteral("网络出错！！！"));
                // On a door module's Wi-Fi its door can still be shown.
                if (!app->doorData().isEmpty()) {
                    ProgressHUD::dismiss(self);
                    // Set here because setDoorViewDoorList() takes the module's door only for the
                    // selected village; offline it is to be shown whatever its village.
                    self->m_doorListArr = {app->doorData()};
                    self->setDoorViewDoorList();
                    saveGetDeviceMessWithVillageId(villageId, DidGetDeviceMess::Shown);
                } else {
                    ProgressHUD::showError(QStringLiteral("网络错误，请重新加载"));
                    // The rows already in the list stay as they are; only the recorded status
                    // tells that nothing new could be read.
                    saveGetDeviceMessWithVillageId(villageId, DidGetDeviceMess::NothingShown);
                }
                return;
            }
            switch (ReplyEnvelope::code(reply)) {
            case ReplyEnvelope::Success: {
                ProgressHUD::dismiss(self);
                // "-1" means that no module's door is chosen, so readers of the stored rows, such
                // as the door carousel, go back to the village's list.
                defaults()->setObject(QStringLiteral("-1"), UserDefaultsKeys::DoorID);
                defaults()->synchronize();
                // This has to come before setDoorViewDoorList() below, which would otherwise put
                // the module's door in place of the fetched rows. It also sends the next opening
                // over the network again.
                app->setDoorData({});
                self->m_doorListArr.clear();
                saveGetDeviceMessWithVillageId(villageId, DidGetDeviceMess::Shown);
                // The reply's rows go into the store and are read back from it, so the list has
                // the same form as one loaded from the store alone.
                PVDoorShortKeyAPI::share()->saveFirstPageClockMsg(
                    Values::list(reply.toMap(), ReplyEnvelope::Result), villageId);
                self->m_doorListArr = PVDoorShortKeyAPI::share()->getFirstPageClockMsg(villageId);
                self->setDoorViewDoorList();
                break;
            }
            case ReplyEnvelope::Message:
                saveGetDeviceMessWithVillageId(villageId, DidGetDeviceMess::NothingShown);
                ProgressHUD::showError(ReplyEnvelope::message(reply));
                break;
            case ReplyEnvelope::LoginTakenOver:
                ProgressHUD::dismiss(self);
                // The grid shows the emptied list (its reload answers a tap); after a new login
                // the list is read again.
                self->m_doorListArr.clear();
                self->setDoorViewDoorList();
                self->m_readAfterLogin = true;
                UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
                break;
            // Any other code leaves list and record alone, so the next show still finds the fetch
            // due if it was due before.
            default:
                break;
            }
        });
}

// --- taps and openings ---

void DoorListViewController::didSelectedDoorWith(QWidget* control) {
    if (!control) return;
    // The dictionary attached to the control tells what was tapped. The binding and reload keys
    // are handled first; any other control counts as a door, numbered by its tag.
    const QString key =
        Foundation::textOf(c_testRunTime::testRunTimeDic(control).value(QStringLiteral("key")));
    if (key == DoorView::kGoBing) {
        ViewController* bind = Storyboard::instantiate(SharedScenes::kBindingHouse);
        auto* tabs = qobject_cast<TabBarController*>(m_fatherVC.data());
        // The page is pushed in the selected tab's navigation, beneath the panel, and appears as
        // the panel slides away.
        auto* navigation =
            tabs ? qobject_cast<NavigationController*>(tabs->viewControllers().value(tabs->selectedIndex()))
                 : nullptr;
        if (bind && navigation) {
            // The bind page is the account folder's: its fields are reached as properties.
            bind->setProperty("villageId", UserInfoHelper::share()->village().id());
            bind->setProperty("signStr", QStringLiteral("doorList"));
            navigation->pushViewController(bind, true);
        } else {
            // Without a navigation controller nobody takes the page over, so it is deleted here;
            // deleting nullptr does nothing.
            delete bind;
        }
        dismiss();
        Log::write(QStringLiteral("去绑定"));
        return;
    }
    if (key == DoorView::kReLoad) {
        fetchSelectedVillage();
        return;
    }
    // Stored even when an opening is still under way. An answer that comes later must therefore
    // use the number captured with its own request, not this member.
    m_choosedPageNumber = Tag::of(control);
    if (!m_isClickOpenDoor) {
        // An opening whose wait the resident ended is still on its way: its wait shows again.
        if (m_openingWaitEnded) showOpeningWait();
        return;
    }
    // Tags count from 1, the list from 0: tag 3 opens entry 2. A control without a number gives -1
    // and is refused.
    const int index = m_choosedPageNumber - 1;
    if (index < 0 || index >= m_doorListArr.size()) return;
    // Cleared only after the range test: a refused tap starts no request, so no answer would ever
    // set it again.
    m_isClickOpenDoor = false;
    openFirstPageDoor(Foundation::textOf(m_doorListArr.at(index).value(kDevId)));
}

void DoorListViewController::openFirstPageDoor(const QString& doorId) {
    // Data of a module's door being present decides the way: the frame goes to the module over its
    // Wi-Fi, and the server is not asked.
    if (!PVAppDelegate::shared()->doorData().isEmpty()) {
        // Its cancel ends the wait for the module's answer: no time-out is told, a late answer is
        // not heard.
        const QPointer<DoorListViewController> self(this);
        ProgressHUD::show(QString(), kBusyText, [self] {
            if (self) self->wifiOpeningCancelled();
        });
        // On a door module's Wi-Fi: the open frame goes to the module; its result is awaited 6 s.
        m_isClickOpenDoor = true;
        // The stored id marks an opening as pending. It is set before the frame goes out, because
        // didWiFiReturnWith() ignores a result without it.
        m_wifiOpenDoorId = doorId;
        if (m_firstPageHelper) m_firstPageHelper->openTheDoor(doorId.toLongLong());
        // A second tap may come while the first is still awaited; its timer must go, or it would
        // end the new wait too early.
        delete m_wifiOpenDoorTimer.data();
        m_wifiOpenDoorTimer =
            Timer::answerTimer(kWifiOpenTimeout, false, this, [this] { wifiOpneDoorSendTime(); });
        return;
    }
    openOverNetwork(doorId);
}

void DoorListViewController::showOpeningWait() {
    // The wait is visible again, so a failure of the opening is told once more, until the resident
    // ends this wait too.
    m_openingWaitEnded = false;
    ProgressHUD::show(QString(), kBusyText, openingWaitEnder());
}

void DoorListViewController::wifiOpeningCancelled() {
    if (m_wifiOpenDoorTimer) m_wifiOpenDoorTimer->stop();
    m_wifiOpenDoorId.clear();
}

void DoorListViewController::openOverNetwork(const QString& doorId) {
    const QPointer<DoorListViewController> self(this);
    // Kept for the answer, because another tap can change the member while the request is under
    // way.
    const int keyNumber = m_choosedPageNumber;
    m_openingWaitEnded = false;
    OpenDoorAPI::share()->openDoorWithUserId(
        UserInfoHelper::share()->getUserId(), UserInfoHelper::share()->getSelectVillageId(), doorId,
        [self, doorId, keyNumber](const QVariant& reply, const HttpError& error) {
            if (self) self->openingAnswered(doorId, keyNumber, reply, error);
        },
        openingWaitEnder());
}

std::function<void()> DoorListViewController::openingWaitEnder() {
    // 取消 ends the wait, not the opening: its answer is still shown when it comes.
    const QPointer<DoorListViewController> self(this);
    return [self] {
        if (self) self->m_openingWaitEnded = true;
    };
}

void DoorListViewController::openingAnswered(const QString& doorId, int keyNumber, const QVariant& reply,
                                             const HttpError& error) {
    // Done before any return, so that a failed opening also frees the keys for the next tap.
    m_isClickOpenDoor = true;
    // After the resident's 取消 only what the door did is told: a failure says nothing more.
    const bool waited = !std::exchange(m_openingWaitEnded, false);
    if (error) {
        // Shown only while the resident still waits; a failure after the cancel ends without a
        // word.
        if (waited) ProgressHUD::showError(QStringLiteral("亲，网络不好哦！"), 1.0);
        return;
    }
    const QVariant result = reply.toMap().value(ReplyEnvelope::Result);
    // A result that is no map becomes an empty one here, which also replaces the packet of an
    // earlier opening.
    m_resultDic = result.toMap();
    switch (ReplyEnvelope::code(reply)) {
    case ReplyEnvelope::LoginTakenOver:
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        break;
    case ReplyEnvelope::Success:
        // The number of the key asked for, not the one tapped last, is remembered as the door
        // opened.
        defaults()->setObject(QString::number(keyNumber), UserDefaultsKeys::LocalDoorMsg);
        defaults()->synchronize();
        defaults()->setObject(QStringLiteral("-1"), UserDefaultsKeys::DoorID);
        // The opening time is stored before the grid reloads that door, so a reload that reads the
        // store finds the new time.
        PVDoorShortKeyAPI::share()->modifyOpenTime(doorId);
        if (m_templateA) m_templateA->reloadDooreScrollViewWithDoor(keyNumber);
        if (!OpenDoorAPI::hasRedPacket(result)) {
            ProgressHUD::showSuccess(QStringLiteral("开锁信息已发送！"));
        } else if (presentingViewController()) {
            ProgressHUD::dismiss(this);
            // Makes the dismiss() that follows skip the slide and post the red packet once the
            // panel is gone. The next show clears the flag.
            m_redBaoNotif = true;
            dismiss();
        } else {
            // The panel was closed while the answer was on its way: the red packet comes all the
            // same, the prize being the resident's.
            NotificationCenter::defaultCenter()->post(NotificationNames::OpenOpenDoorRed, {}, m_resultDic);
        }
        break;
    case ReplyEnvelope::Message:
        if (waited) ProgressHUD::showError(ReplyEnvelope::message(reply), 1.0);
        break;
    default:
        if (waited) ProgressHUD::showError(QStringLiteral("开锁信息发送失败！"), 1.0);
        break;
    }
}

// Runs when no success came from the module in time. With the id cleared, a result arriving later
// is ignored.
void DoorListViewController::wifiOpneDoorSendTime() {
    if (m_wifiOpenDoorTimer) m_wifiOpenDoorTimer->stop();
    // The module's client gave up on the request by now (its 5 s read time-out).
    m_wifiOpenDoorId.clear();
    StatusMessage::show(QStringLiteral("WiFi开门超时!"));
}

void DoorListViewController::didWiFiReturnWith(const QByteArray& reply) {
    // The byte at index 8 carries the result, so at least 9 bytes are needed, and 1 is success.
    // Any other reply is passed over without a message; the timer then reports the time-out.
    if (reply.size() < 9 || quint8(reply.at(8)) != 1) return;
    // The result is for the door whose open frame went out; without one pending it is no answer
    // of ours.
    if (m_wifiOpenDoorId.isEmpty()) return;
    const QString doorId = m_wifiOpenDoorId;
    // Cleared at once, so that a repeated reply is not recorded as a second opening.
    m_wifiOpenDoorId.clear();
    defaults()->setObject(doorId, UserDefaultsKeys::DoorID);
    defaults()->synchronize();
    PVDoorShortKeyAPI::share()->modifyOpenTime(doorId);
    if (m_wifiOpenDoorTimer) m_wifiOpenDoorTimer->stop();
    setDoorViewDoorList();
    if (m_firstPageHelper) m_firstPageHelper->saveOpenRecord(doorId);
    ProgressHUD::showSuccess(QStringLiteral("开锁成功！"), 1.0);
    if (m_templateA) m_templateA->reloadDooreScrollViewWithDoor(m_choosedPageNumber);
}

void DoorListViewController::didWiFiRequestReturnWith(const QByteArray& reply) {
    // Bytes 10 and 11 hold the door's number, so a shorter reply cannot name a door and changes
    // nothing.
    if (reply.size() < 12) return;
    m_doorListArr.clear();
    // High byte first: the bytes 1 and 44 give 1 * 256 + 44 = 300. Going through quint8 keeps
    // bytes above 127 from turning negative.
    const QString doorId = QString::number(quint8(reply.at(10)) * 256 + quint8(reply.at(11)));
    defaults()->setObject(doorId, UserDefaultsKeys::DoorID);
    defaults()->synchronize();
    const QList<QVariantMap> rows = PVDoorShortKeyAPI::share()->chickDoorMsg(doorId);
    if (rows.isEmpty()) {
        // The store knows no such door: the village's rows are put back into the list just
        // emptied, and the app's door data is left as it was.
        m_doorListArr =
            PVDoorShortKeyAPI::share()->getFirstPageClockMsg(UserInfoHelper::share()->getSelectVillageId());
        return;
    }
    m_doorListArr = rows;
    // Set before setDoorViewDoorList(), which reads it: if the door is of the selected village,
    // this first row alone is shown.
    PVAppDelegate::shared()->setDoorData(rows.first());
    if (m_firstPageHelper)
        m_firstPageHelper->changCommunityWiFiOpenDoor(Foundation::textOf(rows.first().value(kCommId)));
    setDoorViewDoorList();
}

void DoorListViewController::reachability() {
    const QString net = PVSHCommonMSg::share()->GetCurrntNet();
    // A door module can be reached only over Wi-Fi, so the probe is left out on any other kind of
    // network.
    if ((net == QLatin1String("localWifi") || net == QLatin1String("wifi")) && m_firstPageHelper)
        m_firstPageHelper->wifiOpenRequse(kProbeTag);
}

void DoorListViewController::loginOk() {
    m_isLogin = defaults()->boolForKey(UserDefaultsKeys::IsLogin);
    if (!presentingViewController()) return; // the next show reads the doors of the new login
    // The fetch below already reads the list again; with the flag left set, the next show would
    // fetch once more without need.
    m_readAfterLogin = false;
    // The stored rows fill the grid at once, and the fetch replaces them when it succeeds.
    m_doorListArr =
        PVDoorShortKeyAPI::share()->getFirstPageClockMsg(UserInfoHelper::share()->getSelectVillageId());
    setDoorViewDoorList();
    fetchSelectedVillage();
}

void DoorListViewController::loginOut(const Notification& notification) {
    Q_UNUSED(notification);
    // List and grid are emptied together: a key still shown would find no entry in the list and do
    // nothing.
    m_doorListArr.clear();
    if (m_templateA) m_templateA->setDataWith(m_doorListArr);
    LogoutCleanUp::clearLoggedInState();
}
