// Answers that never end, or that inflate without measure, at the speed of loopback, to the readers
// of the app's HTTP answers: how each ends, what it takes meanwhile, and what the process holds
// afterwards. Each case runs in a process of its own (the program runs itself again), so that each
// peak is its own; the server runs on a thread of its own, sending as fast as the client reads.
//
//   build/bench/nestwick-bench-endless-answer [busy]   a body without end to each method: what the
//       client takes before it gives up at its body cap. With "busy" the main thread is held for a
//       second once the answer has begun (drawing, say). A request that ends otherwise than at
//       the cap stops the benchmark with an error.
//   build/bench/nestwick-bench-endless-answer header    a header without end ("X-Big: " and bytes
//       for ever, or header lines for ever) to GET and POST of a client with the default time-out,
//       the picture loader and the URL reader: how and when each ends, the peak memory until then,
//       the memory 5, 15 and 30 s after it ended, and when the server saw the connection close.
//   build/bench/nestwick-bench-endless-answer compressed   1 GiB of zeros in about 1 MB, gzip or
//       deflate, with and without a Content-Length, to a JSON GET: how and when it ends, and the
//       peak memory.
#include "platform/foundation/DataRoot.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlReader.h"
#include "platform/services/RemoteImageLoader.h"
#include "sim/http/SimHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {
constexpr double kTimeoutSeconds = 60;
// What the memory is read at after a request has ended, in seconds.
constexpr int kAfterSeconds[] = {5, 15, 30};

// A line of /proc/self/status in MiB: "VmHWM:" the peak resident memory so far, "VmRSS:" now.
double statusMiB(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}
double peakMiB() {
    return statusMiB("VmHWM:");
}
double residentMiB() {
    return statusMiB("VmRSS:");
}

// Runs the event loop for that long.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A SimHttpServer on a thread of its own, answering every request with one response.
class Server final {
public:
    explicit Server(const SimResponse& response) {
        m_server->setFallback([response](const SimRequest&) { return response; });
        m_server->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_server,
            [this] {
                m_server->listen();
                m_origin = m_server->origin();
            },
            Qt::BlockingQueuedConnection);
    }
    ~Server() {
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString origin() const { return m_origin; }
    qint64 sent() {
        return ask<qint64>([this] { return m_server->bytesWritten(); });
    }
    int openConnections() {
        return ask<int>([this] { return m_server->openConnections(); });
    }

private:
    template <typename Result> Result ask(const std::function<Result()>& query) {
        Result result{};
        QMetaObject::invokeMethod(
            m_server, [&] { result = query(); }, Qt::BlockingQueuedConnection);
        return result;
    }
    QThread m_thread;
    SimHttpServer* m_server = new SimHttpServer;
    QString m_origin;
};

// How one request ended.
struct End {
    int code = 0; // the HttpError code; 0 for none (the URL reader: 0 when it got bytes, else -1)
    qint64 ms = 0;
};

// Sends one request by `reader` (GET, POST, PATCH, DELETE: an HttpClient's; picture: the picture
// loader; url: the URL reader) to the server and runs the event loop until it has ended.
End request(const QString& reader, const QString& origin, bool busyServerSent = false,
            const std::function<qint64()>& sent = {}) {
    QEventLoop loop;
    End end;
    bool ended = false;
    const auto finish = [&](int code) {
        end.code = code;
        ended = true;
        loop.quit();
    };
    QElapsedTimer clock;
    clock.start();
    QObject context;
    HttpClient client(origin);
    client.setTimeoutInterval(kTimeoutSeconds);
    const HttpClient::Completion done = [&](const QVariant&, const HttpError& e) { finish(e.code()); };
    const QVariantMap fields{{QStringLiteral("page"), 2}};
    const QString path = QStringLiteral("endless");
    if (reader == QLatin1String("picture")) {
        RemoteImageLoader::shared()->loadImageWithURL(
            QUrl(origin + QStringLiteral("/endless.png")), &context,
            [&](const QImage&, const HttpError& e, const QUrl&) { finish(e.code()); });
    } else if (reader == QLatin1String("url")) {
        UrlReader::readInBackground(QUrl(origin + QStringLiteral("/endless.png")), &context,
                                    [&](const QByteArray& data) { finish(data.isEmpty() ? -1 : 0); });
    } else if (reader == HttpClient::kGet) {
        client.GET(path, fields, done);
    } else if (reader == HttpClient::kPost) {
        client.POST(path, fields, done);
    } else if (reader == HttpClient::kPatch) {
        client.PATCH(path, fields, done);
    } else {
        client.DELETE(path, fields, done);
    }
    if (busyServerSent) {
        while (sent() == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::sleep(1);
    }
    if (!ended) loop.exec();
    end.ms = clock.elapsed();
    return end;
}

// A body without end to one method of the client; prints one line, or an error and false.
bool runBody(const QString& method, bool busy) {
    const double before = peakMiB();
    Server server(SimResponse::endless("application/json"));
    const End end = request(method, server.origin(), busy, [&server] { return server.sent(); });
    const double peak = peakMiB();
    const qint64 bytes = server.sent();
    if (end.code != HttpError::kDataLengthExceedsMaximumCode) {
        std::fprintf(stderr, "%s ended otherwise than at the cap: %d\n", qPrintable(method), end.code);
        return false;
    }
    std::printf("  %-7s %8d %10.1f %10.1f %10.1f %9lld\n", qPrintable(method), end.code, bytes / 1048576.0,
                before, peak, end.ms);
    return true;
}

// A header without end to one reader; prints one line.
bool runHeader(const QString& reader, const QString& kind) {
    const QByteArray block = kind == QLatin1String("lines") ? QByteArray("X-Line: x\r\n").repeated(4096)
                                                            : QByteArray(64 * 1024, 'x');
    Server server(
        SimResponse::endlessHeader(kind == QLatin1String("lines") ? QByteArray() : "X-Big: ", block));
    const End end = request(reader, server.origin());
    const double peak = peakMiB();
    // When the server saw the connection close, from the request's end, in ms (-1: not within 30 s).
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    qint64 closedMs = -1;
    QList<double> after;
    for (const int seconds : kAfterSeconds) {
        while (sinceEnd.elapsed() < seconds * 1000) {
            if (closedMs < 0 && server.openConnections() == 0) closedMs = sinceEnd.elapsed();
            runFor(closedMs < 0 ? 10 : 100);
        }
        after.append(residentMiB());
    }
    std::printf("  %-7s %-6s %6d %8.1f %9.1f %8.1f %8.1f %8.1f %10s\n", qPrintable(reader), qPrintable(kind),
                end.code, end.ms / 1000.0, peak, after[0], after[1], after[2],
                closedMs < 0 ? "no" : qPrintable(QString::number(closedMs)));
    return true;
}

// 1 GiB of zeros, compressed, to a JSON GET; prints one line.
bool runCompressed(const QString& coding, bool announced) {
    SimResponse response =
        SimResponse::compressedZeros(coding.toLatin1(), 1024LL * 1024 * 1024, "application/json");
    const qint64 wire = response.body.size();
    if (!announced) response.withoutLength();
    const double before = peakMiB();
    Server server(response);
    const End end = request(HttpClient::kGet, server.origin());
    std::printf("  %-8s %-9s %8.2f %6d %8.1f %9.1f %9.1f\n", qPrintable(coding),
                announced ? "length" : "no length", wire / 1048576.0, end.code, end.ms / 1000.0, before,
                peakMiB());
    return true;
}

bool runChild(const QStringList& arguments, int timeoutMs) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--one")} + arguments);
    if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the run failed\n", qPrintable(arguments.join(u' ')));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // no log lines
    QTemporaryDir home; // the picture loader's caches
    DataRoot::setPath(home.path());
    QStringList arguments = app.arguments().mid(1);
    const bool busy = arguments.removeAll(QStringLiteral("busy")) > 0;
    if (arguments.value(0) == QLatin1String("--one")) {
        const QString what = arguments.value(1);
        if (what == QLatin1String("header")) return runHeader(arguments.value(2), arguments.value(3)) ? 0 : 1;
        if (what == QLatin1String("compressed"))
            return runCompressed(arguments.value(2), arguments.value(3) == QLatin1String("length")) ? 0 : 1;
        return runBody(arguments.value(2), busy) ? 0 : 1;
    }
    const int childTimeoutMs = int(kTimeoutSeconds * 3000);
    const QString what = arguments.value(0);
    if (what == QLatin1String("header")) {
        std::printf("a header without end; time-outs: client %.0f s, pictures %.0f s, URL reader %.0f s\n",
                    kTimeoutSeconds, RemoteImageLoader::kDownloadTimeout, UrlReader::kTimeoutSeconds);
        std::printf("  %-7s %-6s %6s %8s %9s %8s %8s %8s %10s\n", "reader", "header", "ended", "s",
                    "peak MiB", "+5 s", "+15 s", "+30 s", "closed ms");
        std::fflush(stdout);
        for (const QString& kind : {QStringLiteral("value"), QStringLiteral("lines")})
            for (const QString& reader :
                 {HttpClient::kGet, HttpClient::kPost, QStringLiteral("picture"), QStringLiteral("url")})
                if (!runChild({what, reader, kind}, childTimeoutMs)) return 1;
        return 0;
    }
    if (what == QLatin1String("compressed")) {
        std::printf("1 GiB of zeros, compressed, to a JSON GET (body cap %lld MiB, time-out %.0f s)\n",
                    HttpClient::kMaximumJsonBodyBytes / 1048576, kTimeoutSeconds);
        std::printf("  %-8s %-9s %8s %6s %8s %9s %9s\n", "coding", "length", "wire MiB", "ended", "s",
                    "base MiB", "peak MiB");
        std::fflush(stdout);
        for (const QString& coding : {QStringLiteral("gzip"), QStringLiteral("deflate")})
            for (const QString& length : {QStringLiteral("length"), QStringLiteral("none")})
                if (!runChild({what, coding, length}, childTimeoutMs)) return 1;
        return 0;
    }

    std::printf("an answer without end to each method, %s, body cap %lld MiB\n",
                busy ? "main thread busy for 1 s" : "main thread free",
                HttpClient::kMaximumJsonBodyBytes / 1048576);
    std::printf("  %-7s %8s %10s %10s %10s %9s\n", "method", "ended", "sent MiB", "base MiB", "peak MiB",
                "ms");
    std::fflush(stdout);
    for (const QString& method :
         {HttpClient::kGet, HttpClient::kPost, HttpClient::kPatch, HttpClient::kDelete}) {
        QStringList childArguments{QStringLiteral("body"), method};
        if (busy) childArguments << QStringLiteral("busy");
        if (!runChild(childArguments, int(kTimeoutSeconds * 2000))) return 1;
    }
    return 0;
}
