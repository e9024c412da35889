/*
 * Turns calls such as GET and POST into HTTP requests, runs them through BoundedReply, and hands
 * each outcome to a completion as a decoded value or an error. The request side meets in send(),
 * which builds the URL, copies the client's headers, has writeBody() fill in the body and starts a
 * task. When the reply signals its end, finish() judges the answer at once but only queues the
 * result; deliver() later runs the completion and deletes the task. Running tasks are kept in
 * m_tasks and finished ones awaiting delivery are counted in m_pendingDeliveries, so a client is
 * idle only when both are empty.
 */
#include "HttpClient.h"

#include "BoundedReply.h"
#include "HttpCookieStorage.h"
#include "HttpSession.h"
#include "platform/foundation/ActObserver.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ReplyAsker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRandomGenerator>

namespace {

// Flattens a value by recursion, with the key growing on the way down. {"a": {"b": 1}, "c": [2,
// 3]} gives a[b]=1, c[]=2, c[]=3. Maps come out in QVariantMap's key order, lists in their own
// order, and an empty map or list adds no pair at all.
void appendPairs(QList<QPair<QString, QString>>& pairs, const QString& key, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            appendPairs(pairs, key.isEmpty() ? it.key() : QString(key + u'[' + it.key() + u']'), it.value());
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        for (const QVariant& item : list)
            appendPairs(pairs, QString(key + QStringLiteral("[]")), item);
        return;
    }
    default:
        break;
    }
    // A nil becomes a null QString, not an empty one: queryString() tells the two apart and writes
    // only the name for a null.
    if (Foundation::isNil(value))
        pairs.append({key, QString()});
    else
        pairs.append({key, Foundation::describe(value)});
}

// QJsonDocument reads and writes only objects and arrays at the top; a bare value goes through a
// one-element array.
QByteArray toJson(const QVariant& value) {
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isObject()) return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    if (json.isArray()) return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    // The value 5 is written as [5], and taking off the first and last byte leaves 5. This relies
    // on the compact format, which puts no white space around the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Cuts off parameters and lowers the case, so that "Application/JSON; charset=utf-8" matches
// "application/json" in the set of acceptable types. A missing header gives an empty string.
QString mediaTypeOf(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    return QString::fromLatin1((semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed())
        .toLower();
}

// A quote would end the parameter early and a line break would end the header line, so these three
// are percent-escaped: a"b becomes "a%22b". Other characters go out as plain UTF-8.
QByteArray quotedParameter(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return '"' + bytes + '"';
}

// A multipart/form-data body as QHttpMultiPart writes it: every part after "--<boundary>", its
// header lines and an empty line, then the closing "--<boundary>--".
struct Multipart {
    QByteArray contentType;
    QByteArray body;
};

Multipart multipartOf(const QList<QPair<QString, QString>>& fields, const QList<HttpFilePart>& files) {
    // The boundary must not occur inside any part. The data is not searched for it; 128 random
    // bits make a clash practically impossible.
    const QByteArray boundary = "boundary_.oOo._" +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    Multipart multipart;
    multipart.contentType = "multipart/form-data; boundary=\"" + boundary + '"';
    const auto part = [&](const QByteArray& disposition, const QByteArray& type, const QByteArray& data) {
        multipart.body += "--" + boundary + "\r\nContent-Disposition: " + disposition + "\r\n";
        if (!type.isEmpty()) multipart.body += "Content-Type: " + type + "\r\n";
        // The empty line ends the part's headers. The line break after the data belongs to the
        // next boundary and not to the data, so file bytes arrive unchanged.
        multipart.body += "\r\n" + data + "\r\n";
    };
    for (const auto& [name, value] : fields)
        part("form-data; name=" + quotedParameter(name), {}, value.toUtf8());
    for (const HttpFilePart& file : files)
        part("form-data; name=" + quotedParameter(file.name) + "; filename=" + quotedParameter(file.fileName),
             file.mimeType.toUtf8(), file.data);
    multipart.body += "--" + boundary + "--\r\n";
    return multipart;
}

} // namespace

HttpClient::HttpClient(const QString& baseAddress, QObject* parent)
    : QObject(parent)
    , m_baseAddress(baseAddress)
    , m_queryMethods{kGet, QStringLiteral("HEAD"), kDelete}
    , m_acceptableContentTypes(jsonContentTypes())
    , m_session(new HttpSession(this)) {}

HttpClient::~HttpClient() {
    // Requests still running end without a completion: nobody is left to deliver it. The tasks go
    // first, each ending its transfer, then the session with the connections it kept.
    const QList<HttpTask*> tasks = findChildren<HttpTask*>(Qt::FindDirectChildrenOnly);
    // Tasks are looked up as children because m_tasks lacks those that have finished but still
    // await delivery. Deleting a task deletes its reply, which ends without finished(), so
    // finish() is not entered during destruction. Deliveries already queued are dropped by Qt
    // together with this object, their context.
    m_tasks.clear();
    qDeleteAll(tasks);
    delete m_session;
}

QSet<QString> HttpClient::jsonContentTypes() {
    return {QStringLiteral("application/json"), QStringLiteral("text/json"),
            QStringLiteral("text/javascript")};
}

QUrl HttpClient::urlForPath(const QString& path) const {
    if (m_baseAddress.isEmpty()) return QUrl(path);
    const QUrl asGiven(path);
    // Both a scheme and a host are required, so a relative path that merely contains a colon, such
    // as "item:5", is still joined to the base address.
    if (asGiven.isValid() && !asGiven.scheme().isEmpty() && !asGiven.host().isEmpty()) return asGiven;
    QString joined = m_baseAddress;
    if (!joined.endsWith(u'/')) joined += u'/';
    joined += path;
    return QUrl(joined);
}

void HttpClient::setRequestHeader(const QByteArray& name, const QByteArray& value) {
    // Goes backwards so that a removal does not shift entries yet to be looked at. Removing before
    // appending keeps at most one entry per name, whatever its case.
    for (qsizetype i = m_headers.size() - 1; i >= 0; --i)
        if (m_headers[i].first.compare(name, Qt::CaseInsensitive) == 0) m_headers.removeAt(i);
    if (!value.isEmpty()) m_headers.append({name, value});
}

// An empty result means the header is not set, since setRequestHeader() stores no empty values.
QByteArray HttpClient::requestHeader(const QByteArray& name) const {
    for (const auto& header : m_headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return header.second;
    return {};
}

HttpTask* HttpClient::GET(const QString& path, const QVariant& parameters, Completion completion) {
    return send(kGet, path, parameters, nullptr, std::move(completion));
}

HttpTask* HttpClient::POST(const QString& path, const QVariant& parameters, Completion completion) {
    return send(kPost, path, parameters, nullptr, std::move(completion));
}

HttpTask* HttpClient::POST(const QString& path, const QVariant& parameters, const QList<HttpFilePart>& files,
                           Completion completion) {
    return send(kPost, path, parameters, &files, std::move(completion));
}

HttpTask* HttpClient::PATCH(const QString& path, const QVariant& parameters, Completion completion) {
    return send(kPatch, path, parameters, nullptr, std::move(completion));
}

HttpTask* HttpClient::DELETE(const QString& path, const QVariant& parameters, Completion completion) {
    return send(kDelete, path, parameters, nullptr, std::move(completion));
}

void HttpClient::cancelAll() {
    // Works on a copy: aborting a reply emits finished() before it returns, and finish() then
    // takes the task out of m_tasks while this loop is still running.
    const QList<HttpTask*> running = m_tasks;
    for (HttpTask* task : running)
        task->cancel();
}

QList<QPair<QString, QString>> HttpClient::fieldPairs(const QVariant& parameters) {
    QList<QPair<QString, QString>> pairs;
    // The empty starting key makes the outermost map's keys stand without brackets. An invalid or
    // null value gives no pairs.
    if (parameters.isValid() && !Foundation::isNull(parameters)) appendPairs(pairs, QString(), parameters);
    return pairs;
}

QByteArray HttpClient::queryString(const QVariant& parameters) {
    QStringList items;
    // A null text gives "name", while an empty but non-null one gives "name=".
    for (const auto& [name, value] : fieldPairs(parameters))
        items.append(value.isNull() ? percentEscape(name)
                                    : QString(percentEscape(name) + u'=' + percentEscape(value)));
    return items.join(u'&').toLatin1();
}

// Brackets made by the flattening are escaped too, so a[b] goes out as a%5Bb%5D. Escaping "&" and
// "=" keeps a value such as x&y=1 from being read as further fields.
QString HttpClient::percentEscape(const QString& text) {
    // Of the characters that may stand in a URL, only "/" and "?" may stay unescaped in a query.
    return Foundation::percentEncode(text, QByteArrayLiteral(":#[]@!$&'()*+,;="));
}

HttpClient::Completion HttpClient::outgoing(const QString& method, const QUrl& url, Completion completion) {
    Q_UNUSED(method)
    Q_UNUSED(url)
    return completion;
}

HttpTask* HttpClient::send(const QString& method, const QString& path, const QVariant& parameters,
                           const QList<HttpFilePart>* files, Completion completion) {
    QUrl url = urlForPath(path);
    // Files force a body, even for a method listed as encoding its fields in the query.
    const bool inQuery = !files && m_queryMethods.contains(method);
    if (inQuery) {
        const QByteArray query = queryString(parameters);
        if (!query.isEmpty()) {
            // A query already in the path is kept and the fields follow it: "list?a=1" with b=2
            // gives a=1&b=2. It is read fully encoded so that its escapes survive being joined.
            const QString existing = url.query(QUrl::FullyEncoded);
            url.setQuery(existing.isEmpty() ? QString::fromLatin1(query)
                                            : QString(existing + u'&' + QString::fromLatin1(query)));
        }
    }

    BoundedReply::Request request;
    request.method = method.toLatin1();
    request.url = url;
    // For multipart, a Content-Type set on the client is left out, because the type must name the
    // boundary that writeBody() is about to make.
    for (const auto& [name, value] : std::as_const(m_headers))
        if (!files || name.compare("Content-Type", Qt::CaseInsensitive) != 0)
            request.headers.append({name, value});
    // Must come after the headers are copied, since writeBody() adds a Content-Type only if none
    // is there. Fields already in the query are replaced by an invalid value, so they are not sent
    // a second time in the body.
    writeBody(request, inQuery ? QVariant() : parameters, files);
    request.sentOnce = sendsOnce(method);
    // Cookies come from and go to the shared store, for each address the request goes to.
    if (m_handlesCookies) request.cookies = HttpCookieStorage::sharedHTTPCookieStorage();
    // A time-out bounds the whole request, from here to the end of the answer, and the header and
    // body caps bound what it takes: a server can neither hold the request by trickling its answer
    // nor fill the memory.
    request.maximumBodyBytes =
        m_replyFormat == ReplyFormat::Data ? kMaximumDataBodyBytes : kMaximumJsonBodyBytes;
    request.timeoutSeconds = m_timeoutInterval;

    // Called once the URL has its query, so an override sees the address as it will be requested.
    // What it returns is what runs in the end.
    completion = outgoing(method, url, std::move(completion));
    // The reply is handled for the page the request was asked from (ReplyAsker).
    auto handled = [asker = QPointer<QObject>(ReplyAsker::now()),
                    completion = std::move(completion)](const QVariant& object, const HttpError& error) {
        // A request may be made without a completion; its outcome is then dropped here.
        if (!completion) return;
        const ReplyAsker::Delivery delivery(asker);
        completion(object, error);
    };
    auto* task = new HttpTask(method, url, std::move(handled), this);
    // The task is the reply's parent, so deleting the task also ends a transfer that is still
    // running. Connecting after construction misses nothing, because finished() is never emitted
    // within the constructor.
    task->m_answer = new BoundedReply(m_session, std::move(request), task);
    m_tasks.append(task);
    connect(task->m_answer, &BoundedReply::finished, this, [this, task] { finish(task); });
    ActObserver::acted(task);
    return task;
}

void HttpClient::writeBody(BoundedReply::Request& request, const QVariant& parameters,
                           const QList<HttpFilePart>* files) const {
    // Looks at the request's own header list, which by now holds the client's headers, so a type
    // set by the caller wins over the ones below.
    const auto hasContentType = [&request] {
        for (const auto& header : std::as_const(request.headers))
            if (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    const auto setContentType = [&](const QByteArray& type) {
        if (!hasContentType()) request.headers.append({QByteArrayLiteral("Content-Type"), type});
    };
    if (files) {
        const Multipart multipart = multipartOf(fieldPairs(parameters), *files);
        setContentType(multipart.contentType);
        request.body = multipart.body;
        request.hasBody = true;
    } else if (parameters.isValid()) {
        // Any valid value makes a body, even one without fields: an empty map is sent as {} in
        // JSON and as zero bytes in a form.
        request.hasBody = true;
        if (m_requestFormat == RequestFormat::Json) {
            request.body = toJson(parameters);
            setContentType("application/json");
        } else {
            request.body = queryString(parameters);
        }
    } else if (m_requestFormat == RequestFormat::Form && request.method != kGet.toLatin1() &&
               !m_queryMethods.contains(QString::fromLatin1(request.method))) {
        // A POST without parameters still announces a body of length 0 and the form content type.
        // GET and the methods that put fields in the query are left out, as send() passes an
        // invalid value for those as well. In JSON format the request simply has no body.
        request.hasBody = true; // an empty form
    }
    // Multipart requests of a form client come through here too, but keep their type because it is
    // already set.
    if (request.hasBody && m_requestFormat == RequestFormat::Form)
        setContentType("application/x-www-form-urlencoded");
}

// Decides whether the request must avoid a reused connection, on which libcurl might send it
// again. Only GET and HEAD may be repeated, and only while the client has not asked otherwise.
bool HttpClient::sendsOnce(const QString& method) const {
    return m_sendsEveryRequestOnce || (method != kGet && method != QLatin1String("HEAD"));
}

// Tries the body as a whole document first, then, if fragments are allowed, as the single element
// of an array: 5 is read as [5] and gives 5.
bool HttpClient::decodeBody(const QByteArray& body, bool allowFragments, QVariant* result) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        *result = document.toVariant();
        return true;
    }
    if (!allowFragments) return false;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &error);
    // The size check refuses bodies that become valid only through the added brackets: "1,2" would
    // give two elements and an empty body none.
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1) return false;
    *result = wrapped.array().first().toVariant();
    return true;
}

// Judges the answer in a fixed order: a limit or cancel, then the status, then a transport
// failure, then the content type and the body. Nothing is handed over here; the outcome is queued
// for deliver().
void HttpClient::finish(HttpTask* task) {
    // Lets each task be finished only once, so that it is neither counted nor delivered twice.
    if (!task->m_running) return;
    task->m_running = false;
    m_tasks.removeOne(task);
    BoundedReply* answer = task->m_answer;

    const int status = answer->status();
    const QByteArray body = answer->body();
    const HttpError failure = answer->error();
    QVariant object;
    HttpError error;
    // Comes before the status check because a header may already be in: a 200 answer whose body
    // passes the cap still has status 200, yet must complete with the limit's error.
    if (failure && (answer->passed() != BoundedReply::Limit::None || failure.isCancelled())) {
        error = failure;
    } else if (status != 0 && (status < 200 || status > 299)) {
        // A bad status outranks a connection lost while the body was coming in. The error carries
        // the body received so far, so the caller can read the server's explanation.
        error = HttpError(HttpError::Kind::HttpStatus, HttpError::kBadServerResponseCode,
                          QStringLiteral("Request failed: %1 (%2)")
                              .arg(status)
                              .arg(QString::fromLatin1(answer->reasonPhrase())),
                          status, body);
    } else if (failure) {
        error = failure;
    } else {
        const QString mediaType = mediaTypeOf(answer->header("Content-Type"));
        const bool data = m_replyFormat == ReplyFormat::Data;
        // With no acceptable types set, a Data client takes the bytes whatever their type. Once
        // types are set, they are checked as they are for JSON.
        if (data && m_acceptableContentTypes.isEmpty()) {
            object = body;
        } else if (!m_acceptableContentTypes.contains(mediaType)) {
            error = HttpError(HttpError::Kind::ContentType, HttpError::kCannotDecodeContentCode,
                              QStringLiteral("Request failed: unacceptable content-type: %1")
                                  .arg(mediaType.isEmpty() ? QStringLiteral("(none)") : mediaType),
                              status, body);
        } else if (data) {
            object = body;
        } else if (!decodeBody(body, m_allowsFragments, &object)) {
            object = QVariant();
            error =
                HttpError(HttpError::Kind::BadReply, HttpError::kJsonReadCode,
                          QStringLiteral("The data couldn't be read because it isn't in the correct format."),
                          status, body);
        }
    }

    // The task has left m_tasks but its completion has not run. This count keeps isSettled() false
    // in between and stops the client from deleting itself too early.
    ++m_pendingDeliveries;
    // Queued so that a completion never runs inside the call that led here, such as a cancel.
    QMetaObject::invokeMethod(
        this,
        [this, guard = QPointer<HttpTask>(task), object, error] {
            // Lowered even if the task has been deleted meanwhile, or the client would never count
            // as settled again. It comes before deliver(), whose idle check expects this delivery
            // to be counted off.
            --m_pendingDeliveries;
            if (guard) deliver(guard, object, error);
        },
        Qt::QueuedConnection);
}

// The completion is free to delete the task, the client or both, so each is held by a QPointer and
// looked at again afterwards.
void HttpClient::deliver(HttpTask* task, const QVariant& object, const HttpError& error) {
    QPointer<HttpClient> self(this);
    QPointer<HttpTask> guard(task);
    // Moved out of the task so that the function being run stays alive even if it deletes the
    // task.
    const Completion completion = std::move(task->m_completion);
    if (completion) completion(object, error);
    delete guard.data();
    // The members may be read only if the client still exists, hence self comes first. A
    // completion that started another request has put it in m_tasks, which keeps the client alive
    // until that one is delivered.
    if (self && m_deletesItselfWhenIdle && m_tasks.isEmpty() && m_pendingDeliveries == 0) deleteLater();
}
