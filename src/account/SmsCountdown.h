#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QPushButton;
class SecondsCountdown;

// The wait before another SMS code may be asked for, shown on the page's get-code button: after a
// code was sent the button is disabled for 90 ticks of a repeating 1 s timer (Timer, so tests run
// it fast), titled "90秒后可重发" and then "%d秒后可重发" in the system font of 10 pt; at 0 the
// timer stops and the button is enabled again, titled "获取验证码". The titles are the button's
// per-state titles (ButtonStateTitles): enabling the button early shows "获取验证码".
//
// The binding, waiting-house, unbinding, registration, password and phone pages share it; the
// timer goes with the countdown. A page that stops it while it is covered pauses it and resumes
// it when it shows again: the wait goes on with the time left, or ends (SecondsCountdown).
class SmsCountdown final : public QObject {
    Q_OBJECT
public:
    static constexpr int kSeconds = 90;
    static constexpr double kTickSeconds = 1.0;
    static constexpr qreal kWaitingFontSize = 10;
    static inline const QString kGetCodeTitle = QStringLiteral("获取验证码");
    // "%d秒后可重发"
    static QString waitingTitle(int seconds);

    explicit SmsCountdown(QPushButton* sendButton, QObject* parent = nullptr);
    ~SmsCountdown() override;

    // A code was sent: disables the button, starts at kSeconds and (re)starts the timer.
    void start();
    // A code request's success: the busy indicator shows "验证码已发送成功！" for 1 s, the countdown
    // starts, and the reply's "result"."session_id" (as text, "" when missing) is given back.
    QString codeSent(const QVariantMap& envelope);
    // One tick: one second less; at 0 the end (timer stopped, button enabled, "获取验证码").
    void timerUpdate();
    // Stops the timer; the button is left as it is.
    void stop();
    // While the page is covered: the timer stops; shown again, the wait goes on with the time
    // left, or ends as at 0 when none is left.
    void pause();
    void resume();
    // The end before its time, as at 0: timer stopped, button enabled, "获取验证码".
    void finish();

    bool isRunning() const;
    bool isPaused() const;
    int countdown() const;

Q_SIGNALS:
    void finished();

private:
    void showWaiting(qint64 seconds);

    QPointer<QPushButton> m_button;
    SecondsCountdown* m_seconds;
};
