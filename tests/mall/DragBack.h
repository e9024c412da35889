#pragma once

#include "account/AccountFixture.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/ViewController.h"
#include "shell/MLNavigationController.h"
#include "shell/ShellFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// A finger that drags the top page of the stack 212 points to the right from `at`, as a person
// leaves a page with the drag gesture (the controller's drag must be on, as awakeFromNib() sets it).
inline void dragBack(MLNavigationController* nav, QPoint at = QPoint(100, 300)) {
    QWidget* page = nav->topViewController()->view();
    QWidget* window = page->window();
    const QPoint press = page->mapTo(window, at);
    QWidget* touched = page->childAt(at);
    if (!touched) touched = page;
    QTest::mousePress(touched, Qt::LeftButton, Qt::NoModifier, touched->mapFrom(window, press));
    for (const int x : {12, 100, 212}) {
        const QPoint to = press + QPoint(x, 0);
        QMouseEvent move(QEvent::MouseMove, to, window->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window, &move);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, press + QPoint(212, 0));
}

// The roads back to a page from the page over it, as a resident takes them: the drag from the
// left (the navigation controller's own gesture, a finger across the page) or the back button.
namespace MallReturn {

enum class Road { Drag, BackButton };

// Pops the top page of the stack by `road` and waits until the page under it is on top again.
// The drag is a finger that lands on the top page, moves 12 points right (the drag begins there),
// then 150 more, and lifts: the stack's swipe-back pops as it does on the phone.
inline bool goBack(AccountTest::Stack& stack, Road road) {
    MLNavigationController* nav = stack.nav;
    const qsizetype depth = nav->viewControllers().size();
    ViewController* under = nav->viewControllers().value(depth - 2);
    if (road == Road::BackButton) {
        // The page's back button: the first button among its left items.
        QAbstractButton* back = nullptr;
        for (BarButtonItem* item : nav->topViewController()->navigationItem()->leftBarButtonItems())
            if (!back && item) back = qobject_cast<QAbstractButton*>(item->customView());
        if (!back) return false;
        AccountTest::tap(back);
    } else {
        nav->setCanDragBack(true); // as a storyboard's stack is
        QWidget* window = stack.window;
        QWidget* page = nav->topViewController()->view();
        TestSupport::waitUntilStill(page);
        const QPoint press = page->mapTo(window, QPoint(100, 300));
        const QPoint end = press + QPoint(12 + 150, 0);
        QWidget* touched = page->childAt(100, 300);
        if (!touched) touched = page;
        ShellTest::fingerDown(touched, touched->mapFrom(window, press));
        ShellTest::fingerMove(window, press + QPoint(12, 0));
        ShellTest::fingerMove(window, press + QPoint(12 + 75, 0));
        ShellTest::fingerMove(window, end);
        ShellTest::fingerUp(window, end);
    }
    return QTest::qWaitFor([&] { return nav->topViewController() == under && !nav->isMoving(); }, 10000);
}

} // namespace MallReturn

Q_DECLARE_METATYPE(MallReturn::Road)
