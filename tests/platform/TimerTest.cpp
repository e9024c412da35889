#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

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
};

NW_TEST(TimerTest)
#include "TimerTest.moc"
