#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QHash>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {
QThread* mainThread() {
    return QCoreApplication::instance()->thread();
}

// A service whose constructor starts what services start: a timer of its own (a child), a
// delayed call, a timer on the object itself and a queued call. Each notes the thread it ran on.
class Service final : public QObject {
public:
    Service()
        : madeOn(QThread::currentThread()) {
        Timer::scheduledTimer(0.01, false, this, [this] { ran("child timer"); });
        Timer::after(0.02, this, [this] { ran("delayed call"); });
        startTimer(30);
        QMetaObject::invokeMethod(
            this, [this] { ran("queued call"); }, Qt::QueuedConnection);
    }

    QThread* const madeOn;
    QHash<QString, QThread*> ranOn;

protected:
    void timerEvent(QTimerEvent* event) override {
        killTimer(event->timerId());
        ran("own timer");
    }

private:
    void ran(const QString& what) { ranOn.insert(what, QThread::currentThread()); }
};

// A writer whose queued job uses a service made later (so reset earlier): the intercom writer and
// the contacts store.
std::atomic<bool> s_jobEnded{false};
std::atomic<bool> s_jobEndedBeforeTheStoreWent{false};
struct Store {
    ~Store() { s_jobEndedBeforeTheStoreWent = s_jobEnded.load(); }
};
struct Writer {
    SerialQueue queue{QStringLiteral("writer")};
};

// Counts its instances alive; two kinds, so that a reset of one can leave the other.
template <int Kind> struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

class SingletonTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Whichever thread asks first, a QObject singleton lives on the main thread with its
    // children, and what its constructor started runs there.
    void madeOnTheMainThreadWhoeverAsksFirst_data() {
        QTest::addColumn<QString>("asker");
        QTest::newRow("main thread") << "main";
        QTest::newRow("thread pool") << "pool";
        QTest::newRow("thread not started by Qt") << "std";
    }
    void madeOnTheMainThreadWhoeverAsksFirst() {
        QFETCH(QString, asker);
        Service* service = nullptr;
        const auto ask = [&service] { service = Singleton<Service>::instance(); };
        if (asker == QLatin1String("pool")) {
            QThreadPool pool;
            pool.start(ask);
            pool.waitForDone();
        } else if (asker == QLatin1String("std")) {
            std::thread thread(ask);
            thread.join();
        } else {
            ask();
        }
        QVERIFY(service);
        QCOMPARE(service->madeOn == mainThread(), asker == QLatin1String("main"));
        QCOMPARE(service->thread(), mainThread());
        const QList<QObject*> children = service->findChildren<QObject*>();
        QVERIFY(!children.isEmpty());
        for (const QObject* child : children)
            QCOMPARE(child->thread(), mainThread());

        QTRY_COMPARE(service->ranOn.size(), 4);
        for (auto it = service->ranOn.cbegin(); it != service->ranOn.cend(); ++it)
            QVERIFY2(it.value() == mainThread(), qPrintable(it.key()));
    }

    // One singleton renewed on its own, again and again: the others stay, the next access makes a
    // fresh one, and a reset of all then ends the one alive, once.
    void oneRenewedOnItsOwn() {
        Counted<1>* kept = Singleton<Counted<1>>::instance();
        for (int i = 0; i < 3; ++i) {
            Singleton<Counted<2>>::instance();
            QCOMPARE(Counted<2>::alive, 1);
            Singleton<Counted<2>>::reset();
            QCOMPARE(Counted<2>::alive, 0);
        }
        Singleton<Counted<2>>::reset(); // none made: nothing to do
        QCOMPARE(Singleton<Counted<1>>::instance(), kept);
        Singleton<Counted<2>>::instance();
        SingletonRegistry::resetAll();
        QCOMPARE(Counted<1>::alive, 0);
        QCOMPARE(Counted<2>::alive, 0);
        // Made again after the reset of all, it is reset with the next one.
        Singleton<Counted<2>>::instance();
        SingletonRegistry::resetAll();
        QCOMPARE(Counted<2>::alive, 0);
    }

    // A reset lets the jobs the queues run end before any singleton goes.
    void resetWaitsForTheQueuedJobs() {
        s_jobEnded = false;
        QSemaphore started;
        QSemaphore gate;
        Singleton<Writer>::instance()->queue.async([&] {
            Singleton<Store>::instance();
            started.release();
            gate.acquire();
            GlobalQueue::async([] { s_jobEnded = true; }); // and one more job it queues
        });
        started.acquire();
        gate.release();
        SingletonRegistry::resetAll();
        QVERIFY(s_jobEnded);
        QVERIFY(s_jobEndedBeforeTheStoreWent);
    }
};
} // namespace

NW_TEST(SingletonTest)
#include "SingletonTest.moc"
