#include "CartChangeGate.h"

#include "LSCartCount.h"
#include "mall/member/MallPageSupport.h"
#include "platform/ui/controls/ProgressHUD.h"

CartChangeGate::CartChangeGate(QObject* page, Reread reread)
    : QObject(page)
    , m_reread(std::move(reread)) {}

CartChangeGate* CartChangeGate::of(const QObject* page) {
    return page ? page->findChild<CartChangeGate*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CartChangeGate* CartChangeGate::forCount(QObject* page) {
    if (CartChangeGate* gate = of(page)) return gate;
    return new CartChangeGate(page, [](Settled settled) { LSCartCount::resync(std::move(settled)); });
}

void CartChangeGate::end(CartChangeGate* gate, Outcome outcome) {
    if (!gate) {
        if (outcome != Outcome::Accepted) LSCartCount::resync();
        return;
    }
    if (outcome == Outcome::Accepted)
        gate->accepted();
    else
        gate->unsettled(outcome == Outcome::LoginLost ? ReadAgain::AtNextChange : ReadAgain::Now);
}

bool CartChangeGate::begin() {
    switch (m_state) {
    case State::Known:
        ++m_running;
        return true;
    case State::Unknown:
    case State::Due:
    case State::Reading:
        return linesKnown();
    }
    return false;
}

bool CartChangeGate::linesKnown() {
    if (m_state == State::Known) return true;
    if (m_state == State::Unknown) m_state = State::Due;
    waitVisibly();
    readWhenIdle();
    return false;
}

void CartChangeGate::accepted() {
    m_running = qMax(0, m_running - 1);
    readWhenIdle();
}

void CartChangeGate::unsettled(ReadAgain readAgain) {
    m_running = qMax(0, m_running - 1);
    if (m_state == State::Reading)
        m_again = true; // (a change that began before the read: its outcome may be missed)
    else if (readAgain == ReadAgain::Now)
        m_state = State::Due;
    else if (m_state == State::Known)
        m_state = State::Unknown;
    readWhenIdle();
}

void CartChangeGate::refresh() {
    if (m_state == State::Reading) {
        m_again = true; // what it reads may be older than what the page is to show
        return;
    }
    m_state = State::Due;
    readWhenIdle();
}

void CartChangeGate::readWhenIdle() {
    if (m_state == State::Due && m_running == 0) read();
}

void CartChangeGate::read() {
    m_state = State::Reading;
    const quint64 reading = ++m_reading;
    const QPointer<CartChangeGate> self(this);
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
        if (busy && ProgressHUD::showing() == busy) {
            if (read)
                ProgressHUD::dismiss();
            else
                ProgressHUD::showError(MallPageSupport::kNetworkError, MallPageSupport::kErrorSeconds);
        }
        Q_EMIT self->settled(read);
    });
}

void CartChangeGate::waitVisibly() {
    if (m_busyShowing && ProgressHUD::showing() == m_busyShowing) return;
    ProgressHUD::show();
    m_busyShowing = ProgressHUD::showing();
}
