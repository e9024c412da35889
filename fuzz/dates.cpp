// Dates read from texts that come from outside (reply fields, stored texts) with the patterns the
// app's code uses: nothing crashes, a date that was read is formatted with the same pattern to a
// text that reads back to the same date, and a text that reads as a date in UTC reads as one in a
// zone with daylight saving too (a local time the clocks skip is a moment all the same).
#include "FuzzSupport.h"
#include "platform/foundation/DateFormatter.h"

#include <QTimeZone>

namespace {
// The patterns the app reads and writes with, and a few that use the other fields; an input
// picks one by its first byte.
const QStringList kPatterns = {
    QStringLiteral("YYYY-MM-dd HH:mm:ss"),
    QStringLiteral("HH:mm:ss"),
    QStringLiteral("yyyy-MM-dd hh-mm-ss"),
    QStringLiteral("yyyy-MM-dd HH:mm:ss"),
    QStringLiteral("MM月dd日"),
    QStringLiteral("yyyyMMddHHmmss"),
    QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS"),
    QStringLiteral("hh:mm a"),
    QStringLiteral("EEE yyyy-MM-dd kk:mm"),
    QStringLiteral("'at' HH 'o''clock'"),
};
} // namespace

NW_FUZZ_SEEDS {
    const QDateTime when(QDate(2016, 3, 5), QTime(15, 4, 9, 120), QTimeZone::utc());
    QList<QByteArray> seeds;
    for (qsizetype i = 0; i < kPatterns.size(); ++i)
        seeds << char(i) + DateFormatter(kPatterns.at(i), QTimeZone::utc()).stringFromDate(when).toUtf8();
    // A time Newfoundland's clocks skip (they go from 02:00 to 03:00 that night).
    seeds << char(3) + QByteArray("2016-03-13 02:30:00");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QString pattern = kPatterns.at(data[0] % kPatterns.size());
    const QString text = QString::fromUtf8(Fuzz::bytes(data + 1, size - 1));
    const DateFormatter formatter(pattern, QTimeZone::utc());
    const QDateTime date = formatter.dateFromString(text);
    static const QTimeZone newfoundland("America/St_Johns");
    FUZZ_CHECK(DateFormatter(pattern, newfoundland).dateFromString(text).isValid() == date.isValid());
    if (!date.isValid()) return 0;
    const QString again = formatter.stringFromDate(date);
    FUZZ_CHECK(formatter.dateFromString(again) == date);
    return 0;
}
