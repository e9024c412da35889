#include "platform/net/HttpClient.h"
#include "platform/foundation/Timer.h"
#include "platform/net/BoundedReply.h"
#include "platform/net/HttpCookieStorage.h"
#include "platform/net/HttpSession.h"
#include "platform/net/UrlReader.h"
#include "platform/services/RemoteImageLoader.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// What a completion was called with, and how often.
struct Outcome {
    int calls = 0;
    QVariant reply;
    HttpError error;

    HttpClient::Completion record() {
        return [this](const QVariant& r, const HttpError& e) {
            ++calls;
            reply = r;
            error = e;
        };
    }
};

const QVariantMap kFields{{QStringLiteral("name"), QStringLiteral("张三 & Co=+1/2?")},
                          {QStringLiteral("page"), 2},
                          {QStringLiteral("empty"), QString()}};

QVariantMap asTexts(const QVariantMap& fields) {
    QVariantMap texts;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

// What the system's socket buffers on loopback can take in between the server and a client that
// has stopped reading.
constexpr qint64 kLoopbackBufferBytes = 48LL * 1024 * 1024;

// A request of the client by the method's name.
void sendBy(HttpClient& client, const QString& method, const QString& path, const QVariant& fields,
            HttpClient::Completion completion) {
    if (method == HttpClient::kPost)
        client.POST(path, fields, std::move(completion));
    else if (method == HttpClient::kPatch)
        client.PATCH(path, fields, std::move(completion));
    else if (method == HttpClient::kDelete)
        client.DELETE(path, fields, std::move(completion));
    else
        client.GET(path, fields, std::move(completion));
}

// The process's resident memory now (VmRSS), in bytes.
qint64 residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// What a process may grow by while it takes an answer within a cap: the cap, copies of it on the
// way to the reader, and what else the test's process allocates meanwhile.
constexpr qint64 answerMemoryBytes(qint64 cap) {
    return 3 * cap + 16LL * 1024 * 1024;
}

quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // closed again when probe goes
}

// A SimHttpServer on a thread of its own, which sends as fast as the system takes the bytes whatever
// the main thread does (one on the main thread sends only as fast as a client there reads).
class ServerOnItsOwnThread final {
public:
    // `setUp` scripts the server before it moves to its thread.
    explicit ServerOnItsOwnThread(const std::function<void(SimHttpServer&)>& setUp) {
        setUp(*m_server);
        m_server->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_server, [this] { m_server->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~ServerOnItsOwnThread() {
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // Asks the server on its thread and waits for the answer.
    template <typename Result> Result ask(Result (SimHttpServer::*query)() const) {
        Result result{};
        QMetaObject::invokeMethod(
            m_server, [&] { result = (m_server->*query)(); }, Qt::BlockingQueuedConnection);
        return result;
    }
    // Asks the server on its thread with `query(server)` and waits for the answer.
    template <typename Query> auto askWith(const Query& query) {
        decltype(query(*m_server)) result{};
        QMetaObject::invokeMethod(
            m_server, [&] { result = query(*m_server); }, Qt::BlockingQueuedConnection);
        return result;
    }
    // Holds the calling thread, which meanwhile handles none of its events, until the server can
    // send nothing more (SimHttpServer::isStalled: what the system holds between it and a client
    // that reads nothing is full) or has sent more than `bound` bytes: what it has sent by then, or
    // -1 when neither came within 30 s (the client went on reading while its thread was held).
    qint64 holdUntilStalled(qint64 bound) {
        QSemaphore reached;
        qint64 sent = -1;
        QTimer* watch = nullptr;
        QMetaObject::invokeMethod(
            m_server,
            [&] {
                watch = new QTimer(m_server);
                QObject::connect(watch, &QTimer::timeout, m_server, [&] {
                    if (m_server->bytesWritten() <= bound && !m_server->isStalled()) return;
                    sent = m_server->bytesWritten();
                    watch->stop();
                    reached.release();
                });
                watch->start(1);
            },
            Qt::BlockingQueuedConnection);
        reached.tryAcquire(1, 30000);
        QMetaObject::invokeMethod(
            m_server, [&] { delete watch; }, Qt::BlockingQueuedConnection);
        return sent;
    }

private:
    QThread m_thread;
    SimHttpServer* m_server = new SimHttpServer;
};

} // namespace

class HttpClientTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_server = std::make_unique<SimHttpServer>();
        QVERIFY(m_server->listen());
        m_server->setFallback([](const SimRequest&) { return SimResponse::json(QJsonObject{{"ok", true}}); });
    }
    void cleanup() { m_server.reset(); }

    void joinsPathsToTheBaseAsAFolder_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("below the base") << "http://h.example/ci"
                                        << "user/login"
                                        << "http://h.example/ci/user/login";
        QTest::newRow("base ends with /") << "http://h.example:3013/"
                                          << "query"
                                          << "http://h.example:3013/query";
        QTest::newRow("nested path") << "http://h.example/api"
                                     << "ci/order/standard/add"
                                     << "http://h.example/api/ci/order/standard/add";
        QTest::newRow("full URL") << "http://h.example/api"
                                  << "http://other.example:7020/orders/1"
                                  << "http://other.example:7020/orders/1";
        QTest::newRow("no base") << ""
                                 << "http://other.example:7020/orders"
                                 << "http://other.example:7020/orders";
    }
    void joinsPathsToTheBaseAsAFolder() {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, url);
        QCOMPARE(HttpClient(base).urlForPath(path), QUrl(url));
    }

    // What the server receives for each method and request writer.
    void sendsFieldsWhereTheWriterPutsThem_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("deleteWithBody");
        QTest::addColumn<QString>("where"); // query, form, json
        QTest::addColumn<QByteArray>("mediaType");
        const int form = int(HttpClient::RequestFormat::Form);
        const int json = int(HttpClient::RequestFormat::Json);
        QTest::newRow("GET form") << "GET" << form << false << "query" << QByteArray();
        QTest::newRow("GET json") << "GET" << json << false << "query" << QByteArray();
        QTest::newRow("POST form") << "POST" << form << false << "form"
                                   << QByteArray("application/x-www-form-urlencoded");
        QTest::newRow("POST json") << "POST" << json << false << "json" << QByteArray("application/json");
        QTest::newRow("PATCH form") << "PATCH" << form << false << "form"
                                    << QByteArray("application/x-www-form-urlencoded");
        QTest::newRow("DELETE query") << "DELETE" << form << false << "query" << QByteArray();
        QTest::newRow("DELETE json body")
            << "DELETE" << json << true << "json" << QByteArray("application/json");
    }
    void sendsFieldsWhereTheWriterPutsThem() {
        QFETCH(QString, method);
        QFETCH(int, format);
        QFETCH(bool, deleteWithBody);
        QFETCH(QString, where);
        QFETCH(QByteArray, mediaType);
        HttpClient client(m_server->origin() + QStringLiteral("/api"));
        client.setRequestFormat(HttpClient::RequestFormat(format));
        if (deleteWithBody)
            client.setMethodsEncodingParametersInURI({QStringLiteral("GET"), QStringLiteral("HEAD")});
        Outcome outcome;
        const QString path = QStringLiteral("shoppingCarts");
        sendBy(client, method, path, kFields, outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY2(!outcome.error, qPrintable(outcome.error.description()));
        QCOMPARE(outcome.reply, QVariant(QVariantMap{{"ok", true}}));

        const SimRequest request = m_server->lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, QStringLiteral("/api/shoppingCarts"));
        QCOMPARE(request.mediaType(), mediaType);
        if (where == QLatin1String("query")) {
            QCOMPARE(request.queryItems, asTexts(kFields));
            QVERIFY(request.body.isEmpty());
        } else if (where == QLatin1String("form")) {
            QCOMPARE(request.form, asTexts(kFields));
            QVERIFY(request.queryItems.isEmpty());
        } else {
            QCOMPARE(request.json, QVariant(kFields));
            QVERIFY(request.queryItems.isEmpty());
        }
    }

    void escapesQueryTexts() {
        QCOMPARE(HttpClient::percentEscape(QStringLiteral("a b+c&d=e/f?g#你~")),
                 QStringLiteral("a%20b%2Bc%26d%3De/f?g%23%E4%BD%A0~"));
        const QVariantMap nested{
            {"b", QVariantList{1, 2}}, {"a", QVariantMap{{"x", "1"}}}, {"n", QVariant()}};
        QCOMPARE(HttpClient::queryString(nested), QByteArray("a%5Bx%5D=1&b%5B%5D=1&b%5B%5D=2&n"));
    }

    void jsonHeaderOfTheClientReplacesTheDefault() {
        HttpClient client(m_server->origin());
        client.setRequestFormat(HttpClient::RequestFormat::Json);
        client.setRequestHeader("Content-Type", "application/json;charset=UTF-8");
        Outcome withFields, without;
        client.POST(QStringLiteral("a"), kFields, withFields.record());
        QTRY_COMPARE(withFields.calls, 1);
        QCOMPARE(m_server->lastRequest().header("Content-Type"),
                 QByteArray("application/json;charset=UTF-8"));
        QCOMPARE(m_server->lastRequest().json, QVariant(kFields));

        client.POST(QStringLiteral("a"), QVariant(), without.record());
        QTRY_COMPARE(without.calls, 1);
        QVERIFY(m_server->lastRequest().body.isEmpty()); // no fields, no JSON body
    }

    void multipartCarriesFieldsAndFiles() {
        HttpClient client(m_server->origin() + QStringLiteral("/ci"));
        const QList<HttpFilePart> files{{QByteArray("\xff\xd8 first", 8), QStringLiteral("img1"),
                                         QStringLiteral("image1.jpg"), QStringLiteral("image/jpeg")},
                                        {QByteArray("second"), QStringLiteral("file"),
                                         QStringLiteral("notes.txt"), QStringLiteral("text/plain")}};
        Outcome outcome;
        client.POST(QStringLiteral("upload"), kFields, files, outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY(!outcome.error);
        const SimRequest request = m_server->lastRequest();
        QCOMPARE(request.mediaType(), QByteArray("multipart/form-data"));
        QCOMPARE(request.form, asTexts(kFields));
        QCOMPARE(request.parts.size(), kFields.size() + 2);
        const QList<SimPart> fileParts = request.parts.mid(kFields.size());
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(fileParts[i].name, files[i].name);
            QCOMPARE(fileParts[i].filename, files[i].fileName);
            QCOMPARE(fileParts[i].contentType, files[i].mimeType);
            QCOMPARE(fileParts[i].data, files[i].data);
        }
    }

    void acceptsOnlyItsContentTypes_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QStringList>("extraTypes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("json with charset")
            << QByteArray("application/json; charset=utf-8") << QStringList() << true;
        QTest::newRow("text/json") << QByteArray("text/json") << QStringList() << true;
        QTest::newRow("text/javascript") << QByteArray("Text/JavaScript") << QStringList() << true;
        QTest::newRow("html refused") << QByteArray("text/html") << QStringList() << false;
        QTest::newRow("html added") << QByteArray("text/html; charset=UTF-8") << QStringList{"text/html"}
                                    << true;
        QTest::newRow("plain refused") << QByteArray("text/plain") << QStringList{"text/html"} << false;
        QTest::newRow("no type") << QByteArray() << QStringList() << false;
    }
    void acceptsOnlyItsContentTypes() {
        QFETCH(QByteArray, contentType);
        QFETCH(QStringList, extraTypes);
        QFETCH(bool, accepted);
        m_server->script(QStringLiteral("GET"), QStringLiteral("/r"),
                         SimResponse::bytes(R"({"code":200})", contentType));
        HttpClient client(m_server->origin());
        client.addAcceptableContentTypes(QSet<QString>(extraTypes.begin(), extraTypes.end()));
        Outcome outcome;
        client.GET(QStringLiteral("r"), QVariant(), outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        if (accepted) {
            QVERIFY(!outcome.error);
            QCOMPARE(outcome.reply, QVariant(QVariantMap{{"code", 200}}));
        } else {
            QCOMPARE(outcome.error.kind(), HttpError::Kind::ContentType);
            QVERIFY(!outcome.reply.isValid());
        }
    }

    void readsFragmentsOnlyWhenAllowed() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/text"),
                         SimResponse::json(QJsonValue(QStringLiteral("就这样"))));
        HttpClient client(m_server->origin());
        Outcome strict, lenient;
        client.GET(QStringLiteral("text"), QVariant(), strict.record());
        QTRY_COMPARE(strict.calls, 1);
        QCOMPARE(strict.error.kind(), HttpError::Kind::BadReply);

        client.setAllowsFragments(true);
        client.GET(QStringLiteral("text"), QVariant(), lenient.record());
        QTRY_COMPARE(lenient.calls, 1);
        QVERIFY(!lenient.error);
        QCOMPARE(lenient.reply, QVariant(QStringLiteral("就这样")));
    }

    void failuresSayWhatWentWrong_data() {
        QTest::addColumn<int>("mode"); // 0 bad JSON, 1 empty body, 2 HTTP 500, 3 drop, 4 garbage
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("not JSON") << 0 << int(HttpError::Kind::BadReply) << HttpError::kJsonReadCode;
        QTest::newRow("empty body") << 1 << int(HttpError::Kind::BadReply) << HttpError::kJsonReadCode;
        QTest::newRow("status 500") << 2 << int(HttpError::Kind::HttpStatus)
                                    << HttpError::kBadServerResponseCode;
        QTest::newRow("dropped") << 3 << int(HttpError::Kind::Network) << HttpError::kConnectionLostCode;
        QTest::newRow("garbage") << 4 << int(HttpError::Kind::Network) << 0; // whichever code Qt reports
    }
    void failuresSayWhatWentWrong() {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(int, code);
        const SimResponse responses[] = {
            SimResponse::bytes("{code:", "application/json"), SimResponse::bytes("", "application/json"),
            SimResponse::json(QJsonObject{{"code", 500}}, 500), SimResponse::drop(), SimResponse::garbage()};
        m_server->script(QStringLiteral("*"), QStringLiteral("/f"), responses[mode]);
        HttpClient client(m_server->origin());
        Outcome outcome;
        client.POST(QStringLiteral("f"), kFields, outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(int(outcome.error.kind()), kind);
        if (code != 0) QCOMPARE(outcome.error.code(), code);
        QVERIFY(outcome.error.code() != 0);
        QVERIFY(!outcome.reply.isValid());
        QCOMPARE(m_server->requests().size(), 1);
        if (mode == 2) QCOMPARE(outcome.error.httpStatus(), 500);
    }

    // A server that did the work and then lost its answer (the connection closes before any byte
    // of it) gets the request once: the caller gets the lost connection, never a second order.
    void requestsThatChangeStateGoOutOnce_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("body"); // 0 form or query, 1 JSON, 2 multipart
        QTest::addColumn<bool>("onceClient");
        QTest::newRow("POST form") << "POST" << 0 << false;
        QTest::newRow("POST JSON") << "POST" << 1 << false;
        QTest::newRow("POST multipart") << "POST" << 2 << false;
        QTest::newRow("POST empty form") << "POST" << -1 << false;
        QTest::newRow("PATCH JSON") << "PATCH" << 1 << false;
        QTest::newRow("DELETE") << "DELETE" << 0 << false;
        QTest::newRow("GET the server acts on") << "GET" << 0 << true;
    }
    void requestsThatChangeStateGoOutOnce() {
        QFETCH(QString, method);
        QFETCH(int, body);
        QFETCH(bool, onceClient);
        m_server->setAfterHandling(QStringLiteral("/act"), SimResponse::Mode::Drop);
        HttpClient client(m_server->origin());
        client.setSendsEveryRequestOnce(onceClient);
        if (body == 1) client.setRequestFormat(HttpClient::RequestFormat::Json);
        const QVariant fields = body < 0 ? QVariant() : QVariant(kFields);
        Outcome outcome;
        if (body == 2)
            client.POST(QStringLiteral("act"), fields,
                        {{QByteArray("jpeg"), QStringLiteral("img1"), QStringLiteral("image1.jpg"),
                          QStringLiteral("image/jpeg")}},
                        outcome.record());
        else
            sendBy(client, method, QStringLiteral("act"), fields, outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.error.kind(), HttpError::Kind::Network);
        QCOMPARE(outcome.error.code(), HttpError::kConnectionLostCode);
        // Qt resends before it reports the failure, so the count is final here.
        QCOMPARE(m_server->requests().size(), 1);
        const SimRequest request = m_server->lastRequest();
        QCOMPARE(request.method, method);
        if (body == 0 && method == HttpClient::kPost) QCOMPARE(request.form, asTexts(kFields));
        if (body == 1) QCOMPARE(request.json, QVariant(kFields));
        if (body == 2) QCOMPARE(request.parts.size(), kFields.size() + 1);
        if (body != 0 || method != HttpClient::kPost) return;

        // The same client's next request goes out and is answered as usual.
        m_server->setAfterHandling(QStringLiteral("/act"), SimResponse::Mode::Normal, 0, 0);
        Outcome next;
        client.POST(QStringLiteral("act"), fields, next.record());
        QTRY_COMPARE(next.calls, 1);
        QVERIFY2(!next.error, qPrintable(next.error.description()));
        QCOMPARE(m_server->requests().size(), 2);
    }

    void refusedConnectionFails() {
        HttpClient client(QStringLiteral("http://127.0.0.1:%1/ci").arg(closedPort()));
        Outcome outcome;
        client.GET(QStringLiteral("x"), QVariant(), outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.error.kind(), HttpError::Kind::Network);
        QCOMPARE(outcome.error.code(), HttpError::kCannotConnectToHostCode);
    }

    // The time-out counts on the platform's answer rate: 15 s at rate 50 is 0.3 s.
    void timesOutOnTheAnswerRate() {
        Timer::setAnswerRate(50);
        m_server->script(QStringLiteral("GET"), QStringLiteral("/silent"), SimResponse::silent());
        HttpClient client(m_server->origin());
        client.setTimeoutInterval(15);
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        client.GET(QStringLiteral("silent"), QVariant(), outcome.record());
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 5000);
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(outcome.error.kind(), HttpError::Kind::TimedOut);
        QCOMPARE(outcome.error.code(), HttpError::kTimedOutCode);
        QVERIFY(client.tasks().isEmpty());
    }

    // The time-out bounds the whole request: an answer that trickles in for longer fails with the
    // time-out even though bytes keep coming; one that is complete within it succeeds.
    void aTricklingAnswerIsBoundedByTheTimeOut_data() {
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<bool>("timesOut");
        QTest::newRow("complete within the time-out") << 0 << false;
        QTest::newRow("a byte every 20 ms") << 20 << true;
    }
    void aTricklingAnswerIsBoundedByTheTimeOut() {
        QFETCH(int, stepMs);
        QFETCH(bool, timesOut);
        Timer::setAnswerRate(50); // 15 s is 0.3 s
        const QByteArray body = "{\"text\":\"" + QByteArray(200, 'a') + "\"}";
        m_server->script(QStringLiteral("GET"), QStringLiteral("/trickle"),
                         SimResponse::bytes(body, "application/json").trickled(1, stepMs));
        HttpClient client(m_server->origin());
        client.setTimeoutInterval(15);
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        client.GET(QStringLiteral("trickle"), QVariant(), outcome.record());
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 5000);
        if (!timesOut) {
            QVERIFY2(!outcome.error, qPrintable(outcome.error.description()));
            return;
        }
        QCOMPARE(outcome.error.kind(), HttpError::Kind::TimedOut);
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
        // Ended by the time-out, long before the answer's 4 s.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    // An answer past the body cap of the client's reply format (8 MB of JSON, 32 MB of bytes) is
    // cut off, and one that never ends too, with no time-out to stop it first.
    void anAnswerPastTheCapFails_data() {
        QTest::addColumn<bool>("data");
        QTest::addColumn<int>("megabytes"); // 0: without end
        QTest::addColumn<bool>("fails");
        QTest::newRow("JSON without end") << false << 0 << true;
        QTest::newRow("bytes without end") << true << 0 << true;
        QTest::newRow("9 MB of JSON") << false << 9 << true;
        QTest::newRow("9 MB of bytes") << true << 9 << false;
    }
    void anAnswerPastTheCapFails() {
        QFETCH(bool, data);
        QFETCH(int, megabytes);
        QFETCH(bool, fails);
        m_server->script(QStringLiteral("GET"), QStringLiteral("/big"),
                         megabytes == 0 ? SimResponse::endless("application/json")
                                        : SimResponse::bytes(QByteArray(megabytes * 1024 * 1024, '7'),
                                                             "application/json"));
        HttpClient client(m_server->origin());
        client.setTimeoutInterval(0);
        if (data) client.setReplyFormat(HttpClient::ReplyFormat::Data);
        Outcome outcome;
        client.GET(QStringLiteral("big"), QVariant(), outcome.record());
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 30000);
        if (!fails) {
            QVERIFY2(!outcome.error, qPrintable(outcome.error.description()));
            QCOMPARE(outcome.reply.toByteArray().size(), megabytes * 1024 * 1024);
            return;
        }
        QCOMPARE(outcome.error.kind(), HttpError::Kind::Network);
        QCOMPARE(outcome.error.code(), HttpError::kDataLengthExceedsMaximumCode);
        QVERIFY(!outcome.reply.isValid());
        QTRY_COMPARE(m_server->openConnections(), 0); // the client hung up
        // The next request of the client gets its own answer, none of the rest of the cut one.
        m_server->script(QStringLiteral("GET"), QStringLiteral("/small"),
                         SimResponse::bytes("{\"small\":true}", "application/json"));
        Outcome next;
        client.GET(QStringLiteral("small"), QVariant(), next.record());
        QTRY_COMPARE(next.calls, 1);
        QVERIFY2(!next.error, qPrintable(next.error.description()));
        if (data)
            QCOMPARE(next.reply.toByteArray(), QByteArray("{\"small\":true}"));
        else
            QCOMPARE(next.reply.toMap(), (QVariantMap{{QStringLiteral("small"), true}}));
    }

    // A length announced past the cap is refused as soon as the headers are in: the client does
    // not wait for a body it would not take (here none ever comes, and there is no time-out).
    void anAnnouncedLengthPastTheCapIsRefusedAtTheHeaders_data() {
        QTest::addColumn<bool>("data");
        QTest::newRow("JSON") << false;
        QTest::newRow("bytes") << true;
    }
    void anAnnouncedLengthPastTheCapIsRefusedAtTheHeaders() {
        QFETCH(bool, data);
        const qint64 cap = data ? HttpClient::kMaximumDataBodyBytes : HttpClient::kMaximumJsonBodyBytes;
        m_server->script(QStringLiteral("GET"), QStringLiteral("/big"),
                         SimResponse::bytes({}, "application/json")
                             .withHeader("Content-Length", QByteArray::number(cap + 1)));
        HttpClient client(m_server->origin());
        client.setTimeoutInterval(0);
        if (data) client.setReplyFormat(HttpClient::ReplyFormat::Data);
        Outcome outcome;
        client.GET(QStringLiteral("big"), QVariant(), outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.error.code(), HttpError::kDataLengthExceedsMaximumCode);
        QTRY_COMPARE(m_server->openConnections(), 0); // the client hung up
    }

    // However fast the server sends, and however long the main thread takes to read, the client
    // takes little more than the cap off the wire, whatever the method and wherever a redirect
    // leads: a length announced past it is refused at the headers, and a body without one is taken
    // off the wire only as the main thread reads it and is cut off at the cap. (What the system's
    // socket buffers on loopback take in on the way comes on top.) The main thread is held until
    // the server can send no more, so that the check sees all that reached the client meanwhile.
    void aFastAnswerStopsNearTheCap_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("redirect"); // the status of a redirect to the answer; 0: none
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("announced");
        const QString get = HttpClient::kGet;
        QTest::newRow("GET, JSON, 200 MB announced") << get << 0 << false << true;
        QTest::newRow("GET, JSON, no length") << get << 0 << false << false;
        QTest::newRow("GET, bytes, 200 MB announced") << get << 0 << true << true;
        QTest::newRow("GET, bytes, no length") << get << 0 << true << false;
        QTest::newRow("POST, JSON, no length") << HttpClient::kPost << 0 << false << false;
        QTest::newRow("POST, bytes, no length") << HttpClient::kPost << 0 << true << false;
        QTest::newRow("PATCH, JSON, no length") << HttpClient::kPatch << 0 << false << false;
        QTest::newRow("DELETE, JSON, no length") << HttpClient::kDelete << 0 << false << false;
        QTest::newRow("GET redirected (302), no length") << get << 302 << false << false;
        QTest::newRow("POST redirected (303), no length") << HttpClient::kPost << 303 << false << false;
    }
    void aFastAnswerStopsNearTheCap() {
        QFETCH(QString, method);
        QFETCH(int, redirect);
        QFETCH(bool, data);
        QFETCH(bool, announced);
        const qint64 cap = data ? HttpClient::kMaximumDataBodyBytes : HttpClient::kMaximumJsonBodyBytes;
        const qint64 bound = (announced ? 0 : cap) + kLoopbackBufferBytes;
        SimResponse response = SimResponse::endless("application/json");
        if (announced) response.withHeader("Content-Length", QByteArray::number(200 * 1024 * 1024));
        ServerOnItsOwnThread server([&](SimHttpServer& sim) {
            if (redirect == 0) {
                sim.script(method, QStringLiteral("/big"), response);
                return;
            }
            sim.script(method, QStringLiteral("/big"),
                       SimResponse::bytes({}, "text/plain", redirect).withHeader("Location", "/endless"));
            sim.script(HttpClient::kGet, QStringLiteral("/endless"), response);
        });
        HttpClient client(server.ask(&SimHttpServer::origin));
        client.setTimeoutInterval(0);
        if (data) client.setReplyFormat(HttpClient::ReplyFormat::Data);
        Outcome outcome;
        sendBy(client, method, QStringLiteral("big"), QVariantMap{{QStringLiteral("page"), 2}},
               outcome.record());
        // The endless answer has begun; then the main thread is busy (drawing, say) until the server
        // can send no more: all that the client takes meanwhile is in.
        const QString endless = redirect == 0 ? QStringLiteral("/big") : QStringLiteral("/endless");
        QTRY_VERIFY(
            server.askWith([&](const SimHttpServer& sim) { return !sim.requests(endless).isEmpty(); }));
        const qint64 held = server.holdUntilStalled(bound);
        QVERIFY2(held >= 0, "the client went on reading while its thread was held");
        QVERIFY2(held <= bound,
                 qPrintable(QStringLiteral("%1 bytes sent while the client was held").arg(held)));
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 30000);
        QCOMPARE(outcome.error.code(), HttpError::kDataLengthExceedsMaximumCode);
        QTRY_COMPARE(server.ask(&SimHttpServer::openConnections), 0);
        const qint64 sent = server.ask(&SimHttpServer::bytesWritten);
        QVERIFY2(sent <= bound, qPrintable(QStringLiteral("%1 bytes sent").arg(sent)));
    }

    // The bound is the reply's, not the client's: a request with a body of any method (PUT, which
    // the client does not send, too), made straight on a session, stops near the cap just the
    // same, with the main thread busy meanwhile, and closes its connection.
    void aBoundedReplyOfAnyMethodStopsNearTheCap_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("PUT") << QByteArray("PUT");
        QTest::newRow("POST") << QByteArray("POST");
        QTest::newRow("DELETE") << QByteArray("DELETE");
    }
    void aBoundedReplyOfAnyMethodStopsNearTheCap() {
        QFETCH(QByteArray, method);
        const qint64 cap = HttpClient::kMaximumJsonBodyBytes;
        const qint64 bound = cap + kLoopbackBufferBytes;
        ServerOnItsOwnThread server([&](SimHttpServer& sim) {
            sim.script(QString::fromLatin1(method), QStringLiteral("/big"),
                       SimResponse::endless("application/json"));
        });
        HttpSession session;
        BoundedReply::Request request;
        request.method = method;
        request.url = QUrl(server.ask(&SimHttpServer::origin) + QStringLiteral("/big"));
        request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
        request.body = QByteArrayLiteral("{\"page\":2}");
        request.hasBody = true;
        request.maximumBodyBytes = cap;
        BoundedReply answer(&session, request);
        QSignalSpy finished(&answer, &BoundedReply::finished);
        QTRY_VERIFY(server.askWith([](const SimHttpServer& sim) { return !sim.requests().isEmpty(); }));
        const qint64 held = server.holdUntilStalled(bound);
        QVERIFY2(held >= 0, "the client went on reading while its thread was held");
        QVERIFY2(held <= bound,
                 qPrintable(QStringLiteral("%1 bytes sent while the client was held").arg(held)));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(answer.passed(), BoundedReply::Limit::BodyCap);
        QCOMPARE(answer.error().code(), HttpError::kDataLengthExceedsMaximumCode);
        QTRY_COMPARE(server.ask(&SimHttpServer::openConnections), 0);
        const qint64 sent = server.ask(&SimHttpServer::bytesWritten);
        QVERIFY2(sent <= bound, qPrintable(QStringLiteral("%1 bytes sent").arg(sent)));
    }

    // A header without end ("X-Big: " and bytes for ever, or header lines for ever) ends at the
    // header cap for every reader of answers, long before any time-out (the clients here have
    // none), with the process's memory near where it was; the connection closes with the request,
    // so that nothing more is taken off the wire and the memory stays there.
    void anEndlessHeaderEndsAtItsCap_data() {
        QTest::addColumn<QString>(
            "reader"); // GET, POST: a client's; picture: the picture loader; url: the URL reader
        QTest::addColumn<bool>("lines");
        for (const char* reader : {"GET", "POST", "picture", "url"}) {
            QTest::addRow("%s, a value without end", reader) << reader << false;
            QTest::addRow("%s, lines without end", reader) << reader << true;
        }
    }
    void anEndlessHeaderEndsAtItsCap() {
        QFETCH(QString, reader);
        QFETCH(bool, lines);
        ServerOnItsOwnThread server([lines](SimHttpServer& sim) {
            sim.setFallback([lines](const SimRequest&) {
                return lines ? SimResponse::endlessHeader({}, QByteArray("X-Line: x\r\n").repeated(4096))
                             : SimResponse::endlessHeader("X-Big: ", QByteArray(64 * 1024, 'x'));
            });
        });
        const QString origin = server.ask(&SimHttpServer::origin);
        const QUrl picture(origin + QStringLiteral("/picture.png"));
        const qint64 before = residentBytes();
        int calls = 0;
        int code = 0; // the URL reader tells only bytes from none: -1 for none
        const auto record = [&](int ended) {
            ++calls;
            code = ended;
        };
        QObject context;
        HttpClient client(origin);
        client.setTimeoutInterval(0);
        if (reader == QLatin1String("picture"))
            RemoteImageLoader::shared()->loadImageWithURL(
                picture, &context, [&](const QImage&, const HttpError& e, const QUrl&) { record(e.code()); });
        else if (reader == QLatin1String("url"))
            UrlReader::readInBackground(picture, &context,
                                        [&](const QByteArray& data) { record(data.isEmpty() ? -1 : 0); });
        else
            sendBy(client, reader, QStringLiteral("endless"), kFields,
                   [&](const QVariant&, const HttpError& e) { record(e.code()); });
        // Long before the time-outs of the picture loader (15 s) and the URL reader (60 s).
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QCOMPARE(code, reader == QLatin1String("url") ? -1 : HttpError::kDataLengthExceedsMaximumCode);
        QTRY_COMPARE_WITH_TIMEOUT(server.ask(&SimHttpServer::openConnections), 0, 1000);
        QCoreApplication::processEvents();
        const qint64 grown = residentBytes() - before;
        QVERIFY2(grown < answerMemoryBytes(BoundedReply::kMaximumHeaderBytes),
                 qPrintable(QStringLiteral("%1 bytes more").arg(grown)));
    }

    // A request that ends while its answer's header is still coming closes its connection: the
    // server sees it close at once, whether the caller cancelled the request or its time-out passed.
    void aRequestEndedWithinTheHeaderClosesItsConnection_data() {
        QTest::addColumn<bool>("cancelled"); // else timed out
        QTest::newRow("cancelled") << true;
        QTest::newRow("timed out") << false;
    }
    void aRequestEndedWithinTheHeaderClosesItsConnection() {
        QFETCH(bool, cancelled);
        Timer::setAnswerRate(50); // 15 s is 0.3 s
        ServerOnItsOwnThread server([](SimHttpServer& sim) {
            // 2 kB of header at a byte every 20 ms: 40 s.
            sim.setFallback([](const SimRequest&) {
                return SimResponse::json(QJsonObject{{"late", true}})
                    .withHeader("X-Pad", QByteArray(2000, 'p'))
                    .trickled(1, 20);
            });
        });
        HttpClient client(server.ask(&SimHttpServer::origin));
        client.setTimeoutInterval(cancelled ? 0 : 15);
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        QPointer<HttpTask> task = client.GET(QStringLiteral("slow"), QVariant(), outcome.record());
        QTRY_VERIFY(server.ask(&SimHttpServer::bytesWritten) > 0);
        if (cancelled) {
            QVERIFY(task);
            task->cancel();
        }
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 5000);
        QCOMPARE(outcome.error.code(), cancelled ? HttpError::kCancelledCode : HttpError::kTimedOutCode);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(server.ask(&SimHttpServer::openConnections), 0, 1000);
    }

    // A redirect to another origin (here another port of 127.0.0.1) takes none of the cookies that
    // the store holds for the first address (the mall's token), whatever the status and method; a
    // redirect within the origin takes the store's cookies for its own address. 302 asks again
    // with GET, 307 with the method and its body.
    void aRedirectElsewhereCarriesNoCookies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("elsewhere");
        for (const int status : {302, 307})
            for (const char* method : {"GET", "POST"}) {
                QTest::addRow("%d, %s, to another port", status, method) << status << method << true;
                QTest::addRow("%d, %s, within the origin", status, method) << status << method << false;
            }
    }
    void aRedirectElsewhereCarriesNoCookies() {
        QFETCH(int, status);
        QFETCH(QString, method);
        QFETCH(bool, elsewhere);
        SimHttpServer other;
        QVERIFY(other.listen());
        SimHttpServer& landing = elsewhere ? other : *m_server;
        landing.route(QStringLiteral("*"), QStringLiteral("/landing"), [](const SimRequest&) {
            return SimResponse::json(QJsonObject{{"landed", true}});
        });
        m_server->script(
            QStringLiteral("*"), QStringLiteral("/start"),
            SimResponse::bytes({}, "text/plain", status)
                .withHeader("Location", (landing.origin() + QStringLiteral("/landing")).toUtf8()));
        QNetworkCookie token("Cookie", "t-1");
        token.setDomain(QStringLiteral("127.0.0.1"));
        token.setPath(QStringLiteral("/"));
        HttpCookieStorage::sharedHTTPCookieStorage()->setCookie(token);

        HttpClient client(m_server->origin());
        Outcome outcome;
        sendBy(client, method, QStringLiteral("start"), kFields, outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY2(!outcome.error, qPrintable(outcome.error.description()));
        QCOMPARE(outcome.reply, QVariant(QVariantMap{{"landed", true}}));
        QCOMPARE(m_server->requests(QStringLiteral("/start")).value(0).cookies.value("Cookie"),
                 QVariant("t-1"));
        const QList<SimRequest> landed = landing.requests(QStringLiteral("/landing"));
        QCOMPARE(landed.size(), 1);
        QCOMPARE(landed[0].method, status == 307 ? method : HttpClient::kGet);
        if (status == 307 && method == HttpClient::kPost) QCOMPARE(landed[0].form, asTexts(kFields));
        if (elsewhere)
            QCOMPARE(landed[0].header("Cookie"), QByteArray());
        else
            QCOMPARE(landed[0].cookies.value("Cookie"), QVariant("t-1"));
    }

    // A compressed answer is counted as it inflates: a gigabyte of zeros in a megabyte, gzip or
    // deflate, with or without its length, ends at the body cap with the cap's error, long before
    // the time-out, with the process's memory near where it was and the connection closed.
    void aCompressedAnswerEndsAtTheCap_data() {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("data");
        for (const char* coding : {"gzip", "deflate"})
            for (const bool announced : {true, false}) {
                const char* length = announced ? "with its length" : "without a length";
                QTest::addRow("%s, %s, JSON", coding, length) << QByteArray(coding) << announced << false;
                QTest::addRow("%s, %s, bytes", coding, length) << QByteArray(coding) << announced << true;
            }
    }
    void aCompressedAnswerEndsAtTheCap() {
        QFETCH(QByteArray, coding);
        QFETCH(bool, announced);
        QFETCH(bool, data);
        SimResponse zeros = SimResponse::compressedZeros(coding, 1024LL * 1024 * 1024, "application/json");
        if (!announced) zeros.withoutLength();
        m_server->script(QStringLiteral("GET"), QStringLiteral("/zeros"), zeros);
        HttpClient client(m_server->origin());
        client.setTimeoutInterval(60);
        if (data) client.setReplyFormat(HttpClient::ReplyFormat::Data);
        const qint64 cap = data ? HttpClient::kMaximumDataBodyBytes : HttpClient::kMaximumJsonBodyBytes;
        const qint64 before = residentBytes();
        Outcome outcome;
        client.GET(QStringLiteral("zeros"), QVariant(), outcome.record());
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 10000);
        QCOMPARE(outcome.error.code(), HttpError::kDataLengthExceedsMaximumCode);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->openConnections(), 0, 1000);
        const qint64 grown = residentBytes() - before;
        QVERIFY2(grown < answerMemoryBytes(cap), qPrintable(QStringLiteral("%1 bytes more").arg(grown)));
    }

    // A small compressed answer is read as it was before it was compressed.
    void aCompressedAnswerIsInflated_data() {
        QTest::addColumn<QByteArray>("coding");
        QTest::newRow("gzip") << QByteArray("gzip");
        QTest::newRow("deflate") << QByteArray("deflate");
    }
    void aCompressedAnswerIsInflated() {
        QFETCH(QByteArray, coding);
        m_server->script(QStringLiteral("GET"), QStringLiteral("/zeros"),
                         SimResponse::compressedZeros(coding, 2 * 1024 * 1024, "application/octet-stream"));
        HttpClient client(m_server->origin());
        client.setReplyFormat(HttpClient::ReplyFormat::Data);
        client.setAcceptableContentTypes({});
        Outcome outcome;
        client.GET(QStringLiteral("zeros"), QVariant(), outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY2(!outcome.error, qPrintable(outcome.error.description()));
        QCOMPARE(outcome.reply.toByteArray(), QByteArray(2 * 1024 * 1024, '\0'));
        QVERIFY(m_server->lastRequest().header("Accept-Encoding").contains(coding));
    }

    void answerWithinTheTimeOutSucceeds() {
        Timer::setAnswerRate(10); // 15 s is 1.5 s
        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"),
                         SimResponse::json(QJsonObject{{"late", true}}).withDelay(200));
        HttpClient client(m_server->origin());
        client.setTimeoutInterval(15);
        Outcome outcome;
        client.GET(QStringLiteral("slow"), QVariant(), outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY2(!outcome.error, qPrintable(outcome.error.description()));
    }

    void cancelAllStopsOnlyThisClientsRequests() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/silent"), SimResponse::silent());
        HttpClient first(m_server->origin()), second(m_server->origin());
        Outcome a, b, c;
        first.GET(QStringLiteral("silent"), QVariant(), a.record());
        first.GET(QStringLiteral("silent"), QVariant(), b.record());
        QPointer<HttpTask> other = second.GET(QStringLiteral("silent"), QVariant(), c.record());
        QVERIFY(m_server->waitForRequests(3));
        QCOMPARE(first.tasks().size(), 2);

        first.cancelAll();
        QCOMPARE(a.calls, 0); // completions come after the call that ended the requests
        QTRY_COMPARE(a.calls, 1);
        QTRY_COMPARE(b.calls, 1);
        QVERIFY(a.error.isCancelled());
        QCOMPARE(b.error.code(), HttpError::kCancelledCode);
        QVERIFY(first.tasks().isEmpty());
        QCOMPARE(c.calls, 0);
        QVERIFY(other && other->isRunning());

        other->cancel();
        QTRY_COMPARE(c.calls, 1);
        QVERIFY(c.error.isCancelled());
        QTRY_VERIFY(!other); // the task goes after its completion
    }

    void everyClientSharesTheCookieStore() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/login"),
                         SimResponse::json(QJsonObject{}).withHeader("Set-Cookie", "session=abc; Path=/"));
        HttpClient first(m_server->origin()), second(m_server->origin() + QStringLiteral("/ci"));
        Outcome login, next;
        first.GET(QStringLiteral("login"), QVariant(), login.record());
        QTRY_COMPARE(login.calls, 1);
        QNetworkCookie own("mine", "1");
        own.setDomain(QStringLiteral("127.0.0.1"));
        own.setPath(QStringLiteral("/"));
        HttpCookieStorage::sharedHTTPCookieStorage()->setCookie(own);

        second.GET(QStringLiteral("next"), QVariant(), next.record());
        QTRY_COMPARE(next.calls, 1);
        const QVariantMap cookies = m_server->lastRequest().cookies;
        QCOMPARE(cookies.value("session"), QVariant("abc"));
        QCOMPARE(cookies.value("mine"), QVariant("1"));
    }

    void oneRequestClientGoesAwayAfterItsCompletion() {
        auto* client = new HttpClient(m_server->origin());
        client->setDeletesItselfWhenIdle(true);
        QPointer<HttpClient> alive(client);
        Outcome outcome;
        client->GET(QStringLiteral("x"), QVariant(), outcome.record());
        QTRY_COMPARE(outcome.calls, 1);
        QTRY_VERIFY(!alive);
    }

    void deletingAClientDropsItsRequestsQuietly() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/silent"), SimResponse::silent());
        auto client = std::make_unique<HttpClient>(m_server->origin());
        Outcome outcome;
        QPointer<HttpTask> task = client->GET(QStringLiteral("silent"), QVariant(), outcome.record());
        QVERIFY(m_server->waitForRequests(1));
        client.reset();
        QVERIFY(!task);
        QCoreApplication::processEvents();
        QCOMPARE(outcome.calls, 0);
    }

private:
    std::unique_ptr<SimHttpServer> m_server;
};

NW_TEST(HttpClientTest)
#include "HttpClientTest.moc"
