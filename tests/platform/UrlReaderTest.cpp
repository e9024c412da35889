#include "platform/net/UrlReader.h"
#include "platform/foundation/Timer.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <memory>
#include <optional>

// Reading a URL's bytes on the global queue and handing them to the main thread.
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
    }
    void cleanup() { m_server.reset(); }

    void answers_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("2xx: the body") << "/pic" << QByteArray("\x89PNG-bytes");
        QTest::newRow("a redirect is followed") << "/moved" << QByteArray("\x89PNG-bytes");
        QTest::newRow("an error status: nothing") << "/missing" << QByteArray();
        QTest::newRow("a dropped connection: nothing") << "/dropped" << QByteArray();
    }
    // The bytes arrive on the main thread; anything but a 2xx reply gives none.
    void answers() {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QObject context;
        const auto result = read(path, &context);
        QTRY_VERIFY(result->data.has_value());
        QCOMPARE(*result->data, bytes);
        QVERIFY(result->onMainThread);
    }

    // A context that has gone by the time the bytes are in: the callback does not run.
    void contextGone() {
        m_server->script("GET", "/slow", SimResponse::bytes("late", "image/png").withDelay(200));
        auto context = std::make_unique<QObject>();
        const auto result = read(QStringLiteral("/slow"), context.get());
        QTRY_COMPARE(m_server->requests("/slow").size(), 1);
        context.reset();
        // The read on the global queue ends once the bytes are in; its hand-over then runs.
        QVERIFY(QTest::qWaitFor([] { return GlobalQueue::pool()->activeThreadCount() == 0; }, 30000));
        QVERIFY(TestSupport::runQueued());
        QVERIFY(!result->data.has_value());
    }
};

NW_TEST(UrlReaderTest)
#include "UrlReaderTest.moc"
