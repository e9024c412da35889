#include "CheckoutFixture.h"
#include "DemoDrawer.h"
#include "ShopCarFixture.h"
#include "account/ActInDoubt.h"
#include "account/HudRecorder.h"
#include "mall/order/LSCartCount.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/payOrderViewController.h"
#include "sim/mall/DemoMallServer.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace ShopCarTest;
using CheckoutTest::Checkout;

namespace {
// A change the resident makes from another device: a JSON post to the demo mall; its reply's code.
int postElsewhere(DemoMallServer* mall, const QString& path, const QVariantMap& body) {
    QNetworkAccessManager network;
    QNetworkRequest request(mall->url(mall->fullPath(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.post(request, QJsonDocument::fromVariant(body).toJson());
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000)) return -1;
    reply->deleteLater();
    return QJsonDocument::fromJson(reply->readAll()).toVariant().toMap().value("code").toInt();
}
} // namespace

// demo checks 社区超市 out of the cart in the sandbox with the first coupon, submits, and finds the
// order unpaid in the product order list with the server's amount; the cart count falls.
class CheckoutDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoChecksOutTheSupermarket() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Stack& stack = *demo.stack;
        LSCartButton badge;
        Mall_ShopCarViewController* cart = demo.openCart();
        if (!cart) return;
        QCOMPARE(badge.badgeValue(), QStringLiteral("5"));

        // 社区超市's chosen lines (apples 2 × 12.90, tissues 19.90, the orange at 9.90): ￥55.60 and
        // the ￥5.00 fee; the first coupon, 8.5折 of goods and fee, takes ￥9.09.
        tap(footer(cart, 1)->payOrDeleBtn());
        auto* page = qobject_cast<LSCurrentBuyViewController*>(stack.top());
        QVERIFY(page);
        QTRY_COMPARE(page->stampsList().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->addressMessDic().value("consignee").toString(), QStringLiteral("陈明"));
        QCOMPARE(Checkout::summary(page)->yunFeiLable()->text(), QStringLiteral("￥5.00"));
        QCOMPARE(Checkout::summary(page)->cardNameLable()->text(), QStringLiteral("优惠券已抵扣9.09元"));
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("51.51元"));

        tap(page->normalPayBtn());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        QCOMPARE(sheet->moneyLable()->text(), QStringLiteral("￥51.51"));
        QCOMPARE(badge.badgeValue(), QStringLiteral("1"));
        const QString orderId = sheet->orderMessDic().value("orderId").toString();
        QVERIFY(!orderId.isEmpty());
        // Closed without paying (a touch on the dimmed background): the order list.
        QTest::mouseClick(sheet->view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));

        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(stack.top()));
        auto* list = qobject_cast<Mall_orderListViewController*>(stack.top());
        QTRY_VERIFY(!list->orderList().isEmpty());
        const QVariantMap newest = list->orderList().first().toMap();
        QCOMPARE(newest.value("orderId").toString(), orderId);
        QCOMPARE(newest.value("payAmount").toInt(), 5151);
        QCOMPARE(newest.value("sumNumber").toInt(), 4);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(OrderTest::labelText(list->mTableView()->cellForRowAtIndexPath({0, 0}), "orderStatus"),
                 QStringLiteral("待付款"));

        // The cart keeps only the apples of 5 kg that were not chosen.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        stack.nav->popToViewController(cart, false);
        QTRY_COMPARE(cart->mallListArray().size(), 3);
        QTRY_COMPARE(cart->mallListArray().at(1)->goodsArray.size(), 1);
        QCOMPARE(badge.badgeValue(), QStringLiteral("1"));
    }

    // The second try after a submission that made no order: the page re-reads the server instead
    // of guessing. "stock": the tissues sold out meanwhile ("checkMsg", no order); "coupon": the
    // applied coupon was used by another order meanwhile. (An order made while its answer was lost
    // is productCheckoutInDoubt's.)
    void secondTriesAfterSubmitting_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("couponsAfter");
        QTest::addColumn<QString>("toPay");
        QTest::addColumn<int>("orders");
        QTest::newRow("stock short") << "stock"
                                     << "5" << 3 << "51.51元" << 0;
        QTest::newRow("coupon used meanwhile") << "coupon"
                                               << "5" << 2 << "60.60元" << 0;
    }
    void secondTriesAfterSubmitting() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, badge);
        QFETCH(int, couponsAfter);
        QFETCH(QString, toPay);
        QFETCH(int, orders);
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        auto* mall = static_cast<DemoMallServer*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        const QString submitPath = mall->fullPath(LSCurrentBuyViewController::kSubmitPath);
        Stack& stack = *demo.stack;
        LSCartButton badgeButton;
        LSCurrentBuyViewController* page = demo.checkOutSupermarket();
        if (!page) return;
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("51.51元"));

        if (meanwhile == QLatin1String("stock")) mall->mall().changeStock("p1005", "p1005-1", -200);
        if (meanwhile == QLatin1String("coupon")) {
            // Another order (from another device) uses the 8.5折 coupon first.
            const QVariantMap other{
                {"userId", "10001"},
                {"villageId", "101"},
                {"deliveryAddressId", "5001"},
                {"cardId", "8101"},
                {"products",
                 QVariantList{QVariantMap{
                     {"productId", "p1005"}, {"productSpecificationsCode", "p1005-1"}, {"quantity", "1"}}}}};
            QCOMPARE(postElsewhere(mall, LSCurrentBuyViewController::kSubmitPath, other), 200);
        }
        const int submitsBefore = int(mall->requests(submitPath).size());
        HudRecorder hud;
        tap(page->normalPayBtn());

        if (meanwhile == QLatin1String("stock")) {
            QTRY_VERIFY(OrderTest::alert());
            QVERIFY(AccountTest::alertMessage().startsWith(QStringLiteral("抽纸库存不足")));
        }
        if (meanwhile == QLatin1String("coupon"))
            QTRY_COMPARE(hud.find(LSCurrentBuyViewController::kCouponUnusable).kind,
                         ProgressHUD::Kind::Error);
        QCOMPARE(mall->requests(submitPath).size(), submitsBefore + 1);
        QVERIFY(!qobject_cast<payOrderViewController*>(page->presentedViewController())); // no order to pay
        // The page and the badge show the server's state again.
        QTRY_COMPARE(page->stampsList().size(), couponsAfter);
        QTRY_COMPARE(page->shiFuLable()->text(), toPay);
        if (couponsAfter == 2)
            QVERIFY(Checkout::summary(page)->cardNameLable()->text() != QStringLiteral("优惠券已抵扣9.09元"));
        QTRY_COMPARE(badgeButton.badgeValue(), badge);
        if (OrderTest::alert()) QVERIFY(OrderTest::alert()->pressButton(QStringLiteral("取消")));

        // The product order list holds the one order that was made, if any.
        auto* list = new Mall_orderListViewController;
        list->setType_order(0);
        stack.nav->pushViewController(list, false);
        QTRY_VERIFY(!list->orderList().isEmpty());
        int made = 0;
        for (const QVariant& order : list->orderList())
            made += order.toMap().value("payAmount").toInt() == 5151 ? 1 : 0;
        QCOMPARE(made, orders);
    }

    // 确认订单 of 社区超市's chosen cart lines, or of one 黄冠梨 bought at once (立即购买), with the
    // first coupon applied, whose 提交订单 the server makes while its answer is lost, or whose wait
    // the resident cancels once the order is made or before the server has it. The page reads demo's
    // product orders in progress again and goes on to the one made (its pay sheet, at the amount the
    // coupon left), told no failure; a second 提交订单 meanwhile waits for that read and sends
    // nothing. With none made the page stays, and the next 提交订单 orders once.
    void productCheckoutInDoubt_data() {
        QTest::addColumn<bool>("fromCart");
        QTest::addColumn<QString>("how"); // "lost", "cancelled after", "cancelled before"
        for (const bool fromCart : {true, false}) {
            const char* road = fromCart ? "from the cart" : "立即购买";
            QTest::addRow("%s: answer lost", road) << fromCart << "lost";
            QTest::addRow("%s: cancelled once made", road) << fromCart << "cancelled after";
            QTest::addRow("%s: cancelled before the server had it", road) << fromCart << "cancelled before";
        }
    }
    void productCheckoutInDoubt() {
        QFETCH(bool, fromCart);
        QFETCH(QString, how);
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        LSCurrentBuyViewController* page = nullptr;
        if (fromCart) {
            page = demo.checkOutSupermarket();
        } else {
            page = new LSCurrentBuyViewController;
            page->setProducts({QVariantMap{{"productId", "p1006"},
                                           {"productName", "黄冠梨"},
                                           {"mobileUrl", ""},
                                           {"productPrice", 890},
                                           {"productQuantity", 1},
                                           {"activitiesId", ""},
                                           {"productSpecificationsCode", "p1006-1"},
                                           {"productSpecificationsGroupName", ""}}});
            page->setOrderPrice(Money::fen(890));
            page->setIsZxLimit(true);
            demo.stack->push(page);
            QTRY_VERIFY(!page->stampsList().isEmpty() && !page->addressMessDic().isEmpty());
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        if (!page) QFAIL("the order confirmation did not open");
        // What the order comes to with the coupon: ￥51.51 of ￥60.60, ￥11.82 of ￥13.90.
        const QString toPay = fromCart ? QStringLiteral("51.51元") : QStringLiteral("11.82元");
        QCOMPARE(page->shiFuLable()->text(), toPay);
        auto* mallApi = static_cast<DemoMallServer*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        const QString submitPath = LSCurrentBuyViewController::kSubmitPath;
        const QString ordersPath = QStringLiteral("productOrders");
        const auto sent = [&](const QString& path) { return mallApi->requestsTo(path).size(); };
        const qsizetype ordersBefore = sent(ordersPath);
        const bool made = how != QLatin1String("cancelled before");
        if (how == QLatin1String("lost"))
            mallApi->setAfterHandling(mallApi->fullPath(submitPath), SimResponse::Mode::Drop, 0, 1);
        else
            ActInDoubt::hold(*mallApi, submitPath, made);
        // The orders before the submission go through; the read after it is kept back.
        mallApi->setAfterHandling(mallApi->fullPath(ordersPath), SimResponse::Mode::Held, 0, 2);
        HudRecorder hud;
        TestSupport::doubleTap(page->normalPayBtn());
        QTRY_COMPARE(sent(ordersPath), ordersBefore + 1);
        QCOMPARE(mallApi->releaseHeld(), 1);
        if (how != QLatin1String("lost")) ActInDoubt::cancel(*mallApi, submitPath, 1);
        QTRY_COMPARE(sent(ordersPath), ordersBefore + 2);
        // A tap while the orders are read again waits for them.
        TestSupport::doubleTap(page->normalPayBtn());
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(mallApi->releaseHeld(), 1);
        QCOMPARE(sent(submitPath), 1);
        if (!made) {
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QVERIFY(!page->presentedViewController());
            QCOMPARE(demo.stack->top(), static_cast<ViewController*>(page));
            QCOMPARE(page->shiFuLable()->text(), toPay);
            TestSupport::doubleTap(page->normalPayBtn());
            QTRY_COMPARE(sent(submitPath), 2);
        }
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        QCOMPARE(sheet->moneyLable()->text(), QStringLiteral("￥") + toPay.chopped(1));
        QVERIFY(!sheet->orderMessDic().value("orderId").toString().isEmpty());
        QVERIFY(!ActInDoubt::toldFailure(hud));
        if (fromCart) QTRY_COMPARE(LSCartCount::stored(), 1); // the chosen lines left the cart once
        const QString orderId = sheet->orderMessDic().value("orderId").toString();
        // One order: nothing more goes out, however the page is tapped.
        page->payAction();
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QCOMPARE(sent(submitPath), made ? 1 : 2);
        // demo's orders in progress hold it once, the coupon taken off its amount.
        auto* list = new Mall_orderListViewController;
        list->setType_order(0);
        demo.stack->nav->pushViewController(list, false);
        QTRY_VERIFY(!list->orderList().isEmpty());
        int listed = 0;
        for (const QVariant& order : list->orderList()) {
            if (order.toMap().value("orderId").toString() != orderId) continue;
            ++listed;
            QCOMPARE(Money::fromFen(order.toMap().value("payAmount")).yuanText() + QStringLiteral("元"), toPay);
        }
        QCOMPARE(listed, 1);
    }

    // The chosen address edited or deleted elsewhere while the address list is open: back on the
    // page, the address is read again, and the order goes to an address the list holds.
    void anAddressChangedMeanwhileIsReadAgain_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("change");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("consignee");
        QTest::newRow("edited") << "delivery/address/update/one"
                                << QVariantMap{{"id", "5001"}, {"consignee", "陈明明"}} << "5001"
                                << "陈明明";
        QTest::newRow("deleted") << "delivery/address/delete/one" << QVariantMap{{"id", "5001"}} << "5002"
                                 << "林小雨";
    }
    void anAddressChangedMeanwhileIsReadAgain() {
        QFETCH(QString, path);
        QFETCH(QVariantMap, change);
        QFETCH(QString, id);
        QFETCH(QString, consignee);
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        auto* mall = static_cast<DemoMallServer*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        Stack& stack = *demo.stack;
        LSCurrentBuyViewController* page = demo.checkOutSupermarket();
        if (!page) return;
        QCOMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("5001"));

        tapRow(page->tableView(), 0, 0);
        QTRY_VERIFY(qobject_cast<O2O_addressListViewController*>(stack.top()));
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QCOMPARE(postElsewhere(mall, path, change), 200);
        stack.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(stack.top(), static_cast<ViewController*>(page));
        QTRY_COMPARE(page->addressMessDic().value("consignee").toString(), consignee);
        QCOMPARE(page->addressMessDic().value("id").toString(), id);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        const QString submitPath = mall->fullPath(LSCurrentBuyViewController::kSubmitPath);
        tap(page->normalPayBtn());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        QCOMPARE(mall->requests(submitPath).size(), 1);
        QCOMPARE(mall->requests(submitPath).first().formOrJsonField("deliveryAddressId"), id);
    }
};

NW_TEST(CheckoutDemoMallTest)
#include "CheckoutDemoMallTest.moc"
