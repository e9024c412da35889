#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <thread>

// A broker on 127.0.0.1 that speaks just enough MQTT 3.1 to hand its first client a publish of
// `longSize` bytes and then a short one (QoS 0, on `topic`): it answers the CONNECT, sends the long
// payload as it goes from a small buffer (holding none of it, so that the process's peak memory is
// the client's), then the short one, and keeps the connection until the client or its owner ends
// it. It runs on a thread of its own and never blocks for long.
class LongPublishBroker final {
public:
    LongPublishBroker(const QString& topic, qint64 longSize, const QByteArray& shortPayload);
    ~LongPublishBroker();
    LongPublishBroker(const LongPublishBroker&) = delete;
    LongPublishBroker& operator=(const LongPublishBroker&) = delete;

    // 0 when it could not listen.
    quint16 port() const { return m_port; }
    qint64 sent() const { return m_sent; }

private:
    // Waits up to 100 ms for the socket to be ready; false once the owner ends it.
    bool ready(int fd, short events);
    bool sendAll(int fd, const char* data, qint64 size);
    QByteArray publishHeader(qint64 payloadSize) const;
    void serve(qint64 longSize, const QByteArray& shortPayload);

    QByteArray m_topic;
    int m_listener;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

// The process's memory as Linux counts it, for what a long message costs.
namespace ProcessMemory {
// The resident memory now ("VmRSS:") or at its peak ("VmHWM:"), in bytes; -1 when unknown.
qint64 residentBytes(const char* field);
// The peak is counted again from now ("5" to clear_refs); false when it cannot be.
bool resetPeak();
} // namespace ProcessMemory
