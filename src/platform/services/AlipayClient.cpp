/*
 * Sends a signed order out for payment and brings its result back to the callback that waits for
 * it. payOrder() queues the callback under its order string, then gets a result from the payment
 * service or makes one locally. Either result is packed into a return URL and handed to the
 * application, so both take the same way back. The callback runs only once that URL reaches
 * processOrderWithPaymentResult(), which matches it to the queue by order string.
 */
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

QVariantMap AlipayClient::result(const QString& resultStatus, const QString& memo,
                                 const QString& orderString) {
    return {{QStringLiteral("resultStatus"), resultStatus},
            {QStringLiteral("memo"), memo},
            {QStringLiteral("result"), orderString}};
}

void AlipayClient::payOrder(const QString& orderString, const QString& fromScheme, ResultCallback callback) {
    // Recorded before the checks, so payments() also lists the payments refused below.
    m_payments.append({orderString, fromScheme});
    if (orderString.isEmpty() || fromScheme.isEmpty()) {
        const QVariantMap failure =
            result(QStringLiteral("4000"), orderString.isEmpty() ? QStringLiteral("no order string")
                                                                 : QStringLiteral("no return scheme"));
        Log::write(QStringLiteral("Alipay client: payment refused: %1")
                       .arg(failure.value(QStringLiteral("memo")).toString()));
        // The failure goes straight to the callback, as there may be no scheme to build a return
        // URL from. The zero timer lets payOrder() return before the callback runs.
        if (callback)
            QTimer::singleShot(0, this, [callback = std::move(callback), failure] { callback(failure); });
        return;
    }
    // Queued before the order goes out, so that the result finds its callback however soon it
    // comes.
    m_waiting.append({orderString, std::move(callback)});
    if (PaymentService::isNamed()) {
        PaymentService::submit(
            QString::fromLatin1(PaymentApp),
            {{QStringLiteral("orderString"), orderString}, {QStringLiteral("scheme"), fromScheme}}, this,
            [fromScheme, orderString](const std::optional<QVariantMap>& answer) {
                returnToApp(resultURL(fromScheme, resultFromService(answer, orderString)));
            });
        return;
    }
    // No payment service: nothing can pay, unless a test chose the result.
    QVariantMap chosen = std::exchange(m_nextResult, QVariantMap());
    // A result set by setNextResult() serves one payment: the exchange has already emptied it, so
    // the next payment fails with "4000" again. Refused payments and those sent to the service do
    // not use it up.
    if (chosen.isEmpty()) chosen = result(QStringLiteral("4000"), QStringLiteral("no payment service"));
    // The result names its payment, as the payment app's does.
    if (chosen.value(QStringLiteral("result")).toString().isEmpty())
        chosen.insert(QStringLiteral("result"), orderString);
    const QUrl back = resultURL(fromScheme, chosen);
    QTimer::singleShot(0, this, [back] { returnToApp(back); });
}

void AlipayClient::returnToApp(const QUrl& url) {
    UIApplication::shared()->receiveURL(url, QString::fromLatin1(SourceApplication));
}

QVariantMap AlipayClient::resultFromService(const std::optional<QVariantMap>& answer,
                                            const QString& orderString) {
    // No answer and an answer without a status both leave this empty and count as unreachable. The
    // order string comes from the request, not from the answer, so even a failure finds its
    // waiting payment.
    const QString status = answer ? answer->value(QStringLiteral("resultStatus")).toString() : QString();
    if (status.isEmpty())
        return result(QStringLiteral("6002"), QStringLiteral("payment service unreachable"), orderString);
    return result(status, answer->value(QStringLiteral("memo")).toString(), orderString);
}

void AlipayClient::processOrderWithPaymentResult(const QUrl& url, ResultCallback standbyCallback) {
    if (url.host() != QLatin1String(ResultHost)) return;
    const QVariantMap paymentResult = resultFromURL(url);
    const QString orderString = paymentResult.value(QStringLiteral("result")).toString();
    // The standby callback is the default; a matching waiting payment replaces it below.
    ResultCallback callback = std::move(standbyCallback);
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        // A result without an order string matches no payment. If two payments wait with the same
        // order string, the earlier one is answered first.
        if (orderString.isEmpty() || m_waiting.at(i).orderString != orderString) continue;
        // Taken off the list before the callback runs, so the callback may start another payment,
        // and a repeated result goes to the standby callback.
        callback = m_waiting.takeAt(i).callback;
        break;
    }
    if (callback) callback(paymentResult);
}

QUrl AlipayClient::resultURL(const QString& scheme, const QVariantMap& result) {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QString::fromLatin1(ResultHost));
    url.setPath(QStringLiteral("/"));
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(result)).toJson(QJsonDocument::Compact);
    // Encoding the whole JSON keeps characters such as "&" and "#" in an order string from being
    // read as parts of the URL.
    url.setQuery(QString::fromLatin1(json.toPercentEncoding()), QUrl::StrictMode);
    return url;
}

QVariantMap AlipayClient::resultFromURL(const QUrl& url) {
    if (url.host() != QLatin1String(ResultHost)) return {};
    // The query is taken still encoded and decoded once here. An order string holding "%3D"
    // travels as "%253D" and comes back as "%3D", which the exact comparison with the waiting
    // payments needs.
    const QByteArray json = QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1());
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject() || !document.object().contains(QStringLiteral("resultStatus")))
        return result(QStringLiteral("4000"), QStringLiteral("unreadable payment result"));
    return document.object().toVariantMap();
}
