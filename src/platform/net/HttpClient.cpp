#include "HttpClient.h"

#include "BoundedReply.h"
#include "HttpCookieStorage.h"
#include "platform/foundation/ActObserver.h"
#include "platform/foundation/Foundation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>

namespace {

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
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QString mediaTypeOf(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    return QString::fromLatin1((semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed())
        .toLower();
}

QByteArray quotedParameter(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return '"' + bytes + '"';
}

// A request body that can be read once only. Qt's HTTP stack sends a request again, on a new
// connection, when the connection closes before any answer came; it first rewinds the body, and
// a body that cannot be rewound ends the request with ContentReSendError instead. Sent with its
// length and DoNotBufferUploadDataAttribute, Qt streams it as it is instead of copying it into a
// buffer it could rewind.
class OnceBody final : public QIODevice {
public:
    OnceBody(const QByteArray& bytes, QObject* parent)
        : QIODevice(parent)
        , m_bytes(bytes) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = qMin(maxSize, m_bytes.size() - m_read);
        if (count <= 0) return -1;
        memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

// A multipart/form-data body as QHttpMultiPart writes it: every part after "--<boundary>", its
// header lines and an empty line, then the closing "--<boundary>--".
struct Multipart {
    QByteArray contentType;
    QByteArray body;
};

Multipart multipartOf(const QList<QPair<QString, QString>>& fields, const QList<HttpFilePart>& files) {
    const QByteArray boundary = "boundary_.oOo._" +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    Multipart multipart;
    multipart.contentType = "multipart/form-data; boundary=\"" + boundary + '"';
    const auto part = [&](const QByteArray& disposition, const QByteArray& type, const QByteArray& data) {
        multipart.body += "--" + boundary + "\r\nContent-Disposition: " + disposition + "\r\n";
        if (!type.isEmpty()) multipart.body += "Content-Type: " + type + "\r\n";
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

HttpError transportError(QNetworkReply::NetworkError error, const QString& text) {
    using E = QNetworkReply::NetworkError;
    int code = HttpError::kUnknownCode;
    switch (error) {
    case E::ConnectionRefusedError:
        code = HttpError::kCannotConnectToHostCode;
        break;
    case E::RemoteHostClosedError:
        code = HttpError::kConnectionLostCode;
        break;
    case E::HostNotFoundError:
        code = HttpError::kCannotFindHostCode;
        break;
    case E::TimeoutError:
        return HttpError(HttpError::Kind::TimedOut, HttpError::kTimedOutCode, text);
    case E::OperationCanceledError:
        return HttpError(HttpError::Kind::Cancelled, HttpError::kCancelledCode, text);
    case E::ContentReSendError:
        // The connection closed after the request went out; it is not sent a second time.
        code = HttpError::kConnectionLostCode;
        break;
    case E::SslHandshakeFailedError:
        code = HttpError::kSecureConnectionFailedCode;
        break;
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        code = HttpError::kNotConnectedCode;
        break;
    case E::ProtocolUnknownError:
        // No scheme this client speaks (a role without an address): nothing was sent.
        code = HttpError::kUnsupportedURLCode;
        break;
    case E::ProtocolFailure:
        code = HttpError::kBadServerResponseCode;
        break;
    default:
        break;
    }
    return HttpError(HttpError::Kind::Network, code, text);
}

} // namespace

HttpClient::HttpClient(const QString& baseAddress, QObject* parent)
    : QObject(parent)
    , m_baseAddress(baseAddress)
    , m_queryMethods{kGet, QStringLiteral("HEAD"), kDelete}
    , m_acceptableContentTypes(jsonContentTypes())
    , m_network(new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() {
    // Requests still running end without a completion: nobody is left to deliver it. Deleting
    // the tasks first cuts their replies' connections before the network manager aborts them.
    const QList<HttpTask*> tasks = findChildren<HttpTask*>(Qt::FindDirectChildrenOnly);
    m_tasks.clear();
    qDeleteAll(tasks);
}

QSet<QString> HttpClient::jsonContentTypes() {
    return {QStringLiteral("application/json"), QStringLiteral("text/json"),
            QStringLiteral("text/javascript")};
}

QUrl HttpClient::urlForPath(const QString& path) const {
    if (m_baseAddress.isEmpty()) return QUrl(path);
    const QUrl asGiven(path);
    if (asGiven.isValid() && !asGiven.scheme().isEmpty() && !asGiven.host().isEmpty()) return asGiven;
    QString joined = m_baseAddress;
    if (!joined.endsWith(u'/')) joined += u'/';
    joined += path;
    return QUrl(joined);
}

void HttpClient::setRequestHeader(const QByteArray& name, const QByteArray& value) {
    for (qsizetype i = m_headers.size() - 1; i >= 0; --i)
        if (m_headers[i].first.compare(name, Qt::CaseInsensitive) == 0) m_headers.removeAt(i);
    if (!value.isEmpty()) m_headers.append({name, value});
}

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
    const QList<HttpTask*> running = m_tasks;
    for (HttpTask* task : running)
        task->cancel();
}

QList<QPair<QString, QString>> HttpClient::fieldPairs(const QVariant& parameters) {
    QList<QPair<QString, QString>> pairs;
    if (parameters.isValid() && !Foundation::isNull(parameters)) appendPairs(pairs, QString(), parameters);
    return pairs;
}

QByteArray HttpClient::queryString(const QVariant& parameters) {
    QStringList items;
    for (const auto& [name, value] : fieldPairs(parameters))
        items.append(value.isNull() ? percentEscape(name)
                                    : QString(percentEscape(name) + u'=' + percentEscape(value)));
    return items.join(u'&').toLatin1();
}

QString HttpClient::percentEscape(const QString& text) {
    // Of the characters that may stand in a URL, only "/" and "?" may stay unescaped in a query.
    return Foundation::percentEncode(text, QByteArrayLiteral(":#[]@!$&'()*+,;="));
}

HttpTask* HttpClient::send(const QString& method, const QString& path, const QVariant& parameters,
                           const QList<HttpFilePart>* files, Completion completion) {
    QUrl url = urlForPath(path);
    const bool inQuery = !files && m_queryMethods.contains(method);
    if (inQuery) {
        const QByteArray query = queryString(parameters);
        if (!query.isEmpty()) {
            const QString existing = url.query(QUrl::FullyEncoded);
            url.setQuery(existing.isEmpty() ? QString::fromLatin1(query)
                                            : QString(existing + u'&' + QString::fromLatin1(query)));
        }
    }

    QNetworkRequest request(url);
    // Cookies are taken from and given to the shared store here, not by the network manager.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    const QList<QNetworkCookie> cookies =
        m_handlesCookies ? HttpCookieStorage::sharedHTTPCookieStorage()->cookiesForUrl(url)
                         : QList<QNetworkCookie>();
    if (!cookies.isEmpty()) request.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(cookies));
    for (const auto& [name, value] : std::as_const(m_headers)) {
        if (files && name.compare("Content-Type", Qt::CaseInsensitive) == 0) continue;
        request.setRawHeader(name, value);
    }

    auto* task = new HttpTask(method, url, std::move(completion), this);
    QNetworkReply* reply = start(method, request, inQuery ? QVariant() : parameters, files);
    task->m_reply = reply;
    m_tasks.append(task);
    // A time-out bounds the whole request, from here to the end of the answer, and a body past the
    // cap ends it: a server can neither hold the request by trickling its answer nor fill the memory.
    const qint64 cap = m_replyFormat == ReplyFormat::Data ? kMaximumDataBodyBytes : kMaximumJsonBodyBytes;
    task->m_answer = new BoundedReply(reply, cap, m_timeoutInterval);
    connect(reply, &QNetworkReply::finished, task, [this, task] { finish(task); });
    ActObserver::acted(task);
    return task;
}

QNetworkReply* HttpClient::start(const QString& method, QNetworkRequest& request, const QVariant& parameters,
                                 const QList<HttpFilePart>* files) {
    QByteArray body;
    bool hasBody = false;
    if (files) {
        const Multipart multipart = multipartOf(fieldPairs(parameters), *files);
        request.setRawHeader("Content-Type", multipart.contentType);
        body = multipart.body;
        hasBody = true;
    } else if (parameters.isValid()) {
        hasBody = true;
        if (m_requestFormat == RequestFormat::Json) {
            body = toJson(parameters);
            if (!request.hasRawHeader("Content-Type"))
                request.setRawHeader("Content-Type", "application/json");
        } else {
            body = queryString(parameters);
        }
    } else if (m_requestFormat == RequestFormat::Form && method != kGet && !m_queryMethods.contains(method)) {
        hasBody = true; // an empty form
    }
    if (hasBody && m_requestFormat == RequestFormat::Form && !request.hasRawHeader("Content-Type"))
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");

    if (sendsOnce(method)) {
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        auto* device = new OnceBody(body, nullptr);
        QNetworkReply* reply = method == kPost
                                   ? m_network->post(request, device)
                                   : m_network->sendCustomRequest(request, method.toLatin1(), device);
        device->setParent(reply);
        return reply;
    }
    if (method == kGet) return m_network->get(request);
    if (!hasBody) return m_network->sendCustomRequest(request, method.toLatin1());
    return m_network->sendCustomRequest(request, method.toLatin1(), body);
}

bool HttpClient::sendsOnce(const QString& method) const {
    return m_sendsEveryRequestOnce || (method != kGet && method != QLatin1String("HEAD"));
}

bool HttpClient::decodeBody(const QByteArray& body, bool allowFragments, QVariant* result) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        *result = document.toVariant();
        return true;
    }
    if (!allowFragments) return false;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1) return false;
    *result = wrapped.array().first().toVariant();
    return true;
}

void HttpClient::finish(HttpTask* task) {
    if (!task->m_running) return;
    task->m_running = false;
    m_tasks.removeOne(task);
    QNetworkReply* reply = task->m_reply;
    if (!reply) return;
    reply->disconnect(task);
    reply->deleteLater();

    const QVariant setCookies = reply->header(QNetworkRequest::SetCookieHeader);
    if (m_handlesCookies && setCookies.isValid())
        HttpCookieStorage::sharedHTTPCookieStorage()->setCookiesFromUrl(
            setCookies.value<QList<QNetworkCookie>>(), reply->url());

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QByteArray body = task->m_answer->body();
    const BoundedReply::Limit passed = task->m_answer->passed();
    QVariant object;
    HttpError error;
    if (passed == BoundedReply::Limit::Deadline) {
        error = HttpError(HttpError::Kind::TimedOut, HttpError::kTimedOutCode,
                          QStringLiteral("The request timed out."));
    } else if (passed == BoundedReply::Limit::BodyCap) {
        // Qt keeps an aborted keep-alive connection for later requests, with the rest of the body
        // still on its way: hang up instead.
        m_network->clearConnectionCache();
        error = HttpError(HttpError::Kind::Network, HttpError::kDataLengthExceedsMaximumCode,
                          QStringLiteral("The answer is larger than the client takes."));
    } else if (task->m_cancelled) {
        error = HttpError(HttpError::Kind::Cancelled, HttpError::kCancelledCode, QStringLiteral("cancelled"));
    } else if (status != 0 && (status < 200 || status > 299)) {
        error = HttpError(HttpError::Kind::HttpStatus, HttpError::kBadServerResponseCode,
                          QStringLiteral("Request failed: %1 (%2)").arg(status).arg(reply->errorString()),
                          status, body);
    } else if (reply->error() != QNetworkReply::NoError) {
        error = transportError(reply->error(), reply->errorString());
    } else {
        const QString mediaType = mediaTypeOf(reply->rawHeader("Content-Type"));
        const bool data = m_replyFormat == ReplyFormat::Data;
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

    ++m_pendingDeliveries;
    QMetaObject::invokeMethod(
        this,
        [this, guard = QPointer<HttpTask>(task), object, error] {
            --m_pendingDeliveries;
            if (guard) deliver(guard, object, error);
        },
        Qt::QueuedConnection);
}

void HttpClient::deliver(HttpTask* task, const QVariant& object, const HttpError& error) {
    QPointer<HttpClient> self(this);
    QPointer<HttpTask> guard(task);
    const Completion completion = std::move(task->m_completion);
    if (completion) completion(object, error);
    delete guard.data();
    if (self && m_deletesItselfWhenIdle && m_tasks.isEmpty() && m_pendingDeliveries == 0) deleteLater();
}
