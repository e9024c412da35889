#include "account/AccountFixture.h"
#include "mall/DemoMallResident.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/promotions/LSHeRecommendsTableViewCell.h"
#include "mall/home/LSAwayWeakViewController.h"
#include "mall/home/LSHeRecommendsViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"
#include "shell/LSRequestObj.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

using namespace AccountTest;

namespace {
enum class List { Recommended, Weekly, Products };

QString idOf(const QVariant& row) {
    return row.toMap().value(QStringLiteral("productId")).toString();
}
} // namespace
Q_DECLARE_METATYPE(List)

// The mall's lists with the cart bar (推荐好品, 每周新品, the product list) against the demo mall, as
// the demo resident: another village chosen while a page covers the list. At the change the rows of
// 栖木花园 go (a plus on one would put 栖木花园's product into 竹溪苑's cart); back on the list, it
// is asked for 竹溪苑 with 竹溪苑's cart, and a plus adds the row's product to 竹溪苑's cart.
class ListsFollowTheVillageDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoMallResident> m_demo;

    struct Opened {
        ViewController* page = nullptr;
        std::function<QVariantList()> rows;
        std::function<TableView*()> table;
    };

    Opened open(List list) {
        Opened opened;
        switch (list) {
        case List::Recommended: {
            auto* page = new LSHeRecommendsViewController;
            opened = {page, [page] { return page->muArray(); }, [page] { return page->tableview(); }};
            break;
        }
        case List::Weekly: {
            auto* page = new LSAwayWeakViewController;
            opened = {page, [page] { return page->muArray(); }, [page] { return page->mTableView(); }};
            break;
        }
        case List::Products: {
            LSRequestObj::defaultHelper()->setProductType(QStringLiteral("0101"));
            auto* page = qobject_cast<LSSecondViewController*>(
                Storyboard::instantiate(MallCatalogScenes::kProductList));
            opened = {page, [page] { return page->mArray(); }, [page] { return page->tableView(); }};
            break;
        }
        }
        m_demo->stack.push(opened.page);
        return opened;
    }

    // The plus of the first row that shows one, after scrolling it into view.
    static QPushButton* firstPlus(TableView* table, int rows) {
        for (int row = 0; row < rows; ++row) {
            table->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
            TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
            QPushButton* plus = nullptr;
            if (auto* shop = qobject_cast<LSShopCell*>(cell)) plus = shop->oneAddShopCallBtn();
            if (auto* recommended = qobject_cast<LSHeRecommendsTableViewCell*>(cell))
                plus = recommended->oneAddShopCallBtn();
            if (plus && plus->isVisibleTo(cell)) return plus;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_demo = std::make_unique<DemoMallResident>();
    }
    void cleanup() { m_demo.reset(); }

    void anotherVillageWhileCovered_data() {
        QTest::addColumn<List>("list");
        QTest::addColumn<QString>("listPath");
        QTest::addColumn<QStringList>("there"); // 竹溪苑's products, in order ({}: the first page's)
        QTest::newRow("推荐好品") << List::Recommended << "products/recommendation"
                                  << QStringList{"p1002", "p1007"};
        QTest::newRow("每周新品") << List::Weekly << "products/recommendation"
                                  << QStringList{"p1021", "p1022"};
        QTest::newRow("商品列表") << List::Products << "products" << QStringList();
    }
    void anotherVillageWhileCovered() {
        QFETCH(List, list);
        QFETCH(QString, listPath);
        QFETCH(QStringList, there);
        const Opened opened = open(list);
        QTRY_VERIFY(!opened.rows().isEmpty());
        QTRY_VERIFY(mallRequestsSettled() && !ProgressHUD::isVisible());
        DemoMallServer* mall = m_demo->server;
        const qsizetype asked = mall->requests().size();

        m_demo->stack.push(new ViewController);
        mall->setHoldingAnswers(true);
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QVERIFY(opened.rows().isEmpty());

        m_demo->stack.nav->popViewControllerAnimated(false);
        mall->setHoldingAnswers(false);
        mall->releaseHeld();
        QTRY_VERIFY(!opened.rows().isEmpty());
        QTRY_VERIFY(mallRequestsSettled() && !ProgressHUD::isVisible());
        QStringList ids;
        for (const QVariant& row : opened.rows())
            ids << idOf(row);
        if (!there.isEmpty()) QCOMPARE(ids, there);
        // Everything the list and its bar asked since is 竹溪苑's: the list, the cart, the fee rule.
        QStringList paths;
        for (const SimRequest& request : mall->requests().mid(asked)) {
            paths << request.path;
            QCOMPARE(request.formOrJsonField("villageId"), QStringLiteral("102"));
        }
        for (const QString& path : {listPath, QStringLiteral("shoppingCarts")})
            QVERIFY2(paths.contains(mall->fullPath(path)), qPrintable(path + QStringLiteral(" not asked")));
        // No row shows a count of 栖木花园's cart: 竹溪苑's is empty.
        for (const QVariant& row : opened.rows())
            QCOMPARE(row.toMap().value(QStringLiteral("productMallNum")).toString(), QStringLiteral("0"));

        QPushButton* plus = firstPlus(opened.table(), int(opened.rows().size()));
        QVERIFY(plus);
        tap(plus);
        QTRY_COMPARE(mall->carts().cartCount(10001, QStringLiteral("102")), 1);
        const QString added = mall->carts()
                                  .selectedLines(10001, QStringLiteral("102"))
                                  .value(0)
                                  .toMap()
                                  .value("productId")
                                  .toString();
        QVERIFY2(ids.contains(added), qPrintable(added));
    }
};

NW_TEST(ListsFollowTheVillageDemoMallTest)
#include "ListsFollowTheVillageDemoMallTest.moc"
