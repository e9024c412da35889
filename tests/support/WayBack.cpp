#include "WayBack.h"

#include "TestSupport.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/ViewController.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestmouse.h>

namespace TestSupport {

namespace {
// A finger's moves come this far apart (ms), as a screen samples them.
constexpr int kFrameMs = 16;

QWindow* windowOf(NavigationController* nav) {
    QWidget* window = nav->view()->window();
    return window ? window->windowHandle() : nullptr;
}

// One finger event through the window system, the next moment after the last one.
void finger(QWindow* window, QPoint at, QEvent::Type type) {
    if (type != QEvent::MouseMove)
        QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, type == QEvent::MouseButtonPress);
    QTest::lastMouseTimestamp += kFrameMs;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), QTestPrivate::qtestMouseButtons,
                        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier,
                        QTest::lastMouseTimestamp);
}

// The button a person takes for the top page's way back.
QAbstractButton* backButton(NavigationController* nav) {
    if (ViewController* top = nav->topViewController()) {
        for (BarButtonItem* item : top->navigationItem()->leftBarButtonItems()) {
            auto* button = item ? qobject_cast<QAbstractButton*>(item->customView()) : nullptr;
            if (button && button->isVisible()) return button;
        }
    }
    auto* own = nav->navigationBar()->findChild<QAbstractButton*>(QStringLiteral("NavigationBarBackButton"));
    return own && own->isVisible() ? own : nullptr;
}
} // namespace

QPoint dragBack(NavigationController* nav, int distance, QPoint at, bool release, Pace pace) {
    QWidget* page = nav->topViewController()->view();
    QWindow* window = windowOf(nav);
    const QPoint press = page->mapTo(page->window(), at);
    // Clear of any click before, which a press so soon after would make a double click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    finger(window, press, QEvent::MouseButtonPress);
    const QList<int> start = pace == Pace::Quick ? QList<int>{12} : QList<int>{4, 8, 12};
    for (const int x : start + QList<int>{12 + distance / 2, 12 + distance})
        finger(window, press + QPoint(x, 0), QEvent::MouseMove);
    const QPoint end = press + QPoint(12 + distance, 0);
    if (release) liftFinger(nav, end);
    return end;
}

void liftFinger(NavigationController* nav, QPoint at) {
    finger(windowOf(nav), at, QEvent::MouseButtonRelease);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

bool comeBack(NavigationController* nav, Road road) {
    const QList<ViewController*> stack = nav->viewControllers();
    if (stack.size() < 2) return false;
    const QPointer<ViewController> under = stack.at(stack.size() - 2);
    // A person leaves once nothing moves and the busy indicator's message (which covers the
    // window) has gone.
    if (!waitUntilStill(nav->view()) || !QTest::qWaitFor([] { return !ProgressHUD::isVisible(); }, 10000))
        return false;
    if (road == Road::BackButton) {
        QAbstractButton* back = backButton(nav);
        if (!back) return false;
        QWidget* window = back->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          back->mapTo(window, back->rect().center()));
    } else {
        dragBack(nav);
    }
    return QTest::qWaitFor(
               [&] {
                   return under && nav->topViewController() == under &&
                          under->appearanceState() == ViewController::AppearanceState::Appeared;
               },
               10000) &&
           waitUntilStill(nav->view());
}

} // namespace TestSupport
