/*
 * Reads and changes the current house in user defaults, and announces changes to the rest of the
 * app. The getters go to the store at each call, while the link lives only in the process-wide
 * Teller and starts as "" in a new process. The setters write first and then call noteChange(),
 * which queues a single comparison of the whole state with the one told last. Several writes in
 * one turn therefore lead to at most one CurrentHouseChanged, and its observers read the finished
 * state.
 */
#include "CurrentHouse.h"

#include "Account.h"
#include "NotificationNames.h"
#include "UserDefaultsKeys.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"

#include <QObject>
#include <optional>

namespace {
UserDefaults* defaults() {
    return UserDefaults::standardUserDefaults();
}

// The link kept for the process and the state told last; one for the process (reset with the
// other singletons between tests).
class Teller final : public QObject {
public:
    static Teller* share() { return Singleton<Teller>::instance(); }

    QString link;

    void schedule() {
        if (m_scheduled) return;
        m_scheduled = true;
        QMetaObject::invokeMethod(
            this, [this] { tell(); }, Qt::QueuedConnection);
    }

private:
    void tell() {
        // Cleared before the post, so a change made by an observer can schedule another round.
        m_scheduled = false;
        const CurrentHouse::State now = CurrentHouse::state();
        // The first round has nothing to compare with and posts. Later, a link that went from one
        // mode to another and back within the turn posts nothing.
        if (m_told && *m_told == now) return;
        m_told = now;
        NotificationCenter::defaultCenter()->post(NotificationNames::CurrentHouseChanged);
    }

    bool m_scheduled = false;
    std::optional<CurrentHouse::State> m_told;
};

// The stored user record, read without touching the login flag (none when not stored).
QVariantMap storedRecord() {
    const QVariant stored = defaults()->objectForKey(UserDefaultsKeys::UserInfo);
    if (!stored.isValid()) return {};
    return KeyedArchiver::unarchiveObjectWithData(stored.toByteArray()).toMap();
}

// The logged-in user's id from the stored user record ("" without one).
QString accountId() {
    return Account::fromStored(storedRecord()).userId();
}
} // namespace

CurrentHouse::State CurrentHouse::state() {
    return {accountId(), villageId(), houseId(), apExists(), link()};
}

QString CurrentHouse::villageId() {
    return defaults()->stringForKey(UserDefaultsKeys::ChooseRoomVID);
}

QString CurrentHouse::houseId() {
    return defaults()->stringForKey(UserDefaultsKeys::ChooseRoomID);
}

QString CurrentHouse::storeKey() {
    return villageId() + QLatin1Char('_') + houseId();
}

House CurrentHouse::house() {
    const QString id = houseId();
    if (id.isEmpty()) return {};
    // Only a bind entry carries more than the ids. With "305" stored and no such entry, the result
    // is built from "hid" "305" and the stored village id.
    for (const QVariant& entry : Values::list(storedRecord(), "bind")) {
        const House bound = House::fromServer(entry.toMap());
        if (bound.houseId() == id) return bound;
    }
    QVariantMap ids;
    ids.insert(QStringLiteral("hid"), id);
    ids.insert(QStringLiteral("vid"), villageId());
    return House::fromServer(ids);
}

void CurrentHouse::moveTo(const QVariantMap& house) {
    moveTo(House::fromServer(house));
}

void CurrentHouse::moveTo(const House& house) {
    defaults()->setObject(house.houseId(), UserDefaultsKeys::ChooseRoomID);
    defaults()->setObject(house.villageId(), UserDefaultsKeys::ChooseRoomVID);
    defaults()->synchronize();
    noteChange();
}

void CurrentHouse::choose(const QVariantMap& house) {
    moveTo(house);
    // Comes after the ids are stored, because APExistChanged is posted at once and its observers
    // should already read the new house. The two noteChange() calls merge into one round.
    setAPExists(QStringLiteral("0"));
}

void CurrentHouse::leave() {
    choose({});
}

bool CurrentHouse::isCurrent(const QVariantMap& house) {
    return isCurrent(House::fromServer(house));
}

bool CurrentHouse::isCurrent(const House& house) {
    const QString current = houseId();
    // The empty test keeps an entry without a house id from matching when no house is current. The
    // village id is not compared.
    return !current.isEmpty() && house.houseId() == current;
}

bool CurrentHouse::keepAmong(const QVariantList& binds) {
    for (const QVariant& bind : binds)
        if (isCurrent(bind.toMap())) return false;
    // Having no house and no binds is already settled. With "305" current, binds of "410" and
    // "411" move to "410", and an empty list leaves no house; both answer true.
    if (houseId().isEmpty() && binds.isEmpty()) return false;
    choose(binds.isEmpty() ? QVariantMap() : binds.first().toMap());
    // Posted after choose(), so a handler reads the new house's ids.
    NotificationCenter::defaultCenter()->post(NotificationNames::MQTTReLogin);
    return true;
}

QString CurrentHouse::apExists() {
    return defaults()->stringForKey(UserDefaultsKeys::IsAPExist);
}

void CurrentHouse::setAPExists(const QString& value) {
    // Read before the write, or the comparison would always find them equal. A first "0" over a
    // value never written ("") counts as a change.
    const bool changed = apExists() != value;
    defaults()->setObject(value, UserDefaultsKeys::IsAPExist);
    defaults()->synchronize();
    if (!changed) return;
    NotificationCenter::defaultCenter()->post(NotificationNames::APExistChanged);
    noteChange();
}

QString CurrentHouse::link() {
    return Teller::share()->link;
}

void CurrentHouse::setLink(const QString& mode) {
    // A reference, so the assignment below updates the Teller's own copy.
    QString& link = Teller::share()->link;
    if (mode == link) return;
    Log::write(QStringLiteral("smart-home link: %1").arg(mode));
    link = mode;
    noteChange();
}

void CurrentHouse::noteChange() {
    Teller::share()->schedule();
}
