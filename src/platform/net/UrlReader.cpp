#include "UrlReader.h"

#include "BoundedReply.h"
#include "HttpClient.h"
#include "HttpSession.h"

#include <QCoreApplication>
#include <QThread>

void UrlReader::readInBackground(const QUrl& url, QObject* context,
                                 std::function<void(const QByteArray& data)> done) {
    Q_ASSERT(context && QThread::currentThread() == QCoreApplication::instance()->thread());
    // A session of the read's own, a child of the context: no cookies pass from one read to the
    // next, and the read ends with the context, closing its connection.
    auto* session = new HttpSession(context);
    BoundedReply::Request request;
    request.url = url;
    request.maximumBodyBytes = HttpClient::kMaximumDataBodyBytes;
    request.timeoutSeconds = kTimeoutSeconds;
    auto* answer = new BoundedReply(session, std::move(request), session);
    QObject::connect(answer, &BoundedReply::finished, session, [session, answer, done = std::move(done)] {
        const int status = answer->status();
        const bool ok = !answer->error() && status >= 200 && status < 300;
        const QByteArray data = ok ? answer->body() : QByteArray();
        session->deleteLater();
        if (done) done(data);
    });
}
