/*
 * Performs a login and an SMS code request against a simulated base server, then searches the log
 * captured meanwhile. The token, session id, device id and password hash that pass through must
 * not appear in it, while masks and harmless fields must. The callbacks' replies and the received
 * device id are checked too, because masking may change only what is logged.
 */
#include "NetTestSupport.h"
#include "net/AppHTTPClient.h"
#include "net/UserAPI.h"
#include "platform/net/HttpCookieStorage.h"
#include "sim/estate/BaseServerSim.h"
#include "support/LogCapture.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QNetworkCookie>
#include <QTest>
#include <memory>

namespace {
// Used both for the stored user, from which the mall cookie is made, and in the login reply, so
// one search covers both ways into the log.
const QString kToken = QStringLiteral("tok-5e3c7");
const QString kSmsSession = QStringLiteral("sms-91ab");
const QString kLoggedDeviceId = QStringLiteral("dev-77f0");
const QString kPasswordHash = QStringLiteral("e14fcd72fc01736928c70c08a0328de5");
} // namespace

// A login reply's token, an SMS reply's session id and the mall token cookie reach the log only
// as "***", while the rest of what is logged stays readable.
class SecretsOutOfTheLogTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // The SMS call is not handed a device id; it is expected to send this stored one as
        // "imei".
        NetTestSupport::storeDeviceId(kLoggedDeviceId);
        m_baseFixture = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_base = &m_baseFixture->server();
    }
    void cleanup() { m_baseFixture.reset(); }

    void loginAndSmsRepliesAndTheMallCookie() {
        // A resident logged in before: a mall client has put the token cookie into the store.
        NetTestSupport::storeUser(QStringLiteral("7"), kToken);
        // Called for its effect on the cookie store, so the user with the token has to be stored
        // before it.
        AppHTTPClient::sharePravo();
        QCOMPARE(HttpCookieStorage::sharedHTTPCookieStorage()->cookies().size(), 1);
        m_base->setPayload(
            QStringLiteral("user/login"),
            QVariantMap{
                {"user",
                 QVariantMap{{"id", 7}, {"username", "demo"}, {"phone", "13800000001"}, {"token", kToken}}},
                {"bind", QVariantList{}}});
        m_base->setPayload(QStringLiteral("user/bind/verify"), QVariantMap{{"session_id", kSmsSession}});

        // Must stand before the two calls to see both requests and both replies.
        LogCapture log;
        CallbackRecord login, sms;
        UserAPI::loginNewWithPhone("13800000001", kPasswordHash, kLoggedDeviceId, login.block());
        QTRY_COMPARE(login.calls, 1);
        // Sent only after the login has ended, so that lastRequest() below is the SMS request.
        UserAPI::getVerifyCodeWithUserId("7", "6025", "13800000002", "0", sms.block());
        QTRY_COMPARE(sms.calls, 1);
        // The callers still get the secrets; the servers still got them.
        QCOMPARE(login.reply.toMap().value("result").toMap().value("user").toMap().value("token"),
                 QVariant(kToken));
        QCOMPARE(sms.reply.toMap().value("result").toMap().value("session_id"), QVariant(kSmsSession));
        QCOMPARE(m_base->lastRequest().queryItems.value("imei"), QVariant(kLoggedDeviceId));

        const QString text = log.text();
        // The quotes are part of the search: the mask has to stand as the value of its key in
        // otherwise intact JSON.
        QVERIFY2(text.contains(QStringLiteral(R"("token":"***")")), qPrintable(text));
        // Hiding the whole reply would pass the search for secrets but fail here.
        QVERIFY2(text.contains(QStringLiteral(R"("username":"demo")")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(R"("session_id":"***")")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Cookie=***")), qPrintable(text));
        for (const QString& secret : {kToken, kSmsSession, kLoggedDeviceId, kPasswordHash})
            QVERIFY2(!text.contains(secret), qPrintable(secret + QStringLiteral(" logged in: ") + text));
    }

private:
    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_baseFixture;
    // Points into the fixture, so it is valid only from init() until cleanup() resets that.
    BaseServerSim* m_base = nullptr;
};

NW_TEST(SecretsOutOfTheLogTest)
#include "SecretsOutOfTheLogTest.moc"
