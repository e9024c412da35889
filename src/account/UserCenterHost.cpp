/*
 * Helpers that give a page its drawer, its village title and its ways to the smart-home and
 * village pages. The drawer from attachDrawer() can be fed by forwardEdgePans(), which passes on
 * drags that began near the left edge. The open functions read the stored login, village or
 * gateway state to choose a page, and hand it to push().
 */
#include "UserCenterHost.h"

#include "AccountScenes.h"
#include "AccountSupport.h"
#include "FEPopupMenuController.h"
#include "PVMyResidentialViewController.h"
#include "PVchangeResidentialViewController.h"
#include "gateway/SmartHomeLinkScenes.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/BasePageSupport.h"
#include "shell/SceneLink.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QAbstractButton>
#include <QPointer>

namespace UserCenterHost {

namespace {
const char* kCanScroll = "isCanScroll";

// Takes over the page: without a navigation controller nothing else would own it, so it is
// deleted. A null page is ignored.
void push(ViewController* host, ViewController* page) {
    NavigationController* nav = host->navigationController();
    if (!page) return;
    if (!nav) {
        delete page;
        return;
    }
    nav->pushViewController(page, true);
}
} // namespace

FEPopupMenuController* attachDrawer(ViewController* host) {
    auto* drawer = new FEPopupMenuController;
    drawer->showInViewController(host);
    return drawer;
}

PVCustomTitleView* makeTitleView(ViewController* host, PVCustomTitleView::Action action) {
    PVCustomTitleView* view =
        PVCustomTitleView::initCustomTitleWithFrame(QRect(0, 0, Screen::width(), int(kTitleHeight)));
    view->setTitleLableText(PVCustomTitleView::kChooseVillage);
    view->initDelegate(host, std::move(action));
    host->navigationItem()->setTitleView(view);
    return view;
}

// The drawer is asked for again on each pan event, so it may be absent or replaced meanwhile; the
// function itself must not be empty. The page is held weakly, and events after its end are
// dropped.
void forwardEdgePans(ViewController* host, std::function<FEPopupMenuController*()> drawer, qreal edge) {
    QPointer<ViewController> page(host);
    auto* pan = new PanGestureRecognizer(host->view(), [page, drawer, edge](GestureRecognizer* recognizer) {
        if (!page) return;
        auto* gesture = static_cast<PanGestureRecognizer*>(recognizer);
        if (gesture->state() == GestureRecognizer::Began) {
            // A pan begins only after the finger has moved, so the movement is subtracted to get
            // where it touched down: recognised at x = 30 after moving 18, it started at 12, which
            // an edge of 20 accepts.
            const qreal startX =
                gesture->locationInView(page->view()).x() - gesture->translationInView(page->view()).x();
            page->setProperty(kCanScroll, startX < edge);
        }
        // Decided once at the beginning and kept on the page, so a drag that started at the edge
        // is still forwarded after it has left the edge.
        if (!page->property(kCanScroll).toBool()) return;
        if (FEPopupMenuController* target = drawer()) target->panAction(gesture);
    });
    // The pan only watches: the page's own lists and buttons keep their touches.
    pan->setCancelsTouchesInView(false);
}

// Stops when isGoToLoginVC() answers true or no village is selected. The gateway flag is stored as
// text: only "1" opens the smart-home page, and a missing or other value leads to adding a
// gateway.
void openSmartHome(ViewController* host) {
    if (BasePageSupport::isGoToLoginVC(host)) return;
    if (UserInfoHelper::share()->getSelectVillageId().isEmpty()) return;
    const bool hasGateway =
        UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist) == QLatin1String("1");
    push(host, SceneLink::instantiate(hasGateway ? SharedScenes::kSmartHomeFirstPage
                                                 : SmartHomeLinkScenes::kAddGateway));
}

// Logged in, it opens the user's own villages and passes the chosen name on; the village id is
// dropped. Otherwise it opens the picker in its kFirstVC mode, without handing it the callback.
void openVillageChoice(ViewController* host, std::function<void(const QString& name)> chosen) {
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        auto* page = qobject_cast<PVMyResidentialViewController*>(
            Storyboard::instantiate(AccountScenes::kMyResidential));
        if (!page) return;
        push(host, page);
        page->setBlock([chosen](const QString& name, const QString&) {
            if (chosen) chosen(name);
        });
        return;
    }
    openVillagePicker(host, PVchangeResidentialViewController::kFirstVC);
}

// The mode decides how the picker leaves once a village is tapped, so it is set before the page is
// shown. The callback does nothing here.
void openVillagePicker(ViewController* host, const QString& mode) {
    auto* picker = qobject_cast<PVchangeResidentialViewController*>(
        Storyboard::instantiate(AccountScenes::kChangeResidential));
    if (!picker) return;
    picker->setToVc(mode);
    picker->setBlock([](const QString&, const QString&) {});
    push(host, picker);
}

} // namespace UserCenterHost
