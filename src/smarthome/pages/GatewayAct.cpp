/*
 * Runs one gateway command from the tap to its outcome. start takes the gate, puts up the chosen
 * wait, listens on both message channels and sends; heard then sorts each message into an answer,
 * the end of the wait or something to pass over. Every outcome goes through end, which settles the
 * gate and reports to the caller once.
 */
#include "GatewayAct.h"

#include "SmartHomePageSupport.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"

#include <QPointer>
#include <utility>

bool GatewayAct::start(ActGate* gate, const QStringList& answerTypes, const std::function<void()>& send,
                       Ended ended, Wait wait) {
    // When the gate refuses, nothing is sent and `ended` is not called; the false return is the
    // only sign.
    if (!gate || !gate->begin()) return false;
    auto* act = new GatewayAct(gate, answerTypes, std::move(ended));
    // The wait's cancel callback can outlive the act, which deletes itself at its end, so it holds
    // a guarded pointer that turns null.
    const QPointer<GatewayAct> self(act);
    if (wait == Wait::Cancellable)
        PVSHCommonMSg::showCommandWait([self] {
            if (self) self->end(Outcome::Cancelled);
        });
    else if (wait == Wait::Plain)
        ProgressHUD::show();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    const auto heard = [act](const Notification& notification) { act->heard(notification); };
    // Listening starts before send(), so an answer that arrives during the call is heard.
    center->addObserver(act, PVSHCommonMSg::kLocal, heard);
    center->addObserver(act, PVSHCommonMSg::kMQTT, heard);
    send();
    // Read after send() so that it names the wait this command is under; heard compares later
    // messages with it.
    act->m_wait = PVSHCommonMSg::share()->currentWait();
    return true;
}

GatewayAct::GatewayAct(ActGate* gate, QStringList answerTypes, Ended ended)
    : QObject(gate)
    , m_gate(gate)
    , m_answerTypes(std::move(answerTypes))
    , m_ended(std::move(ended)) {}

void GatewayAct::heard(const Notification& notification) {
    if (m_done) return;
    const QVariantMap& message = notification.userInfo;
    if (m_answerTypes.contains(Values::text(message, "MT"))) {
        end(SmartHomePageSupport::isSuccess(Values::text(message, "RS")) ? Outcome::Accepted
                                                                         : Outcome::Refused,
            message);
    } else if (PVSHCommonMSg::endsWait(notification, m_wait) ||
               PVSHCommonMSg::share()->currentWait() != m_wait) {
        // No answer in time; or a later command took the codec's one wait over, and this act's
        // answer is no longer heard.
        end(Outcome::TimedOut);
    }
}

void GatewayAct::end(Outcome outcome, const QVariantMap& answer) {
    // The first outcome wins: exchange sets the flag and returns its old value, so a cancel after
    // an answer does nothing.
    if (std::exchange(m_done, true)) return;
    NotificationCenter::defaultCenter()->removeObserver(this);
    // Deletion is deferred because end can run inside a notification or inside send(), whose
    // callers still use the act.
    deleteLater();
    switch (outcome) {
    case Outcome::Accepted:
        m_gate->accepted();
        break;
    case Outcome::Refused:
    case Outcome::TimedOut:
        // Once the text the page shows for it (the gateway's, or its own) has been read.
        m_gate->unsettled(ActGate::ReadAgain::Now, SmartHomePageSupport::kAnswerTextSeconds);
        break;
    case Outcome::Cancelled:
        m_gate->unsettled();
        break;
    }
    // Called last, once the gate has its outcome; only an accepted or refused act passes on a
    // gateway message.
    if (m_ended) m_ended(outcome, answer);
}
