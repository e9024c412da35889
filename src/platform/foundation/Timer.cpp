#include "Timer.h"

#include "QueueActivity.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace {
std::atomic<double> g_rate{1.0};
std::atomic<double> g_answerRate{1.0};

int realMilliseconds(double seconds, double rate) {
    // NaN and times beyond int's range of milliseconds (some 24 days) are stopped before the cast.
    const double ms = seconds * 1000.0 / rate;
    if (!(ms > 0)) return 0;
    if (ms >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(std::llround(ms));
}

QTimer* startedTimer(int milliseconds, bool repeats, QObject* context, std::function<void()> fire) {
    auto* timer = new QTimer(context);
    timer->setSingleShot(!repeats);
    timer->setInterval(milliseconds);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [fire = std::move(fire)] { fire(); });
    timer->start();
    return timer;
}
} // namespace

double Timer::rate() {
    return g_rate.load();
}

void Timer::setRate(double rate) {
    g_rate.store(rate > 0 ? rate : 1.0);
}

int Timer::milliseconds(double seconds) {
    return realMilliseconds(seconds, rate());
}

QTimer* Timer::scheduledTimer(double seconds, bool repeats, QObject* context, std::function<void()> fire) {
    return startedTimer(milliseconds(seconds), repeats, context, std::move(fire));
}

double Timer::answerRate() {
    return g_answerRate.load();
}

void Timer::setAnswerRate(double rate) {
    g_answerRate.store(rate > 0 ? rate : 1.0);
}

int Timer::answerMilliseconds(double seconds) {
    return realMilliseconds(seconds, answerRate());
}

QTimer* Timer::answerTimer(double seconds, bool repeats, QObject* context, std::function<void()> fire) {
    return startedTimer(answerMilliseconds(seconds), repeats, context, std::move(fire));
}

void Timer::afterAnswerTime(double seconds, QObject* context, std::function<void()> call) {
    QTimer::singleShot(answerMilliseconds(seconds), Qt::PreciseTimer, context, std::move(call));
}

void Timer::after(double seconds, QObject* context, std::function<void()> call) {
    const int ms = milliseconds(seconds);
    if (ms > 0 && context->thread() == QThread::currentThread()) {
        // A timer of the context's own moves with it to another thread (a singleton made off the
        // main thread moves there after its constructor); a free single shot would stay behind.
        QTimer* timer = scheduledTimer(seconds, false, context, std::move(call));
        QObject::connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
        return;
    }
    // A zero delay is a queued call, which moves with the context; a context on another thread
    // gets Qt's single shot, which runs the call on the context's thread.
    QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(call));
}

namespace {
// The interval a timer had before its next firing was moved; it is given back once the moved
// firing has come, so the timer goes on at its own interval.
constexpr char kOwnInterval[] = "nw_ownInterval";

void moveNextFiring(QTimer* timer, int milliseconds) {
    if (!timer || !timer->isActive()) return;
    if (!timer->property(kOwnInterval).isValid()) {
        timer->setProperty(kOwnInterval, timer->interval());
        // Connected after the timer's own call, so the firing runs first and the interval then
        // restarts from it.
        QObject::connect(
            timer, &QTimer::timeout, timer,
            [timer] {
                const QVariant own = timer->property(kOwnInterval);
                if (!own.isValid()) return;
                timer->setProperty(kOwnInterval, QVariant());
                if (timer->isActive())
                    timer->start(own.toInt());
                else
                    timer->setInterval(own.toInt());
            },
            Qt::SingleShotConnection);
    }
    timer->start(milliseconds);
}
} // namespace

void Timer::pauseTimer(QTimer* timer) {
    // The phone's "distant future": the longest wait a timer can have, 24 days.
    moveNextFiring(timer, std::numeric_limits<int>::max());
}

void Timer::resumeTimer(QTimer* timer) {
    moveNextFiring(timer, 0);
}

void Timer::resumeTimerAfterTimeInterval(QTimer* timer, double seconds) {
    moveNextFiring(timer, milliseconds(seconds));
}

void MainQueue::async(std::function<void()> job) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(job), Qt::QueuedConnection);
}

void MainQueue::after(double seconds, std::function<void()> job) {
    // QTimer::singleShot needs a thread with an event loop: hop to the main thread first.
    async([seconds, job = std::move(job)]() mutable {
        Timer::after(seconds, QCoreApplication::instance(), std::move(job));
    });
}

void GlobalQueue::async(std::function<void()> job) {
    pool()->start(std::move(job));
}

QThreadPool* GlobalQueue::pool() {
    static QThreadPool queue;
    return &queue;
}

namespace {
// The serial queues' pools, for waitForAll() and busy(); a queue made or ended on any thread.
std::mutex& serialPoolsMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<std::weak_ptr<QThreadPool>>& serialPools() {
    static std::vector<std::weak_ptr<QThreadPool>> pools;
    return pools;
}

// The global queue's pool and every serial queue's, held while they are looked at.
std::vector<std::shared_ptr<QThreadPool>> allPools() {
    std::vector<std::shared_ptr<QThreadPool>> pools;
    {
        const std::lock_guard<std::mutex> lock(serialPoolsMutex());
        std::vector<std::weak_ptr<QThreadPool>>& all = serialPools();
        std::erase_if(all, [](const std::weak_ptr<QThreadPool>& pool) { return pool.expired(); });
        for (const std::weak_ptr<QThreadPool>& pool : all)
            if (std::shared_ptr<QThreadPool> live = pool.lock()) pools.push_back(std::move(live));
    }
    pools.push_back(std::shared_ptr<QThreadPool>(GlobalQueue::pool(), [](QThreadPool*) {}));
    return pools;
}
} // namespace

bool GlobalQueue::busy() {
    // A job queued behind a running one keeps its pool's thread active until it has run too.
    for (const std::shared_ptr<QThreadPool>& pool : allPools())
        if (pool->activeThreadCount() > 0) return true;
    return false;
}

void GlobalQueue::waitForAll() {
    for (;;) {
        const std::vector<std::shared_ptr<QThreadPool>> pools = allPools();
        // A job may queue another on any queue: done when one pass finds them all idle.
        bool idle = true;
        for (const std::shared_ptr<QThreadPool>& pool : pools) {
            if (pool->activeThreadCount() == 0) continue;
            idle = false;
            pool->waitForDone();
        }
        if (idle) return;
    }
}

SerialQueue::SerialQueue(const QString& label)
    : m_label(label)
    , m_pool(std::make_shared<QThreadPool>()) {
    m_pool->setMaxThreadCount(1);
    m_pool->setObjectName(label);
    const std::lock_guard<std::mutex> lock(serialPoolsMutex());
    serialPools().push_back(m_pool);
}

SerialQueue::~SerialQueue() {
    m_pool->waitForDone();
    // Its entry in the list goes with the queue, not at the next waitForAll(): a program that
    // makes and ends queues keeps nothing of the ended ones.
    const std::lock_guard<std::mutex> lock(serialPoolsMutex());
    std::erase_if(serialPools(), [this](const std::weak_ptr<QThreadPool>& pool) {
        return pool.expired() || (!pool.owner_before(m_pool) && !m_pool.owner_before(pool));
    });
}

void SerialQueue::async(std::function<void()> job) {
    m_pool->start(std::move(job));
}

void SerialQueue::sync(std::function<void()> job) {
    QSemaphore done;
    m_pool->start([&] {
        job();
        done.release();
    });
    done.acquire();
}
