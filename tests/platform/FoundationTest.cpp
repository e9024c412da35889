/*
 * Holds the foundation helpers to exact results: values as text, digests, percent escapes, text
 * cuts, dates, the clock and the dialer. Most checks are tables: a slot ending in _data fills the
 * rows, and Qt Test runs the slot of the same name once for each, with init() before every run.
 * Where a conversion has a way back, the slot often goes both ways, so a change to encoding or
 * formatting has to be matched in decoding or parsing. The clock and the time zone are shared by
 * the whole process, so tests that change them do so through Clock and a scoped TimeZone.
 */
#include "platform/foundation/Foundation.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TextUnits.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>

class FoundationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void describe_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << QVariant(9) << "9";
        QTest::newRow("json integer") << QVariant(qlonglong(1024)) << "1024";
        // A whole double drops its fraction, so 12.0 reads the same as the integer 12.
        QTest::newRow("whole double") << QVariant(12.0) << "12";
        QTest::newRow("fraction") << QVariant(1.5) << "1.5";
        QTest::newRow("tenth") << QVariant(0.1) << "0.1";
        QTest::newRow("negative") << QVariant(-3) << "-3";
        // A bool reads as a number, "1" and not "true".
        QTest::newRow("bool") << QVariant(true) << "1";
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << "abc";
        // An explicit null and a missing value have different texts, so the two can be told apart
        // in the output.
        QTest::newRow("null") << Foundation::null() << "<null>";
        QTest::newRow("missing") << QVariant() << "(null)";
        // Inside an array text is quoted as in JSON, though a text on its own is given bare.
        QTest::newRow("array") << QVariant(QVariantList{1, QStringLiteral("a")}) << "[1,\"a\"]";
        // Numbers beyond the integer range are never cast to one.
        QTest::newRow("huge double") << QVariant(1e300) << "1e+300";
        // 1e19 is whole but above the int64 limit of about 9.22e18, where a cast would be
        // undefined, so it keeps the exponent form.
        QTest::newRow("whole double beyond int64") << QVariant(1e19) << "1e+19";
        QTest::newRow("not a number") << QVariant(std::nan("")) << "nan";
        // This is 2^64 - 1; taken through a signed 64-bit integer it would read as -1.
        QTest::newRow("unsigned beyond int64")
            << QVariant(std::numeric_limits<qulonglong>::max()) << "18446744073709551615";
    }
    void describe() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(Foundation::describe(value), text);
    }

    // isNull() holds for the explicit null and not for a missing value; isNil() holds for both. An
    // empty text is a value and is neither.
    void nullIsNotMissing() {
        QVERIFY(Foundation::isNull(Foundation::null()));
        QVERIFY(!Foundation::isNull(QVariant()));
        QVERIFY(Foundation::isNil(QVariant()) && Foundation::isNil(Foundation::null()));
        QVERIFY(!Foundation::isNil(QStringLiteral("")));
        // Decoded JSON nulls are the same value.
        const QVariantMap decoded = QJsonDocument::fromJson("{\"id\":null}").object().toVariantMap();
        QVERIFY(Foundation::isNull(decoded.value(QStringLiteral("id"))));
    }

    void digests() {
        // Digests are lower-case hex, and the empty text has one too: that of zero bytes.
        QCOMPARE(Foundation::md5Hex(QStringLiteral("123456")),
                 QStringLiteral("e10adc3949ba59abbe56e057f20f883e"));
        QCOMPARE(Foundation::md5Hex(QStringLiteral("")), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(Foundation::sha1Hex("abc"), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    }

    void percentEncoding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("alsoEscape");
        QTest::addColumn<QString>("encoded");
        // With nothing more to escape, the space and the UTF-8 bytes of é (C3 A9) are still
        // escaped, while / ? and = stay.
        QTest::newRow("plain") << "a b/c?d=é" << QByteArray() << "a%20b/c?d=%C3%A9";
        QTest::newRow("all reserved")
            << "a b/c?d=é" << QByteArray("!*'();:@&=+$,/?%#[]") << "a%20b%2Fc%3Fd%3D%C3%A9";
        // The slash is left out of the list, so a path keeps its separators while the plus sign in
        // a file name becomes %2B.
        QTest::newRow("keep slash") << "img/x y+1.jpg" << QByteArray("!*'();:@&=+$,?%#[]")
                                    << "img/x%20y%2B1.jpg";
        // A literal percent has to become %25, or decoding could take it for the start of an
        // escape.
        QTest::newRow("percent itself") << "100%" << QByteArray("%") << "100%25";
        QTest::newRow("unreserved") << "A-z_0.9~" << QByteArray("!*'();:@&=+$,/?%#[]") << "A-z_0.9~";
    }
    void percentEncoding() {
        QFETCH(QString, text);
        QFETCH(QByteArray, alsoEscape);
        QFETCH(QString, encoded);
        QCOMPARE(Foundation::percentEncode(text, alsoEscape), encoded);
        // Decoding must give back the text whichever set of characters was escaped.
        QCOMPARE(Foundation::percentDecode(encoded), text);
    }

    // Decoding is all or nothing: one bad escape, or bytes that are not UTF-8, and the text comes
    // back as it was.
    void strictPercentDecoding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // Each Chinese character is three escaped bytes. The plus stays a plus: it is not read as
        // a space, as form encoding would have it.
        QTest::newRow("escapes") << "%E6%A0%96%E6%BE%9C+a%20b"
                                 << "栖澜+a b";
        QTest::newRow("lone percent") << "100% 园"
                                      << "100% 园";
        QTest::newRow("percent at end") << "50%"
                                        << "50%";
        // Both escapes are well formed, but FF and FE occur nowhere in UTF-8, so the text stays
        // escaped instead of turning into replacement characters.
        QTest::newRow("not utf-8") << "%FF%FE"
                                   << "%FF%FE";
    }
    void strictPercentDecoding() {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(Foundation::percentDecode(text), decoded);
    }

    // The length counts UTF-16 units, not characters; a cut that would split a surrogate pair
    // leaves out the whole pair.
    void leftWholeCuts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("left");
        QTest::newRow("shorter") << "发票" << 30 << "发票";
        QTest::newRow("empty") << "" << 3 << "";
        QTest::newRow("plain cut") << "abcdef" << 4 << "abcd";
        // The emoji is units 3 and 4, so a cut after 3 would keep half of it; the result is 2
        // units, shorter than asked for.
        QTest::newRow("emoji split goes whole") << "ab😀c" << 3 << "ab";
        QTest::newRow("emoji kept whole") << "ab😀c" << 4 << "ab😀";
        QTest::newRow("negative") << "abc" << -1 << "";
    }
    void leftWholeCuts() {
        QFETCH(QString, text);
        QFETCH(int, units);
        QFETCH(QString, left);
        QCOMPARE(TextUnits::leftWhole(text, units), left);
    }

    // What goes is the last character as a reader sees it, however many code units it is made of.
    void withoutLastComposed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "好评"
                               << "好";
        QTest::newRow("surrogate pair") << "很好😀"
                                        << "很好";
        QTest::newRow("keycap") << QStringLiteral("a1\u20E3") << "a";
        QTest::newRow("combining mark") << QStringLiteral("xe\u0301") << "x";
        // A flag is two regional indicators of two units each, so four units go at once.
        QTest::newRow("flag") << QStringLiteral("ok\U0001F1E8\U0001F1F3") << "ok";
    }
    void withoutLastComposed() {
        QFETCH(QString, text);
        QFETCH(QString, left);
        QCOMPARE(TextUnits::withoutLastComposed(text), left);
    }

    void microsecondTimestamps() {
        static const QRegularExpression form(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{6}$"));
        const QString first = Foundation::microsecondTimestamp();
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        // Real microseconds: two stamps in a row (a few microseconds apart) are not both on a
        // whole millisecond.
        QStringList stamps;
        // The last three digits are the part below a millisecond. A clock that counts in
        // milliseconds would give "000" all 20 times; a few such stamps by chance are allowed.
        for (int i = 0; i < 20; ++i)
            stamps << Foundation::microsecondTimestamp().right(3);
        QVERIFY(stamps.count(QStringLiteral("000")) < 20);
        // The first 19 characters are the date and time to the second; the pattern has no place
        // for the fraction after them.
        const QDateTime parsed = DateFormatter::parse(first.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(qAbs(parsed.secsTo(QDateTime::currentDateTime())) <= 2);
    }

    void dateFormats_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("24 hour") << "yyyy-MM-dd HH:mm:ss"
                                 << "2026-03-05 15:07:09";
        QTest::newRow("12 hour") << "yyyy-MM-dd hh-mm-ss"
                                 << "2026-03-05 03-07-09";
        // YYYY is the year the week belongs to, which differs from yyyy only around New Year; in
        // March both are 2026.
        QTest::newRow("week year") << "YYYY-MM-dd HH:mm:ss"
                                   << "2026-03-05 15:07:09";
        // The moment's 250 milliseconds fill six places as 250000.
        QTest::newRow("fraction") << "HH:mm:ss.SSSSSS"
                                  << "15:07:09.250000";
        QTest::newRow("chinese") << "MM月dd日 hh:mm a"
                                 << "03月05日 03:07 PM";
        // Quoted letters are literal, and a doubled quote inside them stands for one apostrophe.
        QTest::newRow("quoted") << "yyyy'T'HH 'o''clock'"
                                << "2026T15 o'clock";
        QTest::newRow("compact") << "yyyyMMddHHmmss"
                                 << "20260305150709";
    }
    void dateFormats() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        const QDateTime moment(QDate(2026, 3, 5), QTime(15, 7, 9, 250));
        QCOMPARE(DateFormatter::format(moment, pattern), text);
        const QDateTime back = DateFormatter::parse(text, pattern);
        QVERIFY(back.isValid());
        // Texts are compared, not moments, because some patterns lose part of the moment:
        // "03-07-09" has no AM or PM, and the Chinese one has no year.
        QCOMPARE(DateFormatter::format(back, pattern), text);
    }

    void unparsableDates_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("trailing") << "2026-03-05 15:07:09x";
        // The date must be refused, not rolled over to 2 March.
        QTest::newRow("no day 30 in February") << "2026-02-30 10:00:00";
        QTest::newRow("letters") << "2026-ab-05 10:00:00";
        // Digits of other scripts are no digits of a date (they read as 0 otherwise).
        QTest::newRow("full-width digits") << "2026-03-05 １０:００:００";
    }
    void unparsableDates() {
        QFETCH(QString, text);
        QVERIFY(!DateFormatter::parse(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    }

    // A stopwatch measures the time that passes: the wall clock set back or on changes nothing,
    // and a clock set back never makes an age negative.
    void stopwatchFollowsTimeNotTheWallClock() {
        Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc()));
        Stopwatch watch;
        QVERIFY(!watch.isValid());
        QCOMPARE(watch.seconds(), 0.0);
        watch.start();
        // advance() lets time pass, for the stopwatch and the wall clock alike, while setNow()
        // moves the wall clock alone.
        Clock::advance(20);
        QCOMPARE(watch.seconds(), 20.0);
        Clock::setNow(Clock::now().addSecs(-3600));
        QCOMPARE(watch.seconds(), 20.0);
        // A negative advance sets the wall clock back but takes nothing off the stopwatch.
        Clock::advance(-600);
        QCOMPARE(watch.seconds(), 20.0);
        Clock::setNow(Clock::now().addDays(1));
        Clock::advance(1.5);
        // Only the two forward advances count: 20 + 1.5.
        QCOMPARE(watch.seconds(), 21.5);
        // The wall clock took every step: 12:00:00 plus 20 s, less an hour, less 10 minutes is
        // 10:50:20, then a day and 1.5 s on.
        QCOMPARE(Clock::now(), QDateTime(QDate(2026, 3, 2), QTime(10, 50, 21, 500), QTimeZone::utc()));
        watch.invalidate();
        QCOMPARE(watch.seconds(), 0.0);
        Clock::reset();
    }

    // A local time the clocks skip (daylight-saving time begins) is the moment as far after the
    // gap's start as it was written; times around the gap are themselves. In UTC (the offset
    // after, in seconds) and in the zone's own reading.
    void timesAroundAGap_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("local");
        // 02:30 is read with the offset before the change, -3:30, which gives 06:00 UTC; at the
        // new offset of -2:30 that shows as 03:30.
        QTest::newRow("Newfoundland, in the gap") << QByteArray("America/St_Johns") << "2026-03-08 02:30:00"
                                                  << "2026-03-08 06:00:00"
                                                  << "2026-03-08 03:30:00";
        QTest::newRow("Newfoundland, before") << QByteArray("America/St_Johns") << "2026-03-08 01:59:59"
                                              << "2026-03-08 05:29:59"
                                              << "2026-03-08 01:59:59";
        // One second after the row before in UTC, though the local reading jumps by an hour and a
        // second.
        QTest::newRow("Newfoundland, after") << QByteArray("America/St_Johns") << "2026-03-08 03:00:00"
                                             << "2026-03-08 05:30:00"
                                             << "2026-03-08 03:00:00";
        QTest::newRow("Berlin, in the gap") << QByteArray("Europe/Berlin") << "2026-03-29 02:00:00"
                                            << "2026-03-29 01:00:00"
                                            << "2026-03-29 03:00:00";
        QTest::newRow("Sydney, in the gap") << QByteArray("Australia/Sydney") << "2026-10-04 02:59:00"
                                            << "2026-10-03 16:59:00"
                                            << "2026-10-04 03:59:00";
    }
    void timesAroundAGap() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QString, utc);
        QFETCH(QString, local);
        // Has to be in place before the parse, which is given no zone and reads the text as local
        // time.
        const TestSupport::TimeZone device(zone);
        const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        const QDateTime moment = DateFormatter::parse(text, pattern);
        QVERIFY(moment.isValid());
        QCOMPARE(DateFormatter(pattern, QTimeZone::utc()).stringFromDate(moment), utc);
        QCOMPARE(DateFormatter::format(moment, pattern), local);
    }

    // Days seen from now by their calendar dates: yesterday is within now's month.
    void daysSeenFromNow_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("day");
        const QDateTime noon(QDate(2026, 12, 13), QTime(12, 0), QTimeZone::utc());
        const auto at = [](int month, int day, int hour) {
            return QDateTime(QDate(2026, month, day), QTime(hour, 0), QTimeZone::utc());
        };
        QTest::newRow("midnight today") << at(12, 13, 0) << noon << int(DateFormatter::Day::Today);
        QTest::newRow("later today") << at(12, 13, 23) << noon << int(DateFormatter::Day::Today);
        // The date decides, not the hours between: this is 13 hours before noon, and 23:00 today
        // is 11 hours after it.
        QTest::newRow("yesterday") << at(12, 12, 23) << noon << int(DateFormatter::Day::Yesterday);
        QTest::newRow("tomorrow") << at(12, 14, 0) << noon << int(DateFormatter::Day::Other);
        // Only 12 hours back and the calendar day before, but in another month, so it does not
        // count as yesterday.
        QTest::newRow("the month's last, on the 1st")
            << at(11, 30, 20) << at(12, 1, 8) << int(DateFormatter::Day::Other);
        // The same day and month as yesterday, so the year has to be compared as well.
        QTest::newRow("a year before")
            << at(12, 12, 0).addYears(-1) << noon << int(DateFormatter::Day::Other);
        QTest::newRow("invalid") << QDateTime() << noon << int(DateFormatter::Day::Other);
    }
    void daysSeenFromNow() {
        QFETCH(QDateTime, moment);
        QFETCH(QDateTime, now);
        QFETCH(int, day);
        QCOMPARE(int(DateFormatter::dayOf(moment, now, QTimeZone::utc())), day);
    }

    void dialerRecordsTelephoneAddresses() {
        Dialer* dialer = Dialer::shared();
        QVERIFY(dialer->openURL(QStringLiteral("tel:4008001234")));
        QVERIFY(!dialer->openURL(QStringLiteral("http://127.0.0.1/")));
        QVERIFY(dialer->openURL(QStringLiteral("telprompt:110")));
        // The list is compared whole and in order: the refused web address must leave no entry,
        // and the scheme is not part of a number.
        QCOMPARE(dialer->dialedNumbers(), (QStringList{QStringLiteral("4008001234"), QStringLiteral("110")}));
    }
};

NW_TEST(FoundationTest)
#include "FoundationTest.moc"
