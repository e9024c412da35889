/*
 * Loads a goods list page from scripted answers, then compares its rows, cart bar and failure view
 * with the requests the server received. A test creates m_mall first, fills m_products, installs
 * the list answer and only then calls openLoaded, which waits for as many rows as m_products
 * holds. Serving a path again replaces its answer, which is how a loaded page is later made to
 * fail and recover.
 */
#include "PromotionListFixture.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/home/LSAwayWeakViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"

using namespace PromotionTest;
using AccountTest::tap;

// The weekly new goods page against a scripted mall API server: its rows, its list request and
// failures, and the rows' way into the cart bar and the product page.
class WeeklyNewGoodsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<MallScript> m_mall;
    // Both the list the server sends and the row count openLoaded waits for, so it must be filled
    // before the page opens. With no products the wait could end on a page that has loaded nothing
    // yet.
    QVariantList m_products;

    // The kind is fixed when the handler is installed, but m_products is read when a request
    // arrives, so a later change to it shows in the next answer.
    void serveList(Answer kind) {
        m_mall->serve(kRecommendationPath, [this, kind](const SimRequest&) {
            return m_mall->answer(kind, QVariantMap{{"resultList", m_products}});
        });
    }
    // Waits up to 15 seconds for the rows and for the busy indicator to go, since the row count
    // alone could already match while a request is still running.
    LSAwayWeakViewController* openLoaded() {
        auto* page = m_mall->stack().push(new LSAwayWeakViewController);
        // The callers' checks fail on a list that did not load.
        [[maybe_unused]] const bool loaded = QTest::qWaitFor(
            [&] { return page->muArray().size() == m_products.size() && !ProgressHUD::isVisible(); }, 15000);
        return page;
    }
    // Returns a copy taken at the time of the call, so waiting checks must call it anew. An index
    // out of range gives an empty map, which fails the caller's comparison instead of stopping the
    // run.
    static QVariantMap row(LSAwayWeakViewController* page, int index) {
        return page->muArray().value(index).toMap();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }
    // Runs after a failed test too. Without it the next make_unique would build a new script while
    // the old one is still alive.
    void cleanup() { m_mall.reset(); }

    // Rows are 106 points up to 375 points wide and grow with the width beyond; catalogue rows
    // without separators, with the cart's quantities.
    void rows_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("height");
        QTest::newRow("320") << Screen::kProfile320x568 << 106.0;
        QTest::newRow("375") << Screen::kProfile375x667 << 106.0;
        // About 117.02 points; starting from 106.0 keeps the division in floating point.
        QTest::newRow("414") << Screen::kProfile414x736 << 106.0 * 414 / 375;
    }
    void rows() {
        QFETCH(QSize, screen);
        QFETCH(qreal, height);
        // Set before the page exists, so its first layout already uses this screen.
        Screen::setProfile(screen);
        m_mall = std::make_unique<MallScript>();
        m_products = promotedProducts("p", 3);
        serveList(Answer::Ok);
        LSAwayWeakViewController* page = openLoaded();
        QCOMPARE(page->title(), QStringLiteral("每周新品"));
        // Whole maps are compared, so an extra parameter fails as well as a missing one.
        QCOMPARE(m_mall->sent(kRecommendationPath).value(0),
                 (QVariantMap{{"villageId", "101"}, {"recommendType", "new"}}));
        TableView* table = page->mTableView();
        QCOMPARE(table->rectForRowAtIndexPath({0, 2}).height(), height);
        QCOMPARE(table->separatorStyle(), TableView::SeparatorStyle::None);
        LSShopCell* first = shopCell(table, 0);
        QVERIFY(first);
        QCOMPARE(first->shopName()->text(), QStringLiteral("商品p0"));
        QCOMPARE(first->oneShopCallLbl()->text(), QStringLiteral("2"));
        // A product that is not in the cart carries the string 0, not a missing key.
        QCOMPARE(row(page, 1).value("productMallNum"), QVariant("0"));
        QVERIFY(!first->topView()->isVisible());
        // 2 * 1000 + 500 is 2500 fen; the 2 is the quantity shown on the first row.
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(2 * 1000 + 500));
        // QRect::bottom() is top + height - 1, so this means flush with the view's lower edge.
        QCOMPARE(page->cartBar()->bottomView()->geometry().bottom(), page->view()->height() - 1);
    }

    // A guest: the count becomes 0 and the list comes at once, behind the busy indicator.
    void guest() {
        m_mall = std::make_unique<MallScript>();
        UserDefaults::standardUserDefaults()->setBool(false, UserDefaultsKeys::IsLogin);
        m_products = promotedProducts("p", 2);
        bool busyWhenAsked = false;
        // The indicator is sampled inside the handler because openLoaded returns only once it has
        // gone.
        m_mall->serve(kRecommendationPath, [this, &busyWhenAsked](const SimRequest&) {
            busyWhenAsked = ProgressHUD::isVisible();
            return m_mall->answer(Answer::Ok, QVariantMap{{"resultList", m_products}});
        });
        LSAwayWeakViewController* page = openLoaded();
        QCOMPARE(page->muArray().size(), 2);
        QVERIFY(busyWhenAsked);
        QVERIFY(m_mall->server().requestsTo(kCartPath).isEmpty());
        QCOMPARE(storedCount(), QStringLiteral("0"));
        // The same first product shows 2 in rows(), where the cart is read; a guest's page never
        // asks for the cart.
        QCOMPARE(row(page, 0).value("productMallNum"), QVariant("0"));
        QCOMPARE(page->cartBar()->noCartMsgLbl()->text(), QStringLiteral("购物车是空的"));
    }

    // A failed request covers the page below the navigation bar; a refusal, no data or no list
    // leave 40 points more; the rows stay, and only a list removes the view.
    void failures_data() {
        QTest::addColumn<Answer>("kind");
        QTest::addColumn<QVariant>("list");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("spared"); // the height below the view, the navigation bar's included
        QTest::newRow("dropped") << Answer::Dropped << QVariant() << "网络异常，请稍后再试" << 64;
        QTest::newRow("300") << Answer::Refused300 << QVariant() << "数据异常" << 104;
        QTest::newRow("data not a dictionary") << Answer::DataNotMap << QVariant() << "数据异常" << 104;
        QTest::newRow("empty list") << Answer::Ok << QVariant(QVariantList()) << "亲，还没有你要的数据哦"
                                    << 104;
        // A string in place of the list counts as no list, so it gets the tip of an empty one and
        // not that of bad data.
        QTest::newRow("list not a list") << Answer::Ok << QVariant("x") << "亲，还没有你要的数据哦" << 104;
    }
    void failures() {
        QFETCH(Answer, kind);
        QFETCH(QVariant, list);
        QFETCH(QString, tip);
        QFETCH(int, spared);
        m_mall = std::make_unique<MallScript>();
        m_products = promotedProducts("p", 3);
        // A good load comes first, so that the failure has rows to leave in place.
        serveList(Answer::Ok);
        LSAwayWeakViewController* page = openLoaded();
        // The bad list is captured by value and m_products keeps its three products, which the
        // retry below serves again.
        m_mall->serve(kRecommendationPath, [this, kind, list](const SimRequest&) {
            return m_mall->answer(kind, QVariantMap{{"resultList", list}});
        });
        page->mTableView()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(failureTip(page), tip);
        // On a screen 667 points high, 64 leaves a view of 603 and 104 one of 563.
        QCOMPARE(page->loadFaildView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - spared));
        QCOMPARE(page->muArray().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(!page->mTableView()->refreshHeader()->isRefreshing());
        // The one cart request is from opening the page; neither the failed refresh nor the retry
        // below adds another.
        QCOMPARE(m_mall->server().requestsTo(kCartPath).size(), 1);
        serveList(Answer::Ok);
        // Counted just before the tap, so the check after it sees the retry alone: exactly one
        // more list request.
        const qsizetype lists = m_mall->server().requestsTo(kRecommendationPath).size();
        tap(page->loadFaildView()->reloadBtn());
        QTRY_VERIFY(!page->loadFaildView()->isVisible());
        QCOMPARE(m_mall->server().requestsTo(kRecommendationPath).size(), lists + 1);
        QCOMPARE(m_mall->server().requestsTo(kCartPath).size(), 1);
    }

    // A row's plus goes through the cart bar; selecting a row opens its product page, whose
    // return reloads the cart.
    void rowsSellAndOpen() {
        m_mall = std::make_unique<MallScript>();
        m_products = promotedProducts("p", 3);
        serveList(Answer::Ok);
        m_mall->serve(kCartIncrementPath, [this](const SimRequest&) {
            return m_mall->answer(Answer::Ok, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c7"}}}});
        });
        LSAwayWeakViewController* page = openLoaded();
        tap(shopCell(page->mTableView(), 1)->oneAddShopCallBtn());
        // The row starts at 0, so one plus makes 1.
        QTRY_COMPARE(row(page, 1).value("productMallNum"), QVariant("1"));
        QCOMPARE(m_mall->sent(kCartIncrementPath).value(0).value("productId"), QVariant("p1"));
        // The stored count covers the whole cart, so it is 4 while this row holds 1.
        QCOMPARE(storedCount(), QStringLiteral("4"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // Rows count from zero: row 2 is the third product, hence p2, a2 and p2-1 below.
        AccountTest::tapRow(page->mTableView(), 2);
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(m_mall->stack().top()));
        auto* product = qobject_cast<LSShopViewController*>(m_mall->stack().top());
        QCOMPARE(product->productId(), QVariant("p2"));
        QCOMPARE(product->activitiesId(), QVariant("a2"));
        QCOMPARE(product->skuCode(), QVariant("p2-1"));
        QCOMPARE(LSRequestObj::defaultHelper()->shopUrl(), QStringLiteral("/mall/p2.png"));
        QVERIFY(product->reflushMallDataBlock());
        // The cart is replaced before the block is called by hand, as the product page would call
        // it on return. The reload then finds four of p2 and nothing else.
        m_mall->cart = {productCartLine("p2", 4, 3000, "c8")};
        product->reflushMallDataBlock()({});
        QTRY_COMPARE(row(page, 2).value("productMallNum"), QVariant("4"));
        // Row 0 held 2 before; a product gone from the cart must drop back to 0, not keep its old
        // quantity.
        QCOMPARE(row(page, 0).value("productMallNum"), QVariant("0"));
        // The cart reload updates the rows already there without asking for the list again.
        QCOMPARE(m_mall->server().requestsTo(kRecommendationPath).size(), 1);
    }
};

NW_TEST(WeeklyNewGoodsTest)
#include "WeeklyNewGoodsTest.moc"
