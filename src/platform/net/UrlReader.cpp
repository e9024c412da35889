#include "UrlReader.h"

#include "BoundedReply.h"
#include "HttpClient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

void UrlReader::readInBackground(const QUrl& url, QObject* context,
                                 std::function<void(const QByteArray& data)> done) {
    Q_ASSERT(context && QThread::currentThread() == QCoreApplication::instance()->thread());
    // A network manager of the read's own, a child of the context: no cookies pass from one read to
    // the next, and the read ends with the context.
    auto* manager = new QNetworkAccessManager(context);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager->get(request);
    auto* answer = new BoundedReply(reply, HttpClient::kMaximumDataBodyBytes, kTimeoutSeconds);
    QObject::connect(
        reply, &QNetworkReply::finished, manager, [manager, reply, answer, done = std::move(done)] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
            const QByteArray data = ok ? answer->body() : QByteArray();
            manager->deleteLater();
            if (done) done(data);
        });
}
