#pragma once

#include "sim/http/SimHttpServer.h"
#include "sim/mall/DemoMallPayment.h"

// The payment service behind the payment apps' stand-ins (the app finds it through
// NESTWICK_PAYMENT): a JSON POST of a payment to "/alipay" ({"orderString", "scheme"}) or
// "/wechat" ({"appId", "partnerId", "prepayId", "nonceStr", "timeStamp", "package", "sign"}) is
// answered with the payment app's result from the demo mall's payments (DemoMallPayments): paid
// by default, or failed or cancelled as setOutcome() chose; a payment the demo mall did not issue,
// or one paid already, is refused. Anything else gets 404.
//
// Like every simulator it can misbehave: setMisbehaviour() makes it answer late, or drop the
// connection or stay silent, in which case the payment does not go through; or, paying first, do
// the payment and then answer late, drop the answer (a payment whose answer is lost) or stay
// silent.
class PaymentServiceSim final : public SimHttpServer {
    Q_OBJECT
public:
    static inline const QString kAlipayPath = QStringLiteral("/alipay");
    static inline const QString kWeChatPath = QStringLiteral("/wechat");

    explicit PaymentServiceSim(DemoMallPayments::Ledger payments, QObject* parent = nullptr);

    void setOutcome(DemoMallPayments::Outcome outcome) { m_outcome = outcome; }
    DemoMallPayments::Outcome outcome() const { return m_outcome; }
    // Normal answers after `delayMs`; Drop and Silent answer nothing and pay nothing, unless
    // `paysFirst`: then the payment is done as usual and only its answer goes `mode`.
    void setMisbehaviour(SimResponse::Mode mode, int delayMs = 0, bool paysFirst = false);
    // Writes one line per payment to the log.
    void setLogging(bool on) { m_logging = on; }
    // "127.0.0.1:<port>", as NESTWICK_PAYMENT takes it.
    QString address() const;

private:
    SimResponse answer(const SimRequest& request, bool alipay);

    DemoMallPayments::Ledger m_payments;
    DemoMallPayments::Outcome m_outcome = DemoMallPayments::Outcome::Paid;
    SimResponse::Mode m_mode = SimResponse::Mode::Normal;
    int m_delayMs = 0;
    bool m_paysFirst = false;
    bool m_logging = false;
};
