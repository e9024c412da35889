#include "mall/MallRequestsSettled.h"
#include "mall/catalog/CatalogFixture.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/order/GoodsModel.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSReceiptController.h"
#include "mall/order/MallOrderScenes.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "shell/LSRequestObj.h"
#include "sim/mall/MallRestServerSim.h"
#include "support/DemoMallFixture.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"

using namespace CatalogTest;

// The mall pages that do work on their way out, against the demo mall, left by their back button
// and by the drag back: both roads do the same work. The product page has the list under it load
// the cart again; the cart page opened for a merchant's basket hands the basket back to the page
// that opened it; the invoice form asks before it lets go of what was typed.
class DragBackDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoMallFixture> m_demo;
    std::unique_ptr<Stack> m_stack;

    static QString count(LSSecondViewController* page, int row) {
        return page->mArray().value(row).toMap().value("productMallNum").toString();
    }

    // Leaves the top page by the road of the row: its back button, or a finger dragging it away.
    void leave(bool drag, const QString& backButton) {
        QVERIFY(TestSupport::waitUntilStill(m_stack->top()->view()));
        if (drag)
            TestSupport::dragBack(m_stack->nav);
        else
            tap(m_stack->nav->navigationBar()->findChild<QWidget*>(backButton));
    }

    static void addRoads() {
        QTest::addColumn<bool>("drag");
        QTest::newRow("back button") << false;
        QTest::newRow("drag") << true;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_demo = std::make_unique<DemoMallFixture>();
        m_stack = std::make_unique<Stack>();
        m_stack->nav->awakeFromNib(); // set up for the drag, as the storyboards' stacks are
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("0101"));
        LSRequestObj::defaultHelper()->setActivitiesId(QString());
    }
    void cleanup() {
        m_stack.reset();
        m_demo.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
    }

    // An orange put in the cart on its product page: back on the list, its row and the bar count it.
    void productPageHasTheListLoadTheCart_data() { addRoads(); }
    void productPageHasTheListLoadTheCart() {
        QFETCH(bool, drag);
        LSSecondViewController* list = openList(*m_stack, false);
        QTRY_COMPARE(list->mArray().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(list->mArray().at(1).toMap().value("productId"), QVariant("p1002"));
        QCOMPARE(count(list, 1), QStringLiteral("1"));
        QCOMPARE(list->allPriceLbl()->text(), QStringLiteral("￥55.60"));

        tapRow(list->tableView(), 1);
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(m_stack->top()));
        auto* product = qobject_cast<LSShopViewController*>(m_stack->top());
        QTRY_COMPARE(product->labelGoodsName()->text(), QStringLiteral("赣南脐橙"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const qlonglong inCart = LSCartCount::stored();
        tap(product->cartBtn());
        QTRY_COMPARE(LSCartCount::stored(), inCart + 1);
        QVERIFY(mallRequestsSettled());

        const qsizetype loads = m_demo->mall().requestsTo(QStringLiteral("shoppingCarts")).size();
        leave(drag, QStringLiteral("shopDetailBack"));
        QTRY_COMPARE(m_stack->top(), list);
        QTRY_COMPARE(m_demo->mall().requestsTo(QStringLiteral("shoppingCarts")).size(), loads + 1);
        QTRY_COMPARE(count(list, 1), QStringLiteral("2"));
        QVERIFY(mallRequestsSettled());
        QCOMPARE(list->allPriceLbl()->text(), QStringLiteral("￥81.50"));
        QVERIFY(!list->allPriceLbl()->isHidden());
    }

    // The cart opened for 洁衣坊洗衣's basket hands its three lines and their chosen total back.
    void cartHandsTheBasketBack_data() { addRoads(); }
    void cartHandsTheBasketBack() {
        QFETCH(bool, drag);
        auto* cart = qobject_cast<Mall_ShopCarViewController*>(Storyboard::instantiate(
            QStringLiteral("MainStoryboard"), QStringLiteral("Mall_ShopCarViewController")));
        QVERIFY(cart);
        cart->setMerchID(QStringLiteral("m101"));
        int handedBack = 0;
        QStringList goods;
        Money total = Money::fen(-1);
        cart->setBlock([&](const GoodsModelList& basket, Money sum) {
            ++handedBack;
            goods.clear();
            for (const GoodsModelPtr& line : basket)
                goods << line->goodsName;
            total = sum;
        });
        m_stack->push(cart);
        QTRY_VERIFY(!cart->mallListArray().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());

        leave(drag, QStringLiteral("backBarBtn"));
        QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
        QCOMPARE(handedBack, 1);
        QCOMPARE(goods, (QStringList{"衬衫干洗", "羽绒服清洗", "窗帘清洗"}));
        QCOMPARE(total, Money::fen(7500)); // the chosen lines, 2 × ￥15 and ￥45
    }

    // The invoice form shows "取消" for its way back, which asks whether to keep what was typed:
    // dragged away, it asks the same and stays until the answer.
    void invoiceFormAsksOnTheDrag() {
        // The mall REST server offers the demo mall's invoice categories.
        RoleSimFixture<MallRestServerSim> rest(EndpointTable::Server::MallRest);
        rest.server().setPayload(QStringLiteral("GET"), LSReceiptController::kPath,
                                 m_demo->mall().mall().invoiceCategories());
        auto* form = qobject_cast<LSReceiptController*>(Storyboard::instantiate(MallOrderScenes::kReceipt));
        QVERIFY(form);
        m_stack->push(form);
        // Its categories came in and the wait over them went.
        QTRY_VERIFY(!form->dataArray().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(TestSupport::waitUntilStill(form->view()));
        TestSupport::dragBack(m_stack->nav);
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QCOMPARE(AlertController::visibleAlerts().first()->message(), LSReceiptController::kUnsaved);
        QTRY_VERIFY(!m_stack->nav->isMoving());
        QCOMPARE(m_stack->top(), form);
        QCOMPARE(m_stack->nav->view()->x(), 0);
    }
};

NW_TEST(DragBackDemoMallTest)
#include "DragBackDemoMallTest.moc"
