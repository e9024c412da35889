#include "CatalogFixture.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "shell/LSRequestObj.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallServer.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

using namespace CatalogTest;

// The list's cart side and the product page against the demo mall, logged in as the demo
// resident: the rows show the demo cart, plus and minus change it on the server, and back from a
// product reloads the cart.
class CartDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    std::unique_ptr<SimFixture> m_mall;
    DemoMallServer* m_server = nullptr;
    std::unique_ptr<Stack> m_stack;

    static QString count(LSSecondViewController* page, int row) {
        return page->mArray().value(row).toMap().value("productMallNum").toString();
    }
    static LSShopCell* cell(LSSecondViewController* page, int row) {
        return qobject_cast<LSShopCell*>(page->tableView()->cellForRowAtIndexPath({0, row}));
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        m_server = new DemoMallServer(&m_base->server());
        m_mall = std::make_unique<SimFixture>(EndpointTable::Server::MallApi,
                                              std::unique_ptr<SimHttpServer>(m_server));
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("0101"));
        LSRequestObj::defaultHelper()->setActivitiesId(QString());
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        m_base.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
    }

    void listKeepsStepWithTheCart() {
        LSSecondViewController* page = openList(*m_stack, false);
        QTRY_COMPARE(page->mArray().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // 红富士苹果 in two kinds (2 + 1), 赣南脐橙 1; the tissues of another type count in the total.
        // The bar counts what a checkout charges: the apples' second kind is not chosen, the
        // orange is in the cart at its activity price, and the delivery fee is due below ￥60.
        QCOMPARE(page->mArray().at(0).toMap().value("productId"), QVariant("p1001"));
        QCOMPARE(count(page, 0), QStringLiteral("3"));
        QCOMPARE(count(page, 1), QStringLiteral("1"));
        QCOMPARE(count(page, 2), QStringLiteral("0"));
        QCOMPARE(page->allPrice(), Money::fen(1290 * 2 + 1990 + 990));
        QCOMPARE(page->allPriceLbl()->text(), QStringLiteral("￥55.60"));
        QCOMPARE(page->noFareLbl()->text(), QStringLiteral("满60.00元免5.00元配送费"));
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum),
                 QStringLiteral("5"));

        // One more orange from the list is a regular piece: a line of its own at the regular price
        // (its promotion's line keeps its one piece at ￥9.90), and past ￥60.
        tap(cell(page, 1)->oneAddShopCallBtn());
        QTRY_COMPARE(count(page, 1), QStringLiteral("2"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->allPriceLbl()->text(), QStringLiteral("￥81.50"));
        QCOMPARE(page->noFareLbl()->text(), QStringLiteral("免配送费"));
        tap(cell(page, 2)->oneAddShopCallBtn());
        QTRY_COMPARE(count(page, 2), QStringLiteral("1"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(cell(page, 2)->oneSubShopCallBtn());
        QTRY_COMPARE(count(page, 2), QStringLiteral("0"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->allPriceLbl()->text(), QStringLiteral("￥81.50"));

        // A product opens from its row; back reloads the cart, which the server still agrees with.
        const qsizetype loads = m_server->requestsTo(QStringLiteral("shoppingCarts")).size();
        tapRow(page->tableView(), 0);
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(m_stack->top()));
        auto* product = qobject_cast<LSShopViewController*>(m_stack->top());
        QTRY_COMPARE(product->labelGoodsName()->text(), QStringLiteral("红富士苹果"));
        QCOMPARE(product->labelFindPoints()->text(), QStringLiteral("999+"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(m_stack->nav->navigationBar()->findChild<QWidget*>(QStringLiteral("shopDetailBack")));
        QTRY_COMPARE(m_stack->top(), page);
        QTRY_COMPARE(m_server->requestsTo(QStringLiteral("shoppingCarts")).size(), loads + 1);
        QTRY_COMPARE(
            UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum),
            QStringLiteral("6"));
        QCOMPARE(count(page, 0), QStringLiteral("3"));
        QCOMPARE(count(page, 1), QStringLiteral("2"));
        QCOMPARE(count(page, 2), QStringLiteral("0"));
        QCOMPARE(page->allPriceLbl()->text(), QStringLiteral("￥81.50"));
    }
};

NW_TEST(CartDemoMallTest)
#include "CartDemoMallTest.moc"
