#pragma once

#include "House.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The one owner of what the smart-home side is about: the account logged in, the current house and
// whether its gateway is known, and the smart-home link chosen for it.
//
// The current house: its village id and house id as user defaults hold them ("chooseRoomVID",
// "chooseRoomID"), read at every call, so a change of house or a logout is seen at once. Both are
// "" when not set. With it goes "isAPExist": "1" while the house is known to have a gateway.
//
// The current house is one the resident holds: when a stored bind list no longer has it (an
// unbinding), or has houses while none is current, the first bound house becomes current (none
// without any), its gateway not yet known, and the smart-home link is chosen again for it.
//
// Every change of the account, the house, the gateway flag or the link is told once, after the
// step that made it (on the next turn of the event loop), as "currentHouseChanged": the tab that
// shows the house, its pages, the house chooser and the command sender follow it from there.
class CurrentHouse final {
public:
    // The state told. `account` is the logged-in user's id ("" without a user record).
    struct State {
        QString account;
        QString villageId;
        QString houseId;
        QString apExists;
        QString link;
        bool operator==(const State& other) const = default;
        // The same account in the same house (the gateway and the link aside).
        bool sameHouse(const State& other) const {
            return account == other.account && villageId == other.villageId && houseId == other.houseId;
        }
    };
    static State state();

    static QString villageId();
    static QString houseId();
    // The store key of the house's smart-home rows: village id, "_", house id ("12_305"; "_" when
    // no house is chosen).
    static QString storeKey();

    // The current house: its entry of the stored bind list (the first with the current house id),
    // else its ids alone as stored. An empty house when none is current.
    static House house();

    // Makes the bind entry's house ("hid", "vid") the current one, its gateway flag as it is. An
    // empty entry leaves no house current.
    static void moveTo(const QVariantMap& house);
    static void moveTo(const House& house);
    // The same, its gateway not known yet ("isAPExist" "0"), and writes user defaults out.
    static void choose(const QVariantMap& house);
    // No house current and no gateway known (the logout).
    static void leave();
    // Whether the bind entry is the current house (by "hid", as text).
    static bool isCurrent(const QVariantMap& house);
    static bool isCurrent(const House& house);
    // After the bind list was stored: the rule above. Answers whether the current house moved
    // ("MQTTReLogin" posted then).
    static bool keepAmong(const QVariantList& binds);

    // "isAPExist" as stored ("" when never written).
    static QString apExists();
    // Writes "isAPExist" out; a change of its value is posted as "isAPExistChanged" at once.
    static void setAPExists(const QString& value);

    // The smart-home link mode chosen for the house (PVAppDelegate's serverOrWifi): "" before the
    // first link choice; a change is logged.
    static QString link();
    static void setLink(const QString& mode);

    // The account, the house or what goes with them may have changed (the user record was
    // written): told once, on the next turn, when the state differs from the one told last.
    static void noteChange();
};
