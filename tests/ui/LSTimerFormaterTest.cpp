/*
 * Checks the age texts LSTimerFormater gives for a moment, measured against a clock that init
 * fixes at kNow. The formatter is one shared instance, so the fixed time is state that passes from
 * test to test unless it is set again. The tables probe the limits between units, the accepted
 * forms of a moment and the values that have no age, and the last test lets the real clock run.
 */
#include "ui/LSTimerFormater.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// Without a time zone given, QDateTime means local time, so the text form and the seconds since
// 1970 derived from it name the same moment in any zone.
const QDateTime kNow(QDate(2016, 3, 5), QTime(15, 0, 0));
} // namespace

class LSTimerFormaterTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Needed before each test, since followsTheClockWhenNotFixed clears the fixed time on the
        // same instance.
        LSTimerFormater::shareTimerFormater()->setNowForTesting(kNow);
    }

    void sharedInstanceAndUnits() {
        LSTimerFormater* f = LSTimerFormater::shareTimerFormater();
        QCOMPARE(LSTimerFormater::shareTimerFormater(), f);
        QCOMPARE(f->getONE_MINUTE(), 60u);
        QCOMPARE(f->getONE_HOUR(), 60u * f->getONE_MINUTE());
        QCOMPARE(f->getONE_DAY(), 24u * f->getONE_HOUR());
        QCOMPARE(f->getONE_MONTH(), 30u * f->getONE_DAY());
        // A year is 365 days, not twelve of the 30-day months, which would make 360. The five days
        // between are why an age of 12 months can occur.
        QCOMPARE(f->getONE_YEAR(), 365u * f->getONE_DAY());
        QCOMPARE(f->ONE_YEAR(), f->getONE_YEAR());
        // The counts read as the constants themselves and through their getters alike.
        const QList<std::pair<quint32, quint32>> both{{f->ONE_MINUTE(), f->getONE_MINUTE()},
                                                      {f->ONE_HOUR(), f->getONE_HOUR()},
                                                      {f->ONE_DAY(), f->getONE_DAY()},
                                                      {f->ONE_MONTH(), f->getONE_MONTH()}};
        for (const auto& [constant, getter] : both)
            QCOMPARE(constant, getter);
        QCOMPARE(f->ONE_MONTH(), 2592000u);
    }

    // Rows sit on both sides of each limit, and the count is cut, not rounded: 3599 / 60 is 59.98
    // and gives 59 minutes.
    void ageOfAMoment_data() {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // An age of exactly zero gives an empty text, while one second either way gives the "just
        // updated" text.
        QTest::newRow("now") << qint64(0) << QString();
        QTest::newRow("1 s") << qint64(1) << QStringLiteral("刚刚更新");
        QTest::newRow("59 s") << qint64(59) << QStringLiteral("刚刚更新");
        QTest::newRow("60 s") << qint64(60) << QStringLiteral("1分钟前更新");
        QTest::newRow("59 min 59 s") << qint64(3599) << QStringLiteral("59分钟前更新");
        QTest::newRow("1 h") << qint64(3600) << QStringLiteral("1小时前更新");
        QTest::newRow("a day less 1 s") << qint64(86399) << QStringLiteral("23小时前更新");
        QTest::newRow("1 day") << qint64(86400) << QStringLiteral("1天前更新");
        QTest::newRow("30 days less 1 s") << qint64(2591999) << QStringLiteral("29天前更新");
        QTest::newRow("30 days") << qint64(2592000) << QStringLiteral("1月前更新");
        // 31535999 / 2592000 is about 12.17, so this is 12 months; one second more reaches the
        // year.
        QTest::newRow("365 days less 1 s") << qint64(31535999) << QStringLiteral("12月前更新");
        QTest::newRow("365 days") << qint64(31536000) << QStringLiteral("1年前更新");
        QTest::newRow("3 years and a bit") << qint64(3 * 31536000 + 5000) << QStringLiteral("3年前更新");
        QTest::newRow("1 s ahead") << qint64(-1) << QStringLiteral("刚刚更新");
        // Any distance ahead is treated alike here: a year ahead gets the same text as one second.
        QTest::newRow("a year ahead") << qint64(-31536000) << QStringLiteral("刚刚更新");
    }
    void ageOfAMoment() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        const LSTimerFormater* f = LSTimerFormater::shareTimerFormater();
        const QDateTime moment = kNow.addSecs(-secondsAgo);
        QCOMPARE(f->getTimers(moment), expected);
        // One moment goes in as a date, a text, an integer and a double, and the results must
        // agree. kNow has no milliseconds, so the text form loses nothing.
        QCOMPARE(f->getTimers(DateFormatter::format(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                 expected);
        QCOMPARE(f->getTimers(moment.toSecsSinceEpoch()), expected);
        QCOMPARE(f->getTimers(QVariant(double(moment.toSecsSinceEpoch()))), expected);
    }

    // Values that are neither a date nor a "yyyy-MM-dd HH:mm:ss" text are read as the number
    // their text begins with; a text that is no such date, a missing or a null value is no moment
    // and has no age (never one since 1970).
    void otherValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const qint64 now = kNow.toSecsSinceEpoch();
        QTest::newRow("fraction just below now") << QVariant(now - 0.5) << QStringLiteral("刚刚更新");
        QTest::newRow("number as unsigned") << QVariant(quint64(now - 7200)) << QStringLiteral("2小时前更新");
        QTest::newRow("date text with T")
            << QVariant(QStringLiteral("2016-03-05T14:00:00")) << QString();
        // The same number is accepted as a numeric value; as a string it has to be a date text, so
        // it gets no age.
        QTest::newRow("digits in a text")
            << QVariant(QString::number(now - 60)) << QString();
        QTest::newRow("missing") << QVariant() << QString();
        QTest::newRow("null") << Foundation::null() << QString();
    }
    void otherValues() {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(LSTimerFormater::shareTimerFormater()->getTimers(value), expected);
    }

    void followsTheClockWhenNotFixed() {
        LSTimerFormater* f = LSTimerFormater::shareTimerFormater();
        // A null date removes the fixed time.
        f->setNowForTesting(QDateTime());
        // 7250 seconds is two hours and 50 seconds. The formatter reads the clock slightly later
        // than this line does, and the age would have to grow by another 3550 seconds to become
        // three hours.
        QCOMPARE(f->getTimers(QDateTime::currentDateTime().addSecs(-7250)), QStringLiteral("2小时前更新"));
    }
};

NW_TEST(LSTimerFormaterTest)
#include "LSTimerFormaterTest.moc"
