/*
 * Runs a tab page that has a working title bar over a placeholder. viewDidLoad() attaches the
 * drawer, builds the title view and adds the placeholder; after that, taps in the title arrive at
 * navTabarTouchAction(), which picks the destination by the sender's tag. The drawer sits in a
 * static slot shared by all instances, while the title view belongs to one page.
 */
#include "myVillageViewController.h"

#include "FEPopupMenuController.h"
#include "UserCenterHost.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/PVCustomTitleView.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

#include <QAbstractButton>

namespace {
// Made on first use. The weak pointer clears itself when the drawer is destroyed, so the slot
// keeps no drawer alive and readers must expect null.
QPointer<FEPopupMenuController>& drawerSlot() {
    static QPointer<FEPopupMenuController> slot;
    return slot;
}
} // namespace

myVillageViewController::myVillageViewController(QObject* parent)
    : LSBaseViewController(parent) {}

myVillageViewController::~myVillageViewController() = default;

FEPopupMenuController* myVillageViewController::sharedDrawer() {
    return drawerSlot();
}

void myVillageViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    drawerSlot() = UserCenterHost::attachDrawer(this);
    customTitleView();
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::ChangeCommunity,
                                                     [this](const Notification&) { reFreshData(); });
    addloadfaildViewWithYPoint(0, 0, Screen::width(), Screen::height(), 0, kComingSoon, QString());
}

PVCustomTitleView* myVillageViewController::customTitleView() {
    // Built on the first call and reused; if the view has been destroyed, the next call makes a
    // new one.
    if (!m_customTitleView)
        m_customTitleView = UserCenterHost::makeTitleView(
            this, [this](QAbstractButton* sender) { navTabarTouchAction(sender); });
    return m_customTitleView;
}

void myVillageViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    if (!m_customTitleView) return;
    // Logged out, the title falls back to the prompt at every appearance, so an earlier village
    // name does not linger. Logged in, the text is left as it was.
    if (!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin))
        m_customTitleView->setTitleLableText(PVCustomTitleView::kChooseVillage);
    m_customTitleView->setNeedsDisplay();
}

void myVillageViewController::navTabarTouchAction(QAbstractButton* sender) {
    Log::write(QStringLiteral("%1---").arg(sender ? sender->objectName() : QStringLiteral("none")));
    switch (Tag::of(sender)) {
    case PVCustomTitleView::kUserCenterTag:
        if (FEPopupMenuController* drawer = drawerSlot()) drawer->toucheShow();
        return;
    case PVCustomTitleView::kProductTag:
        UserCenterHost::openSmartHome(this);
        return;
    // Any tag other than the two above counts as a tap on the village name.
    default: {
        // The choice is made later, on another page, and this page may be gone by then; the weak
        // pointer turns the callback into a no-op in that case.
        QPointer<myVillageViewController> self(this);
        UserCenterHost::openVillageChoice(this, [self](const QString& name) {
            if (self && self->m_customTitleView) self->m_customTitleView->setTitleLableText(name);
        });
    }
    }
}

void myVillageViewController::reFreshData() {}
