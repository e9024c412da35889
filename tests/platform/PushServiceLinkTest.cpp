#include "platform/services/PushServiceLink.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstddef>

// Allocations that fail on demand, as they do when the process has reached its address-space
// limit: while armed on a thread, every malloc or realloc of that thread asking for at least the
// armed size finds no memory (Qt's containers then throw std::bad_alloc). The process's own
// allocator stays the C library's. AddressSanitizer brings its own allocator, which this must not
// stand in front of.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NW_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(NW_ADDRESS_SANITIZER)
#define NW_FAILING_ALLOCATIONS 0
#else
#define NW_FAILING_ALLOCATIONS 1
namespace {
thread_local std::size_t t_failFrom = 0; // 0: nothing fails
} // namespace
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);
extern "C" void* malloc(std::size_t size) {
    if (t_failFrom && size >= t_failFrom) return nullptr;
    return __libc_malloc(size);
}
extern "C" void* realloc(void* pointer, std::size_t size) {
    if (t_failFrom && size >= t_failFrom) return nullptr;
    return __libc_realloc(pointer, size);
}
#endif

namespace {
// While it lives, allocations of `bytes` or more on this thread fail.
class FailingAllocations final {
public:
    explicit FailingAllocations(std::size_t bytes) {
#if NW_FAILING_ALLOCATIONS
        t_failFrom = bytes;
#else
        Q_UNUSED(bytes);
#endif
    }
    ~FailingAllocations() {
#if NW_FAILING_ALLOCATIONS
        t_failFrom = 0;
#endif
    }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};
} // namespace

// The link to the push service over a real loopback connection: it says "listen", then takes one
// JSON object a line, whatever pieces the lines come in; a line that is no JSON object is skipped,
// and so is a line past the longest one taken, which the link lets go as it comes in place of
// holding it (a service that sends a line without end costs no memory).
class PushServiceLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        QVERIFY(m_service.listen(QHostAddress::LocalHost));
        qputenv(PushServiceLink::EnvironmentVariable,
                QByteArray("127.0.0.1:") + QByteArray::number(m_service.serverPort()));
    }
    void cleanup() {
        qunsetenv(PushServiceLink::EnvironmentVariable);
        m_service.close();
    }

    void linesInPiecesAndLinesSkipped() {
        PushServiceLink link;
        QSignalSpy payloads(&link, &PushServiceLink::payloadReceived);
        QVERIFY(link.open());
        QTRY_VERIFY(m_service.hasPendingConnections());
        QTcpSocket* app = m_service.nextPendingConnection();
        QByteArray said;
        QTRY_VERIFY2((said += app->readAll()) == "listen\n", said.constData());

        LogCapture log("nestwick.push");
        app->write("{\"type\":\"9\",\"aps\":{\"alert\":\"烟雾");
        app->write("报警\"}}\r\n\nnot json\n");
        // A line four times the longest taken, in pieces, then one that is taken again.
        const QByteArray piece(PushServiceLink::Reader::kMaxLineBytes, 'x');
        for (int i = 0; i < 4; ++i)
            app->write(piece);
        app->write("\n{\"type\":\"0\"}\n");
        QTRY_COMPARE(payloads.size(), 2);
        QCOMPARE(payloads.at(0).at(0).toMap(),
                 (QVariantMap{{"type", "9"}, {"aps", QVariantMap{{"alert", "烟雾报警"}}}}));
        QCOMPARE(payloads.at(1).at(0).toMap(), (QVariantMap{{"type", "0"}}));
        QCOMPARE(log.lines(),
                 (QStringList{"push service: skipped a message that is no JSON object",
                              QStringLiteral("push service: skipped a message longer than %1 bytes")
                                  .arg(PushServiceLink::Reader::kMaxLineBytes)}));
    }

    // What the reader keeps of a line under way stays within the limit however long the line.
    void aLineWithoutEndIsNotKept() {
        PushServiceLink::Reader reader;
        const QByteArray piece(10000, 'x');
        for (int i = 0; i < 100; ++i) {
            QVERIFY(reader.append(piece).isEmpty());
            QVERIFY(reader.pending() <= PushServiceLink::Reader::kMaxLineBytes);
        }
        QCOMPARE(reader.pending(), 0);
        QCOMPARE(reader.append("\n{\"type\":\"1\"}\n"), (QList<QVariantMap>{QVariantMap{{"type", "1"}}}));
    }

    // A message whose line finds no memory while it is read is dropped with a log line; the link
    // reads on, and the next message arrives.
    void aMessageWithoutMemoryIsDropped() {
#if !NW_FAILING_ALLOCATIONS
        QSKIP("AddressSanitizer's allocator cannot be made to fail on demand");
#endif
        PushServiceLink link;
        QSignalSpy payloads(&link, &PushServiceLink::payloadReceived);
        QVERIFY(link.open());
        QTRY_VERIFY(m_service.hasPendingConnections());
        QTcpSocket* app = m_service.nextPendingConnection();
        QByteArray said;
        QTRY_VERIFY2((said += app->readAll()) == "listen\n", said.constData());

        // A message three times the piece the link reads at a time (and within the longest line
        // taken), whose line can grow no larger than two pieces; then a small one.
        const qsizetype failFrom = 2 * PushServiceLink::kReadPieceBytes;
        QVERIFY(3 * PushServiceLink::kReadPieceBytes < PushServiceLink::Reader::kMaxLineBytes);
        const QByteArray big = "{\"type\":\"9\",\"aps\":{\"alert\":\"" +
                               QByteArray(3 * PushServiceLink::kReadPieceBytes, 'x') + "\"}}\n";
        app->write(big + "{\"type\":\"0\"}\n");
        // Sent before allocations fail: only the link's reading meets the failures.
        while (app->bytesToWrite() > 0)
            QVERIFY(app->waitForBytesWritten(5000));

        LogCapture log("nestwick.push");
        {
            const FailingAllocations noMemory{std::size_t(failFrom)};
            QTRY_COMPARE(payloads.size(), 1);
        }
        QCOMPARE(payloads.at(0).at(0).toMap(), (QVariantMap{{"type", "0"}}));
        QCOMPARE(log.lines(), QStringList{"push service: a message dropped: no memory to read it"});
        // Memory back, the next message of that size is taken.
        app->write(big);
        QTRY_COMPARE(payloads.size(), 2);
        QCOMPARE(payloads.at(1).at(0).toMap().value("type"), QVariant("9"));
    }

private:
    QTcpServer m_service;
};

NW_TEST(PushServiceLinkTest)
#include "PushServiceLinkTest.moc"
