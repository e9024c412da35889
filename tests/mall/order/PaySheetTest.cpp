/*
 * Drives the pay sheet through its buttons against a mall API server on loopback and stand-alone
 * payment clients. Each test builds a PaySheet fixture, scripts the server's reply and usually the
 * payment app's next result, opens the sheet over the root page and taps. It then checks what
 * reached the server, what was handed to AlipayClient or WeChatLink, which status texts the HUD
 * recorder holds and which page is on top. Replies and results have to be scripted before the pay
 * tap, since they are consumed while the sheet is paying.
 */
#include "OrderFixture.h"
#include "PaymentApps.h"
#include "account/HudRecorder.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/payOrderViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/services/AlipayClient.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <memory>

using namespace OrderTest;

namespace {
using Sheet = payOrderViewController;

// The two kinds carry their id differently: a product order has a text "orderId", a service order
// a numeric "id". Both have to reach the server as a text field "orderId", so 6002 is expected
// there as "6002". "payAmount" is in fen, so 2125 stands for 21.25 yuan.
const QVariantMap kProductOrder{{"orderId", "2026121390001"}, {"payAmount", 2125}};
const QVariantMap kServiceOrder{{"id", 6002}, {"payAmount", 12400}};

// Only the prepay id varies, because it is the field the tests compare to see which request was
// handed to WeChat.
QVariantMap payRequest(const QString& prepayId) {
    return {{"prepayid", prepayId}, {"noncestr", "n0nce"}, {"timestamp", "1765600000"}, {"sign", "S1GN"}};
}

// "pay/interface"'s "data" for a channel and kind, each member that the other kinds read holding
// a decoy, so that a sheet that reads the wrong member pays the wrong thing.
QVariantMap signedData(const QString& channel, bool product) {
    // For Alipay a service order's string is the top-level "sign" and a product order's is
    // "payOrderUrl" inside "sign2". With product true, "sign" holds DECOY and "sign2" leads to
    // ORDER-PRODUCT.
    if (channel == Sheet::kAlipay)
        return {{"sign", product ? "DECOY" : "ORDER-SERVICE"},
                {"sign2", QVariantMap{{"payOrderUrl", product ? "ORDER-PRODUCT" : "DECOY"}}}};
    // For WeChat a service order's request is spread over the top level of the data, while a
    // product order's is nested under "result". Both places hold a complete request, so reading
    // the wrong one would still start a payment, and only the prepay id DECOY gives it away.
    QVariantMap data = payRequest(product ? "DECOY" : "PREPAY-SERVICE");
    data.insert("result", payRequest(product ? "PREPAY-PRODUCT" : "DECOY"));
    return data;
}

// The pay sheet over a page of the mall, demo (10001) logged in, with the mall API server on
// loopback and the payment apps' return path of the app.
struct PaySheet {
    // Members are built in the order declared and destroyed in reverse, so the server is up before
    // the pages exist and outlives them.
    SimFixture mall{EndpointTable::Server::MallApi, std::make_unique<MallApiServerSim>()};
    PaymentApps apps;
    std::unique_ptr<Stack> stack;
    HudRecorder hud;

    // The page stack is held by pointer because it must be built after the login and the village
    // are set; a plain member would already exist before this body runs.
    PaySheet() {
        Timer::setRate(50);
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        stack = std::make_unique<Stack>();
    }
    // The cast holds because the member above was made with a MallApiServerSim.
    MallApiServerSim& server() const { return static_cast<MallApiServerSim&>(mall.server()); }
    // The sheet is presented over this root page. The tests see that the sheet has closed when
    // this page no longer presents anything, and they don't use the sheet pointer after that.
    ViewController* opener() const { return stack->nav->viewControllers().first(); }

    // An empty closePayVC, which is also what passing nullptr gives, is not set at all, so the
    // sheet then closes by its own route to the order list. A callback is set before showView(),
    // so it is in place as soon as the sheet is up.
    Sheet* open(const QVariantMap& order, bool product, std::function<void()> closePayVC = {}) {
        auto* sheet = new Sheet;
        if (closePayVC) sheet->setClosePayVC(std::move(closePayVC));
        sheet->showView(opener(), order, product);
        return sheet;
    }
    // Chooses the channel and taps the pay button.
    void pay(Sheet* sheet, const QString& channel) {
        // The channel comes first because the pay button signs for whichever channel is chosen at
        // that moment. Tapping Alipay on a new sheet changes nothing, but the helper also has to
        // work on a sheet where another channel was chosen earlier.
        tap(channel == Sheet::kAlipay ? sheet->aplayBtn() : sheet->weichatBtn());
        tap(sheet->surePayBtn());
    }
    QList<SimRequest> signings() const { return server().requestsTo(Sheet::kPayInterfacePath); }
    // Gives null while another page is on top, so callers can wait on it until the order list has
    // arrived.
    Mall_orderListViewController* list() const {
        return qobject_cast<Mall_orderListViewController*>(stack->top());
    }
};
} // namespace

// The pay sheet: amount, channels, signing by channel and order kind, the payment apps' results,
// closing, and one payment at a time.
class PaySheetTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and every data row. The checks for exactly one
    // payment depend on it, as the payment clients are shared by the whole process.
    void init() { TestSupport::freshState(); }

    void amountAndChannels_data() {
        QTest::addColumn<QVariant>("payAmount");
        QTest::addColumn<QString>("shown");
        // Fen are shown as yuan with two decimals, whether the amount comes as a number or as
        // text: 1999 gives 19.99 and 1 gives 0.01.
        QTest::newRow("number") << QVariant(1999) << QStringLiteral("￥19.99");
        QTest::newRow("text") << QVariant("1999") << QStringLiteral("￥19.99");
        QTest::newRow("one fen") << QVariant(1) << QStringLiteral("￥0.01");
        QTest::newRow("missing") << QVariant() << QStringLiteral("￥0.00");
    }
    void amountAndChannels() {
        QFETCH(QVariant, payAmount);
        QFETCH(QString, shown);
        PaySheet f;
        QVariantMap order = kProductOrder;
        // An invalid variant stands for an order without the key, so the key is removed rather
        // than sent with a null value. The label must then read ￥0.00.
        if (payAmount.isValid())
            order.insert("payAmount", payAmount);
        else
            order.remove("payAmount");
        Sheet* sheet = f.open(order, true);
        QCOMPARE(f.opener()->presentedViewController(), static_cast<ViewController*>(sheet));
        QCOMPARE(sheet->modalPresentationStyle(), ViewController::ModalPresentationStyle::OverCurrentContext);
        QCOMPARE(sheet->modalTransitionStyle(), ViewController::ModalTransitionStyle::CrossDissolve);
        QCOMPARE(sheet->fatherVC(), f.opener());
        QCOMPARE(sheet->moneyLable()->text(), shown);
        // Alipay is chosen at first; each channel button chooses its own channel.
        const auto chosen = [sheet] {
            // Reading both buttons as a pair makes each comparison prove that one is chosen and
            // the other is not.
            return std::pair(Sheet::isChosen(sheet->aplayBtn()), Sheet::isChosen(sheet->weichatBtn()));
        };
        QCOMPARE(sheet->channelStr(), Sheet::kAlipay);
        QCOMPARE(chosen(), std::pair(true, false));
        tap(sheet->weichatBtn());
        QCOMPARE(sheet->channelStr(), Sheet::kWeChat);
        QCOMPARE(chosen(), std::pair(false, true));
        // A second tap on the chosen channel must not switch it off, which would leave the sheet
        // with no channel.
        tap(sheet->weichatBtn());
        QCOMPARE(chosen(), std::pair(false, true));
        tap(sheet->aplayBtn());
        QCOMPARE(sheet->channelStr(), Sheet::kAlipay);
        QCOMPARE(chosen(), std::pair(true, false));
        // Choosing a channel sends nothing; signing waits for the pay button.
        QVERIFY(f.signings().isEmpty());
    }

    // The fields sent to "pay/interface" and the member of its reply that the payment app gets.
    void signingByChannelAndKind_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("product");
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("paid"); // the order string or the prepay id handed over
        // The rows cross both channels with both kinds. "paid" names the one value in signedData()
        // that is not a decoy for that combination.
        QTest::newRow("alipay, service") << Sheet::kAlipay << false << "6002"
                                         << "ORDER-SERVICE";
        QTest::newRow("alipay, product") << Sheet::kAlipay << true << "2026121390001"
                                         << "ORDER-PRODUCT";
        QTest::newRow("wechat, service") << Sheet::kWeChat << false << "6002"
                                         << "PREPAY-SERVICE";
        QTest::newRow("wechat, product") << Sheet::kWeChat << true << "2026121390001"
                                         << "PREPAY-PRODUCT";
    }
    void signingByChannelAndKind() {
        QFETCH(QString, channel);
        QFETCH(bool, product);
        QFETCH(QString, orderId);
        QFETCH(QString, paid);
        PaySheet f;
        f.server().setPayload(Sheet::kPayInterfacePath, signedData(channel, product));
        Sheet* sheet = f.open(product ? kProductOrder : kServiceOrder, product);
        f.pay(sheet, channel);
        // Read straight after the tap with no waiting, so the tap itself has to raise the flag,
        // before the reply arrives.
        QVERIFY(sheet->isPaying());
        QTRY_COMPARE(f.signings().size(), 1);
        const QVariantMap sent = f.signings().first().form;
        // The whole form is compared, so an extra field fails the test just as a missing one does.
        QCOMPARE(sent, (QVariantMap{{"orderId", orderId},
                                    {"channel", channel},
                                    {"orderType", product ? "ebusiness" : "service"}}));
        QCOMPARE(f.hud.find(QStringLiteral("请稍后...")).kind, ProgressHUD::Kind::Busy);
        // No result is scripted here, so the clients' default result has to close the sheet. Once
        // it has closed, the handover is over and the counts below need no waiting.
        QTRY_VERIFY(!f.opener()->presentedViewController());
        if (channel == Sheet::kAlipay) {
            QCOMPARE(AlipayClient::shared()->payments().size(), 1);
            QCOMPARE(AlipayClient::shared()->payments().first().orderString, paid);
            // The scheme is how Alipay finds its way back to this app after the payment.
            QCOMPARE(AlipayClient::shared()->payments().first().scheme, QStringLiteral("taVimo"));
            QVERIFY(WeChatLink::shared()->payRequests().isEmpty());
        } else {
            QCOMPARE(WeChatLink::shared()->payRequests().size(), 1);
            QCOMPARE(WeChatLink::shared()->payRequests().first().prepayId, paid);
            QVERIFY(AlipayClient::shared()->payments().isEmpty());
        }
    }

    // Every result shows its text and closes the sheet to the order list of the order's kind, or
    // calls the opener back instead.
    void resultsCloseTheSheet_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("product");
        QTest::addColumn<QVariant>("result"); // Alipay's resultStatus or WeChat's error code
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("callback");
        // Of the results listed, 9000 from Alipay and 0 from WeChat count as paid; the others all
        // lead to the same kNotPaid text. The rows also mix in both order kinds and the callback,
        // so each way of closing is met with both outcomes.
        QTest::newRow("alipay 9000") << Sheet::kAlipay << true << QVariant("9000") << true << false;
        QTest::newRow("alipay 6001, service")
            << Sheet::kAlipay << false << QVariant("6001") << false << false;
        QTest::newRow("alipay 8000, callback") << Sheet::kAlipay << true << QVariant("8000") << false << true;
        QTest::newRow("wechat paid, service, callback")
            << Sheet::kWeChat << false << QVariant(0) << true << true;
        QTest::newRow("wechat cancelled") << Sheet::kWeChat << true << QVariant(-2) << false << false;
        QTest::newRow("wechat failed, service") << Sheet::kWeChat << false << QVariant(-1) << false << false;
    }
    void resultsCloseTheSheet() {
        QFETCH(QString, channel);
        QFETCH(bool, product);
        QFETCH(QVariant, result);
        QFETCH(bool, paid);
        QFETCH(bool, callback);
        PaySheet f;
        f.server().setPayload(Sheet::kPayInterfacePath, signedData(channel, product));
        // The result has to be in place before pay(), because the client gives it as soon as it is
        // handed the signed order.
        if (channel == Sheet::kAlipay)
            AlipayClient::shared()->setNextResult(AlipayClient::result(result.toString()));
        else
            WeChatLink::shared()->setNextPayResult(result.toInt());
        int calls = 0;
        Sheet* sheet = f.open(product ? kProductOrder : kServiceOrder, product,
                              callback ? std::function<void()>([&calls] { ++calls; }) : nullptr);
        f.pay(sheet, channel);
        QTRY_VERIFY(!f.opener()->presentedViewController());
        // The opposite text is checked as well, so a sheet that showed both would fail.
        QVERIFY(f.hud.statuses.contains(paid ? Sheet::kPaid : Sheet::kNotPaid));
        QVERIFY(!f.hud.statuses.contains(paid ? Sheet::kNotPaid : Sheet::kPaid));
        // With a callback the sheet leaves navigation to its opener: the callback runs exactly
        // once and the stack keeps its single root page.
        QCOMPARE(calls, callback ? 1 : 0);
        if (callback) {
            QCOMPARE(f.stack->nav->viewControllers().size(), 1);
            return;
        }
        QTRY_VERIFY(f.list());
        // The list opens on the kind that was paid: 0 for product orders, 1 for service orders.
        QCOMPARE(f.list()->type_order(), product ? 0 : 1);
    }

    // A touch on the dimmed background closes the sheet without paying; one on the panel does not.
    void backgroundCloses_data() {
        QTest::addColumn<bool>("product");
        QTest::addColumn<bool>("callback");
        QTest::newRow("product order") << true << false;
        QTest::newRow("service order") << false << false;
        QTest::newRow("from the list") << true << true;
    }
    void backgroundCloses() {
        QFETCH(bool, product);
        QFETCH(bool, callback);
        PaySheet f;
        int calls = 0;
        Sheet* sheet = f.open(product ? kProductOrder : kServiceOrder, product,
                              callback ? std::function<void()>([&calls] { ++calls; }) : nullptr);
        QWidget* panel = sheet->panelView();
        // The point is in the middle of the panel just below its top edge, so it hits the panel
        // itself rather than a button. The tap on the amount label then shows that a touch on a
        // child doesn't fall through to the background either.
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(panel->width() / 2, 5));
        tap(sheet->moneyLable());
        QCOMPARE(f.opener()->presentedViewController(), static_cast<ViewController*>(sheet));
        // This point near the top left corner lies on the dimmed area outside the panel.
        QTest::mouseClick(sheet->view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
        QTRY_VERIFY(!f.opener()->presentedViewController());
        QVERIFY(f.signings().isEmpty());
        // Closing without paying takes the same two routes as a payment result: the callback if
        // there is one, otherwise the order list of that kind.
        QCOMPARE(calls, callback ? 1 : 0);
        if (callback) {
            QCOMPARE(f.stack->nav->viewControllers().size(), 1);
        } else {
            QTRY_VERIFY(f.list());
            QCOMPARE(f.list()->type_order(), product ? 0 : 1);
        }
    }

    // A refused or failed signing leaves the sheet open with the buttons working again.
    void signingFailures_data() {
        QTest::addColumn<SimResponse>("reply");
        QTest::addColumn<QString>("error"); // the busy indicator's error text; empty: the re-login alert
        QTest::newRow("refused") << SimResponse::json(QVariantMap{{"code", 300}, {"msg", "该订单无需支付"}})
                                 << QStringLiteral("该订单无需支付");
        // Code 400 brings up the re-login alert. Its text is the app's own, which the reply's
        // message "x" makes visible, whereas the refusal with code 300 shows the server's message.
        QTest::newRow("login taken over")
            << SimResponse::json(QVariantMap{{"code", 400}, {"msg", "x"}}) << QString();
        QTest::newRow("dropped") << SimResponse::drop() << QStringLiteral("网络异常，请稍后再试");
    }
    void signingFailures() {
        QFETCH(SimResponse, reply);
        QFETCH(QString, error);
        PaySheet f;
        f.server().setReply(Sheet::kPayInterfacePath, reply);
        Sheet* sheet = f.open(kServiceOrder, false);
        f.pay(sheet, Sheet::kAlipay);
        // The flag must fall again after a failure, otherwise the sheet would stay locked and the
        // second attempt below could not start.
        QTRY_VERIFY(!sheet->isPaying());
        if (error.isEmpty()) {
            QTRY_VERIFY(alert());
            QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
            // The alert is dismissed before the second attempt, so that the sheet is again what
            // the taps reach.
            QVERIFY(alert()->pressButton(QStringLiteral("取消")));
            QTRY_VERIFY(!alert());
        } else {
            QCOMPARE(f.hud.find(error).kind, ProgressHUD::Kind::Error);
        }
        QCOMPARE(f.opener()->presentedViewController(), static_cast<ViewController*>(sheet));
        QVERIFY(AlipayClient::shared()->payments().isEmpty());

        // The resident chooses again and pays.
        f.server().clearScript(Sheet::kPayInterfacePath);
        // The retry uses the other channel, which shows that the channel buttons work again as
        // well as the pay button.
        f.server().setPayload(Sheet::kPayInterfacePath, signedData(Sheet::kWeChat, false));
        WeChatLink::shared()->setNextPayResult(WeChatResponse::Success);
        f.pay(sheet, Sheet::kWeChat);
        QTRY_VERIFY(!f.opener()->presentedViewController());
        QCOMPARE(f.signings().last().form.value("channel").toString(), Sheet::kWeChat);
        QVERIFY(f.hud.statuses.contains(Sheet::kPaid));
    }

    // From the pay tap until the result the buttons do nothing, and only the first result counts:
    // a WeChat return that comes again after the sheet has gone changes nothing.
    void onePaymentAtATime() {
        PaySheet f;
        // The delay keeps the signing pending while the taps below are made. setReply() takes the
        // whole reply with its code, while setPayload() elsewhere takes only the data.
        f.server().setReply(
            Sheet::kPayInterfacePath,
            SimResponse::json(QVariantMap{{"code", 200}, {"data", signedData(Sheet::kWeChat, true)}})
                .withDelay(200));
        WeChatLink::shared()->setNextPayResult(WeChatResponse::Success);
        Sheet* sheet = f.open(kProductOrder, true);
        f.pay(sheet, Sheet::kWeChat);
        // Three ways to disturb the running payment: a second pay tap, a change of channel and the
        // other payment route. None may send a request or change the choice.
        tap(sheet->surePayBtn());
        tap(sheet->aplayBtn());
        sheet->mallPayAction();
        QCOMPARE(sheet->channelStr(), Sheet::kWeChat);
        QVERIFY(Sheet::isChosen(sheet->weichatBtn()));
        QTRY_VERIFY(!f.opener()->presentedViewController());
        QCOMPARE(f.signings().size(), 1);
        QVERIFY(f.server().requestsTo(Sheet::kPayAlipayPath).isEmpty());
        QCOMPARE(WeChatLink::shared()->payRequests().size(), 1);
        QTRY_VERIFY(f.list());
        // Counted once the list has arrived, so that a page pushed by a late result would show up.
        const int pages = int(f.stack->nav->viewControllers().size());

        int later = 0;
        QObject listening;
        // This separate listener counts the URLs that come in. Without waiting for both, the
        // unchanged page count might only mean that nothing had arrived yet. The local context
        // object ends the connection when the test returns.
        connect(UIApplication::shared(), &UIApplication::urlReceived, &listening, [&later] { ++later; });
        // One late success and one late failure: neither may add a second kPaid or a first
        // kNotPaid.
        for (int errCode : {0, -1})
            UIApplication::shared()->receiveURL(WeChatLink::payReturnURL(AppDelegate::kWeChatAppId, errCode),
                                                WeChatLink::SourceApplication);
        QTRY_COMPARE(later, 2);
        QCOMPARE(f.stack->nav->viewControllers().size(), pages);
        QCOMPARE(f.hud.statuses.count(Sheet::kPaid), 1);
        QCOMPARE(f.hud.statuses.count(Sheet::kNotPaid), 0);
    }

    // The second way to pay a product order with Alipay hands the text "payOrderUrl" over as the
    // order string.
    void mallPayActionPaysTheOrderString() {
        PaySheet f;
        f.server().setPayload(Sheet::kPayAlipayPath, QVariantMap{{"payOrderUrl", "ORDER-MALL"}});
        AlipayClient::shared()->setNextResult(AlipayClient::result(QStringLiteral("9000")));
        Sheet* sheet = f.open(kProductOrder, true);
        // Called directly because the pay button goes through "pay/interface"; this route has its
        // own path and sends the order id alone, without channel or order type.
        sheet->mallPayAction();
        QTRY_VERIFY(!f.opener()->presentedViewController());
        QCOMPARE(f.server().requestsTo(Sheet::kPayAlipayPath).first().form,
                 (QVariantMap{{"orderId", "2026121390001"}}));
        QCOMPARE(AlipayClient::shared()->payments().size(), 1);
        QCOMPARE(AlipayClient::shared()->payments().first().orderString, QStringLiteral("ORDER-MALL"));
        QVERIFY(f.hud.statuses.contains(Sheet::kPaid));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included after it.
NW_TEST(PaySheetTest)
#include "PaySheetTest.moc"
