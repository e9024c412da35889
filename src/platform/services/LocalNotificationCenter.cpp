/*
 * Keeps each scheduled notification in a list with its next date and its timer, and turns an
 * elapsed wait into a firing. Scheduling appends an entry and then calls wait, which chains timer
 * steps until the whole delay has run and fireEntry takes over. fireEntry moves the entry on to
 * its repetition or removes it, and then records the firing, emits the signal and calls the
 * handler. Callbacks carry an identity instead of an index, because positions shift when entries
 * are cancelled.
 */
#include "LocalNotificationCenter.h"

#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"

#include <QTimer>
#include <algorithm>

namespace {
// Stops a timer that may be the one whose timeout is running now, so it is deleted later.
void drop(QPointer<QTimer>& timer) {
    // A QPointer turns null when its timer is destroyed, so a timer already gone is passed over
    // here.
    if (!timer) return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

// A QTimer counts at most about 24 days in milliseconds; longer waits go in steps of 20 days.
constexpr double kLongestStepSeconds = 20 * 86400.0;
} // namespace

LocalNotificationCenter* LocalNotificationCenter::shared() {
    return Singleton<LocalNotificationCenter>::instance();
}

LocalNotificationCenter::LocalNotificationCenter() = default;

// The timers are children of the centre and go with it.
LocalNotificationCenter::~LocalNotificationCenter() = default;

quint64 LocalNotificationCenter::scheduleLocalNotification(const LocalNotification& notification) {
    Entry entry;
    entry.notification = notification;
    // Counting starts at 1, which keeps 0 as the mark of a notification not yet scheduled. An
    // identity the caller's notification already carried is replaced in the copy.
    entry.notification.identity = m_nextIdentity++;
    const QDateTime now = QDateTime::currentDateTime();
    entry.next = entry.notification.nextFireDate(now);
    // The entry must be in the list before wait is called, since wait looks it up by identity and
    // sets no timer when it finds none. A date already past gives a negative difference, which
    // becomes a wait of 0.
    m_entries.append(entry);
    wait(entry.notification.identity, qMax<qint64>(0, now.msecsTo(entry.next)) / 1000.0);
    return entry.notification.identity;
}

QList<LocalNotification> LocalNotificationCenter::scheduledLocalNotifications() const {
    QList<LocalNotification> list;
    for (const Entry& entry : m_entries)
        list.append(entry.notification);
    return list;
}

QDateTime LocalNotificationCenter::nextFireDate(quint64 identity) const {
    const int index = indexOf(identity);
    return index < 0 ? QDateTime() : m_entries[index].next;
}

bool LocalNotificationCenter::cancelLocalNotification(const LocalNotification& notification) {
    return cancelLocalNotification(notification.identity);
}

bool LocalNotificationCenter::cancelLocalNotification(quint64 identity) {
    const int index = indexOf(identity);
    if (index < 0) return false;
    cancelAt(index);
    return true;
}

bool LocalNotificationCenter::cancelFirstWithUserInfoKey(const QString& key) {
    for (int i = 0; i < m_entries.size(); ++i) {
        // A missing key gives an invalid QVariant, while a stored value such as 0 or false is
        // valid and counts as held.
        if (m_entries[i].notification.userInfo.value(key).isValid()) {
            cancelAt(i);
            return true;
        }
    }
    return false;
}

int LocalNotificationCenter::cancelAllWithUserInfoValue(const QString& key, const QVariant& value) {
    int cancelled = 0;
    // Walks from the end because cancelAt closes the gap: removing index 3 moves only later
    // entries, which have been checked already.
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        const QVariant held = m_entries[i].notification.userInfo.value(key);
        if (held.isValid() && held == value) {
            cancelAt(i);
            ++cancelled;
        }
    }
    return cancelled;
}

void LocalNotificationCenter::cancelAllLocalNotifications() {
    while (!m_entries.isEmpty())
        cancelAt(int(m_entries.size()) - 1);
}

void LocalNotificationCenter::setReceiveHandler(QObject* context, Handler handler) {
    m_handler = {context, std::move(handler)};
}

bool LocalNotificationCenter::fire(quint64 identity) {
    if (indexOf(identity) < 0) return false;
    fireEntry(identity);
    return true;
}

int LocalNotificationCenter::indexOf(quint64 identity) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].notification.identity == identity) return i;
    }
    return -1;
}

void LocalNotificationCenter::cancelAt(int index) {
    drop(m_entries[index].timer);
    m_entries.removeAt(index);
}

void LocalNotificationCenter::wait(quint64 identity, double seconds) {
    const int index = indexOf(identity);
    if (index < 0) return;
    drop(m_entries[index].timer);
    // At rate 1, a wait of 50 days runs as 20, 20 and 10. A rate below 1 shortens the step as
    // well, since slow timer time takes longer to pass: at 0.5 the limit is 10 days.
    const double step = std::min(seconds, kLongestStepSeconds * std::min(1.0, Timer::rate()));
    const double rest = seconds - step;
    m_entries[index].timer = Timer::scheduledTimer(step, false, this, [this, identity, rest] {
        if (rest > 0)
            wait(identity, rest);
        else
            fireEntry(identity);
    });
}

void LocalNotificationCenter::fireEntry(quint64 identity) {
    const int index = indexOf(identity);
    if (index < 0) return;
    Entry& entry = m_entries[index];
    // Copied, because cancelAt removes the entry this reference points to, and the record and the
    // handler still need its values.
    const LocalNotification notification = entry.notification;
    const QDateTime date = entry.next;
    const QDateTime repetition = notification.repetitionAfter(date);
    if (repetition.isValid()) {
        entry.next = repetition;
        wait(identity, date.msecsTo(repetition) / 1000.0);
    } else {
        cancelAt(index);
    }
    m_firings.append({notification, date});
    // The state is settled before the app hears of it: the handler may cancel or schedule.
    Q_EMIT fired(identity);
    if (auto handler = m_handler.function()) handler(notification);
}
