// One MQTT publish far past the client's payload limit, as a broker could send one (a packet
// holds up to 256 MiB less a byte, topic included): what the process holds while libmosquitto
// reads it. The broker sends it from a small buffer on a thread of its own (LongPublishBroker),
// so the peak above the start is the client's. Each size runs in a process of its own (the
// program runs itself again), so that each peak is its own. Prints per size the payload, the peak
// growth and its ratio to the payload, and the time until the short message after it arrived.
//
//   build/bench/nestwick-bench-long-message [MiB...]   (default 16 64 255; the limit is 1 MiB)
#include "platform/net/MQTTClient.h"
#include "sim/broker/LongPublishBroker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <cstdio>

namespace {
constexpr qsizetype kLimit = qsizetype(1) << 20;
constexpr int kTimeoutMs = 120000;
const QString kTopic = QStringLiteral("demo@00000000000000012301");

// One size, in this process: 0 when the short message came after the long one.
int runOne(qint64 mebibytes) {
    const qint64 size = mebibytes << 20;
    LongPublishBroker broker(kTopic, size, QByteArrayLiteral("{\"MT\":\"DSC\"}"));
    if (broker.port() == 0 || !ProcessMemory::resetPeak()) {
        std::fprintf(stderr, "no broker or no peak counter\n");
        return 1;
    }
    const qint64 before = ProcessMemory::residentBytes("VmRSS:");
    std::atomic<int> messages{0};
    QEventLoop loop;
    MQTTClient client(kTopic);
    client.setMaxPayloadBytes(kLimit);
    client.setPort(broker.port());
    client.setProtocolVersion(MQTTClient::ProtocolVersion::V31);
    client.setMessageHandler([&messages, &loop](const MQTTMessage&) {
        ++messages;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QElapsedTimer clock;
    clock.start();
    client.connectToHost(QStringLiteral("127.0.0.1"), [](int) {});
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 ms = clock.elapsed();
    const qint64 growth = ProcessMemory::residentBytes("VmHWM:") - before;
    if (messages.load() != 1) {
        std::fprintf(stderr, "%lld MiB: the short message did not come\n", mebibytes);
        return 1;
    }
    std::printf("%6lld MiB payload: peak +%6.1f MiB (%.2f x the payload), %lld ms\n", mebibytes,
                double(growth) / (1 << 20), double(growth) / double(size), ms);
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // no log lines
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--one")) return runOne(arguments.value(1).toLongLong());
    if (arguments.isEmpty()) arguments = {QStringLiteral("16"), QStringLiteral("64"), QStringLiteral("255")};
    std::printf("limit %lld MiB\n", qint64(kLimit >> 20));
    std::fflush(stdout);
    for (const QString& size : std::as_const(arguments)) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), size});
        if (!child.waitForFinished(kTimeoutMs + 10000) || child.exitCode() != 0) {
            std::fprintf(stderr, "%s MiB: the run failed\n", qPrintable(size));
            return 1;
        }
    }
    return 0;
}
