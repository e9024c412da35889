/*
 * Decides whether a page may open, testing the login first and the bound house second; passes
 * shows the matching prompt itself, so a caller only has to stop on false.
 */
#include "HouseGate.h"

#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"
#include "store/UserInfoHelper.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"

namespace HouseGate {

void presentLogin(ViewController* page) {
    if (ViewController* login = Storyboard::instantiate(SharedScenes::kLoginNavi))
        page->presentViewController(login, true);
}

bool passes(ViewController* page, bool isLogin) {
    if (!isLogin) {
        presentLogin(page);
        return false;
    }
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) {
        StatusMessage::show(kBindFirst);
        return false;
    }
    return true;
}

} // namespace HouseGate
