#pragma once

#include "PVFirstPageHelperDelegate.h"
#include "platform/net/TcpClient.h"

#include <QObject>
#include <QPointer>
#include <QString>

// The client of the door modules' Wi-Fi protocol (frames: DoorModuleFrame). A phone on a door
// module's Wi-Fi asks the module which door it serves (the probe) and can open that door, without
// the base server. The app delegate, the door-key pop-up and the Wi-Fi open-door page each keep
// one, with themselves as delegate.
//
// Each request goes over a new TCP connection to the module (the endpoint table's door module
// host and port): the frame is written and one reply is read, each with a 5 s time-out on the
// platform timer. A new request replaces the connection of the one in flight, which then calls
// nothing back. The reply is framed by its own length byte, however TCP cuts or joins the bytes
// (a reply in pieces is read whole; of two replies in one piece the first is the reply): one
// that passes the acceptance test
// goes to the delegate (a door reply to didWiFiRequestReturnWith, a result reply to
// didWiFiReturnWith), then the connection is closed. Failures (a refused connect, a time-out, a
// closed connection, a dropped reply) reach nobody but the log: callers that wait for an answer
// run timers of their own.
class PVFirstPageHelper final : public QObject, private TcpClientDelegate {
    Q_OBJECT
public:
    static constexpr double kTimeoutSeconds = 5;

    explicit PVFirstPageHelper(QObject* parent = nullptr);
    ~PVFirstPageHelper() override;

    // The delegate: a QObject that implements PVFirstPageHelperDelegate; held weakly.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // Sends the probe for the stored user (user id 0 when none); `tag` travels with the write and
    // the read (the app delegate sends 0, the pop-up 1).
    void wifiOpenRequse(long tag);
    // Sends the open request for the door; its tag is the user id as a number.
    void openTheDoor(qint64 doorId);
    // The transport of one request (above).
    void wifiOpenDoorControl(const QByteArray& frame, long tag);
    // Stores under "localDoorMsg" the position (from 0) of the door among the selected village's
    // door rows; 0 when it is not among them.
    void saveOpenRecord(const QString& doorId);
    // Called with the village of a door met over Wi-Fi; it has no effect.
    void changCommunityWiFiOpenDoor(const QString& villageId);

    // The connection of the request in flight (or of the last one); none before the first.
    TcpClient* asyncSocket() const { return m_asyncSocket; }

private:
    void socketDidConnectToHost(TcpClient* sock, const QString& host, quint16 port) override;
    void socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) override;
    void socketDidDisconnect(TcpClient* sock, const TcpError& error) override;

    QPointer<QObject> m_delegate;
    QPointer<TcpClient> m_asyncSocket;
};
