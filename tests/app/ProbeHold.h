#pragma once

#include "gateway/PVAPTypeTester.h"
#include "platform/foundation/Timer.h"

#include <QChildEvent>
#include <QPointer>
#include <QTimer>

// While it lives, every probe the link choice starts waits for the gateway's answer however slowly
// the machine runs: the probe's time-out is held as soon as it is set (the answer ends the probe).
// For the probes a gateway answers; an unanswered probe's time-out runs as it is.
class ProbeHold final : public QObject {
public:
    ProbeHold() { PVAPTypeTester::sharedInstance()->installEventFilter(this); }
    ~ProbeHold() override {
        if (PVAPTypeTester* tester = PVAPTypeTester::sharedInstance()) tester->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ChildAdded) return false;
        // Told as it is made (not yet a timer): held once made and started, before the event
        // loop can fire it (queued calls run before due timers).
        QMetaObject::invokeMethod(
            this,
            [child = QPointer<QObject>(static_cast<QChildEvent*>(event)->child())] {
                auto* timer = qobject_cast<QTimer*>(child.data());
                if (timer && timer->isActive()) Timer::pauseTimer(timer);
            },
            Qt::QueuedConnection);
        return false;
    }
};
