/*
 * Maps a bind-list entry to a house by its short keys and derives the house's village from the
 * same fields.
 */
#include "House.h"

#include "platform/foundation/Values.h"

House House::fromServer(const QVariantMap& entry) {
    House house;
    // An entry without "hid" gives a house whose isEmpty() is true, even when its other fields are
    // filled.
    house.m_houseId = Values::textOrEmpty(entry, "hid");
    house.m_villageId = Values::textOrEmpty(entry, "vid");
    house.m_bindingId = Values::textOrEmpty(entry, "bid");
    house.m_villageName = Values::text(entry, "des");
    house.m_houseName = Values::text(entry, "det");
    house.m_position = Values::text(entry, "pos");
    house.m_latitude = Values::text(entry, "lat");
    house.m_longitude = Values::text(entry, "lng");
    return house;
}

Village House::village() const {
    return Village(m_villageId, m_villageName, m_latitude, m_longitude);
}
