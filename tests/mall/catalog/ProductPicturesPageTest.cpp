/*
 * Opens the pictures page over a loaded product page, against a simulated mall server and a
 * simulated image server, and reads back the widgets it shows. The product page is handed over
 * before the pictures page is pushed on the same stack, so both are alive together and one can
 * follow the other. The bar tests set the product page's widgets by hand instead of serving a
 * record for each case. The picture tests steer the order of arrival through the image server's
 * routes, and the call menu is checked through the shared dialer.
 */
#include "ProductPageFixture.h"
#include "mall/catalog/product/LSProductDetailController.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/EndpointTable.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/ScrollView.h"
#include "shell/LSRequestObj.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>

using namespace ProductPage;

namespace {} // namespace

// The pictures page: its bar repeats the product page's, its taps go to the product page, the
// pictures stand in the product's order at full width, and the call menu dials.
class ProductPicturesPageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<SimFixture> m_images;
    std::unique_ptr<Stack> m_stack;

    // The qualified call is needed: inside the class this member hides the fixture's function of
    // the same name, and an unqualified call with the stack as argument would not compile.
    LSShopViewController* openProduct() { return ProductPage::openProduct(*m_stack); }
    // All setters run before the push, so the page has its pictures, number and product page when
    // it first appears. Without urls it opens with an empty list, which the bar and call menu
    // tests make use of.
    LSProductDetailController* openPictures(LSShopViewController* shop, const QStringList& urls = {}) {
        auto* page = new LSProductDetailController;
        page->setImageUrls(urls);
        page->setTelNum(shop->phoneStr());
        page->setShopDetail(shop);
        m_stack->push(page);
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_images = std::make_unique<SimFixture>(EndpointTable::Server::Image);
        m_stack = std::make_unique<Stack>();
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        logInAs(QStringLiteral("10001"));
        // A product without an activity, in stock and on the shelf, so its own bar is usable;
        // mirror overrides that bar for each row.
        const QVariantMap entity{{"productId", "p1"},
                                 {"productName", "黄冠梨"},
                                 {"productTypeCode", "0101"},
                                 {"productTypeName", "水果"},
                                 {"productPrice", 990},
                                 {"sellingPrice", 0},
                                 {"stock", 50},
                                 {"isSingle", "Y"},
                                 {"ifAddShoppingCart", "Y"},
                                 {"ifPlatformActivities", "N"},
                                 {"productStatus", "up"},
                                 {"detailImg", "/p/a.png"}};
        // The record is captured by value because the local is gone by the time a request is
        // answered.
        serveProduct(
            m_mall->server(), [entity] { return entity; }, [] { return QStringLiteral("0571-1"); });
    }
    void cleanup() {
        m_stack.reset();
        m_images.reset();
        m_mall.reset();
    }

    // The product page's bar, repeated: the first row that matches holds.
    void mirror_data() {
        // The first five columns are what the product page's bar is set to, the last four what the
        // pictures page must make of it. The values in a row follow this order.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("cartShown");
        QTest::addColumn<bool>("cartTakesTouches");
        QTest::addColumn<bool>("buyShown");
        QTest::addColumn<QString>("buyLabel");
        QTest::addColumn<QString>("ownStatus");
        QTest::addColumn<bool>("controlsShown");
        QTest::addColumn<QString>("ownLabel");
        QTest::addColumn<bool>("wideBuy");
        const QString buy = LSShopViewController::kBuyNow;
        const QString same = LSShopViewController::kSameType;
        QTest::newRow("1 ended") << LSShopViewController::kEnded << false << true << false << buy
                                 << LSShopViewController::kEnded << false << buy << false;
        QTest::newRow("1 not begun") << LSShopViewController::kNotStarted << false << true << false << buy
                                     << LSShopViewController::kNotStarted << false << buy << false;
        // Rows 2 and 3 differ in the cart button's touches alone, which carry over unchanged; the
        // label is taken over in both.
        QTest::newRow("2 cart off") << "" << true << false << true << same << "" << true << same << false;
        QTest::newRow("3 similar goods") << "" << true << true << true << same << "" << true << same << false;
        QTest::newRow("4 both") << "" << true << true << true << buy << "" << true << buy << false;
        // Buy alone gives the wide button: controlsShown is false, so the cart button and
        // lineCallView are hidden, and wideBuy is what keeps the buy button shown.
        QTest::newRow("5 buy alone") << "" << false << true << true << buy << "" << false << buy << true;
        // With neither button and no status the pictures page shows its full bar, where in the
        // first two rows the status hides it.
        QTest::newRow("6 neither") << "" << false << true << false << buy << "" << true << buy << false;
    }
    void mirror() {
        QFETCH(QString, status);
        QFETCH(bool, cartShown);
        QFETCH(bool, cartTakesTouches);
        QFETCH(bool, buyShown);
        QFETCH(QString, buyLabel);
        QFETCH(QString, ownStatus);
        QFETCH(bool, controlsShown);
        QFETCH(QString, ownLabel);
        QFETCH(bool, wideBuy);
        LSShopViewController* shop = openProduct();
        shop->productStatusLab()->setVisible(!status.isEmpty());
        shop->productStatusLab()->setText(status);
        shop->willBeginImg()->setVisible(status == LSShopViewController::kNotStarted);
        shop->cartBtn()->setVisible(cartShown);
        shop->cartBtn()->setEnabled(cartTakesTouches);
        shop->buyButton()->setVisible(buyShown);
        shop->goumaiLable()->setText(buyLabel);
        LSProductDetailController* page = openPictures(shop);
        QCOMPARE(!page->productStatusLab()->isHidden(), !ownStatus.isEmpty());
        if (!ownStatus.isEmpty()) {
            QCOMPARE(page->productStatusLab()->text(), ownStatus);
            // kEnded goes with grey and kNotStarted with amber; name() gives the #rrggbb form, so
            // the style sheet has to spell the colour that way.
            const QColor colour = ownStatus == LSShopViewController::kEnded ? LSShopViewController::kGrey
                                                                            : LSShopViewController::kAmber;
            QVERIFY(page->productStatusLab()->styleSheet().contains(colour.name()));
            QCOMPARE(!page->willBeginImg()->isHidden(), ownStatus == LSShopViewController::kNotStarted);
        }
        QCOMPARE(!page->buyBtn()->isHidden(), controlsShown || wideBuy);
        QCOMPARE(!page->addToCartBtn()->isHidden(), controlsShown);
        QCOMPARE(!page->lineCallView()->isHidden(), controlsShown);
        QCOMPARE(page->addToCartBtn()->isEnabled(), cartTakesTouches);
        QCOMPARE(page->nowBuyLable()->text(), ownLabel);
        if (wideBuy) QCOMPARE(page->buyBtn()->geometry(), QRect(10, 8, 264, 34));
        // The buy button hands its tap to the product page: checkout, or the similar goods.
        if (!page->buyBtn()->isHidden()) {
            // Done last, as the tap puts another page on top. Row 2 has to end at
            // LSSecondViewController, row 4 at LSCurrentBuyViewController.
            tap(page->buyBtn());
            if (ownLabel == LSShopViewController::kSameType)
                QTRY_VERIFY(qobject_cast<LSSecondViewController*>(m_stack->top()));
            else
                QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(m_stack->top()));
        }
    }

    // Turned to similar goods once, the buy button stays so; the bar takes touches as the product
    // page's does, at each appearance.
    void mirroredAtEachAppearance() {
        LSShopViewController* shop = openProduct();
        shop->goumaiLable()->setText(LSShopViewController::kSameType);
        LSProductDetailController* page = openPictures(shop);
        QCOMPARE(page->nowBuyLable()->text(), LSShopViewController::kSameType);
        QVERIFY(page->bottomView()->isEnabled());
        // Two changes for one appearance: the label going back must not be followed, the disabled
        // footer must.
        shop->goumaiLable()->setText(LSShopViewController::kBuyNow);
        shop->footerViewNoare()->setEnabled(false);
        m_stack->nav->pushViewController(new ViewController, false);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);
        QCOMPARE(page->nowBuyLable()->text(), LSShopViewController::kSameType);
        QVERIFY(!page->bottomView()->isEnabled());
        // Add to cart goes to the product page, which adds the one kind at once.
        m_mall->server().setPayload(QStringLiteral("shoppingCarts/increment"),
                                    QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c1"}}}});
        // Disabling a widget disables its children as well, so the bar is turned on again before
        // the cart button is tapped.
        page->bottomView()->setEnabled(true);
        tap(page->addToCartBtn());
        QTRY_COMPARE(shop->selectMutArr().size(), 1);
    }

    // The pictures stand in the product's order whatever order they arrive in, each at the
    // window's width and its own aspect ratio; one that fails takes no place.
    void picturesInOrder() {
        // Held back 300 ms so that the later picture in the list arrives first. At 20 by 40 its
        // height is twice its width, while the 40 by 10 one is a quarter as high as wide.
        m_images->server().route("GET", "/p/tall.png", [](const SimRequest&) {
            SimResponse answer = SimResponse::bytes(TestSupport::png(Qt::darkGreen, {20, 40}), "image/png");
            answer.delayMs = 300;
            return answer;
        });
        m_images->server().route("GET", "/p/wide.png", [](const SimRequest&) {
            return SimResponse::bytes(TestSupport::png(Qt::darkGreen, {40, 10}), "image/png");
        });
        LSShopViewController* shop = openProduct();
        LSProductDetailController* page = openPictures(shop, {"/p/tall.png", "/p/gone.png", "/p/wide.png"});
        const QList<QLabel*> pictures = page->pictures();
        QCOMPARE(pictures.size(), 3);
        QTRY_VERIFY(!pictures.at(2)->isHidden());
        // At the window's width, the height keeping the picture's aspect ratio.
        const qreal width = LSRequestObj::exchangeSize(QSizeF(1, 1)).width();
        // With a width of 320 the wide picture first stands at the top, 320 by 80. Once the tall
        // one is in, that takes 0 to 640 and the wide one moves down to 640. The first check has
        // to run before the delayed answer arrives.
        QCOMPARE(pictures.at(2)->geometry(), QRectF(0, 0, width, width / 4).toRect());
        QTRY_VERIFY(!pictures.at(0)->isHidden());
        QCOMPARE(pictures.at(0)->geometry(), QRectF(0, 0, width, width * 2).toRect());
        QCOMPARE(pictures.at(2)->geometry(), QRectF(0, width * 2, width, width / 4).toRect());
        // The picture that failed keeps its label in the list, hidden and without height: 640 + 80
        // + 20 = 740 for a width of 320.
        QVERIFY(pictures.at(1)->isHidden());
        QCOMPARE(page->imgScrollView()->contentSize().height(), width * 2 + width / 4 + 20);
        // Placed once: a second appearance adds none.
        m_stack->nav->pushViewController(new ViewController, false);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);
        QCOMPARE(page->imgScrollView()->contentView()->findChildren<QLabel*>("detailPicture").size(), 3);
    }

    void noPictures() {
        LSProductDetailController* page = openPictures(openProduct());
        QVERIFY(page->pictures().isEmpty());
        QCOMPARE(page->imgScrollView()->contentSize().height(), 20.0);
        QVERIFY(!page->buyBtn()->isHidden());
    }

    // The call menu: one row with the number, which the dialer gets; none without a number.
    void callMenu_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("a number") << "0571-86001234";
        QTest::newRow("none") << "";
    }
    void callMenu() {
        QFETCH(QString, number);
        LSProductDetailController* page = openPictures(openProduct());
        page->setTelNum(number);
        // The dialer is shared, so the test compares the growth of its list and not its size.
        const qsizetype dialed = Dialer::shared()->dialedNumbers().size();
        tap(button(page->view(), "callButton"));
        QVERIFY(page->sheet());
        // Without a number the sheet still has its one row, with an empty title, and choosing it
        // dials nothing.
        QCOMPARE(page->listData().size(), 1);
        QCOMPARE(page->listData().first().title(), number);
        page->didSelectIndex(0);
        QCOMPARE(Dialer::shared()->dialedNumbers().size(), dialed + (number.isEmpty() ? 0 : 1));
        // Becomes null when the sheet is destroyed, which shows that leaving the page takes the
        // sheet along.
        const QPointer<PicAndTextActionSheet> sheet = page->sheet();
        page->popAction();
        QTRY_VERIFY(!sheet);
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(m_stack->top()));
    }
};

NW_TEST(ProductPicturesPageTest)
#include "ProductPicturesPageTest.moc"
