#include "platform/net/UrlReader.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>

namespace {
// Reads that hold a thread each would fill the shared pool: one more than it has threads.
int morePicturesThanThreads() {
    return GlobalQueue::pool()->maxThreadCount() + 1;
}
} // namespace

// A process whose picture reads are stuck when it quits: the server never answers them. As the app
// does, it deletes its window, whose views started the reads, before the application object goes.
NW_TEST_CHILD(quitWithStuckReads) {
    // Kept until the process ends (never closed), so that the reads stay stuck to the last.
    static SimHttpServer* const server = new SimHttpServer;
    if (!server->listen()) return;
    server->script("GET", "/stuck", SimResponse::silent());
    QWidget window;
    for (int i = 0; i < morePicturesThanThreads(); ++i)
        UrlReader::readInBackground(server->url(QStringLiteral("/stuck")), &window, [](const QByteArray&) {});
    if (server->waitForRequests(1)) std::fprintf(stderr, "reads started\n");
}

// Reading a URL's bytes and handing them to the main thread.
class UrlReaderTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<SimHttpServer> m_server;

    struct Read {
        std::optional<QByteArray> data;
        bool onMainThread = false;
    };

    std::shared_ptr<Read> read(const QString& path, QObject* context) {
        auto result = std::make_shared<Read>();
        UrlReader::readInBackground(m_server->url(path), context, [result](const QByteArray& data) {
            result->data = data;
            result->onMainThread = QThread::currentThread() == qApp->thread();
        });
        return result;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_server = std::make_unique<SimHttpServer>();
        QVERIFY(m_server->listen());
        m_server->script("GET", "/pic", SimResponse::bytes("\x89PNG-bytes", "image/png"));
        m_server->script("GET", "/missing", SimResponse::text("no", 404));
        m_server->script("GET", "/dropped", SimResponse::drop());
        m_server->script("GET", "/moved", SimResponse::text("", 302).withHeader("Location", "/pic"));
        m_server->script("GET", "/endless", SimResponse::endless("image/png"));
        m_server->script(
            "GET", "/announced",
            SimResponse::bytes("\x89PNG", "image/png")
                .withHeader("Content-Length", QByteArray::number(HttpClient::kMaximumDataBodyBytes + 1)));
    }
    void cleanup() {
        m_server->releaseHeld();
        m_server.reset();
    }

    void answers_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("2xx: the body") << "/pic" << QByteArray("\x89PNG-bytes");
        QTest::newRow("a redirect is followed") << "/moved" << QByteArray("\x89PNG-bytes");
        QTest::newRow("an error status: nothing") << "/missing" << QByteArray();
        QTest::newRow("a dropped connection: nothing") << "/dropped" << QByteArray();
        // The cap of a client's bytes: the read ends as soon as the body passes it.
        QTest::newRow("a body without end: nothing") << "/endless" << QByteArray();
        // Refused at the headers, without waiting for a body that does not come.
        QTest::newRow("a length announced past the cap: nothing") << "/announced" << QByteArray();
    }
    // The bytes arrive on the main thread; anything but a 2xx reply within the cap gives none.
    void answers() {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QObject context;
        const auto result = read(path, &context);
        QTRY_VERIFY(result->data.has_value());
        QCOMPARE(*result->data, bytes);
        QVERIFY(result->onMainThread);
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    // The deadline bounds the whole read: a body that trickles in keeps no read alive past it.
    void aTricklingBodyEndsAtTheDeadline() {
        Timer::setAnswerRate(UrlReader::kTimeoutSeconds / 0.5); // the deadline is half a second
        // The headers at once, then 100 bytes every 50 ms: the whole body would take 50 s.
        m_server->script("GET", "/trickle",
                         SimResponse::bytes(QByteArray(100000, 'x'), "image/png").trickled(100, 50));
        QObject context;
        QElapsedTimer clock;
        clock.start();
        const auto result = read(QStringLiteral("/trickle"), &context);
        QTRY_VERIFY(result->data.has_value());
        QCOMPARE(*result->data, QByteArray());
        QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    // Reads that a server leaves hanging take no thread of the shared pool: the app's other
    // background work and other pictures go on.
    void stuckReadsLeaveThePoolFree() {
        m_server->script("GET", "/stuck", SimResponse::bytes("late", "image/png").held());
        QObject context;
        for (int i = 0; i < morePicturesThanThreads(); ++i)
            read(QStringLiteral("/stuck"), &context);
        QVERIFY(m_server->waitForRequests(1));
        const auto ran = std::make_shared<std::atomic<bool>>(false);
        GlobalQueue::async([ran] { *ran = true; });
        const auto other = read(QStringLiteral("/pic"), &context);
        QTRY_VERIFY(ran->load());
        QTRY_VERIFY(other->data.has_value());
        QCOMPARE(*other->data, QByteArray("\x89PNG-bytes"));
    }

    // Quitting does not wait for reads that never end.
    void quittingDoesNotWaitForStuckReads() {
        const TestSupport::ChildResult child =
            TestSupport::runChild("quitWithStuckReads", TestSupport::dataRoot());
        QVERIFY(child.started);
        QVERIFY2(child.output.contains("reads started"), child.output.constData());
        QVERIFY2(child.finished, "still running");
        QCOMPARE(child.exitCode, 0);
    }

    // A context that has gone by the time the bytes would come: the read ends and the callback
    // does not run.
    void contextGone() {
        m_server->script("GET", "/late", SimResponse::bytes("late", "image/png").held());
        auto context = std::make_unique<QObject>();
        const auto result = read(QStringLiteral("/late"), context.get());
        QVERIFY(m_server->waitForRequests(1));
        context.reset();
        QTRY_COMPARE(m_server->openConnections(), 0);
        QVERIFY(TestSupport::runQueued());
        QVERIFY(!result->data.has_value());
    }
};

NW_TEST(UrlReaderTest)
#include "UrlReaderTest.moc"
