#include "account/AccountFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/promotions/LSHaoTuanCell.h"
#include "mall/home/LSJuHuaSuanController.h"
#include "mall/home/LSShopGoodsViewController.h"
#include "mall/order/LSCartCount.h"
#include "net/EndpointTable.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Tag.h"
#include "sim/Sandbox.h"
#include "sim/mall/DemoMallServer.h"
#include "support/TestSupport.h"

#include <QPointer>

// The group buy against the sandbox: demo in 栖木花园 opens 商城 → 团购 and puts a running product
// into the cart; the flight lands and the stored cart count grows by one.
class JuHuaSuanDemoTest final : public QObject {
    Q_OBJECT
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<AccountTest::Stack> m_stack;
    QPointer<LSHaoTuanCell> m_row;

    // demo in 栖木花园, 5 pieces in the cart, opens 商城 → 团购: 栖木花园's six group-buy products;
    // m_row: the row of 徐香猕猴桃, running (for minutes after the start) with pieces left and
    // demo's quota of it unused (demo's of 红富士苹果 is used up), scrolled to the top.
    void openKiwiRow() {
        AccountTest::registerScenes();
        m_sandbox = std::make_unique<Sandbox>();
        QVERIFY(m_sandbox->start());
        QString error;
        QVERIFY2(m_sandbox->seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        AccountTest::selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("5"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        auto* mallHome = new LSShopGoodsViewController;
        m_stack = std::make_unique<AccountTest::Stack>(mallHome);
        QWidget* tile = nullptr;
        QTRY_VERIFY((tile = Tag::find(mallHome->view(), LSShopGoodsViewController::kGroupBuyTag)) &&
                    tile->isVisible());
        AccountTest::tap(tile);
        QTRY_VERIFY(qobject_cast<LSJuHuaSuanController*>(m_stack->top()));
        auto* page = qobject_cast<LSJuHuaSuanController*>(m_stack->top());

        QTRY_COMPARE(page->dataArrForHaoTuan().size(), 6);
        const QVariantMap kiwi = page->dataArrForHaoTuan().at(0).toMap();
        QCOMPARE(kiwi.value("activitiesProductName").toString(), QStringLiteral("徐香猕猴桃"));
        QCOMPARE(kiwi.value("activitiesProductState").toString(), QStringLiteral("has_begun"));
        page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, 0), TableView::ScrollPosition::Top,
                                                  false);
        m_row =
            qobject_cast<LSHaoTuanCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        QVERIFY(m_row);
        QVERIFY(m_row->shoppingCarBtn()->isEnabled());
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }
    void cleanup() {
        m_stack.reset();
        m_sandbox.reset();
    }

    void aRunningProductGoesIntoTheCart() {
        openKiwiRow();
        if (QTest::currentTestFailed()) return;
        AccountTest::tap(m_row->shoppingCarBtn());
        QTRY_COMPARE(LSCartCount::stored(), qlonglong(6));
    }

    // A quick double tap on the row's cart button adds one piece, the second tap coming once the
    // add's reply is in.
    void aDoubleTapAddsOnce() {
        const TestSupport::IndicatorAsInTheApp indicator;
        openKiwiRow();
        if (QTest::currentTestFailed()) return;
        QVERIFY(TestSupport::waitUntilStill(m_row));
        auto* mall = static_cast<DemoMallServer*>(m_sandbox->server(EndpointTable::Server::MallApi));
        const QString path = mall->fullPath(QStringLiteral("shoppingCarts/increment"));
        TestSupport::doubleTap(m_row->shoppingCarBtn(),
                               [&] { QTRY_COMPARE(LSCartCount::stored(), qlonglong(6)); });
        QTRY_COMPARE(LSCartCount::stored(), qlonglong(6));
        QVERIFY(mallRequestsSettled());
        QCOMPARE(mall->requests(path).size(), 1);
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(LSCartCount::stored(), qlonglong(6));
    }
};

NW_TEST(JuHuaSuanDemoTest)
#include "JuHuaSuanDemoTest.moc"
