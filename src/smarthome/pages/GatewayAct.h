#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ActGate;
struct Notification;

// One gateway command of a page that changes what the gateway keeps (an act), run through the
// page's gate (ActGate): it goes out only when the gate lets it begin (with the busy indicator the
// page shows for it), and ends at the gate once. Accepted: an answer of one of its types with "200" or "201".
// Unsettled, and the page reads the gateway again before its next act: a refusal (once its text
// has been read), no answer in time (the NoAPReply that ends its wait), the person's 取消, or its
// wait taken over by a later command. The page hears how it ended; it still shows the answer's
// text itself, as it hears every gateway message.
class GatewayAct final : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Accepted, Refused, TimedOut, Cancelled };
    using Ended = std::function<void(Outcome outcome, const QVariantMap& answer)>;
    // The busy indicator while the answer is awaited: "请稍后..." with 取消, the plain one
    // without a cancel, or none.
    enum class Wait { Cancellable, Plain, None };
    // Runs `send` (one command of the codec) when `gate` lets the act begin, and says so; false
    // when it does not (nothing goes out: the tap waits for the gate's re-read). `answerTypes`:
    // the message types of its answer.
    static bool start(ActGate* gate, const QStringList& answerTypes, const std::function<void()>& send,
                      Ended ended = {}, Wait wait = Wait::Cancellable);

    static bool succeeded(Outcome outcome) { return outcome == Outcome::Accepted; }

private:
    GatewayAct(ActGate* gate, QStringList answerTypes, Ended ended);
    void heard(const Notification& notification);
    void end(Outcome outcome, const QVariantMap& answer = {});

    ActGate* m_gate;
    QStringList m_answerTypes;
    Ended m_ended;
    quint64 m_wait = 0;
    bool m_done = false;
};
