/*
 * Gives the whole process one shared holder of the cart count.
 */
#include "LSCartBadgeNumber.h"

#include "platform/Singleton.h"

LSCartBadgeNumber* LSCartBadgeNumber::shareBadge() {
    return Singleton<LSCartBadgeNumber>::instance();
}
