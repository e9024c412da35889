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

    if (forgetDoorFetch) defaults->setObject(QVariantMap(), UserDefaultsKeys::DidGetDeviceMess);
    defaults->setObject(QString(), UserDefaultsKeys::ChooseRoomID);
    defaults->setObject(QString(), UserDefaultsKeys::ChooseRoomVID);
    defaults->setObject(QStringLiteral("0"), UserDefaultsKeys::UnReadMsgNum);
    defaults->synchronize();
    // Written out, and told to the pages that follow the flag.
    CurrentHouse::setAPExists(QStringLiteral("0"));

    PVDoorShortKeyAPI::share()->deleteAllTableData();

    MQTTClient* client = PVAppDelegate::shared()->client();
    if (client && client->connected())
        client->disconnectWithCompletionHandler([](int) { Log::write(QStringLiteral("mqtt disconneted!")); });
}
