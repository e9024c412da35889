#include "MerchantFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/merchant/CS_productDetViewController.h"
#include "mall/catalog/merchant/CS_shopNumTableViewCell.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "mall/order/payOrderViewController.h"
#include "sim/Sandbox.h"
#include "sim/mall/DemoMallServer.h"
#include "ui/Finger.h"

using namespace MerchantTest;

namespace {
const QString kCartPagePath = QStringLiteral("shoppingCarts");
} // namespace

// demo's life-service baskets in the sandbox, where what a page shows must be what the order
// charges: a plus whose answer is lost (the server made it) on a merchant's list and on a service
// product, and the service product page back from the cart page by the drag or by the back button
// after the cart page's own load failed. The pay sheet asks what the confirmation showed.
class ServiceBasketDemoMallTest final : public QObject {
    Q_OBJECT

    struct Demo {
        Sandbox sandbox;
        std::unique_ptr<Stack> stack;
        DemoMallServer* mall = nullptr;

        void start() {
            registerScenes();
            QVERIFY(sandbox.start());
            QString error;
            QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                     qPrintable(error));
            selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
            stack = std::make_unique<Stack>();
            mall = static_cast<DemoMallServer*>(sandbox.server(EndpointTable::Server::MallApi));
        }
        CS_containerViewController* openMerchant(const QString& id) {
            auto* page = qobject_cast<CS_containerViewController*>(
                Storyboard::instantiate("CommunityService", "CS_containerViewController"));
            page->setStoreId(id);
            page->setTitleStr(id);
            page->setCategoryId(QString());
            page->setStoreStatus(QStringLiteral("OPEN"));
            stack->push(page);
            const bool loaded = QTest::qWaitFor(
                [page] {
                    return page->rightTableView()->numberOfSections() > 0 && mallRequestsSettled() &&
                           !ProgressHUD::isVisible();
                },
                5000);
            if (!loaded) QTest::qFail("the merchant did not load", __FILE__, __LINE__);
            return page;
        }
        // The next answer of the mall API server on `path` is lost after the server acted.
        void loseNextAnswer(const QString& path) {
            mall->setAfterHandling(mall->fullPath(path), SimResponse::Mode::Drop, 0, 1);
        }
        // The merchant's chosen lines on the server, as "name×count", sorted.
        QStringList serverBasket(const QString& merchantId) const {
            QStringList lines;
            for (const QVariant& line :
                 mall->carts().selectedServiceLines(10001, QStringLiteral("101"), merchantId))
                lines << line.toMap().value("productName").toString() + "×" +
                             line.toMap().value("buyNumber").toString();
            lines.sort();
            return lines;
        }
        // Submits the confirmation on top (its address in; past the alert of a merchant at rest) and
        // answers what the pay sheet asks.
        QString payAmount() {
            auto* checkout = qobject_cast<newSubmitOrderViewController*>(stack->top());
            if (!checkout) return QStringLiteral("no confirmation");
            if (!QTest::qWaitFor([checkout] { return !checkout->addressMessDic().isEmpty(); }, 5000) ||
                !QTest::qWaitFor([] { return !ProgressHUD::isVisible(); }, 5000))
                return QStringLiteral("no address");
            tap(checkout->submitBtn());
            // 安心家政 rests today: the resident orders all the same.
            const auto sheetOrAlert = [checkout] {
                return qobject_cast<payOrderViewController*>(checkout->presentedViewController()) || alert();
            };
            if (QTest::qWaitFor(sheetOrAlert, 5000) && alert()) alert()->pressButton(QStringLiteral("确认"));
            if (!QTest::qWaitFor(
                    [checkout] {
                        return qobject_cast<payOrderViewController*>(checkout->presentedViewController());
                    },
                    5000))
                return QStringLiteral("no pay sheet");
            return qobject_cast<payOrderViewController*>(checkout->presentedViewController())
                ->moneyLable()
                ->text();
        }
    };

    static MenuItemCell* rowNamed(CS_containerViewController* page, const QString& name) {
        TableView* table = page->rightTableView();
        for (int i = 0; i < table->numberOfRowsInSection(0); ++i) {
            auto* row = qobject_cast<MenuItemCell*>(table->cellForRowAtIndexPath({0, i}));
            if (row && row->goodsNameLabel()->text() == name) return row;
        }
        return nullptr;
    }
    // The basket bar shows `amount`; its 立即购买 opens a confirmation of the merchant's chosen
    // lines on the server at that total, and its order's pay sheet asks the same.
    static void checkOut(Demo& demo, ShopCartView* bar, const QString& merchantId, const QString& amount) {
        QCOMPARE(bar->totalPriceLabel()->text(), amount);
        tap(bar->payButton());
        QTRY_VERIFY(qobject_cast<newSubmitOrderViewController*>(demo.stack->top()));
        auto* checkout = qobject_cast<newSubmitOrderViewController*>(demo.stack->top());
        QStringList lines;
        for (const GoodsModelPtr& goods : checkout->orderArray())
            lines << goods->goodsName + "×" + QString::number(goods->orderCount);
        lines.sort();
        QCOMPARE(lines, demo.serverBasket(merchantId));
        QCOMPARE(checkout->orderPrice().text(), amount);
        QCOMPARE(demo.payAmount(), amount);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    // 安心家政: the answer to ＋ on 擦玻璃 is lost after the server added it. The list reads the
    // basket again, so the row shows 1; the next ＋ shows 2, and the confirmation and the pay sheet
    // ask for the basket the server holds.
    void lostPlusOnTheMerchantList() {
        Demo demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        CS_containerViewController* page = demo.openMerchant(QStringLiteral("m102"));
        if (QTest::currentTestFailed()) return;
        QCOMPARE(page->shopCartView()->totalPriceLabel()->text(), QStringLiteral("￥99.00"));
        MenuItemCell* glass = rowNamed(page, QStringLiteral("擦玻璃"));
        QVERIFY(glass);
        HudRecorder hud;
        demo.loseNextAnswer(MenuItemCell::kAddPath);
        tap(glass->plusButton());
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("操作失败")));
        QTRY_COMPARE(rowNamed(page, QStringLiteral("擦玻璃"))->goodsCountLabel()->text(),
                     QStringLiteral("1"));
        QCOMPARE(page->shopCartView()->badgeView()->textLabel()->text(), QStringLiteral("2"));
        QCOMPARE(page->shopCartView()->totalPriceLabel()->text(), QStringLiteral("￥219.00"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        glass = rowNamed(page, QStringLiteral("擦玻璃"));
        tap(glass->plusButton());
        QTRY_COMPARE(glass->goodsCountLabel()->text(), QStringLiteral("2"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(demo.serverBasket("m102"), (QStringList{"擦玻璃×2", "日常保洁2小时×1"}));
        checkOut(demo, page->shopCartView(), "m102", QStringLiteral("￥339.00"));
    }

    // 洁衣坊洗衣 → 羽绒服清洗: the basket button opens the cart page; back from it by the drag,
    // or by its back button after its own load failed, the product page shows the basket the
    // server holds (no empty basket at the old total). Then a ＋ whose answer is lost: the page
    // reads the basket again, the next ＋ counts from there, and the pay sheet asks what the
    // confirmation showed.
    void productPageBasket_data() {
        QTest::addColumn<bool>("drag");
        QTest::newRow("drag back from the cart page") << true;
        QTest::newRow("back button after the cart page failed") << false;
    }
    void productPageBasket() {
        QFETCH(bool, drag);
        Demo demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        CS_containerViewController* merchant = demo.openMerchant(QStringLiteral("m101"));
        if (QTest::currentTestFailed()) return;
        tapRow(merchant->rightTableView(), 1);
        QTRY_VERIFY(qobject_cast<CS_productDetViewController*>(demo.stack->top()));
        auto* page = qobject_cast<CS_productDetViewController*>(demo.stack->top());
        QCOMPARE(page->pNameStr(), QStringLiteral("羽绒服清洗"));
        QTRY_VERIFY(mallRequestsSettled());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->buyNumLable()->text(), QStringLiteral("1"));

        if (!drag) demo.mall->setAfterHandling(demo.mall->fullPath(kCartPagePath), SimResponse::Mode::Drop);
        tap(page->shopCartView()->shopCartBtn());
        QTRY_VERIFY(qobject_cast<Mall_ShopCarViewController*>(demo.stack->top()));
        auto* cart = qobject_cast<Mall_ShopCarViewController*>(demo.stack->top());
        QTRY_VERIFY(!demo.mall->requestsTo(kCartPagePath).isEmpty());
        QTRY_VERIFY(mallRequestsSettled());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        if (drag) {
            demo.stack->nav->setCanDragBack(true);
            // The finger lands on the cart page once its push has brought it in.
            QTRY_COMPARE(cart->view()->mapTo(cart->view()->window(), QPoint()).x(), 0);
            Finger::drag(cart->view(), QPoint(100, 300), QPoint(200, 0));
        } else {
            demo.mall->setAfterHandling(demo.mall->fullPath(kCartPagePath), SimResponse::Mode::Normal, 0, 0);
            cart->back(nullptr);
        }
        QTRY_COMPARE(demo.stack->top(), page);
        QTRY_VERIFY(mallRequestsSettled());
        QCOMPARE(page->buyNumLable()->text(), QStringLiteral("1"));
        QCOMPARE(page->shopCartView()->badgeView()->textLabel()->text(), QStringLiteral("3"));
        QCOMPARE(page->shopCartView()->totalPriceLabel()->text(), QStringLiteral("￥75.00"));

        HudRecorder hud;
        demo.loseNextAnswer(MenuItemCell::kAddPath);
        tap(page->addBtn());
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("操作失败")));
        QTRY_COMPARE(page->buyNumLable()->text(), QStringLiteral("2"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(page->addBtn());
        QTRY_COMPARE(page->buyNumLable()->text(), QStringLiteral("3"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(demo.serverBasket("m101"), (QStringList{"羽绒服清洗×3", "衬衫干洗×2"}));
        checkOut(demo, page->shopCartView(), "m101", QStringLiteral("￥165.00"));
    }
};

NW_TEST(ServiceBasketDemoMallTest)
#include "ServiceBasketDemoMallTest.moc"
