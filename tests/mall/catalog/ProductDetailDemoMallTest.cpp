/*
 * Exercises one product page against two simulated servers, opening it for a given product and
 * reading back its status text, button label and data. Setup builds the servers, the stack and the
 * login again before each test and each data row, so a clock moved by one run does not carry into
 * the next. The mall server is built on the estate server, which therefore has to be made first
 * and dropped last. The sale test moves time through Clock, and results that arrive later are
 * awaited with the QTRY macros.
 */
#include "ProductPageFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallServer.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

using namespace ProductPage;

// The product page against the demo mall, its clock moved: the 8 pm sale opens by itself, buy
// now hands the sale's line to the checkout page, and demo's used quota shows "已参与".
class ProductDetailDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    // Its DemoMallServer is given a pointer to the server inside m_base, so m_base has to outlive
    // it.
    std::unique_ptr<SimFixture> m_mall;
    std::unique_ptr<Stack> m_stack;

    LSShopViewController* open(const QString& productId, const QString& activitiesId, int shopType) {
        return openProduct(*m_stack, productId, activitiesId, shopType);
    }

private Q_SLOTS:
    // The clock is set before the servers are made because the sale's opening is counted from the
    // mall server's start. The village and the login come last, once both servers and the stack
    // exist.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        Clock::setNow(QDateTime::currentDateTime());
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        m_mall = std::make_unique<SimFixture>(EndpointTable::Server::MallApi,
                                              std::make_unique<DemoMallServer>(&m_base->server()));
        m_stack = std::make_unique<Stack>();
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        logInAs(QStringLiteral("10001"));
    }
    // Tears down in the reverse of init's order: the pages go before the servers they talk to, and
    // the mall before the estate server it points to.
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        m_base.reset();
        Clock::reset();
    }

    void saleOpensAndBuys() {
        // Ten seconds before the sale (2 minutes after the server's start) opens.
        Clock::advance(110);
        LSShopViewController* page = open(QStringLiteral("p1015"), QStringLiteral("wbd1011"), 1);
        QCOMPARE(shownStatus(page), LSShopViewController::kNotStarted);
        QCOMPARE(page->shopType(), int(LSShopViewController::kEightPm));
        // Counted before the clock moves, so that a later, higher count shows the page really
        // asked again and did not merely change its own label.
        const qsizetype loads = m_mall->server().requests().size();
        // 110 + 11 = 121 seconds after the start, one second past the opening at 120.
        Clock::advance(11);
        // The countdown runs out and the page asks again: the sale is open, demo has 2 of 3 left.
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(page), QString(), 10000);
        QVERIFY(m_mall->server().requests().size() > loads);
        QCOMPARE(page->dataDic().value("activitiesState"), QVariant("has_begun"));
        QCOMPARE(page->dataDic().value("limitCount"), QVariant("2"));
        // The status text alone would not prove that the sale can be used; the button has to be
        // showing before it is tapped.
        QVERIFY(!page->buyButton()->isHidden());
        tap(page->buyButton());
        QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(m_stack->top()));
        // The cast cannot give null here, since the check above ends the test unless the top of
        // the stack is the checkout page.
        auto* checkout = qobject_cast<LSCurrentBuyViewController*>(m_stack->top());
        // With no products, value(0) gives an empty entry, so the comparisons below fail instead
        // of reading out of range.
        const QVariantMap line = checkout->products().value(0).toMap();
        QCOMPARE(line.value("productId"), QVariant("p1015"));
        QCOMPARE(line.value("activitiesId"), QVariant("wbd1011"));
        QCOMPARE(line.value("productQuantity"), QVariant(1));
        QCOMPARE(line.value("productPrice").toLongLong(), 2590LL);
        // Prices are in fen: one piece at 2590 makes an order of 25.90 yuan.
        QCOMPARE(checkout->orderPrice(), Money::fen(2590));
    }

    // A quick double tap on "加入购物车" adds one piece, the second tap coming once the add's reply
    // is in.
    void aDoubleTapAddsOnce() {
        const TestSupport::IndicatorAsInTheApp indicator;
        LSShopViewController* page = open(QStringLiteral("p1002"), QString(), 0);
        // The button has to stop moving first, or the taps could land beside it.
        QVERIFY(TestSupport::waitUntilStill(page->cartBtn()));
        const QString path = static_cast<DemoMallServer&>(m_mall->server())
                                 .fullPath(QStringLiteral("shoppingCarts/increment"));
        const qlonglong before = LSCartCount::stored();
        TestSupport::doubleTap(page->cartBtn(), [&] {
            QTRY_VERIFY(Toast::visibleTexts().contains(LSShopViewController::kDone));
        });
        // A QTRY_VERIFY that fails inside the lambda returns from the lambda only, so the toast is
        // checked again here, where a failure ends the test.
        QTRY_VERIFY(Toast::visibleTexts().contains(LSShopViewController::kDone));
        // Without this wait, a second add still on its way would be missed by the count below.
        QVERIFY(mallRequestsSettled());
        QCOMPARE(m_mall->server().requests(path).size(), 1);
        QCOMPARE(LSCartCount::stored(), before + 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // The demo's promotions as the page shows them.
    void promotions_data() {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("activitiesId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("buyLabel");
        QTest::newRow("group buy, demo's 3 of 3 used")
            << "p1001"
            << "tg1013" << LSShopViewController::kTakenPart << LSShopViewController::kBuyNow;
        QTest::newRow("group buy ended")
            << "p1016"
            << "tg1016" << LSShopViewController::kEnded << LSShopViewController::kBuyNow;
        QTest::newRow("group buy sold out")
            << "p1007"
            << "tg1014" << LSShopViewController::kSoldOut << LSShopViewController::kBuyNow;
        // With no activity id the page shows no status text and the button alone tells the state:
        // kSameType replaces kBuyNow. The ended and sold-out group buys above keep kBuyNow and
        // tell it by the status.
        QTest::newRow("off the shelf") << "p1014"
                                       << ""
                                       << "" << LSShopViewController::kSameType;
        QTest::newRow("sold out") << "p1003"
                                  << ""
                                  << "" << LSShopViewController::kSameType;
    }
    // Runs once per row, each with its own servers and page, so the rows do not depend on their
    // order.
    void promotions() {
        QFETCH(QString, productId);
        QFETCH(QString, activitiesId);
        QFETCH(QString, status);
        QFETCH(QString, buyLabel);
        LSShopViewController* page = open(productId, activitiesId, 0);
        QCOMPARE(shownStatus(page), status);
        QCOMPARE(page->goumaiLable()->text(), buyLabel);
    }
};

NW_TEST(ProductDetailDemoMallTest)
#include "ProductDetailDemoMallTest.moc"
