#include "account/SmsCountdown.h"
#include "account/ButtonStateTitles.h"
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
};

NW_TEST(SmsCountdownTest)
#include "SmsCountdownTest.moc"
