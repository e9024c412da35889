#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>

// The one rule that writes the mall's cart count: every page that learns a new count hands it
// here, so the stored text, the process-wide holder and the cart buttons never disagree.
class LSCartCount final {
public:
    // Stores the count as decimal text under "shoppingCartProductNum", synchronises, keeps it in
    // LSCartBadgeNumber when `setHolder` (the writers that feed the bottom bar's badge) and posts
    // "refuBadge" with the count as a number.
    static void write(qlonglong count, bool setHolder = false);
    // Writes the stored count changed by `delta` (a change the server accepted): never clamped,
    // so an older stored count may fall below 0.
    static void add(qlonglong delta);
    // The stored count's integer value (stored as text or as a number): 0 when none is stored or
    // it is no number.
    static qlonglong stored();
    // Posts "refuBadge" with the stored count (a refused count query keeps the badges as they are).
    static void announceStored();
    // The count is the logged-in account's in the selected village: from now on, for as long as
    // `owner` lives, a change of either writes the count 0 at once, so that no badge shows, and no
    // refused query announces, the count of the account or village left; the new choice's count
    // comes with its query.
    static void followChoice(QObject* owner);

    // The path of the server's count of an account's cart in a village.
    static inline const QString kQueryPath = QStringLiteral("shoppingCart/queryShoppingCartProductNum");
    // Told whether the server's count was read and written.
    using Read = std::function<void(bool read)>;
    // Asks the server for the count ({"userId", "villageId"} on the mall API's form client) and
    // writes what it answers; a refusal announces the stored count, a failed request changes
    // nothing. `read` (if any) hears whether the count was written.
    static void query(const QString& userId, const QString& villageId, Read read = {});
    // The same for the logged-in account and the selected village: after a cart change (or an
    // order from the cart) whose answer was lost, the badge follows the server, not a guess.
    // Nobody logged in: nothing is asked, and `read` hears no.
    static void resync(Read read = {});
};
