/*
 * Names the current house from the user record's bind list and answers a tap on that name. The
 * text current() gives for the chooser is what openChooser() expects back, and the kChooseVillage
 * placeholder doubles as the sign that no house could be named. Only with that placeholder does a
 * tap read the user record again to decide between login, a message and the chooser.
 */
#include "HouseTitle.h"

#include "HouseChooserInputs.h"
#include "PVSHCommonMSg.h"
#include "SmartHomeNames.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "store/CurrentHouse.h"
#include "store/UserDefaultsKeys.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"

namespace HouseTitle {

Title current() {
    const QVariantMap user = PVSHCommonMSg::share()->getUserInfoAndBindInfo();
    const QVariantList binds = Values::list(user, "bind");
    if (user.isEmpty() || binds.isEmpty()) return {kChooseVillage, kChooseVillage};
    // The list is known to be non-empty here, which last() needs. With houses A, B and C bound, B
    // is taken when it is current; when none is, C stands.
    QVariantMap chosen = binds.last().toMap();
    for (const QVariant& entry : binds) {
        const QVariantMap bind = entry.toMap();
        if (CurrentHouse::isCurrent(bind)) {
            chosen = bind;
            break;
        }
    }
    // The entry's names as texts; a missing or null name shows as nothing.
    const QString des = Foundation::textOf(chosen.value(QStringLiteral("des")));
    return {des, des + Foundation::textOf(chosen.value(QStringLiteral("det")))};
}

void openChooser(ViewController* page, const QString& chooserText, const QString& isFisrtPage) {
    if (chooserText == kChooseVillage) {
        // Read afresh, since the title may be older than the record: if a house has been bound
        // meanwhile, both checks pass and the chooser opens with the placeholder as its text.
        const QVariantMap user = PVSHCommonMSg::share()->getUserInfoAndBindInfo();
        if (user.isEmpty()) {
            if (ViewController* login = Storyboard::instantiate(SharedScenes::kLoginNavi))
                page->presentViewController(login, true);
            return;
        }
        if (Values::list(user, "bind").isEmpty()) {
            StatusMessage::show(kBindVillageFirst);
            return;
        }
    }
    NavigationController* nav = page->navigationController();
    ViewController* chooser = Storyboard::instantiate(SharedScenes::kChooseRoom);
    if (!chooser || !nav) {
        // A page that was made but cannot be pushed has no other owner here; deleting null does
        // nothing.
        delete chooser;
        return;
    }
    // A page without this interface is still pushed, only without its texts. They are set before
    // the push so that the chooser has them when it is shown.
    if (auto* inputs = dynamic_cast<HouseChooserInputs*>(chooser)) {
        inputs->setIsChooseRoomStr(chooserText);
        inputs->setIsFisrtPage(isFisrtPage);
    }
    nav->pushViewController(chooser, true);
}

} // namespace HouseTitle
