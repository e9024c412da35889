#include "LogoutCleanUp.h"

#include "PVAppDelegate.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/MQTTClient.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"

void LogoutCleanUp::clearLoggedInState() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(false, UserDefaultsKeys::IsLogin);
    defaults->removeObjectForKey(UserDefaultsKeys::UserInfo);
    defaults->setObject(QStringLiteral("0"), UserDefaultsKeys::IsAPExist);
    defaults->setObject(QStringLiteral("0"), UserDefaultsKeys::LocalDoorMsg);
    defaults->setObject(QString(), UserDefaultsKeys::ChooseRoomID);
    defaults->setObject(QString(), UserDefaultsKeys::ChooseRoomVID);
    defaults->setObject(QStringLiteral("0"), UserDefaultsKeys::UnReadMsgNum);
    defaults->synchronize();

    UIApplication::shared()->unregisterForRemoteNotifications();
    PVDoorShortKeyAPI::share()->deleteAllTableData();

    // Also a client that is still connecting or waiting to connect again: the disconnect ends that.
    if (MQTTClient* client = PVAppDelegate::shared()->client()) client->disconnectWithCompletionHandler({});
}
