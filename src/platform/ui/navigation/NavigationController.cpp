/*
 * Keeps a stack of pages and shows the last one under a navigation bar. Pushes, pops and whole new
 * stacks work out the list of pages wanted and pass it to transitionTo(), which swaps the stack,
 * places the new top page's view, makes the appearance calls and slides or switches the views. The
 * same closing step runs at the end of a slide or right away, and takes removed pages out. Page
 * frames are derived from the bar's state, so hiding the bar, a change of its translucency or a
 * resize lays out the top page again. The stack may be filled before the view exists;
 * containerViewDidLoad() then places its top page.
 */
#include "platform/ui/navigation/NavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ReplyAsker.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/views/Screen.h"

#include <QAbstractAnimation>
#include <QEvent>

namespace {
// A page whose dynamic property "extendsUnderTopBar" is false starts below a translucent bar
// that shows (the phone's empty "edges for extended layout"), as it does below an opaque one.
QRect pageRect(const QRect& content, bool barShown, const ViewController* page) {
    // The rect moves down only when it starts at y 0 under a bar that shows; content.y() > 0 means
    // contentRect() has already left room for an opaque bar, which must not be counted twice. A
    // 320 by 568 rect becomes y 64, height 504, for a page that sets the property to false. A page
    // without the property keeps the full rect.
    if (!barShown || !page || content.y() > 0) return content;
    const QVariant extends = page->property("extendsUnderTopBar");
    if (!extends.isValid() || extends.toBool()) return content;
    const int top = NavigationController::kContentTopUnderOpaqueBar;
    return QRect(0, top, content.width(), qMax(0, content.height() - top));
}

constexpr double kBarSlideDuration = 0.2;

// For log lines: gives the class name, and accepts null because popToViewController() logs
// whatever it was given.
QString nameOf(const QObject* object) {
    return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("(null)");
}
} // namespace

NavigationController::NavigationController(QObject* parent)
    : ViewController(parent)
    , m_bar(new NavigationBar) {
    // The bar has no parent yet, so showing it now would open it as a window of its own.
    // containerViewDidLoad() puts it in the view and decides whether it shows.
    m_bar->hide();
    // The top page is looked up at each press, not when connecting, so the button acts on the page
    // on top at that moment.
    connect(m_bar, &NavigationBar::backButtonPressed, this, [this] {
        if (ViewController* top = topViewController()) top->navigateBack();
    });
    // contentRect() depends on translucency: the top page moves between y 0 and y 64 when it
    // changes.
    connect(m_bar, &NavigationBar::translucentChanged, this, &NavigationController::layoutPages);
}

NavigationController::NavigationController(ViewController* rootViewController, QObject* parent)
    : NavigationController(parent) {
    // Inside a constructor the virtual call runs this class's version, so an override in a derived
    // navigation controller does not see the root page being set.
    if (rootViewController) setViewControllers({rootViewController});
}

NavigationController::~NavigationController() {
    delete m_bar; // not yet in the view, or in it: either way it goes with the controller
}

// Pages are held by guarded pointers that turn null when a page is deleted elsewhere; such entries
// are skipped here. Go through this method, not m_stack.size(), when counting pages, as the pops
// do.
QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> pages;
    for (const QPointer<ViewController>& page : m_stack)
        if (page) pages.append(page);
    return pages;
}

ViewController* NavigationController::topViewController() const {
    const QList<ViewController*> pages = viewControllers();
    return pages.isEmpty() ? nullptr : pages.last();
}

// Walks up from the page through its parents until it meets the top page. A null page or an empty
// stack gives false.
bool NavigationController::isOnTop(const ViewController* page) const {
    const ViewController* top = topViewController();
    for (const ViewController* shown = page; shown; shown = shown->parentViewController())
        if (shown == top) return true;
    return false;
}

ViewController* NavigationController::visibleViewController() const {
    if (ViewController* presented = presentedViewController()) return presented;
    return topViewController();
}

// Nulls and repeats are dropped silently, a repeated page keeping its first position; the
// controller itself and pages shown elsewhere are dropped with a log line. The last page left
// becomes the top.
void NavigationController::setViewControllers(const QList<ViewController*>& pages, bool animated) {
    QList<ViewController*> stack;
    for (ViewController* page : pages) {
        if (!page || stack.contains(page)) continue;
        if (page == this || (page->parentViewController() && page->parentViewController() != this) ||
            page->presentingViewController()) {
            Log::write(
                QStringLiteral("setViewControllers: %1 is shown elsewhere; left out").arg(nameOf(page)));
            continue;
        }
        stack.append(page);
    }
    ViewController* oldTop = topViewController();
    ViewController* newTop = stack.isEmpty() ? nullptr : stack.last();
    Motion motion = Motion::None;
    // A new top that was already in the stack is being gone back to, so it moves like a pop; one
    // that was not comes in like a push. With A, B, C shown, setting A, B pops and setting A, D
    // pushes. The same top page means no motion.
    if (newTop != oldTop) motion = viewControllers().contains(newTop) ? Motion::Pop : Motion::Push;
    transitionTo(stack, motion, animated);
}

void NavigationController::pushViewController(ViewController* viewController, bool animated) {
    if (!viewController) return;
    if (viewControllers().contains(viewController) || viewController == this ||
        viewController->parentViewController() || viewController->presentingViewController()) {
        Log::write(QStringLiteral("push: %1 is already shown; not pushed").arg(nameOf(viewController)));
        return;
    }
    if (ReplyAsker::askerCovered()) {
        // A reply acts on the screen only while the page that asked is in front: one that came
        // while another page covered it pushes nothing over that page.
        Log::write(QStringLiteral("push: %1 asked for by a reply to a covered page; not pushed")
                       .arg(nameOf(viewController)));
        // Nobody else may hold a refused page without a parent, so it is deleted here. Deletion
        // waits for the event loop because the caller may still use its pointer after this call
        // returns.
        if (!viewController->parent()) viewController->deleteLater();
        return;
    }
    if (isTransitioning()) {
        Log::write(
            QStringLiteral("push: %1 asked for while a page moves; refused").arg(nameOf(viewController)));
        // A page made for this push and left to the stack goes with the stack.
        if (!viewController->parent()) viewController->setParent(this);
        return;
    }
    transitionTo(viewControllers() << viewController, Motion::Push, animated);
}

// The root page is never popped: with fewer than two pages the result is null and nothing changes.
// Without animation, the page has already been taken out of the controller when this returns.
ViewController* NavigationController::popViewControllerAnimated(bool animated) {
    QList<ViewController*> stack = viewControllers();
    if (stack.size() < 2) return nullptr;
    ViewController* popped = stack.takeLast();
    transitionTo(stack, Motion::Pop, animated);
    return popped;
}

QList<ViewController*> NavigationController::popToRootViewControllerAnimated(bool animated) {
    const QList<ViewController*> stack = viewControllers();
    if (stack.size() < 2) return {};
    transitionTo({stack.first()}, Motion::Pop, animated);
    return stack.mid(1);
}

// Keeps the given page and what lies under it. With A, B, C, D and B given, index is 1, the new
// stack is A, B and the result is C, D. A page already on top gives an empty result without a log
// line, since nothing needs to move.
QList<ViewController*> NavigationController::popToViewController(ViewController* viewController,
                                                                 bool animated) {
    const QList<ViewController*> stack = viewControllers();
    const int index = stack.indexOf(viewController);
    if (index < 0) {
        Log::write(QStringLiteral("popToViewController: %1 is not in the stack").arg(nameOf(viewController)));
        return {};
    }
    if (index == stack.size() - 1) return {};
    transitionTo(stack.mid(0, index + 1), Motion::Pop, animated);
    return stack.mid(index + 1);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (m_barHidden == hidden) return;
    m_barHidden = hidden;
    // Before the view is loaded the flag is enough: containerViewDidLoad() shows or hides the bar
    // by it.
    if (!isViewLoaded()) return;
    // A slide under way is heading for frames worked out with the old bar state, so it is ended
    // before the pages are laid out again.
    finishTransition();
    const int width = view()->width();
    const QRect shown = NavigationBar::defaultFrame(width);
    // Just off the top edge: the bar goes up by its own height plus the status strip's, from y 20
    // to y -44, so its lower edge ends at y 0.
    const QRect above = shown.translated(0, -(NavigationBar::kHeight + NavigationBar::kStatusBarHeight));
    animated = animated && appearanceState() == AppearanceState::Appeared;
    QPointer<NavigationBar> bar = m_bar;
    if (hidden) {
        // The frame is put back after hiding, so that the hidden bar waits at its normal place and
        // not above the view. The guard covers a bar deleted before the slide ends.
        auto done = [bar, shown] {
            if (!bar) return;
            bar->hide();
            bar->setGeometry(shown);
        };
        if (animated)
            Animation::animate(kBarSlideDuration, {Animation::frame(bar, above)}, done);
        else
            done();
    } else {
        if (animated) {
            bar->setGeometry(above);
            bar->show();
            Animation::animate(kBarSlideDuration, {Animation::frame(bar, shown)});
        } else {
            bar->setGeometry(shown);
            bar->show();
        }
    }
    // The top page takes its new rect at once, while an animated bar is still sliding.
    layoutPages();
}

// Gives the rect before a page's own wish is considered; pageRect() applies that. Until the view
// is loaded the screen's size stands in for it. With an opaque bar, 320 by 568 gives y 64 and
// height 504; a view shorter than 64 gives height 0, not a negative one.
QRect NavigationController::contentRect() const {
    const QSize size = viewIfLoaded() ? viewIfLoaded()->size() : Screen::size();
    if (m_barHidden || !m_bar || m_bar->isTranslucent()) return QRect(QPoint(0, 0), size);
    return QRect(0, kContentTopUnderOpaqueBar, size.width(),
                 qMax(0, size.height() - kContentTopUnderOpaqueBar));
}

void NavigationController::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    setView(view);
}

// Covered pages are left out: of the stack, only the top page is named as being on screen with the
// controller.
QList<ViewController*> NavigationController::appearanceChildren() const {
    ViewController* top = topViewController();
    return top ? QList<ViewController*>{top} : QList<ViewController*>{};
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        // Width follows the view and height is reset, but x and y are kept, so a bar that a page
        // moved does not jump back on a resize.
        if (m_bar) m_bar->setGeometry(m_bar->x(), m_bar->y(), view()->width(), NavigationBar::kHeight);
        layoutPages();
    }
    return ViewController::eventFilter(watched, event);
}

void NavigationController::containerViewDidLoad() {
    QWidget* container = view();
    container->installEventFilter(this);
    // Qt hides a widget when its parent changes, so the visibility has to be set after this.
    m_bar->setParent(container);
    m_bar->setGeometry(NavigationBar::defaultFrame(container->width()));
    m_bar->setVisible(!m_barHidden);
    m_bar->raise();
    if (ViewController* top = topViewController()) placeView(top, true);
    updateBar();
}

// The order matters. A change of parent hides the view, and stackUnder() works between siblings,
// so the parent comes first and the visibility last. Alpha is put back to 1 in case an earlier
// fade left the view see-through. The view ends up directly under the status strip, or under the
// bar when there is no strip, and so above the other pages.
void NavigationController::placeView(ViewController* page, bool visible) {
    QWidget* container = view();
    QWidget* pageView = page->view();
    if (pageView->parentWidget() != container) pageView->setParent(container);
    pageView->setGeometry(pageRect(contentRect(), m_bar && !m_barHidden, page));
    Animation::setAlpha(pageView, 1.0);
    if (m_bar && m_bar->statusBarStrip())
        pageView->stackUnder(m_bar->statusBarStrip());
    else if (m_bar)
        pageView->stackUnder(m_bar);
    pageView->setVisible(visible);
}

void NavigationController::updateBar() {
    const QList<ViewController*> stack = viewControllers();
    ViewController* top = stack.isEmpty() ? nullptr : stack.last();
    ViewController* below = stack.size() >= 2 ? stack.at(stack.size() - 2) : nullptr;
    // The bar also needs the item of the page below, which decides how the back button looks. With
    // a single page there is none, and null is passed.
    m_bar->setItems(top ? top->navigationItem() : nullptr, below ? below->navigationItem() : nullptr);
}

void NavigationController::layoutPages() {
    if (!isViewLoaded()) return;
    // Covered pages keep their old frames; placeView() gives them the current one when they become
    // the top. A top page whose view has not been put in this container is left alone.
    if (ViewController* top = topViewController())
        if (top->isViewLoaded() && top->view()->parentWidget() == view())
            top->view()->setGeometry(pageRect(contentRect(), m_bar && !m_barHidden, top));
}

void NavigationController::transitionTo(const QList<ViewController*>& stack, Motion motion, bool animated) {
    // Ends a running slide first, so that its closing step has run before the old stack is read
    // below.
    finishTransition();
    const quint64 transition = ++m_transitions;
    const QList<ViewController*> before = viewControllers();
    // Guarded pointers, because the signal and the appearance calls below run other code that may
    // delete either page before the closing step uses it.
    QPointer<ViewController> oldTop = before.isEmpty() ? nullptr : before.last();
    QPointer<ViewController> newTop = stack.isEmpty() ? nullptr : stack.last();
    QList<QPointer<ViewController>> removed;
    for (ViewController* page : before)
        if (!stack.contains(page)) removed.append(page);
    for (ViewController* page : stack)
        attachChild(page);
    // The stack is replaced before the signal and the appearance calls, so code they run sees the
    // new pages and may start another change itself.
    m_stack.clear();
    for (ViewController* page : stack)
        m_stack.append(page);
    Q_EMIT stackChanged();

    const AppearanceState state = appearanceState();
    const bool live = state == AppearanceState::Appeared;
    const bool changesTop = oldTop != newTop;
    const bool viewLoaded = isViewLoaded();
    if (viewLoaded && newTop) placeView(newTop, true);
    // placeView() has just put the new top above the old one. In a pop the old page must slide
    // away over the page it uncovers, so it is lifted back above it.
    if (viewLoaded && oldTop && changesTop && motion == Motion::Pop)
        oldTop->view()->stackUnder(m_bar->statusBarStrip() ? m_bar->statusBarStrip() : m_bar.data());
    updateBar();

    // Without a page on both sides, or with the controller off screen, there is nothing to slide
    // and the change happens at once.
    animated = animated && live && changesTop && viewLoaded && oldTop && newTop && motion != Motion::None;
    if (changesTop) {
        if (live) {
            if (oldTop) oldTop->beginAppearanceTransition(false, animated);
            if (newTop) newTop->beginAppearanceTransition(true, animated);
        } else if (state == AppearanceState::Appearing) {
            // Changed while the controller itself is coming on screen: the new top comes with it.
            if (oldTop) {
                oldTop->beginAppearanceTransition(false, false);
                oldTop->endAppearanceTransition();
            }
            if (newTop) newTop->beginAppearanceTransition(true, false);
        } else if (state == AppearanceState::Disappearing && oldTop) {
            // The controller is already leaving, so the old top gets just the end of its
            // disappearance. The new top gets no calls, as it never came on screen.
            oldTop->endAppearanceTransition();
        }
    }

    QPointer<NavigationController> self(this);
    // The closing step uses the value of live taken at the start, so that each begin call made
    // above for a live controller gets its end call, even if the controller's state changes during
    // the slide.
    auto finish = [self, oldTop, newTop, removed, live, changesTop, transition] {
        if (!self) return;
        // A change that started since then shows its own top page and hides the others.
        if (self->m_transitions == transition)
            for (const QPointer<ViewController>& page : self->m_stack)
                if (page && page != newTop && page->isViewLoaded() &&
                    page->view()->parentWidget() == self->view())
                    page->view()->hide();
        for (const QPointer<ViewController>& page : removed) {
            // A page may have been put back in the stack by a later change; it must then keep its
            // view and its parent.
            if (!page || self->m_stack.contains(page)) continue;
            if (page->isViewLoaded() && page->view()->parentWidget() == self->view()) {
                page->view()->hide();
                // Taken out of the container, the view is no longer deleted along with it as its
                // child.
                page->view()->setParent(nullptr);
            }
            self->detachChild(page);
        }
        if (live && changesTop) {
            if (oldTop) oldTop->endAppearanceTransition();
            if (newTop) newTop->endAppearanceTransition();
        }
        self->layoutPages();
    };
    // Taken over by a change that a page's appearance call started: no slide of its own.
    if (!animated || m_transitions != transition) {
        // Example: this change is number 5 and a page's viewWillAppear pushes another, number 6.
        // On return the counter is 6, so number 5 closes at once, leaves the hiding of covered
        // pages to number 6 and starts no slide over it.
        finish();
        return;
    }
    // Each page has its own rect, since one may extend under the bar while the other starts below
    // it; using one rect for both would make the other jump.
    const QRect content = pageRect(contentRect(), m_bar && !m_barHidden, newTop);
    const QRect oldContent = pageRect(contentRect(), m_bar && !m_barHidden, oldTop);
    const int width = content.width();
    QWidget* oldView = oldTop->view();
    QWidget* newView = newTop->view();
    QList<Animation::Change> changes;
    // With width 320, a push brings the new view from x 320 to 0 while the old one moves to -106
    // (320 / 3, cut to a whole number). A pop is the mirror: the new view comes from -106 and the
    // old one leaves to 320.
    if (motion == Motion::Push) {
        newView->setGeometry(content.translated(width, 0));
        changes << Animation::frame(newView, content)
                << Animation::frame(oldView, oldContent.translated(-width / 3, 0));
    } else {
        newView->setGeometry(content.translated(-width / 3, 0));
        changes << Animation::frame(newView, content)
                << Animation::frame(oldView, oldContent.translated(width, 0));
    }
    Animation::Options options;
    options.context = this;
    options.curve = QEasingCurve::OutCubic;
    setTransition(Animation::animate(kTransitionDuration, changes, finish, options));
}
