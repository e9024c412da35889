#include "ProductPageFixture.h"
#include "mall/DemoMallResident.h"
#include "mall/catalog/product/LSSearchController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Toast.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"

using namespace ProductPage;
using TestSupport::Road;

// The product list against the demo mall, logged in as the demo resident of 栖木花园: whichever
// way the resident comes back to it (the drag, the back button, the search page's 取消), its bar
// and its rows show the cart as the server holds it, and the next plus and minus change the
// cart from there.
class ListReturnDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoMallResident> m_demo;

    static void settle() { QTRY_VERIFY(!ProgressHUD::isVisible() && mallRequestsSettled()); }
    static int rowOf(LSSecondViewController* page, const QString& name) {
        for (int row = 0; row < page->mArray().size(); ++row)
            if (page->mArray().at(row).toMap().value("productName") == name) return row;
        return -1;
    }
    static QString count(LSSecondViewController* page, const QString& name) {
        return page->mArray().value(rowOf(page, name)).toMap().value("productMallNum").toString();
    }
    static LSShopCell* cell(LSSecondViewController* page, const QString& name) {
        const int row = rowOf(page, name);
        page->tableView()->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
        return qobject_cast<LSShopCell*>(page->tableView()->cellForRowAtIndexPath({0, row}));
    }
    // The bar as a person reads it: the total and the checkout button, or the empty cart.
    static QString bar(LSSecondViewController* page) {
        if (page->noCartMsgLbl()->isVisible()) return page->noCartMsgLbl()->text();
        if (!page->allPriceLbl()->isVisible() || !page->choosedBtnOutlet()->isVisible()) return QString();
        return page->allPriceLbl()->text();
    }
    // 全部分类 → 苹果: the apples, the demo cart at ￥55.60.
    LSSecondViewController* apples() {
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("01010101"));
        LSSecondViewController* page = openList(m_demo->stack, false);
        // The callers' checks fail on a list that did not load.
        [[maybe_unused]] const bool loaded = QTest::qWaitFor(
            [page] {
                return rowOf(page, QStringLiteral("烟台苹果")) >= 0 && !ProgressHUD::isVisible() &&
                       mallRequestsSettled();
            },
            15000);
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_demo = std::make_unique<DemoMallResident>();
        m_demo->stack.nav->awakeFromNib(); // the drag back on, as the storyboard's stacks have it
        LSRequestObj::defaultHelper()->setActivitiesId(QString());
    }
    void cleanup() {
        m_demo.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
    }

    // 烟台苹果 added on its page; back on the list its row and the bar count it, and plus and
    // minus go on from the server's count.
    void backFromTheProductPage_data() {
        QTest::addColumn<Road>("road");
        QTest::newRow("drag") << Road::Drag;
        QTest::newRow("back button") << Road::BackButton;
    }
    void backFromTheProductPage() {
        QFETCH(Road, road);
        LSSecondViewController* page = apples();
        QCOMPARE(bar(page), QStringLiteral("￥55.60"));
        QCOMPARE(count(page, QStringLiteral("烟台苹果")), QStringLiteral("0"));

        tap(cell(page, QStringLiteral("烟台苹果"))->shopName());
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(m_demo->stack.top()));
        auto* product = qobject_cast<LSShopViewController*>(m_demo->stack.top());
        QTRY_VERIFY(!product->dataDic().isEmpty());
        settle();
        tap(product->cartBtn());
        QTRY_COMPARE(DemoCartCharges::pieces(*m_demo->server, QStringLiteral("p1017")), 1);
        settle();

        QVERIFY(TestSupport::comeBack(m_demo->stack.nav, road));
        QTRY_COMPARE(count(page, QStringLiteral("烟台苹果")), QStringLiteral("1"));
        QTRY_COMPARE(bar(page), QStringLiteral("￥70.50"));
        settle();

        tap(cell(page, QStringLiteral("烟台苹果"))->oneAddShopCallBtn());
        QTRY_COMPARE(count(page, QStringLiteral("烟台苹果")), QStringLiteral("2"));
        settle();
        QCOMPARE(bar(page), QStringLiteral("￥85.40"));
        QCOMPARE(DemoCartCharges::pieces(*m_demo->server, QStringLiteral("p1017")), 2);
        tap(cell(page, QStringLiteral("烟台苹果"))->oneSubShopCallBtn());
        QTRY_COMPARE(count(page, QStringLiteral("烟台苹果")), QStringLiteral("1"));
        settle();
        QCOMPARE(DemoCartCharges::pieces(*m_demo->server, QStringLiteral("p1017")), 1);
        QCOMPARE(bar(page), QStringLiteral("￥70.50"));
    }

    // The search page opened from the list's search field and left by 取消: the bar is as before.
    void backFromTheSearchPage() {
        LSSecondViewController* page = apples();
        QCOMPARE(bar(page), QStringLiteral("￥55.60"));
        tap(page->searchField()); // trying to edit opens the search page
        QTRY_VERIFY(qobject_cast<LSSearchController*>(m_demo->stack.top()));
        auto* search = qobject_cast<LSSearchController*>(m_demo->stack.top());
        QTRY_VERIFY(search->navigationItem()->rightBarButtonItem());
        auto* cancel =
            qobject_cast<QPushButton*>(search->navigationItem()->rightBarButtonItem()->customView());
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        tap(cancel);
        QTRY_COMPARE(m_demo->stack.top(), page);
        QCOMPARE(bar(page), QStringLiteral("￥55.60"));
        QVERIFY(page->cartBtnOutlet()->property("imageName") == QVariant("mallHaveChooseShopCall"));
        settle();
        QCOMPARE(bar(page), QStringLiteral("￥55.60"));
    }
};

NW_TEST(ListReturnDemoMallTest)
#include "ListReturnDemoMallTest.moc"
