#include "platform/ui/controls/ActGate.h"

#include "platform/foundation/ActRule.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"

#include <algorithm>
#include <utility>

namespace {
// An act goes out from a page that has begun it at its gate, or at the gate of a part of the page
// with acts of its own (a panel's page kept as a child).
[[maybe_unused]] const bool g_gatesKnown = [] {
    ActRule::setGateLookup([](const QObject* page) {
        const QList<ActGate*> gates = page->findChildren<ActGate*>();
        return std::any_of(gates.cbegin(), gates.cend(),
                           [](const ActGate* gate) { return gate->runningActs() > 0; });
    });
    return true;
}();
} // namespace

ActGate::ActGate(QObject* page, Reread reread, const QString& readFailure)
    : QObject(page)
    , m_reread(std::move(reread))
    , m_readFailure(readFailure) {}

ActGate* ActGate::of(const QObject* page) {
    return page ? page->findChild<ActGate*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ActGate::begin() {
    if (m_state != State::Known) return stateKnown();
    ++m_running;
    return true;
}

bool ActGate::stateKnown() {
    if (m_state == State::Known) return true;
    if (m_state == State::Unknown) m_state = State::Due;
    ++m_delayed; // a tap does not wait for a delayed read
    waitVisibly();
    readWhenIdle();
    return false;
}

void ActGate::accepted() {
    m_running = qMax(0, m_running - 1);
    readWhenIdle();
}

void ActGate::unsettled(ReadAgain readAgain, double afterSeconds) {
    m_running = qMax(0, m_running - 1);
    if (m_state == State::Reading) {
        m_again = true; // (an act that began before the read: its outcome may be missed)
        return;
    }
    if (readAgain == ReadAgain::AtNextAct) {
        if (m_state == State::Known) m_state = State::Unknown;
        readWhenIdle();
        return;
    }
    m_state = State::Due;
    if (afterSeconds <= 0) {
        readWhenIdle();
        return;
    }
    const quint64 delayed = ++m_delayed;
    Timer::after(afterSeconds, this, [this, delayed] {
        if (delayed == m_delayed) readWhenIdle();
    });
}

void ActGate::refresh() {
    if (m_state == State::Reading) {
        m_again = true; // what it reads may be older than what the page is to show
        return;
    }
    m_state = State::Due;
    ++m_delayed;
    readWhenIdle();
}

void ActGate::readWhenIdle() {
    if (m_state == State::Due && m_running == 0) read();
}

void ActGate::read() {
    m_state = State::Reading;
    ++m_delayed;
    const quint64 reading = ++m_reading;
    const QPointer<ActGate> self(this);
    m_reread([self, reading](bool read) {
        if (!self || reading != self->m_reading || self->m_state != State::Reading) return;
        if (std::exchange(self->m_again, false)) {
            self->m_state = State::Due;
            self->readWhenIdle();
            return;
        }
        self->m_state = read ? State::Known : State::Unknown;
        // The busy indicator of a waiting tap goes, unless something else shows by now (the
        // page's own message of a failed read).
        const quint64 busy = std::exchange(self->m_busyShowing, 0);
        if (busy && ProgressHUD::stillShows(busy)) {
            if (read || self->m_readFailure.isEmpty())
                ProgressHUD::dismissShowing(busy);
            else
                ProgressHUD::showError(self->m_readFailure);
        }
        Q_EMIT self->settled(read);
    });
}

void ActGate::waitVisibly() {
    if (m_busyShowing && ProgressHUD::stillShows(m_busyShowing)) return;
    ProgressHUD::show(QString(), QString(), {}, this);
    m_busyShowing = ProgressHUD::showing();
}
