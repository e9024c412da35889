#include "Timer.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <cmath>
#include <limits>

namespace {
std::atomic<double> g_rate{1.0};
}

double Timer::rate() {
    return g_rate.load();
}

void Timer::setRate(double rate) {
    g_rate.store(rate > 0 ? rate : 1.0);
}

int Timer::milliseconds(double seconds) {
    // NaN and times beyond int's range of milliseconds (some 24 days) are stopped before the cast.
    const double ms = seconds * 1000.0 / rate();
    if (!(ms > 0)) return 0;
    if (ms >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(std::llround(ms));
}

QTimer* Timer::scheduledTimer(double seconds, bool repeats, QObject* context, std::function<void()> fire) {
    auto* timer = new QTimer(context);
    timer->setSingleShot(!repeats);
    timer->setInterval(milliseconds(seconds));
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [fire = std::move(fire)] { fire(); });
    timer->start();
    return timer;
}

void Timer::after(double seconds, QObject* context, std::function<void()> call) {
    QTimer::singleShot(milliseconds(seconds), Qt::PreciseTimer, context, std::move(call));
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
    QThreadPool::globalInstance()->start(std::move(job));
}

SerialQueue::SerialQueue(const QString& label)
    : m_label(label)
    , m_pool(new QThreadPool) {
    m_pool->setMaxThreadCount(1);
    m_pool->setObjectName(label);
}

SerialQueue::~SerialQueue() {
    m_pool->waitForDone();
    delete m_pool;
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
