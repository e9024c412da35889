#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

// A payment service behind the payment apps' stand-ins (AlipayClient, WeChatLink). The payment
// apps do not exist here; when the environment names a payment service (NESTWICK_PAYMENT, an
// address "127.0.0.1:<port>" or "http://127.0.0.1:<port>"), a stand-in hands each payment to it
// and returns only what it answers, so that nothing is paid that a server did not confirm.
//
// The protocol is small and knows nothing of any app: one JSON POST per payment to
// "<address>/<payment app>" ("alipay", "wechat") with the payment's fields, answered by a JSON
// object with the payment app's result. A service that cannot be reached, that drops the
// connection, answers anything but a JSON object or has not answered within kTimeoutSeconds gives
// no answer (std::nullopt), and the stand-in reports a failed payment. A payment goes out once:
// it is never sent a second time after a lost answer.
//
// Only a service on the loopback interface is used: any other address counts as unreachable.
class PaymentService final {
public:
    static constexpr const char* EnvironmentVariable = "NESTWICK_PAYMENT";
    // Seconds within which the service must have answered (on the platform's timer rate).
    static constexpr double kTimeoutSeconds = 20;

    using Answer = std::function<void(const std::optional<QVariantMap>& answer)>;

    // Whether the environment names a payment service (usable or not).
    static bool isNamed();
    // The service's address from the environment; an invalid URL when none is named or the one
    // named is not on loopback.
    static QUrl address();

    // Hands the payment to the service; `answer` runs once, on the main thread, after this call
    // has returned, unless `context` has gone by then.
    static void submit(const QString& paymentApp, const QVariantMap& payment, QObject* context,
                       Answer answer);
};
