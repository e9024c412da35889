#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

// A local notification as the app schedules it with LocalNotificationCenter: when it fires, how
// often it repeats, what it says and the app's own userInfo. A plain value; the centre gives each
// scheduled copy its identity.
struct LocalNotification {
    enum class RepeatInterval { None, Day, Week };

    static constexpr const char* DefaultSoundName = "default";

    // When it fires. Invalid: at once. With a valid time zone the date and time are read as the
    // wall-clock time in that zone (a weekly 11:30 stays 11:30 across daylight-saving changes).
    QDateTime fireDate;
    QTimeZone timeZone;
    RepeatInterval repeatInterval = RepeatInterval::None;
    QString alertBody;
    QString soundName; // DefaultSoundName for the default sound; empty for none
    QVariantMap userInfo;
    quint64 identity = 0; // 0 until scheduled

    // The first firing: the fire date read in the time zone, or `now` when there is none.
    QDateTime firstFireDate(const QDateTime& now) const;
    // The first firing at or after `now`: a repeating notification whose fire date has passed
    // fires at its next repetition; one that does not repeat fires at its date (at once when
    // that has passed).
    QDateTime nextFireDate(const QDateTime& now) const;
    // The repetition after `date`; invalid when it does not repeat.
    QDateTime repetitionAfter(const QDateTime& date) const;

    // A readable one-line description, for logs.
    QString description() const;
};
