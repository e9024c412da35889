/*
 * Keeps modal pages in a chain linked both ways, m_presenting pointing down and m_presented
 * pointing up, with the links held by outermost containers. present() and remove() share one
 * pattern: take visibleChain() before and after relinking, begin the appearance calls for the
 * difference, move one view, then end those calls in a finish lambda. That lambda runs directly
 * when nothing is animated and is otherwise handed to the animation. The running animation is one
 * value for the whole process, so finishRunning() comes before a change reads or alters the links.
 * dismiss() and dismissOne() only choose what remove() takes out.
 */
#include "platform/ui/navigation/Presentation.h"

#include "platform/foundation/Log.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/navigation/ModalKeyboard.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"

#include <QAbstractAnimation>
#include <QPointer>

namespace {
// Holds fades as well as slides. The QPointer turns null when the animation object is deleted, so
// a finished move leaves nothing dangling.
QPointer<QAbstractAnimation>& runningSlide() {
    static QPointer<QAbstractAnimation> animation;
    return animation;
}

// Whether the running slide brings a page in (rather than taking one out).
bool& runningSlideComesIn() {
    // Not reset when a move ends, so it means something only together with a running
    // runningSlide(), as isComingIn() checks.
    static bool comesIn = false;
    return comesIn;
}

bool isComingIn() {
    return runningSlide() && runningSlide()->state() != QAbstractAnimation::Stopped && runningSlideComesIn();
}

// Keeps the order of `a`, so lists taken from visibleChain() stay top first and the appearance
// calls run in that order.
QList<ViewController*> minus(const QList<ViewController*>& a, const QList<ViewController*>& b) {
    QList<ViewController*> result;
    for (ViewController* page : a)
        if (!b.contains(page)) result.append(page);
    return result;
}

QString describe(const ViewController* page) {
    return page ? QString::fromLatin1(page->metaObject()->className()) : QStringLiteral("(null)");
}

using Pages = QList<QPointer<ViewController>>;
// Appearance calls and completions run code of the pages, which may delete one of them. Guarded
// pointers turn null then, and the loops over them test each entry.
Pages guarded(const QList<ViewController*>& pages) {
    Pages result;
    for (ViewController* page : pages)
        result.append(page);
    return result;
}
} // namespace

ViewController* Presentation::contextRoot(ViewController* page) {
    while (page && page->m_parentViewController)
        page = page->m_parentViewController;
    return page;
}

// Presentation links join outermost containers, so each step down is followed by a climb to the
// container. For a page C inside navigation N that was presented by tab page T, the walk goes C,
// N, T.
ViewController* Presentation::chainBase(ViewController* page) {
    ViewController* base = contextRoot(page);
    while (base && base->m_presenting)
        base = contextRoot(base->m_presenting);
    return base;
}

// A null base gives an empty list; any other base gives at least one page. With base A, a
// full-screen B over it and an alert C on top, the chain is C, B, A and the result is C, B. The
// base's own style does not count, since it has no m_presenting.
QList<ViewController*> Presentation::visibleChain(ViewController* base) {
    QList<ViewController*> chain;
    for (ViewController* page = base; page; page = page->m_presented)
        chain.prepend(page);
    QList<ViewController*> visible;
    for (ViewController* page : chain) {
        visible.append(page);
        if (page->m_presenting &&
            page->modalPresentationStyle() == ViewController::ModalPresentationStyle::FullScreen)
            break;
    }
    return visible;
}

QWidget* Presentation::containerFor(ViewController* base) {
    if (base->m_window) return base->m_window;
    return base->view()->window();
}

void Presentation::finishRunning() {
    if (runningSlide()) Animation::finish(runningSlide());
}

// Every early return here leaves the chain unlinked and does not run the completion.
void Presentation::present(ViewController* from, ViewController* page, bool animated,
                           std::function<void()> completion) {
    if (!from || !page) return;
    if (page == from || page->m_presenting || page->m_parentViewController || page->m_window ||
        page->m_presented) {
        Log::write(
            QStringLiteral("present: %1 is already on screen; not presented again").arg(describe(page)));
        return;
    }
    // A page over the full screen (an alert) may come with any answer, even mid-move; any other
    // page asked for while a page comes in (presented or pushed) is refused. One that follows a
    // page going out (a choice in an action sheet) ends that move at once.
    if (page->modalPresentationStyle() != ViewController::ModalPresentationStyle::OverFullScreen) {
        // The slide state covers presented pages, while a push or pop is known only to the
        // navigation controller, which may be null when `from` is not inside one.
        const NavigationController* navigation = from->navigationController();
        const bool moving = isComingIn() || (navigation && navigation->isTransitioning());
        if (moving) {
            Log::write(
                QStringLiteral("present: %1 asked for while a page moves; refused").arg(describe(page)));
            // Nothing has adopted the refused page, so `from` becomes its QObject parent and
            // deletes it along with itself.
            if (!page->parent()) page->setParent(from);
            return;
        }
    }
    finishRunning();
    ViewController* host = contextRoot(from);
    // A page asked for from low in the chain still goes on top. If A already presents B and A
    // presents C, the host becomes B and the chain reads A, B, C.
    while (host->m_presented)
        host = host->m_presented;
    // The page may be the very container `from` sits in. Linking it to itself would close a loop,
    // and visibleChain() would not come to an end.
    for (ViewController* p = host; p; p = p->m_presenting)
        if (contextRoot(p) == page) {
            Log::write(QStringLiteral("present: %1 cannot present itself").arg(describe(page)));
            return;
        }
    ViewController* base = chainBase(host);
    // Must be taken before the links change, as it is one half of the comparison. It is not empty,
    // because the base exists, so first() is valid.
    const QList<ViewController*> before = visibleChain(base);
    const bool live = before.first()->appearanceState() == ViewController::AppearanceState::Appeared;

    page->adoptBy(host);
    page->m_presenting = host;
    host->m_presented = page;
    QWidget* container = containerFor(base);
    QWidget* view = page->view();
    // An alert over A gives nothing leaving and the alert coming. A full-screen B over A gives A
    // leaving and B coming.
    const QRect frame = frameFor(page, host, container);
    // QWidget::setParent() hides the widget, so show() has to follow it. The alpha is set back to
    // opaque in case an earlier fade left it lower.
    view->setParent(container);
    view->setGeometry(frame);
    Animation::setAlpha(view, 1.0);
    view->show();
    view->raise();
    // raise() has just put the view above all its siblings, the window's overlays included, so
    // those are lifted over it again.
    if (auto* window = qobject_cast<Window*>(container)) window->raiseOverlays();
    page->m_keyboardBefore = ModalKeyboard::take(view);

    const QList<ViewController*> after = visibleChain(base);
    const Pages leaving = guarded(minus(before, after));
    const Pages coming = guarded(minus(after, before));
    const double fade = fadeDuration(page);
    // With the chain off screen there is nothing to watch, so the page is put in place and the
    // completion runs before the call returns.
    animated = animated && live;
    if (live) {
        for (ViewController* p : leaving)
            if (p) p->beginAppearanceTransition(false, animated);
        for (ViewController* p : coming)
            if (p) p->beginAppearanceTransition(true, animated);
    }
    // The completion comes last, when the pages have had their closing appearance calls, so it may
    // start another presentation.
    auto finish = [live, leaving, coming, completion = std::move(completion)] {
        if (live) {
            for (ViewController* p : leaving)
                if (p) p->endAppearanceTransition();
            for (ViewController* p : coming)
                if (p) p->endAppearanceTransition();
        }
        if (completion) completion();
    };
    if (!animated) {
        finish();
        return;
    }
    Animation::Options options;
    options.context = page;
    options.curve = QEasingCurve::OutCubic;
    if (fade <= 0) {
        // The slide starts just below the bottom edge: in a container 800 high, a full-size view
        // goes from y = 800 to y = 0.
        view->move(frame.x(), container->height());
        runningSlide() = Animation::animate(kSlideDuration, {Animation::frame(view, frame)}, finish, options);
    } else {
        Animation::setAlpha(view, 0.0);
        runningSlide() = Animation::animate(fade, {Animation::alpha(view, 1.0)}, finish, options);
    }
    runningSlideComesIn() = true;
    ActivationGuard::blockTouchesDuring(container->window(), runningSlide());
}

void Presentation::dismiss(ViewController* from, bool animated, std::function<void()> completion) {
    if (!from) return;
    // A page on its way out keeps m_presenting until its finish lambda clears it. Ending that move
    // first stops the same page from being chosen and removed twice.
    finishRunning();
    ViewController* root = contextRoot(from);
    // What the root presents goes before the root itself. In a chain A, B, C a call from A takes
    // out B and C, a call from B takes out C, and a call from C takes out C. With no target the
    // completion does not run.
    ViewController* target =
        root->m_presented ? root->m_presented.data() : (root->m_presenting ? root : nullptr);
    if (!target) {
        Log::write(QStringLiteral("dismiss: %1 presents nothing and is not presented").arg(describe(root)));
        return;
    }
    remove(target, true, animated, std::move(completion));
}

void Presentation::dismissOne(ViewController* page, bool animated, std::function<void()> completion) {
    if (!page) return;
    finishRunning();
    // Tested after finishRunning(), which may just have completed this page's own removal and
    // cleared the link.
    if (!page->m_presenting) return;
    remove(page, false, animated, std::move(completion));
}

// Needs a target with m_presenting set, which both callers make sure of. The links below the
// target change at once, while the views and the removed pages' own links stay until the finish
// lambda, so the page can still be seen going.
void Presentation::remove(ViewController* target, bool withPagesAbove, bool animated,
                          std::function<void()> completion) {
    ViewController* base = chainBase(target);
    const QList<ViewController*> before = visibleChain(base);
    const bool live = before.first()->appearanceState() == ViewController::AppearanceState::Appeared;

    QList<ViewController*> removed{target};
    if (withPagesAbove)
        for (ViewController* p = target->m_presented; p; p = p->m_presented)
            removed.append(p);
    ViewController* presenter = target->m_presenting;
    ViewController* above = withPagesAbove ? nullptr : target->m_presented.data();
    // Closes the gap: taking B alone out of A, B, C makes A present C and C presented by A. With
    // the pages above going too, A presents nothing.
    presenter->m_presented = above;
    if (above) {
        above->m_presenting = presenter;
        // It stays on screen: it must not go with the page that adopted it.
        if (above->m_adopted && above->parent() == target) above->setParent(presenter);
        // What it gives the keyboard back to must not go with the page either.
        if (target->isViewLoaded() && above->m_keyboardBefore &&
            target->view()->isAncestorOf(above->m_keyboardBefore))
            above->m_keyboardBefore = target->m_keyboardBefore;
    }
    // Copied now because the finish lambda clears the field. Every removed page hands the keyboard
    // back to what had it before the lowest of them came.
    const QPointer<QWidget> keyboardBack = target->m_keyboardBefore;
    if (!withPagesAbove) target->m_presented = nullptr;

    // The base is not among the removed pages, since the target has a presenter below it, so the
    // same base serves for both lists.
    const QList<ViewController*> after = visibleChain(base);
    const Pages leaving = guarded(minus(before, after));
    const Pages coming = guarded(minus(after, before));
    const Pages gone = guarded(removed);
    animated = animated && live;
    if (live) {
        for (ViewController* p : leaving)
            if (p) p->beginAppearanceTransition(false, animated);
        for (ViewController* p : coming)
            if (p) p->beginAppearanceTransition(true, animated);
    }
    // Only the target is animated. Pages above it have sibling views in the container and would
    // otherwise stay standing over it as it leaves.
    for (ViewController* p : removed)
        if (p != target && p->isViewLoaded()) {
            // The target keeps the keyboard until it has gone.
            ModalKeyboard::giveBack(p->view(), target->isViewLoaded() ? target->view() : nullptr);
            p->view()->hide();
        }

    // The keyboard goes back before the view is hidden, because Qt moves the focus on by itself
    // when a focused widget hides. Detaching the view keeps it from being deleted with the
    // container, and the alpha is restored so that a faded page shows opaque next time.
    auto finish = [live, leaving, coming, gone, keyboardBack, completion = std::move(completion)] {
        for (ViewController* p : gone) {
            if (!p) continue;
            if (p->isViewLoaded()) {
                QWidget* view = p->view();
                ModalKeyboard::giveBack(view, keyboardBack);
                view->hide();
                view->setParent(nullptr);
                Animation::setAlpha(view, 1.0);
            }
            // Cleared before the last appearance calls and the completion, as present() refuses a
            // page that still has these links.
            p->m_presenting = nullptr;
            p->m_presented = nullptr;
            p->m_keyboardBefore = nullptr;
        }
        if (live) {
            for (ViewController* p : leaving)
                if (p) p->endAppearanceTransition();
            for (ViewController* p : coming)
                if (p) p->endAppearanceTransition();
        }
        // Released only after the closing appearance calls, so the pages are still there to
        // receive them.
        for (ViewController* p : gone)
            if (p) ViewController::releaseLater(p, p->parent());
        if (completion) completion();
    };
    if (!animated || !target->isViewLoaded()) {
        finish();
        return;
    }
    QWidget* view = target->view();
    Animation::Options options;
    options.context = presenter;
    options.curve = QEasingCurve::InCubic;
    if (const double fade = fadeDuration(target); fade <= 0) {
        QRect end = view->geometry();
        // The end position is just below the parent's bottom edge, the reverse of the way in.
        // Without a parent the view moves down by its own height instead.
        end.moveTop(view->parentWidget() ? view->parentWidget()->height() : end.height());
        runningSlide() = Animation::animate(kSlideDuration, {Animation::frame(view, end)}, finish, options);
    } else {
        runningSlide() = Animation::animate(fade, {Animation::alpha(view, 0.0)}, finish, options);
    }
    runningSlideComesIn() = false;
    ActivationGuard::blockTouchesDuring(view->window(), runningSlide());
}

QRect Presentation::frameFor(ViewController* page, ViewController* host, QWidget* container) {
    if (page->modalPresentationStyle() != ViewController::ModalPresentationStyle::OverCurrentContext)
        return container->rect();
    // The current context: the page that presents (the outermost container of the caller, or the
    // top of the chain when pages are presented already); its view's frame in the container.
    QWidget* contextView = host->isViewLoaded() ? host->view() : nullptr;
    // mapTo() needs the container to be an ancestor of the view; otherwise the page fills the
    // container. A view at y = 20 in a holder at y = 44 maps to y = 64.
    if (!contextView || contextView == container || !container->isAncestorOf(contextView))
        return container->rect();
    return QRect(contextView->mapTo(container, QPoint(0, 0)), contextView->size());
}

double Presentation::fadeDuration(const ViewController* page) {
    if (page->modalTransitionStyle() == ViewController::ModalTransitionStyle::CrossDissolve)
        return kCrossDissolveDuration;
    if (page->modalPresentationStyle() == ViewController::ModalPresentationStyle::FullScreen) return 0;
    return kFadeDuration;
}

// All pages begin before the first one ends, in both directions, and without animation.
void Presentation::setChainAppearing(ViewController* base, bool appearing) {
    if (!base) return;
    finishRunning();
    QList<ViewController*> pages = visibleChain(base);
    std::reverse(pages.begin(), pages.end()); // the base first
    const Pages guardedPages = guarded(pages);
    for (ViewController* p : guardedPages)
        if (p) p->beginAppearanceTransition(appearing, false);
    for (ViewController* p : guardedPages)
        if (p) p->endAppearanceTransition();
}
