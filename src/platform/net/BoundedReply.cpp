/*
 * Runs one HTTP request on a libcurl easy handle and ends it with an answer held in memory or an
 * error, within a deadline, a header cap and a body cap. The constructor starts the deadline and
 * calls send(), which builds the handle and gives it to the session. libcurl then passes header
 * lines and body pieces to the callbacks, and the session reports the end to ended(). That step
 * reports a passed limit or a failure, follows a redirect through send() again, or concludes. The
 * deadline spans all redirects, and m_finished lets finished() go out once at most.
 */
#include "BoundedReply.h"

#include "HttpCookieStorage.h"
#include "HttpSession.h"
#include "platform/foundation/Timer.h"

#include <QNetworkCookie>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <curl/curl.h>

namespace {

CURL* easyOf(void* easy) {
    return static_cast<CURL*>(easy);
}

bool isWebScheme(const QUrl& url) {
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString originOf(const QUrl& url) {
    return url.scheme() + QStringLiteral("://") + url.host() + u':' +
           QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

// The address as the request asks for it: without fragment and user name, its path as QUrl
// normalises it ("//ci/login" is "/ci/login"), as Qt's HTTP stack sent it.
QByteArray wireAddress(const QUrl& url) {
    return url.toEncoded(QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::NormalizePathSegments);
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isHeaderTooLarge(CURLcode code) {
#if LIBCURL_VERSION_NUM >= 0x080600
    if (code == CURLE_TOO_LARGE) return true;
#endif
    // A real shortage of memory gives this code too, so it proves nothing alone; ended() asks only
    // while the header is incomplete and no limit was noted.
    return code == CURLE_OUT_OF_MEMORY;
}

HttpError transportError(CURLcode code, const QByteArray& text) {
    const QString description =
        QString::fromUtf8(text.isEmpty() ? QByteArray(curl_easy_strerror(code)) : text).trimmed();
    int errorCode = HttpError::kUnknownCode;
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        errorCode = HttpError::kCannotConnectToHostCode;
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        errorCode = HttpError::kCannotFindHostCode;
        break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        errorCode = HttpError::kConnectionLostCode;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // Same kind and code as the request's own deadline in pass(), so a caller sees one sort of
        // time-out whichever side noticed it.
        return HttpError(HttpError::Kind::TimedOut, HttpError::kTimedOutCode, description);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
        errorCode = HttpError::kSecureConnectionFailedCode;
        break;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: // an answer that is no HTTP (the address's scheme was checked)
        errorCode = HttpError::kBadServerResponseCode;
        break;
    case CURLE_BAD_CONTENT_ENCODING:
        errorCode = HttpError::kCannotDecodeContentCode;
        break;
    default:
        break;
    }
    return HttpError(HttpError::Kind::Network, errorCode, description);
}

// The certificates that Qt's default TLS configuration adds to the system's store (none unless the
// program added some), as PEM.
QByteArray addedAuthorities() {
    QByteArray pem;
    for (const QSslCertificate& certificate : QSslConfiguration::defaultConfiguration().caCertificates())
        pem += certificate.toPem();
    return pem;
}

} // namespace

// m_firstOrigin reads m_request, not the parameter, which is moved from by then; m_request must
// therefore stay declared before it. A time-out of 0 or less means no deadline. Failures inside
// send() are announced through the event loop, so the creator can still connect to finished().
BoundedReply::BoundedReply(HttpSession* session, Request request, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_request(std::move(request))
    , m_firstOrigin(originOf(m_request.url)) {
    if (m_request.timeoutSeconds > 0)
        m_deadline =
            Timer::answerTimer(m_request.timeoutSeconds, false, this, [this] { pass(Limit::Deadline); });
    send();
}

// The handle points into m_errorText, m_request.body and this object, so it must go before the
// members do. No finished() is emitted here.
BoundedReply::~BoundedReply() {
    releaseTransfer();
}

QByteArray BoundedReply::header(const QByteArray& name) const {
    for (const auto& [fieldName, value] : m_headers)
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QByteArrayList BoundedReply::headers(const QByteArray& name) const {
    QByteArrayList values;
    for (const auto& [fieldName, value] : m_headers)
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0) values.append(value);
    return values;
}

// Joins the pieces on the first call and keeps the result as the single piece, so later calls
// return it without joining again. Without pieces the result is an empty array.
QByteArray BoundedReply::body() {
    // One copy at the end, none on the way: a growing array would hold old and new copies at once.
    if (m_pieces.size() > 1) m_pieces = {m_pieces.join()};
    return m_pieces.value(0);
}

// finished() is emitted before this returns true. Once the request has concluded it returns false
// and changes nothing, even if the queued finished() is still on its way.
bool BoundedReply::abort() {
    if (m_finished) return false;
    m_error = HttpError(HttpError::Kind::Cancelled, HttpError::kCancelledCode, QStringLiteral("cancelled"));
    releaseTransfer();
    conclude(true);
    return true;
}

// Starts one attempt, the first or one after a redirect. All that belongs to a single answer is
// reset; m_redirects and the deadline carry on. The previous handle must already be released,
// since m_easy is overwritten.
void BoundedReply::send() {
    m_headerBytes = 0;
    m_headerDone = false;
    m_status = 0;
    m_reason.clear();
    m_headers.clear();
    m_pieces.clear();
    m_size = 0;
    // libcurl writes its message here while the handle lives, so the array must not be replaced or
    // resized until cleanup. The zero filling gives ended() an end to search for.
    m_errorText = QByteArray(CURL_ERROR_SIZE + 1, '\0');
    if (!isWebScheme(m_request.url)) {
        // Nothing is sent to an address of another scheme (a role without an address, a file).
        m_error = HttpError(HttpError::Kind::Network, HttpError::kUnsupportedURLCode,
                            QStringLiteral("unsupported URL"));
        conclude(false);
        return;
    }

    CURL* easy = curl_easy_init();
    m_easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, wireAddress(m_request.url).constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this libcurl may use signals to time out name lookups, which does not suit a program
    // with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, ""); // none, whatever the environment names
    // HTTP/1.1 only: a request has a connection of its own, which closes when the request is ended.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // libcurl also decodes the answer, so takeBody() counts unpacked bytes, while a Content-Length
    // counts the packed ones.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText.data());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &BoundedReply::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &BoundedReply::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // On a kept connection that the server has just closed, libcurl may send the request again by
    // itself; a new connection avoids that.
    if (m_request.sentOnce) curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    if (m_request.url.scheme() == QLatin1String("https")) {
        const QByteArray authorities = addedAuthorities();
        if (!authorities.isEmpty()) {
            // Besides the system's store (libcurl's CA path), not instead of it.
            curl_blob blob{const_cast<char*>(authorities.constData()), size_t(authorities.size()),
                           CURL_BLOB_COPY};
            // The copy is needed because `authorities` ends with this block, while the transfer
            // reads the certificates later.
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
    }

    const QByteArray& method = m_request.method;
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && !m_request.hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // CUSTOMREQUEST changes only the method's word; the POST fields are what add a body. A PUT
        // with a body is thus sent as a POST named PUT, and a DELETE without one as a GET named
        // DELETE.
        if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
        if (m_request.hasBody || method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_request.body.size()));
            // libcurl keeps this pointer without copying, so m_request.body must stay unchanged
            // until the handle is cleaned up. The size set above lets the body contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_request.body.constData());
        }
    }

    curl_slist* list = nullptr;
    bool hasContentType = false;
    for (const auto& [name, value] : std::as_const(m_request.headers)) {
        list = curl_slist_append(list, QByteArray(name + ": " + value).constData());
        hasContentType = hasContentType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    // No "Expect: 100-continue" wait before a large body, and no content type of libcurl's own.
    list = curl_slist_append(list, "Expect:");
    if (!hasContentType) list = curl_slist_append(list, "Content-Type:");
    if (m_request.cookies && originOf(m_request.url) == m_firstOrigin) {
        QByteArrayList pairs;
        for (const QNetworkCookie& cookie : m_request.cookies->cookiesForUrl(m_request.url))
            pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
        if (!pairs.isEmpty())
            list = curl_slist_append(list, QByteArray("Cookie: " + pairs.join("; ")).constData());
    }
    // libcurl does not copy the list; it is kept here to be freed after the handle.
    m_headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (!m_session || !m_session->start(easy, [this](int curlCode) { ended(curlCode); })) {
        releaseTransfer();
        m_error = HttpError(HttpError::Kind::Network, HttpError::kUnknownCode, QStringLiteral("not started"));
        conclude(false);
    }
}

size_t BoundedReply::onHeader(char* data, size_t size, size_t count, void* reply) {
    return static_cast<BoundedReply*>(reply)->takeHeaderLine(QByteArray(data, qsizetype(size * count)));
}

size_t BoundedReply::onBody(char* data, size_t size, size_t count, void* reply) {
    return static_cast<BoundedReply*>(reply)->takeBody(data, size * count);
}

// Returning less than the line's size makes libcurl end the transfer.
size_t BoundedReply::takeHeaderLine(const QByteArray& line) {
    // Interim answers count towards the same cap, as a new status line clears the fields but not
    // this sum; only send() resets it.
    m_headerBytes += line.size();
    if (m_headerBytes > kMaximumHeaderBytes) {
        // Only noted here: the handle cannot be cleaned up inside its own callback, so ended()
        // acts on it.
        m_passed = Limit::HeaderCap;
        return 0;
    }
    if (line.startsWith("HTTP/")) { // the status line of an answer (an interim one too)
        // "HTTP/1.1 404 Not Found" gives status 404 and reason "Not Found". Fields of an interim
        // answer are dropped here, before those of the next one arrive.
        const QByteArrayList parts = line.trimmed().split(' ');
        m_status = parts.value(1).toInt();
        m_reason = parts.mid(2).join(' ');
        m_headers.clear();
        m_headerDone = false;
        return size_t(line.size());
    }
    const QByteArray field = line.trimmed();
    if (field.isEmpty()) {
        // The empty line after a 100 ends only an interim header; the real status line is still to
        // come.
        m_headerDone = m_status >= 200;
        bool announced = false;
        const qint64 length = header("Content-Length").trimmed().toLongLong(&announced);
        // An announced length over the cap ends the transfer before any body is read. A HEAD
        // answer announces a body that never comes, so it is exempt; without a readable length,
        // takeBody() does the counting.
        if (m_headerDone && m_request.method != "HEAD" && announced && length > m_request.maximumBodyBytes) {
            m_passed = Limit::BodyCap;
            return 0;
        }
        return size_t(line.size());
    }
    const qsizetype colon = field.indexOf(':');
    if (colon > 0) m_headers.append({field.left(colon).trimmed(), field.mid(colon + 1).trimmed()});
    return size_t(line.size());
}

size_t BoundedReply::takeBody(const char* data, size_t size) {
    // A body of exactly the maximum is accepted: with a maximum of 10 and 8 bytes held, 2 more
    // pass and 3 are refused.
    if (m_size + qint64(size) > m_request.maximumBodyBytes) {
        m_passed = Limit::BodyCap;
        return 0;
    }
    // A deep copy, since libcurl's buffer is valid only during the callback.
    m_pieces.append(QByteArray(data, qsizetype(size)));
    m_size += qint64(size);
    return size;
}

void BoundedReply::ended(int curlCode) {
    const auto code = CURLcode(curlCode);
    const QByteArray text = m_errorText.left(m_errorText.indexOf('\0'));
    // Handle and list are released first because follow() may call send(), which stores new ones
    // in the same members.
    curl_easy_cleanup(easyOf(m_easy));
    m_easy = nullptr;
    curl_slist_free_all(static_cast<curl_slist*>(m_headerList));
    m_headerList = nullptr;
    // libcurl refuses by itself a header line too long to hold (CURLE_OUT_OF_MEMORY; from 8.6 on
    // CURLE_TOO_LARGE).
    if (m_passed == Limit::None && !m_headerDone && isHeaderTooLarge(code)) m_passed = Limit::HeaderCap;
    // Comes before the look at `code`: a callback's refusal reaches here as a write error, which
    // transportError() would report as an unknown failure.
    if (m_passed != Limit::None) return pass(m_passed);

    if (code != CURLE_OK) {
        m_error = transportError(code, text);
        return conclude(false);
    }
    // Stored before follow() changes the address, so they count for the URL that set them, and the
    // next attempt can already send them.
    if (m_request.cookies) {
        for (const QByteArray& value : headers("Set-Cookie"))
            m_request.cookies->setCookiesFromUrl(QNetworkCookie::parseCookies(value), m_request.url);
    }
    if (follow()) return;
    // Any HTTP status ends here without a transport error, a 404 or a redirect that was not
    // followed included; the status tells them apart.
    conclude(false);
}

// False leaves the redirect itself as the final answer; true means send() has taken over, even if
// it failed at once and concluded the request.
bool BoundedReply::follow() {
    const QByteArray location = header("Location");
    if (!isRedirect(m_status) || location.isEmpty() || m_redirects >= kMaximumRedirects) return false;
    const QUrl next = m_request.url.resolved(QUrl::fromEncoded(location));
    const bool lessSafe =
        m_request.url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
    if (!next.isValid() || !isWebScheme(next) || lessSafe) return false;
    ++m_redirects;
    m_request.url = next;
    // 301, 302 and 303 drop the body and, except for HEAD, turn into GET; 307 and 308 repeat the
    // method and body unchanged.
    if (m_status != 307 && m_status != 308) {
        // A read now, which may go out on a kept connection as reads do.
        if (m_request.method != "HEAD") m_request.method = "GET";
        m_request.body.clear();
        m_request.hasBody = false;
        m_request.sentOnce = false;
        m_request.headers.removeIf(
            [](const auto& field) { return field.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
    }
    send();
    return true;
}

// From the deadline the transfer may still be running and is ended here; from ended() the handle
// is already gone and releaseTransfer() does nothing. The partial body is dropped, while status
// and header fields stay.
void BoundedReply::pass(Limit limit) {
    if (m_finished) return;
    m_passed = limit;
    releaseTransfer();
    m_pieces.clear();
    m_size = 0;
    if (limit == Limit::Deadline)
        m_error = HttpError(HttpError::Kind::TimedOut, HttpError::kTimedOutCode,
                            QStringLiteral("The request timed out."));
    else if (limit == Limit::HeaderCap)
        m_error = HttpError(HttpError::Kind::Network, HttpError::kDataLengthExceedsMaximumCode,
                            QStringLiteral("The answer's header is larger than the client takes."));
    else
        m_error = HttpError(HttpError::Kind::Network, HttpError::kDataLengthExceedsMaximumCode,
                            QStringLiteral("The answer is larger than the client takes."));
    // A time-out comes from the loop itself; a cap from within the session's handing out.
    conclude(limit == Limit::Deadline);
}

// The order matters: the session lets go of the handle before its cleanup, and the list goes last
// because the handle refers to it. A second call finds no handle and returns.
void BoundedReply::releaseTransfer() {
    if (!m_easy) return;
    if (m_session) m_session->stop(m_easy); // closes its connection
    curl_easy_cleanup(easyOf(m_easy));
    m_easy = nullptr;
    curl_slist_free_all(static_cast<curl_slist*>(m_headerList));
    m_headerList = nullptr;
}

void BoundedReply::conclude(bool now) {
    if (m_finished) return;
    // Set before the signal, so a slot that calls abort() gets false and no second finished()
    // follows.
    m_finished = true;
    if (m_deadline) m_deadline->stop();
    if (now) {
        Q_EMIT finished();
        return;
    }
    // Queued, so receivers run neither inside the constructor nor inside the session's callback,
    // and may delete the reply there. If the reply is destroyed first, the call is dropped.
    QMetaObject::invokeMethod(this, &BoundedReply::finished, Qt::QueuedConnection);
}
