// An answer without end, at the speed of loopback, to each of the HTTP client's methods: how much
// of it the client takes before it gives up at its body cap, and the peak memory of the process
// meanwhile. Each method runs in a process of its own (the program runs itself again), so that
// each peak is its own; the server runs on a thread of its own, sending as fast as the system
// takes the bytes. Prints, per method, how the request ended, what the server sent, the peak
// memory before the request and during it (VmHWM) and the time it took. A request that ends
// otherwise than at the cap (its time-out, a success) stops the benchmark with an error.
//
//   build/bench/nestwick-bench-endless-answer [busy]
//
// With "busy" the main thread is held for a second once the answer has begun (drawing, say).
#include "platform/net/HttpClient.h"
#include "sim/http/SimHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {
constexpr double kTimeoutSeconds = 60;

// The process's peak resident memory so far, in MiB.
double peakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// One request of `method` against the endless answer; prints one line, or an error and false.
bool runOne(const QString& method, bool busy) {
    const double before = peakMiB();
    auto* server = new SimHttpServer;
    server->script(QStringLiteral("*"), QStringLiteral("/endless"), SimResponse::endless("application/json"));
    QThread thread;
    server->moveToThread(&thread);
    thread.start();
    QString origin;
    QMetaObject::invokeMethod(
        server,
        [&] {
            server->listen();
            origin = server->origin();
        },
        Qt::BlockingQueuedConnection);
    const auto sent = [server] {
        qint64 bytes = 0;
        QMetaObject::invokeMethod(
            server, [&] { bytes = server->bytesWritten(); }, Qt::BlockingQueuedConnection);
        return bytes;
    };

    HttpClient client(origin);
    client.setTimeoutInterval(kTimeoutSeconds);
    QEventLoop loop;
    HttpError error;
    bool ended = false;
    const HttpClient::Completion done = [&](const QVariant&, const HttpError& e) {
        error = e;
        ended = true;
        loop.quit();
    };
    const QVariantMap fields{{QStringLiteral("page"), 2}};
    QElapsedTimer clock;
    clock.start();
    if (method == HttpClient::kGet)
        client.GET(QStringLiteral("endless"), fields, done);
    else if (method == HttpClient::kPost)
        client.POST(QStringLiteral("endless"), fields, done);
    else if (method == HttpClient::kPatch)
        client.PATCH(QStringLiteral("endless"), fields, done);
    else
        client.DELETE(QStringLiteral("endless"), fields, done);
    if (busy) {
        while (sent() == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::sleep(1);
    }
    if (!ended) loop.exec();
    const qint64 elapsed = clock.elapsed();
    const double peak = peakMiB();
    const qint64 bytes = sent();
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    if (error.code() != HttpError::kDataLengthExceedsMaximumCode) {
        std::fprintf(stderr, "%s ended otherwise than at the cap: %d %s\n", qPrintable(method), error.code(),
                     qPrintable(error.description()));
        return false;
    }
    std::printf("  %-7s %8d %10.1f %10.1f %10.1f %9lld\n", qPrintable(method), error.code(),
                bytes / 1048576.0, before, peak, elapsed);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // no log lines
    QStringList arguments = app.arguments().mid(1);
    const bool busy = arguments.removeAll(QStringLiteral("busy")) > 0;
    if (arguments.size() == 2 && arguments.first() == QLatin1String("--one"))
        return runOne(arguments.at(1), busy) ? 0 : 1;

    std::printf("an answer without end to each method, %s, body cap %lld MiB\n",
                busy ? "main thread busy for 1 s" : "main thread free",
                HttpClient::kMaximumJsonBodyBytes / 1048576);
    std::printf("  %-7s %8s %10s %10s %10s %9s\n", "method", "ended", "sent MiB", "base MiB", "peak MiB",
                "ms");
    std::fflush(stdout);
    for (const QString& method :
         {HttpClient::kGet, HttpClient::kPost, HttpClient::kPatch, HttpClient::kDelete}) {
        QStringList childArguments{QStringLiteral("--one"), method};
        if (busy) childArguments << QStringLiteral("busy");
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), childArguments);
        if (!child.waitForFinished(int(kTimeoutSeconds * 2000)) || child.exitCode() != 0) {
            std::fprintf(stderr, "%s: the run failed\n", qPrintable(method));
            return 1;
        }
    }
    return 0;
}
