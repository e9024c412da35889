#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>
#include <QVariantMap>
#include <optional>

class QHostAddress;

// The probe for the current house's gateway on the home network (one for the process,
// sharedInstance), which the link choice runs. A probe sends the discovery datagram
// {"MT":"SCN","UI":<house key>} from a new UDP socket bound to the probe's local port (a failed
// bind is only logged: the socket still sends, from a port the system picks, and receives there)
// to the endpoint table's discovery address and port, and waits 1.5 s for an answer: a datagram
// whose text holds both "MC" and "SCN". Other datagrams (the probe's own broadcast, which comes
// back to a socket on the discovery port) are skipped and do not extend the wait.
//
// The probe's end (didFindApWithMacAddress) sets the link mode: an answer makes it "wifi" (the
// gateway has had its first login: "isAPExist" "1") or "nullAP" (its "DA"."ID" is "NULL" or
// empty: "isAPExist" "0"), stores the answering address as the gateway's "host" and closes a
// connected MQTT link (commands now go over the home network); an answer that is no JSON object
// counts as none. Without an answer the mode becomes "server" when the house is known to have a
// gateway, else it stays. The socket closes when the probe ends; a new probe ends the one under
// way unheard.
class PVAPTypeTester final : public QObject {
    Q_OBJECT
public:
    // Seconds: how long the discovery datagram may take to go out (a UDP datagram goes at once or
    // not at all), and how long the probe waits for an answer.
    static constexpr double kSendTimeout = 1.5;
    static constexpr double kProbeTimeout = 1.5;

    PVAPTypeTester();
    ~PVAPTypeTester() override;

    static PVAPTypeTester* sharedInstance();

    // Starts a probe for the current house that waits `wait` seconds for an answer. The link
    // choice uses the shared tester; a page that probes on its own (the add-gateway page, 1 s)
    // makes a tester of its own, so that neither probe ends the other.
    void testApConnectLocal(double wait = kProbeTimeout);
    // The probe socket's receive callback: one datagram and its sender. Nothing happens when no
    // probe is under way.
    void udpSocketDidReceiveData(const QByteArray& data, const QHostAddress& address);
    // The probe's end with the gateway's answer (its "ip" the sender's address), or without one.
    void didFindApWithMacAddress(const std::optional<QVariantMap>& answer);

    // The answer that ended the last probe ("ip" its sender), or nothing when none came.
    std::optional<QVariantMap> lastAnswer() const { return m_lastAnswer; }

    // The socket of the probe under way; nullptr when none is.
    QUdpSocket* socket() const { return m_socket; }

Q_SIGNALS:
    // The probe ended (after didFindApWithMacAddress has set the link mode).
    void probeEnded(bool answered);

private:
    void endProbe();

    QPointer<QUdpSocket> m_socket;
    QPointer<QTimer> m_timeout;
    std::optional<QVariantMap> m_lastAnswer;
};
