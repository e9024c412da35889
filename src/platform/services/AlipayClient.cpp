#include "AlipayClient.h"

#include "PaymentService.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

AlipayClient* AlipayClient::shared() {
    return Singleton<AlipayClient>::instance();
}

QVariantMap AlipayClient::result(const QString& resultStatus, const QString& memo) {
    return {{QStringLiteral("resultStatus"), resultStatus},
            {QStringLiteral("memo"), memo},
            {QStringLiteral("result"), QString()}};
}

void AlipayClient::payOrder(const QString& orderString, const QString& fromScheme, ResultCallback callback) {
    m_payments.append({orderString, fromScheme});
    if (orderString.isEmpty() || fromScheme.isEmpty()) {
        const QVariantMap failure =
            result(QStringLiteral("4000"), orderString.isEmpty() ? QStringLiteral("no order string")
                                                                 : QStringLiteral("no return scheme"));
        Log::write(QStringLiteral("Alipay client: payment refused: %1")
                       .arg(failure.value(QStringLiteral("memo")).toString()));
        if (callback)
            QTimer::singleShot(0, this, [callback = std::move(callback), failure] { callback(failure); });
        return;
    }
    m_waiting.append(std::move(callback));
    if (PaymentService::isNamed()) {
        PaymentService::submit(
            QString::fromLatin1(PaymentApp),
            {{QStringLiteral("orderString"), orderString}, {QStringLiteral("scheme"), fromScheme}}, this,
            [fromScheme](const std::optional<QVariantMap>& answer) {
                returnToApp(resultURL(fromScheme, resultFromService(answer)));
            });
        return;
    }
    QVariantMap chosen = std::exchange(m_nextResult, QVariantMap());
    if (chosen.isEmpty()) chosen = result(QStringLiteral("9000"));
    const QUrl back = resultURL(fromScheme, chosen);
    QTimer::singleShot(0, this, [back] { returnToApp(back); });
}

void AlipayClient::returnToApp(const QUrl& url) {
    UIApplication::shared()->receiveURL(url, QString::fromLatin1(SourceApplication));
}

QVariantMap AlipayClient::resultFromService(const std::optional<QVariantMap>& answer) {
    const QString status = answer ? answer->value(QStringLiteral("resultStatus")).toString() : QString();
    if (status.isEmpty())
        return result(QStringLiteral("6002"), QStringLiteral("payment service unreachable"));
    return result(status, answer->value(QStringLiteral("memo")).toString());
}

void AlipayClient::processOrderWithPaymentResult(const QUrl& url, ResultCallback standbyCallback) {
    if (url.host() != QLatin1String(ResultHost)) return;
    const QVariantMap paymentResult = resultFromURL(url);
    ResultCallback callback = m_waiting.isEmpty() ? std::move(standbyCallback) : m_waiting.takeFirst();
    if (callback) callback(paymentResult);
}

QUrl AlipayClient::resultURL(const QString& scheme, const QVariantMap& result) {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QString::fromLatin1(ResultHost));
    url.setPath(QStringLiteral("/"));
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(result)).toJson(QJsonDocument::Compact);
    url.setQuery(QString::fromLatin1(json.toPercentEncoding()), QUrl::StrictMode);
    return url;
}

QVariantMap AlipayClient::resultFromURL(const QUrl& url) {
    if (url.host() != QLatin1String(ResultHost)) return {};
    const QByteArray json = QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1());
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject() || !document.object().contains(QStringLiteral("resultStatus")))
        return result(QStringLiteral("4000"), QStringLiteral("unreadable payment result"));
    return document.object().toVariantMap();
}
