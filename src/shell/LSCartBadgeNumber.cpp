/*
 * Gives out the one shared count holder, obtained through Singleton.
 */
#include "LSCartBadgeNumber.h"

#include "platform/foundation/Singleton.h"

LSCartBadgeNumber* LSCartBadgeNumber::shareBadge() {
    return Singleton<LSCartBadgeNumber>::instance();
}
