/*
 * Holds pages as child controllers, shows the selected one with the tab bar and hands the
 * appearance calls from the old page to the new. Bar clicks and selections made in code meet in
 * select(), which updates the index, the bar, the page's view and the appearance state. Indices
 * count positions in viewControllers(), which skips pages that were deleted. Layout runs again
 * when the view is resized, the bar is shown or hidden, a page's navigation stack changes or the
 * selection moves.
 */
#include "platform/ui/navigation/TabBarController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Watched.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBar.h"
#include "platform/ui/views/Screen.h"

#include <QEvent>

TabBarController::TabBarController(QObject* parent)
    : ViewController(parent)
    , m_tabBar(new TabBar) {
    // Tapping the selected tab again does nothing. The signal is sent from here alone, so a
    // selection made in code does not announce itself.
    connect(m_tabBar, &TabBar::buttonClicked, this, [this](int index) {
        if (index == m_selectedIndex) return;
        setSelectedIndex(index);
        Q_EMIT didSelectViewController(selectedViewController());
    });
}

TabBarController::~TabBarController() {
    // Until the view loads, the bar has no parent to delete it. Once it has one, deleting it here
    // takes it out of the parent, so the view does not delete it again.
    delete m_tabBar;
}

QList<ViewController*> TabBarController::viewControllers() const {
    QList<ViewController*> pages;
    for (const QPointer<ViewController>& page : m_pages)
        if (page) pages.append(page);
    return pages;
}

void TabBarController::setViewControllers(const QList<ViewController*>& list) {
    QList<ViewController*> pages;
    for (ViewController* page : list) {
        // Nulls and repeats are dropped: [A, null, A, B] becomes [A, B].
        if (!page || pages.contains(page)) continue;
        if (page == this || (page->parentViewController() && page->parentViewController() != this) ||
            page->presentingViewController()) {
            Log::write(QStringLiteral("setViewControllers: %1 is shown elsewhere; left out")
                           .arg(QString::fromLatin1(page->metaObject()->className())));
            continue;
        }
        pages.append(page);
    }
    // Both are read before m_pages changes, since they are worked out from it.
    QPointer<ViewController> previous = selectedViewController();
    const QList<ViewController*> before = viewControllers();
    for (ViewController* page : pages) {
        attachChild(page);
        // A page that stays in the list passes here again at each call; the unique connection
        // keeps one title change from updating the bar twice.
        connect(page, &ViewController::titleChanged, this, &TabBarController::updateTitles,
                Qt::UniqueConnection);
        if (auto* nav = qobject_cast<NavigationController*>(page))
            connect(nav, &NavigationController::stackChanged, this, &TabBarController::layoutContent,
                    Qt::UniqueConnection);
    }
    m_pages.clear();
    for (ViewController* page : pages)
        m_pages.append(page);
    updateTitles();

    // The index is looked up afresh: with B selected in [A, B, C], a new list [B, C] keeps B at
    // index 0 and sends it no appearance calls.
    const int keep = int(pages.indexOf(previous));
    if (keep >= 0) {
        // The same page stays selected, maybe at another index.
        m_selectedIndex = keep;
        m_tabBar->setSelectedIndex(keep);
        layoutContent();
    } else {
        // The selected page leaves first; then the first of the new ones comes.
        if (previous) {
            if (appearanceState() == AppearanceState::Appeared) {
                previous->beginAppearanceTransition(false, false);
                previous->endAppearanceTransition();
            }
            // The pointer is tested again because the disappearance methods just called may have
            // deleted the page.
            if (previous && previous->isViewLoaded() && isViewLoaded() &&
                previous->view()->parentWidget() == view())
                previous->view()->hide();
        }
        // The old index would now point into the new list. With -1, select() finds no old page and
        // does not send a second disappearance.
        m_selectedIndex = -1;
        select(pages.isEmpty() ? -1 : 0);
    }
    // Dropped pages are let go only after the new selection is in place. Their views are taken out
    // of this one, so they are not destroyed with it, and detachChild() then lets an adopted page
    // be deleted on a later turn of the event loop.
    for (ViewController* page : before) {
        if (pages.contains(page)) continue;
        disconnect(page, nullptr, this, nullptr);
        if (page->isViewLoaded() && isViewLoaded() && page->view()->parentWidget() == view()) {
            page->view()->hide();
            page->view()->setParent(nullptr);
        }
        detachChild(page);
    }
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= viewControllers().size()) {
        Log::write(QStringLiteral("setSelectedIndex: no page at %1").arg(index));
        return;
    }
    select(index);
}

ViewController* TabBarController::selectedViewController() const {
    const QList<ViewController*> pages = viewControllers();
    return m_selectedIndex >= 0 && m_selectedIndex < pages.size() ? pages.at(m_selectedIndex) : nullptr;
}

void TabBarController::setSelectedViewController(ViewController* viewController) {
    const int index = int(viewControllers().indexOf(viewController));
    if (index < 0) {
        Log::write(QStringLiteral("setSelectedViewController: not one of the tab bar's pages"));
        return;
    }
    select(index);
}

// Any index without a page clears the selection. On screen the order is: old page will disappear,
// new page will appear, old view hidden, old page did disappear, new page did appear.
void TabBarController::select(int index) {
    QPointer<ViewController> oldPage = selectedViewController();
    const QList<ViewController*> pages = viewControllers();
    QPointer<ViewController> newPage = index >= 0 && index < pages.size() ? pages.at(index) : nullptr;
    m_selectedIndex = newPage ? index : -1;
    m_tabBar->setSelectedIndex(m_selectedIndex);
    // Choosing the page that is already selected only lays it out again, with no appearance calls.
    if (oldPage == newPage) {
        layoutContent();
        return;
    }
    const bool live = appearanceState() == AppearanceState::Appeared;
    // While the controller's own view is not loaded, the page's view is left alone;
    // containerViewDidLoad() puts it in later.
    if (isViewLoaded() && newPage) {
        QWidget* pageView = newPage->view();
        if (pageView->parentWidget() != view()) pageView->setParent(view());
        pageView->stackUnder(m_tabBar);
        pageView->show();
    }
    layoutContent();
    if (live) {
        if (oldPage) oldPage->beginAppearanceTransition(false, false);
        if (newPage) newPage->beginAppearanceTransition(true, false);
    } else if (appearanceState() == AppearanceState::Appearing) {
        // The controller is between its own will- and did-appear. Its end call will reach only the
        // new page, so the old one gets its whole disappearance here, while the new one gets just
        // the first half.
        if (oldPage) {
            oldPage->beginAppearanceTransition(false, false);
            oldPage->endAppearanceTransition();
        }
        if (newPage) newPage->beginAppearanceTransition(true, false);
    }
    if (oldPage && oldPage->isViewLoaded() && isViewLoaded() && oldPage->view()->parentWidget() == view())
        oldPage->view()->hide();
    if (live) {
        if (oldPage) oldPage->endAppearanceTransition();
        if (newPage) newPage->endAppearanceTransition();
    }
}

bool TabBarController::bottomBarSlidAway() const {
    auto* nav = qobject_cast<NavigationController*>(selectedViewController());
    if (!nav) return false;
    const QList<ViewController*> stack = nav->viewControllers();
    // The count starts above the root, whose own flag has no effect. A hiding page keeps the bar
    // away even with another page on top of it.
    for (int i = 1; i < stack.size(); ++i)
        if (stack.at(i)->hidesBottomBarWhenPushed()) return true;
    return false;
}

// Asking for the rectangle does not load the view; the screen's size stands in until then. A 320
// by 568 view with the bar showing gives 320 by 519, and a view shorter than the bar gives height
// 0.
QRect TabBarController::contentRect() const {
    const QSize size = viewIfLoaded() ? viewIfLoaded()->size() : Screen::size();
    if (!m_tabBar || m_tabBar->isHidden() || bottomBarSlidAway()) return QRect(QPoint(0, 0), size);
    return QRect(0, 0, size.width(), qMax(0, size.height() - TabBar::kHeight));
}

void TabBarController::layoutContent() {
    if (!isViewLoaded()) return;
    const QSize size = view()->size();
    // A bar that slid away is moved just below the bottom edge (y 568 instead of 519 in a view 568
    // high) and not hidden, so isHidden() still tells only what was asked of the bar.
    const int barY = bottomBarSlidAway() ? size.height() : size.height() - TabBar::kHeight;
    m_tabBar->setGeometry(0, barY, size.width(), TabBar::kHeight);
    if (ViewController* page = selectedViewController())
        if (page->isViewLoaded() && page->view()->parentWidget() == view())
            page->view()->setGeometry(contentRect());
}

void TabBarController::updateTitles() {
    QStringList titles;
    for (ViewController* page : viewControllers()) {
        QString title = page->title();
        // A navigation controller without a title of its own lends its tab the title of its root
        // page, not of the page on top.
        if (auto* nav = qobject_cast<NavigationController*>(page); nav && title.isEmpty()) {
            const QList<ViewController*> stack = nav->viewControllers();
            if (!stack.isEmpty()) title = stack.first()->title();
        }
        titles << title;
    }
    m_tabBar->setTitles(titles);
}

void TabBarController::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    setView(view);
}

// Pages that are not selected get no calls when the controller itself comes or goes.
QList<ViewController*> TabBarController::appearanceChildren() const {
    ViewController* page = selectedViewController();
    return page ? QList<ViewController*>{page} : QList<ViewController*>{};
}

bool TabBarController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) layoutContent();
    // The bar's own show and hide (not those it sends while it is being destroyed).
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        isWatched(watched, m_tabBar))
        layoutContent();
    return ViewController::eventFilter(watched, event);
}

void TabBarController::containerViewDidLoad() {
    QWidget* container = view();
    // Keep a hide the page asked for before the view was there.
    const bool hidden = m_tabBar->testAttribute(Qt::WA_WState_ExplicitShowHide) && m_tabBar->isHidden();
    // Changing a widget's parent hides it, so the visibility is set again from the value read
    // before. A new widget also counts as hidden, which is why the explicit show or hide flag was
    // tested too.
    m_tabBar->setParent(container);
    m_tabBar->setVisible(!hidden);
    m_tabBar->raise();
    container->installEventFilter(this);
    m_tabBar->installEventFilter(this);
    // A page selected before the view existed is put in here, under the bar.
    if (ViewController* page = selectedViewController()) {
        QWidget* pageView = page->view();
        pageView->setParent(container);
        pageView->stackUnder(m_tabBar);
        pageView->show();
    }
    layoutContent();
}
