#pragma once

#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/ViewController.h"
#include "shell/MLNavigationController.h"
#include "shell/PVBaseViewController.h"
#include "shell/ShellFixture.h"

#include <QPushButton>
#include <QTest>

// A page covered by another and shown again, by each road back a person has.
namespace CoverTest {

enum class Road { BackButton, Drag };

inline bool appeared(ViewController* page) {
    return QTest::qWaitFor(
        [page] { return page->appearanceState() == ViewController::AppearanceState::Appeared; }, 5000);
}

// A page pushed over the top page, as a push message opens its list over whatever shows; answers
// it once it is on screen (nullptr when it did not get there).
inline ViewController* cover(MLNavigationController* nav) {
    auto* page = new PVBaseViewController;
    page->setTitle(QStringLiteral("小区公告"));
    nav->pushViewController(page, false);
    return appeared(page) ? page : nullptr;
}

// A finger that drags the top page 212 points to the right, as a person leaves a page.
inline void dragBack(MLNavigationController* nav) {
    QWidget* page = nav->topViewController()->view();
    QWidget* window = page->window();
    const QPoint press = page->mapTo(window, QPoint(100, 300));
    QWidget* touched = page->childAt(100, 300);
    if (!touched) touched = page;
    ShellTest::fingerDown(touched, touched->mapFrom(window, press));
    for (const int x : {12, 100, 212})
        ShellTest::fingerMove(window, press + QPoint(x, 0));
    ShellTest::fingerUp(window, press + QPoint(212, 0));
}

// Back from the top page to the one under it: its back button, or the drag. True once the page
// under it is on screen again.
inline bool comeBack(MLNavigationController* nav, Road road) {
    const QList<ViewController*> stack = nav->viewControllers();
    if (stack.size() < 2) return false;
    ViewController* under = stack.at(stack.size() - 2);
    if (road == Road::BackButton) {
        QPushButton* back = nullptr;
        for (QPushButton* candidate :
             nav->navigationBar()->findChildren<QPushButton*>(QStringLiteral("backBarBtn")))
            if (candidate->isVisible()) back = candidate;
        if (!back) return false;
        TestSupport::waitUntilStill(back);
        QTest::mouseClick(back, Qt::LeftButton, Qt::NoModifier, back->rect().center());
    } else {
        TestSupport::waitUntilStill(nav->topViewController()->view());
        dragBack(nav);
    }
    return QTest::qWaitFor([nav, under] { return nav->topViewController() == under; }, 5000) &&
           appeared(under);
}

} // namespace CoverTest

Q_DECLARE_METATYPE(CoverTest::Road)
