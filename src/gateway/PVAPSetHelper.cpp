/*
 * Sends settings messages to the gateway, one at a time, each over a new TCP connection, and tells
 * the sender how its message ended. A message passes through expect(), startMessage() and the
 * connection's write and read; an answer, a disconnect, the deadline or a cancel then ends it
 * through endMessage(). The helper and its connection sit in app-wide slots, so a new send
 * replaces the connection before it. The message number lets a late cancel or failure see that it
 * belongs to an older message.
 */
#include "PVAPSetHelper.h"

#include "GatewayCommand.h"
#include "PVSHAPHelper.h"
#include "PVSHCommonMSg.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "ui/RequestIndicator.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <utility>

namespace {
// The two app-wide slots, dropped with every singleton between tests.
struct Slots final {
    // Declared before the connection and therefore destroyed after it: the helper, as the
    // connection's delegate, is still there while the connection goes.
    std::unique_ptr<PVAPSetHelper> helper;
    std::unique_ptr<TcpClient> connection;
};

Slots* slots() {
    return Singleton<Slots>::instance();
}
} // namespace

PVAPSetHelper::PVAPSetHelper(QObject* parent)
    : QObject(parent) {}

PVAPSetHelper::~PVAPSetHelper() = default;

// Null until installShared() has run.
PVAPSetHelper* PVAPSetHelper::shared() {
    return slots()->helper.get();
}

PVAPSetHelper* PVAPSetHelper::installShared() {
    // Destroys a helper installed earlier, so a pointer kept from shared() is no longer valid
    // after this.
    slots()->helper = std::make_unique<PVAPSetHelper>();
    return slots()->helper.get();
}

// Null before the first send and again after a cancelled wait, a time-out or a connect that failed
// at once.
TcpClient* PVAPSetHelper::connection() {
    return slots()->connection.get();
}

QString PVAPSetHelper::restartText(const QString& type, const QString& userPassWd, const QString& userId) {
    return GatewayCommand(type)
        .text(QStringLiteral("PW"), userPassWd)
        .text(QStringLiteral("UI"), userId)
        .toString();
}

QString PVAPSetHelper::netWorkText(const QString& userId, const QString& userPassWd, const QString& wanSet,
                                   const QString& lanSet, const QString& wlanSet,
                                   const QString& userNewPassWd, const QString& dateSet) {
    // {"MT":"MRC","UI":..,"PW":..,"<WS fragment>,"<LS>,"<WF>,"NP":..,"<DT>}: each fragment is a
    // member without its opening quote.
    QString text = GatewayCommand(kSettings)
                       .text(QStringLiteral("UI"), userId)
                       .text(QStringLiteral("PW"), userPassWd)
                       .toString();
    // Drops the closing brace so that members can follow. A fragment WS":1 joined with the comma
    // and quote below becomes ,"WS":1 and the brace returns at the end. Fragments go in as they
    // are and must already be valid JSON; only the new password is quoted here.
    text.chop(1);
    const QString quote = QStringLiteral(",\"");
    text += quote + wanSet + quote + lanSet + quote + wlanSet + QStringLiteral(",\"NP\":") +
            Foundation::jsonQuoted(userNewPassWd) + quote + dateSet + QLatin1Char('}');
    return text;
}

void PVAPSetHelper::apsetRestart(const QString& type, const QString& userPassWd, const QString& userId,
                                 const QString& tcpIP, Ended ended) {
    // Comes before the send, so that a failure inside it finds this sender's callback and not the
    // previous one.
    expect(std::move(ended), false);
    send(type, restartText(type, userPassWd, userId), tcpIP);
}

void PVAPSetHelper::readSettings(const QString& userPassWd, const QString& userId, const QString& tcpIP,
                                 Ended ended) {
    // Quiet: the answer goes to the sender alone, with no text shown and no "Local" posted, and a
    // failure only dismisses the indicator.
    expect(std::move(ended), true);
    send(kLogin, restartText(kLogin, userPassWd, userId), tcpIP);
}

void PVAPSetHelper::apsetNetWork(const QString& userId, const QString& userPassWd, const QString& wanSet,
                                 const QString& lanSet, const QString& wlanSet, const QString& userNewPassWd,
                                 const QString& dateSet, const QString& tcpIP, Ended ended) {
    expect(std::move(ended), false);
    if (wanSet.isEmpty()) {
        // The gateway's WAN settings are of a kind the message cannot carry back.
        startMessage();
        // Relies on the number startMessage() has just taken: fail() captures it, and with the
        // previous message's number a cancel of that one could silence this failure.
        fail();
        return;
    }
    send(kSettings, netWorkText(userId, userPassWd, wanSet, lanSet, wlanSet, userNewPassWd, dateSet), tcpIP);
}

bool PVAPSetHelper::isWaiting() const {
    const TcpClient* sock = connection();
    // The slot is app-wide, so a connection whose delegate is another helper does not count as
    // this one's wait.
    return sock && sock->delegate() == this && !m_answered && !sock->isDisconnected();
}

void PVAPSetHelper::cancel(quint64 message) {
    // With message 3 under way, a cancel for message 2 does nothing, nor does a second cancel for
    // 3.
    if (message != m_message || m_cancelled) return;
    m_cancelled = true;
    // Untold only while no answer has been handled: its failure, if one is due, is not told.
    endMessage(Outcome::Cancelled);
    // There may be nothing left to close, as when a connect failed at once and its queued fail()
    // has not run yet. The sender has been told of the cancel by then, and the flag set above
    // silences that failure.
    if (!isWaiting()) return;
    Log::write(QStringLiteral("gateway settings: the wait for the answer is cancelled"));
    stopDeadline();
    m_reader.clear();
    // Its answer goes unheard, and the control that sent it is free again.
    slots()->connection.reset();
}

void PVAPSetHelper::expect(Ended ended, bool quiet) {
    // A sender still waiting is told NoAnswer before its callback is replaced, so a new message
    // does not leave the old one's sender without an ending.
    endMessage(Outcome::NoAnswer);
    m_ended = std::move(ended);
    m_quiet = quiet;
}

void PVAPSetHelper::endMessage(Outcome outcome, const QVariantMap& answer) {
    // Emptying the member first makes the ending a single one: a later call for the same message
    // finds no callback and returns. The queued call holds copies and runs on the application
    // object, so it does not depend on this helper still existing.
    Ended ended = std::exchange(m_ended, {});
    if (!ended) return;
    // Not from inside the connection's own call: the sender may send its next message at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ended, outcome, answer] { ended(outcome, answer); },
        Qt::QueuedConnection);
}

void PVAPSetHelper::startMessage() {
    // The indicator's cancel handler keeps this number and a guarded pointer, so a late cancel can
    // neither hit a newer message nor reach a destroyed helper.
    const quint64 message = ++m_message;
    m_cancelled = false;
    const QPointer<PVAPSetHelper> self(this);
    ProgressHUD::show({}, RequestIndicator::kBusyStatus, [self, message] {
        if (self) self->cancel(message);
    });
}

void PVAPSetHelper::send(const QString& type, const QString& text, const QString& tcpIP) {
    // An act goes out only as its page's begun act.
    GatewayCommand::checkAct(text);
    // The previous message's state goes first: its deadline could otherwise end the new wait, and
    // its leftover bytes would stand in front of the new answer.
    stopDeadline();
    m_reader.clear();
    m_answered = false;
    startMessage();
    // The connection before goes, with its answer unheard.
    slots()->connection = std::make_unique<TcpClient>(this);
    TcpClient* sock = connection();
    TcpError error;
    if (!sock->connectToHost(tcpIP, EndpointTable::port(EndpointTable::Port::GatewayCommand), &error)) {
        Log::write(QStringLiteral("gateway settings: %1 not sent: %2").arg(type, error.text()));
        slots()->connection.reset();
        fail();
        return;
    }
    Log::write(QStringLiteral("gateway settings: %1 to %2").arg(type, tcpIP));
    // The answer's time counts from the send: a connect that hangs uses it up too.
    m_deadline = Timer::answerTimer(kReadTimeout, false, this, [this] { readTimedOut(); });
    sock->writeData(text.toUtf8(), -1, kTag);
    // Asks for one arrival; socketDidReadData() asks again for as long as the answer is
    // incomplete.
    sock->readData(-1, kTag);
}

// An answer split over two arrivals leaves the reader in Reading after the first, so another read
// is requested and the deadline keeps running. The second completes it, and only then is the wait
// over.
void PVAPSetHelper::socketDidReadData(TcpClient* sock, const QByteArray& data, long) {
    // Only what arrived is looked at, and no more than an answer's longest is kept.
    const GatewayAnswerReader::State state = m_reader.append(data);
    if (state == GatewayAnswerReader::State::Reading) {
        sock->readData(-1, kTag);
        return;
    }
    stopDeadline();
    // Set before disconnect(), because socketDidDisconnect() would otherwise take this close for
    // an ending without an answer.
    m_answered = true;
    sock->disconnect();
    if (state == GatewayAnswerReader::State::Refused) {
        Log::write(QStringLiteral("gateway settings: the answer is refused: %1").arg(m_reader.refusal()));
        m_reader.clear();
        ProgressHUD::dismiss(this);
        endMessage(Outcome::NoAnswer);
        return;
    }
    const QVariantMap message = m_reader.answer();
    m_reader.clear();
    // The answer is shown, and posted if due, before the sender hears of it, since the sender's
    // callback is queued for a later turn.
    answer(message);
    endMessage(Outcome::Answered, message);
}

void PVAPSetHelper::answer(const QVariantMap& message) {
    const QString type = Foundation::textOf(message.value(QStringLiteral("MT")));
    const QString result = Foundation::textOf(message.value(QStringLiteral("RS")));
    Log::write(QStringLiteral("gateway settings: answer %1 %2").arg(type, result));
    if (m_quiet) {
        ProgressHUD::dismiss(this);
        return;
    }
    const Shown shown = shownFor(message);
    switch (shown.look) {
    case Shown::Look::Dismissed:
        ProgressHUD::dismiss(this);
        break;
    case Shown::Look::Success:
        ProgressHUD::showSuccess(shown.text, 1.0);
        break;
    case Shown::Look::Error:
        ProgressHUD::showError(shown.text, 1.0);
        break;
    }
    if (shown.posted) NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kLocal, {}, message);
}

// The text decides first: without one the indicator just goes, and the answer is posted only for
// result 200. With a text, 201 shows success and is posted, while any other result, 200 included,
// shows the text as an error and is not posted.
PVAPSetHelper::Shown PVAPSetHelper::shownFor(const QVariantMap& answer) {
    const QString text = Foundation::textOf(answer.value(QStringLiteral("TT")));
    const QString result = Foundation::textOf(answer.value(QStringLiteral("RS")));
    if (text.isEmpty()) return {Shown::Look::Dismissed, {}, result == QLatin1String("200")};
    if (result == QLatin1String("201")) return {Shown::Look::Success, text, true};
    return {Shown::Look::Error, text, false};
}

void PVAPSetHelper::socketDidDisconnect(TcpClient*, const TcpError& error) {
    stopDeadline();
    PVSHAPHelper::saveAPConnectStatus(false);
    // The answer has already been handled and its sender told; only the saved connection status
    // had to change.
    if (m_answered) return;
    if (!error) {
        // Closed without an answer and without a failure to show: its sender is told all the same.
        endMessage(Outcome::NoAnswer);
        return;
    }
    Log::write(QStringLiteral("gateway settings: connection ended: %1").arg(error.text()));
    // Some bytes had arrived, so the indicator goes without the failure text; a connection that
    // failed before any byte ends in fail().
    if (m_reader.size() > 0) {
        // The gateway closed on an answer that never made JSON.
        m_reader.clear();
        ProgressHUD::dismiss(this);
        endMessage(Outcome::NoAnswer);
        return;
    }
    fail();
}

void PVAPSetHelper::readTimedOut() {
    Log::write(QStringLiteral("gateway settings: no answer within %1 s").arg(kReadTimeout));
    m_reader.clear();
    // Emptying the slot makes isWaiting() false before the failure is told.
    slots()->connection.reset();
    fail();
}

void PVAPSetHelper::fail() {
    // On the next turn, unless the person has cancelled the message meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, message = m_message] {
            // If message 4 fails and message 5 starts before this runs, 4 no longer matches and
            // nothing is shown over the new indicator; expect() has already told the sender of 4.
            if (message != m_message || m_cancelled) return;
            if (m_quiet)
                ProgressHUD::dismiss(this);
            else
                ProgressHUD::showError(AppHTTPClient::kFailureText, 1.0);
            endMessage(Outcome::NoAnswer);
        },
        Qt::QueuedConnection);
}

void PVAPSetHelper::stopDeadline() {
    if (m_deadline) {
        // Stopped at once so that it cannot fire for a later message; the object itself is deleted
        // when control returns to the event loop.
        m_deadline->stop();
        m_deadline->deleteLater();
    }
    m_deadline = nullptr;
}
