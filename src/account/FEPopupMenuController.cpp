/*
 * Runs a side drawer whose full-screen view lies on the window and whose panel slides between
 * closed and open. Panel positions go through panelFrame(), whether set by a button, a drag or
 * dismiss(). The login state is cached in m_isLogin by initUserInfo(), which runs at load and on
 * the login, logout and user-change notifications. Opening starts two independent requests, whose
 * answers are written into the FEPopView. Row and head taps come back through its callbacks and
 * open pages on the host, so showInViewController() must have set a host before they can lead
 * anywhere.
 */
#include "FEPopupMenuController.h"

#include "AccountScenes.h"
#include "FEPopView.h"
#include "HeadImage.h"
#include "PVChooseVillageViewController.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ShownFor.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/PVAppDelegate.h"
#include "shell/SceneLink.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QLabel>
#include <QPainterPath>
#include <cmath>

namespace {
// The menu's pages, by section and row: (scene, behind the login gate). Most of them live in
// folders above this one; they are reached by their scene names.
struct RowPage {
    SceneName scene;
    // When true, openRow() asks isGoToLoginVC() first and opens nothing if that returns true.
    bool gated;
};
// Sections and rows must match the menu that FEPopView builds in m_dic, since a tapped index path
// is looked up here directly. The list is built at the first call, so it does not depend on the
// order in which constants of other files are initialised.
const QList<QList<RowPage>>& rowPages() {
    static const QList<QList<RowPage>> pages = {
        {{SharedScenes::kPaymentDetail, true}},
        {{SharedScenes::kOrderList, true},
         {SharedScenes::kShoppingCart, true},
         {SharedScenes::kMyEvaluations, true},
         {SharedScenes::kCards, true},
         {SharedScenes::kAddressList, true}},
        {{SharedScenes::kMyMessages, true},
         {AccountScenes::kSetting, false},
         {AccountScenes::kChooseVillage, true}},
    };
    return pages;
}
const QString kInviteVC = QStringLiteral("inviteVC");

QRect panelFrame(qreal offset) {
    // The panel is W/2 wide, rounded down; open is that far right of closed.
    const int half = Screen::width() / 2;
    // The offset is clamped, so callers may pass raw drag distances. On a screen 320 wide, 0 gives
    // x = -160, 160 gives x = 0, and 200 or -30 stay at those ends.
    return QRect(-half + qBound(0, qRound(offset), half), 0, half, Screen::height());
}

// The sum of the integers of a comma-separated text ("1,2,3" → 6).
qint64 sumOfList(const QVariant& list) {
    qint64 sum = 0;
    // The additions saturate, so a long list of huge numbers stops at the limit instead of
    // overflowing.
    for (const QString& part : Foundation::textOf(list).split(QLatin1Char(',')))
        sum = Numbers::saturatedAdd(sum, Numbers::saturatedInteger(part));
    return sum;
}
} // namespace

FEPopupMenuController::FEPopupMenuController(QObject* parent)
    : PVBaseViewController(parent) {
    // Loading the view here makes the panel and its FEPopView exist before a host calls any other
    // method, many of which use m_templateA without a check. The class is final and its members
    // are already initialised, so running viewDidLoad() from the constructor body is well defined.
    loadViewIfNeeded();
}

// The view lives on the window, not in a page; the base deletes it with the drawer.
FEPopupMenuController::~FEPopupMenuController() = default;

void FEPopupMenuController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    const int w = Screen::width();
    // Points per second for finishing a drag: width 320 gives (160 - 100) / 0.1 = 600. The value
    // is used as a divisor, and it is positive only on screens wider than 200.
    m_drawerSpeed = (w * 0.5 - 100) / 0.1;
    QWidget* drawer = view();
    drawer->setObjectName(QStringLiteral("userCenterDrawer"));
    drawer->setGeometry(Screen::bounds());
    Animation::setAlpha(drawer, 0);
    setDim(0);
    m_tapBackgroundGestureRecognizer =
        new TapGestureRecognizer(drawer, [this](GestureRecognizer*) { dismiss(); });
    // Only touches outside the panel reach the background tap, so the menu keeps its taps.
    m_tapBackgroundGestureRecognizer->shouldReceiveTouch = [this](QWidget* touched, QPointF) {
        // isAncestorOf() does not count the widget itself, hence the separate comparison. A null
        // touched widget counts as outside the panel.
        return !(touched && m_contentView &&
                 (touched == m_contentView || m_contentView->isAncestorOf(touched)));
    };

    m_contentView = new QWidget(drawer);
    m_contentView->setObjectName(QStringLiteral("userCenterPanel"));
    m_contentView->setGeometry(panelFrame(0));
    m_contentView->setAutoFillBackground(true);
    m_contentView->setPalette(QPalette(Qt::white));
    // Clipping is the closed state; updateShadowOfLeftView() lifts it while the shadow is shown.
    Layer::of(m_contentView)->setMasksToBounds(true);
    m_templateA = new FEPopView(QRect(0, 0, w / 2, Screen::height()), m_contentView);
    didSelectRowForFEPopView(m_templateA);
    tapHeadActionForFEPopView(m_templateA);

    NotificationCenter* center = NotificationCenter::defaultCenter();
    for (const QString& name :
         {NotificationNames::LoginOk, NotificationNames::LoginOut, NotificationNames::ChangeUserInfo})
        center->addObserver(this, name, [this](const Notification&) { initUserInfo(); });
    // Fills the head and name for the present login state; it needs m_templateA, so it comes after
    // the panel is built.
    initUserInfo();
    // The balance is the account's, the counters the account's in the selected village: under
    // another account or village they go until the new answers come.
    new ShownFor(this, ShownFor::Scope::Account, [this] { m_templateA->updateJinEWithString(QString()); });
    new ShownFor(this, ShownFor::Scope::Village, [this] { emptyCounters(); });

    // This recogniser sits on the drawer itself and closes it; the opening drag arrives from the
    // host through panAction(). The cast holds because the callback gets the recogniser created
    // here.
    m_panHide = new PanGestureRecognizer(
        drawer, [this](GestureRecognizer* pan) { panHideAction(static_cast<PanGestureRecognizer*>(pan)); });
}

// The final dismiss() brings the newly attached drawer to its closed state: panel out, shadow off,
// alpha 0. The host is held weakly, so it may be destroyed before the drawer.
void FEPopupMenuController::showInViewController(ViewController* host) {
    if (Window* window = PVAppDelegate::shared()->window()) window->addOverlay(view());
    m_fatherVC = host;
    if (host) host->addChildViewController(this);
    dismiss();
}

int FEPopupMenuController::panelOffset() const {
    // Closed at width 320 this is -160 + 160 = 0, open it is 0 + 160 = 160.
    return m_contentView ? m_contentView->x() + m_contentView->width() : 0;
}

void FEPopupMenuController::placePanel(qreal offset) {
    Animation::apply(Animation::frame(m_contentView, panelFrame(offset)));
}

void FEPopupMenuController::setDim(qreal alpha) {
    // Changes the background colour's alpha, not the view's own, which would fade the panel as
    // well.
    Animation::setBackgroundColor(view(), QColor::fromRgbF(0, 0, 0, float(alpha)));
}

void FEPopupMenuController::animatePanel(double duration, qreal offset, bool fadeOut,
                                         std::function<void()> completion) {
    QList<Animation::Change> changes{Animation::frame(m_contentView, panelFrame(offset))};
    // Fades the whole drawer, panel and dimming together, while the panel moves.
    if (fadeOut) changes.append(Animation::alpha(view(), 0));
    Animation::animate(duration, changes, std::move(completion), {.context = this});
}

void FEPopupMenuController::updateShadowOfLeftView(bool on) {
    Layer* layer = Layer::of(m_contentView);
    QPainterPath bounds;
    bounds.addRect(QRectF(QPointF(0, 0), m_contentView->size()));
    if (on) {
        // The shadow falls outside the panel, so clipping must be off or it would be cut away.
        layer->setMasksToBounds(false);
        layer->setShadowRadius(kShadowRadius);
        layer->setShadowOpacity(kShadowOpacity);
        // panAction() comes here at each step of a drag; the path is set again only when the
        // panel's size has changed.
        if (layer->shadowPath() != bounds) layer->setShadowPath(bounds);
    } else if (!layer->shadowPath().isEmpty()) {
        // A non-empty path serves as the mark that the shadow is on, so switching it off twice
        // does nothing the second time.
        layer->setShadowRadius(0);
        layer->setShadowOpacity(0);
        layer->setShadowPath(QPainterPath());
        layer->setMasksToBounds(true);
    }
}

void FEPopupMenuController::toucheShow() {
    updateShadowOfLeftView(true);
    // The offset may be fractional: on a width of 375 it is 187.5, which panelFrame() rounds and
    // clamps to 187, so the panel still ends at x = 0.
    Animation::animate(kShowDuration,
                       {Animation::frame(m_contentView, panelFrame(Screen::width() / 2.0)),
                        Animation::alpha(view(), 1),
                        Animation::backgroundColor(view(), QColor::fromRgbF(0, 0, 0, float(kShowDim)))},
                       {}, {.context = this});
    // Requests start together with the animation, so the counters may arrive while the panel is
    // still moving or after it.
    didShowUserCenterView();
}

void FEPopupMenuController::setHostCanScroll(bool canScroll) {
    // Set by name through Qt's property system, so the drawer needs no knowledge of the host's
    // class.
    if (m_fatherVC) m_fatherVC->setProperty("isCanScroll", canScroll);
}

void FEPopupMenuController::panAction(PanGestureRecognizer* pan) {
    if (!pan) return;
    const qreal w = Screen::width();
    updateShadowOfLeftView(true);
    // Movement is measured in the host's view and capped at the panel's width; dragging further
    // does not pull the panel past its open place.
    const qreal t = std::min(pan->translationInView(m_fatherVC ? m_fatherVC->view() : nullptr).x(), w / 2);
    placePanel(t);
    Animation::setAlpha(view(), 1);
    setDim(t * 0.05 / w);
    // Until the finger lifts, each call only follows the drag; what comes below settles the drawer
    // once.
    if (pan->state() != GestureRecognizer::Ended) return;
    setHostCanScroll(false);
    // A quarter of the screen, half the panel, decides. At width 320 a release at 100 opens,
    // covering the remaining 60 points at 600 per second in 0.1 s; a release at 50 slides back in
    // about 0.08 s and fades out.
    if (t >= w / 4) {
        animatePanel((w / 2 - t) / m_drawerSpeed, w / 2, false);
        didShowUserCenterView();
    } else {
        animatePanel(t / m_drawerSpeed, 0, true);
    }
    setDim(kSettledDim);
}

void FEPopupMenuController::panHideAction(PanGestureRecognizer* pan) {
    if (!pan) return;
    const qreal w = Screen::width();
    // The distance is taken without its sign, so a drag in either direction moves the panel
    // towards closed.
    const qreal d = std::abs(pan->translationInView(m_fatherVC ? m_fatherVC->view() : nullptr).x());
    placePanel(w / 2 - d);
    Animation::setAlpha(view(), 1);
    setDim(d * 0.05 / w);
    if (pan->state() != GestureRecognizer::Ended) return;
    setHostCanScroll(true);
    // Both cases end closed and differ in duration and fading. At width 320, d = 100 leaves 60
    // points to go and takes 0.1 s, without a fade.
    const bool pastQuarter = d >= w / 4 && d < w / 2;
    animatePanel((pastQuarter ? w / 2 - d : d) / m_drawerSpeed, 0, !pastQuarter);
    // animatePanel() was given no completion here; it is dismiss() that takes the shadow off at
    // the end and hides the view, also when no fade was asked for.
    dismiss();
    setDim(0);
}

// Slides the panel out from wherever it is, so it can be called when the drawer is already closed.
// The view's alpha drops to 0 only in the completion; done earlier, the slide would not be seen.
void FEPopupMenuController::dismiss() {
    if (!m_contentView) return;
    QPointer<FEPopupMenuController> self(this);
    Animation::animate(kDismissDuration, {Animation::frame(m_contentView, panelFrame(0))},
                       [self] {
                           if (!self) return;
                           self->updateShadowOfLeftView(false);
                           Animation::setAlpha(self->view(), 0);
                       },
                       {.curve = QEasingCurve::Linear, .context = this});
}

void FEPopupMenuController::initUserInfo() {
    // The cached flag is what didShowUserCenterView() and tapHead() go by, so a change of login
    // state reaches them only through this method.
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    if (m_isLogin) {
        getHeadIamge();
        // A null or missing alias shows as the empty text.
        m_templateA->nickNameLable()->setText(
            Foundation::textOf(UserInfoHelper::share()->getUserInfo().value(QStringLiteral("alias"))));
    } else {
        m_templateA->headIconView()->setImage(Image::named(HeadImage::kDefaultHead));
        m_templateA->nickNameLable()->setText(QString());
    }
}

void FEPopupMenuController::getHeadIamge() {
    // The stored record is read anew on each call, so a changed picture appears after the
    // ChangeUserInfo notification.
    HeadImage::show(UserInfoHelper::share()->getUserInfo().value(QStringLiteral("head")),
                    m_templateA->headIconView());
}

// Reached from both ways of opening, the button and a drag past the quarter. Logged out, it blanks
// the numbers that an earlier login may have left in the menu.
void FEPopupMenuController::didShowUserCenterView() {
    if (m_isLogin) {
        loadData();
        return;
    }
    m_templateA->updateGouWuCheWithString(QString());
    m_templateA->updateDingDanWithString(QString());
    m_templateA->updateXiaoXiWithString(QString());
    m_templateA->updateJinEWithString(QString());
    m_templateA->updateJiFenWithString(QString());
}

// The two requests do not wait for each other, and a failure of one leaves the other's numbers
// alone.
void FEPopupMenuController::loadData() {
    getMsgCount();
    getWallet();
}

// The wallet is left out because its balance comes from a separate request and does not depend on
// the village.
void FEPopupMenuController::emptyCounters() {
    m_templateA->updateGouWuCheWithString(QString());
    m_templateA->updateDingDanWithString(QString());
    m_templateA->updateXiaoXiWithString(QString());
}

void FEPopupMenuController::getMsgCount() {
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow();
    // The answer can come after the drawer is gone; the weak pointer turns that into a no-op.
    QPointer<FEPopupMenuController> self(this);
    AppHTTPClient::sharePravo()->postMethod(
        kCountersPath, fields,
        [self](const QVariant& result) {
            if (!self) return;
            // A reply that is not a map converts to an empty one and so ends in the failure branch
            // below.
            const QVariantMap reply = result.toMap();
            const QVariantMap data = reply.value(QStringLiteral("data")).toMap();
            const QVariant o2oValue = data.value(QStringLiteral("o2o"));
            // A null or empty "data", or one without "o2o", empties the counters as a failure does.
            if (Numbers::saturatedInteger(reply.value(QStringLiteral("code"))) != 200 || data.isEmpty() ||
                Foundation::isNil(o2oValue)) {
                // UnReadMsgNum is not touched here, so the last total that was received stays
                // stored.
                self->emptyCounters();
                return;
            }
            const QVariantMap o2o = o2oValue.toMap();
            // A null or missing counter shows no number.
            self->m_templateA->updateGouWuCheWithString(
                Foundation::textOf(o2o.value(QStringLiteral("proCount"))));
            self->m_templateA->updateDingDanWithString(
                Foundation::textOf(o2o.value(QStringLiteral("orderCount"))));
            // Adds the listed counts to the mall's own: "base" of "1,2" with a "messageCount" of 4
            // makes 7.
            const qint64 total =
                Numbers::saturatedAdd(sumOfList(data.value(QStringLiteral("base"))),
                                      Numbers::saturatedInteger(o2o.value(QStringLiteral("messageCount"))));
            // One text serves the badge and the stored value, so they agree. A total of 0 hides
            // the badge but is still stored as "0".
            const QString text = QString::number(Numbers::clampToInt(total));
            self->m_templateA->updateXiaoXiWithString(text);
            UserDefaults* defaults = UserDefaults::standardUserDefaults();
            defaults->setObject(text, UserDefaultsKeys::UnReadMsgNum);
            defaults->synchronize();
        },
        [self](const QString&) {
            if (self) self->emptyCounters();
        },
        false);
}

void FEPopupMenuController::getWallet() {
    const QVariantMap fields = IdentityFields::baseUserNow();
    QPointer<FEPopupMenuController> self(this);
    UserAPI::getOrPostOpenRedAD(
        1, kWalletPath, fields, [self](const QVariant& reply, const HttpError& error) {
            if (!self) return;
            const QVariantMap map = reply.toMap();
            if (error || Numbers::saturatedInteger(map.value(QStringLiteral("code"))) != 200) {
                // An earlier balance is removed on failure instead of being left to look current.
                self->m_templateA->updateJinEWithString(QString());
                return;
            }
            // The "￥" is added by FEPopView::reloadRowData(), not here.
            self->m_templateA->updateJinEWithString(
                Money::fromYuan(map, "result").yuanText());
        });
}

void FEPopupMenuController::didSelectRowForFEPopView(FEPopView* view) {
    QPointer<FEPopupMenuController> self(this);
    // The view keeps this block, so it holds the drawer weakly and does nothing once the drawer is
    // gone.
    view->setDidSelectRowBlock([self](const IndexPath& indexPath) {
        if (self) self->openRow(indexPath);
    });
}

void FEPopupMenuController::tapHeadActionForFEPopView(FEPopView* view) {
    QPointer<FEPopupMenuController> self(this);
    view->setTapHeadIconBlock([self] {
        if (self) self->tapHead();
    });
}

void FEPopupMenuController::openRow(const IndexPath& indexPath) {
    // Closing comes first, so the drawer also goes away when the gate stops the row or the index
    // is outside the menu.
    dismiss();
    if (indexPath.section < 0 || indexPath.section >= rowPages().size()) return;
    const QList<RowPage>& rows = rowPages().at(indexPath.section);
    // These bounds checks must precede the at() calls, here and in makeRowPage(), because
    // QList::at() requires a valid index.
    if (indexPath.row < 0 || indexPath.row >= rows.size()) return;
    // The order of the test matters: isGoToLoginVC() is not called for a row without a gate.
    if (rows.at(indexPath.row).gated && isGoToLoginVC()) return;
    pushOnHost(makeRowPage(indexPath));
}

// Expects an index path already checked by openRow(). The village picker is the one page that
// needs a value set before it is pushed.
ViewController* FEPopupMenuController::makeRowPage(const IndexPath& indexPath) {
    const RowPage& row = rowPages().at(indexPath.section).at(indexPath.row);
    ViewController* page = SceneLink::instantiate(row.scene);
    if (auto* picker = qobject_cast<PVChooseVillageViewController*>(page)) picker->setToVcName(kInviteVC);
    return page;
}

// Takes over the page: it goes to the host's navigation controller or, when the host or its
// controller is missing, is deleted so that it does not leak.
void FEPopupMenuController::pushOnHost(ViewController* page) {
    if (!page) return;
    NavigationController* nav = m_fatherVC ? m_fatherVC->navigationController() : nullptr;
    if (!nav) {
        delete page;
        return;
    }
    nav->pushViewController(page, true);
}

void FEPopupMenuController::tapHead() {
    dismiss();
    if (m_isLogin) {
        pushOnHost(Storyboard::instantiate(AccountScenes::kUserInfo));
        return;
    }
    // Login is presented over the host rather than pushed, so this path needs no navigation
    // controller; without a host nothing is created.
    if (m_fatherVC)
        m_fatherVC->presentViewController(Storyboard::instantiate(SharedScenes::kLoginNavi), true);
}
