/*
 * Exercises both ways a payment result comes back to the running app. For WeChat, PVAppDelegatePay
 * sends the request through WeChatLink and stores a callback in the delegate, and onResp later
 * hands the outcome to that callback. For Alipay, the delegate parses a return URL and the outcome
 * is seen as a posted notification. These objects are shared by the whole process, so the tests
 * depend on the reset before each run and on storing a callback before a response is delivered.
 */
#include "app/AppDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/WeChatLink.h"
#include "platform/services/WeChatResponse.h"
#include "shell/PVAppDelegatePay.h"
#include "support/TestSupport.h"

#include <QTest>

// QTest::addColumn and QFETCH carry values through the meta-type system, which must know this enum
// for the `kind` column of the responses table.
Q_DECLARE_METATYPE(WeChatResponse::Kind)

// The application delegate's side of WeChat Pay: the request it sends from the server's fields,
// and what each response of the WeChat link does.
class PaymentReturnTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before each data row as well, which the checks for exactly one pay request
    // and for no stored callback count on.
    void init() { TestSupport::freshState(); }

    void payRequestFromTheServersFields_data() {
        QTest::addColumn<QVariant>("timestamp");
        QTest::addColumn<quint32>("sent");
        QTest::newRow("text") << QVariant("1765600000") << quint32(1765600000);
        QTest::newRow("number") << QVariant(1765600000) << quint32(1765600000);
        // One past the largest quint32: the value is held at 4294967295, where plain truncation
        // would give 0.
        QTest::newRow("beyond 32 bits") << QVariant("4294967296") << quint32(4294967295U);
        QTest::newRow("not a number") << QVariant("soon") << quint32(0);
        // An invalid QVariant makes the test leave the key out altogether, rather than send an
        // empty value.
        QTest::newRow("missing") << QVariant() << quint32(0);
    }
    void payRequestFromTheServersFields() {
        QFETCH(QVariant, timestamp);
        QFETCH(quint32, sent);
        // Registration has to come before the payment, since the link refuses a request from an
        // unregistered app.
        WeChatLink::shared()->registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
        // There is no app ID, partner or package here, so the values compared for those do not
        // come from the server's fields.
        QVariantMap fields{{"prepayid", "wx201"}, {"noncestr", "n0nce"}, {"sign", "S1GN"}, {"extra", "x"}};
        if (timestamp.isValid()) fields.insert("timestamp", timestamp);
        // This is an expectation too: QTest fails the test if the message never appears, so it has
        // to be set before the call.
        QTest::ignoreMessage(QtInfoMsg, "+++++ 微信支付发起在这里+++++");
        QVERIFY(PVAppDelegatePay::sendPay_demoWith(fields));
        QCOMPARE(WeChatLink::shared()->payRequests().size(), 1);
        const WeChatPayRequest request = WeChatLink::shared()->payRequests().first();
        QCOMPARE(request.openID, QStringLiteral("wx5e21d7f04c8b3a9e"));
        QCOMPARE(request.partnerId, QStringLiteral("1630582417"));
        QCOMPARE(request.prepayId, QStringLiteral("wx201"));
        QCOMPARE(request.nonceStr, QStringLiteral("n0nce"));
        QCOMPARE(request.timeStamp, sent);
        QCOMPARE(request.package, QStringLiteral("Sign=WXPay"));
        QCOMPARE(request.sign, QStringLiteral("S1GN"));
    }

    // The app is deliberately left unregistered. The start message is still expected, so it is
    // logged even for a request that is then refused, and the caller learns of the refusal from
    // the false return.
    void requestTheLinkRefusesIsReported() {
        QTest::ignoreMessage(QtInfoMsg, "+++++ 微信支付发起在这里+++++");
        QTest::ignoreMessage(QtInfoMsg, "WeChat link: pay request refused, the app is not registered");
        QVERIFY(!PVAppDelegatePay::sendPay_demoWith({{"prepayid", "wx201"}}));
    }

    void responses_data() {
        QTest::addColumn<WeChatResponse::Kind>("kind");
        QTest::addColumn<int>("errCode");
        QTest::addColumn<QVariantList>("results");
        QTest::addColumn<QString>("log");
        // Each result names the payment it answers.
        const auto state = [](bool paid) {
            return QVariantList{QVariantMap{{"payState", paid}, {"prepayid", "wx201"}}};
        };
        // Code 0 is the paid case; the empty log text means that no message is expected.
        QTest::newRow("paid") << WeChatResponse::Kind::Pay << 0 << state(true) << QString();
        QTest::newRow("cancelled") << WeChatResponse::Kind::Pay << -2 << state(false)
                                   << QStringLiteral("WeChat Pay failed: error code -2, 用户取消");
        QTest::newRow("failed") << WeChatResponse::Kind::Pay << -1 << state(false)
                                << QStringLiteral("WeChat Pay failed: error code -1, 用户取消");
        QTest::newRow("authorisation") << WeChatResponse::Kind::Auth << 0 << QVariantList()
                                       << QStringLiteral("WeChat authorisation response: code 0");
        // Carries the same -2 as the cancelled payment but expects no result, so the response's
        // kind decides whether the callback runs, not its code.
        QTest::newRow("message") << WeChatResponse::Kind::SendMessage << -2 << QVariantList()
                                 << QStringLiteral("WeChat message response: code -2");
    }
    void responses() {
        QFETCH(WeChatResponse::Kind, kind);
        QFETCH(int, errCode);
        QFETCH(QVariantList, results);
        QFETCH(QString, log);
        AppDelegate* delegate = AppDelegate::shared();
        QVariantList got;
        QVERIFY(!delegate->payOutResult());
        PVAppDelegatePay::getpayOutResultB([&got](const QVariant& result) { got << result; });
        QVERIFY(delegate->payOutResult()); // kept by the delegate until the next payment
        WeChatResponse response;
        response.kind = kind;
        response.errCode = errCode;
        response.errStr = QStringLiteral("用户取消");
        response.prepayId = QStringLiteral("wx201");
        if (!log.isEmpty()) QTest::ignoreMessage(QtInfoMsg, qPrintable(log));
        delegate->onResp(response);
        QCOMPARE(got, results);

        // Without a stored callback nothing is called, and nothing breaks.
        delegate->setPayOutResult({});
        // One ignoreMessage covers one message, so the second response needs its own.
        if (!log.isEmpty()) QTest::ignoreMessage(QtInfoMsg, qPrintable(log));
        delegate->onResp(response);
        QCOMPARE(got, results);
    }

    // Only Alipay's return (host "safepay") reaches the Alipay client; with no payment waiting,
    // its result is logged and posted as "aliPayAmount".
    void alipayReturnHosts_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QStringList>("posted"); // the result statuses posted
        QTest::newRow("safepay") << AlipayClient::resultURL("taVimo", AlipayClient::result("9000"))
                                 << QStringList{"9000"};
        QTest::newRow("safepay, failed")
            << AlipayClient::resultURL("taVimo", AlipayClient::result("4000")) << QStringList{"4000"};
        // The query claims status 9000, yet nothing is posted: the host decides, not the result in
        // the address.
        QTest::newRow("another host")
            << QUrl("taVimo://platformapi/startapp?resultStatus=9000") << QStringList();
        QTest::newRow("WeChat's return") << QUrl("wx5e21d7f04c8b3a9e://pay/?ret=0") << QStringList();
    }
    void alipayReturnHosts() {
        QFETCH(QUrl, url);
        QFETCH(QStringList, posted);
        QObject observer;
        QStringList got;
        NotificationCenter::defaultCenter()->addObserver(
            &observer, "aliPayAmount",
            [&got](const Notification& n) { got << n.object.toMap().value("resultStatus").toString(); });
        AppDelegate::shared()->parse(url, UIApplication::shared());
        // Compared straight after parse without running the event loop, so the notification has to
        // be posted during the call.
        QCOMPARE(got, posted);
    }

    // The callback stays stored after a payment, until the next one replaces it.
    void callbackStaysUntilReplaced() {
        AppDelegate* delegate = AppDelegate::shared();
        int first = 0;
        int second = 0;
        PVAppDelegatePay::getpayOutResultB([&first](const QVariant&) { ++first; });
        WeChatResponse paid;
        // The response keeps its default fields, which must count as a payment for the callback to
        // run; only calls are counted.
        delegate->onResp(paid);
        delegate->onResp(paid);
        QCOMPARE(first, 2);
        PVAppDelegatePay::getpayOutResultB([&second](const QVariant&) { ++second; });
        delegate->onResp(paid);
        // Still 2 after the third response: the new callback replaces the old one and is not added
        // beside it.
        QCOMPARE(first, 2);
        QCOMPARE(second, 1);
    }
};

NW_TEST(PaymentReturnTest)
#include "PaymentReturnTest.moc"
