#include "NetTestSupport.h"
#include "net/EndpointTable.h"
#include "net/ServerAddress.h"
#include "net/UserAPI.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <QSslSocket>
#include <QTest>
#include <optional>

// A server role that the endpoint file names "https" is reached over TLS, its certificate checked
// against the certificates the app trusts: the login's password digest goes to the base server
// encrypted and its answer comes back; a server the app does not trust gets no request, and the
// caller hears a failure.
class HttpsRoleTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_baseFixture = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_base = &m_baseFixture->server();
        m_base->setTls(TestCertificates::server());
        const QString file = TestSupport::dataRoot() + QStringLiteral("/endpoints.json");
        QVERIFY(TestSupport::writeFile(
            file, QStringLiteral(R"({"base": {"host": "127.0.0.1", "port": %1, "scheme": "https"}})")
                      .arg(m_base->port())
                      .toUtf8()));
        QVERIFY(EndpointTable::load(file));
    }
    void cleanup() { m_baseFixture.reset(); }

    // The TLS backend is there (Qt's OpenSSL plugin and the library it loads).
    void tlsIsAvailable() { QVERIFY2(QSslSocket::supportsSsl(), qPrintable(QSslSocket::activeBackend())); }

    void loginOverTls_data() {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted certificate") << true;
        QTest::newRow("certificate of an unknown authority") << false;
    }
    void loginOverTls() {
        QFETCH(bool, trusted);
        std::optional<TestCertificates::TrustedAuthority> trust;
        if (trusted) trust.emplace();
        m_base->setPayload(QStringLiteral("user/login"),
                           QVariantMap{{"user", QVariantMap{{"id", 7}, {"token", "t-1"}}}});

        CallbackRecord login;
        UserAPI::loginNewWithPhone("13800000001", "e10adc3949ba59abbe56e057f20f883e", "dev-1", login.block());
        QTRY_COMPARE(login.calls, 1);
        if (!trusted) {
            QCOMPARE(login.error.code(), HttpError::kSecureConnectionFailedCode);
            QVERIFY(!login.reply.isValid());
            QVERIFY(m_base->requests().isEmpty());
            return;
        }
        QVERIFY2(!login.error, qPrintable(login.error.description()));
        QCOMPARE(login.reply.toMap().value("result").toMap().value("user").toMap().value("token"),
                 QVariant("t-1"));
        const QList<SimRequest> requests = m_base->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].path, QStringLiteral("/ci/user/login"));
        QCOMPARE(NetTestSupport::receivedFields(requests[0]).value("password"),
                 QVariant("e10adc3949ba59abbe56e057f20f883e"));
        QCOMPARE(ServerAddress::baseServer(), QStringLiteral("https://127.0.0.1:%1/ci").arg(m_base->port()));
    }

private:
    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_baseFixture;
    BaseServerSim* m_base = nullptr;
};

NW_TEST(HttpsRoleTest)
#include "HttpsRoleTest.moc"
