#pragma once

#include "GatewayAnswerReader.h"
#include "platform/net/TcpClient.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class QTimer;

// The gateway's administration channel, which the gateway settings pages use: one JSON message
// over a TCP connection of its own straight to the gateway's address at the command port, one
// answer back. It ignores the link mode, the MQTT link, the reply timer and the cancel flag.
//
// Two app-wide slots: shared() is the helper the settings pages use (the settings login and the
// menu each put a new one in when they load); the connection slot holds the one connection, which
// every message replaces (an answer still due on the replaced one is lost, silently).
//
// Every message shows the busy indicator "请稍后..." as it goes out; its cancel ends that message
// only (cancel()): the connection closes, and nothing more of the message is shown or posted. The
// cancel of the codec's commands (PVSHCommonMSg::setRequestTimeOut) is not this channel's.
//
// A message's connection has no connect or write time-out; its answer is collected until it
// makes one JSON value, for at most kReadTimeout seconds from the send and no longer than
// GatewayAnswerReader::kMaxBytes. A decoded answer object is
// shown and posted by its "TT" and "RS":
//   no "TT" (or an empty one), "RS" "200": the busy indicator dismissed; posted as "Local";
//   no "TT", another "RS": dismissed; not posted;
//   a "TT", "RS" "201": the text in the success look for 1 s; posted as "Local";
//   a "TT", another "RS" ("200" included): the text in the error look for 1 s; not posted.
// "Local" has no object; its user info is the whole answer. An answer that decodes to no object
// or grows too long (its connection closed then), or an answer the gateway closes before it
// decodes, only dismisses the busy indicator. Any other
// end before an answer (a connect that cannot start, a refused or dropped connection, the time-out)
// shows kFailureText in the error look for 1 s.
//
// A sender may be told how its message ended (Ended), once and on a later turn: answered (the
// decoded answer object, whatever its "RS"); no answer (not delivered, closed or timed out, no JSON,
// or replaced by a later message); or cancelled by the person.
//
// Values typed by people (passwords, Wi-Fi names) are written as JSON strings, escaped.
class PVAPSetHelper final : public QObject, public TcpClientDelegate {
    Q_OBJECT
public:
    static inline const QString kLogin = QStringLiteral("GRC");
    static inline const QString kFactoryReset = QStringLiteral("RTF");
    static inline const QString kReboot = QStringLiteral("RBT");
    static inline const QString kUnbind = QStringLiteral("UNB");
    static inline const QString kSettings = QStringLiteral("MRC");
    static constexpr double kReadTimeout = 5;
    static constexpr long kTag = 1;

    enum class Outcome { Answered, NoAnswer, Cancelled };
    using Ended = std::function<void(Outcome outcome, const QVariantMap& answer)>;

    explicit PVAPSetHelper(QObject* parent = nullptr);
    ~PVAPSetHelper() override;

    // The helper in the app-wide slot (nullptr before a page put one in).
    static PVAPSetHelper* shared();
    // Puts a new helper into the slot (the one before goes) and returns it.
    static PVAPSetHelper* installShared();
    // The connection of the latest message (nullptr before the first).
    static TcpClient* connection();
    // GRC, RTF, RBT or UNB: {"MT":type,"PW":password,"UI":house key}.
    void apsetRestart(const QString& type, const QString& userPassWd, const QString& userId,
                      const QString& tcpIP, Ended ended = {});
    // MRC from the fragments of PVSHCommonMSg (setAPGetWanData, ...). Without a WAN fragment (a
    // connection type the gateway does not define) nothing is sent and kFailureText is shown.
    void apsetNetWork(const QString& userId, const QString& userPassWd, const QString& wanSet,
                      const QString& lanSet, const QString& wlanSet, const QString& userNewPassWd,
                      const QString& dateSet, const QString& tcpIP, Ended ended = {});
    // The settings login (GRC) of a page that reads the gateway's settings again: its busy
    // indicator and cancel as every message's, but its answer is neither shown nor posted, and no
    // failure text is shown; `ended` tells it all.
    void readSettings(const QString& userPassWd, const QString& userId, const QString& tcpIP, Ended ended);

    // The message texts.
    static QString restartText(const QString& type, const QString& userPassWd, const QString& userId);
    static QString netWorkText(const QString& userId, const QString& userPassWd, const QString& wanSet,
                               const QString& lanSet, const QString& wlanSet, const QString& userNewPassWd,
                               const QString& dateSet);

    // How a decoded answer is shown (see above): the busy indicator dismissed (no text), or the
    // text in the success or the error look; and whether it is posted as "Local".
    struct Shown {
        enum class Look { Dismissed, Success, Error };
        Look look = Look::Dismissed;
        QString text;
        bool posted = false;
    };
    static Shown shownFor(const QVariantMap& answer);

    // True from a message until its connection ends (answered, cancelled or not).
    bool isWaiting() const;
    // The person gave up waiting for `message`: its connection closes and its time-out stops;
    // neither its answer nor its failure is shown or posted. Nothing when a later message has
    // replaced it.
    void cancel(quint64 message);

    // TcpClientDelegate, on the main thread.
    void socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) override;
    void socketDidDisconnect(TcpClient* sock, const TcpError& error) override;

private:
    void send(const QString& type, const QString& text, const QString& tcpIP);
    // A new message's number, and its busy indicator with the cancel of that message.
    void startMessage();
    // The message about to go is told to `ended`; the one before, if still untold, ended unanswered.
    void expect(Ended ended, bool quiet);
    // Tells the message's sender how it ended, on the next turn (it may send the next message).
    void endMessage(Outcome outcome, const QVariantMap& answer = {});
    void answer(const QVariantMap& message);
    void readTimedOut();
    // The connection ended before an answer: the message, on the next turn.
    void fail();
    void stopDeadline();

    GatewayAnswerReader m_reader;
    quint64 m_message = 0;
    bool m_cancelled = false;
    bool m_answered = false;
    bool m_quiet = false;
    Ended m_ended;
    QPointer<QTimer> m_deadline;
};
