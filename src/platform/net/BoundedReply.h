#pragma once

#include "HttpError.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

class HttpCookieStorage;
class HttpSession;
class QTimer;

// One HTTP request and its answer, on an HttpSession (libcurl), within the limits that every
// reader of answers keeps, so that no server can hold a request for ever or fill the memory:
// - a deadline for the whole request, redirects included, from now to the end of the answer, on
//   the platform's answer timer rate (none for 0 seconds): a server that trickles its header or its
//   body cannot keep the request alive;
// - a cap on each answer's header, its status line and header lines together (kMaximumHeaderBytes;
//   one line past 100 KiB libcurl refuses by itself, which ends the request the same way);
// - a cap on the body, counted as it is decoded: a length announced (Content-Length) over the cap
//   is refused as soon as the header is in, and a body, or a compressed body as it inflates, is cut
//   off as it passes the cap.
// Passing a limit ends the request at once and closes its connection; so does abort() and deleting
// the object. A connection left open by an answer read whole stays with the session.
//
// Redirects (301, 302, 303, 307, 308 with a Location) are followed, at most kMaximumRedirects,
// to http and https addresses and never from https to http; a redirect that is not followed is
// itself the answer. 307 and 308 ask again with the method and body, the others with GET (HEAD
// stays HEAD). With a cookie store, each request to the origin (scheme, host and port) of the first
// URL carries the store's cookies for its own URL, a request to any other origin none; the cookies
// of every answer go to the store.
class BoundedReply final : public QObject {
    Q_OBJECT
public:
    enum class Limit { None, Deadline, HeaderCap, BodyCap };

    struct Request {
        QByteArray method = "GET";
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers; // besides Cookie, which comes from `cookies`
        QByteArray body;
        bool hasBody = false; // a body, even an empty one, goes out with its Content-Length
        // The request never goes out on a connection that an earlier request used: libcurl sends a
        // request a second time when such a connection turns out closed before any answer came.
        // A redirect that asks again with GET is a read, and goes out as reads do.
        bool sentOnce = false;
        HttpCookieStorage* cookies = nullptr;
        qint64 maximumBodyBytes = 0;
        double timeoutSeconds = 0;
    };

    static constexpr qint64 kMaximumHeaderBytes = 64 * 1024;
    static constexpr int kMaximumRedirects = 20;

    // Starts the request; finished() follows once, never within this call.
    BoundedReply(HttpSession* session, Request request, QObject* parent = nullptr);
    // Ends a request still running without finished().
    ~BoundedReply() override;

    bool isFinished() const { return m_finished; }
    // Ends the request now, as cancelled, and emits finished() before it returns; false, doing
    // nothing, when the request has ended already.
    bool abort();

    // Once finished: the limit that ended the request, if one did.
    Limit passed() const { return m_passed; }
    // Why no answer came: the time-out, a cancel, a limit (-1103 for either cap) or the transport's
    // failure. None when an answer came in whole, whatever its status.
    HttpError error() const { return m_error; }
    // The last answer's status (0 when none came), its reason phrase, URL and header fields (the
    // first of each name, case-insensitively; all of them for headers(name)).
    int status() const { return m_status; }
    QByteArray reasonPhrase() const { return m_reason; }
    QUrl url() const { return m_request.url; }
    QByteArray header(const QByteArray& name) const;
    QByteArrayList headers(const QByteArray& name) const;
    // The body as it came (whole once finished without error), decoded.
    QByteArray body();

Q_SIGNALS:
    void finished();

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* reply);
    static size_t onBody(char* data, size_t size, size_t count, void* reply);
    size_t takeHeaderLine(const QByteArray& line);
    size_t takeBody(const char* data, size_t size);
    // Sends the current request (m_request), the first or a redirect.
    void send();
    void ended(int curlCode);
    // Follows a redirect of the answer just in; false when the answer is the last.
    bool follow();
    void pass(Limit limit);
    void releaseTransfer();
    // Ends the request: finished() now (a cancel, a time-out) or at the loop's next turn.
    void conclude(bool now);

    QPointer<HttpSession> m_session;
    Request m_request;
    QString m_firstOrigin;
    int m_redirects = 0;
    QTimer* m_deadline = nullptr;

    // The transfer running now, and the answer coming in on it.
    void* m_easy = nullptr;       // CURL*
    void* m_headerList = nullptr; // curl_slist*
    QByteArray m_errorText;       // libcurl's error buffer
    qint64 m_headerBytes = 0;
    bool m_headerDone = false;
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArrayList m_pieces; // the body as it came
    qint64 m_size = 0;

    bool m_finished = false;
    Limit m_passed = Limit::None;
    HttpError m_error;
};
