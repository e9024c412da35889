#include "platform/services/WebView.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/services/WebEngineModule.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {
// How long a test waits for a page of its own to load: the engine may start with it, and on a
// loaded machine that alone can take many seconds. Only an upper bound: nothing here is timed.
// A port of 127.0.0.1 that nothing listens on (it was free a moment ago).
quint16 refusingPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// A web server on 127.0.0.1 that sends one page slowly: its head at once, then `pieces` parts of
// its body `intervalMs` apart; with `stallAfter` parts sent it sends nothing more.
class TricklingServer final : public QObject {
public:
    TricklingServer(int pieces, int intervalMs, int stallAfter = -1)
        : m_intervalMs(intervalMs)
        , m_stallAfter(stallAfter) {
        for (int i = 0; i < pieces; ++i)
            m_pieces << QByteArray("<p>piece ") + QByteArray::number(i) + "</p>\n";
        m_pieces.last() += "</body></html>";
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/slow.html").arg(m_server.serverPort()));
    }
    int piecesSent() const { return m_sent; }

private:
    void answer(QTcpSocket* socket) {
        m_request += socket->readAll();
        if (!m_request.contains("\r\n\r\n") || m_answered) return;
        m_answered = true;
        const QByteArray head = "<html><head><title>slow</title></head><body>";
        const qsizetype length = head.size() + m_pieces.join().size();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(length) + "\r\nConnection: close\r\n\r\n" + head);
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer] {
            if (m_sent == m_stallAfter || m_sent == m_pieces.size()) {
                timer->stop();
                return;
            }
            socket->write(m_pieces.at(m_sent++));
        });
        timer->start(m_intervalMs);
    }

    QTcpServer m_server;
    QByteArrayList m_pieces;
    QByteArray m_request;
    bool m_answered = false;
    int m_intervalMs;
    int m_stallAfter;
    int m_sent = 0;
};
} // namespace

// The web view on its own: what it reports for local pages, pictures and addresses it cannot load.
class WebViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QUrl file(const QString& name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(TestSupport::writeFile(
            m_dir.filePath("titled.html"),
            "<html><head><title>公告</title></head><body><p>停水通知</p></body></html>"));
        QVERIFY(TestSupport::writeFile(m_dir.filePath("untitled.html"),
                                       "<html><body><p>没有标题</p></body></html>"));
    }
    void init() { TestSupport::freshState(); }

    // A finished load gives the page's own title to "document.title" ("" without one, never the
    // address) and its text; other scripts give "".
    void finishedPages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("titled") << "titled.html"
                                << "公告"
                                << "停水通知";
        QTest::newRow("untitled") << "untitled.html"
                                  << ""
                                  << "没有标题";
    }
    void finishedPages() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WebView view;
        view.resize(320, 480);
        QSignalSpy started(&view, &WebView::didStartLoad);
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        view.loadAppPage(file(name));
        QCOMPARE(started.size(), 1);
        QVERIFY(view.isLoading());
        QVERIFY(finished.wait(TestSupport::kWebPageWaitMs));
        QVERIFY(!view.isLoading());
        QCOMPARE(view.stringByEvaluatingJavaScriptFromString(QStringLiteral("document.title")), title);
        QCOMPARE(view.stringByEvaluatingJavaScriptFromString(QStringLiteral("location.href")), QString());
        QCOMPARE(view.plainText().trimmed(), text);
        QCOMPARE(failed.size(), 0);
    }

    // A picture of the app's resources, fitted to the view's width, loads as a page.
    void resourcePicture() {
        WebView view;
        view.resize(320, 480);
        view.setScalesPageToFit(true);
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        view.loadResource(QStringLiteral("superBind.jpg"));
        QVERIFY(finished.wait(TestSupport::kWebPageWaitMs));
        QCOMPARE(failed.size(), 0);
        QCOMPARE(view.url(), QUrl(QStringLiteral("qrc:/images/superBind.jpg")));
    }

    // What cannot be loaded fails with the phone's code, after the start.
    void failures_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("code");
        QTest::newRow("missing file") << QUrl::fromLocalFile("/nonexistent/page.html") << -1100;
        QTest::newRow("other scheme") << QUrl("ftp://127.0.0.1/page.html") << -1002;
    }
    void failures() {
        QFETCH(QUrl, url);
        QFETCH(int, code);
        WebView view;
        QSignalSpy started(&view, &WebView::didStartLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        view.loadAppPage(url);
        QCOMPARE(started.size(), 1);
        QCOMPARE(failed.size(), 0);
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toInt(), code);
        QVERIFY(!view.isLoading());
    }

    // A load replaced by a newer one ends without a report; the newer one's page is the one read.
    void replacedLoad() {
        WebView view;
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        view.loadAppPage(file("untitled.html"));
        view.loadAppPage(file("titled.html"));
        QVERIFY(finished.wait(TestSupport::kWebPageWaitMs));
        QCOMPARE(view.plainText().trimmed(), QStringLiteral("停水通知"));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(failed.size(), 0);
    }

    // Addresses from outside the app load only over http and https; anything else fails with
    // -1002 after the start and loads nothing, and "tel:" goes to the dialer when it holds a number.
    void outsideAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("dialed");
        const QString page = QUrl::fromLocalFile(m_dir.filePath("titled.html")).toString();
        QTest::newRow("http, nothing listening")
            << QStringLiteral("http://127.0.0.1:%1/x.html").arg(refusingPort()) << -1004 << "";
        QTest::newRow("local file") << page << -1002 << "";
        QTest::newRow("local file, upper case") << QStringLiteral("FILE") + page.mid(4) << -1002 << "";
        QTest::newRow("resource") << "qrc:/images/superBind.jpg" << -1002 << "";
        QTest::newRow("script") << "javascript:alert(1)" << -1002 << "";
        QTest::newRow("data") << "data:text/html,<p>x</p>" << -1002 << "";
        QTest::newRow("about") << "about:blank" << -1002 << "";
        QTest::newRow("view-source") << "view-source:http://127.0.0.1:9/" << -1002 << "";
        QTest::newRow("no scheme") << "/etc/passwd" << -1002 << "";
        QTest::newRow("tel") << "tel:0571-86001001" << 0 << "0571-86001001";
        QTest::newRow("tel, encoded space") << "tel:0571%2086001001" << 0 << "0571 86001001";
        QTest::newRow("tel, not a number") << "tel:javascript:alert(1)" << 0 << "";
        QTest::newRow("tel, empty") << "tel:" << 0 << "";
    }
    void outsideAddresses() {
        QFETCH(QString, address);
        QFETCH(int, code);
        QFETCH(QString, dialed);
        WebView view;
        QSignalSpy started(&view, &WebView::didStartLoad);
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        const QStringList numbers = Dialer::shared()->dialedNumbers();
        view.loadRequest(QUrl(address));
        if (code == 0) {
            QCOMPARE(started.size(), 0);
            QCOMPARE(Dialer::shared()->dialedNumbers().size(), numbers.size() + (dialed.isEmpty() ? 0 : 1));
            if (!dialed.isEmpty()) QCOMPARE(Dialer::shared()->lastNumber(), dialed);
            return;
        }
        QCOMPARE(started.size(), 1);
        QVERIFY(failed.wait(15000));
        QCOMPARE(failed.first().first().toInt(), code);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(view.plainText(), QString());
        QCOMPARE(Dialer::shared()->dialedNumbers(), numbers);
    }

    // The time-out counts from the last progress: a page that trickles in for longer than the
    // time-out loads whole; one that stops sending fails with -1001 once the time-out has passed
    // without progress.
    void timeoutWithoutProgress() {
        {
            // The engine's start is not what is timed here.
            WebView warm;
            QSignalSpy finished(&warm, &WebView::didFinishLoad);
            warm.loadAppPage(file("untitled.html"));
            QVERIFY(finished.wait(TestSupport::kWebPageWaitMs));
        }
        // 60 s in 6 s: the engine reports progress from a process of its own, which two loaded
        // cores can starve of time for seconds; the page trickles in over 9 s.
        Timer::setAnswerRate(10);
        int timeoutMs = Timer::answerMilliseconds(WebView::kTimeoutSeconds);
        {
            TricklingServer server(12, timeoutMs / 8);
            WebView view;
            QSignalSpy finished(&view, &WebView::didFinishLoad);
            QSignalSpy failed(&view, &WebView::didFailLoadWithError);
            QElapsedTimer clock;
            clock.start();
            view.loadRequest(server.url());
            QVERIFY2(finished.wait(timeoutMs * 6),
                     qPrintable(QStringLiteral("%1 pieces sent, failures: %2")
                                    .arg(server.piecesSent())
                                    .arg(failed.isEmpty() ? QString() : failed.first().first().toString())));
            QVERIFY2(clock.elapsed() > timeoutMs, "the page came faster than the time-out");
            QCOMPARE(failed.size(), 0);
            QVERIFY(view.plainText().contains(QStringLiteral("piece 11")));
        }
        // A stall only ends later on a loaded machine: 60 s in 3 s.
        Timer::setAnswerRate(20);
        timeoutMs = Timer::answerMilliseconds(WebView::kTimeoutSeconds);
        {
            TricklingServer server(24, timeoutMs / 8, 4);
            WebView view;
            QSignalSpy finished(&view, &WebView::didFinishLoad);
            QSignalSpy failed(&view, &WebView::didFailLoadWithError);
            view.loadRequest(server.url());
            QVERIFY(failed.wait(timeoutMs * 4));
            QCOMPARE(failed.first().first().toInt(), -1001);
            QCOMPARE(server.piecesSent(), 4);
            QCOMPARE(finished.size(), 0);
            QVERIFY(!view.isLoading());
        }
    }

    // Until the engine has shown its first page the view is covered in white with a busy
    // indicator; the page uncovers it.
    void coveredUntilTheFirstPage() {
        WebView view;
        view.resize(320, 480);
        view.show();
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        view.loadAppPage(file("titled.html"));
        QVERIFY(view.isCovered());
        auto* indicator = view.findChild<ActivityIndicatorView*>();
        QVERIFY(indicator && indicator->isAnimating());
        QVERIFY(finished.wait(TestSupport::kWebPageWaitMs));
        QVERIFY(!view.isCovered());
        QVERIFY(!indicator->isAnimating());
    }

    // Without the engine's module every load fails (code -1) and the view says "加载失败"; nothing
    // else fails, and the module is found again where it is.
    void missingModule() {
        const QStringList paths = WebEngineModule::searchPaths();
        QTemporaryDir empty;
        WebEngineModule::setSearchPaths({empty.path()});
        {
            WebView view;
            view.resize(320, 480);
            QSignalSpy failed(&view, &WebView::didFailLoadWithError);
            view.loadAppPage(file("titled.html"));
            QVERIFY(failed.wait(5000));
            QCOMPARE(failed.first().first().toInt(), WebView::kEngineMissing);
            QVERIFY(!view.isLoading());
            QVERIFY(view.isCovered());
            auto* message = view.findChild<QLabel*>(QStringLiteral("webCoverMessage"));
            QVERIFY(message && message->isVisibleTo(&view));
            QCOMPARE(message->text(), QStringLiteral("加载失败"));
            // A second load fails the same way, after its start.
            QSignalSpy started(&view, &WebView::didStartLoad);
            view.loadAppPage(file("untitled.html"));
            QCOMPARE(started.size(), 1);
            QVERIFY(failed.wait(5000));
            QCOMPARE(failed.last().first().toInt(), WebView::kEngineMissing);
        }
        WebEngineModule::setSearchPaths(paths);
        QString error;
        QVERIFY2(WebEngineModule::factory(&error), qPrintable(error));
    }
};

NW_TEST(WebViewTest)
#include "WebViewTest.moc"
