/*
 * Plays an MQTT broker for a single client on loopback: it acknowledges the connect, sends a
 * PUBLISH of a chosen size and then a short one, and reads until the client leaves. The
 * constructor binds the port and starts a thread that runs the whole exchange; the destructor
 * raises a stop flag, which every wait checks, and joins the thread. The long payload goes out
 * from one fixed buffer, so its size adds nothing to the memory figures that the functions at the
 * end read.
 */
#include "sim/broker/LongPublishBroker.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LongPublishBroker::LongPublishBroker(const QString& topic, qint64 longSize, const QByteArray& shortPayload)
    : m_topic(topic.toUtf8())
    , m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address asks for port 0, so the system picks a free one and getsockname() writes it
    // back. On failure no thread starts.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 1) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, longSize, shortPayload] { serve(longSize, shortPayload); });
}

LongPublishBroker::~LongPublishBroker() {
    // Set before the join: ready() sees it within about 100 ms, its poll timeout.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    ::close(m_listener);
}

bool LongPublishBroker::ready(int fd, short events) {
    pollfd entry{fd, events, 0};
    while (!m_stop)
        if (::poll(&entry, 1, 100) > 0) return true;
    return false;
}

bool LongPublishBroker::sendAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        if (!ready(fd, POLLOUT)) return false;
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
        m_sent += n;
    }
    return true;
}

QByteArray LongPublishBroker::publishHeader(qint64 payloadSize) const {
    QByteArray header(1, char(0x30)); // PUBLISH, QoS 0
    // The remaining length takes 7 bits per byte, lowest first, with the high bit set while more
    // follow: 321 becomes 0xC1 0x02. The 2 counts the topic's length field.
    for (qint64 remaining = 2 + m_topic.size() + payloadSize;;) {
        const char digit = char(remaining % 128);
        remaining /= 128;
        header += remaining > 0 ? char(digit | 0x80) : digit;
        if (remaining == 0) break;
    }
    return header + char(m_topic.size() >> 8) + char(m_topic.size() & 0xff) + m_topic;
}

void LongPublishBroker::serve(qint64 longSize, const QByteArray& shortPayload) {
    if (!ready(m_listener, POLLIN)) return;
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    char buffer[64 * 1024];
    // The CONNECT, read whole enough: its packet is far shorter than the buffer.
    if (ready(fd, POLLIN) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
        const char connack[] = {0x20, 0x02, 0x00, 0x00};
        QByteArray header = publishHeader(longSize);
        bool ok = sendAll(fd, connack, sizeof connack) && sendAll(fd, header.constData(), header.size());
        std::memset(buffer, 'x', sizeof buffer);
        // The last chunk is cut to what is left: 100000 bytes go out as 65536 and 34464.
        for (qint64 left = longSize; ok && left > 0; left -= qint64(sizeof buffer))
            ok = sendAll(fd, buffer, std::min<qint64>(left, sizeof buffer));
        header = publishHeader(shortPayload.size()) + shortPayload;
        if (ok) sendAll(fd, header.constData(), header.size());
        // Until the client goes (or the owner ends it): what it sends is read and let go.
        while (ready(fd, POLLIN) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }
    ::close(fd);
}

namespace ProcessMemory {

qint64 residentBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // The field needs its colon: "VmRSS:" on a line with 2048 kB gives 2097152.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Writing 5 makes Linux reset the peak resident size (VmHWM) to the current one.
bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace ProcessMemory
