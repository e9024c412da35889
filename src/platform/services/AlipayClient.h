#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

// The Alipay payment client: the app asks it to pay a signed order string and names its own URL
// scheme for the way back; the payment app then returns to this app with a URL whose host is
// "safepay", which the app hands back to processOrderWithPaymentResult(). The result is a
// dictionary with "resultStatus" (a text: "9000" paid, "8000" being processed, "4000" failed,
// "6001" cancelled by the user, "6002" network failure), "memo" and "result" (the order string
// of the payment it answers).
//
// The payment app does not exist here. payOrder() records the payment and "opens" the payment
// app: after the call, on the main thread, the result comes back as on the phone, as the URL
// "<scheme>://safepay/?<the result as percent-encoded JSON>" handed to the application's open-URL
// entry (UIApplication::receiveURL, source application SourceApplication). With a payment service
// named in the environment (PaymentService), the order string goes to it as {"orderString",
// "scheme"} and the result is only what it answers ({"resultStatus", "memo"}); a service that
// cannot be reached or does not answer gives "6002". Without one, the result is a failure ("4000":
// nothing can pay) unless setNextResult() chose another for the next payment.
//
// processOrderWithPaymentResult() gives the result to the callback of the payment it answers (the
// waiting payment of its order string), once; a result of no waiting payment (the app was started
// again meanwhile, or the payment was answered already) goes to the standby callback. A payment
// with no order string or no scheme fails at once (status "4000"): it could not come back.
class AlipayClient final : public QObject {
    Q_OBJECT
public:
    using ResultCallback = std::function<void(const QVariantMap& result)>;

    static constexpr const char* SourceApplication = "Alipay";
    static constexpr const char* ResultHost = "safepay";
    // The payment app's name on the payment service.
    static constexpr const char* PaymentApp = "alipay";

    struct Payment {
        QString orderString;
        QString scheme;
    };

    static AlipayClient* shared();

    void payOrder(const QString& orderString, const QString& fromScheme, ResultCallback callback);
    // URLs whose host is not "safepay" are left alone.
    void processOrderWithPaymentResult(const QUrl& url, ResultCallback standbyCallback);

    // Test and sandbox side.
    void setNextResult(const QVariantMap& result) { m_nextResult = result; }
    static QVariantMap result(const QString& resultStatus, const QString& memo = {},
                              const QString& orderString = {});
    QList<Payment> payments() const { return m_payments; }
    int waitingPayments() const { return int(m_waiting.size()); }
    static QUrl resultURL(const QString& scheme, const QVariantMap& result);
    // The result a return URL carries; a "safepay" URL that carries none reads as a failure.
    static QVariantMap resultFromURL(const QUrl& url);

private:
    static void returnToApp(const QUrl& url);
    // The result of a payment that the payment service answered (or did not: "6002").
    static QVariantMap resultFromService(const std::optional<QVariantMap>& answer,
                                         const QString& orderString);

    struct Waiting {
        QString orderString;
        ResultCallback callback;
    };

    QList<Payment> m_payments;
    QList<Waiting> m_waiting;
    QVariantMap m_nextResult;
};
