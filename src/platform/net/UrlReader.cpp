#include "UrlReader.h"

#include "platform/foundation/Timer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>

QByteArray UrlReader::read(const QUrl& url) {
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() != QCoreApplication::instance()->thread());
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(Timer::answerMilliseconds(kTimeoutSeconds));
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The application going away ends the read rather than waiting for the time-out.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, reply, &QNetworkReply::abort);
    if (!reply->isFinished()) loop.exec();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray data;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) data = reply->readAll();
    delete reply;
    return data;
}

void UrlReader::readInBackground(const QUrl& url, QObject* context,
                                 std::function<void(const QByteArray& data)> done) {
    const QPointer<QObject> guard(context);
    GlobalQueue::async([url, guard, done = std::move(done)] {
        const QByteArray data = read(url);
        MainQueue::async([guard, done, data] {
            if (guard && done) done(data);
        });
    });
}
