#include "account/AccountFixture.h"
#include "mall/catalog/promotions/LSHaoTuanCell.h"
#include "mall/home/LSJuHuaSuanController.h"
#include "mall/home/LSShopGoodsViewController.h"
#include "mall/order/LSCartCount.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Tag.h"
#include "sim/Sandbox.h"
#include "support/TestSupport.h"

// The group buy against the sandbox: demo in 栖木花园 opens 商城 → 团购 and puts a running product
// into the cart; the flight lands and the stored cart count grows by one.
class JuHuaSuanDemoTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void aRunningProductGoesIntoTheCart() {
        AccountTest::registerScenes();
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        AccountTest::selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("5"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        auto* mallHome = new LSShopGoodsViewController;
        AccountTest::Stack stack(mallHome);
        QWidget* tile = nullptr;
        QTRY_VERIFY((tile = Tag::find(mallHome->view(), LSShopGoodsViewController::kGroupBuyTag)) &&
                    tile->isVisible());
        AccountTest::tap(tile);
        QTRY_VERIFY(qobject_cast<LSJuHuaSuanController*>(stack.top()));
        auto* page = qobject_cast<LSJuHuaSuanController*>(stack.top());

        // 栖木花园's six group-buy products; 徐香猕猴桃 runs (for minutes after the start), with pieces
        // left and demo's quota of it unused (demo's of 红富士苹果 is used up).
        QTRY_COMPARE(page->dataArrForHaoTuan().size(), 6);
        const QVariantMap kiwi = page->dataArrForHaoTuan().at(0).toMap();
        QCOMPARE(kiwi.value("activitiesProductName").toString(), QStringLiteral("徐香猕猴桃"));
        QCOMPARE(kiwi.value("activitiesProductState").toString(), QStringLiteral("has_begun"));
        page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, 0), TableView::ScrollPosition::Top,
                                                  false);
        auto* row =
            qobject_cast<LSHaoTuanCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        QVERIFY(row);
        QVERIFY(row->shoppingCarBtn()->isEnabled());
        AccountTest::tap(row->shoppingCarBtn());
        QTRY_COMPARE(LSCartCount::stored(), qlonglong(6));
    }
};

NW_TEST(JuHuaSuanDemoTest)
#include "JuHuaSuanDemoTest.moc"
