/*
 * Drives the bottom bar and keeps it in step with the selected tab. Taps arrive through the
 * callback given to the bar and pass the smart-home check where needed, while notifications go to
 * changeSeleted; both end in clickSeg, which marks the button and calls selectIndex. The buttons'
 * selected flags, m_selectedButton and the controller's selected index describe the same choice
 * and must change together. Badge changes run through setBadgeText, which also stores the count
 * outside the bar.
 */
#include "LSTabBarViewController.h"

#include "LSBaseViewController.h"
#include "LSCartBadgeNumber.h"
#include "LSTabbar.h"
#include "LSTabbarButton.h"
#include "PVAppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QAbstractButton>

namespace {
// The number a notification carries, 0 when it carries none.
qlonglong numberOf(const Notification& notification) {
    return Numbers::saturatedInteger(notification.object);
}
} // namespace

LSTabBarViewController::LSTabBarViewController(QObject* parent)
    : TabBarController(parent) {}

LSTabBarViewController::~LSTabBarViewController() {
    // The bar is created without a parent and joins the view only in some cases, so it is deleted
    // here. If the view has already destroyed it, the QPointer is null and the delete does
    // nothing.
    delete m_tabbarView.data();
}

LSTabBarViewController* LSTabBarViewController::init(QObject* parent) {
    auto* controller = new LSTabBarViewController(parent);
    if (!controller->m_tabbarView) controller->initButtons();
    return controller;
}

void LSTabBarViewController::viewDidLoad() {
    TabBarController::viewDidLoad();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, NotificationNames::TabbarSeletedButton,
                        [this](const Notification& notification) { changeSeleted(notification); });
    // An account already logged in at load time counts as the owner of the pages, so a later login
    // under another id resets the tabs.
    m_pagesForUser = UserInfoHelper::share()->getUserId();
    center->addObserver(this, NotificationNames::LoginOk, [this](const Notification&) { loggedIn(); });
}

void LSTabBarViewController::loggedIn() {
    const QString user = UserInfoHelper::share()->getUserId();
    // Without a user id there is nothing to compare, and the remembered account is kept for the
    // next login.
    if (user.isEmpty()) return;
    // From "" to "7" the id is only remembered; from "7" to "7" nothing changes; from "7" to "8"
    // each navigation stack is popped to its root.
    if (!m_pagesForUser.isEmpty() && user != m_pagesForUser) {
        // The hidden tabs first, so that no page of theirs shows on the way.
        QList<ViewController*> stacks = viewControllers();
        // The list is a local copy, so the controller's tab order is untouched. With tab 1
        // selected, the order 0, 1, 2, 3 becomes 0, 2, 3, 1.
        if (const qsizetype selected = stacks.indexOf(selectedViewController()); selected >= 0)
            stacks.move(selected, stacks.size() - 1);
        for (ViewController* tab : std::as_const(stacks))
            if (auto* nav = qobject_cast<NavigationController*>(tab))
                nav->popToRootViewControllerAnimated(false);
    }
    m_pagesForUser = user;
}

void LSTabBarViewController::viewWillAppear(bool animated) {
    TabBarController::viewWillAppear(animated);
    tabBar()->setHidden(true);
    // Later appearances keep the existing bar together with its selection and badge.
    if (!m_tabbarView) initButtons();
}

void LSTabBarViewController::initButtons() {
    delete m_tabbarView.data();
    // The bar holds this callback, so it checks that the controller still exists before using it.
    QPointer<LSTabBarViewController> self(this);
    m_tabbarView = LSTabbar::initWithMainTabbar([self](QAbstractButton* button) {
        if (!self || !button) return;
        // The login and house checks apply to taps on this one button; the other tabs are selected
        // directly.
        if (Tag::of(button) == kSmartHomeTag)
            self->gateSmartHome(button);
        else
            self->clickSeg(button);
    });
    // buttonWithTag searches the current bar, so m_tabbarView has to be assigned first.
    m_selectedButton = buttonWithTag(kButtonTagBase);
    if (m_selectedButton) {
        m_selectedButton->setSelected(true);
        // The selected button takes no touches, so a second tap on it does not reach the callback.
        m_selectedButton->setUserInteractionEnabled(false);
    }
    // On a screen 667 points high the bar starts at y = 597.
    m_tabbarView->setGeometry(0, Screen::height() - LSTabbar::kHeight, Screen::width(), LSTabbar::kHeight);

    // Over the view only while the selected tab shows its root page.
    auto* nav = qobject_cast<NavigationController*>(selectedViewController());
    // A selected page that is no navigation controller counts as a root page, and no page at all
    // counts as depth 0; in both cases the bar is shown.
    const int depth = nav ? int(nav->viewControllers().size()) : (selectedViewController() ? 1 : 0);
    if (depth < 2) {
        m_tabbarView->setParent(view());
        // Giving a widget a new parent hides it in Qt, so show() must follow setParent().
        m_tabbarView->show();
        m_tabbarView->raise();
    }
}

void LSTabBarViewController::gateSmartHome(QAbstractButton* button) {
    // Both refusals return before clickSeg, so the current tab and its marked button stay as they
    // were.
    if (!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        Toast::show(view(), QStringLiteral("请登录"), kToastSeconds, Toast::Position::Bottom);
        return;
    }
    const QVariantList binds = UserInfoHelper::share()->getBindInfo();
    if (binds.isEmpty()) {
        Toast::show(view(), QStringLiteral("请绑定房间"), kToastSeconds, Toast::Position::Bottom);
        return;
    }
    clickSeg(button);
}

LSTabbarButton* LSTabBarViewController::buttonWithTag(int tag) const {
    if (!m_tabbarView || !m_tabbarView->backView()) return nullptr;
    return qobject_cast<LSTabbarButton*>(Tag::find(m_tabbarView->backView(), tag));
}

void LSTabBarViewController::clickSeg(QAbstractButton* button) {
    auto* tapped = qobject_cast<LSTabbarButton*>(button);
    // The cast gives null for a null or foreign button, and a button already selected is ignored,
    // so the tab is not selected twice.
    if (!tapped || tapped->isSelected()) return;
    // The tag is looked up again in the current bar, so the button that gets marked is one of its
    // own.
    LSTabbarButton* target = buttonWithTag(Tag::of(tapped));
    if (!target) return;
    // All tab buttons are reset before the target is marked, which leaves exactly one selected and
    // makes the former one tappable again.
    for (LSTabbarButton* each : m_tabbarView->bottomButtons()) {
        each->setSelected(false);
        each->setUserInteractionEnabled(true);
    }
    m_selectedButton = target;
    target->setSelected(true);
    target->setUserInteractionEnabled(false);
    // Tags and tab indexes differ by the base: tag 9322 gives index 2.
    selectIndex(Tag::of(target) - kButtonTagBase);
}

void LSTabBarViewController::selectIndex(int index) {
    // A root page slides the bar in as it comes; a page above a root shows none, whichever way it
    // came back on top, unless it brings the bar itself as it appears (the smart-home home page
    // opened from the room chooser): the bar goes first, then the tab's pages appear.
    auto* nav = qobject_cast<NavigationController*>(viewControllers().value(index));
    // An index outside the list yields a null controller, which skips the slide.
    if (nav && nav->viewControllers().size() > 1)
        slideBottomBarAway(LSBaseViewController::kBarSlideOutDuration);
    setSelectedIndex(index);
}

void LSTabBarViewController::slideBottomBarAway(double duration) {
    QWidget* bar = m_tabbarView;
    if (!bar) return;
    // Only x changes: on a screen 375 points wide the bar ends at x = -375, just out of sight,
    // with its height and y kept.
    Animation::animate(duration,
                       {Animation::frame(bar, QRect(QPoint(-Screen::width(), bar->y()), bar->size()))});
}

void LSTabBarViewController::changeSeleted(const Notification& notification) {
    // Index 2 becomes tag 9322, and a notification without a number selects the first tab. The
    // saturating sum and the clamp keep a huge number from wrapping round to a valid tag.
    const int tag = Numbers::clampToInt(Numbers::saturatedAdd(kButtonTagBase, numberOf(notification)));
    LSTabbarButton* button = buttonWithTag(tag);
    if (!button) {
        Log::write(QStringLiteral("tabbarSeletedButton: no tab button with tag %1").arg(tag));
        return;
    }
    clickSeg(button);
}

void LSTabBarViewController::selectTab(QAbstractButton* button) {
    auto* target = qobject_cast<LSTabbarButton*>(button);
    if (!target || target->isSelected()) return;
    if (m_selectedButton) {
        // The previous index is read from m_selectedButton, so this must come before the member is
        // replaced.
        PVAppDelegate::shared()->setPreSelectedIndex(Tag::of(m_selectedButton) - kButtonTagBase);
        m_selectedButton->setSelected(false);
    }
    m_selectedButton = target;
    target->setSelected(true);
    selectIndex(Tag::of(target) - kButtonTagBase);
}

void LSTabBarViewController::setBadgeText(const QString& text) {
    if (!m_tabbarView || !m_tabbarView->buttonCard()) return;
    // The text goes in first, because setBadgeOrigin reads it back from the button to store it.
    m_tabbarView->buttonCard()->setBadgeValue(text);
    setBadgeOrigin();
}

void LSTabBarViewController::changeCartBadge(const Notification& notification) {
    if (!m_tabbarView || !m_tabbarView->buttonCard()) return;
    const qlonglong now = Numbers::saturatedInteger(m_tabbarView->buttonCard()->badgeValue());
    // A badge of "3" and a notification carrying 2 give "5".
    setBadgeText(QString::number(Numbers::saturatedAdd(now, numberOf(notification))));
}

void LSTabBarViewController::removeBadge(const Notification&) {
    setBadgeText(QStringLiteral(""));
}

void LSTabBarViewController::refus(const Notification& notification) {
    // A count of 0 is stored as "0" although the badge is hidden, whereas removeBadge deletes the
    // stored key.
    setBadgeText(QString::number(numberOf(notification)));
}

// Despite its name this also saves the count, so calling it while the badge text is still empty
// erases the stored one.
void LSTabBarViewController::setBadgeOrigin() {
    if (!m_tabbarView || !m_tabbarView->buttonCard()) return;
    LSTabbarButton* card = m_tabbarView->buttonCard();
    card->setBadgeOrigin(QPoint(kBadgeX, kBadgeY));
    // An empty badge is no count at all: the holder and the stored key are cleared.
    const QString count = card->badgeValue();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    if (count.isEmpty()) {
        LSCartBadgeNumber::shareBadge()->setCartNumber(QString());
        defaults->removeObjectForKey(UserDefaultsKeys::ShoppingCartProductNum);
    } else {
        LSCartBadgeNumber::shareBadge()->setCartNumber(count);
        defaults->setObject(count, UserDefaultsKeys::ShoppingCartProductNum);
    }
}

void LSTabBarViewController::clickCenter(QAbstractButton*) {}
