#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

// How a simulator's test helpers wait: a local event loop, so that sockets and timers go on.
namespace SimWait {

// Runs a local event loop until `done()` holds, checked at every `signal` of `sender`, or the time
// (real ms) is up; returns whether it holds.
template <class Sender, class Signal, class Done>
bool until(const Sender* sender, Signal signal, Done done, int timeoutMs) {
    if (done()) return true;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&] {
        if (done()) loop.quit();
    });
    loop.exec();
    return done();
}

} // namespace SimWait
