#include "CheckoutFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/member/Mall_chooseCardViewController.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/O2O_editAddressViewController.h"
#include "mall/member/addressListCell.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/addressCell.h"
#include "mall/order/goodsCell.h"
#include "mall/order/payOrderViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>

using namespace CheckoutTest;

namespace {
const QString kBuyHoursPath = LSCurrentBuyViewController::kHoursPath;
const QString kBuySubmitPath = LSCurrentBuyViewController::kSubmitPath;

void submit(LSCurrentBuyViewController* page) {
    tap(page->normalPayBtn());
}
} // namespace

// The product order confirmation: its loads, rows, address and coupon choices and submission.
class CheckoutPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Opening: addresses and fee rule at once, the coupons after the fee; the default address and
    // the first coupon are applied; the rows show the lines.
    void opensWithAddressGoodsAndCoupon() {
        Checkout checkout;
        KeyboardManager::shared()->setEnabled(false);
        LSCurrentBuyViewController* page =
            checkout.open({line("p1", 2, 1000), line("p2", "1", 0, QString())}, 2000);
        QCOMPARE(page->title(), QStringLiteral("确认订单"));
        const QVariantMap fields =
            checkout.server().requestsTo(LSCurrentBuyViewController::kAddressPath).first().form;
        QCOMPARE(fields.value("userId").toString(), QStringLiteral("10001"));
        QCOMPARE(fields.value("villageId").toString(), QStringLiteral("101"));
        QCOMPARE(checkout.server()
                     .requestsTo(LSCurrentBuyViewController::kFreightPath)
                     .first()
                     .form.value("villageId"),
                 QVariant("101"));
        QCOMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("5001"));
        QCOMPARE(page->selectCardRow(), 0);

        auto* where = Checkout::row<addressCell>(page, 0, 0);
        QVERIFY(where && where->addressView()->isVisibleTo(where));
        QCOMPARE(where->userNameLable()->text(), QStringLiteral("陈明"));
        QCOMPARE(where->addressLable()->text(), QStringLiteral("栖木花园一期1栋1单元1101"));
        auto* goods = Checkout::row<goodsCell>(page, 1, 0);
        QVERIFY(goods);
        QCOMPARE(goods->goodsPriceLable()->text(), QStringLiteral("￥10.00"));
        QCOMPARE(goods->goodsBuyCountLable()->text(), QStringLiteral("数量:2"));
        QCOMPARE(goods->goodsGuiGeLable()->text(), QStringLiteral("2.5kg装"));
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("21.25元"));
        QVERIFY(KeyboardManager::shared()->isEnabled());
        checkout.stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!KeyboardManager::shared()->isEnabled());
    }

    // Another village chosen while a page covers the confirmation, before the old village's fee
    // rule came: that answer is dropped (no coupon is asked for the old village), and shown again
    // the page reads the new village's address, fee and coupons; nothing of the old one stays.
    void villageChangedWhileCovered() {
        Checkout checkout;
        const QString feePath = LSCurrentBuyViewController::kFreightPath;
        const QString addressPath = LSCurrentBuyViewController::kAddressPath;
        const QString couponPath = LSCurrentBuyViewController::kCouponPath;
        checkout.server().setAfterHandling(checkout.server().fullPath(feePath), SimResponse::Mode::Held, 0,
                                           1);
        auto* page = new LSCurrentBuyViewController;
        page->setProducts({line("p1", 2, 1000)});
        page->setOrderPrice(Money::fen(2000));
        checkout.stack->push(page);
        QTRY_COMPARE(checkout.requests(feePath), 1);
        QTRY_COMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("5001"));
        checkout.stack->push(new ViewController);
        chooseOtherVillage(checkout.server(), addressPath);
        checkout.setFreight(800, 5000);
        checkout.setCoupons({coupon(8201, 1, 9, 0)});
        QCOMPARE(checkout.server().releaseHeld(), 1);
        QVERIFY(mallRequestsSettled());
        QVERIFY(!page->feeKnown());
        QCOMPARE(checkout.requests(couponPath), 0);

        checkout.stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(checkout.requests(couponPath), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        for (const QString& path : {addressPath, feePath, couponPath}) {
            const QList<SimRequest> asked = checkout.server().requestsTo(path);
            QCOMPARE(asked.last().form.value("villageId").toString(), QStringLiteral("102"));
        }
        QCOMPARE(checkout.requests(addressPath), 2);
        QCOMPARE(checkout.requests(feePath), 2);
        QCOMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("6001"));
        QCOMPARE(page->allDressArr().size(), 1);
        QVERIFY(page->feeKnown());
        QCOMPARE(page->freightDic().value("freight").toInt(), 800);
        QCOMPARE(page->stampsList().size(), 1);
        QCOMPARE(page->stampsList().first().couponId().toInt(), 8201);
    }

    // The coupon reply's wallet is kept: with a wallet and no coupon the coupon button asks for
    // nothing again and opens nothing; with neither it asks for both again.
    void walletOfTheCouponReply() {
        Checkout checkout;
        const QString couponPath = LSCurrentBuyViewController::kCouponPath;
        const QVariantMap wallet{{"cashBalance", 1200}};
        checkout.server().setPayload(couponPath,
                                     QVariantMap{{"stampsList", QVariantList()}, {"wallet", wallet}});
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        QTRY_COMPARE(page->walletDic(), wallet);
        QCOMPARE(checkout.requests(couponPath), 1);
        tap(Checkout::summary(page)->chooseCardBtn());
        QVERIFY(mallRequestsSettled());
        QCOMPARE(checkout.requests(couponPath), 1);
        QCOMPARE(checkout.stack->top(), page);

        checkout.server().setPayload(couponPath,
                                     QVariantMap{{"stampsList", QVariantList()}, {"wallet", "none"}});
        page->getStampAndWallet();
        QTRY_COMPARE(checkout.requests(couponPath), 2);
        QTRY_VERIFY(page->walletDic().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(Checkout::summary(page)->chooseCardBtn());
        QTRY_COMPARE(checkout.requests(couponPath), 3);
    }

    // A fee call that fails leaves the fee unknown: no amount shows as if there were none, no
    // coupon is asked (their offer depends on the total), and "提交订单" or the coupon line asks for
    // the fee again instead of going on. With the fee the first coupon is applied, and the order
    // goes out at the amount shown.
    void unknownFeeHoldsTheOrder_data() {
        QTest::addColumn<bool>("byCoupons"); // the coupon line asks again, else "提交订单"
        QTest::newRow("提交订单") << false;
        QTest::newRow("coupon line") << true;
    }
    void unknownFeeHoldsTheOrder() {
        QFETCH(bool, byCoupons);
        Checkout checkout;
        const QString feePath = LSCurrentBuyViewController::kFreightPath;
        checkout.server().setReply(feePath, SimResponse::drop());
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000, true, false);
        QTRY_COMPARE(checkout.requests(feePath), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(checkout.requests(LSCurrentBuyViewController::kCouponPath), 0);
        QCOMPARE(Checkout::summary(page)->yunFeiLable()->text(), QStringLiteral("未知"));
        QCOMPARE(Checkout::summary(page)->cardNameLable()->text(), QStringLiteral("配送费未知"));
        QCOMPARE(Checkout::totals(page)->goodsMountLable()->text(), QStringLiteral("未知"));
        QCOMPARE(Checkout::totals(page)->shiFuMoneyLable()->text(), QStringLiteral("未知"));
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("未知"));

        auto askAgain = [&] {
            if (byCoupons)
                tap(Checkout::summary(page)->chooseCardBtn());
            else
                submit(page);
        };
        HudRecorder hud;
        askAgain();
        QTRY_COMPARE(checkout.requests(feePath), 2);
        QTRY_COMPARE(hud.find(QStringLiteral("网络异常，请稍后再试")).kind, ProgressHUD::Kind::Error);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(checkout.requests(LSCurrentBuyViewController::kCouponPath), 0);
        QCOMPARE(checkout.requests(kBuyHoursPath), 0);
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("未知"));

        checkout.setFreight(500, 3000);
        askAgain();
        QTRY_COMPARE(page->stampsList().size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(checkout.stack->top(), page);
        QCOMPARE(page->selectCardRow(), 0);
        QCOMPARE(Checkout::summary(page)->yunFeiLable()->text(), QStringLiteral("￥5.00"));
        QCOMPARE(Checkout::summary(page)->cardNameLable()->text(), QStringLiteral("优惠券已抵扣3.75元"));
        QCOMPARE(Checkout::totals(page)->shiFuMoneyLable()->text(), QStringLiteral("￥21.25"));
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("21.25元"));
        QCOMPARE(checkout.requests(kBuyHoursPath), 0);
        submit(page);
        QTRY_COMPARE(checkout.requests(kBuySubmitPath), 1);
        QCOMPARE(checkout.submitted().value("cardId").toInt(), 8101);
    }

    // Without an address: the no-address row, the editor for a new one, and no submission.
    void withoutAddress() {
        Checkout checkout;
        checkout.server().setPayload(LSCurrentBuyViewController::kAddressPath, QVariantList());
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        auto* where = Checkout::row<addressCell>(page, 0, 0);
        QVERIFY(!where->addressView()->isVisibleTo(where));
        QVERIFY(where->noAddressView()->isVisibleTo(where));

        HudRecorder hud;
        submit(page);
        QCOMPARE(hud.find(QStringLiteral("请填写收货地址")).kind, ProgressHUD::Kind::Image);
        QCOMPARE(checkout.requests(kBuyHoursPath), 0);

        tapRow(page->tableView(), 0, 0);
        auto* editor = qobject_cast<O2O_editAddressViewController*>(checkout.stack->top());
        QVERIFY(editor);
        QVERIFY(editor->addNewAddress());
        QVERIFY(editor->isFromOrder());
    }

    // With addresses the row opens the list in choose mode; the chosen address comes back.
    void addressRowChoosesFromTheList() {
        Checkout checkout;
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        tapRow(page->tableView(), 0, 0);
        auto* list = qobject_cast<O2O_addressListViewController*>(checkout.stack->top());
        QVERIFY(list);
        QVERIFY(list->isFromOrder());
        QCOMPARE(list->villageId(), QStringLiteral("101"));
        QTRY_COMPARE(list->mData().size(), 1);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, 0}));
        tap(qobject_cast<addressListCell*>(list->mTableView()->cellForRowAtIndexPath({0, 0}))
                ->addressLable());
        QTRY_COMPARE(checkout.stack->top(), page);
        QCOMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("5002"));
        QCOMPARE(Checkout::row<addressCell>(page, 0, 0)->userNameLable()->text(), QStringLiteral("林小雨"));
    }

    // "不使用优惠券" in the chooser: no deduction, and the order carries no coupon.
    void choosingNoCoupon() {
        Checkout checkout;
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        tap(Checkout::summary(page)->chooseCardBtn());
        auto* chooser = qobject_cast<Mall_chooseCardViewController*>(checkout.stack->top());
        QVERIFY(chooser);
        QCOMPARE(chooser->stampsList().size(), 1);
        tap(button(chooser->view()->window(), "noUseCardBtn"));
        QTRY_COMPARE(checkout.stack->top(), page);
        QCOMPARE(page->selectCardRow(), 999);
        QCOMPARE(page->getCardLessPrice(), Money());
        QCOMPARE(Checkout::summary(page)->cardNameLable()->text(), QStringLiteral("不使用优惠券"));
        QCOMPARE(Checkout::totals(page)->cardMoneyLable()->text(), QStringLiteral("￥0.00"));
        QCOMPARE(Checkout::totals(page)->shiFuMoneyLable()->text(), QStringLiteral("￥25.00"));
        submit(page);
        QTRY_COMPARE(checkout.requests(kBuySubmitPath), 1);
        QCOMPARE(checkout.submitted().value("cardId"), QVariant(QString()));
    }

    // Another village chosen while a page covers the coupon chooser: shown again, the chooser lists
    // none of the old village's coupons; back at the confirmation, the new village's coupons are
    // read and the first of them applied, by the back button; "不使用优惠券" tapped in the emptied
    // chooser holds: none of them is applied.
    void villageChangedOverTheChooser_data() {
        QTest::addColumn<bool>("noCoupon");
        QTest::newRow("back") << false;
        QTest::newRow("不使用优惠券") << true;
    }
    void villageChangedOverTheChooser() {
        QFETCH(bool, noCoupon);
        Checkout checkout;
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        tap(Checkout::summary(page)->chooseCardBtn());
        auto* chooser = qobject_cast<Mall_chooseCardViewController*>(checkout.stack->top());
        QVERIFY(chooser);
        QCOMPARE(chooser->mTableView()->numberOfRowsInSection(0), 1);
        QTRY_VERIFY(!checkout.stack->nav->isTransitioning());
        checkout.stack->push(new ViewController);
        chooseOtherVillage(checkout.server(), LSCurrentBuyViewController::kAddressPath);
        checkout.setCoupons({coupon(8201, 1, 9, 0), coupon(8202, 2, 0, 5)});

        checkout.stack->nav->popViewControllerAnimated(false);
        QCOMPARE(checkout.stack->top(), chooser);
        QCOMPARE(chooser->mTableView()->numberOfRowsInSection(0), 0);
        QVERIFY(chooser->stampsList().isEmpty());
        const int couponsAsked = checkout.requests(LSCurrentBuyViewController::kCouponPath);
        if (noCoupon)
            tap(button(chooser->view()->window(), "noUseCardBtn"));
        else
            chooser->back(nullptr);
        QTRY_COMPARE(checkout.stack->top(), page);
        QTRY_COMPARE(checkout.requests(LSCurrentBuyViewController::kCouponPath), couponsAsked + 1);
        QCOMPARE(checkout.server()
                     .requestsTo(LSCurrentBuyViewController::kCouponPath)
                     .last()
                     .form.value("villageId")
                     .toString(),
                 QStringLiteral("102"));
        QTRY_COMPARE(page->stampsList().size(), 2);
        QCOMPARE(page->stampsList().first().couponId().toInt(), 8201);
        QCOMPARE(page->selectCardRow(), noCoupon ? LSCurrentBuyViewController::kNoCouponRow : 0);
        const QString shown = Checkout::summary(page)->cardNameLable()->text();
        QVERIFY2(noCoupon ? shown == QStringLiteral("不使用优惠券")
                          : shown.startsWith(QStringLiteral("优惠券已抵扣")),
                 qPrintable(shown));
        QVERIFY(mallRequestsSettled());
    }

    // The remark is cut to 50 while it is typed and survives a reload of the table.
    void remarkCutWhileTyping() {
        Checkout checkout;
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        QLineEdit* remark = Checkout::summary(page)->markTextFiled();
        QCOMPARE(page->beiZhuTextField(), remark);
        remark->setFocus();
        const auto commit = [remark](const QString& text) {
            QInputMethodEvent typed;
            typed.setCommitString(text);
            QApplication::sendEvent(remark, &typed);
        };
        // An emoji that would pass 50 goes whole, not half.
        QTest::keyClicks(remark, QString(49, QLatin1Char('a')));
        commit(QStringLiteral("😀"));
        QCOMPARE(remark->text(), QString(49, QLatin1Char('a')));
        commit(QStringLiteral("请送上楼谢谢"));
        QCOMPARE(remark->text(), QString(49, QLatin1Char('a')) + QStringLiteral("请"));
        page->tableView()->reloadData();
        QCOMPARE(Checkout::summary(page)->markTextFiled()->text(), remark->text());
        submit(page);
        QTRY_COMPARE(checkout.requests(kBuySubmitPath), 1);
        QCOMPARE(checkout.submitted().value("remark").toString(), remark->text());
    }

    // From the cart the body names no lines and the cart count falls by the ordered quantities;
    // a direct purchase sends its lines with their values as stored.
    void submitBody_data() {
        QTest::addColumn<bool>("fromCart");
        QTest::newRow("from the cart") << true;
        QTest::newRow("bought at once") << false;
    }
    void submitBody() {
        QFETCH(bool, fromCart);
        Checkout checkout;
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("5"),
                                                        QStringLiteral("shoppingCartProductNum"));
        NotificationCounter badge(NotificationNames::RefuBadge);
        LSCurrentBuyViewController* page =
            checkout.open({line("p1", 2, 1000), line(1002, "1", 0, 77)}, 2000, fromCart);
        submit(page);
        QTRY_COMPARE(checkout.requests(kBuySubmitPath), 1);
        const QVariantMap hours = checkout.server().requestsTo(kBuyHoursPath).first().form;
        QCOMPARE(hours.value("villageId").toString(), QStringLiteral("101"));
        QCOMPARE(hours.value("orderType").toString(), QStringLiteral("1"));
        const QVariantMap body = checkout.submitted();
        QCOMPARE(body.value("userId"), QVariant("10001"));
        QCOMPARE(body.value("villageId"), QVariant("101"));
        QCOMPARE(body.value("remark"), QVariant(""));
        QCOMPARE(body.value("deliveryAddressId"), QVariant("5001"));
        QCOMPARE(body.value("cardId").typeId(), QMetaType::LongLong); // the coupon's id as sent: a number
        QCOMPARE(body.value("cardId").toInt(), 8101);
        QCOMPARE(body.value("isWallet"), QVariant("0"));
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        if (fromCart) {
            QVERIFY(!body.contains("products"));
            QCOMPARE(
                UserDefaults::standardUserDefaults()->integerForKey(QStringLiteral("shoppingCartProductNum")),
                2);
            QCOMPARE(badge.count, 1);
            return;
        }
        const QVariantList lines = body.value("products").toList();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).toMap(), (QVariantMap{{"productId", "p1"},
                                                   {"activitiesId", ""},
                                                   {"productSpecificationsCode", "p1-1"},
                                                   {"quantity", 2}}));
        QCOMPARE(lines.at(1).toMap().value("productId").typeId(), QMetaType::LongLong);
        QCOMPARE(lines.at(1).toMap().value("quantity").typeId(), QMetaType::QString);
        QCOMPARE(lines.at(1).toMap().value("productSpecificationsCode").typeId(), QMetaType::LongLong);
        QCOMPARE(
            UserDefaults::standardUserDefaults()->integerForKey(QStringLiteral("shoppingCartProductNum")), 5);
        QCOMPARE(badge.count, 0);
    }

    // The order alone (submitOrder, past the address check and the mall's hours): it goes once,
    // however often it is asked for, and opens the pay sheet of the order made.
    void submitOrderAlone() {
        Checkout checkout;
        LSCurrentBuyViewController* page = checkout.open({line("p1", 2, 1000)}, 2000, true);
        page->submitOrder();
        page->submitOrder();
        QTRY_COMPARE(checkout.requests(kBuySubmitPath), 1);
        QCOMPARE(checkout.requests(kBuyHoursPath), 0);
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        page->submitOrder();
        QCOMPARE(checkout.requests(kBuySubmitPath), 1);
    }

    // The mall's hours decide whether, and after which question, the order is sent.
    void mallHours_data() {
        QTest::addColumn<QVariant>("reply"); // a payload, or a code and message pair as a list
        QTest::addColumn<QString>("alert");  // the tip asked about, "" for none
        QTest::addColumn<QString>("answer"); // the alert button pressed
        QTest::addColumn<QString>("error");  // the indicator's error, "" for none
        QTest::addColumn<bool>("sent");
        const auto result = [](const QString& business, const QVariant& tips, const QVariant& unTips) {
            return QVariant(QVariantMap{
                {"result",
                 QVariantMap{{"isBusiness", business}, {"serviceTips", tips}, {"unServiceTips", unTips}}}});
        };
        QTest::newRow("open, no tip") << result("ING", QVariant(), "闭店") << ""
                                      << ""
                                      << "" << true;
        QTest::newRow("open with tip, confirmed") << result("ING", "满60免配送费", "") << "满60免配送费"
                                                  << "确认"
                                                  << "" << true;
        QTest::newRow("after hours, cancelled") << result("NO", "", "明早配送") << "明早配送"
                                                << "取消"
                                                << "" << false;
        QTest::newRow("after hours, confirmed") << result("NO", "", "明早配送") << "明早配送"
                                                << "确认"
                                                << "" << true;
        QTest::newRow("after hours, null tip") << result("NO", "营业中", QVariant::fromValue(nullptr)) << ""
                                               << ""
                                               << "" << true;
        QTest::newRow("closed") << result("CLOSURE", "", "") << ""
                                << ""
                                << "商户停业修整中" << false;
        QTest::newRow("no result") << QVariant(QVariantMap{{"other", 1}}) << ""
                                   << ""
                                   << "数据异常" << false;
        QTest::newRow("refused") << QVariant(QVariantList{300, "系统维护中"}) << ""
                                 << ""
                                 << "系统维护中" << false;
        QTest::newRow("dropped") << QVariant() << ""
                                 << ""
                                 << "网络异常，请稍后再试" << false;
    }
    void mallHours() {
        QFETCH(QVariant, reply);
        QFETCH(QString, alert);
        QFETCH(QString, answer);
        QFETCH(QString, error);
        QFETCH(bool, sent);
        Checkout checkout;
        if (!reply.isValid())
            checkout.server().setReply(kBuyHoursPath, SimResponse::drop());
        else if (reply.typeId() == QMetaType::QVariantList)
            checkout.server().setMessage(kBuyHoursPath, reply.toList().at(0).toInt(),
                                         reply.toList().at(1).toString());
        else
            checkout.server().setPayload(kBuyHoursPath, reply);
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        HudRecorder hud;
        submit(page);
        QTRY_VERIFY(checkout.requests(kBuyHoursPath) >= 1);
        if (!alert.isEmpty()) {
            QTRY_COMPARE(alertMessage(), alert);
            QCOMPARE(OrderTest::alert()->title(), QStringLiteral("温馨提示"));
            QVERIFY(OrderTest::alert()->pressButton(answer));
        }
        if (!error.isEmpty()) QTRY_COMPARE(hud.find(error).kind, ProgressHUD::Kind::Error);
        if (sent) QTRY_COMPARE(checkout.requests(kBuySubmitPath), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(checkout.requests(kBuySubmitPath), sent ? 1 : 0);
        if (!sent) {
            // Nothing was ordered: the button works again.
            // (The alert's answer runs as the alert goes.)
            const int before = checkout.requests(kBuyHoursPath);
            const auto retried = [&] {
                page->payAction();
                return checkout.requests(kBuyHoursPath) > before;
            };
            QTRY_VERIFY(retried());
        }
    }

    // The replies to the order: a stock message, no amount to pay, a login taken over, a refusal.
    void submitReplies() {
        Checkout checkout;
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);

        // "checkMsg" shows only its alert, even with an amount; from the cart "确认" opens a cart.
        checkout.server().setPayload(kBuySubmitPath,
                                     QVariantMap{{"checkMsg", "红富士苹果库存不足"}, {"payAmount", 2125}});
        submit(page);
        QTRY_COMPARE(alertMessage(), QStringLiteral("红富士苹果库存不足"));
        QVERIFY(!qobject_cast<payOrderViewController*>(page->presentedViewController()));
        QVERIFY(OrderTest::alert()->pressButton(QStringLiteral("确认")));
        QTRY_VERIFY(qobject_cast<Mall_ShopCarViewController*>(checkout.stack->top()));
        checkout.stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // A refusal with and without a message keeps the page for another try.
        HudRecorder hud;
        checkout.server().setMessage(kBuySubmitPath, 300, QStringLiteral("优惠券不可用"));
        submit(page);
        QTRY_COMPARE(hud.find(QStringLiteral("优惠券不可用")).kind, ProgressHUD::Kind::Error);
        checkout.server().setMessage(kBuySubmitPath, 500, QString());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        submit(page);
        QTRY_COMPARE(hud.find(QStringLiteral("数据异常")).kind, ProgressHUD::Kind::Error);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // Nothing to pay: the product order list, and from then on the page sends nothing more.
        checkout.server().setPayload(kBuySubmitPath,
                                     QVariantMap{{"orderId", "2026121390002"}, {"payAmount", 0}});
        submit(page);
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(checkout.stack->top()));
        QCOMPARE(qobject_cast<Mall_orderListViewController*>(checkout.stack->top())->type_order(), 0);
        const int sent = checkout.requests(kBuySubmitPath);
        const int asked = checkout.requests(kBuyHoursPath);
        checkout.stack->nav->popToViewController(page, false);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        page->payAction();
        QCOMPARE(checkout.requests(kBuyHoursPath), asked);
        QCOMPARE(checkout.requests(kBuySubmitPath), sent);
    }

    // A login taken over: the shared alert, whose "取消" leaves the page.
    void submitLoginTakenOver() {
        Checkout checkout;
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        checkout.server().setMessage(kBuySubmitPath, 400, QStringLiteral("登录失效"));
        submit(page);
        QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QVERIFY(OrderTest::alert()->pressButton(QStringLiteral("取消")));
        QTRY_VERIFY(checkout.stack->top() != page);
    }

    // One tap runs to its final reply: more taps while the hours check or its alert are up send
    // nothing; the pay sheet shows the server's amount and closes to the product order list.
    void onceOnlyAndPaySheet() {
        Checkout checkout;
        checkout.server().setPayload(
            kBuyHoursPath,
            QVariantMap{{"result", QVariantMap{{"isBusiness", "NO"}, {"unServiceTips", "明早配送"}}}});
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        submit(page);
        QTRY_COMPARE(alertMessage(), QStringLiteral("明早配送"));
        page->payAction();
        page->payAction();
        QCOMPARE(checkout.requests(kBuyHoursPath), 1);
        QVERIFY(OrderTest::alert()->pressButton(QStringLiteral("确认")));
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        QCOMPARE(sheet->moneyLable()->text(), QStringLiteral("￥21.25"));
        QCOMPARE(sheet->orderMessDic().value("orderId").toString(), QStringLiteral("2026121390001"));
        QVERIFY(sheet->isFromMall());
        // Closed without paying (a touch on the dimmed background): the order list.
        QTest::mouseClick(sheet->view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
        QTRY_VERIFY(!page->presentedViewController());
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(checkout.stack->top()));
        checkout.stack->nav->popToViewController(page, false);
        page->payAction();
        QCOMPARE(checkout.requests(kBuyHoursPath), 1);
        QCOMPARE(checkout.requests(kBuySubmitPath), 1);
    }

    // Back on the page after an order: the address row still works, and the busy indicator of
    // the address reload closes with its reply; no second order is sent.
    void addressReloadAfterAnOrder() {
        Checkout checkout;
        checkout.server().setPayload(kBuySubmitPath,
                                     QVariantMap{{"orderId", "2026121390002"}, {"payAmount", 0}});
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, 2000)}, 2000);
        submit(page);
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(checkout.stack->top()));
        // The checkout read the orders in progress before it submitted; the order list reads them.
        QTRY_COMPARE(checkout.requests(QStringLiteral("productOrders")), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        checkout.stack->nav->popToViewController(page, false);

        tapRow(page->tableView(), 0, 0);
        auto* list = qobject_cast<O2O_addressListViewController*>(checkout.stack->top());
        QVERIFY(list);
        QTRY_COMPARE(list->mData().size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const int addressLoads = checkout.requests(LSCurrentBuyViewController::kAddressPath);
        checkout.stack->nav->popToViewController(page, false);
        // The indicator shows before the reload is sent: the server's record of it proves it up.
        QTRY_COMPARE(checkout.requests(LSCurrentBuyViewController::kAddressPath), addressLoads + 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        page->payAction();
        QCOMPARE(checkout.requests(kBuyHoursPath), 1);
        QCOMPARE(checkout.requests(kBuySubmitPath), 1);
    }

    // Product and promotion records rewrite the lines they match; a key a record lacks stays.
    void lineRefresh() {
        Checkout checkout;
        QVariantMap second = line("p2", 1, 500, "p2-1");
        second.insert("stock", 9);
        LSCurrentBuyViewController* page =
            checkout.open({line("p1", 1, 2000, "p1-1"), second, line("p1", 1, 2000, "p1-2")}, 2500);
        page->refreshDatas(QVariantMap{{"productId", "p1"}});
        QCOMPARE(page->products().at(0).toMap(), line("p1", 1, 2000, "p1-1"));
        page->refreshDatas(
            QVariantList{QVariantMap{{"productId", "p1"},
                                     {"activities", QVariantMap{{"productId", "p1"},
                                                                {"skuCode", "p1-1"},
                                                                {"activitiesPrice", 990},
                                                                {"activitiesStatus", "not_begun"},
                                                                {"groupName", "特价2.5kg"},
                                                                {"activitiesPreferentialNumber", "-1"},
                                                                {"activitiesAllNumber", 50},
                                                                {"activitiesBuyNumber", 8},
                                                                {"activitiesType", "zxqc"}}}},
                         QVariantMap{{"productId", "p2"},
                                     {"skuCode", "p2-1"},
                                     {"activities", QVariantMap()},
                                     {"productAmount", 450},
                                     {"productStatus", "up"},
                                     {"skuCodeName", "1箱"}}});
        const QVariantMap promoted = page->products().at(0).toMap();
        QCOMPARE(promoted.value("productPrice"), QVariant(990));
        QCOMPARE(promoted.value("productStatus"), QVariant("down"));
        QCOMPARE(promoted.value("productSpecificationsGroupName"), QVariant("特价2.5kg"));
        QCOMPARE(promoted.value("stock"), QVariant("42"));
        QCOMPARE(promoted.value("limitCount"), QVariant("-1"));
        QCOMPARE(promoted.value("activitiesType"), QVariant("zxqc"));
        QCOMPARE(promoted.value("isZXActivitie"), QVariant("Y"));
        const QVariantMap plain = page->products().at(1).toMap();
        QCOMPARE(plain.value("productPrice"), QVariant(450));
        QCOMPARE(plain.value("productStatus"), QVariant("up"));
        QCOMPARE(plain.value("productSpecificationsGroupName"), QVariant("1箱"));
        QCOMPARE(plain.value("stock"), QVariant(9)); // the record has none
        QCOMPARE(plain.value("limitCount").toInt(), -1);
        QCOMPARE(plain.value("isZXActivitie"), QVariant("N"));
        QCOMPARE(page->products().at(2).toMap(), line("p1", 1, 2000, "p1-2")); // another kind
    }
};

NW_TEST(CheckoutPageTest)
#include "CheckoutPageTest.moc"
