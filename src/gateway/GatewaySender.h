#pragma once

#include "GatewayAnswerReader.h"
#include "platform/net/TcpClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

struct Notification;

// Sends the gateway's commands and keeps the one wait for an answer (one, owned by PVSHCommonMSg).
//
// Sending: over the MQTT link (the app delegate's sendData(text, againSend)) when the link mode is
// "server", else over a new TCP connection to the gateway's stored address ("host") on the
// gateway's command port. The app delegate's reSendMsgTimer is the one reply timer: when it fires
// before an answer, "Local" carries {"MT":"NoAPReply"}. An answer read over TCP is handed on
// (answered(), which the listener posts as "Local"). The timer stops when a whole answer has come
// (or one was dropped for its tag or the cancel flag): an answer that never becomes JSON ends in
// NoAPReply like no answer at all. Each command is a wait of its own (see "waits" below): its
// NoAPReply names it, a cancel covers it alone, and its text, kept pending while the MQTT link is
// down, goes with it when its time runs out. When the link changes under a command whose answer is
// awaited, a command that only reads (or never went out) goes again on the new link within a wait
// of the full reply time; the wait keeps its number.
//
// A command's connection lasts no longer than its wait: it is closed once its answer is whole or
// dropped, when the reply timer ends the wait, when the wait is given up (stopReplyTimer(false)),
// and when the next command is sent; bytes that cannot become an answer (GatewayAnswerReader: no
// JSON object, or longer than its limit) close it at once, and the wait runs out.
class GatewaySender final : public QObject, public TcpClientDelegate {
    Q_OBJECT
public:
    // Seconds: the LAN time-out, the server time-out at start.
    static constexpr int kWifiTimeout = 2;
    static constexpr int kDefaultServerTimeout = 5;
    // The tag of every command's write and read.
    static constexpr long kCommandTag = 1;
    static constexpr int kReadBufferCapacity = 4096;

    explicit GatewaySender(QObject* parent = nullptr);
    ~GatewaySender() override;

    // Sends a command's text over the current link and (re)starts the one reply timer: without a
    // network nothing is sent ("网络异常，请稍后再试") and NoAPReply follows on the next turn.
    void sendDataWith(const QString& text, long tag, int serverTimeout, int wifiTimeout);

    // A request as handed to a sender (this one, the room-by-room loader's): its text, the tag
    // of its write and read, and how long its answer is awaited on each link (seconds).
    struct Request {
        QString text;
        long tag = kCommandTag;
        int serverTimeout = kDefaultServerTimeout;
        int wifiTimeout = kWifiTimeout;
    };
    // Sends the request over the link of now: nothing without a network (the status message
    // "网络异常，请稍后再试"), through the MQTT link when the link mode is "server", else by
    // `sendAtHome` (a TCP connection of the sender's own). Answers how long its answer is awaited
    // on the link taken (0 without a network). Main thread.
    static int sendOnLink(const Request& request, const std::function<void()>& sendAtHome);
    // Whether the request of `wait`, sent for the house `houseKey` over the link mode `sentOn`, is
    // to go again on the link of now: the link has changed since, its answer is still awaited
    // (the latest wait, open, not cancelled) and its house is still the current one. Its answer
    // would come on the link it left, which the link choice closes.
    bool awaitedOnAnotherLink(quint64 wait, const QString& houseKey, const QString& sentOn);
    // Writes the text over a new TCP connection to the gateway's address and reads the answer.
    void sendAsyncWithMsg(const QString& text, long tag, int timeout);
    // The reply timer's action: stops it and posts "Local" {"MT":"NoAPReply"}.
    void reSendTimeMsg();

    // --- waits ---
    //
    // Every request (a command of this sender, a room of the room-by-room loader) opens a wait,
    // numbered from 1, which lasts until its answer is taken or its time runs out; the next
    // request replaces it. The NoAPReply that ends a command's wait carries the wait's number as
    // the notification's object (none when the person had cancelled that wait), so a page tells
    // the end of its own command's wait from another's (endsWait).

    // Opens the wait of a request whose text went out (or was kept pending on the MQTT link);
    // ends any wait before it, and its cancel. The control whose tap sent the request takes no
    // tap until the wait ends (or is cancelled). Main thread.
    quint64 openWait(const QString& text);
    // The request's answer was taken: its wait ends (nothing when a later one replaced it).
    void answerWait(quint64 wait);
    // The request's time ran out: its wait ends, and its text, when the MQTT link still keeps it
    // pending, is dropped: a command the person was told had failed never runs later.
    void timeOutWait(quint64 wait);
    // The number of the latest wait (0 before the first request) and whether it is still open.
    quint64 currentWait() const { return m_wait; }
    bool isWaiting() const { return m_waitOpen; }
    // Whether the notification is the NoAPReply that ended `wait`, a wait the person did not
    // cancel.
    static bool endsWait(const Notification& notification, quint64 wait);
    // The busy indicator's showing (ProgressHUD::showing()) put up for the next command
    // (sendDataWith): when that command's wait ends, answered or not, the showing ends with it
    // unless something has replaced it by then (the page that heard the answer told it), so an
    // answer that comes after its page stopped listening never leaves "请稍后..." up for good.
    void setIndicatorOfNextWait(quint64 showing);
    // Stops the one reply timer: an answer came and the command's wait ends; or, `answered`
    // false, the wait is given up (the house chooser's new house): its command, when still
    // pending, is dropped, and its connection closed.
    void stopReplyTimer(bool answered = true);

    // The person cancelled the wait under way: its answers are dropped until it ends (its time
    // runs out or the next request replaces it). Nothing is cancelled while no wait is open.
    // Read by the MQTT link's own thread.
    void setRequestTimeOut(bool cancelled);
    bool getRequestTimeOut() const { return m_requestTimeOut.load(); }
    // Seconds the server link waits for an answer; set by the MQTT link's own thread.
    void setServerTimeOut(int seconds) { m_serverTimeOut.store(seconds); }
    int getServerTimeOut() const { return m_serverTimeOut.load(); }

    // The connection of the latest local send (nullptr before the first).
    TcpClient* asyncSocket() const { return m_asyncSocket.get(); }

    // TcpClientDelegate, on the main thread.
    void socketDidConnectToHost(TcpClient* sock, const QString& host, quint16 port) override;
    void socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) override;
    void socketDidDisconnect(TcpClient* sock, const TcpError& error) override;

Q_SIGNALS:
    // A whole answer of the house of now came over the command's TCP connection; its wait has
    // ended.
    void answered(const QVariantMap& answer);

private:
    // Sends the latest command over the link of now and (re)starts the reply timer for it.
    void transmit();
    // The link changed (CurrentHouse): the command whose answer is awaited goes again on the new
    // link when it only reads, or when it never went out (kept pending for the MQTT link); a
    // command that changed something runs its wait out on the link it took.
    void followLink();
    // Closes the connection of the latest local send (its answer goes unheard) and forgets what
    // it had gathered.
    void closeConnection();
    // Ends the latest wait's hold on the control whose tap sent it, and its busy indicator.
    void endWaitHold();

    std::atomic<bool> m_requestTimeOut{false};
    quint64 m_wait = 0;
    bool m_waitOpen = false;
    // Lives while the latest wait is open: the control whose tap sent its command is held until
    // then (ActivationGuard).
    QPointer<QObject> m_waitHold;
    quint64 m_nextIndicator = 0; // setIndicatorOfNextWait()
    quint64 m_waitIndicator = 0; // the latest wait's
    QString m_waitText;
    // The wait of the sender's own command, which the one reply timer counts, and the key of the
    // house it went out for.
    quint64 m_commandWait = 0;
    QString m_commandHouse;
    // The latest command as it was handed over, and the link it went out on.
    Request m_command;
    QString m_commandLink;
    std::atomic<int> m_serverTimeOut{kDefaultServerTimeout};
    GatewayAnswerReader m_answerReader{kReadBufferCapacity};
    std::unique_ptr<TcpClient> m_asyncSocket;
};
