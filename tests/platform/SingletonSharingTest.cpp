#include "platform/foundation/Singleton.h"
#include "support/TestSupport.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

namespace {
// A singleton that counts how often it is made and destroyed. Its constructor stays until every
// thread of the test has asked (each counts itself just before it asks) and then a moment more,
// or until a second one is being made: were the first access not guarded, the threads that asked
// meanwhile would each be making one.
class Probe final {
public:
    Probe() {
        ++s_made;
        while (s_asking.load() < s_askers.load())
            std::this_thread::yield();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (s_made.load() == 1 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    }
    ~Probe() { ++s_destroyed; }

    static inline std::atomic<int> s_made{0};
    static inline std::atomic<int> s_destroyed{0};
    static inline std::atomic<int> s_asking{0};
    static inline std::atomic<int> s_askers{0};
    int value = 0;
};

// Another singleton, for the code that runs in between.
struct Other final {
    QString name;
};

Probe* probe() {
    return Singleton<Probe>::instance();
}

class SingletonSharingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Probe::s_made = 0;
        Probe::s_destroyed = 0;
        Probe::s_asking = 0;
        Probe::s_askers = 0;
    }

    // Several threads ask first at the same moment: one object is made, and all get it.
    void madeOnceWhenThreadsAskFirstTogether() {
        constexpr int kThreads = 8;
        Probe::s_askers = kThreads;
        std::latch start(kThreads);
        std::vector<Probe*> seen(kThreads, nullptr);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                ++Probe::s_asking;
                seen[i] = probe();
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(Probe::s_made.load(), 1);
        for (Probe* object : seen)
            QCOMPARE(object, seen.front());
        QVERIFY(seen.front());
    }

    // What one part of the program writes through the singleton, another reads later, also from
    // another thread; a reset (between tests, or a later launch) starts again from a new object.
    void stateIsSharedUntilAReset() {
        probe()->value = 42;
        Singleton<Other>::instance()->name = QStringLiteral("unrelated");
        int readElsewhere = 0;
        std::thread([&] { readElsewhere = probe()->value; }).join();
        QCOMPARE(readElsewhere, 42);
        QCOMPARE(Probe::s_made.load(), 1);

        SingletonRegistry::resetAll();
        QCOMPARE(Probe::s_destroyed.load(), 1);
        QCOMPARE(probe()->value, 0);
        QCOMPARE(Probe::s_made.load(), 2);
        QVERIFY(Singleton<Other>::instance()->name.isEmpty());
    }
};
} // namespace

NW_TEST(SingletonSharingTest)
#include "SingletonSharingTest.moc"
