#include "account/AccountFixture.h"
#include "mall/DemoMallResident.h"
#include "mall/catalog/product/LSActionView.h"
#include "mall/catalog/product/LSSelectTypeView.h"
#include "mall/catalog/promotions/LSHeRecommendsTableViewCell.h"
#include "mall/home/LSHeRecommendsViewController.h"
#include "mall/home/LSShopGoodsViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallServer.h"
#include "support/RoleSimFixture.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;

// 推荐好品 against the demo mall, logged in as the demo resident of 栖木花园: the recommendations
// with the demo cart's quantities; plus, minus and the sheet change the cart on the server, the
// bar and the stored count.
class RecommendedDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoMallResident> m_demo;

    static QString count(LSHeRecommendsViewController* page, int row) {
        return page->muArray().value(row).toMap().value("productMallNum").toString();
    }
    static LSHeRecommendsTableViewCell* cell(LSHeRecommendsViewController* page, int row) {
        page->tableview()->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
        return qobject_cast<LSHeRecommendsTableViewCell*>(page->tableview()->cellForRowAtIndexPath({0, row}));
    }
    static QString storedCount() {
        return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum);
    }
    // The server's own count of the demo cart in 栖木花园.
    qint64 serverCount() { return m_demo->server->carts().cartCount(10001, QStringLiteral("101")); }
    static void settle() { QTRY_VERIFY(!ProgressHUD::isVisible()); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_demo = std::make_unique<DemoMallResident>();
    }
    void cleanup() { m_demo.reset(); }

    void plusMinusAndTheSheet() {
        auto* page = m_demo->stack.push(new LSHeRecommendsViewController);
        QTRY_COMPARE(page->muArray().size(), 6);
        settle();
        QStringList names;
        for (const QVariant& row : page->muArray())
            names << row.toMap().value("productName").toString();
        QCOMPARE(names, (QStringList{"红富士苹果", "赣南脐橙", "抽纸", "智利车厘子", "鲜牛奶", "黄冠梨"}));
        QCOMPARE(count(page, 0), QStringLiteral("3"));
        QCOMPARE(count(page, 1), QStringLiteral("1"));
        QCOMPARE(count(page, 2), QStringLiteral("1"));
        QCOMPARE(count(page, 5), QStringLiteral("0"));
        // What a checkout charges: the apples' second kind is not chosen, the orange's line is at
        // its activity price; below ￥60 the delivery fee is due.
        QCOMPARE(page->cartBar()->allPriceLbl()->text(), QStringLiteral("￥55.60"));
        QCOMPARE(page->cartBar()->noFareLbl()->text(), QStringLiteral("满60.00元免5.00元配送费"));
        QCOMPARE(storedCount(), QStringLiteral("5"));
        QVERIFY(cell(page, 4)->imageViewShouQin()->isVisible());                // 鲜牛奶 is sold out
        QCOMPARE(cell(page, 3)->labelAcc()->text(), QStringLiteral("￥79.90")); // its activity price

        // 黄冠梨: plus twice, minus twice (the last removes its line).
        for (const char* shows : {"1", "2"}) {
            tap(cell(page, 5)->oneAddShopCallBtn());
            QTRY_COMPARE(count(page, 5), QString::fromLatin1(shows));
            settle();
        }
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(5560 + 2 * 890));
        QCOMPARE(storedCount(), QStringLiteral("7"));
        QCOMPARE(serverCount(), 7);
        for (const char* shows : {"1", "0"}) {
            tap(cell(page, 5)->oneSubShopCallBtn());
            QTRY_COMPARE(count(page, 5), QString::fromLatin1(shows));
            settle();
        }
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(5560));
        QCOMPARE(storedCount(), QStringLiteral("5"));
        QCOMPARE(serverCount(), 5);

        // 智利车厘子 through its sheet, in the promotion whose price the row shows: its kind
        // (JJ级1kg, 普通装) at ￥79.90, two of them, charged as shown.
        tap(cell(page, 3)->moreAddBtn());
        QTRY_COMPARE(LSActionView::sharedActionView()->menus().size(), 1);
        auto* sheet = qobject_cast<LSSelectTypeView*>(LSActionView::sharedActionView()->menus().first());
        QVERIFY(sheet);
        QTRY_VERIFY(!sheet->valueButtons().isEmpty());
        QCOMPARE(m_demo->server->requestsTo(QStringLiteral("products/id/specifications")).last().form,
                 (QVariantMap{{"productId", "p1012"}, {"activitiesId", "act01"}, {"skuCode", "p1012-1"}}));
        for (int group : {0, 1}) {
            auto* value = qobject_cast<QPushButton*>(Tag::find(sheet, LSSelectTypeView::valueTag(group, 0)));
            QVERIFY(value);
            tap(value);
        }
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(sheet, LSSelectTypeView::kPriceLabelTag))->text(),
                 cell(page, 3)->labelAcc()->text());
        tap(sheet->findChild<QPushButton*>(QStringLiteral("plusButton")));
        const DemoCartCharges::Added added = DemoCartCharges::added(
            *m_demo->server, [&] { tap(sheet->findChild<QPushButton*>(QStringLiteral("addCartButton"))); });
        QCOMPARE(added.pieces, 2);
        QCOMPARE(added.charge, 7990);
        QTRY_COMPARE(count(page, 3), QStringLiteral("2"));
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(5560 + 2 * 7990));
        QCOMPARE(page->cartBar()->noFareLbl()->text(), QStringLiteral("免配送费"));
        QCOMPARE(storedCount(), QStringLiteral("7"));
        QCOMPARE(serverCount(), 7);

        // The cart agrees: a refresh shows the same quantities.
        const qsizetype loads = m_demo->server->requestsTo(QStringLiteral("shoppingCarts")).size();
        page->ReflushMallData({});
        QTRY_COMPARE(m_demo->server->requestsTo(QStringLiteral("shoppingCarts")).size(), loads + 1);
        QTRY_COMPARE(page->cartBar()->allPrice(), Money::fen(5560 + 2 * 7990));
        QCOMPARE(count(page, 3), QStringLiteral("2"));
        QCOMPARE(count(page, 0), QStringLiteral("3"));
    }

    // The mall home's recommendation tile opens the page.
    void tileOpensThePage() {
        auto* home = m_demo->stack.push(new LSShopGoodsViewController);
        home->tuijianAcion();
        QTRY_VERIFY(qobject_cast<LSHeRecommendsViewController*>(m_demo->stack.top()));
        QCOMPARE(m_demo->stack.top()->title(), QStringLiteral("推荐好品"));
    }
};

NW_TEST(RecommendedDemoMallTest)
#include "RecommendedDemoMallTest.moc"
