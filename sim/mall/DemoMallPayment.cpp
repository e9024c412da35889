/*
 * Plays the payment side of the demo mall: it issues signed payment requests for unpaid orders and
 * later settles them as the payment app would. issue stores a Payment in m_payments and hands out
 * a copy; payAlipay and payWeChat find it again by its id and check the request against what was
 * stored, and pay then decides and calls markPaid. A paid order is written into the book that the
 * order lists and details read. serve puts the issuing step on the mall API server and returns the
 * ledger, through which the caller makes the pay calls.
 */
#include "sim/mall/DemoMallPayment.h"

#include "net/ReplyEnvelope.h"
#include "net/ServerPaths.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/MallApiServerSim.h"

#include <QDateTime>
#include <QPointer>

namespace {
// The channel names as requests give them. markPaid also stores them in the order, so a new name
// here changes what the book holds.
const QString kAlipay = QStringLiteral("alipay");
const QString kWeChat = QStringLiteral("wechat");
// The demo merchant's keys: the Alipay app id named in order strings and the signing secret.
const QString kAlipayAppId = QStringLiteral("2026121300000001");
const QString kSecret = QStringLiteral("nestwick-demo-payment-key");

// The first 16 hex digits of an MD5 over the text and the key. The pay calls compare with the
// stored signature and do not compute it again.
QString signOf(const QString& text) {
    return Foundation::md5Hex(text + kSecret).left(16);
}

// The two kinds of order keep their id under different keys, so each lookup must pass the kind it
// searches.
QString idKey(bool product) {
    return product ? QStringLiteral("orderId") : QStringLiteral("id");
}

// Whole yuan and two digits of fen: 1205 gives "12.05" and 5 gives "0.05". Meant for amounts of
// zero or more, as the remainder of a negative number has its own sign.
QString yuan(qint64 fen) {
    return QString::asprintf("%lld.%02lld", fen / 100, fen % 100);
}

// The value of `key="value"` in an order string.
QString orderStringField(const QString& orderString, const QString& key) {
    for (const QString& pair : orderString.split(QLatin1Char('&'))) {
        // Splits at the first "=", so a value may itself contain one. A "&" inside a value would
        // end it early, as quotes are not considered when splitting.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals < 0 || pair.left(equals) != key) continue;
        QString value = pair.mid(equals + 1);
        // The size test keeps a lone quote mark from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}
} // namespace

DemoMallPayments::DemoMallPayments(DemoMallOrders::Book orders)
    : m_orders(std::move(orders)) {}

// Looks in the list of this one account, so an id that belongs to another account gives nothing.
// The result is a copy, good for checks but not for changes.
std::optional<QVariantMap> DemoMallPayments::orderOf(qint64 uid, bool product, const QString& orderId) const {
    // The test for an empty id keeps a request without one from matching an order whose id is
    // missing.
    if (!m_orders || orderId.isEmpty()) return std::nullopt;
    const QVariantList list =
        m_orders->value(QString::number(uid))
            .toMap()
            .value(product ? DemoMallOrders::kProductOrders : DemoMallOrders::kStandardOrders)
            .toList();
    for (const QVariant& entry : list)
        if (Foundation::describe(entry.toMap().value(idKey(product))) == orderId) return entry.toMap();
    return std::nullopt;
}

// The kinds differ: the letter "W" for a product order, status 0 or 14 for a standard service
// order. A service order without a status reads as 0 and so counts as unpaid.
bool DemoMallPayments::isUnpaid(const QVariantMap& order, bool product) {
    if (product) return order.value(QStringLiteral("appStatus")).toString() == QLatin1String("W");
    const int status = order.value(QStringLiteral("status")).toInt();
    return status == 0 || status == 14;
}

// The checks come before anything is stored, so a refusal uses up no number and leaves no payment.
// An order may be issued several payments while unpaid; after one is paid, pay refuses the others
// because the order has left its unpaid state.
DemoMallPayments::Issued DemoMallPayments::issue(qint64 uid, bool product, const QString& orderId,
                                                 const QString& channel) {
    if (channel != kAlipay && channel != kWeChat) return {std::nullopt, kUnknownChannel};
    const std::optional<QVariantMap> order = orderOf(uid, product, orderId);
    if (!order) return {std::nullopt, DemoMallOrders::kNoSuchOrder};
    if (!isUnpaid(*order, product)) return {std::nullopt, kNotPayable};

    // Taken once, so the day in the id and the timestamp of a WeChat request come from the same
    // moment.
    const QDateTime now = Clock::now();
    Payment payment;
    // With m_next at 7 on 5 March 2026 the id is "P20260305000007". The counter runs on across
    // days, and a number above 999999 just makes the id longer.
    payment.id = QStringLiteral("P%1%2")
                     .arg(now.toLocalTime().toString(QStringLiteral("yyyyMMdd")))
                     .arg(m_next++, 6, 10, QLatin1Char('0'));
    payment.uid = uid;
    payment.product = product;
    payment.orderId = orderId;
    payment.channel = channel;
    const qint64 amount = order->value(QStringLiteral("payAmount")).toLongLong();
    if (channel == kAlipay) {
        // The text is signed without its "sign" field, which is added afterwards. All five values
        // go into one arg call, so a "%1" inside an order id is not replaced in turn.
        const QString unsignedText =
            QStringLiteral(R"(app_id="%1"&out_trade_no="%2"&order_id="%3"&subject="%4"&total_amount="%5")")
                .arg(kAlipayAppId, payment.id, orderId,
                     product ? QStringLiteral("栖木商城订单") : QStringLiteral("生活服务订单"), yuan(amount));
        payment.orderString = unsignedText + QStringLiteral(R"(&sign="%1")").arg(signOf(unsignedText));
    } else {
        // Derived from the payment id, so the same id gives the same nonce.
        const QString nonce = Foundation::md5Hex(payment.id + QStringLiteral("nonce")).left(16);
        const QString timestamp = QString::number(now.toSecsSinceEpoch());
        // The partner id is part of the signed text but not of these fields; payWeChat checks it
        // against the constant instead.
        payment.payRequest = {{QStringLiteral("prepayid"), payment.id},
                              {QStringLiteral("noncestr"), nonce},
                              {QStringLiteral("timestamp"), timestamp},
                              {QStringLiteral("sign"),
                               signOf(QStringLiteral("partnerid=%1&prepayid=%2&noncestr=%3&timestamp=%4")
                                          .arg(kWeChatPartnerId, payment.id, nonce, timestamp))
                                   .toUpper()}};
    }
    // The stored payment and the returned one are separate copies: pay marks the stored one as
    // paid, and the copy handed out does not change.
    m_payments.insert(payment.id, payment);
    return {payment, QString()};
}

// Relies on pay having just found the order, which also means that m_orders is not null. The
// changed list goes back into the account's map and that map into the book, as both are copies.
void DemoMallPayments::markPaid(const Payment& payment) {
    const QString account = QString::number(payment.uid);
    QVariantMap kinds = m_orders->value(account).toMap();
    const QString kind = payment.product ? DemoMallOrders::kProductOrders : DemoMallOrders::kStandardOrders;
    QVariantList list = kinds.value(kind).toList();
    for (QVariant& entry : list) {
        QVariantMap order = entry.toMap();
        if (Foundation::describe(order.value(idKey(payment.product))) != payment.orderId) continue;
        if (payment.product) {
            // "A" is the letter that "orders/confirm" accepts, so a paid order can go on to be
            // received.
            order.insert(QStringLiteral("appStatus"), QStringLiteral("A"));
            order.insert(QStringLiteral("status"), QStringLiteral("A"));
            // The time the payment service confirmed it.
            order.insert(QStringLiteral("payTime"),
                         Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        } else {
            // Status 1 is neither 0 nor 14, so isUnpaid is false from here on and a second payment
            // is refused.
            order.insert(QStringLiteral("status"), 1);
        }
        // The channel that paid it, where a refund goes back.
        order.insert(DemoMallOrders::kPayChannel, payment.channel);
        // `entry` refers into the list, so this puts the changed order back in its position.
        entry = order;
    }
    kinds.insert(kind, list);
    m_orders->insert(account, kinds);
}

// `payment` is null when the id is unknown, and `matches` is then false. Whatever `outcome` asks
// for, a payment that fails a check is answered as failed. `log` may be null; otherwise it gets
// one line about the result.
QVariantMap DemoMallPayments::pay(Payment* payment, bool matches, Outcome outcome, bool alipay,
                                  QString* log) {
    // The payment app's answer: Alipay's status or WeChat's error code for paid, failed (and
    // refused) and cancelled.
    const auto answer = [alipay](Outcome ending, const QString& memo) {
        // One index serves both forms: paid is 0 ("9000" or error code 0), failed 1 ("4000" or
        // -1), cancelled 2 ("6001" or -2).
        const int index = ending == Outcome::Paid ? 0 : ending == Outcome::Failed ? 1 : 2;
        if (alipay)
            return QVariantMap{
                {QStringLiteral("resultStatus"), QStringList{"9000", "4000", "6001"}.at(index)},
                {QStringLiteral("memo"), memo}};
        return QVariantMap{{QStringLiteral("errCode"), -index}, {QStringLiteral("errStr"), memo}};
    };
    const QString app = alipay ? QStringLiteral("Alipay") : QStringLiteral("WeChat");
    // The checks run from the payment to the order, the null test first because the later ones
    // read the payment. The order is looked up again, as it may have been cancelled or paid
    // through another payment since the issue.
    QString refusal;
    if (!payment)
        refusal = QStringLiteral("unknown payment");
    else if (!matches)
        refusal = QStringLiteral("payment %1 does not match what was issued").arg(payment->id);
    else if (payment->paid)
        refusal = QStringLiteral("payment %1 was paid already").arg(payment->id);
    else if (const std::optional<QVariantMap> order =
                 orderOf(payment->uid, payment->product, payment->orderId);
             !order || !isUnpaid(*order, payment->product))
        refusal = QStringLiteral("order %1 is not waiting for payment").arg(payment->orderId);
    if (!refusal.isEmpty()) {
        if (log) *log = QStringLiteral("%1 payment refused: %2").arg(app, refusal);
        return answer(Outcome::Failed, refusal);
    }
    const QString ending = outcome == Outcome::Paid     ? QStringLiteral("paid")
                           : outcome == Outcome::Failed ? QStringLiteral("failed")
                                                        : QStringLiteral("cancelled");
    if (log)
        *log = QStringLiteral("%1 payment %2 of order %3 %4").arg(app, payment->id, payment->orderId, ending);
    // A failed or cancelled attempt changes neither the payment nor the order, so the same payment
    // can be tried again.
    if (outcome == Outcome::Paid) {
        payment->paid = true;
        markPaid(*payment);
    }
    return answer(outcome, ending);
}

QVariantMap DemoMallPayments::payAlipay(const QVariantMap& request, Outcome outcome, QString* log) {
    const QString orderString = request.value(QStringLiteral("orderString")).toString();
    // An order string without the field gives an empty id, which no issued payment has, so it ends
    // as an unknown payment.
    const auto found = m_payments.find(orderStringField(orderString, QStringLiteral("out_trade_no")));
    Payment* payment = found == m_payments.end() ? nullptr : &found.value();
    // Comparing the whole string covers the order, the amount and the signature at once: changing
    // "12.05" to "0.05" in it makes the payment a mismatch.
    const bool matches = payment && payment->channel == kAlipay && payment->orderString == orderString;
    return pay(payment, matches, outcome, true, log);
}

QVariantMap DemoMallPayments::payWeChat(const QVariantMap& request, Outcome outcome, QString* log) {
    const auto found = m_payments.find(request.value(QStringLiteral("prepayId")).toString());
    // Points into m_payments so that pay can mark the stored payment. It stays valid because pay
    // adds and removes no payments.
    Payment* payment = found == m_payments.end() ? nullptr : &found.value();
    bool matches = payment && payment->channel == kWeChat;
    if (matches) {
        // The request spells its keys in camel case ("nonceStr", "timeStamp") and the issued
        // fields in lower case, so they are compared one by one. The time is compared as a number,
        // since the request may carry it as one.
        const QVariantMap& issued = payment->payRequest;
        const auto text = [](const QVariantMap& fields, const char* key) {
            return fields.value(QLatin1String(key)).toString();
        };
        matches = text(request, "nonceStr") == text(issued, "noncestr") &&
                  request.value(QStringLiteral("timeStamp")).toLongLong() ==
                      text(issued, "timestamp").toLongLong() &&
                  text(request, "sign") == text(issued, "sign") &&
                  text(request, "partnerId") == kWeChatPartnerId &&
                  text(request, "package") == kWeChatPackage;
    }
    return pay(payment, matches, outcome, false, log);
}

// The handlers share the ledger with the caller, so a payment issued over a route can be paid
// through the returned pointer. `mallApi` has to outlive the handlers, which keep the plain
// pointer.
DemoMallPayments::Ledger DemoMallPayments::serve(MallApiServerSim* mallApi, DemoMallOrders::Book orders,
                                                 const DemoEstateServer* estate) {
    auto ledger = std::make_shared<DemoMallPayments>(std::move(orders));
    // Becomes null when the estate server is destroyed; the requests then find no session and get
    // the login-lost answer.
    const QPointer<const DemoEstateServer> knownEstate(estate);
    // Signs a payment of the account whose current login holds the request's token (none: the
    // login was lost) and answers `reply` of it; an unknown kind of order is no order of the account.
    const auto sign = [ledger, mallApi, knownEstate](const SimRequest& request, std::optional<bool> product,
                                                     const QString& channel,
                                                     QVariant (*reply)(const Payment&, bool product)) {
        // The account comes from the login session and not from a field of the request, so a login
        // can have payments issued for its own orders alone.
        const QString token = request.cookies.value(ServerPaths::MallTokenCookie).toString();
        std::optional<qint64> uid;
        for (const DemoEstateServer::Session& session :
             knownEstate ? knownEstate->sessions() : QList<DemoEstateServer::Session>())
            if (!token.isEmpty() && session.token == token && session.current) uid = session.uid;
        // Tested before the kind of order, so a lost login is reported as such even when the order
        // type is unknown too.
        if (!uid)
            return SimResponse::json(
                mallApi->messageEnvelope(ReplyEnvelope::LoginTakenOver, MallApiServerSim::kLoginLostMessage));
        if (!product)
            return SimResponse::json(mallApi->messageEnvelope(kRefusedCode, DemoMallOrders::kNoSuchOrder));
        const Issued issued = ledger->issue(*uid, *product, request.formOrJsonField("orderId"), channel);
        if (!issued.payment) return SimResponse::json(mallApi->messageEnvelope(kRefusedCode, issued.refusal));
        return SimResponse::json(mallApi->successEnvelope(reply(*issued.payment, *product)));
    };
    const QString post = QStringLiteral("POST");
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("pay/interface")),
        [sign](const SimRequest& r) {
            const QString type = r.formOrJsonField("orderType");
            // Three results: "ebusiness" gives true, "service" gives false, and any other type
            // leaves it unset, which sign refuses as an unknown order.
            std::optional<bool> product;
            if (type == QLatin1String("ebusiness") || type == QLatin1String("service"))
                product = type == QLatin1String("ebusiness");
            // The reply is a plain function pointer, so this lambda cannot capture; what it needs
            // comes in as arguments. The shape depends on both values: product orders wrap the
            // Alipay string in "sign2" and the WeChat fields in "result", service orders have
            // "sign" or the bare fields.
            return sign(r, product, r.formOrJsonField("channel"), [](const Payment& payment, bool isProduct) {
                if (payment.channel == kAlipay) {
                    if (isProduct)
                        return QVariant(
                            QVariantMap{{QStringLiteral("sign2"),
                                         QVariantMap{{QStringLiteral("payOrderUrl"), payment.orderString}}}});
                    return QVariant(QVariantMap{{QStringLiteral("sign"), payment.orderString}});
                }
                if (isProduct) return QVariant(QVariantMap{{QStringLiteral("result"), payment.payRequest}});
                return QVariant(payment.payRequest);
            });
        },
        SimRoute::Effect::Changes);
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("pay/alipay")),
        [sign](const SimRequest& r) {
            // Kind and channel are fixed here, so "orderType" and "channel" in the request are not
            // read. The order string comes directly under "payOrderUrl", without the "sign2" level
            // of "pay/interface".
            return sign(r, true, kAlipay, [](const Payment& payment, bool) {
                return QVariant(QVariantMap{{QStringLiteral("payOrderUrl"), payment.orderString}});
            });
        },
        SimRoute::Effect::Changes);
    return ledger;
}
