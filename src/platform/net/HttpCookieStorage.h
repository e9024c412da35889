#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>

// The one cookie store of the process, shared by every HttpClient: cookies that servers set are
// kept here and sent back with every request to a matching URL, whichever client sends it. Code
// may also put, read and delete cookies itself (the mall API's token cookie).
class HttpCookieStorage final : public QNetworkCookieJar {
    Q_OBJECT
public:
    HttpCookieStorage();

    static HttpCookieStorage* sharedHTTPCookieStorage();

    QList<QNetworkCookie> cookies() const { return allCookies(); }
    // Adds the cookie, replacing one of the same name, domain and path.
    void setCookie(const QNetworkCookie& cookie);
    void deleteCookieNamed(const QString& name);
    void deleteAllCookies();
};
