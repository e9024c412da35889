#include "GatewaySender.h"

#include "GatewayCodec.h"
#include "GatewayCommand.h"
#include "GatewayHouse.h"
#include "GatewayListener.h"
#include "PVSHAPHelper.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResidentCancel.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "ui/StatusMessage.h"

#include <optional>

GatewaySender::GatewaySender(QObject* parent)
    : QObject(parent) {
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::CurrentHouseChanged,
                                                     [this](const Notification&) { followLink(); });
}

GatewaySender::~GatewaySender() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void GatewaySender::sendDataWith(const QString& text, long tag, int serverTimeout, int wifiTimeout) {
    // An act goes out only as its page's begun act.
    GatewayCommand::checkAct(text);
    // The connection of the command before goes with its wait, whatever link this one takes.
    closeConnection();
    // The wait of this command; it ends any before it, and the cancel of one.
    m_commandWait = openWait(text);
    m_commandHouse = GatewayHouse::key();
    m_command = {text, tag, serverTimeout, wifiTimeout};
    // The indicator put up for this command, when it still shows, goes with its wait.
    m_waitIndicator = std::exchange(m_nextIndicator, 0);
    if (m_waitIndicator != ProgressHUD::showing()) m_waitIndicator = 0;
    transmit();
}

void GatewaySender::transmit() {
    PVAppDelegate* app = PVAppDelegate::shared();
    m_commandLink = app->serverOrWifi();
    const int interval = sendOnLink(
        m_command, [this] { sendAsyncWithMsg(m_command.text, m_command.tag, m_command.wifiTimeout); });
    // A new command always replaces the wait of the one before.
    app->invalidateReSendMsgTimer();
    app->setReSendMsgTimer(Timer::answerTimer(interval, true, this, [this] { reSendTimeMsg(); }));
}

int GatewaySender::sendOnLink(const Request& request, const std::function<void()>& sendAtHome) {
    PVAppDelegate* app = PVAppDelegate::shared();
    if (app->noNetWork()) {
        // Nothing is sent; the wait ends on the next turn.
        StatusMessage::show(AppHTTPClient::kFailureText);
        return 0;
    }
    if (app->serverOrWifi() == PVAppDelegate::kLinkServer) {
        app->sendData(request.text, false);
        return request.serverTimeout;
    }
    sendAtHome();
    return request.wifiTimeout;
}

bool GatewaySender::awaitedOnAnotherLink(quint64 wait, const QString& houseKey, const QString& sentOn) {
    return sentOn != PVAppDelegate::shared()->serverOrWifi() && m_waitOpen && wait == m_wait &&
           !m_requestTimeOut.load() && houseKey == GatewayHouse::key();
}

void GatewaySender::followLink() {
    if (!awaitedOnAnotherLink(m_commandWait, m_commandHouse, m_commandLink)) return;
    PVAppDelegate* app = PVAppDelegate::shared();
    const bool pending = !m_command.text.isEmpty() && app->sendData() == m_command.text;
    // A command that changed something at the gateway goes once; one still kept pending never
    // went out.
    if (!pending && !GatewayCommand::isRead(m_command.text)) return;
    Log::write(
        QStringLiteral("smart-home link changed to %1: the command goes again").arg(app->serverOrWifi()));
    if (pending) app->setSendData(QString());
    closeConnection();
    transmit();
}

void GatewaySender::sendAsyncWithMsg(const QString& text, long tag, int timeout) {
    // The connection of the previous send goes with its answer, unheard.
    m_asyncSocket = std::make_unique<TcpClient>(this);
    TcpError error;
    if (!m_asyncSocket->connectToHost(PVSHAPHelper::getHost(),
                                      EndpointTable::port(EndpointTable::Port::GatewayCommand), &error))
        Log::write(QStringLiteral("Unable to connect to due to invalid configuration: %1").arg(error.text()));
    m_answerReader.clear();
    m_asyncSocket->writeData(GatewayCodec::encode(text), timeout, tag);
    m_asyncSocket->readData(-1, tag);
}

void GatewaySender::reSendTimeMsg() {
    PVAppDelegate::shared()->invalidateReSendMsgTimer();
    // The wait is over: an answer still under way on its connection is not heard.
    closeConnection();
    // A cancelled wait's end is nobody's: the page that waited has said so already. The pages still
    // hear it (to stop waiting), as a cancel, which tells no failure (ResidentCancel).
    const quint64 wait = m_commandWait;
    const bool cancelled = wait == m_wait && m_requestTimeOut.load();
    const QVariant owner = cancelled ? QVariant() : QVariant(wait);
    timeOutWait(wait);
    std::optional<ResidentCancel::Delivery> asCancel;
    if (cancelled) asCancel.emplace();
    NotificationCenter::defaultCenter()->post(GatewayListener::kLocal, owner,
                                              {{QStringLiteral("MT"), QStringLiteral("NoAPReply")}});
}

// --- waits ---------------------------------------------------------------------------------------

quint64 GatewaySender::openWait(const QString& text) {
    endWaitHold();
    m_waitOpen = true;
    m_waitText = text;
    m_requestTimeOut.store(false);
    m_waitHold = new QObject(this);
    // The control whose tap sent the request takes no tap until its wait ends.
    ActivationGuard::holdCurrent(m_waitHold);
    return ++m_wait;
}

void GatewaySender::answerWait(quint64 wait) {
    if (wait != m_wait || !m_waitOpen) return;
    m_waitOpen = false;
    m_waitText.clear();
    m_requestTimeOut.store(false);
    endWaitHold();
}

void GatewaySender::endWaitHold() {
    delete m_waitHold.data();
    // After whatever the answer (or the NoAPReply) sets off for the pages that listen.
    if (const quint64 showing = std::exchange(m_waitIndicator, 0))
        QMetaObject::invokeMethod(
            this, [showing] { ProgressHUD::dismissShowing(showing); }, Qt::QueuedConnection);
}

void GatewaySender::setIndicatorOfNextWait(quint64 showing) {
    m_nextIndicator = showing;
}

void GatewaySender::timeOutWait(quint64 wait) {
    if (wait != m_wait || !m_waitOpen) return;
    PVAppDelegate* app = PVAppDelegate::shared();
    if (!m_waitText.isEmpty() && app->sendData() == m_waitText) app->setSendData(QString());
    answerWait(wait);
}

bool GatewaySender::endsWait(const Notification& notification, quint64 wait) {
    return wait != 0 &&
           Foundation::textOf(notification.userInfo.value(QStringLiteral("MT"))) ==
               QLatin1String("NoAPReply") &&
           notification.object.isValid() && notification.object.toULongLong() == wait;
}

void GatewaySender::stopReplyTimer(bool answered) {
    PVAppDelegate::shared()->invalidateReSendMsgTimer();
    if (answered) {
        answerWait(m_commandWait);
    } else {
        closeConnection();
        timeOutWait(m_commandWait);
    }
}

void GatewaySender::setRequestTimeOut(bool cancelled) {
    m_requestTimeOut.store(cancelled && m_waitOpen);
    // A cancelled wait holds no control any more: the person may try again.
    if (cancelled) delete m_waitHold.data();
}

// --- the local connection ------------------------------------------------------------------------

void GatewaySender::socketDidConnectToHost(TcpClient*, const QString&, quint16) {
    Log::write(QStringLiteral("Cool, I'm connected! That was easy."));
}

void GatewaySender::socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) {
    if (tag != kCommandTag || getRequestTimeOut()) {
        // Dropped: the page that cancelled its wait has said so already; the wait ends here, and
        // its connection with it.
        closeConnection();
        stopReplyTimer();
        return;
    }
    switch (m_answerReader.append(data)) {
    case GatewayAnswerReader::State::Reading:
        // Not all of it yet: the reply timer keeps running, so an answer that never completes
        // ends in NoAPReply.
        sock->readData(-1, kCommandTag);
        return;
    case GatewayAnswerReader::State::Refused:
        // Nothing can come of the rest: the reply timer ends the wait.
        Log::write(QStringLiteral("gateway answer dropped: %1").arg(m_answerReader.refusal()));
        closeConnection();
        return;
    case GatewayAnswerReader::State::Whole:
        break;
    }
    const QVariantMap answer = m_answerReader.answer();
    closeConnection();
    if (!GatewayHouse::answersCurrent(m_commandHouse)) {
        // The command was for the house before: its answer is no answer for the one now, and the
        // wait is given up as at a change of house. (Before the first command the house is not
        // known: what is read then is read as it always was.)
        Log::write(QStringLiteral("gateway answer for the house before dropped"));
        stopReplyTimer(false);
        return;
    }
    // Once per answer, its secrets masked.
    Log::write(QStringLiteral("gateway answer: %1").arg(GatewayCodec::logForm(answer)));
    stopReplyTimer();
    Q_EMIT answered(answer);
}

void GatewaySender::closeConnection() {
    if (m_asyncSocket) m_asyncSocket->disconnect();
    m_answerReader.clear();
}

void GatewaySender::socketDidDisconnect(TcpClient*, const TcpError& error) {
    // The pages learn of a failed send from the reply timer.
    Log::write(QStringLiteral("error:%1").arg(error ? error.text() : QStringLiteral("none")));
}
