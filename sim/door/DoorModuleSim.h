#pragma once

#include "sim/SimServerPort.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QTcpSocket;

// A door controller's Wi-Fi module on 127.0.0.1, for tests and the sandbox. It reads each request
// frame as the module does (byte 1 plus 2 bytes), on any number of connections at once, records
// it, and answers in one write:
// - a probe (C1) with the door it serves:  00 0A cc D1 u0 u1 u2 u3 00 00 HI LO
// - an open request (C5) with the result: 00 07 cc C5 u0 u1 u2 u3 01 (00 for another door)
// where u0-u3 echo the request's user id field and cc is the reply's check byte (its kind XOR
// every byte after it). A frame with a wrong check byte is recorded and left unanswered.
//
// On request it misbehaves as a module may (setBehaviour), answers late (setDelay), refuses
// connections (setRefusing) or, serving no door, closes every connection unanswered (no module
// in reach).
class DoorModuleSim final : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Answer,            // the reply above
        Silent,            // never answers; the connection stays open until the client goes
        CloseUnanswered,   // closes the connection after reading the frame
        WrongCheckByte,    // the reply's check byte is wrong
        OtherUser,         // the reply echoes another user's id
        WrongLength,       // the reply's length byte is one too many
        TwoWrites,         // the reply in two writes, 200 ms apart
        Short,             // only the first 7 bytes of the reply
        NotOpened,         // an open request's result with byte 8 = 0
        NineByteDoorReply, // to any request: 00 07 cc D1 u0 u1 u2 u3 01
    };

    // One request as the module read it.
    struct Frame {
        quint8 command = 0;
        quint32 userId = 0;            // bytes 4-7, least significant first
        std::optional<quint32> doorId; // an open request's bytes 8-11, most significant first
        bool checkByteRight = false;   // byte 2 is the XOR of byte 3 and every byte after it
        QByteArray bytes;
    };

    explicit DoorModuleSim(QObject* parent = nullptr);
    ~DoorModuleSim() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.port(); }

    // The door it serves; none: no module in reach.
    std::optional<quint32> doorId() const { return m_doorId; }
    void setDoorId(std::optional<quint32> doorId) { m_doorId = doorId; }
    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    // Answers (or closes) this long after the frame arrived.
    void setDelay(int ms) { m_delayMs = ms; }
    // Refusing: stops listening, so connects are refused; then listens on the same port again.
    bool setRefusing(bool refusing);
    // Never accepting: a connect gets no answer at all (not even a refusal) and never completes
    // (SimServerPort::listenWithoutAccepting).
    bool setNeverAccepting();
    // Writes a line for every frame (the sandbox's log).
    void setLogging(bool logging) { m_logging = logging; }

    QList<Frame> frames() const { return m_frames; }
    // Runs a local event loop until `count` frames are recorded or the time is up.
    bool waitForFrames(int count, int timeoutMs = 5000);
    int connectionsAccepted() const { return m_accepted; }
    int openConnections() const { return int(m_connections.size()); }

    // The module's reading of a complete request.
    static Frame parse(const QByteArray& bytes);
    // The commands it answers, by their byte in hexadecimal ("C1" the probe, "C5" the opening),
    // each with whether it changes what the door keeps (an opening) or only reads it.
    static const QHash<QString, bool>& commands();
    // The reply the module gives to a frame in the current behaviour; empty for none.
    QByteArray replyTo(const Frame& frame) const;

Q_SIGNALS:
    void frameReceived(const DoorModuleSim::Frame& frame);

private:
    void accept(QTcpSocket* socket);
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Frame& frame);
    void log(const Frame& frame, const QString& what) const;

    SimServerPort m_server{this, [this](QTcpSocket* socket) { accept(socket); }};
    std::optional<quint32> m_doorId;
    Behaviour m_behaviour = Behaviour::Answer;
    int m_delayMs = 0;
    bool m_logging = false;
    QList<Frame> m_frames;
    QList<QTcpSocket*> m_connections;
    int m_accepted = 0;
};
