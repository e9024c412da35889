#include "PaymentService.h"

#include "LoopbackService.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

bool PaymentService::isNamed() {
    return LoopbackService::isNamed(EnvironmentVariable);
}

QUrl PaymentService::address() {
    return LoopbackService::address(EnvironmentVariable);
}

void PaymentService::submit(const QString& paymentApp, const QVariantMap& payment, QObject* context,
                            Answer answer) {
    const QPointer<QObject> guard(context);
    const auto deliver = [guard, answer](const std::optional<QVariantMap>& result) {
        if (guard && answer) answer(result);
    };
    QUrl url = address();
    if (!url.isValid()) {
        Log::write(QStringLiteral("payment service: %1 names no service on loopback; the payment fails")
                       .arg(QLatin1String(EnvironmentVariable)));
        QTimer::singleShot(0, [deliver] { deliver(std::nullopt); });
        return;
    }
    url.setPath(QLatin1Char('/') + paymentApp);
    // A manager of its own: the service is another party, so none of the app's cookies go to it.
    auto* network = new QNetworkAccessManager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(Timer::milliseconds(kTimeoutSeconds));
    QNetworkReply* reply = network->post(
        request, QJsonDocument(QJsonObject::fromVariantMap(payment)).toJson(QJsonDocument::Compact));
    QObject::connect(reply, &QNetworkReply::finished, network, [network, reply, deliver, paymentApp] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool answered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        const QJsonDocument body = answered ? QJsonDocument::fromJson(reply->readAll()) : QJsonDocument();
        network->deleteLater();
        if (!answered || !body.isObject()) {
            Log::write(
                QStringLiteral("payment service: no answer to the %1 payment (%2)")
                    .arg(paymentApp, answered ? QStringLiteral("not a JSON object") : reply->errorString()));
            deliver(std::nullopt);
            return;
        }
        deliver(body.object().toVariantMap());
    });
}
