#include "NetTestSupport.h"
#include "net/EndpointTable.h"
#include "net/ServerAddress.h"
#include "net/UserAPI.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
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
        m_base->setPayload(
            QStringLiteral("user/login"),
            QVariantMap{{"user", QVariantMap{{"id", 7}, {"phone", "13800000001"}, {"token", "t-1"}}}});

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

    // The endpoint file's scheme asks for TLS in any case; a value that is no scheme of the role
    // (blanks around it, "tls", the broker's) leaves the role without an address: the login's
    // password digest goes nowhere, not in clear to the same port, and the caller hears a failure.
    void schemeAsWritten_data() {
        QTest::addColumn<QByteArray>("scheme"); // as JSON
        QTest::addColumn<bool>("tls");          // over TLS; else nothing reaches the server
        QTest::newRow("HTTPS") << QByteArray(R"("HTTPS")") << true;
        QTest::newRow("hTTpS") << QByteArray(R"("hTTpS")") << true;
        QTest::newRow("blank before") << QByteArray(R"(" https")") << false;
        QTest::newRow("blank after") << QByteArray(R"("https ")") << false;
        QTest::newRow("tls") << QByteArray(R"("tls")") << false;
        QTest::newRow("the broker's") << QByteArray(R"("MQTTS")") << false;
        QTest::newRow("empty") << QByteArray(R"("")") << false;
        QTest::newRow("no text") << QByteArray("true") << false;
    }
    void schemeAsWritten() {
        QFETCH(QByteArray, scheme);
        QFETCH(bool, tls);
        // Where TLS is not used the server listens plain: whatever went in clear would arrive.
        if (!tls) m_base->setTls(QSslConfiguration());
        std::optional<TestCertificates::TrustedAuthority> trust;
        if (tls) trust.emplace();
        EndpointTable::setTls(EndpointTable::Server::Base, false); // the file alone decides
        const QString file = TestSupport::dataRoot() + QStringLiteral("/endpoints-as-written.json");
        QVERIFY(TestSupport::writeFile(
            file, QStringLiteral(R"({"base": {"host": "127.0.0.1", "port": %1, "scheme": %2}})")
                      .arg(m_base->port())
                      .arg(QString::fromUtf8(scheme))
                      .toUtf8()));
        if (!tls)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("the scheme .* of base is neither http nor "
                                                                "https; base is left unconnected$")));
        QVERIFY(EndpointTable::load(file));
        m_base->setPayload(
            QStringLiteral("user/login"),
            QVariantMap{{"user", QVariantMap{{"id", 7}, {"phone", "13800000001"}, {"token", "t-1"}}}});

        CallbackRecord login;
        UserAPI::loginNewWithPhone("13800000001", "e10adc3949ba59abbe56e057f20f883e", "dev-1", login.block());
        QTRY_COMPARE(login.calls, 1);
        if (tls) {
            QVERIFY2(!login.error, qPrintable(login.error.description()));
            QCOMPARE(m_base->requests().size(), 1);
            QCOMPARE(ServerAddress::baseServer(),
                     QStringLiteral("https://127.0.0.1:%1/ci").arg(m_base->port()));
            return;
        }
        QVERIFY(login.error);
        QCOMPARE(login.error.code(), HttpError::kUnsupportedURLCode);
        QVERIFY(!login.reply.isValid());
        QVERIFY(!EndpointTable::hasAddress(EndpointTable::Server::Base));
        QCOMPARE(m_base->connectionsAccepted(), 0);
        QVERIFY(m_base->requests().isEmpty());
    }

private:
    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_baseFixture;
    BaseServerSim* m_base = nullptr;
};

NW_TEST(HttpsRoleTest)
#include "HttpsRoleTest.moc"
