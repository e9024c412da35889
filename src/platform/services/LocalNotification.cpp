/*
 * Works out when a notification is due and describes it as text. firstFireDate() settles the
 * starting moment, nextFireDate() moves it on in whole repetitions to the first one not before
 * now, and repetitionAfter() gives the one following a known date. The caller passes the current
 * time in, and nothing here changes the notification.
 */
#include "LocalNotification.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"

namespace {
// 0 means no repetition; callers must test for it before they divide or step.
int daysOf(LocalNotification::RepeatInterval interval) {
    switch (interval) {
    case LocalNotification::RepeatInterval::Day:
        return 1;
    case LocalNotification::RepeatInterval::Week:
        return 7;
    case LocalNotification::RepeatInterval::None:
        break;
    }
    return 0;
}

QString intervalName(LocalNotification::RepeatInterval interval) {
    switch (interval) {
    case LocalNotification::RepeatInterval::Day:
        return QStringLiteral("day");
    case LocalNotification::RepeatInterval::Week:
        return QStringLiteral("week");
    case LocalNotification::RepeatInterval::None:
        break;
    }
    return QStringLiteral("none");
}
} // namespace

QDateTime LocalNotification::firstFireDate(const QDateTime& now) const {
    if (!fireDate.isValid()) return now;
    // Keeps the date and clock time but reads them in the given zone: 08:00 stays 08:00 there,
    // which may be another instant than fireDate.
    if (timeZone.isValid()) return QDateTime(fireDate.date(), fireDate.time(), timeZone);
    return fireDate;
}

QDateTime LocalNotification::nextFireDate(const QDateTime& now) const {
    QDateTime date = firstFireDate(now);
    const int days = daysOf(repeatInterval);
    // A single notification whose time has passed comes back with its past date.
    if (days == 0 || date >= now) return date;
    // Jump close to now in whole repetitions, then step (a daylight-saving change may leave the
    // jump an hour short).
    const qint64 periods = date.daysTo(now) / days;
    // Weekly from 1 March 08:00, with now 20 March 09:00: 19 days hold 2 whole weeks, the jump
    // lands on 15 March and one step gives 22 March.
    date = date.addDays(periods * days);
    while (date < now)
        date = date.addDays(days);
    return date;
}

QDateTime LocalNotification::repetitionAfter(const QDateTime& date) const {
    const int days = daysOf(repeatInterval);
    // Without a repetition the result is an invalid date, which callers have to check for.
    return days == 0 ? QDateTime() : date.addDays(days);
}

QString LocalNotification::description() const {
    return QStringLiteral(
               "<LocalNotification %1: fire date %2, time zone %3, repeat %4, body \"%5\", sound %6, "
               "userInfo %7>")
        .arg(QString::number(identity), Foundation::describe(fireDate),
             timeZone.isValid() ? QString::fromUtf8(timeZone.id()) : QStringLiteral("(none)"),
             intervalName(repeatInterval), alertBody,
             soundName.isEmpty() ? QStringLiteral("(none)") : soundName, Log::describe(userInfo));
}
