#include "sim/mall/DemoMallPayment.h"
#include "DemoEstateClient.h"
#include "DemoMallClient.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Timer.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/PaymentService.h"
#include "platform/services/WeChatLink.h"
#include "sim/payment/PaymentServiceSim.h"
#include "support/TestSupport.h"

#include <QHostAddress>
#include <QTcpServer>

Q_DECLARE_METATYPE(DemoMallPayments::Outcome)
Q_DECLARE_METATYPE(SimResponse::Mode)

namespace {
const QString kAppId = QStringLiteral("wx5e21d7f04c8b3a9e");
const QString kUnpaidProduct = QStringLiteral("2026112001000"); // W, 12.90
const QString kUnpaidService = QStringLiteral("6016");          // status 14, 15.00

// The demo mall with its payments and the payment service on loopback, named to the payment apps'
// stand-ins, whose returns come back through the open-URL entry as in the app.
struct Payments {
    DemoMallClient::Mall m;
    DemoMallOrders::Book orders = m.attachCheckout();
    PaymentServiceSim service{DemoMallPayments::serve(m.mall, orders, &m.base.server())};
    bool listening = service.listen();
    QObject app;
    QList<int> weChatCodes;

    Payments() {
        qputenv(PaymentService::EnvironmentVariable, service.address().toUtf8());
        WeChatLink::shared()->registerApp(kAppId, QStringLiteral("test"));
        UIApplication::shared()->setOpenURLHandler(&app, [this](const QUrl& url, const QString&) {
            if (url.host() == QLatin1String("safepay"))
                AlipayClient::shared()->processOrderWithPaymentResult(url, {});
            else
                WeChatLink::shared()->handleOpenURL(
                    url, [this](const WeChatResponse& r) { weChatCodes << r.errCode; });
            return true;
        });
    }

    static QString token(const QString& account) {
        DemoEstateClient::logIn(account, QStringLiteral("123456"));
        return UserInfoHelper::share()->getToken();
    }
    // "data" of a signing reply of demo's login (the whole envelope in `envelope`).
    QVariantMap sign(const QString& channel, bool product, const QString& orderId,
                     QVariantMap* envelope = nullptr) {
        const QVariantMap reply = m.post(
            QStringLiteral("pay/interface"),
            {{"orderId", orderId}, {"channel", channel}, {"orderType", product ? "ebusiness" : "service"}},
            token(QStringLiteral("demo")));
        if (envelope) *envelope = reply;
        return reply.value("data").toMap();
    }
    // The order's state in the book: a product order's "appStatus", a service order's status.
    QString state(const QString& orderId, bool product) const {
        for (const QVariant& order :
             orders->value("10001").toMap().value(product ? "product" : "standard").toList())
            if (order.toMap().value(product ? "orderId" : "id").toString() == orderId)
                return order.toMap().value(product ? "appStatus" : "status").toString();
        return QStringLiteral("(none)");
    }

    // Pays through the stand-ins and waits for the payment app's result.
    static QString payAlipay(const QString& orderString) {
        QString status;
        AlipayClient::shared()->payOrder(
            orderString, QStringLiteral("taVimo"),
            [&](const QVariantMap& result) { status = result.value("resultStatus").toString(); });
        [[maybe_unused]] const bool came = QTest::qWaitFor([&] { return !status.isEmpty(); }, 5000);
        return status;
    }
    int payWeChat(const QVariantMap& fields) {
        WeChatPayRequest request;
        request.openID = kAppId;
        request.partnerId = DemoMallPayments::kWeChatPartnerId;
        request.prepayId = fields.value("prepayid").toString();
        request.nonceStr = fields.value("noncestr").toString();
        request.timeStamp = fields.value("timestamp").toString().toUInt();
        request.package = DemoMallPayments::kWeChatPackage;
        request.sign = fields.value("sign").toString();
        const qsizetype before = weChatCodes.size();
        if (!WeChatLink::shared()->sendReq(request)) return 1;
        [[maybe_unused]] const bool came = QTest::qWaitFor([&] { return weChatCodes.size() > before; }, 5000);
        return weChatCodes.size() > before ? weChatCodes.last() : 1;
    }
};

// The demo mall signs payments of its accounts' unpaid orders, and the payment service pays only
// what it signed, once, as the sandbox chooses.
class DemoMallPaymentTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void signsByChannelAndKind_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("product");
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("amount");
        QTest::newRow("alipay, product") << "alipay" << true << kUnpaidProduct << "12.90";
        QTest::newRow("alipay, service") << "alipay" << false << QStringLiteral("6002") << "219.00";
        QTest::newRow("wechat, product") << "wechat" << true << kUnpaidProduct << "";
        QTest::newRow("wechat, service") << "wechat" << false << kUnpaidService << "";
    }
    void signsByChannelAndKind() {
        QFETCH(QString, channel);
        QFETCH(bool, product);
        QFETCH(QString, orderId);
        QFETCH(QString, amount);
        Payments p;
        QVERIFY(p.listening);
        const QVariantMap data = p.sign(channel, product, orderId);
        if (channel == QLatin1String("alipay")) {
            const QString orderString = product ? data.value("sign2").toMap().value("payOrderUrl").toString()
                                                : data.value("sign").toString();
            QVERIFY2(orderString.contains(QStringLiteral("order_id=\"%1\"").arg(orderId)),
                     qPrintable(orderString));
            QVERIFY2(orderString.contains(QStringLiteral("total_amount=\"%1\"").arg(amount)),
                     qPrintable(orderString));
            QVERIFY(orderString.contains(QStringLiteral("out_trade_no=\"P")));
            QVERIFY(orderString.contains(QStringLiteral("&sign=\"")));
        } else {
            const QVariantMap request = product ? data.value("result").toMap() : data;
            QCOMPARE(QSet<QString>(request.keyBegin(), request.keyEnd()),
                     (QSet<QString>{"prepayid", "noncestr", "timestamp", "sign"}));
            QCOMPARE(request.value("timestamp").typeId(), QMetaType::QString);
            QVERIFY(request.value("timestamp").toString().toUInt() > 0);
            for (const QVariant& value : request)
                QVERIFY(!value.toString().isEmpty());
        }
        // The product order's Alipay payment through "pay/alipay" too.
        if (product && channel == QLatin1String("alipay")) {
            const QVariantMap reply = p.m.post(QStringLiteral("pay/alipay"), {{"orderId", orderId}},
                                               Payments::token(QStringLiteral("demo")));
            QVERIFY(reply.value("data").toMap().value("payOrderUrl").toString().contains(orderId));
        }
    }

    void refusals_data() {
        QTest::addColumn<QString>("account"); // empty: no login
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        const auto fields = [](const QString& id, const QString& type, const QString& channel = "alipay") {
            return QVariantMap{{"orderId", id}, {"orderType", type}, {"channel", channel}};
        };
        QTest::newRow("paid product order")
            << "demo" << fields("2026112041004", "ebusiness") << 300 << DemoMallPayments::kNotPayable;
        QTest::newRow("service order in progress")
            << "demo" << fields("6003", "service") << 300 << DemoMallPayments::kNotPayable;
        QTest::newRow("another account's order")
            << "family" << fields(kUnpaidProduct, "ebusiness") << 300 << DemoMallOrders::kNoSuchOrder;
        QTest::newRow("unknown order")
            << "demo" << fields("1", "ebusiness") << 300 << DemoMallOrders::kNoSuchOrder;
        QTest::newRow("product id as a service order")
            << "demo" << fields(kUnpaidProduct, "service") << 300 << DemoMallOrders::kNoSuchOrder;
        QTest::newRow("unknown kind")
            << "demo" << fields(kUnpaidProduct, "other") << 300 << DemoMallOrders::kNoSuchOrder;
        QTest::newRow("unknown channel") << "demo" << fields(kUnpaidProduct, "ebusiness", "unionpay") << 300
                                         << DemoMallPayments::kUnknownChannel;
        QTest::newRow("no login") << "" << fields(kUnpaidProduct, "ebusiness") << 400
                                  << MallApiServerSim::kLoginLostMessage;
    }
    void refusals() {
        QFETCH(QString, account);
        QFETCH(QVariantMap, fields);
        QFETCH(int, code);
        QFETCH(QString, msg);
        Payments p;
        const QVariantMap reply = p.m.post(QStringLiteral("pay/interface"), fields,
                                           account.isEmpty() ? QString() : Payments::token(account));
        QCOMPARE(reply.value("code").toInt(), code);
        QCOMPARE(reply.value("msg").toString(), msg);
        QVERIFY(!reply.contains("data"));
    }

    // A payment is paid only when the service confirms it, and only once: paying the same payment
    // again is refused; one that failed or was cancelled may be paid later.
    void paysOnlyWhatItConfirmsOnce_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("product");
        QTest::addColumn<DemoMallPayments::Outcome>("outcome");
        QTest::addColumn<QString>("answer"); // Alipay's status or WeChat's error code
        QTest::newRow("alipay, product, paid")
            << "alipay" << true << DemoMallPayments::Outcome::Paid << "9000";
        QTest::newRow("alipay, service, failed")
            << "alipay" << false << DemoMallPayments::Outcome::Failed << "4000";
        QTest::newRow("alipay, product, cancelled")
            << "alipay" << true << DemoMallPayments::Outcome::Cancelled << "6001";
        QTest::newRow("wechat, service, paid") << "wechat" << false << DemoMallPayments::Outcome::Paid << "0";
        QTest::newRow("wechat, product, failed")
            << "wechat" << true << DemoMallPayments::Outcome::Failed << "-1";
        QTest::newRow("wechat, service, cancelled")
            << "wechat" << false << DemoMallPayments::Outcome::Cancelled << "-2";
    }
    void paysOnlyWhatItConfirmsOnce() {
        QFETCH(QString, channel);
        QFETCH(bool, product);
        QFETCH(DemoMallPayments::Outcome, outcome);
        QFETCH(QString, answer);
        Payments p;
        QVERIFY(p.listening);
        const QString orderId = product ? kUnpaidProduct : kUnpaidService;
        const QString unpaid = product ? QStringLiteral("W") : QStringLiteral("14");
        const QString paid = product ? QStringLiteral("A") : QStringLiteral("1");
        const QVariantMap data = p.sign(channel, product, orderId);
        const bool alipay = channel == QLatin1String("alipay");
        const QString orderString = product ? data.value("sign2").toMap().value("payOrderUrl").toString()
                                            : data.value("sign").toString();
        const QVariantMap request = product ? data.value("result").toMap() : data;
        const auto pay = [&] {
            return alipay ? Payments::payAlipay(orderString) : QString::number(p.payWeChat(request));
        };
        const bool confirmed = outcome == DemoMallPayments::Outcome::Paid;
        p.service.setOutcome(outcome);
        QCOMPARE(pay(), answer);
        QCOMPARE(p.state(orderId, product), confirmed ? paid : unpaid);

        p.service.setOutcome(DemoMallPayments::Outcome::Paid);
        QCOMPARE(pay(), confirmed ? (alipay ? QStringLiteral("4000") : QStringLiteral("-1"))
                                  : (alipay ? QStringLiteral("9000") : QStringLiteral("0")));
        QCOMPARE(p.state(orderId, product), paid);
        // A paid order is signed no more.
        QVariantMap envelope;
        p.sign(channel, product, orderId, &envelope);
        QCOMPARE(envelope.value("msg").toString(), DemoMallPayments::kNotPayable);
    }

    // A refund goes back through the channel that paid the order; an order that a voucher paid in
    // full refunds nothing, to no channel.
    void refundGoesBackWhereThePaymentCameFrom_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("product");
        QTest::newRow("product, alipay") << "alipay" << true;
        QTest::newRow("product, wechat") << "wechat" << true;
        QTest::newRow("service, alipay") << "alipay" << false;
        QTest::newRow("service, wechat") << "wechat" << false;
        QTest::newRow("product, voucher") << "" << true;
    }
    void refundGoesBackWhereThePaymentCameFrom() {
        QFETCH(QString, channel);
        QFETCH(bool, product);
        Payments p;
        QVERIFY(p.listening);
        QString orderId = product ? kUnpaidProduct : kUnpaidService;
        qint64 amount = product ? 1290 : 1500;
        if (channel.isEmpty()) {
            const QVariantMap submitted =
                p.m.post("orders/submit",
                         {{"userId", "10001"},
                          {"villageId", "102"},
                          {"remark", ""},
                          {"deliveryAddressId", "5003"},
                          {"cardId", "8103"},
                          {"isWallet", "0"},
                          {"products", QVariantList{QVariantMap{{"productId", "p1005"},
                                                                {"activitiesId", ""},
                                                                {"productSpecificationsCode", "p1005-1"},
                                                                {"quantity", "1"}}}}},
                         {}, true);
            orderId = submitted.value("data").toMap().value("orderId").toString();
            amount = 0;
        } else {
            const QVariantMap data = p.sign(channel, product, orderId);
            if (channel == QLatin1String("alipay"))
                QCOMPARE(Payments::payAlipay(product
                                                 ? data.value("sign2").toMap().value("payOrderUrl").toString()
                                                 : data.value("sign").toString()),
                         QStringLiteral("9000"));
            else
                QCOMPARE(p.payWeChat(product ? data.value("result").toMap() : data), 0);
        }
        QCOMPARE(p.state(orderId, product), product ? QStringLiteral("A") : QStringLiteral("1"));

        QVariantMap record;
        if (product) {
            QCOMPARE(p.m.post("common/order/o2o/refund", {{"orderId", orderId}, {"remark", ""}})
                         .value("code")
                         .toInt(),
                     200);
            record = p.m.post("common/order/view/refund", {{"orderId", orderId}})
                         .value("data")
                         .toList()
                         .value(0)
                         .toMap();
            QCOMPARE(record.value("actualAmount").toLongLong(), amount);
        } else {
            QCOMPARE(p.m.post("ci/service/refund/apply", {{"orderId", orderId}, {"buyerMsg", ""}})
                         .value("code")
                         .toInt(),
                     200);
            record = p.m.post("ci/service/refund/view", {{"orderId", orderId}}).value("data").toMap();
            QCOMPARE(record.value("refundAmount").toLongLong(), amount);
        }
        QCOMPARE(record.value("payChannel").toString(), channel);
    }

    // Payments the mall did not sign as they come are refused and pay nothing.
    void foreignPaymentsAreRefused() {
        Payments p;
        QVERIFY(p.listening);
        const QString orderString =
            p.sign("alipay", true, kUnpaidProduct).value("sign2").toMap().value("payOrderUrl").toString();
        QString cheaper = orderString;
        cheaper.replace(QStringLiteral("total_amount=\"12.90\""), QStringLiteral("total_amount=\"0.01\""));
        QVERIFY(cheaper != orderString);
        QCOMPARE(Payments::payAlipay(cheaper), QStringLiteral("4000"));
        QCOMPARE(Payments::payAlipay(QStringLiteral("out_trade_no=\"P00\"")), QStringLiteral("4000"));
        // Signed for Alipay, paid through WeChat.
        QVariantMap asWeChat{{"prepayid", orderString.section("out_trade_no=\"", 1).section('"', 0, 0)}};
        QCOMPARE(p.payWeChat(asWeChat), -1);
        QVariantMap request = p.sign("wechat", false, kUnpaidService);
        request.insert("sign", "0000");
        QCOMPARE(p.payWeChat(request), -1);
        QCOMPARE(p.state(kUnpaidProduct, true), QStringLiteral("W"));
        QCOMPARE(p.state(kUnpaidService, false), QStringLiteral("14"));
    }

    // A service that cannot be reached, drops the connection, answers garbage or stays silent is a
    // failed payment and pays nothing; a late answer still counts.
    void serviceMisbehaves_data() {
        QTest::addColumn<SimResponse::Mode>("mode");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("late") << SimResponse::Mode::Normal << 300 << true;
        QTest::newRow("silent") << SimResponse::Mode::Silent << 0 << true;
        QTest::newRow("dropping") << SimResponse::Mode::Drop << 0 << true;
        QTest::newRow("garbage") << SimResponse::Mode::Garbage << 0 << true;
        QTest::newRow("not listening") << SimResponse::Mode::Normal << 0 << false;
    }
    void serviceMisbehaves() {
        QFETCH(SimResponse::Mode, mode);
        QFETCH(int, delayMs);
        QFETCH(bool, reachable);
        Payments p;
        QVERIFY(p.listening);
        const QVariantMap product = p.sign("alipay", true, kUnpaidProduct);
        const QVariantMap service = p.sign("wechat", false, kUnpaidService);
        p.service.setMisbehaviour(mode, delayMs);
        // The service's 20 s of silence in 1 s.
        Timer::setRate(20);
        Timer::setAnswerRate(20);
        if (!reachable) {
            // A port of loopback where nothing listens any more.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            qputenv(PaymentService::EnvironmentVariable, QByteArray("127.0.0.1:") + QByteArray::number(port));
        }
        const bool paid = mode == SimResponse::Mode::Normal && reachable;
        QCOMPARE(Payments::payAlipay(product.value("sign2").toMap().value("payOrderUrl").toString()),
                 paid ? QStringLiteral("9000") : QStringLiteral("6002"));
        QCOMPARE(p.payWeChat(service), paid ? 0 : -1);
        QCOMPARE(p.state(kUnpaidProduct, true), paid ? QStringLiteral("A") : QStringLiteral("W"));
        QCOMPARE(p.state(kUnpaidService, false), paid ? QStringLiteral("1") : QStringLiteral("14"));
    }

    // Only a service on loopback is used: any other address is no service, and the payment fails
    // without anything sent.
    void onlyLoopbackServices() {
        Payments p;
        QVERIFY(p.listening);
        const QString orderString =
            p.sign("alipay", true, kUnpaidProduct).value("sign2").toMap().value("payOrderUrl").toString();
        const QByteArray port = QByteArray::number(p.service.port());
        for (const QByteArray& named : QByteArrayList{"0.0.0.0:" + port, "ftp://127.0.0.1:" + port}) {
            qputenv(PaymentService::EnvironmentVariable, named);
            QVERIFY(!PaymentService::address().isValid());
            QCOMPARE(Payments::payAlipay(orderString), QStringLiteral("6002"));
        }
        QVERIFY(p.service.requests().isEmpty());
        qputenv(PaymentService::EnvironmentVariable, "http://127.0.0.1:" + port);
        QCOMPARE(Payments::payAlipay(orderString), QStringLiteral("9000"));
    }
};
} // namespace

NW_TEST(DemoMallPaymentTest)
#include "DemoMallPaymentTest.moc"
