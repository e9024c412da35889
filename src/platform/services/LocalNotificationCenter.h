#pragma once

#include "LocalNotification.h"
#include "platform/foundation/BoundHandler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QTimer;

// The OS's scheduler of local notifications: schedule, list, cancel one or all. A scheduled
// notification fires at its date and, when it repeats, again every day or week after it; each
// firing goes to the receive handler on the main thread (the app decides what to show), and one
// that does not repeat is then no longer scheduled.
//
// Waiting counts on the platform's timer rate (Timer): the wait for the first firing is the time
// from now to the fire date, and each repetition comes one day or week of timer time after the
// last, so a test at a high rate sees a weekly notification fire again and again.
//
// Test and sandbox side: firings() lists every firing with its date; fire() fires a scheduled
// notification at once (as if its time had come).
class LocalNotificationCenter final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const LocalNotification&)>;

    struct Firing {
        LocalNotification notification;
        QDateTime date; // the date this firing stood for
    };

    static LocalNotificationCenter* shared();
    LocalNotificationCenter();
    ~LocalNotificationCenter() override;

    // Schedules a copy of `notification` and answers the copy's identity.
    quint64 scheduleLocalNotification(const LocalNotification& notification);
    // Copies of the scheduled notifications, in the order they were scheduled.
    QList<LocalNotification> scheduledLocalNotifications() const;
    // The date the scheduled notification fires next; invalid when it is not scheduled.
    QDateTime nextFireDate(quint64 identity) const;

    // By identity (the one a copy from scheduledLocalNotifications() carries).
    bool cancelLocalNotification(const LocalNotification& notification);
    bool cancelLocalNotification(quint64 identity);
    // The first scheduled notification whose userInfo holds a value for `key`, and no other.
    bool cancelFirstWithUserInfoKey(const QString& key);
    // Every scheduled notification whose userInfo value for `key` equals `value`; answers how many.
    int cancelAllWithUserInfoValue(const QString& key, const QVariant& value);
    void cancelAllLocalNotifications();

    void setReceiveHandler(QObject* context, Handler handler);

    // Test and sandbox side.
    QList<Firing> firings() const { return m_firings; }
    bool fire(quint64 identity);

Q_SIGNALS:
    void fired(quint64 identity);

private:
    struct Entry {
        LocalNotification notification;
        QDateTime next;
        QPointer<QTimer> timer;
    };

    int indexOf(quint64 identity) const;
    void cancelAt(int index);
    // Waits `seconds` of timer time, in steps short enough for a QTimer.
    void wait(quint64 identity, double seconds);
    void fireEntry(quint64 identity);

    QList<Entry> m_entries;
    QList<Firing> m_firings;
    BoundHandler<void(const LocalNotification&)> m_handler;
    quint64 m_nextIdentity = 1;
};
