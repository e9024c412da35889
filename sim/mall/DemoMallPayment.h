#pragma once

#include "sim/mall/DemoMallOrderBook.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class DemoEstateServer;
class MallApiServerSim;
struct SimRequest;

// The demo mall's payments, shared by the mall API server, which issues them, and the payment
// service (PaymentServiceSim), which pays them.
//
// On the mall API server (form fields; the account is the one whose current login holds the
// token cookie, else code 400):
// - "pay/interface" ("orderId", "channel" "alipay" or "wechat", "orderType" "ebusiness" for a
//   product order, "service" for a standard service order) signs a payment of one of the
//   account's unpaid orders (a product order in "W", a service order in status 0 or 14):
//   "alipay" answers a readable order string (app_id="...", out_trade_no="<payment>",
//   order_id="...", subject="...", total_amount="<yuan>", sign="...") in "sign" for a service
//   order and in "sign2"."payOrderUrl" for a product order; "wechat" answers the pay request
//   {"prepayid", "noncestr", "timestamp" (text), "sign"} as "data" itself for a service order
//   and in "result" for a product order;
// - "pay/alipay" ("orderId") signs an Alipay payment of a product order: {"payOrderUrl"}.
// An order that is not the account's (or none) gets code 300 "订单不存在", one that needs no
// payment (paid, cancelled, ...) "该订单无需支付", another channel "不支持的支付方式".
//
// The payment service pays only a payment issued here, as issued (the whole order string; every
// field of the pay request), through its own channel, for an order still unpaid, and only once:
// a product order "W" becomes "A", a service order becomes status 1, and the order keeps the
// channel that paid it ("payChannel" "alipay" or "wechat"). Anything else is refused.
class DemoMallPayments final {
public:
    static constexpr int kRefusedCode = 300;
    static inline const QString kNotPayable = QStringLiteral("该订单无需支付");
    static inline const QString kUnknownChannel = QStringLiteral("不支持的支付方式");
    // The merchant the WeChat pay requests name and their fixed package.
    static inline const QString kWeChatPartnerId = QStringLiteral("1630582417");
    static inline const QString kWeChatPackage = QStringLiteral("Sign=WXPay");

    // How the payment app ends a payment that the service accepts.
    enum class Outcome { Paid, Failed, Cancelled };

    using Ledger = std::shared_ptr<DemoMallPayments>;

    explicit DemoMallPayments(DemoMallOrders::Book orders);

    // Answers "pay/interface" and "pay/alipay" on the server for the orders of the book; the
    // estate tells the account of a token (none: every request gets code 400).
    static Ledger serve(MallApiServerSim* mallApi, DemoMallOrders::Book orders,
                        const DemoEstateServer* estate);

    // The payment service's side: the payment app's answer to a payment, {"resultStatus",
    // "memo"} ("9000" paid, "4000" failed or refused, "6001" cancelled) for Alipay, {"errCode",
    // "errStr"} (0 paid, -1 failed or refused, -2 cancelled) for WeChat Pay. `log` gets one line.
    QVariantMap payAlipay(const QVariantMap& request, Outcome outcome, QString* log = nullptr);
    QVariantMap payWeChat(const QVariantMap& request, Outcome outcome, QString* log = nullptr);

private:
    struct Payment {
        QString id;
        qint64 uid = 0;
        bool product = true;
        QString orderId;
        QString channel;
        QString orderString;    // Alipay
        QVariantMap payRequest; // WeChat Pay
        bool paid = false;
    };
    struct Issued {
        std::optional<Payment> payment;
        QString refusal;
    };

    Issued issue(qint64 uid, bool product, const QString& orderId, const QString& channel);
    // The order's place in the book; nothing when the account has no such order.
    std::optional<QVariantMap> orderOf(qint64 uid, bool product, const QString& orderId) const;
    static bool isUnpaid(const QVariantMap& order, bool product);
    void markPaid(const Payment& payment);
    // Pays a payment (none: unknown) that `matches` what was issued, or refuses it; the payment
    // app's answer.
    QVariantMap pay(Payment* payment, bool matches, Outcome outcome, bool alipay, QString* log);

    DemoMallOrders::Book m_orders;
    QHash<QString, Payment> m_payments; // by payment id (the WeChat prepay id too)
    int m_next = 1;
};
