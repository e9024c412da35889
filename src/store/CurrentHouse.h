#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The current house of the smart-home side: its village id and house id as user defaults hold
// them ("chooseRoomVID", "chooseRoomID"), read at every call, so a change of house or a logout is
// seen at once. Both are "" when not set. With it goes "isAPExist": "1" while the house is known
// to have a gateway.
//
// The current house is one the resident holds: when a stored bind list no longer has it (an
// unbinding), or has houses while none is current, the first bound house becomes current (none
// without any), its gateway not yet known, and the smart-home link is chosen again for it.
class CurrentHouse final {
public:
    static QString villageId();
    static QString houseId();
    // The store key of the house's smart-home rows: village id, "_", house id ("12_305"; "_" when
    // no house is chosen).
    static QString storeKey();

    // Makes the bind entry's house ("hid", "vid") the current one, its gateway not known yet
    // ("isAPExist" "0"), and writes user defaults out. An empty entry leaves no house current.
    static void choose(const QVariantMap& house);
    // Whether the bind entry is the current house (by "hid", as text).
    static bool isCurrent(const QVariantMap& house);
    // After the bind list was stored: the rule above. Answers whether the current house moved
    // ("MQTTReLogin" posted then).
    static bool keepAmong(const QVariantList& binds);

    // "isAPExist" as stored ("" when never written).
    static QString apExists();
    // Writes "isAPExist" out; a change of its value is posted as "isAPExistChanged".
    static void setAPExists(const QString& value);
};
