#include "PromotionListFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/home/LSAwayWeakViewController.h"
#include "mall/home/LSHeRecommendsViewController.h"
#include "mall/home/LSTop10ViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"
#include "ui/PopCancel.h"

using namespace PromotionTest;
using AccountTest::tap;
using TestSupport::Road;

namespace {
enum class Page { Recommended, Weekly, TopSellers };
} // namespace
Q_DECLARE_METATYPE(Page)

// The three promotion lists of the mall home against a scripted mall API server: a retry after a
// failed cart load asks the cart again before the list, and every road back to the page (the drag,
// a covering page's back button) shows the cart as the server holds it now.
class PromotionListReturnTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<MallScript> m_mall;
    int m_cartFailures = 0;
    bool m_holdCart = false;

    PromotionListPage* open(Page kind) {
        PromotionListPage* page = nullptr;
        switch (kind) {
        case Page::Recommended:
            page = new LSHeRecommendsViewController;
            break;
        case Page::Weekly:
            page = new LSAwayWeakViewController;
            break;
        case Page::TopSellers:
            page = new LSTop10ViewController;
            break;
        }
        return m_mall->stack().push(page);
    }
    static QString count(PromotionListPage* page, int row) {
        return page->muArray().value(row).toMap().value("productMallNum").toString();
    }
    static void settle() { QTRY_VERIFY(!ProgressHUD::isVisible() && mallRequestsSettled()); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_mall = std::make_unique<MallScript>();
        m_mall->stack().nav->awakeFromNib(); // the drag back on, as the storyboard's stacks have it
        m_cartFailures = 0;
        m_holdCart = false;
        // Every list (and the top sellers' "全部" only, without types) is p0, p1 and p2.
        m_mall->serve(kRecommendationPath, [this](const SimRequest&) {
            return m_mall->answer(Answer::Ok, QVariantMap{{"resultList", promotedProducts("p", 3)}});
        });
        m_mall->serve(kCategoriesPath, [this](const SimRequest&) {
            return m_mall->answer(Answer::Ok, QVariantMap{{"typeList", QVariantList()}});
        });
        // The cart fails as often as a test says, then answers.
        m_mall->serve(kCartPath, [this](const SimRequest&) {
            if (m_cartFailures > 0) {
                --m_cartFailures;
                return SimResponse::json(m_mall->server().messageEnvelope(500, QStringLiteral("内部错误")));
            }
            SimResponse cart = m_mall->answer(
                Answer::Ok, QVariantMap{{"ebusiness", QVariantMap{{"cartlist", m_mall->cart}}}});
            if (m_holdCart) cart.held();
            return cart;
        });
    }
    void cleanup() { m_mall.reset(); }

    void retryAsksTheCartFirst_data() {
        QTest::addColumn<Page>("kind");
        QTest::newRow("推荐好品") << Page::Recommended;
        QTest::newRow("每周新品") << Page::Weekly;
        QTest::newRow("热销排行") << Page::TopSellers;
    }
    void retryAsksTheCartFirst() {
        QFETCH(Page, kind);
        m_cartFailures = 1;
        PromotionListPage* page = open(kind);
        QTRY_COMPARE(failureTip(page), QStringLiteral("数据异常"));
        QVERIFY(m_mall->server().requestsTo(kRecommendationPath).isEmpty());
        tap(page->loadFaildView()->reloadBtn());
        QTRY_COMPARE(page->muArray().size(), 3);
        settle();
        QCOMPARE(m_mall->server().requestsTo(kCartPath).size(), 2);
        // The rows and the bar count the cart: p0 ×2 at 10 yuan and x9 ×1 at 5.
        QCOMPARE(count(page, 0), QStringLiteral("2"));
        QCOMPARE(page->cartBar()->allPriceLbl()->text(), QStringLiteral("￥25.00"));
        QVERIFY(!page->cartBar()->noCartMsgLbl()->isVisible());
        QCOMPARE(storedCount(), QStringLiteral("3"));
        QVERIFY(page->loadFaildView()->isHidden());
    }

    // The cart changed on the server while a page covered the list; back on the list by each road,
    // the rows and the bar follow the server.
    void returnShowsTheCart_data() {
        QTest::addColumn<Page>("kind");
        QTest::addColumn<Road>("road");
        QTest::newRow("推荐好品, drag") << Page::Recommended << Road::Drag;
        QTest::newRow("每周新品, drag") << Page::Weekly << Road::Drag;
        QTest::newRow("热销排行, drag") << Page::TopSellers << Road::Drag;
        QTest::newRow("推荐好品, back button") << Page::Recommended << Road::BackButton;
    }
    void returnShowsTheCart() {
        QFETCH(Page, kind);
        QFETCH(Road, road);
        PromotionListPage* page = open(kind);
        QTRY_COMPARE(page->muArray().size(), 3);
        settle();
        QCOMPARE(count(page, 1), QStringLiteral("0"));

        // A page over the list (the back button of the mall's pages), and the cart changes.
        auto* cover = new LSBaseViewController;
        m_mall->stack().push(cover);
        PopCancel::initPopToViewcontroller(cover, false);
        m_mall->cart << productCartLine("p1", 2, 2000, "c7");

        QVERIFY(TestSupport::comeBack(m_mall->stack().nav, road));
        QTRY_COMPARE(count(page, 1), QStringLiteral("2"));
        QCOMPARE(page->cartBar()->allPriceLbl()->text(), QStringLiteral("￥65.00"));
        QVERIFY(page->cartBar()->allPriceLbl()->isVisible());
        QCOMPARE(storedCount(), QStringLiteral("5"));
    }

    // A reload still running when the resident leaves and comes back was answered before the
    // cart changed: the return's own reload follows it, and the rows end as the cart is.
    void returnDuringAReload() {
        PromotionListPage* page = open(Page::Weekly);
        QTRY_COMPARE(page->muArray().size(), 3);
        settle();
        m_holdCart = true;
        page->ReflushMallData({}); // a login's reload, its answer kept back
        QTRY_COMPARE(m_mall->server().requestsTo(kCartPath).size(), 2);
        auto* cover = new LSBaseViewController;
        m_mall->stack().push(cover);
        m_mall->cart << productCartLine("p1", 2, 2000, "c7");
        m_holdCart = false;
        QVERIFY(TestSupport::comeBack(m_mall->stack().nav, Road::Drag));
        QCOMPARE(m_mall->server().releaseHeld(), 1); // the old answer comes now
        QTRY_COMPARE(m_mall->server().requestsTo(kCartPath).size(), 3);
        settle();
        QCOMPARE(count(page, 1), QStringLiteral("2"));
        QCOMPARE(page->cartBar()->allPriceLbl()->text(), QStringLiteral("￥65.00"));
    }
};

NW_TEST(PromotionListReturnTest)
#include "PromotionListReturnTest.moc"
