/*
 * Runs the life of a page: loads its view on demand, links it to its container and to the pages
 * presented over it, moves it through the four appearance states and deletes it when its adopter
 * no longer needs it. Containers pair beginAppearanceTransition() with endAppearanceTransition(),
 * and each passes the change on to appearanceChildren(). Page methods called on the way may delete
 * the page or start another change, so those two hold a QPointer and check the state again
 * afterwards. Containment and ownership are separate: a page can sit in a container while another
 * object owns it.
 */
#include "platform/ui/navigation/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PageAppearance.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Presentation.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"

#include <QAbstractAnimation>
#include <QTimer>

ViewController::ViewController(QObject* parent)
    : QObject(parent) {}

ViewController::~ViewController() {
    // A page that goes while it presents takes what it presents with it; a page that goes while
    // presented leaves the chain joined up below it.
    if (m_presented && m_presented->m_presenting == this) m_presented->m_presenting = nullptr;
    // Each link is cleared only if it still points back here, so a page that has since been
    // presented elsewhere keeps its new link.
    if (m_presenting && m_presenting->m_presented == this) m_presenting->m_presented = nullptr;
    // Adopted children are deleted later, by QObject's destructor. Without this their parent link
    // would still lead to a page that is already half destroyed.
    for (const QPointer<ViewController>& child : std::as_const(m_children))
        if (child && child->m_parentViewController == this) child->m_parentViewController = nullptr;
    delete m_view;
}

QWidget* ViewController::view() {
    // A loadView() that calls view() gets what is set so far, possibly null, instead of starting
    // the load again.
    if (m_view || m_loadingView) return m_view;
    m_loadingView = true;
    loadView();
    // An override that sets no view gets the default one, so the steps below have a widget to work
    // on.
    if (!m_view) ViewController::loadView();
    m_loadingView = false;
    if (m_decoded) Storyboard::applyDecodedWidgetHook(m_view);
    // The loading flag is down by now, so viewDidLoad() can use view(). What a container sets up
    // there, such as its pages, is in place when containerViewDidLoad() runs.
    viewDidLoad();
    containerViewDidLoad();
    Q_EMIT viewLoaded();
    return m_view;
}

void ViewController::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, Qt::white);
    setView(view);
}

void ViewController::setView(QWidget* view) {
    // Setting the same view again must stop here, or the code below would schedule the current
    // view for deletion.
    if (m_view == view) return;
    QWidget* previous = m_view;
    m_view = view;
    if (previous) {
        // The new view takes the old one's place, if it had one.
        if (view && previous->parentWidget() && !view->parentWidget()) {
            // The parent comes first: stacking works only between siblings, and changing the
            // parent hides the widget, so its visibility is copied last.
            view->setParent(previous->parentWidget());
            view->setGeometry(previous->geometry());
            view->stackUnder(previous);
            view->setVisible(previous->isVisible());
        }
        previous->deleteLater();
    }
}

void ViewController::setTitle(const QString& title) {
    // The navigation item is set even when the title is unchanged, which restores it if it was
    // given another title meanwhile. The signal is sent only for a real change.
    navigationItem()->setTitle(title);
    if (m_title == title) return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

NavigationItem* ViewController::navigationItem() {
    if (!m_navigationItem) m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

void ViewController::navigateBack() {
    if (!asksBeforeLeaving()) {
        leaveNow();
        return;
    }
    // The answer comes later, when the page may be gone, so the callback holds it weakly.
    askBeforeLeaving([self = QPointer<ViewController>(this)](bool leaving) {
        if (self && leaving) self->leaveNow();
    });
}

bool ViewController::asksBeforeLeaving() const {
    return m_leaveQuestion.holdsWork && m_leaveQuestion.holdsWork();
}

// This neither checks for unsaved work nor leaves by itself; the caller does the first before and
// the second on the answer.
void ViewController::askBeforeLeaving(std::function<void(bool leaving)> answered) {
    auto* alert = AlertController::alertControllerWithTitle(m_leaveQuestion.title, m_leaveQuestion.message,
                                                            AlertController::Style::Alert);
    alert->addAction(AlertAction(m_leaveQuestion.leaveTitle, AlertAction::Style::Default, [answered] {
        if (answered) answered(true);
    }));
    alert->addAction(AlertAction(m_leaveQuestion.stayTitle, AlertAction::Style::Cancel, [answered] {
        if (answered) answered(false);
    }));
    presentViewController(alert, true);
}

// A back action replaces the pop entirely. With neither an action nor a navigation controller,
// nothing happens.
void ViewController::leaveNow() {
    if (m_backAction) {
        // The action may end with the page: it runs from a copy.
        const std::function<void()> action = m_backAction;
        action();
    } else if (NavigationController* nav = navigationController()) {
        nav->popViewControllerAnimated(true);
    }
}

void ViewController::presentViewController(ViewController* viewController, bool animated,
                                           std::function<void()> completion) {
    Presentation::present(this, viewController, animated, std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    Presentation::dismiss(this, animated, std::move(completion));
}

ViewController* ViewController::presentedViewController() const {
    // The link is read from the context root, so a page nested in containers gives the answer of
    // the page that holds them.
    return Presentation::contextRoot(const_cast<ViewController*>(this))->m_presented;
}

ViewController* ViewController::presentingViewController() const {
    return Presentation::contextRoot(const_cast<ViewController*>(this))->m_presenting;
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself, and the
    // nearest one wins.
    for (ViewController* p = m_parentViewController; p; p = p->m_parentViewController)
        if (auto* nav = qobject_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = m_parentViewController; p; p = p->m_parentViewController)
        if (auto* tab = qobject_cast<TabBarController*>(p)) return tab;
    return nullptr;
}

QList<ViewController*> ViewController::childViewControllers() const {
    QList<ViewController*> children;
    for (const QPointer<ViewController>& child : m_children)
        if (child) children.append(child);
    return children;
}

void ViewController::addChildViewController(ViewController* child) {
    attachChild(child);
}

void ViewController::attachChild(ViewController* child) {
    if (!child || child == this || child->m_parentViewController == this) return;
    // Leaving the old container schedules a release check there. Adoption by the new one follows
    // in the same turn, so that check finds another owner and spares the page.
    if (child->m_parentViewController) child->m_parentViewController->detachChild(child);
    child->adoptBy(this);
    child->m_parentViewController = this;
    m_children.removeAll(nullptr);
    m_children.append(child);
}

void ViewController::detachChild(ViewController* child) {
    if (!child || child->m_parentViewController != this) return;
    m_children.removeAll(child);
    child->m_parentViewController = nullptr;
    releaseLater(child, this);
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    // Only a repeat in the same direction is dropped. A page that is Disappearing may turn
    // straight to Appearing; it then gets no viewDidDisappear(), and the next end call gives
    // viewDidAppear().
    if (isAppearing &&
        (m_appearance == AppearanceState::Appearing || m_appearance == AppearanceState::Appeared))
        return;
    if (!isAppearing &&
        (m_appearance == AppearanceState::Disappearing || m_appearance == AppearanceState::Disappeared))
        return;
    // Kept for the did- method, since the end call is not told whether the change was animated.
    m_appearanceAnimated = animated;
    QPointer<ViewController> guard(this);
    // What lies under a person's finger changes, as a page comes or goes (a pop-up closed over the
    // page it was shown on): a burst of taps that brought it gets no further.
    ActivationGuard::screenChanged();
    if (isAppearing) {
        // Loading comes before the state changes, so viewDidLoad() runs ahead of viewWillAppear()
        // and still sees the old state.
        view();
        m_appearance = AppearanceState::Appearing;
        // What follows the page's choices asks for the choice of now first (ShownFor).
        PageAppearance::willAppear(this);
        if (!guard) return;
        viewWillAppear(animated);
    } else {
        m_appearance = AppearanceState::Disappearing;
        viewWillDisappear(animated);
    }
    // The will- method may have changed the page's way already (a home page that pushes a picker as
    // it comes): its children follow where it is now, which that change told them.
    const AppearanceState begun = isAppearing ? AppearanceState::Appearing : AppearanceState::Disappearing;
    if (!guard || m_appearance != begun) return;
    for (ViewController* child : appearanceChildren())
        child->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition() {
    QPointer<ViewController> guard(this);
    AppearanceState ended = AppearanceState::Appeared;
    // The state moves on before the did- method runs, so a change started inside that method
    // begins from the finished state.
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(m_appearanceAnimated);
        if (guard && m_appearance == AppearanceState::Appeared) ProgressHUD::pageAppeared(this);
    } else if (m_appearance == AppearanceState::Disappearing) {
        ended = AppearanceState::Disappeared;
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        // An end call with no change under way, such as a second one in a row, is ignored.
        return;
    }
    // The did- method may have started another change, which told the children already.
    if (!guard || m_appearance != ended) return;
    for (ViewController* child : appearanceChildren())
        child->endAppearanceTransition();
}

void ViewController::finishTransition() {
    if (m_transition) Animation::finish(m_transition);
}

void ViewController::setTransition(QAbstractAnimation* animation) {
    m_transition = animation;
    // The window is reached through the view, so a container without a loaded view blocks nothing
    // and is not made to load one.
    if (isViewLoaded()) ActivationGuard::blockTouchesDuring(view()->window(), animation);
}

bool ViewController::isTransitioning() const {
    // The pointer clears itself when the animation is deleted, which also counts as not moving.
    return m_transition && m_transition->state() != QAbstractAnimation::Stopped;
}

void ViewController::adoptBy(QObject* owner) {
    // A page without a parent is adopted, and an adopted one moves to its new owner. A page that
    // was given a parent by its maker stays there and is not marked, so releaseLater() leaves it
    // alone.
    if (!parent() || m_adopted) {
        setParent(owner);
        m_adopted = true;
    }
}

bool ViewController::isInUse() const {
    return m_parentViewController || m_presenting || m_window;
}

void ViewController::releaseLater(ViewController* page, QObject* owner) {
    if (!page || !page->m_adopted || page->parent() != owner) return;
    QPointer<ViewController> guard(page);
    // The delete waits for the event loop, so calls still running on the page can finish and
    // another container can take it; that is why the conditions are tested again. The timer
    // belongs to the owner: if the owner goes first, it does not fire and the page goes as the
    // owner's child.
    QTimer::singleShot(0, owner, [guard, owner] {
        if (guard && guard->m_adopted && guard->parent() == owner && !guard->isInUse()) delete guard.data();
    });
}

void ViewController::markDecoded() {
    m_decoded = true;
    // Embedded pages are marked too. The mark must be set before a page's view loads, since view()
    // reads it only then.
    for (ViewController* child : childViewControllers())
        child->markDecoded();
}

void ViewController::motionBegan(EventSubtype motion) {
    // The parent is tried before the presenting page; a motion nobody handles ends at the page
    // that has neither.
    if (ViewController* next = m_parentViewController ? m_parentViewController.data() : m_presenting.data())
        next->motionBegan(motion);
}

void ViewController::motionEnded(EventSubtype motion) {
    if (ViewController* next = m_parentViewController ? m_parentViewController.data() : m_presenting.data())
        next->motionEnded(motion);
}
