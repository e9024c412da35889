/*
 * Edits the cookies held by Qt's in-memory jar. One cookie is inserted in place; a deletion
 * rebuilds the whole list and hands it back to the jar.
 */
#include "HttpCookieStorage.h"

#include "platform/foundation/Singleton.h"

HttpCookieStorage::HttpCookieStorage() = default;

HttpCookieStorage* HttpCookieStorage::sharedHTTPCookieStorage() {
    return Singleton<HttpCookieStorage>::instance();
}

void HttpCookieStorage::setCookie(const QNetworkCookie& cookie) {
    // insertCookie replaces a cookie with the same identifier (name, domain and path).
    insertCookie(cookie);
}

// Compares the name only, so cookies of that name go for every domain and path.
void HttpCookieStorage::deleteCookieNamed(const QString& name) {
    QList<QNetworkCookie> kept;
    for (const QNetworkCookie& cookie : allCookies())
        if (QString::fromUtf8(cookie.name()) != name) kept.append(cookie);
    setAllCookies(kept);
}

void HttpCookieStorage::deleteAllCookies() {
    setAllCookies({});
}
