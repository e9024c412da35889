#pragma once

#include "platform/ui/navigation/ViewController.h"
#include "shell/MLNavigationController.h"
#include "shell/PVBaseViewController.h"
#include "support/WayBack.h"

#include <QTest>

// A page covered by another, to be shown again by each road back a person has (support/WayBack.h).
namespace CoverTest {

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

} // namespace CoverTest
