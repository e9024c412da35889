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
class DateFormatter final {
public:
    explicit DateFormatter(QString pattern = {}, QTimeZone zone = QTimeZone::systemTimeZone());

    QString stringFromDate(const QDateTime& date) const;
    // An invalid QDateTime when the text does not follow the pattern in full.
    QDateTime dateFromString(const QString& text) const;

    static QString format(const QDateTime& date, const QString& pattern);
    static QDateTime parse(const QString& text, const QString& pattern);

private:
    QString m_pattern;
    QTimeZone m_zone;
};
