#pragma once

#include "gateway/PVAPTypeTester.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Timer.h"

#include <QChildEvent>
#include <QPointer>
#include <QTimer>

// While it lives, every timer that `owner` starts (a timer made as its child) stands still as soon
// as it is started: a wait for a peer's answer that the answer ends, however slowly the machine
// runs. For waits the peer answers; a wait nobody answers would never end.
class AnswerWaitHold : public QObject {
public:
    explicit AnswerWaitHold(QObject* owner)
        : m_owner(owner) {
        if (owner) owner->installEventFilter(this);
    }
    ~AnswerWaitHold() override {
        if (m_owner) m_owner->removeEventFilter(this);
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

private:
    QPointer<QObject> m_owner;
};

// Every probe the link choice starts waits for the gateway's answer (the answer ends the probe).
// For the probes a gateway answers; an unanswered probe's time-out runs as it is.
class ProbeHold final : public AnswerWaitHold {
public:
    ProbeHold()
        : AnswerWaitHold(PVAPTypeTester::sharedInstance()) {}
};

// Every gateway command waits for the gateway's answer, on the home network or through the broker
// (the answer ends its wait, a command sent again on another link starts a wait of its own).
class CommandWaitHold final : public AnswerWaitHold {
public:
    CommandWaitHold()
        : AnswerWaitHold(PVSHCommonMSg::share()->sender()) {}
};
