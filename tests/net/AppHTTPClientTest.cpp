/*
 * Checks what the shared HTTP clients and the single-use request managers send, and how answers,
 * failures and cancellations come back to the caller. Every test runs with fresh base, cloud and
 * mall servers; it sends through a client, lets the event loop run until the callback has counted,
 * then reads the server's last request. The two mall clients depend on state outside themselves,
 * the stored user and the shared cookie storage. Fetching such a client is what brings the token
 * cookie up to date, so the order in which a test stores a user, stores cookies and fetches a
 * client matters.
 */
#include "net/AppHTTPClient.h"
#include "NetTestSupport.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestManager.h"
#include "net/UserAPI.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpCookieStorage.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/estate/CloudServerSim.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QNetworkCookie>
#include <QTest>

namespace {

// Data rows carry these as int, because the enum is not declared as a metatype for QTest columns.
enum Client { SmartHome, SmartHomeBindAP, Pravo, PravoCookie };

// Goes through the getter on each call instead of keeping a pointer: for the mall clients the
// getter also rewrites the cookies. The default branch serves PravoCookie.
AppHTTPClient* client(int which) {
    switch (which) {
    case SmartHome:
        return AppHTTPClient::shareSmartHome();
    case SmartHomeBindAP:
        return AppHTTPClient::shareSmartHomeBindAP();
    case Pravo:
        return AppHTTPClient::sharePravo();
    default:
        return AppHTTPClient::sharePravoCookie();
    }
}

QList<QNetworkCookie> storedCookies() {
    return HttpCookieStorage::sharedHTTPCookieStorage()->cookies();
}

// Sets domain and path by hand, as there is no reply address to take them from. The path "/" makes
// the cookie fit every path on its domain.
void storeCookie(const QByteArray& name, const QByteArray& value, const QString& domain) {
    QNetworkCookie cookie(name, value);
    cookie.setDomain(domain);
    cookie.setPath(QStringLiteral("/"));
    HttpCookieStorage::sharedHTTPCookieStorage()->setCookie(cookie);
}

} // namespace

class AppHTTPClientTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fixtures own the servers and the plain pointers only borrow them, so those are set anew
    // for each test and each data row.
    void init() {
        TestSupport::freshState();
        m_baseFixture = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_base = &m_baseFixture->server();
        m_cloudFixture = std::make_unique<RoleSimFixture<CloudServerSim>>(EndpointTable::Server::Cloud);
        m_cloud = &m_cloudFixture->server();
        m_mallFixture = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_mall = &m_mallFixture->server();
        // These tests look at the requests the clients send: every path answers an empty success.
        m_base->setDefaultPayload(QVariantMap());
        m_cloud->setDefaultPayload(QVariantMap());
        m_mall->setDefaultPayload(QVariantMap());
    }
    void cleanup() {
        m_mallFixture.reset();
        m_cloudFixture.reset();
        m_baseFixture.reset();
    }

    // Where each shared client sends, how it writes its fields and what it accepts.
    void sharedClientsByRole_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("path");     // as the server receives it
        QTest::addColumn<QByteArray>("media"); // of the request body
        QTest::addColumn<double>("timeout");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QVariantMap>("fields"); // of the path's own kind
        const QVariantMap house{{"houseId", "h-1"}, {"pageNo", "1"}};
        const QVariantMap village{{"userId", "7"}, {"villageId", "101"}, {"pageNo", "1"}};
        QTest::newRow("smart-home branch")
            << int(SmartHome) << "/sh/ci/record/load" << QByteArray("application/x-www-form-urlencoded")
            << 15.0 << QStringList{"text/html", "text/plain"} << QStringList{"text/xml"} << house;
        // Differs from the other clients in several ways: it sends to the root of its server,
        // waits 8 seconds instead of 15, and refuses text/plain.
        QTest::newRow("cloud") << int(SmartHomeBindAP) << "/query" << QByteArray("application/json") << 8.0
                               << QStringList{"text/html"} << QStringList{"text/plain"} << house;
        QTest::newRow("mall API, form")
            << int(Pravo) << "/api/member/userCenterData" << QByteArray("application/x-www-form-urlencoded")
            << 15.0 << QStringList{"text/html", "text/plain"} << QStringList{"text/xml"} << village;
        QTest::newRow("mall API, JSON")
            << int(PravoCookie) << "/api/activities/quota" << QByteArray("application/json") << 15.0
            << QStringList{"text/html", "text/plain", "application/json"} << QStringList{"text/xml"}
            << village;
    }
    void sharedClientsByRole() {
        QFETCH(int, which);
        QFETCH(QString, path);
        QFETCH(QByteArray, media);
        QFETCH(double, timeout);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, refused);
        QFETCH(QVariantMap, fields);
        AppHTTPClient* shared = client(which);
        QCOMPARE(client(which), shared); // made once and kept
        QCOMPARE(shared->timeoutInterval(), timeout);

        // The casts give the three server types one common base, which the conditional operator
        // needs to have a single result type.
        SimHttpServer* server = which == SmartHome         ? static_cast<SimHttpServer*>(m_base)
                                : which == SmartHomeBindAP ? static_cast<SimHttpServer*>(m_cloud)
                                                           : static_cast<SimHttpServer*>(m_mall);
        // Cuts off the part the client adds from its own base address. Split at "/",
        // "/sh/ci/record/load" starts with an empty section, then "sh" and "ci", so section 3
        // onwards gives "record/load". The mall's "/api/member/userCenterData" from section 2
        // gives "member/userCenterData", and "/query" from section 1 gives "query".
        const QString relative =
            path.section(u'/', which == SmartHomeBindAP ? 1 : (which == SmartHome ? 3 : 2));
        // The three JSON types are added for every client, so each row also proves that accepting
        // more types did not replace them.
        QStringList types =
            accepted + refused + QStringList{"application/json", "text/json", "text/javascript"};
        for (const QString& type : types) {
            // The body stays the same in each pass and only the content type of the answer
            // changes, so an error can come from nothing but that type.
            server->script(QStringLiteral("POST"), path,
                           SimResponse::bytes(R"({"code":200})", type.toUtf8()));
            CallbackRecord record;
            shared->POST(relative, fields, record.block());
            QTRY_COMPARE(record.calls, 1);
            // An error is expected for exactly the types the row lists as refused.
            QCOMPARE(!record.error, !refused.contains(type));
            // The request is checked for refused types too: the type of the answer is judged only
            // after the request has gone out.
            const SimRequest request = server->lastRequest();
            QCOMPARE(request.path, path);
            QCOMPARE(request.mediaType(), media);
            // All field values in the rows are strings, so the same map can be compared with a
            // JSON body and with a form. A number would come back from a form as text.
            QCOMPARE(media == "application/json" ? request.json.toMap() : request.form, fields);
        }
    }

    void jsonMallClientSendsItsOwnContentType() {
        CallbackRecord record;
        AppHTTPClient::sharePravoCookie()->POST(QStringLiteral("shoppingCarts/increment"),
                                                QVariantMap{{"skuCode", "S1"}, {"count", 2}}, record.block());
        QTRY_COMPARE(record.calls, 1);
        // Compares the whole header with its charset; the test by role looks at the media type
        // alone.
        QCOMPARE(m_mall->lastRequest().header("Content-Type"), QByteArray("application/json;charset=UTF-8"));
        // The count has to arrive as the number 2, which a JSON body can carry and a form cannot.
        QCOMPARE(m_mall->lastRequest().json, QVariant(QVariantMap{{"skuCode", "S1"}, {"count", 2}}));
    }

    void mallClientsLeaveOnlyTheTokenCookie_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("form") << int(Pravo);
        QTest::newRow("JSON") << int(PravoCookie);
    }
    void mallClientsLeaveOnlyTheTokenCookie() {
        QFETCH(int, which);
        // Two leftovers, one for the local address and one for a foreign domain, show that the
        // clean-up is not limited to the mall's own host.
        storeCookie("JSESSIONID", "s-1", QStringLiteral("127.0.0.1"));
        storeCookie("other", "1", QStringLiteral("elsewhere.example"));
        NetTestSupport::storeUser(QStringLiteral("7"), QStringLiteral("token-A"));
        // The returned client is not used: fetching it must be enough to drop both leftovers and
        // store the token of the user saved just before.
        client(which);
        const QList<QNetworkCookie> cookies = storedCookies();
        QCOMPARE(cookies.size(), 1);
        // The cookie is really named "Cookie", and its value is the bare token.
        QCOMPARE(cookies[0].name(), QByteArray("Cookie"));
        QCOMPARE(cookies[0].value(), QByteArray("token-A"));
        QCOMPARE(cookies[0].domain(), EndpointTable::host(EndpointTable::Server::MallApi));
        QCOMPARE(cookies[0].path(), QStringLiteral("/"));

        // From here the simulated server checks the token, so the code 200 below shows that it
        // arrived and was accepted.
        m_mall->setAcceptedToken(QStringLiteral("token-A"));
        CallbackRecord record;
        client(which)->POST(QStringLiteral("member/userCenterData"),
                            QVariantMap{{"userId", "7"}, {"villageId", "101"}}, record.block());
        QTRY_COMPARE(record.calls, 1);
        QCOMPARE(ReplyEnvelope::code(record.reply), 200);
        // Compares the whole map, so a cookie sent along with the token would fail the test.
        QCOMPARE(m_mall->lastRequest().cookies, (QVariantMap{{"Cookie", "token-A"}}));
    }

    void tokenCookieFollowsTheStoredUser() {
        NetTestSupport::storeUser(QStringLiteral("7"), QStringLiteral("token-A"));
        // Leaves token-A in the cookie storage, so that there is an old value for the second fetch
        // to replace.
        AppHTTPClient::sharePravo();
        NetTestSupport::storeUser(QStringLiteral("8"), QStringLiteral("token-B"));
        m_mall->setAcceptedToken(QStringLiteral("token-B"));
        CallbackRecord record;
        // The client has to be fetched again after the user changed, since the fetch is what
        // carries token-B into the storage.
        AppHTTPClient::sharePravo()->POST(QStringLiteral("member/userCenterData"),
                                          QVariantMap{{"userId", "8"}, {"villageId", "101"}}, record.block());
        QTRY_COMPARE(record.calls, 1);
        QCOMPARE(ReplyEnvelope::code(record.reply), 200);
        QCOMPARE(m_mall->lastRequest().cookies.value("Cookie"), QVariant("token-B"));
        // The new token must take the place of the old one; two cookies here would mean that both
        // users' tokens are kept.
        QCOMPARE(storedCookies().size(), 1);
    }

    // After a logout no mall request may carry the former user's token; other cookies stay.
    void noTokenRemovesTheTokenCookie() {
        NetTestSupport::storeUser(QStringLiteral("7"), QStringLiteral("token-A"));
        AppHTTPClient::sharePravoCookie();
        // Stored after the fetch on purpose: a fetch with a user present clears other cookies, as
        // the test above shows, and this one has to survive until the logout.
        storeCookie("JSESSIONID", "s-1", QStringLiteral("127.0.0.1"));
        UserDefaults::standardUserDefaults()->removeObjectForKey(UserDefaultsKeys::UserInfo); // logged out

        m_mall->setAcceptedToken(QStringLiteral("token-A"));
        CallbackRecord record;
        // Fetches the other mall client than the one that stored the token. The cookie storage is
        // shared, so either client has to remove what its sibling left.
        AppHTTPClient::sharePravo()->POST(QStringLiteral("member/userCenterData"),
                                          QVariantMap{{"userId", "8"}, {"villageId", "101"}}, record.block());
        QTRY_COMPARE(record.calls, 1);
        // Without a token the server refuses with code 400, which arrives as an ordinary reply.
        QCOMPARE(ReplyEnvelope::code(record.reply), 400);
        QVERIFY(!m_mall->lastRequest().cookies.contains("Cookie"));
        // Without a user only the token cookie is taken out. The session cookie stays and is sent,
        // unlike at a fetch with a user.
        QCOMPARE(m_mall->lastRequest().cookies.value("JSESSIONID"), QVariant("s-1"));
        QCOMPARE(storedCookies().size(), 1);
        QCOMPARE(storedCookies()[0].name(), QByteArray("JSESSIONID"));
    }

    void smartHomeMessageGivesReplyOrFailureText() {
        m_base->setPayload(QStringLiteral("/sh/ci/record/load"),
                           QVariantMap{{"pageNo", 1}, {"totalPage", 3}});
        QVariant result;
        // Starts with a text that is not null, so the isNull() check below proves that the block
        // itself passed a null string on success.
        QString failure = QStringLiteral("unset");
        int calls = 0;
        const auto block = [&](const QVariant& r, const QString& f) {
            ++calls;
            result = r;
            failure = f;
        };
        AppHTTPClient::shareSmartHome()->getSmartHomeHandleMsg(
            QVariantMap{{"houseId", "h-1"}, {"pageNo", "1"}, {"pageSize", "10"}},
            QStringLiteral("record/load"), block);
        // Checked before the event loop runs: the indicator has to be on as soon as the call
        // returns, and off again once the block has been called.
        QVERIFY(NetworkActivityIndicator::isVisible());
        QTRY_COMPARE(calls, 1);
        QVERIFY(!NetworkActivityIndicator::isVisible());
        QVERIFY(failure.isNull());
        QCOMPARE(ReplyEnvelope::code(result), 200);
        QCOMPARE(m_base->lastRequest().form,
                 (QVariantMap{{"houseId", "h-1"}, {"pageNo", "1"}, {"pageSize", "10"}}));

        // The connection is dropped without an answer, so the second call fails below the level of
        // reply codes. The block then gets an invalid result and the fixed text instead.
        m_base->setReply(QStringLiteral("/sh/ci/record/load"), SimResponse::drop());
        AppHTTPClient::shareSmartHome()->getSmartHomeHandleMsg(QVariantMap{{"houseId", "h-1"}},
                                                               QStringLiteral("record/load"), block);
        QTRY_COMPARE(calls, 2);
        QVERIFY(!result.isValid());
        QCOMPARE(failure, QStringLiteral("网络异常，请稍后再试"));
        QVERIFY(!NetworkActivityIndicator::isVisible());
    }

    void postMethodReportsOneFixedFailureText() {
        // Set before the request starts, because this client waits 15 seconds for an answer while
        // QTRY_COMPARE gives up after 5 by default.
        Timer::setAnswerRate(50);
        m_mall->setReply(QStringLiteral("pay/interface"), SimResponse::silent());
        QString failure;
        bool succeeded = false;
        // A QPointer, so that the test is not left with a dangling pointer if the task is deleted
        // once it has finished.
        QPointer<HttpTask> task = AppHTTPClient::sharePravo()->postMethod(
            QStringLiteral("pay/interface"), QVariantMap{{"orderId", "1"}},
            [&](const QVariant&) { succeeded = true; }, [&](const QString& text) { failure = text; }, true);
        // The task must be handed back at once and still be running, so that a caller could act on
        // it before the answer comes.
        QVERIFY(task && task->isRunning());
        QTRY_COMPARE(failure, QStringLiteral("网络异常，请稍后再试")); // a time-out, told as every failure
        QVERIFY(!succeeded);
    }

    void cloudQueryCanBeCancelledWithItsClient() {
        m_cloud->addGatewayHouse(QStringLiteral("H-1"));
        CallbackRecord found;
        AppHTTPClient::shareSmartHomeBindAP()->POST(
            QStringLiteral("query"), QVariantMap{{"method", "query_ap"}, {"house_id", "H-1"}}, found.block());
        QTRY_COMPARE(found.calls, 1);
        // The cloud server answers with "ret" as text, not with the numeric "code" the other
        // servers use, and the reply is passed on unchanged.
        QCOMPARE(found.reply, QVariant(QVariantMap{{"ret", "200"}}));

        // Without an answer both of the next requests stay open, so the cancellation finds them
        // still running.
        m_cloud->setReply(QStringLiteral("query"), SimResponse::silent());
        CallbackRecord first, second;
        AppHTTPClient::shareSmartHomeBindAP()->POST(QStringLiteral("query"), QVariantMap{{"house_id", "H-1"}},
                                                    first.block());
        AppHTTPClient::shareSmartHomeBindAP()->POST(QStringLiteral("query"), QVariantMap{{"house_id", "H-2"}},
                                                    second.block());
        // Three are the query answered above and the two left open. Cancelling only after the
        // server has received them shows that requests already sent can be stopped too.
        QVERIFY(m_cloud->waitForRequests(3));
        AppHTTPClient::shareSmartHomeBindAP()->cancelAll();
        // Cancelling must not swallow the callbacks: each request still reports back, with an
        // error that says it was cancelled.
        QTRY_COMPARE(first.calls + second.calls, 2);
        QVERIFY(first.error.isCancelled() && second.error.isCancelled());
    }

    void commitOrderMsgNumbersItsPictures() {
        // The pictures differ in size and colour, so the comparison of the data below would notice
        // if they were swapped.
        QImage red(12, 12, QImage::Format_RGB32), blue(20, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        QVariant reply;
        HttpError error;
        int calls = 0;
        AppHTTPClient::sharePravo()->commitOrderMsg(QVariantMap{{"orderId", "o-1"}, {"content", "好"}},
                                                    {red, blue}, QStringLiteral("ci/order/comment"),
                                                    [&](const QVariant& r, const HttpError& e) {
                                                        ++calls;
                                                        reply = r;
                                                        error = e;
                                                    });
        QTRY_COMPARE(calls, 1);
        QVERIFY(!error);
        const SimRequest request = m_mall->lastRequest();
        QCOMPARE(request.path, QStringLiteral("/api/ci/order/comment"));
        QCOMPARE(request.form, (QVariantMap{{"orderId", "o-1"}, {"content", "好"}}));
        // The first two parts are the fields "orderId" and "content"; the pictures follow after
        // them.
        const QList<SimPart> files = request.parts.mid(2);
        QCOMPARE(files.size(), 2);
        // Numbering starts at 1, and the part name and the file name use different stems with the
        // same number: "img1" goes with "image1.jpg".
        QCOMPARE(files[0].name, QStringLiteral("img1"));
        QCOMPARE(files[0].filename, QStringLiteral("image1.jpg"));
        QCOMPARE(files[1].name, QStringLiteral("img2"));
        QCOMPARE(files[1].filename, QStringLiteral("image2.jpg"));
        QCOMPARE(files[1].contentType, QStringLiteral("image/jpeg"));
        // The same picture encoded by the test helper at quality 50 must give the same bytes, so
        // another quality in the client would show up here.
        QCOMPARE(files[0].data, NetTestSupport::jpeg(red, 50));
        QCOMPARE(files[1].data, NetTestSupport::jpeg(blue, 50));

        AppHTTPClient::sharePravo()->commitOrderMsg(QVariantMap{{"orderId", "o-2"}}, {},
                                                    QStringLiteral("ci/order/comment"),
                                                    [&](const QVariant&, const HttpError&) { ++calls; });
        QTRY_COMPARE(calls, 2);
        // Without pictures the body is still made of parts, here just the one for "orderId", with
        // no empty picture part added.
        QCOMPARE(m_mall->lastRequest().parts.size(), 1);
    }

    void encodeEscapesForAFormBody_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("space") << "a b"
                               << "a+b";
        // The character is escaped byte by byte from its UTF-8 form, E4 BD A0, so one character
        // becomes three escapes.
        QTest::newRow("three-byte character") << "你"
                                              << "%E4%BD%A0";
        QTest::newRow("unreserved") << "Az09-._~"
                                    << "Az09-._~";
        // A plus sign in the text has to become %2B, since a bare + stands for a space in a form
        // body. The percent sign becomes %25, so that it is not read as the start of an escape.
        QTest::newRow("reserved") << "a&b=c/d+e%"
                                  << "a%26b%3Dc%2Fd%2Be%25";
    }
    void encodeEscapesForAFormBody() {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(AppHTTPClient::encode(text), encoded);
    }

    // Each fresh manager: its base address and what it accepts besides the JSON types.
    void requestManagerConstructors_data() {
        // The numbers 0 to 3 only choose the constructor in the test below.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("plainAccepted");
        // This constructor takes its base address from the caller: the test adds "/custom" to the
        // server's origin, and "probe" is appended to that.
        QTest::newRow("initWithU") << 0 << "/custom/probe" << false;
        QTest::newRow("initWithTestUrl") << 1 << "/ci/probe" << false;
        QTest::newRow("initWithAPHandleMsgUrl") << 2 << "/sh/ci/probe" << true;
        QTest::newRow("initWithAPUrl") << 3 << "/probe" << false;
    }
    void requestManagerConstructors() {
        QFETCH(int, which);
        QFETCH(QString, path);
        QFETCH(bool, plainAccepted);
        // Only constructor 3 points at the cloud server; the other three send to the base server.
        SimHttpServer& server = which == 3 ? static_cast<SimHttpServer&>(*m_cloud) : *m_base;
        for (const QByteArray& type : {QByteArray("text/html"), QByteArray("text/plain")}) {
            server.script(QStringLiteral("*"), path, SimResponse::bytes(R"({"ret":"200"})", type));
            // A new manager is made for each content type, as one goes away after its first
            // request.
            RequestManager* manager =
                which == 0   ? RequestManager::initWithU(m_base->origin() + QStringLiteral("/custom"))
                : which == 1 ? RequestManager::initWithTestUrl()
                : which == 2 ? RequestManager::initWithAPHandleMsgUrl()
                             : RequestManager::initWithAPUrl();
            // Only watches the manager. It deletes itself after its request, so the test must
            // neither own nor delete it.
            QPointer<RequestManager> alive(manager);
            CallbackRecord record;
            manager->POST(QStringLiteral("probe"), QVariantMap{{"a", "1"}}, record.block());
            QTRY_COMPARE(record.calls, 1);
            QCOMPARE(server.lastRequest().path, path);
            QCOMPARE(server.lastRequest().json, QVariant(QVariantMap{{"a", "1"}})); // JSON request writer
            // All four accept text/html; text/plain passes only where the row says so.
            QCOMPARE(!record.error, type == "text/html" || plainAccepted);
            // Waits, because the manager may still exist while its callback runs and for a moment
            // after that.
            QTRY_VERIFY(!alive); // one request, then gone
        }
    }

    void advertManagerGoesToTheAdvertServer() {
        // Has to come before the manager is made, so that its base address is built from this host
        // and port. Nothing is sent, so no server needs to listen there.
        EndpointTable::setServer(EndpointTable::Server::Advert, QStringLiteral("ads.nestwick.example"), 8080);
        // Owned by the test, unlike the managers above: those go away after a request, and this
        // one never makes any.
        std::unique_ptr<RequestManager> manager(RequestManager::initWithOpenRedADTestUrl());
        // The base address already ends in "ci", so the relative "cash/total" becomes
        // "/ci/cash/total".
        QCOMPARE(manager->urlForPath(QStringLiteral("cash/total")),
                 QUrl(QStringLiteral("http://ads.nestwick.example:8080/ci/cash/total")));
        QVERIFY(manager->acceptableContentTypes().contains(QStringLiteral("text/html")));
        // Much longer than the 15 and 8 seconds of the shared clients.
        QCOMPARE(manager->timeoutInterval(), 60.0);
    }

private:
    // Each fixture owns the server that the plain pointer after it refers to. Those pointers are
    // valid from init() until cleanup() and must not be deleted.
    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_baseFixture;
    BaseServerSim* m_base = nullptr;
    std::unique_ptr<RoleSimFixture<CloudServerSim>> m_cloudFixture;
    CloudServerSim* m_cloud = nullptr;
    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mallFixture;
    MallApiServerSim* m_mall = nullptr;
};

NW_TEST(AppHTTPClientTest)
#include "AppHTTPClientTest.moc"
