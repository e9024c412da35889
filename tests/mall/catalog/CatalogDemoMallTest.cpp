/*
 * Checks the product list and the word search against the demo mall's own catalogue, so the
 * expected names and counts are that server's data. init() puts up the server, the navigation
 * stack and the selected village and product type before a page opens. A test then opens the list
 * directly or through search(), waits for its rows and compares their names in order.
 */
#include "CatalogFixture.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/product/LSSearchNoResultController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "shell/LSRequestObj.h"
#include "sim/mall/DemoMallServer.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

using namespace CatalogTest;

// The catalogue against the demo mall: a category's list paged and sorted, a word with products
// and one without.
class CatalogDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<SimFixture> m_mall;
    std::unique_ptr<Stack> m_stack;

    static QStringList names(LSSecondViewController* page) {
        QStringList shown;
        for (const QVariant& row : page->mArray())
            shown << row.toMap().value("productName").toString();
        return shown;
    }
    // When a new sort leaves the row count as it was, the first wait passes at once and only the
    // wait for the HUD can hold the test back.
    static void waitForRows(LSSecondViewController* page, int rows) {
        QTRY_COMPARE(page->mArray().size(), rows);
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }
    // Return submits the word. The page that answers it comes on top of the stack later and
    // differs with the outcome, so callers wait for m_stack->top() to have the expected type.
    LSSearchController* search(const QString& word) {
        auto* page = m_stack->push(new LSSearchController);
        page->loadViewIfNeeded();
        page->seatchBar()->textField()->insert(word); // typed, as keyClicks knows only ASCII keys
        QTest::keyClick(page->seatchBar()->textField(), Qt::Key_Return);
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        // The null argument leaves out the demo estate server: these tests use the catalogue alone
        // and log nobody in.
        m_mall = std::make_unique<SimFixture>(EndpointTable::Server::MallApi,
                                              std::make_unique<DemoMallServer>(nullptr));
        m_stack = std::make_unique<Stack>();
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("0101"));
        LSRequestObj::defaultHelper()->setActivitiesId(QString());
    }
    // The pages go before the server they talk to. The product type sits in a shared helper that
    // outlives the test, so it is emptied here.
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
    }

    void categoryPagedAndSorted() {
        LSSecondViewController* page = openList(*m_stack, false);
        waitForRows(page, 10);
        // Each pull adds up to ten rows: 10, then 20, then a short last page that makes 25. After
        // that the list has no footer at all.
        for (int rows : {20, 25}) {
            page->tableView()->refreshFooter()->beginRefreshing();
            waitForRows(page, rows);
        }
        QVERIFY(!page->tableView()->refreshFooter());
        // removeDuplicates() returns how many names it took out, so 0 means that no product was
        // loaded twice across the pages.
        QCOMPARE(names(page).removeDuplicates(), 0);
        // A sort starts the list again from its first page, so 25 rows fall back to 10. A second
        // tap on the same button gives another order.
        tap(page->jiageButton());
        waitForRows(page, 10);
        QCOMPARE(names(page).first(), QStringLiteral("柠檬"));
        tap(page->jiageButton());
        waitForRows(page, 10);
        QCOMPARE(names(page).first(), QStringLiteral("智利车厘子"));
        tap(page->xiaoliangButton());
        waitForRows(page, 10);
        QCOMPARE(names(page).first(), QStringLiteral("砂糖橘"));
    }

    void wordWithProducts() {
        search(QStringLiteral("苹果"));
        QTRY_VERIFY(qobject_cast<LSSecondViewController*>(m_stack->top()));
        auto* list = qobject_cast<LSSecondViewController*>(m_stack->top());
        // The four matches fit in the first page, so no footer is expected.
        waitForRows(list, 4);
        QCOMPARE(names(list), (QStringList{"红富士苹果", "烟台苹果", "冰糖心苹果", "青苹果"}));
        QVERIFY(!list->tableView()->refreshFooter());
    }

    void wordWithoutProductsShowsSuggestions() {
        search(QStringLiteral("榴莲"));
        QTRY_VERIFY(qobject_cast<LSSearchNoResultController*>(m_stack->top()));
        auto* page = qobject_cast<LSSearchNoResultController*>(m_stack->top());
        QCOMPARE(page->searchWord(), QStringLiteral("榴莲"));
        // The suggestions may arrive after the page is on top, so they are awaited before the grid
        // is counted.
        QTRY_COMPARE(page->datas().size(), 5);
        QCOMPARE(page->collectionView()->numberOfItemsInSection(0), 5);
    }
};

NW_TEST(CatalogDemoMallTest)
#include "CatalogDemoMallTest.moc"
