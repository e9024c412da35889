#include "DemoDrawer.h"
#include "account/ActInDoubt.h"
#include "mall/order/LSGoodsViewController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "mall/order/payOrderViewController.h"
#include "platform/foundation/Timer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace OrderTest;

// The check's own names stand in a namespace of their own: the unity build compiles this file with
// the other order tests.
namespace CheckoutInDoubt {
const QString kDescription = QStringLiteral("阳台晾衣架的滑轮坏了，请上门更换");

MallApiServerSim* mallApiServer(DemoDrawer& demo) {
    return static_cast<MallApiServerSim*>(demo.sandbox.server(EndpointTable::Server::MallApi));
}

} // namespace CheckoutInDoubt

using namespace CheckoutInDoubt;

// demo's two service checkouts in the sandbox, 确定订单 of 洁衣坊洗衣's chosen services out of the
// cart and 定制服务 of 洁衣坊洗衣, whose order the server makes while its answer is lost, or whose
// wait the resident cancels (取消) before the server has it or after it made the order. Nothing in
// the order as sent names it: the page reads the resident's orders again and finds the one it
// made (the pay sheet, or the custom order list, as after a success; no failure told, and nothing
// sent twice), or finds none and stays for another 提交, which orders once.
class CheckoutInDoubtDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoDrawer> m_demo;

    // The service checkout of 洁衣坊洗衣's chosen lines, once its address is in; nullptr (the test
    // failed) when it does not come.
    newSubmitOrderViewController* openServiceCheckout() {
        Mall_ShopCarViewController* cart = m_demo->openCart();
        if (!cart) return nullptr;
        int laundry = -1;
        for (int i = 0; i < cart->mallListArray().size(); ++i)
            if (cart->mallListArray().at(i)->goodsCategoryId == QLatin1String("m101")) laundry = i;
        if (laundry < 0) return nullptr;
        tap(ShopCarTest::footer(cart, laundry)->payOrDeleBtn());
        auto* page = qobject_cast<newSubmitOrderViewController*>(m_demo->stack->top());
        const bool loaded =
            page &&
            QTest::qWaitFor([page] { return !page->addressMessDic().isEmpty() && !ProgressHUD::isVisible(); },
                            5000);
        if (!loaded) QTest::qFail("the service checkout did not load", __FILE__, __LINE__);
        return loaded ? page : nullptr;
    }

    // The custom request form for 洁衣坊洗衣 with its description, once its address is in.
    LSGoodsViewController* openCustomRequest() {
        auto* page = new LSGoodsViewController;
        page->setMerchantId(QStringLiteral("m101"));
        m_demo->stack->push(page);
        const bool loaded = QTest::qWaitFor(
            [page] { return !page->addressDic().isEmpty() && !ProgressHUD::isVisible(); }, 5000);
        if (!loaded) {
            QTest::qFail("the custom request form did not load", __FILE__, __LINE__);
            return nullptr;
        }
        page->textView()->setPlainText(kDescription);
        return page;
    }

    // The page's submission, tapped; its page once the submission made its order.
    struct Checkout {
        ViewController* page = nullptr;
        QAbstractButton* submit = nullptr;
        QString submitPath;
        QString ordersPath;
    };
    Checkout open(bool custom) {
        if (custom) {
            LSGoodsViewController* page = openCustomRequest();
            if (!page) return {};
            return {page, page->sendBtn(), LSGoodsViewController::kSubmitPath,
                    LSGoodsViewController::kOrdersPath};
        }
        newSubmitOrderViewController* page = openServiceCheckout();
        if (!page) return {};
        return {page, page->submitBtn(), newSubmitOrderViewController::kSubmitPath,
                newSubmitOrderViewController::kOrdersPath};
    }

    // Whether the page went on as after its order's success: the pay sheet over the service
    // checkout (the order 洁衣坊洗衣's, ￥75.00), the custom order list over the form.
    bool wentOn(bool custom, const Checkout& checkout) const {
        if (custom) {
            auto* list = qobject_cast<Mall_orderListViewController*>(m_demo->stack->top());
            return list && list->type_order() == 2;
        }
        auto* sheet = qobject_cast<payOrderViewController*>(checkout.page->presentedViewController());
        return sheet && sheet->orderMessDic().value("merchantId").toString() == QLatin1String("m101") &&
               sheet->moneyLable()->text() == QStringLiteral("￥75.00");
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_demo = std::make_unique<DemoDrawer>();
        m_demo->start();
    }
    void cleanup() {
        m_demo.reset();
        ProgressHUD::dismiss();
    }

    void inDoubt_data() {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("how"); // "lost", "cancelled after", "cancelled before"
        for (const bool custom : {false, true}) {
            const char* page = custom ? "定制服务" : "确定订单";
            QTest::addRow("%s: answer lost", page) << custom << "lost";
            QTest::addRow("%s: cancelled once made", page) << custom << "cancelled after";
            QTest::addRow("%s: cancelled before the server had it", page) << custom << "cancelled before";
        }
    }
    void inDoubt() {
        QFETCH(bool, custom);
        QFETCH(QString, how);
        if (QTest::currentTestFailed()) return;
        const Checkout checkout = open(custom);
        if (!checkout.page) QFAIL("the checkout did not open");
        MallApiServerSim* mallApi = mallApiServer(*m_demo);
        const auto sent = [&](const QString& path) { return mallApi->requestsTo(path).size(); };
        const bool made = how != QLatin1String("cancelled before");
        if (how == QLatin1String("lost"))
            mallApi->setAfterHandling(mallApi->fullPath(checkout.submitPath), SimResponse::Mode::Drop, 0, 1);
        else
            ActInDoubt::hold(*mallApi, checkout.submitPath, made);
        HudRecorder hud;
        TestSupport::doubleTap(checkout.submit);
        if (how != QLatin1String("lost")) ActInDoubt::cancel(*mallApi, checkout.submitPath, 1);
        if (!made) {
            // The orders before it, and again after it.
            QTRY_COMPARE(sent(checkout.ordersPath), 2);
            // Nothing was made: the page stays, told no failure, and 提交 orders once.
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(m_demo->stack->top(), checkout.page);
            QVERIFY(!checkout.page->presentedViewController());
            QCOMPARE(sent(checkout.submitPath), 1);
            TestSupport::doubleTap(checkout.submit);
            QTRY_COMPARE(sent(checkout.submitPath), 2);
        }
        QTRY_VERIFY(wentOn(custom, checkout));
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(sent(checkout.submitPath), made ? 1 : 2);
        // The orders before it and again after it (and the custom order list's own read).
        QTRY_COMPARE(sent(checkout.ordersPath), custom ? 3 : 2);
        // Made once: no way back to the page orders again.
        if (custom) {
            m_demo->stack->nav->popToViewController(checkout.page, false);
            QTRY_COMPARE(m_demo->stack->top(), checkout.page);
        }
        if (custom)
            TestSupport::doubleTap(checkout.submit);
        else
            qobject_cast<newSubmitOrderViewController*>(checkout.page)->submitAction();
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QCOMPARE(sent(checkout.submitPath), made ? 1 : 2);
    }
};

NW_TEST(CheckoutInDoubtDemoMallTest)
#include "CheckoutInDoubtDemoMallTest.moc"
