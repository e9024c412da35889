/*
 * Undoes a login in one pass, from the stored flags to the live connection, and can run again when
 * already logged out, since each stored value is set outright rather than toggled.
 */
#include "LogoutCleanUp.h"

#include "PVAppDelegate.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/MQTTClient.h"
#include "store/CurrentHouse.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"

void LogoutCleanUp::clearLoggedInState(bool forgetDoorFetch) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(false, UserDefaultsKeys::IsLogin);
    defaults->removeObjectForKey(UserDefaultsKeys::UserInfo);
    defaults->setObject(QStringLiteral("0"), UserDefaultsKeys::LocalDoorMsg);

    UIApplication::shared()->unregisterForRemoteNotifications();

    // Without the flag this key stays as it is, so its contents outlast the logout.
    if (forgetDoorFetch) defaults->setObject(QVariantMap(), UserDefaultsKeys::DidGetDeviceMess);
    defaults->setObject(QStringLiteral("0"), UserDefaultsKeys::UnReadMsgNum);
    defaults->synchronize();
    // No house, no gateway: written out, and told to those who follow the house.
    CurrentHouse::leave();

    PVDoorShortKeyAPI::share()->deleteAllTableData();

    MQTTClient* client = PVAppDelegate::shared()->client();
    // The handler captures nothing, so it stays valid even if it runs after this function has
    // returned.
    if (client && client->connected())
        client->disconnectWithCompletionHandler([](int) { Log::write(QStringLiteral("mqtt disconneted!")); });
}
