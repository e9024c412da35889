#include "platform/foundation/QueueActivity.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <memory>

class TimerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void rateScalesWhatTimersCount() {
        QCOMPARE(Timer::milliseconds(2.0), 2000);
        Timer::setRate(100);
        QCOMPARE(Timer::milliseconds(2.0), 20);
        QCOMPARE(Timer::milliseconds(90), 900);
        QCOMPARE(Timer::milliseconds(-1), 0);
        Timer::setRate(0); // nonsense rates fall back to real time
        QCOMPARE(Timer::milliseconds(1.5), 1500);
    }

    // Waits for a peer's answer keep their own rate: a test's fast timers never shorten them.
    void answerWaitsCountOnTheirOwnRate() {
        Timer::setRate(50);
        QCOMPARE(Timer::answerMilliseconds(5.0), 5000);
        QObject owner;
        QTimer* wait = Timer::answerTimer(15.0, false, &owner, [] {});
        QCOMPARE(wait->interval(), 15000);
        QVERIFY(wait->isSingleShot());
        Timer::setAnswerRate(100);
        QCOMPARE(Timer::answerMilliseconds(5.0), 50);
        QCOMPARE(Timer::milliseconds(5.0), 100);
        bool ended = false;
        Timer::answerTimer(1.0, false, &owner, [&] { ended = true; });
        QTRY_VERIFY(ended);
        Timer::setAnswerRate(-3); // nonsense rates fall back to real time
        QCOMPARE(Timer::answerMilliseconds(1.5), 1500);
    }

    void scheduledTimerFiresAtTheRate() {
        Timer::setRate(200); // 5 s -> 25 ms
        QObject owner;
        int fired = 0;
        QElapsedTimer clock;
        clock.start();
        QTimer* timer = Timer::scheduledTimer(5.0, true, &owner, [&] { ++fired; });
        QTRY_VERIFY_WITH_TIMEOUT(fired >= 3, 2000);
        QVERIFY(clock.elapsed() >= 3 * 25 - 5);
        timer->stop(); // invalidated: no more calls
        const int count = fired;
        bool later = false;
        Timer::after(15.0, &owner, [&] { later = true; }); // three periods on
        QTRY_VERIFY(later);
        QCOMPARE(fired, count);
    }

    void delayedCallIsDroppedWithItsContext() {
        Timer::setRate(1000);
        int calls = 0;
        auto* context = new QObject;
        Timer::after(0.05, context, [&] { ++calls; });
        delete context;
        QObject kept;
        Timer::after(0.05, &kept, [&] { calls += 10; });
        QTRY_COMPARE(calls, 10);
    }

    // A carousel's timer paused while its page is away, resumed 3 s after it comes back: the first
    // firing comes 3 s after the resume, the next ones at the timer's own interval again.
    void pausedTimerResumesAfterTheGivenTime() {
        Timer::setRate(20); // 1 s -> 50 ms
        QObject owner;
        QList<qint64> firings;
        QElapsedTimer clock;
        QTimer* timer = Timer::scheduledTimer(2.0, true, &owner, [&] { firings << clock.elapsed(); });

        Timer::pauseTimer(timer);
        QVERIFY(timer->isActive()); // still valid
        bool later = false;
        Timer::after(5.0, &owner, [&] { later = true; }); // two periods and more
        QTRY_VERIFY(later);
        QVERIFY(firings.isEmpty());

        clock.start();
        Timer::resumeTimerAfterTimeInterval(timer, 3.0);
        QTRY_COMPARE_WITH_TIMEOUT(firings.size(), 1, 2000);
        QVERIFY2(firings.at(0) >= Timer::milliseconds(3.0) - 5, qPrintable(QString::number(firings.at(0))));
        QCOMPARE(timer->interval(), Timer::milliseconds(2.0)); // back at its own interval
        QTRY_COMPARE_WITH_TIMEOUT(firings.size(), 2, 2000);
        QVERIFY(firings.at(1) - firings.at(0) >= Timer::milliseconds(2.0) - 5);

        // Resumed at once: it fires now, before a timer of its own interval started with it.
        firings.clear();
        Timer::pauseTimer(timer);
        Timer::resumeTimer(timer);
        int firingsBeforeOneInterval = -1;
        Timer::after(2.0, &owner, [&] { firingsBeforeOneInterval = int(firings.size()); });
        QTRY_VERIFY(firingsBeforeOneInterval >= 0);
        QCOMPARE(firingsBeforeOneInterval, 1);
    }

    // A stopped timer and a one-off that has fired are invalid: pause and resume leave them be.
    void invalidTimersAreLeftAlone() {
        Timer::setRate(50);
        QObject owner;
        int fired = 0;
        QTimer* stopped = Timer::scheduledTimer(1.0, true, &owner, [&] { ++fired; });
        stopped->stop();
        QTimer* once = Timer::scheduledTimer(0.5, false, &owner, [&] { fired += 10; });
        QTRY_COMPARE(fired, 10);
        for (QTimer* timer : {stopped, once}) {
            Timer::pauseTimer(timer);
            Timer::resumeTimer(timer);
            Timer::resumeTimerAfterTimeInterval(timer, 0.5);
            QVERIFY(!timer->isActive());
        }
        bool later = false;
        Timer::after(2.0, &owner, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(fired, 10);
    }

    void mainQueueRunsOnTheMainThread() {
        QThread* runOn = nullptr;
        QThread* worker =
            QThread::create([&] { MainQueue::async([&] { runOn = QThread::currentThread(); }); });
        worker->start();
        QTRY_VERIFY(runOn != nullptr);
        QCOMPARE(runOn, QThread::currentThread());
        worker->wait();
        delete worker;
    }

    void serialQueueKeepsOrderOffTheMainThread() {
        QList<int> order;
        QThread* main = QThread::currentThread();
        bool offMain = true;
        {
            SerialQueue queue(QStringLiteral("test.serial"));
            for (int i = 0; i < 50; ++i)
                queue.async([&, i] {
                    offMain = offMain && QThread::currentThread() != main;
                    order << i;
                });
            queue.sync([&] { order << 50; });
            QCOMPARE(order.size(), 51);
        }
        QVERIFY(offMain);
        for (int i = 0; i <= 50; ++i)
            QCOMPARE(order.at(i), i);
    }

    // A job running or waiting on the global queue or on any serial queue keeps the queues busy,
    // until the last has run.
    void queuesAreBusyWhileAJobRuns() {
        QVERIFY(!GlobalQueue::busy());
        const auto release = std::make_shared<QSemaphore>();
        const auto unblock = qScopeGuard([release] {
            release->release(2);
            GlobalQueue::waitForAll();
        });
        SerialQueue queue(QStringLiteral("test.busy"));
        queue.async([release] { release->acquire(); });
        queue.async([] {}); // waits behind the first
        QVERIFY(GlobalQueue::busy());
        GlobalQueue::async([release] { release->acquire(); });
        release->release(); // one of the two ends
        QVERIFY(GlobalQueue::busy());
        release->release();
        GlobalQueue::waitForAll();
        QVERIFY(!GlobalQueue::busy());
    }

    // Jobs of the global queue that block (a URL read waiting for its server) leave Qt's own pool
    // free: the window's painting hands work to that pool and waits for it on the main thread.
    void blockedGlobalQueueLeavesQtsPoolFree() {
        struct Shared {
            QSemaphore release;
            QAtomicInt started;
            QAtomicInt ran;
        };
        const auto shared = std::make_shared<Shared>();
        const int blockers = QThreadPool::globalInstance()->maxThreadCount() + 1;
        const auto unblock = qScopeGuard([&] {
            shared->release.release(blockers);
            GlobalQueue::pool()->waitForDone();
        });
        for (int i = 0; i < blockers; ++i)
            GlobalQueue::async([shared] {
                shared->started.fetchAndAddOrdered(1);
                shared->release.acquire();
            });
        QTRY_VERIFY(shared->started.loadAcquire() > 0);
        QThreadPool::globalInstance()->start([shared] { shared->ran.storeRelease(1); });
        QTRY_COMPARE(shared->ran.loadAcquire(), 1);
    }
};

NW_TEST(TimerTest)
#include "TimerTest.moc"
