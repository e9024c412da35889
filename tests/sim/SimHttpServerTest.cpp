/*
 * Runs a scriptable loopback HTTP server and checks what it records and what it sends back, from
 * both ends of the connection. Each test row gets a new server and a new network client; a test
 * scripts routes, sends requests, waits, then compares the client's reply with the server's
 * request log. Ordinary requests go through `QNetworkAccessManager`; cases where exact bytes or
 * arrival boundaries matter use a plain TCP socket, which reads until the server closes. Routes
 * have to be set before the event loop runs, since a request is matched when it arrives.
 */
#include "sim/http/SimHttpServer.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {

// An upper limit, not a pause: the signal waits return as soon as their signal comes, so just a
// failing test spends the full five seconds.
constexpr int kWaitMs = 5000;

// The finished check has to come first. A spy sees only signals emitted after it was made, so a
// reply that finished while another one was being awaited would otherwise run into the timeout.
// Returns false on timeout and leaves the reply running.
bool waitFinished(QNetworkReply* reply, int timeoutMs = kWaitMs) {
    if (reply->isFinished()) return true;
    QSignalSpy finished(reply, &QNetworkReply::finished);
    return finished.wait(timeoutMs);
}

// Talks raw bytes to the server: connects, sends the writes one by one and lets the event loop
// run after each so the server reads them as separate arrivals, then collects everything that
// comes back until the server closes the connection.
QByteArray exchange(quint16 port, const QByteArrayList& writes) {
    QTcpSocket socket;
    // Both spies exist before the connection is started, so neither signal can be missed.
    QSignalSpy connected(&socket, &QTcpSocket::connected);
    QSignalSpy disconnected(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Failures come back as text in place of the received bytes, so the caller's comparison fails
    // and its message shows what went wrong.
    if (!connected.wait(kWaitMs)) return "(not connected)";
    QByteArray received;
    // Collects during the writes too, because the server may answer, or refuse, before the last
    // piece has been sent.
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    for (const QByteArray& bytes : writes) {
        socket.write(bytes);
        socket.flush();
        QCoreApplication::processEvents();
    }
    // The server may have closed during the loop above. `wait` counts just new signals, so the
    // spy's list is looked at first. On timeout the marker is added to the end, which breaks a
    // check on how the answer ends or on its size.
    if (disconnected.isEmpty() && !disconnected.wait(kWaitMs)) return received + "(still open)";
    // Picks up bytes that are still buffered when the close is noticed.
    return received + socket.readAll();
}

// Turns the request into one-byte writes for `exchange`, so "GET" becomes "G", "E", "T" and a
// parser has to cope with a break at any position.
QByteArrayList bytewise(const QByteArray& data) {
    QByteArrayList writes;
    for (const char c : data)
        writes.append(QByteArray(1, c));
    return writes;
}

} // namespace

// Qt Test calls `init` and `cleanup` around each data row, so routes, recorded requests and
// connection counts start from nothing every time. That is what lets the tests compare exact
// totals such as one request or two connections.
class SimHttpServerTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void routesByMethodAndPath_data();
    void routesByMethodAndPath();
    void fallbackAnswersUnroutedRequests();
    void replyCarriesStatusHeadersAndJson();
    void recordsPathAndQuery_data();
    void recordsPathAndQuery();
    void decodesFormBody_data();
    void decodesFormBody();
    void decodesJsonBody_data();
    void decodesJsonBody();
    void decodesMultipartBody();
    void recordsCookiesSetEarlier();
    void recordsInOrderAndWaits();
    void keepAliveServesSeveralRequestsOnOneConnection();
    void pipelinedRepliesKeepRequestOrder();
    void readsRawRequests_data();
    void readsRawRequests();
    void delayedReplyComesAfterTheDelay();
    void heldRepliesGoAtRelease();
    void misbehavesAsScripted_data();
    void misbehavesAsScripted();
    void rejectsMalformedRequests_data();
    void rejectsMalformedRequests();
    void destructionClosesEverything();
    void countsTheBytesItWrites_data();
    void countsTheBytesItWrites();
    void fixturePointsEndpointTableAtServer_data();
    void fixturePointsEndpointTableAtServer();

private:
    QNetworkReply* send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                        const QByteArray& contentType = {});

    // The server is declared before the client, so the client is destroyed first here as well, in
    // the same order as in `cleanup`.
    std::unique_ptr<SimHttpServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_nam;
};

void SimHttpServerTest::init() {
    TestSupport::freshState();
    m_server = std::make_unique<SimHttpServer>();
    // A failed check in `init` makes Qt Test skip the test body, so no test runs against a server
    // that isn't listening.
    QVERIFY(m_server->listen());
    m_nam = std::make_unique<QNetworkAccessManager>();
    // Keeps a proxy set up on the machine from taking the loopback requests.
    m_nam->setProxy(QNetworkProxy::NoProxy);
}

// The client goes first: its replies are its children, so unfinished ones end while their server
// still exists. Resetting a server that a test has already destroyed does nothing.
void SimHttpServerTest::cleanup() {
    m_nam.reset();
    m_server.reset();
}

// Sends any method, with or without a body, to this row's server. The target is taken as already
// percent-encoded, so a row can choose the exact escapes on the wire. The caller doesn't delete
// the reply; it lives until `cleanup` destroys the client.
QNetworkReply* SimHttpServerTest::send(const QByteArray& method, const QString& pathAndQuery,
                                       const QByteArray& body, const QByteArray& contentType) {
    QNetworkRequest request(QUrl::fromEncoded(m_server->origin().toUtf8() + pathAndQuery.toUtf8()));
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return m_nam->sendCustomRequest(request, method, body);
}

// The rows are answered by the four registrations in the test below. DELETE /a has no route of its
// own and falls to the star, while GET /b finds just a POST route and gets 404.
void SimHttpServerTest::routesByMethodAndPath_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body"); // checked for 200 replies only

    QTest::newRow("exact method") << QByteArray("GET") << "/a" << 200 << QByteArray("get a");
    QTest::newRow("query is not part of the path")
        << QByteArray("GET") << "/a?x=1" << 200 << QByteArray("get a");
    QTest::newRow("star takes other methods") << QByteArray("DELETE") << "/a" << 200 << QByteArray("any a");
    QTest::newRow("later route replaces") << QByteArray("POST") << "/b" << 200 << QByteArray("second b");
    QTest::newRow("other method") << QByteArray("GET") << "/b" << 404 << QByteArray();
    QTest::newRow("trailing slash differs") << QByteArray("GET") << "/a/" << 404 << QByteArray();
    QTest::newRow("no prefix match") << QByteArray("GET") << "/ab" << 404 << QByteArray();
}

void SimHttpServerTest::routesByMethodAndPath() {
    QFETCH(QByteArray, method);
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // GET /a matches this route and the star route below; the row "exact method" expects "get a",
    // so the named method wins although the star was added later.
    m_server->script("GET", "/a", SimResponse::text("get a"));
    m_server->script("*", "/a", SimResponse::text("any a"));
    m_server->script("POST", "/b", SimResponse::text("first b"));
    // Registered in lower case, yet it must replace the POST script above: a method's letter case
    // doesn't make a separate route.
    m_server->route("post", "/b", [](const SimRequest&) { return SimResponse::text("second b"); });

    QNetworkReply* reply = send(method, target);
    QVERIFY(waitFinished(reply));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QByteArray received = reply->readAll();
    // An unrouted request must get some body with its 404, but the wording isn't fixed here.
    if (status == 200)
        QCOMPARE(received, body);
    else
        QVERIFY(!received.isEmpty());

    // Holds for the 404 rows too: a request is logged whether or not a route matched it.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->lastRequest().method, QString::fromLatin1(method));
}

void SimHttpServerTest::fallbackAnswersUnroutedRequests() {
    m_server->script("GET", "/known", SimResponse::text("routed"));
    // Status 418 can't be mistaken for the built-in 404, and echoing method and path shows what
    // the handler was given. For "/unknown/path?q=1" the path comes without the query.
    m_server->setFallback(
        [](const SimRequest& r) { return SimResponse::text(r.method + ' ' + r.path, 418); });

    // Both are in flight together and may finish in either order, which `waitFinished` allows for.
    QNetworkReply* unknown = send("PUT", "/unknown/path?q=1");
    QNetworkReply* known = send("GET", "/known");
    QVERIFY(waitFinished(unknown));
    QVERIFY(waitFinished(known));
    QCOMPARE(unknown->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 418);
    QCOMPARE(unknown->readAll(), QByteArray("PUT /unknown/path"));
    QCOMPARE(known->readAll(), QByteArray("routed"));
}

// Follows a reply's parts through to the client: a status other than 200, a reason phrase of its
// own, an added header, and a JSON body with non-ASCII text and a nested list.
void SimHttpServerTest::replyCarriesStatusHeadersAndJson() {
    const QVariantMap payload{{"name", QStringLiteral("张三")}, {"list", QVariantList{1, "x"}}};
    SimResponse response = SimResponse::json(payload, 201).withHeader("X-Trace", "t-1");
    response.reason = "Made It";
    m_server->script("POST", "/made", response);

    QNetworkReply* reply = send("POST", "/made", "{}", "application/json");
    QVERIFY(waitFinished(reply));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
             QByteArray("Made It"));
    QCOMPARE(reply->rawHeader("X-Trace"), QByteArray("t-1"));
    QVERIFY(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("application/json"));
    const QByteArray body = reply->readAll();
    // The length has to count bytes, not characters: 张三 is two characters but six bytes in UTF-8.
    // A length that is too short would cut the JSON off.
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), qint64(body.size()));
    QCOMPARE(QJsonDocument::fromJson(body).toVariant(), QVariant(payload));
}

void SimHttpServerTest::recordsPathAndQuery_data() {
    QTest::addColumn<QString>("target"); // as sent, already encoded
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("items");

    QTest::newRow("plain") << "/ci/list?page=2&size=10"
                           << "/ci/list" << QVariantMap{{"page", "2"}, {"size", "10"}};
    QTest::newRow("utf-8 value") << "/ci/search?q=%E5%BC%A0%E4%B8%89"
                                 << "/ci/search" << QVariantMap{{"q", QStringLiteral("张三")}};
    // Splitting has to come before decoding. Decoded first, `c=x%26y%3Dz` would turn into `c=x`
    // and `y=z`; decoded afterwards it stays one value, "x&y=z".
    QTest::newRow("plus is a space, %2B a plus")
        << "/s?a=1+2&b=1%2B2&c=x%26y%3Dz"
        << "/s" << QVariantMap{{"a", "1 2"}, {"b", "1+2"}, {"c", "x&y=z"}};
    // A name given twice keeps both values, in order, as a string list, while a single one stays a
    // plain string. Code reading `queryItems` has to expect either type.
    QTest::newRow("repeated name") << "/s?id=1&id=2"
                                   << "/s" << QVariantMap{{"id", QStringList{"1", "2"}}};
    QTest::newRow("encoded path, empty value")
        << "/ci/%E6%96%87%E4%BB%B6?x=" << QStringLiteral("/ci/文件") << QVariantMap{{"x", ""}};
    QTest::newRow("no query") << "/"
                              << "/" << QVariantMap();
}

// No route is set, so the 404 is expected; the record is what counts. `target` keeps the escapes
// as sent, while `path` and `queryItems` are decoded.
void SimHttpServerTest::recordsPathAndQuery() {
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFETCH(QVariantMap, items);

    QNetworkReply* reply = send("GET", target);
    QVERIFY(waitFinished(reply));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

    const SimRequest request = m_server->lastRequest();
    QCOMPARE(request.method, QStringLiteral("GET"));
    QCOMPARE(request.target, target);
    QCOMPARE(request.path, path);
    QCOMPARE(request.queryItems, items);
    // The undecoded query text must be empty exactly when there are no items.
    QCOMPARE(request.query.isEmpty(), items.isEmpty());
}

void SimHttpServerTest::decodesFormBody_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariantMap>("form");

    const QString chinese = QStringLiteral("张三 李四");
    // `toPercentEncoding` writes the space as %20, so this row covers that form of a space; the
    // plus form is covered by the next row's `1+1`.
    QTest::newRow("utf-8") << QByteArray("name=" + QUrl::toPercentEncoding(chinese))
                           << QVariantMap{{"name", chinese}};
    // The body sent is `v=a%2Bb%26c%3Dd&w=1+1`: the escaped plus stays a plus, the bare one
    // becomes a space.
    QTest::newRow("plus and ampersand inside values")
        << QByteArray("v=" + QUrl::toPercentEncoding("a+b&c=d") + "&w=1+1")
        << QVariantMap{{"v", "a+b&c=d"}, {"w", "1 1"}};
    // A name without an equals sign counts as present with an empty value, the same as `a=`.
    QTest::newRow("empty and bare names")
        << QByteArray("a=&b&c=3") << QVariantMap{{"a", ""}, {"b", ""}, {"c", "3"}};
    QTest::newRow("utf-8 name") << QByteArray(QUrl::toPercentEncoding(QStringLiteral("手机")) + "=138")
                                << QVariantMap{{QStringLiteral("手机"), "138"}};
}

void SimHttpServerTest::decodesFormBody() {
    QFETCH(QByteArray, body);
    QFETCH(QVariantMap, form);

    QNetworkReply* reply = send("POST", "/form", body, "application/x-www-form-urlencoded");
    QVERIFY(waitFinished(reply));
    const SimRequest request = m_server->lastRequest();
    // The raw body has to stay as sent, with the decoded form beside it; `json` stays invalid
    // because this text doesn't parse as JSON.
    QCOMPARE(request.body, body);
    QCOMPARE(request.form, form);
    QVERIFY(!request.json.isValid());
}

// What decides is whether the body parses, not its declared type: JSON sent as text or as a form
// still fills `json`, and text that doesn't parse leaves an invalid variant.
void SimHttpServerTest::decodesJsonBody_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariant>("json");

    const QVariantMap object{{"name", QStringLiteral("张三")},
                             {"ok", true},
                             {"tags", QVariantList{"a", "b"}},
                             {"inner", QVariantMap{{"n", "x"}}}};
    QTest::newRow("object") << QByteArray("application/json")
                            << QJsonDocument::fromVariant(object).toJson(QJsonDocument::Compact)
                            << QVariant(object);
    QTest::newRow("array, charset") << QByteArray("application/json; charset=utf-8")
                                    << QByteArray(R"(["x","y"])") << QVariant(QVariantList{"x", "y"});
    QTest::newRow("bare string") << QByteArray("application/json") << QByteArray(R"("done")")
                                 << QVariant("done");
    QTest::newRow("json sent as text")
        << QByteArray("text/plain") << QByteArray(R"({"k":"v"})") << QVariant(QVariantMap{{"k", "v"}});
    QTest::newRow("json sent as a form") << QByteArray("application/x-www-form-urlencoded")
                                         << QByteArray(R"({"k":"v"})") << QVariant(QVariantMap{{"k", "v"}});
    QTest::newRow("not json") << QByteArray("text/plain") << QByteArray("hello") << QVariant();
}

void SimHttpServerTest::decodesJsonBody() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QVariant, json);

    QNetworkReply* reply = send("POST", "/json", body, contentType);
    QVERIFY(waitFinished(reply));
    const SimRequest request = m_server->lastRequest();
    QCOMPARE(request.json, json);
    // For JSON labelled as a form, the content of `form` is left open. With the other media types
    // it must be empty.
    if (request.mediaType() != "application/x-www-form-urlencoded") QVERIFY(request.form.isEmpty());
}

// Lets Qt build the multipart body, with a boundary the test doesn't know. The first piece of the
// file content is given its length, 10, because it ends in two zero bytes that a plain C string
// would lose.
void SimHttpServerTest::decodesMultipartBody() {
    // File bytes that look like the multipart framing must come through untouched.
    const QByteArray fileBytes =
        QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) + "\r\n--not-the-boundary\r\n" + QByteArray(300, 'z');
    // Unlike a form body, multipart data isn't percent-decoded, so the ampersand and the plus must
    // arrive as they are.
    const QString nickname = QStringLiteral("小明 & co+1");

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setRawHeader("Content-Disposition", R"(form-data; name="nickname")");
    text.setBody(nickname.toUtf8());
    QHttpPart file;
    file.setRawHeader("Content-Disposition",
                      QStringLiteral(R"(form-data; name="avatar"; filename="头像.png")").toUtf8());
    file.setRawHeader("Content-Type", "image/png");
    file.setBody(fileBytes);
    multipart->append(text);
    multipart->append(file);

    QNetworkReply* reply = m_nam->post(QNetworkRequest(m_server->url("/upload")), multipart);
    // The client reads the multipart object while sending, so it has to outlive the upload; as a
    // child of the reply it is deleted together with it.
    multipart->setParent(reply);
    QVERIFY(waitFinished(reply));

    const SimRequest request = m_server->lastRequest();
    // Qt adds a boundary parameter to the header, and `mediaType` has to leave it out.
    QCOMPARE(request.mediaType(), QByteArray("multipart/form-data"));
    QCOMPARE(request.parts.size(), 2);
    const SimPart nick = request.part("nickname");
    QVERIFY(!nick.isFile());
    QCOMPARE(QString::fromUtf8(nick.data), nickname);
    const SimPart avatar = request.part("avatar");
    QVERIFY(avatar.isFile());
    QCOMPARE(avatar.filename, QStringLiteral("头像.png"));
    QCOMPARE(avatar.contentType, QStringLiteral("image/png"));
    QCOMPARE(avatar.data, fileBytes);
    // Parts without a filename also appear in `form`; the file part must not.
    QCOMPARE(request.form, (QVariantMap{{"nickname", nickname}}));
}

// Setting the same header twice must send two lines, not replace the first, since each cookie
// needs its own Set-Cookie. The client's jar then returns them as one Cookie header holding names
// and values, without Path or HttpOnly.
void SimHttpServerTest::recordsCookiesSetEarlier() {
    m_server->script("POST", "/login",
                     SimResponse::json(QVariantMap{{"code", 0}})
                         .withHeader("Set-Cookie", "JSESSIONID=abc123; Path=/")
                         .withHeader("Set-Cookie", "uid=42; Path=/; HttpOnly"));
    m_nam->setCookieJar(new QNetworkCookieJar);

    QNetworkReply* login = send("POST", "/login", "a=1", "application/x-www-form-urlencoded");
    QVERIFY(waitFinished(login));
    QCOMPARE(login->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>().size(), 2);
    QVERIFY(m_server->lastRequest().cookies.isEmpty());

    QNetworkReply* next = send("GET", "/profile");
    QVERIFY(waitFinished(next));
    QCOMPARE(m_server->lastRequest().cookies, (QVariantMap{{"JSESSIONID", "abc123"}, {"uid", "42"}}));
}

void SimHttpServerTest::recordsInOrderAndWaits() {
    QSignalSpy received(m_server.get(), &SimHttpServer::requestReceived);
    // With nothing sent, the wait has to run out and report false.
    QVERIFY(!m_server->waitForRequests(1, 30));

    // Each request is finished before the next is sent, so the order is certain. The repeated "/a"
    // shows that the filtered list finds both.
    const QStringList paths{"/a", "/b", "/a"};
    for (const QString& path : paths)
        QVERIFY(waitFinished(send("GET", path)));
    QStringList seen;
    for (const SimRequest& r : m_server->requests())
        seen.append(r.path);
    QCOMPARE(seen, paths);
    QCOMPARE(m_server->requests("/a").size(), 2);
    QCOMPARE(m_server->lastRequest().path, paths.last());
    QCOMPARE(received.size(), 3);
    // The signal carries the request itself, so a listener needn't look it up in the log.
    QCOMPARE(received.at(1).first().value<SimRequest>().path, paths.at(1));

    m_server->clearRequests();
    QVERIFY(m_server->requests().isEmpty());
    // With an empty log `lastRequest` must give a blank request, so callers can ask without
    // checking first.
    QVERIFY(m_server->lastRequest().method.isEmpty());
    // Requests in flight together, counted from the clear.
    send("GET", "/c");
    send("POST", "/d", "x", "text/plain");
    // The three requests from before the clear must not count towards the two. These may arrive in
    // either order, so just their number is checked.
    QVERIFY(m_server->waitForRequests(2, kWaitMs));
    QCOMPARE(m_server->requests().size(), 2);
}

// Waiting for each reply before sending the next lets the client reuse its connection. The server
// has to read each three-byte body exactly; a byte left over would become the start of the next
// request line.
void SimHttpServerTest::keepAliveServesSeveralRequestsOnOneConnection() {
    m_server->script("*", "/k", SimResponse::text("k"));
    for (const QByteArray method : {"GET", "POST", "PUT", "GET"}) {
        QNetworkReply* reply = send(method, "/k", method == "GET" ? QByteArray() : "x=1", "text/plain");
        QVERIFY(waitFinished(reply));
        QCOMPARE(reply->readAll(), QByteArray("k"));
    }
    QCOMPARE(m_server->requests().size(), 4);
    QCOMPARE(m_server->connectionsAccepted(), 1);
    for (const SimRequest& r : m_server->requests())
        QCOMPARE(r.connection, 1);
    // The connection must still be open after the last reply, as no request asked for it to be
    // closed.
    QCOMPARE(m_server->openConnections(), 1);
}

// The three requests arrive in one write. HTTP/1.1 wants replies in request order, so the fast
// ones must wait out the 50 ms of the slow one.
void SimHttpServerTest::pipelinedRepliesKeepRequestOrder() {
    m_server->script("GET", "/slow", SimResponse::text("slow-reply").withDelay(50));
    m_server->script("GET", "/fast", SimResponse::text("fast-reply"));

    const QByteArray received =
        exchange(m_server->port(), {"GET /slow HTTP/1.1\r\nHost: t\r\n\r\n"
                                    "GET /fast HTTP/1.1\r\nHost: t\r\n\r\n"
                                    "GET /fast HTTP/1.1\r\nConnection: close\r\n\r\n"});
    const qsizetype slow = received.indexOf("slow-reply");
    const qsizetype fast = received.indexOf("fast-reply");
    QVERIFY2(slow >= 0 && fast > slow, received.constData());
    QCOMPARE(received.count("HTTP/1.1 200 OK"), 3);
    // Just the third request asks for the close. A close after an earlier reply would lose the
    // ones behind it, and without any `exchange` would run to its timeout.
    QCOMPARE(received.count("Connection: close"), 1);
    QStringList paths;
    for (const SimRequest& r : m_server->requests())
        paths.append(r.path);
    QCOMPARE(paths, (QStringList{"/slow", "/fast", "/fast"}));
}

void SimHttpServerTest::readsRawRequests_data() {
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("replyStart");

    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    QTest::newRow("one byte at a time")
        << bytewise("POST /raw HTTP/1.1\r\nHost: t\r\nContent-Length: 7\r\nConnection: close\r\n\r\nk=v&x=y")
        << QByteArray("k=v&x=y") << ok;
    // The sizes are 5 for "name=" and 9 for "%E5%BC%A0". The extension after the semicolon and the
    // trailer after the zero chunk must not reach the body.
    QTest::newRow("chunked")
        << QByteArrayList{"POST /raw HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n",
                          "5\r\nname=\r\n", "9;ext=1\r\n%E5%BC%A0\r\n", "0\r\nX-Trailer: t\r\n\r\n"}
        << QByteArray("name=%E5%BC%A0") << ok;
    // The size line is cut between its digits: "1" and "0" together are hex 10, so 16 bytes,
    // arriving as 13 ("0123456789abc") and 3 ("def"). Six more follow, 22 in total. Line ends are
    // split as well, so the parser has to keep its state between reads.
    QTest::newRow("chunked, split at awkward places")
        << QByteArrayList{"POST /raw HTTP/1.1\r\ntransfer-encoding: Chunked\r\nConnection: close\r\n",
                          "\r\n1",
                          "0\r\n0123456789abc",
                          "def\r",
                          "\n6\r\nghijkl\r\n",
                          "0\r",
                          "\n\r",
                          "\n"}
        << QByteArray("0123456789abcdefghijkl") << ok;
    // There is no Connection header here: under HTTP/1.0 closing after the reply is the default,
    // and `exchange` depends on that close.
    QTest::newRow("bare line feeds, HTTP/1.0")
        << QByteArrayList{"POST /raw HTTP/1.0\ncontent-length: 3\n\nabc"} << QByteArray("abc") << ok;
    // The interim answer has to come once and before the final one. `exchange` sends the body
    // without waiting for it.
    QTest::newRow("expect 100-continue")
        << QByteArrayList{"PUT /raw HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4\r\nConnection: "
                          "close\r\n\r\n",
                          "body"}
        << QByteArray("body") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n" + ok);
}

void SimHttpServerTest::readsRawRequests() {
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, replyStart);

    m_server->route("*", "/raw",
                    [](const SimRequest& r) { return SimResponse::bytes(r.body, "text/plain"); });
    const QByteArray received = exchange(m_server->port(), writes);
    QVERIFY2(received.startsWith(replyStart), received.constData());
    // The echoed body must follow the blank line directly and be the last thing received, so stray
    // bytes after it, or the "(still open)" marker, fail the check.
    QVERIFY2(received.endsWith(QByteArray("\r\n\r\n" + body)), received.constData());
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->lastRequest().body, body);
    QCOMPARE(m_server->lastRequest().path, QStringLiteral("/raw"));
}

void SimHttpServerTest::delayedReplyComesAfterTheDelay() {
    constexpr int delayMs = 50;
    m_server->script("GET", "/late", SimResponse::text("late").withDelay(delayMs));

    QElapsedTimer sinceArrival;
    QNetworkReply* reply = send("GET", "/late");
    // Connecting after sending is early enough, because the request isn't served until the event
    // loop runs in `waitFinished`. Timing from arrival keeps the connection set-up from counting
    // towards the delay.
    connect(m_server.get(), &SimHttpServer::requestReceived, this, [&] { sinceArrival.start(); });
    QVERIFY(waitFinished(reply));
    QVERIFY(sinceArrival.isValid());
    QVERIFY2(sinceArrival.elapsed() >= delayMs, QByteArray::number(sinceArrival.elapsed()).constData());
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("late"));
}

// A held reply, scripted or set after handling, goes only when the test releases it; the route
// has run when the request came.
void SimHttpServerTest::heldRepliesGoAtRelease() {
    int handled = 0;
    m_server->route("GET", "/kept", [&handled](const SimRequest&) {
        ++handled;
        return SimResponse::text("kept");
    });
    // The route still runs and builds its reply; the mode set here then holds that reply back.
    // That is why `handled` is already 1 before the release.
    m_server->setAfterHandling("/kept", SimResponse::Mode::Held);
    m_server->script("GET", "/scripted", SimResponse::text("scripted").held());
    m_server->script("GET", "/other", SimResponse::text("other"));

    QNetworkReply* kept = send("GET", "/kept");
    QNetworkReply* scripted = send("GET", "/scripted");
    QVERIFY(m_server->waitForRequests(2));
    QCOMPARE(handled, 1);
    // A reply sent after both arrived comes back while they are still held.
    QNetworkReply* other = send("GET", "/other");
    // The client opens a further connection for this request. On the connection of a held reply it
    // would have to wait its turn.
    QVERIFY(waitFinished(other));
    QCOMPARE(other->readAll(), QByteArray("other"));
    QVERIFY(!kept->isFinished());
    QVERIFY(!scripted->isFinished());

    QCOMPARE(m_server->releaseHeld(), 2);
    QVERIFY(waitFinished(kept));
    QVERIFY(waitFinished(scripted));
    QCOMPARE(kept->error(), QNetworkReply::NoError);
    QCOMPARE(kept->readAll(), QByteArray("kept"));
    QCOMPARE(scripted->readAll(), QByteArray("scripted"));
    // A release empties the set of held replies, so a second one finds none.
    QCOMPARE(m_server->releaseHeld(), 0);
}

// A timeout of 0 switches the client's timer off, as the server itself ends those two cases.
// Silence never ends on its own, so that row sets 200 ms. Where the client may report the failure
// in more than one way, the row lists the errors it accepts.
void SimHttpServerTest::misbehavesAsScripted_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("transferTimeoutMs");
    QTest::addColumn<QList<int>>("errors");

    QTest::newRow("drop") << int(SimResponse::Mode::Drop) << 0
                          << QList<int>{QNetworkReply::RemoteHostClosedError};
    QTest::newRow("garbage") << int(SimResponse::Mode::Garbage) << 0
                             << QList<int>{QNetworkReply::ProtocolFailure,
                                           QNetworkReply::RemoteHostClosedError};
    QTest::newRow("silent") << int(SimResponse::Mode::Silent) << 200
                            << QList<int>{QNetworkReply::OperationCanceledError, QNetworkReply::TimeoutError};
}

void SimHttpServerTest::misbehavesAsScripted() {
    QFETCH(int, mode);
    QFETCH(int, transferTimeoutMs);
    QFETCH(QList<int>, errors);

    SimResponse response = SimResponse::text("never seen");
    // The reply is a complete one apart from its mode, so if the mode were ignored the client
    // would see this text and the test would fail.
    response.mode = SimResponse::Mode(mode);
    m_server->script("GET", "/bad", response);

    QNetworkRequest request(m_server->url("/bad"));
    request.setTransferTimeout(transferTimeoutMs);
    // Measures that the silent row really waited: at least 200 * 9 / 10 = 180 ms. For the other
    // rows the limit is 0.
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = m_nam->get(request);
    QVERIFY(waitFinished(reply));
    QVERIFY2(errors.contains(reply->error()), qPrintable(reply->errorString()));
    // The client's transfer timer is a coarse one, which may fire up to 5 % early.
    QVERIFY(clock.elapsed() >= transferTimeoutMs * 9 / 10);
    QVERIFY(!reply->readAll().contains("never seen"));
    // Not compared with exactly one, because the client may repeat a GET by itself when its
    // connection breaks.
    QVERIFY(!m_server->requests("/bad").isEmpty());
    // The close reaches the server through the event loop, so the count may need a few turns to
    // fall to zero.
    QTRY_COMPARE(m_server->openConnections(), 0);
}

void SimHttpServerTest::rejectsMalformedRequests_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");

    QTest::newRow("not a request line") << QByteArray("hello there\r\n\r\n") << 400;
    QTest::newRow("no version") << QByteArray("GET /x\r\n\r\n") << 400;
    QTest::newRow("unknown version") << QByteArray("GET /x HTTP/3.0\r\n\r\n") << 400;
    QTest::newRow("target without slash") << QByteArray("GET x HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("header without colon") << QByteArray("GET /x HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n") << 400;
    QTest::newRow("folded header") << QByteArray("GET /x HTTP/1.1\r\nA: b\r\n c\r\n\r\n") << 400;
    // The whole value has to be a number; reading just the leading 12 would leave the server
    // waiting for a body.
    QTest::newRow("bad content length")
        << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n") << 400;
    // With two different lengths the end of the body is ambiguous, so neither may be picked.
    QTest::newRow("conflicting content lengths")
        << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd") << 400;
    QTest::newRow("bad chunk size") << QByteArray(
                                           "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                    << 400;
    // The request is well formed but asks for a coding the server doesn't handle, hence 501 and
    // not 400.
    QTest::newRow("unsupported transfer coding")
        << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n") << 501;
    // The length is given because the data contains zero bytes, at which a C string would end.
    QTest::newRow("binary") << QByteArray("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03\r\n\r\n", 15) << 400;
    // That is 5 + 71680 bytes and no line end. The server has to give up at a size limit, since
    // waiting for the end of the line would never finish.
    QTest::newRow("endless line") << QByteArray("GET /" + QByteArray(70 * 1024, 'a')) << 431;
}

void SimHttpServerTest::rejectsMalformedRequests() {
    QFETCH(QByteArray, raw);
    QFETCH(int, status);

    // The path is routed, so a malformed request that slipped through would get 200 and be
    // noticed.
    m_server->script("*", "/x", SimResponse::text("x"));
    m_server->script("GET", "/ok", SimResponse::text("ok"));
    const QByteArray received = exchange(m_server->port(), {raw});
    QVERIFY2(received.startsWith(QByteArray("HTTP/1.1 " + QByteArray::number(status) + ' ')),
             received.constData());
    QVERIFY(received.contains("Connection: close\r\n"));
    // A refused request must not enter the log, where it would upset other tests' counts.
    QVERIFY(m_server->requests().isEmpty());

    QNetworkReply* reply = send("GET", "/ok");
    QVERIFY(waitFinished(reply));
    QCOMPARE(reply->readAll(), QByteArray("ok"));
    // One connection for the refused bytes and one for the good request: the refusal closes its
    // own connection while the server goes on accepting.
    QCOMPARE(m_server->connectionsAccepted(), 2);
}

void SimHttpServerTest::countsTheBytesItWrites_data() {
    QTest::addColumn<bool>("trickled");
    QTest::newRow("in one piece") << false;
    QTest::newRow("trickled") << true;
}

// Every byte of the answers counts, however it goes out: the count is what the client received.
void SimHttpServerTest::countsTheBytesItWrites() {
    QFETCH(bool, trickled);
    SimResponse response = SimResponse::bytes(QByteArray(3000, 'b'), "application/octet-stream");
    if (trickled) response.trickled(700, 1);
    m_server->script("GET", "/bytes", response);
    QCOMPARE(m_server->bytesWritten(), 0);
    // Two requests on one connection, so the count has to add up over replies; the second one's
    // close ends the exchange.
    const QByteArray received =
        exchange(m_server->port(), {"GET /bytes HTTP/1.1\r\nHost: t\r\n\r\n"
                                    "GET /bytes HTTP/1.1\r\nConnection: close\r\n\r\n"});
    // `count` includes overlapping matches, so 2 means two runs of exactly 3000 bytes; one byte
    // more would already give a third match.
    QCOMPARE(received.count(QByteArray(3000, 'b')), 2);
    // The received size includes both status lines and headers, so these count as well as the 6000
    // body bytes.
    QCOMPARE(m_server->bytesWritten(), received.size());
}

// Destroys the server while a request is still unanswered, the case where a connection or the
// listening socket could be left behind.
void SimHttpServerTest::destructionClosesEverything() {
    m_server->script("GET", "/hang", SimResponse::silent());
    QNetworkReply* reply = send("GET", "/hang");
    QVERIFY(m_server->waitForRequests(1, kWaitMs));
    QCOMPARE(m_server->openConnections(), 1);
    // Read now, because the server can't be asked once it is gone.
    const quint16 port = m_server->port();

    m_server.reset();
    QVERIFY(waitFinished(reply));
    // The client may report the broken connection, or try again and find nobody listening; either
    // shows the server has let go.
    QVERIFY2(reply->error() == QNetworkReply::RemoteHostClosedError ||
                 reply->error() == QNetworkReply::ConnectionRefusedError,
             qPrintable(reply->errorString()));

    QTcpSocket probe;
    QSignalSpy failed(&probe, &QTcpSocket::errorOccurred);
    probe.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(failed.wait(kWaitMs));
    // A refusal, as opposed to a timeout, shows that the port itself is no longer listened on.
    QCOMPARE(probe.error(), QAbstractSocket::ConnectionRefusedError);
}

void SimHttpServerTest::fixturePointsEndpointTableAtServer_data() {
    QTest::addColumn<int>("role");
    QTest::newRow("base") << int(EndpointTable::Server::Base);
    QTest::newRow("mall rest") << int(EndpointTable::Server::MallRest);
}

void SimHttpServerTest::fixturePointsEndpointTableAtServer() {
    QFETCH(int, role);
    const auto server = EndpointTable::Server(role);
    // Kept to show that the fixture puts back what it found.
    const QString before = EndpointTable::origin(server);
    {
        // The fixture runs a server of its own, apart from `m_server`, and points this role at it
        // for as long as it lives. The inner block ends that life before the last check, which
        // needs the old origin back.
        SimFixture sim(server);
        QVERIFY(sim->isListening());
        QCOMPARE(EndpointTable::origin(server), sim->origin());
        sim->script("GET", "/ci/ping", SimResponse::text("pong"));

        QNetworkReply* reply = m_nam->get(QNetworkRequest(QUrl(EndpointTable::origin(server) + "/ci/ping")));
        QVERIFY(waitFinished(reply));
        QCOMPARE(reply->readAll(), QByteArray("pong"));
        QCOMPARE(sim.server().requests().size(), 1);
    }
    QCOMPARE(EndpointTable::origin(server), before);
}

NW_TEST(SimHttpServerTest)
#include "SimHttpServerTest.moc"
