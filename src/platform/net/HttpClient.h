#pragma once

#include "BoundedReply.h"
#include "HttpError.h"
#include "HttpFilePart.h"
#include "HttpTask.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>

class HttpSession;

// The phone OS's HTTP request manager, on libcurl (HttpSession, BoundedReply): a base address, a
// request writer, a reply reader and a time-out per client.
//
// - Paths are joined to the base address as to a folder: the base, one "/" (unless the base ends
//   with one) and the path. A path that is a full URL ("http://...") is used as it is, and so is
//   every path of a client without base address.
// - Request writer: fields go into the query string for the methods listed in
//   methodsEncodingParametersInURI() (GET, HEAD and DELETE unless changed); otherwise into the
//   body, form-encoded (RequestFormat::Form) or as JSON (RequestFormat::Json). No fields (an
//   invalid QVariant) means no query and, for JSON, no body. Nested dictionaries and arrays are
//   flattened the usual way ("a[b]=1", "a[]=1"). POST can also send a multipart/form-data body:
//   every field as a form part, then the file parts.
// - Reply reader: the answer must have a status of 200-299, a content type in
//   acceptableContentTypes() and a JSON body (a bare JSON value only with allowsFragments()).
//   Anything else completes with an HttpError. A client set to ReplyFormat::Data hands over the
//   body's bytes instead (files, pictures).
// - A request goes out at most once. libcurl would send a request a second time when a connection
//   kept from an earlier request closes before any answer came (a server that did the work but
//   lost its answer would then make a second order); here such a request goes out on a connection
//   of its own, and completes with the lost connection (HttpError::kConnectionLostCode) when that
//   closes. Every method but GET and HEAD is sent that way, and so is every GET of a client set to
//   setSendsEveryRequestOnce() (GETs the server acts on: a door opening, an SMS code). Other GETs
//   may be sent again, as reads may.
// - The time-out bounds the whole request, from sending it to the end of the answer, on the
//   platform's answer timer rate; it ends the request, which completes with
//   HttpError::Kind::TimedOut (code -1001). An answer whose header passes
//   BoundedReply::kMaximumHeaderBytes, or whose announced length or (decoded) body passes
//   kMaximumJsonBodyBytes (kMaximumDataBodyBytes for ReplyFormat::Data), is cut off as it passes
//   the cap, and completes with HttpError::Kind::Network (kDataLengthExceedsMaximumCode). A
//   request that ends so, by a cancel or by its time-out, closes its connection. The limits are
//   BoundedReply's.
// - Redirects are followed as BoundedReply follows them: only requests to the first address's
//   origin carry cookies.
// - Completions run once per request, on the main thread, always after the call that started
//   the request has returned: (decoded reply, no error) or (invalid QVariant, error).
// - Cookies come from and go to HttpCookieStorage, which every client shares, unless the client is
//   set not to handle cookies (a client for another party).
// - The client keeps the connections its answers leave open for its next requests, and closes
//   them when it goes.
class HttpClient : public QObject {
    Q_OBJECT
public:
    using Completion = HttpTask::Completion;

    enum class RequestFormat { Form, Json };
    // How the reply reader reads a body: as JSON, or as the bytes themselves (a QByteArray; the
    // content type is then checked only when acceptable types are set).
    enum class ReplyFormat { Json, Data };

    static constexpr double kDefaultTimeoutInterval = 60.0;
    // The largest answer body a client takes: JSON and text, and bytes (pictures, files).
    static constexpr qint64 kMaximumJsonBodyBytes = 8LL * 1024 * 1024;
    static constexpr qint64 kMaximumDataBodyBytes = 32LL * 1024 * 1024;
    // The request methods by name, as send() takes them.
    static inline const QString kGet = QStringLiteral("GET");
    static inline const QString kPost = QStringLiteral("POST");
    static inline const QString kPatch = QStringLiteral("PATCH");
    static inline const QString kDelete = QStringLiteral("DELETE");

    explicit HttpClient(const QString& baseAddress = {}, QObject* parent = nullptr);
    ~HttpClient() override;

    QString baseAddress() const { return m_baseAddress; }
    QUrl urlForPath(const QString& path) const;

    // Request writer.
    void setRequestFormat(RequestFormat format) { m_requestFormat = format; }
    QSet<QString> methodsEncodingParametersInURI() const { return m_queryMethods; }
    void setMethodsEncodingParametersInURI(const QSet<QString>& methods) { m_queryMethods = methods; }
    // A header sent with every request of this client; an empty value removes it. A
    // "Content-Type" given here replaces the writer's own (not on multipart bodies).
    void setRequestHeader(const QByteArray& name, const QByteArray& value);
    QByteArray requestHeader(const QByteArray& name) const;

    // Reply reader.
    static QSet<QString> jsonContentTypes(); // "application/json", "text/json", "text/javascript"
    QSet<QString> acceptableContentTypes() const { return m_acceptableContentTypes; }
    void setAcceptableContentTypes(const QSet<QString>& types) { m_acceptableContentTypes = types; }
    void addAcceptableContentTypes(const QSet<QString>& types) { m_acceptableContentTypes.unite(types); }
    bool allowsFragments() const { return m_allowsFragments; }
    void setAllowsFragments(bool allow) { m_allowsFragments = allow; }
    // The decoded JSON of a reply body (a bare value too when fragments are allowed); false, and
    // *result untouched, when the body is no JSON.
    static bool decodeBody(const QByteArray& body, bool allowFragments, QVariant* result);
    void setReplyFormat(ReplyFormat format) { m_replyFormat = format; }

    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds; }

    // Whether GETs go out at most once too (for GETs the server acts on); other methods always do.
    void setSendsEveryRequestOnce(bool value) { m_sendsEveryRequestOnce = value; }
    // Whether the shared cookie store gives this client's requests their cookies and takes the
    // answers' cookies (the default).
    void setHandlesCookies(bool value) { m_handlesCookies = value; }

    HttpTask* GET(const QString& path, const QVariant& parameters, Completion completion);
    HttpTask* POST(const QString& path, const QVariant& parameters, Completion completion);
    // Multipart/form-data POST: the fields as form parts, then the files.
    HttpTask* POST(const QString& path, const QVariant& parameters, const QList<HttpFilePart>& files,
                   Completion completion);
    HttpTask* PATCH(const QString& path, const QVariant& parameters, Completion completion);
    HttpTask* DELETE(const QString& path, const QVariant& parameters, Completion completion);

    // The requests still running.
    QList<HttpTask*> tasks() const { return m_tasks; }
    // No request runs and every answer has reached its completion (answers are handed over at
    // the loop's next turn after they arrive).
    bool isSettled() const { return m_tasks.isEmpty() && m_pendingDeliveries == 0; }
    // Cancels every running request of this client; each completes with a cancellation error. Not
    // for a wait: a busy indicator's 取消 cancels only the requests it waits for
    // (ProgressHUD::showWaitFor), never another of a shared client.
    void cancelAll();

    // A client made for one request: it deletes itself once a request has completed and no other
    // is running.
    void setDeletesItselfWhenIdle(bool value) { m_deletesItselfWhenIdle = value; }

    // The fields as (name, text) pairs in the order they are sent; a null value gives a pair whose
    // text is null.
    static QList<QPair<QString, QString>> fieldPairs(const QVariant& parameters);
    // name=value&... with the pairs percent-escaped (a null value gives just the name).
    static QByteArray queryString(const QVariant& parameters);
    // The escaping of names and values in query strings and form bodies: letters, digits,
    // "-._~", "/" and "?" stay, everything else is escaped as UTF-8.
    static QString percentEscape(const QString& text);

protected:
    // The completion a request of this client runs, handed over as the request goes out (its method
    // and URL known, before it is sent): a client of a kind that has rules for its requests' replies
    // wraps it here. As it is by default.
    virtual Completion outgoing(const QString& method, const QUrl& url, Completion completion);

private:
    HttpTask* send(const QString& method, const QString& path, const QVariant& parameters,
                   const QList<HttpFilePart>* files, Completion completion);
    // The request's body and its content type, by the request writer.
    void writeBody(BoundedReply::Request& request, const QVariant& parameters,
                   const QList<HttpFilePart>* files) const;
    bool sendsOnce(const QString& method) const;
    void finish(HttpTask* task);
    void deliver(HttpTask* task, const QVariant& object, const HttpError& error);

    QString m_baseAddress;
    RequestFormat m_requestFormat = RequestFormat::Form;
    QSet<QString> m_queryMethods;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QSet<QString> m_acceptableContentTypes;
    bool m_allowsFragments = false;
    ReplyFormat m_replyFormat = ReplyFormat::Json;
    double m_timeoutInterval = kDefaultTimeoutInterval;
    bool m_sendsEveryRequestOnce = false;
    bool m_handlesCookies = true;
    bool m_deletesItselfWhenIdle = false;
    int m_pendingDeliveries = 0;
    HttpSession* m_session = nullptr;
    QList<HttpTask*> m_tasks;
};
