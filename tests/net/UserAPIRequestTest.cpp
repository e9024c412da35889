/*
 * Sends UserAPI requests to simulated servers and compares what the server received with what the
 * callback was given. Each test sets the server's reply first, starts the request, and then lets
 * the event loop run until the callback has been counted or, where there is no callback, until the
 * manager is gone. Only then are the recorded request, error and log read. The base server is
 * rebuilt for each test and reached through m_base; tests of the advert requests start a second
 * server of their own beside it.
 */
#include "NetTestSupport.h"
#include "net/RequestManager.h"
#include "net/RequestTable.h"
#include "net/UserAPI.h"
#include "platform/foundation/Timer.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/estate/AdvertServerSim.h"
#include "sim/estate/BaseServerSim.h"
#include "support/LogCapture.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

namespace {

// The paths whose requests carry the stored device id, family by family. A registration, like a
// login, carries the id made for it (see below).
const QStringList kDeviceIdPaths = {
    "user/verify",       "user/req/info",    "user/alias/update", "user/head/update", "user/phone/update",
    "user/check/pwd",    "user/update/pwd",  "user/bind",         "invite/bind",      "invite/code",
    "owner/bind/info",   "user/unbind",      "user/bind/verify",  "user/req/binds",   "upload/owner/info",
    "owner/audit/info",  "user/votes/load",  "user/vote/sub",     "user/ser/load",    "user/ser/sub",
    "user/msg/load",     "other/feedback",   "advice/load",       "advice/add",       "user/opendoor/req",
    "user/opendoor/sub", "user/village/devs"};

// A caller's fields, and the account and village that the path's row of the request table says
// its requests name (the request layer holds every request to its row).
QVariantMap ofItsKind(const QString& path) {
    using A = RequestTable::AnswerFor;
    // The row is looked up as GET even when the test goes on to send a POST. A path without such a
    // row counts as A::None and gets only the imei field.
    const RequestTable::Row* row = RequestTable::find(RequestTable::Role::Base, QStringLiteral("GET"), path);
    const A scope = row ? row->answerFor : A::None;
    QVariantMap fields{{"imei", "caller"}};
    // A Village row yields imei, uid and vid, a VillageOnly row imei and vid, and any other scope
    // except None imei and uid.
    if (scope != A::None && scope != A::VillageOnly) fields.insert("uid", "42");
    if (scope == A::Village || scope == A::VillageOnly) fields.insert("vid", "7");
    return fields;
}

} // namespace

class UserAPIRequestTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The state is reset before the server is built, so the fixture starts from a clean one.
    // m_base only points into the fixture and has to be set again each time a new one is made.
    void init() {
        TestSupport::freshState();
        m_baseFixture = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_base = &m_baseFixture->server();
        // These tests look at the requests sent: every path answers an empty success.
        m_base->setDefaultPayload(QVariantMap());
    }
    // QTest calls this after a failed test too, so no server outlives its test. From here until
    // the next init() m_base points to a destroyed object and must not be used.
    void cleanup() { m_baseFixture.reset(); }

    void deviceIdReplacesImeiOnExactlyTheListedPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("replaced");
        // Pins the length of the list, so that adding or dropping a path has to be done on
        // purpose. If the check fails, it returns before a single row is added.
        QCOMPARE(kDeviceIdPaths.size(), 27);
        for (const QString& path : kDeviceIdPaths) {
            // Each listed path is sent with both methods, 54 rows in all, because the path decides
            // about the device id and the method does not.
            QTest::addRow("GET %s", qPrintable(path)) << path << 0 << true;
            QTest::addRow("POST %s", qPrintable(path)) << path << 1 << true;
        }
        QTest::newRow("login") << "user/login" << 1 << false;
        QTest::newRow("registration") << "user/register" << 1 << false;
        QTest::newRow("quiet, not listed") << "msg/check/news" << 0 << false;
        QTest::newRow("sex change") << "app/update/sex" << 1 << false;
        // This row and the next pin the match to the whole path, letter for letter: ignoring case
        // or matching by prefix would replace the imei here.
        QTest::newRow("case differs") << "User/Bind" << 1 << false;
        QTest::newRow("longer path") << "user/bind/extra" << 1 << false;
    }
    void deviceIdReplacesImeiOnExactlyTheListedPaths() {
        QFETCH(QString, path);
        QFETCH(int, flag);
        QFETCH(bool, replaced);
        NetTestSupport::storeDeviceId(QStringLiteral("dev-1"));
        CallbackRecord record;
        QVariantMap fields = ofItsKind(path);
        UserAPI::getOrPost(flag, path, fields, record.block());
        // The request completes in the event loop, which QTRY_COMPARE keeps running. Reading the
        // record or the server's last request before this point would find nothing there yet.
        QTRY_COMPARE(record.calls, 1);
        QVERIFY2(!record.error, qPrintable(record.error.description()));

        const SimRequest request = m_base->lastRequest();
        QCOMPARE(request.path, QString(QStringLiteral("/ci/") + path));
        QCOMPARE(request.method, QString(flag ? "POST" : "GET"));
        if (flag) QCOMPARE(request.mediaType(), QByteArray("multipart/form-data"));
        // insert() overwrites the caller's imei, so fields now holds what the server should have
        // seen. Comparing whole maps also catches a field that was lost, changed or added on the
        // way.
        fields.insert("imei", replaced ? "dev-1" : "caller");
        QCOMPARE(NetTestSupport::receivedFields(request), fields);
    }

    void missingDeviceIdIsTenZeros_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("unset") << QVariant();
        QTest::newRow("empty") << QVariant(QString(""));
    }
    void missingDeviceIdIsTenZeros() {
        QFETCH(QVariant, stored);
        NetTestSupport::storeDeviceId(stored);
        QCOMPARE(UserAPI::UUIDUserId(), QStringLiteral("0000000000"));
        CallbackRecord record;
        // The caller passes no imei here, so this also shows that the id is added to the fields
        // when there is none to replace.
        UserAPI::getOrPost(0, QStringLiteral("user/msg/load"), QVariantMap{{"uid", "1"}}, record.block());
        QTRY_COMPARE(record.calls, 1);
        QCOMPARE(m_base->lastRequest().queryItems.value("imei"), QVariant("0000000000"));
    }

    void noFieldsSendNoDeviceId() {
        NetTestSupport::storeDeviceId(QStringLiteral("dev-1"));
        CallbackRecord record;
        // std::nullopt means no fields at all. The path is a listed one and an id is stored, so an
        // id arriving here could only have been added without any fields to put it in.
        UserAPI::getOrPost(0, QStringLiteral("user/msg/load"), std::nullopt, record.block());
        QTRY_COMPARE(record.calls, 1);
        QVERIFY(m_base->lastRequest().queryItems.isEmpty());
        // An empty query after a bare question mark would pass the check above, so the raw target
        // is looked at too.
        QVERIFY(!m_base->lastRequest().target.contains(u'?'));
    }

    // The request is handed back while it runs; the network layer shows nothing of it (the busy
    // indicator is its caller's).
    void requestIsHandedBackAndShowsNothing() {
        CallbackRecord record;
        // QPointer does not own the manager and turns null when it is destroyed, which lets the
        // test watch its lifetime without extending it.
        QPointer<RequestManager> manager =
            UserAPI::getOrPost(0, QStringLiteral("user/msg/load"), QVariantMap(), record.block());
        QVERIFY(manager); // handed back before the request completes
        // The callback must not run inside getOrPost itself, or a caller would be called back
        // before it holds the manager.
        QCOMPARE(record.calls, 0);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Hidden);
        QTRY_COMPARE(record.calls, 1);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Hidden);
        QTRY_VERIFY(!manager); // the manager lives as long as its request
    }

    void networkActivityShowsWhileTheRequestRuns() {
        // The delayed reply keeps the request open, so the indicator can be seen while it is on.
        m_base->setReply(QStringLiteral("user/msg/load"),
                         SimResponse::json(QJsonObject{{"code", 200}}).withDelay(100));
        CallbackRecord record;
        UserAPI::getOrPost(0, QStringLiteral("user/msg/load"), QVariantMap(), record.block());
        // The test has not returned to the event loop since the call, so the indicator has to be
        // switched on within getOrPost.
        QVERIFY(NetworkActivityIndicator::isVisible());
        QTRY_COMPARE(record.calls, 1);
        QVERIFY(!NetworkActivityIndicator::isVisible());
    }

    void repliesReachTheCallerUnread_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QVariant>("expected"); // invalid: a failure
        // A code other than 200 is still a reply at this level: it arrives without an error, and
        // judging the code is left to the caller.
        QTest::newRow("envelope 300")
            << QByteArray(R"({"code":300,"msg":"验证码错误"})") << QByteArray("application/json")
            << QVariant(QVariantMap{{"code", 300}, {"msg", "验证码错误"}});
        QTest::newRow("code as text") << QByteArray(R"({"code":"400"})") << QByteArray("text/json")
                                      << QVariant(QVariantMap{{"code", "400"}});
        QTest::newRow("bare text") << QByteArray(R"("ok")") << QByteArray("text/javascript")
                                   << QVariant("ok");
        QTest::newRow("bare number") << QByteArray("5") << QByteArray("application/json") << QVariant(5);
        // The body of this row and the next is valid JSON, so the content type alone makes them
        // fail. The last row is the reverse: an accepted type with a body that does not parse.
        QTest::newRow("html") << QByteArray(R"({"code":200})") << QByteArray("text/html") << QVariant();
        QTest::newRow("plain") << QByteArray(R"({"code":200})") << QByteArray("text/plain") << QVariant();
        QTest::newRow("not JSON") << QByteArray("<html>") << QByteArray("application/json") << QVariant();
    }
    void repliesReachTheCallerUnread() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QVariant, expected);
        m_base->setReply(QStringLiteral("user/verify"), SimResponse::bytes(body, contentType));
        CallbackRecord record;
        UserAPI::getOrPost(0, QStringLiteral("user/verify"), QVariantMap(), record.block());
        QTRY_COMPARE(record.calls, 1);
        if (expected.isValid()) {
            QVERIFY(!record.error);
            // Comparing as JSON text treats 300 as equal whether it is held as an int, a 64-bit
            // integer or a double. The list is needed because QJsonDocument takes only an array or
            // an object at the top, while a reply may be a bare text or number.
            QCOMPARE(QJsonDocument::fromVariant(QVariantList{record.reply}).toJson(),
                     QJsonDocument::fromVariant(QVariantList{expected}).toJson());
        } else {
            QVERIFY(record.error);
            QVERIFY(!record.reply.isValid());
        }
    }

    // A GET the server acts on goes out once: a connection lost before any answer ends it with the
    // loss, and is not sent again (on a connection of its own, so no stale kept connection can make
    // the HTTP stack send it a second time; HttpClientTest covers that stack's side).
    void actingGetsGoOutOnce_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("sent");
        for (const char* path : {"user/verify", "verify/code", "user/bind/verify", "user/unbind",
                                 "invite/code", "other/feedback", "user/opendoor/sub"})
            QTest::newRow(path) << QString::fromLatin1(path) << 1;
    }
    void actingGetsGoOutOnce() {
        QFETCH(QString, path);
        QFETCH(int, sent);
        m_base->setReply(path, SimResponse::drop());
        CallbackRecord record;
        UserAPI::getOrPost(0, path, QVariantMap{{"uid", "1"}}, record.block());
        QTRY_COMPARE(record.calls, 1);
        QVERIFY(record.error);
        // Counted after the callback has reported the loss, so a second attempt made before giving
        // up would show here.
        QCOMPARE(m_base->requestsTo(path).size(), sent);
    }

    // A reply, GET or POST, is one line of the log that shows it; no line of a type's name follows.
    void aReplyIsOneLineOfTheLog_data() {
        QTest::addColumn<int>("flag");
        QTest::newRow("GET") << 0;
        QTest::newRow("POST") << 1;
    }
    void aReplyIsOneLineOfTheLog() {
        QFETCH(int, flag);
        m_base->setPayload(QStringLiteral("user/verify"), QVariantMap{{"state", "replied"}});
        // The capture has to exist before the request starts in order to see its lines. The word
        // "replied" in the payload marks the line that shows the reply.
        LogCapture log;
        CallbackRecord record;
        UserAPI::getOrPost(flag, QStringLiteral("user/verify"), QVariantMap(), record.block());
        QTRY_COMPARE(record.calls, 1);
        const QStringList lines = log.lines().filter(QStringLiteral("replied"));
        QCOMPARE(lines.size(), 1);
        // contains() on a list looks for a line that equals the name, so a line that merely
        // includes the type's name among other text is accepted.
        QVERIFY2(!log.lines().contains(QStringLiteral("QVariantMap")), qPrintable(log.text()));
    }

    // What the pages show for each way a request fails.
    void failureTexts_data() {
        QTest::addColumn<int>("mode"); // 0 silent (time-out), 1 drop, 2 refused, 3 cancel, 4 status 500
        QTest::addColumn<QString>("text");
        QTest::newRow("time-out") << 0 << "网络连接超时，请稍后再试!";
        QTest::newRow("dropped") << 1 << "网络不给力，请稍后再试!";
        QTest::newRow("refused") << 2 << "网络不给力，请稍后再试!";
        QTest::newRow("cancelled") << 3 << "网络不给力，请稍后再试!";
        QTest::newRow("server error") << 4 << "网络不给力，请稍后再试!";
    }
    void failureTexts() {
        QFETCH(int, mode);
        QFETCH(QString, text);
        Timer::setRate(50);
        Timer::setAnswerRate(50); // 15 s pass in 0.3 s
        const QString path = QStringLiteral("user/ser/load");
        // Silence serves two modes: the time-out needs a server that gives no answer, and the
        // cancel needs a request that is still waiting.
        if (mode == 0 || mode == 3) m_base->setReply(path, SimResponse::silent());
        if (mode == 1) m_base->setReply(path, SimResponse::drop());
        if (mode == 4) m_base->setReply(path, SimResponse::json(QJsonObject{{"code", 500}}, 500));
        std::unique_ptr<QTcpServer> closed;
        if (mode == 2) {
            // Listening for a moment makes the system pick a free port, and closing it again
            // leaves a port that refuses connections. The port is read before close(), because
            // serverPort() gives 0 once the server has stopped listening.
            closed = std::make_unique<QTcpServer>();
            QVERIFY(closed->listen(QHostAddress::LocalHost));
            EndpointTable::setServer(EndpointTable::Server::Base, QStringLiteral("127.0.0.1"),
                                     closed->serverPort());
            closed->close();
        }
        CallbackRecord record;
        QPointer<RequestManager> manager =
            UserAPI::getOrPost(0, path, QVariantMap{{"uid", "1"}}, record.block());
        if (mode == 3) {
            // Waiting until the request has arrived makes sure that a running request is
            // cancelled, not one that has yet to be sent.
            QVERIFY(m_base->waitForRequests(1));
            manager->cancelAll();
        }
        QTRY_COMPARE_WITH_TIMEOUT(record.calls, 1, 5000);
        QVERIFY(record.error);
        QVERIFY(!record.reply.isValid());
        QCOMPARE(UserAPI::processErrorMessage(record.error), text);
        // The speeded-up time-out is due after 300 ms. The lower limit of 250 leaves room for
        // timer tolerance and still catches a request that fails at once for another reason.
        if (mode == 0) QVERIFY2(record.elapsedMs >= 250, qPrintable(QString::number(record.elapsedMs)));
        // In mode 2 the base address was moved to the closed port, so m_base sees nothing. In the
        // other modes this shows that the failure came after the request had reached the server.
        if (mode != 2) QVERIFY(m_base->requests().size() >= 1);
    }

    void callerMayCancelThroughTheManager() {
        m_base->setReply(QStringLiteral("app/update/sex"), SimResponse::silent());
        CallbackRecord record;
        QPointer<RequestManager> manager = UserAPI::getOrPost(1, QStringLiteral("app/update/sex"),
                                                              QVariantMap{{"sex", "1"}}, record.block());
        QVERIFY(m_base->waitForRequests(1));
        manager->cancelAll();
        QTRY_COMPARE(record.calls, 1);
        // The text shown for a cancel is the same as for other network failures, so a caller that
        // wants to tell them apart has to ask the error itself.
        QVERIFY(record.error.isCancelled());
        QTRY_VERIFY(!manager);
    }

    void missingCallbackOnlyRuns() {
        // Without a callback there is no record to wait for. The request arriving at the server
        // and the manager's end take its place as signs that it ran and finished.
        QPointer<RequestManager> manager =
            UserAPI::getOrPost(1, QStringLiteral("user/login"), QVariantMap(), {});
        QVERIFY(m_base->waitForRequests(1));
        QTRY_VERIFY(!manager);
    }

    void advertRequestGoesToItsServerAsItIs() {
        // Both servers run side by side, so a request sent to the wrong one would show up in
        // m_base's list, which is checked to be empty below.
        RoleSimFixture<AdvertServerSim> advert(EndpointTable::Server::Advert);
        advert->setPayload(QStringLiteral("cash/total"), 12.5);
        // An id is stored on purpose: without one, its absence from the form would prove little.
        NetTestSupport::storeDeviceId(QStringLiteral("dev-1"));
        CallbackRecord record;
        UserAPI::getOrPostOpenRedAD(1, QStringLiteral("cash/total"), QVariantMap{{"uid", "42"}},
                                    record.block());
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Hidden);
        QVERIFY(NetworkActivityIndicator::isVisible());
        QTRY_COMPARE(record.calls, 1);
        QVERIFY(!NetworkActivityIndicator::isVisible());
        // The payload set above was the bare 12.5; the simulated server wraps it in an envelope as
        // result beside code 200, and the caller gets the whole envelope.
        QCOMPARE(record.reply, QVariant(QVariantMap{{"code", 200}, {"result", 12.5}}));
        const SimRequest request = advert->lastRequest();
        QCOMPARE(request.path, QStringLiteral("/ci/cash/total"));
        QCOMPARE(request.mediaType(), QByteArray("multipart/form-data"));
        QCOMPARE(request.form, (QVariantMap{{"uid", "42"}}));
        QVERIFY(m_base->requests().isEmpty());

        // No device id there, even on a path that has one on the base server.
        CallbackRecord other;
        // On the base server this path would have its imei replaced by dev-1, so the caller's "x"
        // arriving unchanged shows that the list does not apply here.
        UserAPI::getOrPostOpenRedAD(0, QStringLiteral("advice/load"), QVariantMap{{"imei", "x"}},
                                    other.block());
        QTRY_COMPARE(other.calls, 1);
        QCOMPARE(advert->lastRequest().queryItems, (QVariantMap{{"imei", "x"}}));
    }

    // The base request gives up after 15 s; the advert request and the uploads wait the client's
    // default 60 s. Counted at rate 80: 0.19 s and 0.75 s.
    void timeOutsByKindOfRequest_data() {
        QTest::addColumn<int>("kind"); // 0 base, 1 advert, 2 upload
        QTest::addColumn<double>("seconds");
        QTest::newRow("base request") << 0 << 15.0;
        QTest::newRow("advert request") << 1 << 60.0;
        QTest::newRow("upload") << 2 << 60.0;
    }
    void timeOutsByKindOfRequest() {
        QFETCH(int, kind);
        QFETCH(double, seconds);
        Timer::setAnswerRate(80);
        RoleSimFixture<AdvertServerSim> advert(EndpointTable::Server::Advert);
        // All three paths are silenced whichever row runs, so a time-out is the only way the
        // chosen request can end. The complaint call of kind 2 is the one that posts to
        // advice/add.
        m_base->setReply(QStringLiteral("user/msg/load"), SimResponse::silent());
        m_base->setReply(QStringLiteral("advice/add"), SimResponse::silent());
        advert->setReply(QStringLiteral("cash/record"), SimResponse::silent());
        CallbackRecord record;
        if (kind == 0) UserAPI::getOrPost(0, QStringLiteral("user/msg/load"), QVariantMap(), record.block());
        if (kind == 1)
            UserAPI::getOrPostOpenRedAD(1, QStringLiteral("cash/record"), QVariantMap(), record.block());
        if (kind == 2) UserAPI::submitCompaintOrAdviceWithUserId("1", "2", "3", "msg", {}, record.block());
        const qint64 expectedMs = Timer::answerMilliseconds(seconds);
        // The limit grows with the expected time and adds 2 s for a slow machine: 750 ms expected
        // gives 4250 ms.
        QTRY_COMPARE_WITH_TIMEOUT(record.calls, 1, int(expectedMs * 3 + 2000));
        QVERIFY(record.error.isTimedOut());
        // A tenth is allowed for timer tolerance. For the 60 s kinds that means at least 675 ms,
        // which a request using the base limit of about 188 ms would miss. Multiplying before
        // dividing keeps the integer result exact enough.
        QVERIFY2(record.elapsedMs >= expectedMs * 9 / 10, qPrintable(QString::number(record.elapsedMs)));
        QCOMPARE(UserAPI::processErrorMessage(record.error), QStringLiteral("网络连接超时，请稍后再试!"));
    }

private:
    // Owns the server that m_base points to. It is held by pointer so that init() and cleanup()
    // can build and destroy it around each test.
    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_baseFixture;
    BaseServerSim* m_base = nullptr;
};

NW_TEST(UserAPIRequestTest)
#include "UserAPIRequestTest.moc"
