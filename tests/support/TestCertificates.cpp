/*
 * Reads TLS test material from Qt resources, hands it out as Qt objects or as files on disk, and
 * can add the test authority to the process-wide default SSL configuration for a scope.
 */
#include "TestCertificates.h"

#include "TestSupport.h"

#include <QFile>
#include <QSslKey>

namespace {
QByteArray resource(const QString& name) {
    QFile file(QStringLiteral(":/tests/tls/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

namespace TestCertificates {

QSslConfiguration server() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(QSslCertificate::fromData(resource(QStringLiteral("server.pem"))));
    // QSslKey is told the algorithm rather than finding it in the data, so a key of another kind
    // needs this argument changed.
    configuration.setPrivateKey(QSslKey(resource(QStringLiteral("server.key")), QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

QList<QSslCertificate> authority() {
    return QSslCertificate::fromData(resource(QStringLiteral("authority.pem")));
}

QString writeAuthorityFile() {
    const QString path = TestSupport::dataRoot() + QStringLiteral("/test-authority.pem");
    return TestSupport::writeFile(path, resource(QStringLiteral("authority.pem"))) ? path : QString();
}

ServerFiles writeServerFiles() {
    const QString root = TestSupport::dataRoot();
    ServerFiles files{root + QStringLiteral("/test-server.pem"), root + QStringLiteral("/test-server.key")};
    // Both paths come back empty if either write fails, even when the certificate is already on
    // disk.
    if (!TestSupport::writeFile(files.certificate, resource(QStringLiteral("server.pem"))) ||
        !TestSupport::writeFile(files.key, resource(QStringLiteral("server.key"))))
        return {};
    return files;
}

TrustedAuthority::TrustedAuthority()
    : m_before(QSslConfiguration::defaultConfiguration()) {
    QSslConfiguration trusting = m_before;
    trusting.addCaCertificates(authority());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

// Puts back the whole saved configuration, so other changes made to the default meanwhile are
// dropped too.
TrustedAuthority::~TrustedAuthority() {
    QSslConfiguration::setDefaultConfiguration(m_before);
}

} // namespace TestCertificates
