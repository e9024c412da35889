/*
 * Finds the pages that pairing should return to and pops the navigation stack to them.
 * ownerPages() maps a control kind, and for infrared a panel type, to a page class and collects
 * the matching pages; its list is meant for popBackTo(). backOnePage() and popBelow() cover
 * leaving without such a list. The three popping functions do not touch the stack unless the given
 * page is on top.
 */
#include "PairingReturn.h"

#include "PVCurtainVC.h"
#include "PVNewAirConditionVC.h"
#include "PVNewAnFangDeviceListVC.h"
#include "PVNewInfradeDeviceVC.h"
#include "PVNewJidingBoxVC.h"
#include "PVNewTVControlVC.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/ui/navigation/NavigationController.h"
#include "smarthome/pages/PVNewSHRoomDeviceListTVC.h"
#include "smarthome/pages/PVNewSceneListTVC.h"
#include "ui/PageOnStack.h"

namespace PairingReturn {

QList<ViewController*> ownerPages(const ViewController* page, const QString& kind, const QString& panelType) {
    const NavigationController* nav = page ? page->navigationController() : nullptr;
    if (kind == ControlType::Sensor) return PageOnStack::all<PVNewAnFangDeviceListVC>(nav);
    if (kind == ControlType::Switch) return PageOnStack::all<PVNewSHRoomDeviceListTVC>(nav);
    if (kind == ControlType::Curtain) return PageOnStack::all<PVCurtainVC>(nav);
    if (kind == ControlType::CommonScene) return PageOnStack::all<PVNewSceneListTVC>(nav);
    // The panel type counts for infrared devices alone; other kinds have been answered above or
    // own no page.
    if (kind != ControlType::Infrared) return {};
    if (panelType == QLatin1String("0")) return PageOnStack::all<PVNewAirConditionVC>(nav);
    if (panelType == QLatin1String("1")) return PageOnStack::all<PVNewTVControlVC>(nav);
    if (panelType == QLatin1String("2")) return PageOnStack::all<PVNewJidingBoxVC>(nav);
    if (panelType == QLatin1String("3")) return PageOnStack::all<PVNewInfradeDeviceVC>(nav);
    return {};
}

// The result tells whether there were targets, not whether a pop took place: a page that is no
// longer on top pops nothing, yet still gets true for a non-empty list.
bool popBackTo(ViewController* page, const QList<ViewController*>& targets) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    if (!nav || !nav->isOnTop(page)) return !targets.isEmpty();
    // Once popped to the first, the others above it are gone: popping to them again does nothing.
    for (ViewController* target : targets)
        if (nav->viewControllers().contains(target)) nav->popToViewController(target, true);
    return !targets.isEmpty();
}

void backOnePage(ViewController* page) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    if (!nav || !nav->isOnTop(page)) return;
    const QList<ViewController*> stack = nav->viewControllers();
    const qsizetype index = stack.indexOf(page);
    // Index 0 is the root page with nothing below it, and -1 means the page is not on the stack;
    // both would make index - 1 invalid.
    if (index <= 0) return;
    nav->popToViewController(stack.at(index - 1), true);
}

bool popBelow(ViewController* page, ViewController* lowest) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    if (!nav || !nav->isOnTop(page) || !lowest) return lowest != nullptr;
    const qsizetype index = nav->viewControllers().indexOf(lowest);
    // With Home, List, Editor, page and List as lowest, this pops to Home. When lowest is the root
    // or not on the stack, nothing is popped, and the result is still true.
    if (index > 0) nav->popToViewController(nav->viewControllers().at(index - 1), true);
    return true;
}

} // namespace PairingReturn
