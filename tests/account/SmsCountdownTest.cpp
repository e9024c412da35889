#include "account/SmsCountdown.h"
#include "account/ButtonStateTitles.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Font.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The 90 s wait after an SMS code, on the get-code button.
class SmsCountdownTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Tick by tick: "90秒后可重发", then 89 down to 1, then the button is back as "获取验证码".
    void titlesCountDownToTheGetCodeTitle() {
        QPushButton button(SmsCountdown::kGetCodeTitle);
        SmsCountdown countdown(&button);
        QSignalSpy finished(&countdown, &SmsCountdown::finished);
        countdown.start();
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.text(), QStringLiteral("90秒后可重发"));
        QCOMPARE(Font::pointSize(button.font()), 10.0);
        QStringList seen;
        for (int tick = 0; tick < 89; ++tick) {
            countdown.timerUpdate();
            seen.append(button.text());
            QVERIFY(!button.isEnabled());
        }
        QCOMPARE(seen.first(), QStringLiteral("89秒后可重发"));
        QCOMPARE(seen.last(), QStringLiteral("1秒后可重发"));
        QCOMPARE(finished.count(), 0);
        countdown.timerUpdate();
        QVERIFY(button.isEnabled());
        QCOMPARE(button.text(), QStringLiteral("获取验证码"));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!countdown.isRunning());
    }

    // The timer runs the ticks by itself, one a second (here at a test rate).
    void theTimerEndsTheWaitAfterNinetySeconds() {
        Timer::setRate(450); // 90 s in 0.2 s
        QPushButton button(SmsCountdown::kGetCodeTitle);
        SmsCountdown countdown(&button);
        countdown.start();
        QVERIFY(countdown.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(button.isEnabled(), 5000);
        QCOMPARE(countdown.countdown(), 0);
        QCOMPARE(button.text(), QStringLiteral("获取验证码"));
    }

    // A new code restarts at 90; stopping keeps the button as it is, and enabling it early shows
    // the normal title; finishing early ends as at 0.
    void restartAndStop() {
        QPushButton button(SmsCountdown::kGetCodeTitle);
        SmsCountdown countdown(&button);
        countdown.start();
        for (int tick = 0; tick < 30; ++tick)
            countdown.timerUpdate();
        QCOMPARE(button.text(), QStringLiteral("60秒后可重发"));
        countdown.start();
        QCOMPARE(countdown.countdown(), 90);
        QCOMPARE(button.text(), QStringLiteral("90秒后可重发"));
        countdown.stop();
        QVERIFY(!countdown.isRunning());
        QVERIFY(!button.isEnabled());
        button.setEnabled(true);
        QCOMPARE(button.text(), QStringLiteral("获取验证码"));
        button.setEnabled(false);
        QCOMPARE(button.text(), QStringLiteral("90秒后可重发"));

        // Ended before its time, as at 0.
        QSignalSpy finished(&countdown, &SmsCountdown::finished);
        countdown.start();
        countdown.finish();
        QVERIFY(!countdown.isRunning());
        QVERIFY(button.isEnabled());
        QCOMPARE(button.text(), QStringLiteral("获取验证码"));
        QCOMPARE(finished.count(), 1);
    }

    // Paused while its page is covered, the count takes off the time the clock moved meanwhile and
    // keeps the next tick where it was due; with no time left it ends as at 0. (At this rate no
    // tick of the timer comes during the test: the clock alone moves the count.)
    void pauseAndResume_data() {
        QTest::addColumn<QList<double>>("pauses"); // seconds away, one pause each
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("ended");
        QTest::newRow("away 30 s") << QList<double>{30} << 60 << false;
        QTest::newRow("away less than the tick due") << QList<double>{0.5} << 90 << false;
        QTest::newRow("twice 0.6 s: the second passes the due tick")
            << QList<double>{0.6, 0.6} << 89 << false;
        QTest::newRow("away 89.5 s") << QList<double>{89.5} << 1 << false;
        QTest::newRow("away 90 s: ended") << QList<double>{90} << 0 << true;
        QTest::newRow("away a day: ended") << QList<double>{86400} << 0 << true;
        QTest::newRow("clock set back") << QList<double>{-600} << 90 << false;
    }
    void pauseAndResume() {
        QFETCH(QList<double>, pauses);
        QFETCH(int, left);
        QFETCH(bool, ended);
        Timer::setRate(0.001);
        Clock::setNow(QDateTime(QDate(2024, 3, 14), QTime(8, 0)));
        QPushButton button(SmsCountdown::kGetCodeTitle);
        SmsCountdown countdown(&button);
        QSignalSpy finished(&countdown, &SmsCountdown::finished);
        countdown.start();
        for (const double away : pauses) {
            countdown.pause();
            QVERIFY(countdown.isPaused() && !countdown.isRunning());
            Clock::advance(away);
            countdown.resume();
            QVERIFY(!countdown.isPaused());
        }
        Clock::reset();
        QCOMPARE(countdown.countdown(), left);
        QCOMPARE(finished.count(), ended ? 1 : 0);
        QCOMPARE(countdown.isRunning(), !ended);
        QCOMPARE(button.isEnabled(), ended);
        QCOMPARE(button.text(), ended ? QStringLiteral("获取验证码") : SmsCountdown::waitingTitle(left));
    }

    // Resumed, the timer ticks on by itself.
    void resumedCountdownTicks() {
        Timer::setRate(50);
        Clock::setNow(QDateTime(QDate(2024, 3, 14), QTime(8, 0)));
        QPushButton button(SmsCountdown::kGetCodeTitle);
        SmsCountdown countdown(&button);
        countdown.start();
        countdown.pause();
        Clock::advance(30);
        countdown.resume();
        const int left = countdown.countdown();
        QVERIFY(left <= 60);
        QTRY_VERIFY(countdown.countdown() < left);
        Clock::reset();
    }

    // Neither a stopped nor an ended countdown comes back with its page.
    void onlyARunningCountdownPauses() {
        Clock::setNow(QDateTime(QDate(2024, 3, 14), QTime(8, 0)));
        QPushButton button(SmsCountdown::kGetCodeTitle);
        SmsCountdown countdown(&button);
        countdown.pause();
        QVERIFY(!countdown.isPaused());
        countdown.start();
        countdown.pause();
        countdown.stop(); // a binding made meanwhile
        Clock::advance(10);
        countdown.resume();
        QVERIFY(!countdown.isRunning());
        QCOMPARE(countdown.countdown(), 90);
        Clock::reset();
    }
};

NW_TEST(SmsCountdownTest)
#include "SmsCountdownTest.moc"
