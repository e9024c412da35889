/*
 * Scripts the HTTP simulators of the server roles and checks, through the app's own HttpClient,
 * the envelope each wraps around a scripted payload. A test starts a simulator, sets payloads or
 * messages by path, sends requests with askServer and compares the parsed reply with jsonMap's.
 * Scripts have to be in place before the request they answer. The simulators also log what they
 * receive, and several tests read that log afterwards. The last test checks that the sandbox puts
 * the right simulator behind each role.
 */
#include "platform/net/HttpClient.h"
#include "sim/Sandbox.h"
#include "sim/estate/AdvertServerSim.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/estate/CloudServerSim.h"
#include "sim/mall/MallApiServerSim.h"
#include "sim/mall/MallRestServerSim.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QNetworkCookie>
#include <QTest>

namespace {

struct Answer {
    // Set by the callback for a reply and for an error alike, so that waiting ends either way.
    bool done = false;
    QVariant reply;
    HttpError error;
};

// Sends one request the way the app's clients do and waits for its answer.
Answer askServer(SimHttpServer& server, const QString& method, const QString& path,
                 const QVariant& fields = {}, const QByteArray& cookie = {}) {
    // "JSON" is no HTTP method: it stands for a POST with a JSON body. Anything other than "GET"
    // is posted, as a form unless it is "JSON".
    HttpClient client(server.origin());
    client.setRequestFormat(method == QLatin1String("JSON") ? HttpClient::RequestFormat::Json
                                                            : HttpClient::RequestFormat::Form);
    if (!cookie.isEmpty()) client.setRequestHeader("Cookie", cookie);
    Answer answer;
    auto done = [&answer](const QVariant& reply, const HttpError& error) { answer = {true, reply, error}; };
    if (method == QLatin1String("GET"))
        client.GET(path, fields, done);
    else
        client.POST(path, fields, done);
    // The wait keeps the event loop running, which the client needs to deliver its answer. qFail
    // is called directly because the QFAIL macro returns no value and would not compile here; it
    // records the failure, and the caller goes on with an empty answer.
    if (!QTest::qWaitFor([&answer] { return answer.done; }, 5000))
        QTest::qFail("no answer within 5 s", __FILE__, __LINE__);
    return answer;
}

// Expected values come from JSON text so that numbers and nested maps get the types Qt's JSON
// reader gives them. Text that does not parse yields an empty map.
QVariantMap jsonMap(const char* text) {
    return QJsonDocument::fromJson(text).toVariant().toMap();
}

} // namespace

class RoleServerSimTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void baseServerAnswersInItsEnvelope() {
        BaseServerSim base;
        QVERIFY(base.listen());
        // A script path without a leading slash lies below /ci/, so this one answers
        // /ci/user/login. With a leading slash, as for the record list below, it is the whole
        // path.
        base.setPayload(QStringLiteral("user/login"), QVariantMap{{"user", QVariantMap{{"id", 7}}}});
        base.setMessage(QStringLiteral("user/verify"), 300, QStringLiteral("手机号已注册"));
        base.setPayload(QStringLiteral("/sh/ci/record/load"), QVariantMap{{"pageNo", 1}});

        QCOMPARE(askServer(base, "POST", "/ci/user/login").reply,
                 QVariant(jsonMap(R"({"code":200,"result":{"user":{"id":7}}})")));
        // The 300 is the envelope's code, not an HTTP status: it arrives as a normal reply, with
        // "msg" and no "result".
        QCOMPARE(askServer(base, "GET", "/ci/user/verify").reply,
                 QVariant(jsonMap(R"({"code":300,"msg":"手机号已注册"})")));
        QCOMPARE(askServer(base, "POST", "/sh/ci/record/load").reply,
                 QVariant(jsonMap(R"({"code":200,"result":{"pageNo":1}})")));
        // Unscripted paths get 404 and a log line, below a prefix or not, unless the test chose a
        // default.
        QTest::ignoreMessage(QtInfoMsg, "unscripted request: GET /ci/notice/newest");
        QCOMPARE(askServer(base, "GET", "/ci/notice/newest").error.httpStatus(), 404);
        QTest::ignoreMessage(QtInfoMsg, "unscripted request: GET /elsewhere");
        QCOMPARE(askServer(base, "GET", "/elsewhere").error.httpStatus(), 404);
        // The default covers unscripted paths below the server's prefix only: /ci/notice/newest
        // now succeeds, while /elsewhere stays a 404.
        base.setDefaultPayload(QVariantMap());
        QCOMPARE(askServer(base, "GET", "/ci/notice/newest").reply,
                 QVariant(jsonMap(R"({"code":200,"result":{}})")));
        // One ignoreMessage covers one message and fails the test if that never comes, so the log
        // line is announced again before this request.
        QTest::ignoreMessage(QtInfoMsg, "unscripted request: GET /elsewhere");
        QCOMPARE(askServer(base, "GET", "/elsewhere").error.httpStatus(), 404);

        // Without its script the path falls back to the default set above, hence the empty result.
        // The log of requests is kept: the count of 2 below includes the login made before the
        // clearing.
        base.clearScript(QStringLiteral("user/login"));
        QCOMPARE(askServer(base, "POST", "/ci/user/login").reply,
                 QVariant(jsonMap(R"({"code":200,"result":{}})")));
        QCOMPARE(base.requestsTo(QStringLiteral("user/login")).size(), 2);
        QCOMPARE(base.requestsTo(QStringLiteral("/sh/ci/record/load")).size(), 1);
    }

    void scriptedRepliesCanMisbehave() {
        BaseServerSim base;
        QVERIFY(base.listen());
        base.setReply(QStringLiteral("user/login"), SimResponse::drop());
        QCOMPARE(askServer(base, "POST", "/ci/user/login").error.kind(), HttpError::Kind::Network);
        // A lower bound, since a client may send a request again after a dropped connection; what
        // matters is that the server saw it.
        QVERIFY(base.requestsTo(QStringLiteral("user/login")).size() >= 1);
    }

    void advertServerAnswersInItsEnvelope() {
        AdvertServerSim advert;
        QVERIFY(advert.listen());
        advert.setPayload(QStringLiteral("cash/total"), 12.5);
        QCOMPARE(askServer(advert, "POST", "/ci/cash/total").reply,
                 QVariant(jsonMap(R"({"code":200,"result":12.5})")));
    }

    void mallApiServerChecksTheTokenCookie_data() {
        QTest::addColumn<QString>("acceptedToken");
        QTest::addColumn<QByteArray>("cookie");
        QTest::addColumn<int>("code");
        QTest::newRow("no check") << "" << QByteArray() << 200;
        // The cookie itself is named "Cookie", so the header sent reads "Cookie: Cookie=t-1".
        QTest::newRow("right token") << "t-1" << QByteArray("Cookie=t-1") << 200;
        QTest::newRow("former token") << "t-1" << QByteArray("Cookie=t-0") << 400;
        QTest::newRow("no cookie") << "t-1" << QByteArray() << 400;
    }
    void mallApiServerChecksTheTokenCookie() {
        QFETCH(QString, acceptedToken);
        QFETCH(QByteArray, cookie);
        QFETCH(int, code);
        MallApiServerSim mall;
        QVERIFY(mall.listen());
        mall.setAcceptedToken(acceptedToken);
        mall.setPayload(QStringLiteral("member/userCenterData"), QVariantMap{{"base", "1,2"}});
        const QVariantMap reply =
            askServer(mall, "POST", "/api/member/userCenterData", {}, cookie).reply.toMap();
        // The verdict is the "code" in the reply's body. This envelope carries its payload in
        // "data", where the base server uses "result".
        QCOMPARE(reply.value("code").toInt(), code);
        if (code == 200)
            QCOMPARE(reply.value("data"), QVariant(QVariantMap{{"base", "1,2"}}));
        else
            QCOMPARE(reply.value("msg"), QVariant(MallApiServerSim::kLoginLostMessage));
    }

    void cloudServerAnswersTheGatewayQuery() {
        CloudServerSim cloud;
        QVERIFY(cloud.listen());
        cloud.addGatewayHouse(QStringLiteral("H-17"));
        const auto query = [&](const QString& house) {
            return askServer(cloud, "JSON", "/query",
                             QVariantMap{{"method", "query_ap"}, {"house_id", house}})
                .reply;
        };
        QCOMPARE(query(QStringLiteral("H-17")), QVariant(jsonMap(R"({"ret":"200"})")));
        QCOMPARE(query(QStringLiteral("H-18")), QVariant(jsonMap(R"({"ret":"300"})")));
        // A scripted payload goes before the lookup of houses: H-17 is still registered but now
        // gets 500.
        cloud.setPayload(QStringLiteral("query"), QStringLiteral("500"));
        QCOMPARE(query(QStringLiteral("H-17")), QVariant(jsonMap(R"({"ret":"500"})")));
        QCOMPARE(cloud.lastRequest().json,
                 QVariant(QVariantMap{{"method", "query_ap"}, {"house_id", "H-17"}}));
    }

    // Scripts per method and path below "/" and "/V3.0.0/"; everything else a success with an
    // empty "data" list.
    void mallRestServerAnswersInItsEnvelope() {
        MallRestServerSim rest;
        QVERIFY(rest.listen());
        // Scripts are kept per method: shoppingCarts has one for POST and another for GET, and
        // neither replaces the other.
        rest.setPayload(QStringLiteral("POST"), QStringLiteral("shoppingCarts"), QVariantMap{{"id", 5}});
        // The last argument renames the envelope's payload key from "data" to "doc".
        rest.setPayload(QStringLiteral("GET"), QStringLiteral("V3.0.0/homeList"), QVariantList{1},
                        QStringLiteral("doc"));
        rest.setMessage(QStringLiteral("GET"), QStringLiteral("shoppingCarts"), QStringLiteral("100001"),
                        QStringLiteral("购物车为空"));

        QCOMPARE(askServer(rest, "POST", "/shoppingCarts", QVariantMap{{"productId", "p1"}}).reply,
                 QVariant(jsonMap(R"({"statusCode":"000000","data":{"id":5}})")));
        QCOMPARE(rest.lastRequest().form, (QVariantMap{{"productId", "p1"}}));
        QCOMPARE(askServer(rest, "GET", "/shoppingCarts").reply,
                 QVariant(jsonMap(R"({"statusCode":"100001","statusMsg":"购物车为空"})")));
        QCOMPARE(askServer(rest, "GET", "/V3.0.0/homeList").reply,
                 QVariant(jsonMap(R"({"statusCode":"000000","doc":[1]})")));
        QTest::ignoreMessage(QtInfoMsg, "unscripted request: POST /orders/7/cancel");
        QCOMPARE(askServer(rest, "POST", "/orders/7/cancel").error.httpStatus(), 404);
        // From here on an unscripted path succeeds with an empty list; until now it got a 404.
        rest.setDefaultPayload(QVariantList());
        QCOMPARE(askServer(rest, "POST", "/orders/7/cancel").reply,
                 QVariant(jsonMap(R"({"statusCode":"000000","data":[]})")));
        // Both requests count, the one refused with 404 too.
        QCOMPARE(rest.requestsTo(QStringLiteral("orders/7/cancel")).size(), 2);
    }

    void sandboxServesTheRoleSimulators() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        // The cast gives null for a missing server as well as for one of another class, so either
        // fails here.
        QVERIFY(qobject_cast<BaseServerSim*>(sandbox.server(EndpointTable::Server::Base)));
        QVERIFY(qobject_cast<AdvertServerSim*>(sandbox.server(EndpointTable::Server::Advert)));
        QVERIFY(qobject_cast<CloudServerSim*>(sandbox.server(EndpointTable::Server::Cloud)));
        QVERIFY(qobject_cast<MallApiServerSim*>(sandbox.server(EndpointTable::Server::MallApi)));
        QVERIFY(qobject_cast<MallRestServerSim*>(sandbox.server(EndpointTable::Server::MallRest)));
        // A path the demo estate does not answer is unscripted.
        QTest::ignoreMessage(QtInfoMsg, "unscripted request: GET /ci/user/pay/list");
        // The 404 also shows that the sandbox sets no default payload on its base server, which
        // would have answered this path with a success.
        QCOMPARE(askServer(*sandbox.server(EndpointTable::Server::Base), "GET", "/ci/user/pay/list")
                     .error.httpStatus(),
                 404);
    }
};

NW_TEST(RoleServerSimTest)
#include "RoleServerSimTest.moc"
