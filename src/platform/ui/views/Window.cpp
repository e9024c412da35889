/*
 * Keeps a root widget at the bottom of the window and a list of overlays at the top, and tells the
 * root page when it appears or disappears. m_root is the widget that fills the window, whether
 * plain or a page's view; m_rootViewController is set beside it when a page owns that view, and
 * this decides who disposes of it. Changing either kind of root ends by restoring the overlays'
 * order.
 */
#include "platform/ui/views/Window.h"

#include "platform/foundation/Log.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Presentation.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Screen.h"

#include <QChildEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QShowEvent>

namespace {
// A QPointer, so keyWindow() gives nullptr once that window is destroyed.
QPointer<Window>& current() {
    static QPointer<Window> window;
    return window;
}
} // namespace

Window::Window(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(Screen::size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    current() = this;
    auto* shakeKey = new QShortcut(QKeySequence(kShakeKey), this);
    connect(shakeKey, &QShortcut::activated, this, &Window::shake);
}

Window::~Window() {
    // A root page that lives on elsewhere keeps its view; one the window adopted goes with it.
    if (m_rootViewController) {
        // The QWidget destructor deletes child widgets, so a view that must survive has to leave
        // the window here.
        if (m_rootViewController->parent() != this && m_rootViewController->isViewLoaded())
            m_rootViewController->view()->setParent(nullptr);
        m_rootViewController->m_window = nullptr;
    }
}

Window* Window::keyWindow() {
    return current();
}

void Window::makeKeyAndVisible() {
    current() = this;
    show();
}

void Window::setRootViewController(ViewController* root) {
    if (m_rootViewController == root) return;
    // Checked before anything changes, so a refused page leaves the current root in place. A null
    // root passes and empties the window.
    if (root && (root->parentViewController() || root->presentingViewController() || root->m_window)) {
        Log::write(QStringLiteral("setRootViewController: the page is shown elsewhere; not made the root"));
        return;
    }
    Presentation::finishRunning();
    QPointer<ViewController> old = m_rootViewController;
    // Read once, so that each begin call below gets its matching end call even if the visibility
    // changes in between.
    const bool live = isVisible();
    if (old && live) old->beginAppearanceTransition(false, false);
    if (m_root && !old) m_root->deleteLater(); // a plain root widget goes
    m_rootViewController = root;
    m_root = nullptr;
    if (root) {
        root->adoptBy(this);
        // Marks the page as taken: the check above refuses it as a root until this pointer is
        // cleared again.
        root->m_window = this;
        QWidget* view = root->view();
        m_root = view;
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
        view->lower();
        if (live) root->beginAppearanceTransition(true, false);
    }
    raiseOverlays();
    if (old) {
        // A view that has already moved to another parent is left where it is.
        if (old->isViewLoaded() && old->view()->parentWidget() == this) {
            old->view()->hide();
            old->view()->setParent(nullptr);
        }
        old->m_window = nullptr;
        // The calls interleave: old begins, new begins, old ends, new ends.
        if (live) old->endAppearanceTransition();
        ViewController::releaseLater(old, this);
    }
    if (root && live) root->endAppearanceTransition();
}

ViewController* Window::rootViewController() const {
    return m_rootViewController;
}

void Window::detachRootViewController() {
    if (!m_rootViewController) return;
    QPointer<ViewController> old = m_rootViewController;
    if (isVisible()) Presentation::setChainAppearing(old, false);
    if (old && old->isViewLoaded() && old->view()->parentWidget() == this) {
        old->view()->hide();
        old->view()->setParent(nullptr);
    }
    if (old) old->m_window = nullptr;
    m_rootViewController = nullptr;
    // Cleared along with the page, so that setRootWidget() does not delete a view that belongs to
    // the page.
    m_root = nullptr;
    ViewController::releaseLater(old, this);
}

void Window::setRootWidget(QWidget* root) {
    if (m_root == root) return;
    detachRootViewController();
    // Still set here only if the old root was a plain widget.
    if (m_root) m_root->deleteLater();
    m_root = root;
    if (m_root) {
        m_root->setParent(this);
        m_root->setGeometry(rect());
        m_root->show();
        m_root->lower();
    }
    raiseOverlays();
}

void Window::addOverlay(QWidget* overlay) {
    if (!overlay) return;
    overlay->setParent(this);
    // Keeps one entry per overlay: adding A, B and then A again leaves B, A, with A on top.
    m_overlays.removeAll(overlay);
    m_overlays.append(overlay);
    // Moving a widget to a new parent hides it, so it has to be shown again.
    overlay->show();
    raiseOverlays();
}

QList<QWidget*> Window::overlays() const {
    QList<QWidget*> live;
    for (const QPointer<QWidget>& o : m_overlays)
        if (o) live.append(o);
    return live;
}

void Window::raiseOverlays() {
    // Cleared first, so that a child added from now on queues a new pass.
    m_raiseQueued = false;
    // Drops overlays that were destroyed, so the pointers used below are not null.
    m_overlays.removeAll(nullptr);
    // Raising a widget restacks the window's children and repaints what it covers: overlays that
    // are already the topmost children, in their order, stay as they are.
    QList<QWidget*> stack;
    for (QObject* child : children())
        if (child->isWidgetType()) stack.append(static_cast<QWidget*>(child));
    // Qt keeps child widgets in stacking order, bottom first. For root, page, A, B with overlays
    // A, B this is 2, and entries 2 and 3 match. For root, A, B, page entry 2 is B, not A, so the
    // overlays are raised. A negative value means that an overlay is no longer a child of the
    // window.
    const qsizetype below = stack.size() - m_overlays.size();
    bool inPlace = below >= 0;
    for (qsizetype i = 0; inPlace && i < m_overlays.size(); ++i)
        inPlace = stack.at(below + i) == m_overlays.at(i);
    if (inPlace) return;
    // Raising in list order leaves the overlay added last on top.
    for (const QPointer<QWidget>& o : std::as_const(m_overlays))
        o->raise();
}

void Window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimized window, and do
    // not count as the page appearing; hideEvent() makes the same distinction.
    if (!event->spontaneous() && m_rootViewController)
        Presentation::setChainAppearing(m_rootViewController, true);
}

void Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && m_rootViewController)
        Presentation::setChainAppearing(m_rootViewController, false);
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_root) m_root->setGeometry(rect());
}

void Window::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // A new child (a page's view added by code) goes on top; keep the overlays above it.
    if (event->added() && event->child()->isWidgetType() && !m_raiseQueued) {
        m_raiseQueued = true; // one pass serves every child added before it runs
        // Queued because a child can announce itself while it is still being constructed, and the
        // code adding it may go on to restack it.
        QMetaObject::invokeMethod(this, &Window::raiseOverlays, Qt::QueuedConnection);
    }
}

void Window::shake() {
    ViewController* page = m_rootViewController;
    while (page) {
        // A presented page covers the one that presented it, so it is followed before tabs and
        // stacks. From a tab bar whose selected tab is a navigation stack, the walk reaches the
        // stack's top page, then whatever that page presents.
        if (ViewController* presented = page->presentedViewController())
            page = presented;
        else if (auto* tabs = qobject_cast<TabBarController*>(page); tabs && tabs->selectedViewController())
            page = tabs->selectedViewController();
        else if (auto* stack = qobject_cast<NavigationController*>(page); stack && stack->topViewController())
            page = stack->topViewController();
        else
            break;
    }
    if (!page) return;
    Log::write(QStringLiteral("window: shaken"));
    // The page's own handler may delete it; the end of the motion is then skipped.
    const QPointer<ViewController> guard(page);
    page->motionBegan(ViewController::EventSubtype::MotionShake);
    if (guard) guard->motionEnded(ViewController::EventSubtype::MotionShake);
}
