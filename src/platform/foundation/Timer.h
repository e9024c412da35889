#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

// Every timer of the app that counts seconds (the launch image, reply timers, countdowns) starts
// here, so that a test can run them all faster without changing what they count: at rate r a
// timer of s seconds fires after s / r real seconds. The rate is 1 outside tests.
class Timer final {
public:
    static double rate();
    static void setRate(double rate);
    // Real milliseconds for `seconds` at the current rate.
    static int milliseconds(double seconds);

    // A timer owned by `context` (stopped with it); stop() or delete it to invalidate it.
    static QTimer* scheduledTimer(double seconds, bool repeats, QObject* context, std::function<void()> fire);

    // Waits for a peer's answer (a server's reply, the gateway, the door module, a web page) count
    // on a rate of their own, 1 unless a test of a time-out sets it. A test that runs its other
    // timers fast thus never has such a wait end before a peer on loopback could answer, however
    // busy the machine; the same timer otherwise.
    static double answerRate();
    static void setAnswerRate(double rate);
    static int answerMilliseconds(double seconds);
    static QTimer* answerTimer(double seconds, bool repeats, QObject* context, std::function<void()> fire);
    // A delayed call on the answer rate: a simulated peer's time to answer.
    static void afterAnswerTime(double seconds, QObject* context, std::function<void()> call);
    // A delayed call, dropped when `context` is destroyed first.
    static void after(double seconds, QObject* context, std::function<void()> call);

    // The next firing of a timer made by scheduledTimer(), moved while it is valid (not stopped,
    // not deleted, a one-off not fired yet); an invalid timer is left alone. Paused, a timer stays
    // valid but fires only when resumed; resumed after s seconds, it fires s seconds from now and
    // then at its own interval again.
    static void pauseTimer(QTimer* timer);
    static void resumeTimer(QTimer* timer); // fires now
    static void resumeTimerAfterTimeInterval(QTimer* timer, double seconds);
};

// The phone OS's dispatch queues: the main queue is the Qt main thread; a serial queue runs its
// jobs one after another on a thread of its own; the global queue is Qt's thread pool.
namespace MainQueue {
void async(std::function<void()> job);
void after(double seconds, std::function<void()> job);
} // namespace MainQueue

class QThreadPool;

namespace GlobalQueue {
void async(std::function<void()> job);
// The pool the jobs run on: the app's own. Qt's global pool also does Qt's parallel work while the
// window paints (scaling and converting pictures), and the main thread waits for that: a job that
// blocks there (a URL read) would hold the drawing, and with it everything on the main thread.
QThreadPool* pool();
// Waits until this queue and every serial queue have run all their jobs, also those queued
// meanwhile: for a reset between tests, before the objects the jobs use go.
void waitForAll();
} // namespace GlobalQueue

class SerialQueue final {
public:
    explicit SerialQueue(const QString& label);
    ~SerialQueue(); // waits for the jobs already queued
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> job);
    // Runs `job` on the queue after everything queued before it, and waits for it.
    void sync(std::function<void()> job);
    QString label() const { return m_label; }

private:
    QString m_label;
    std::shared_ptr<QThreadPool> m_pool; // shared with GlobalQueue::waitForAll() while it waits
};
