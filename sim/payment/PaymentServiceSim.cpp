/*
 * Answers payment posts by passing their JSON to the ledger and returning its result; both paths
 * run through answer(). The configured mode acts either before the ledger is called, so nothing is
 * paid, or on the finished response, so the payment stands whatever happens to its answer.
 */
#include "sim/payment/PaymentServiceSim.h"

#include "platform/foundation/Log.h"

PaymentServiceSim::PaymentServiceSim(DemoMallPayments::Ledger payments, QObject* parent)
    : SimHttpServer(parent)
    , m_payments(std::move(payments)) {
    const QString post = QStringLiteral("POST");
    route(post, kAlipayPath, [this](const SimRequest& request) { return answer(request, true); });
    route(post, kWeChatPath, [this](const SimRequest& request) { return answer(request, false); });
}

// Each call replaces all three settings, so Normal with the defaults restores ordinary answers.
void PaymentServiceSim::setMisbehaviour(SimResponse::Mode mode, int delayMs, bool paysFirst) {
    m_mode = mode;
    m_delayMs = delayMs;
    m_paysFirst = paysFirst;
}

QString PaymentServiceSim::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

SimResponse PaymentServiceSim::answer(const SimRequest& request, bool alipay) {
    if (!m_paysFirst && m_mode == SimResponse::Mode::Drop) return SimResponse::drop(m_delayMs);
    if (!m_paysFirst && m_mode == SimResponse::Mode::Silent) return SimResponse::silent();
    if (!m_paysFirst && m_mode == SimResponse::Mode::Garbage) return SimResponse::garbage();
    const QVariantMap payment = request.json.toMap();
    QString line;
    // Without a ledger the result is an empty map and the line stays empty, so nothing is logged.
    const QVariantMap result = !m_payments ? QVariantMap()
                               : alipay    ? m_payments->payAlipay(payment, m_outcome, &line)
                                           : m_payments->payWeChat(payment, m_outcome, &line);
    if (m_logging && !line.isEmpty()) Log::write(QStringLiteral("payment service: ") + line);
    SimResponse response = SimResponse::json(result).withDelay(m_delayMs);
    if (m_paysFirst) response.mode = m_mode;
    return response;
}
