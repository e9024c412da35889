#include "LSCartCount.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/LSCartBadgeNumber.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

void LSCartCount::write(qlonglong count, bool setHolder) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QString::number(count), UserDefaultsKeys::ShoppingCartProductNum);
    defaults->synchronize();
    if (setHolder) LSCartBadgeNumber::shareBadge()->setCartNumber(QString::number(count));
    NotificationCenter::defaultCenter()->post(NotificationNames::RefuBadge, count);
}

void LSCartCount::add(qlonglong delta) {
    write(Numbers::saturatedAdd(stored(), delta));
}

qlonglong LSCartCount::stored() {
    return Numbers::saturatedInteger(
        UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::ShoppingCartProductNum));
}

void LSCartCount::announceStored() {
    NotificationCenter::defaultCenter()->post(NotificationNames::RefuBadge, stored());
}
