#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Dates to texts and back by the Unicode date patterns the app's code is written with
// ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd hh-mm-ss", "MM月dd日", ...), in local time unless a time
// zone is given. Understood fields: y (year), Y (taken as the calendar year), M, d, H (0-23),
// h (1-12), K (0-11), k (1-24), m, s, S (fraction of a second, any number of digits), a (AM/PM),
// E (weekday, "EEE" short and "EEEE" long English names); text in single quotes is literal,
// other characters stand for themselves.
//
// Every local date and time reads as a moment, also one the clocks skip when daylight-saving time
// begins (see moment()): a text that follows the pattern is never an invalid date for its zone.
class DateFormatter final {
public:
    // Which day a moment falls on seen from another (now), by their calendar dates.
    enum class Day {
        Today,     // the same date
        Yesterday, // the same month, its day one less than now's (so the 1st of a month has none)
        Other,     // any other date, or an invalid moment
    };

    explicit DateFormatter(QString pattern = {}, QTimeZone zone = QTimeZone::systemTimeZone());

    QString stringFromDate(const QDateTime& date) const;
    // An invalid QDateTime when the text does not follow the pattern in full.
    QDateTime dateFromString(const QString& text) const;

    static QString format(const QDateTime& date, const QString& pattern);
    static QDateTime parse(const QString& text, const QString& pattern);

    // The moment the local date and time name in `zone`. A time in a daylight-saving gap (the
    // clocks go from 02:00 to 03:00) is read with the offset before the gap, so that it lands as
    // far after the gap's start as it was written (02:30 reads 03:30); a time that occurs twice is
    // its first occurrence. Invalid only for an invalid date or time.
    static QDateTime moment(const QDate& date, const QTime& time, const QTimeZone& zone);
    // The day `moment` falls on seen from `now`, both as calendar dates in `zone`.
    static Day dayOf(const QDateTime& moment, const QDateTime& now,
                     const QTimeZone& zone = QTimeZone::systemTimeZone());

private:
    QString m_pattern;
    QTimeZone m_zone;
};
