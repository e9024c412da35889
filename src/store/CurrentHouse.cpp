#include "CurrentHouse.h"

#include "UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"

QString CurrentHouse::villageId() {
    return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ChooseRoomVID);
}

QString CurrentHouse::houseId() {
    return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ChooseRoomID);
}

QString CurrentHouse::storeKey() {
    return villageId() + QLatin1Char('_') + houseId();
}
