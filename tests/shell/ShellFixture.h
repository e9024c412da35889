#pragma once

#include "app/AppScenes.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "shell/LSTabBarViewController.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

namespace ShellTest {

// The app's scenes, registered once per process as the program does at start-up.
inline void registerScenes() {
    static const bool done = [] {
        registerAllScenes();
        return true;
    }();
    Q_UNUSED(done);
}

// A page painted in one colour, so that pictures of the screen show which page they caught.
inline ViewController* colouredPage(const QColor& colour, const QString& title = {}) {
    auto* page = new ViewController;
    page->setTitle(title);
    Animation::setBackgroundColor(page->view(), colour);
    return page;
}

// The window with the root tab bar, put together as at start-up (tab 1 selected).
struct Shell {
    PVAppDelegate* delegate;
    LSTabBarViewController* tabs;

    Shell() {
        registerScenes();
        delegate = PVAppDelegate::shared();
        delegate->setTabbarcontrollerAsRoot();
        tabs = delegate->tabbarVC();
    }
    QWidget* window() const { return delegate->window(); }
    MLNavigationController* nav(int index) const {
        return qobject_cast<MLNavigationController*>(tabs->viewControllers().value(index));
    }
    MLNavigationController* selectedNav() const {
        return qobject_cast<MLNavigationController*>(tabs->selectedViewController());
    }
};

inline void logInResident(bool withHouse) {
    QVariantList binds;
    if (withHouse)
        binds << QVariantMap{{"hid", "301"}, {"vid", "12"}, {"des", "青松小区"}, {"det", "3栋301"}};
    UserInfoHelper::share()->saveUserInfoWith(
        {{"user", QVariantMap{{"id", "88"}, {"phone", "13800000000"}}}, {"bind", binds}});
    UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
}

// A finger on `widget`: down, moves, up. Moves carry the pressed button as a real drag does.
inline void fingerDown(QWidget* widget, QPoint at) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
}
inline void fingerMove(QWidget* widget, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
inline void fingerUp(QWidget* widget, QPoint at) {
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}
inline void drag(QWidget* widget, QPoint from, QPoint to, int steps = 6) {
    fingerDown(widget, from);
    for (int i = 1; i <= steps; ++i)
        fingerMove(widget, from + (to - from) * i / steps);
    fingerUp(widget, to);
}

// A tap where a person would tap: through the window, so that widgets that take no touches let
// it through to what is under them.
inline void tapInWindow(QWidget* target) {
    QWidget* window = target->window();
    const QPoint at = target->mapTo(window, target->rect().center());
    TestSupport::waitUntilStill(window);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace ShellTest
