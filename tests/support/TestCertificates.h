#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

// The test certificates of tests/support/tls: a test certificate authority that no system trusts,
// and a server certificate it signed for 127.0.0.1 and localhost, for simulators that speak TLS.
namespace TestCertificates {

// What a simulator needs to serve TLS: the server certificate and its key.
QSslConfiguration server();
// The test authority's certificate.
QList<QSslCertificate> authority();
// The authority's certificate as a PEM file in the test's data root; its path.
QString writeAuthorityFile();
// The server certificate and its key as PEM files in the test's data root, for a server that reads
// them from files; both paths, or none when they could not be written.
struct ServerFiles {
    QString certificate;
    QString key;
};
ServerFiles writeServerFiles();

// For its lifetime the test authority is trusted by every HTTP client that takes Qt's default TLS
// configuration (the app's do); then the default is as it was.
class TrustedAuthority final {
public:
    TrustedAuthority();
    ~TrustedAuthority();
    TrustedAuthority(const TrustedAuthority&) = delete;
    TrustedAuthority& operator=(const TrustedAuthority&) = delete;

private:
    QSslConfiguration m_before;
};

} // namespace TestCertificates
