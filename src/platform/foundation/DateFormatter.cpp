/*
 * Turns dates into text and text into dates by one pattern, which both directions first cut into
 * the same list of tokens: runs of one letter as fields, everything else as literal text. Writing
 * converts the moment to the formatter's zone and appends token by token. Reading walks the text
 * with a single position, gathers the parts and gives up with an invalid date at the first
 * mismatch; only at the end are the parts joined into a moment of the zone. No state is kept
 * between calls, as the pattern is cut anew each time.
 */
#include "DateFormatter.h"

#include <QTimeZone>
#include <vector>

namespace {
struct Token {
    QChar field; // a pattern letter, or a null QChar for literal text
    int width = 0;
    QString literal;
};

std::vector<Token> tokenize(const QString& pattern) {
    std::vector<Token> tokens;
    auto addLiteral = [&tokens](QChar c) {
        // Neighbouring literal characters share one token, quoted or not, so a new one starts only
        // at the beginning or after a field.
        if (tokens.empty() || !tokens.back().field.isNull()) tokens.push_back({QChar(), 0, {}});
        tokens.back().literal.append(c);
    };
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // 'text' is literal; '' is one quote.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                addLiteral(c);
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < pattern.size()) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == QLatin1Char('\'')) {
                        // A doubled quote inside quoted text is one quote and does not end it:
                        // 'o''clock' gives o'clock.
                        addLiteral(c);
                        j += 2;
                        continue;
                    }
                    break;
                }
                addLiteral(pattern.at(j++));
            }
            // Steps past the closing quote. Without one, j stands at the pattern's end, the rest
            // has become literal and the outer loop ends.
            i = j + 1;
            continue;
        }
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            int j = i;
            while (j < pattern.size() && pattern.at(j) == c)
                ++j;
            // The length of the run is the field's width: "yyyy" becomes y with width 4.
            tokens.push_back({c, j - i, {}});
            i = j;
            continue;
        }
        addLiteral(c);
        ++i;
    }
    return tokens;
}

// The width is a minimum: 5 at width 2 gives "05", while 2024 at width 1 stays "2024".
QString padded(qint64 value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

const char* const kShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kLongDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
} // namespace

DateFormatter::DateFormatter(QString pattern, QTimeZone zone)
    : m_pattern(std::move(pattern))
    , m_zone(std::move(zone)) {}

QString DateFormatter::stringFromDate(const QDateTime& date) const {
    if (!date.isValid()) return {};
    const QDateTime dt = date.toTimeZone(m_zone);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    for (const Token& tok : tokenize(m_pattern)) {
        if (tok.field.isNull()) {
            out += tok.literal;
            continue;
        }
        switch (tok.field.unicode()) {
        case 'y':
        case 'Y':
        case 'u':
            out += tok.width == 2 ? padded(d.year() % 100, 2) : padded(d.year(), tok.width);
            break;
        case 'M':
        case 'L':
            out += padded(d.month(), tok.width);
            break;
        case 'd':
            out += padded(d.day(), tok.width);
            break;
        case 'H':
            out += padded(t.hour(), tok.width);
            break;
        case 'k':
            // This field counts 1 to 24, so midnight is written as 24.
            out += padded(t.hour() == 0 ? 24 : t.hour(), tok.width);
            break;
        case 'h':
            // Hours 0 and 12 both read 12 on a twelve-hour clock; 13 gives 1.
            out += padded(t.hour() % 12 == 0 ? 12 : t.hour() % 12, tok.width);
            break;
        case 'K':
            out += padded(t.hour() % 12, tok.width);
            break;
        case 'm':
            out += padded(t.minute(), tok.width);
            break;
        case 's':
            out += padded(t.second(), tok.width);
            break;
        case 'S': {
            // Fraction of the second, truncated to the width (milliseconds are what QDateTime keeps).
            QString frac = QString(padded(t.msec(), 3));
            while (frac.size() < tok.width)
                frac += QLatin1Char('0');
            // Cut, not rounded: 987 ms gives "98" at width 2 and "98700" at width 5.
            out += frac.left(tok.width);
            break;
        }
        case 'a':
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case 'E':
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the minus one.
            out += QString::fromLatin1(tok.width >= 4 ? kLongDays[d.dayOfWeek() - 1]
                                                      : kShortDays[d.dayOfWeek() - 1]);
            break;
        default:
            // A letter without a meaning here is written out as it stands in the pattern; reading
            // such a pattern fails instead.
            out += QString(tok.width, tok.field);
            break;
        }
    }
    return out;
}

QDateTime DateFormatter::dateFromString(const QString& text) const {
    // Parts the pattern does not name keep these values, so "HH:mm" alone gives a time on 1
    // January 1970.
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    // Stays -1 until a twelve-hour field is read. It is kept apart from hour because the AM/PM
    // mark may stand before or after it.
    int hour12 = -1;
    bool pm = false;
    int pos = 0;
    const std::vector<Token> tokens = tokenize(m_pattern);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& tok = tokens[i];
        if (tok.field.isNull()) {
            if (text.mid(pos, tok.literal.size()) != tok.literal) return {};
            pos += tok.literal.size();
            continue;
        }
        if (tok.field == QLatin1Char('a')) {
            const QString word = text.mid(pos, 2).toUpper();
            if (word != QLatin1String("AM") && word != QLatin1String("PM")) return {};
            pm = word == QLatin1String("PM");
            pos += 2;
            continue;
        }
        if (tok.field == QLatin1Char('E')) {
            // The weekday's letters are skipped, not checked against the date; the other fields
            // decide the day.
            while (pos < text.size() && text.at(pos).isLetter())
                ++pos;
            continue;
        }
        // Numbers: a field followed directly by another number field takes exactly its width;
        // otherwise it takes all the digits there are.
        const bool fixed = i + 1 < tokens.size() && !tokens[i + 1].field.isNull();
        int end = pos;
        // ASCII digits only: other scripts' digits would read as 0.
        auto isDigit = [&text](int at) { return text.at(at) >= u'0' && text.at(at) <= u'9'; };
        // With "yyyyMMdd", "20240305" splits into 2024, 03 and 05: the width stops the year and
        // the month, while the day, being last, takes what is left.
        while (end < text.size() && isDigit(end) && (!fixed || end - pos < tok.width))
            ++end;
        if (end == pos) return {};
        const QString digits = text.mid(pos, end - pos);
        // Nine digits always fit an int, so a longer run cannot overflow; the digits after the
        // ninth are dropped.
        const int value = digits.left(9).toInt();
        pos = end;
        switch (tok.field.unicode()) {
        case 'y':
        case 'Y':
        case 'u':
            // Two digits under "yy" fall in the 2000s: "24" is 2024 and "99" is 2099. Under the
            // same field "2024" is taken as written.
            year = (tok.width == 2 && digits.size() == 2) ? 2000 + value : value;
            break;
        case 'M':
        case 'L':
            month = value;
            break;
        case 'd':
            day = value;
            break;
        case 'H':
            hour = value;
            break;
        case 'k':
            hour = value == 24 ? 0 : value;
            break;
        case 'h':
        case 'K':
            hour12 = value % 12;
            break;
        case 'm':
            minute = value;
            break;
        case 's':
            second = value;
            break;
        case 'S':
            // The digits are a fraction, not a count: "5" is filled up to "500" and means 500 ms;
            // digits after the third are dropped.
            msec = QString(digits + QStringLiteral("000")).left(3).toInt();
            break;
        default:
            return {};
        }
    }
    // Text left over after the last token means that the pattern was not followed in full.
    if (pos != text.size()) return {};
    // 12 was stored as 0, so 12 AM gives 0 and 12 PM gives 12. A twelve-hour field overrides an H
    // field, and without a mark it counts as morning.
    if (hour12 >= 0) hour = hour12 + (pm ? 12 : 0);
    // Ranges are not checked while reading: month 13 or 30 February makes an invalid date here,
    // which moment() turns into an invalid result.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    return moment(date, time, m_zone);
}

QDateTime DateFormatter::moment(const QDate& date, const QTime& time, const QTimeZone& zone) {
    if (!date.isValid() || !time.isValid()) return {};
    const QDateTime direct(date, time, zone);
    if (direct.isValid() || !zone.isValid()) return direct;
    // Not a time of the zone: the clocks skip it. The offset a day before holds up to the gap.
    const QDateTime written(date, time, Qt::UTC);
    // UTC serves only for the arithmetic, as it has no gaps. With clocks going from +1 to +2 at
    // 02:00, 02:30 less the earlier hour is 01:30 UTC, which the zone shows as 03:30.
    const int before = zone.offsetFromUtc(written.addDays(-1));
    return QDateTime::fromMSecsSinceEpoch(written.toMSecsSinceEpoch() - qint64(before) * 1000, zone);
}

DateFormatter::Day DateFormatter::dayOf(const QDateTime& moment, const QDateTime& now,
                                        const QTimeZone& zone) {
    if (!moment.isValid() || !now.isValid()) return Day::Other;
    // Both moments are put into the one zone before their dates are taken: 23:30 UTC already
    // belongs to the next day at +1.
    const QDate day = moment.toTimeZone(zone).date();
    const QDate today = now.toTimeZone(zone).date();
    if (day == today) return Day::Today;
    if (day.year() == today.year() && day.month() == today.month() && today.day() == day.day() + 1)
        return Day::Yesterday;
    return Day::Other;
}

QString DateFormatter::format(const QDateTime& date, const QString& pattern) {
    return DateFormatter(pattern).stringFromDate(date);
}

QDateTime DateFormatter::parse(const QString& text, const QString& pattern) {
    return DateFormatter(pattern).dateFromString(text);
}
