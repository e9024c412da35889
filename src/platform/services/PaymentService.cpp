/*
 * Turns one payment into one JSON POST to a loopback service and reduces the outcome to a map or
 * std::nullopt. A refused address, a failed exchange and a reply of the wrong type share the same
 * empty answer, so callers have one failure path. Both routes end in the deliver closure, which
 * checks that the caller is still there.
 */
#include "PaymentService.h"

#include "LoopbackService.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"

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
    // Held weakly: an answer that comes after the context is destroyed is dropped, and so is one
    // for a null context.
    const QPointer<QObject> guard(context);
    const auto deliver = [guard, answer](const std::optional<QVariantMap>& result) {
        if (guard && answer) answer(result);
    };
    QUrl url = address();
    if (!url.isValid()) {
        Log::write(QStringLiteral("payment service: %1 names no service on loopback; the payment fails")
                       .arg(QLatin1String(EnvironmentVariable)));
        // Put off to the event loop, so this failure also arrives after submit() has returned.
        QTimer::singleShot(0, [deliver] { deliver(std::nullopt); });
        return;
    }
    // setPath() replaces the whole path: a paymentApp of "x" goes to "/x".
    url.setPath(QLatin1Char('/') + paymentApp);
    // A client of its own: the service is another party, so none of the app's cookies go to it. It
    // sends the payment once, as every client does, and bounds the whole exchange.
    auto* client = new HttpClient;
    // Nothing here owns the client, so it has to free itself after the exchange.
    client->setDeletesItselfWhenIdle(true);
    client->setHandlesCookies(false);
    client->setRequestFormat(HttpClient::RequestFormat::Json);
    client->setTimeoutInterval(kTimeoutSeconds);
    client->POST(url.toString(), payment,
                 [deliver, paymentApp](const QVariant& reply, const HttpError& error) {
                     if (error || reply.typeId() != QMetaType::QVariantMap) {
                         Log::write(QStringLiteral("payment service: no answer to the %1 payment (%2)")
                                        .arg(paymentApp, error ? error.description()
                                                               : QStringLiteral("not a JSON object")));
                         deliver(std::nullopt);
                         return;
                     }
                     deliver(reply.toMap());
                 });
}
