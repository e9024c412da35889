/*
 * Checks the mall's product page against a simulated server, from the request it sends to the
 * labels, pictures, bottom bar and navigation bar that result. Before each test a new server and
 * page stack are set up, and the product route answers from the shared `m_entity`. A test
 * therefore changes that map, or installs another answer, before it opens the page. It then pushes
 * the page, waits for the load where it needs one, and compares what the page shows with the rows
 * of its data table.
 */
#include "CatalogFixture.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/order/LSCartButton.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"
#include "ui/StrikeThroughLabel.h"

using namespace CatalogTest;

namespace {
const QString kRecommend = QStringLiteral("products/recommendation");

// A product of one kind in stock, not in an activity.
QVariantMap entity() {
    // Prices are in hundredths, and tests rely on these numbers together: 1290 plus the 100 of
    // `sellingPrice` shows as ￥13.90, and the market price 1590 plus 100 as 16.90. Changing one
    // value here means changing the expected texts as well.
    return {{"productId", "p1"},
            {"productName", "红富士苹果"},
            {"productTypeCode", "0101"},
            {"productTypeName", "水果生鲜"},
            {"productPrice", 1290},
            {"sellingPrice", 100},
            {"marketPrice", 1590},
            {"stock", 20},
            {"isSingle", "Y"},
            {"ifAddShoppingCart", "Y"},
            {"ifPlatformActivities", "N"},
            {"activitiesType", ""},
            {"lookNumber", 12},
            {"productAvg", 98},
            {"monthlySales", 86},
            {"listImg", "/mall/a.png"},
            {"displayImg", "/mall/a.png,/mall/b.png,/mall/c.png"},
            {"detailImg", "/mall/d.png"},
            {"productSpecificationsGroupList",
             QVariantList{
                 QVariantMap{{"skuCode", "p1-1"}, {"defaultPlatformNumber", 5}, {"groupName", "2.5kg装"}}}}};
}

// A page that shows the busy indicator as it loads.
class LoadingPage final : public ViewController {
protected:
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        // Showing the indicator from `viewDidLoad` puts it up during the push, while the page
        // underneath is leaving. That overlap is what `leftWhileLoading` needs.
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
    }
};

QString plain(QLabel* label) {
    // A label may hold markup without having its format set to rich text, so the text itself is
    // examined too. Plain text comes back unchanged, which lets callers compare "1/3" in both
    // cases.
    return label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())
               ? plainText(label->text())
               : label->text();
}
} // namespace

// The product page: the request, what a reply fills in, the pictures, failures, the grid of the
// same type, the bar's look and the way back.
class ProductPageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after `m_mall`, so it is destroyed before the server even when `cleanup` has not
    // run.
    std::unique_ptr<Stack> m_stack;
    // Read when a request is answered, not when the route is installed. A change made after the
    // page has loaded shows only on its next load.
    QVariantMap m_entity;

    MallApiServerSim& server() { return m_mall->server(); }

    void serveProduct(std::function<SimResponse()> answer) {
        // The answer is called anew for every request. A test that calls this again replaces the
        // answer `init` installed for the same path.
        server().route("POST", server().fullPath(kProductPath),
                       [answer](const SimRequest&) { return answer(); });
    }
    SimResponse productReply() const {
        // The server time here must equal the one `remainTime` passes to the static function,
        // because that test expects the same seconds from both ways.
        return SimResponse::json(m_mall->server().successEnvelope(
            QVariantMap{{"resultMapList", QVariantMap{{"productInfoEntity", m_entity},
                                                      {"phone", "0571-1"},
                                                      {"serverTime", "2026-12-13 10:00:00"}}}}));
    }
    LSShopViewController* open(const QVariant& productId = QStringLiteral("p1")) {
        auto* page = new LSShopViewController;
        // An invalid variant leaves the id unset, which is how the "no product id" row opens a
        // page with nothing to request. This method does not wait for the load.
        if (productId.isValid()) page->setProductId(productId);
        page->setHidesBottomBarWhenPushed(true);
        m_stack->push(page);
        return page;
    }
    LSShopViewController* openLoaded() {
        LSShopViewController* page = open();
        // The callers' checks fail on a page that did not load.
        [[maybe_unused]] const bool loaded = QTest::qWaitFor(
            [page] { return !page->dataDic().isEmpty() && !ProgressHUD::isVisible(); }, 15000);
        // The page is returned even when the 15 seconds ran out, so a failed load surfaces in the
        // caller's own comparisons.
        return page;
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again before every data row, so changes to
    // `m_entity` or to a route do not carry over to the next row.
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        // The recommendation request is expected to carry this village's id, "101".
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        m_entity = entity();
        serveProduct([this] { return productReply(); });
        // Three products are served, the count `requestsAndGrid` expects in the grid.
        server().route("POST", server().fullPath(kRecommend), [this](const SimRequest&) {
            return SimResponse::json(server().successEnvelope(QVariantMap{{"resultList", products(0, 3)}}));
        });
    }
    void cleanup() {
        // The stack goes first, so that the server still exists while the stack is torn down.
        m_stack.reset();
        m_mall.reset();
    }

    // The request, and the grid of products of the same type.
    void requestsAndGrid() {
        LSShopViewController* page = openLoaded();
        // The whole form is compared, so values that were not set must be sent as empty strings
        // and not left out.
        QCOMPARE(server().requestsTo(kProductPath).first().form,
                 (QVariantMap{{"productId", "p1"}, {"activitiesId", ""}, {"skuCode", ""}}));
        // The grid has a request of its own, and `openLoaded` waits only for the product, so its
        // items need a separate wait. Its `productType` "0101" is the product's `productTypeCode`,
        // so it can be sent only after the product reply.
        QTRY_COMPARE(page->datas().size(), 3);
        QCOMPARE(
            server().requestsTo(kRecommend).first().form,
            (QVariantMap{{"villageId", "101"}, {"recommendType", "interested"}, {"productType", "0101"}}));
        QCOMPARE(page->collectionView()->numberOfItemsInSection(0), 3);
        QVERIFY(page->tempContentView()->height() >= NLMainTableViewController::gridHeight(3));
        // The limit of 5 is the `defaultPlatformNumber` of the entity's single specification
        // group.
        QCOMPARE(page->dataDic().value("limitCount"), QVariant(5));
        QCOMPARE(page->phoneStr(), QStringLiteral("0571-1"));
        QCOMPARE(LSRequestObj::defaultHelper()->shopUrl(), QStringLiteral("/mall/a.png"));
        // These are the paths of `detailImg`. The pictures of `displayImg` are kept apart in
        // `titleImgArray`, which `pictures` checks.
        QCOMPARE(page->imageArray(), QStringList{"/mall/d.png"});
        // What the page told its base: the product page's own scroller, its content height
        // changing, and its opener's refresh callback for the products the grid opens.
        QVERIFY(page->isShopCtrl());
        QVERIFY(!page->isPVCSCtrl());
        QCOMPARE(page->scrollView1(), page->scrollView());
        // The grid's container is as high as its height constraint says.
        QCOMPARE(qreal(page->tempContentView()->height()), page->heightConstraint()->constant());
        // Both getters must give the same constraint object, not merely equal heights.
        QCOMPARE(page->likeHeightConstraint(), page->heightConstraint());
    }

    // What a reply's values show.
    void fills_data() {
        // Each row overrides one field of the default product and names the label it affects by
        // object name. The text is compared only where the label is expected to be shown.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::newRow("999 viewers") << "lookNumber" << QVariant(999) << "labelFindPoints"
                                     << "999" << true;
        QTest::newRow("1000 viewers") << "lookNumber" << QVariant(1000) << "labelFindPoints"
                                      << "999+" << true;
        // Ten is the first stock value without the low-stock line. The expected text stays empty
        // since a hidden label's text is not compared.
        QTest::newRow("stock 10") << "stock" << QVariant(10) << "remainCountLab" << QString() << false;
        QTest::newRow("stock 9") << "stock" << QVariant(9) << "remainCountLab"
                                 << "9" << true;
        // 1590 plus the `sellingPrice` of 100 gives 1690, shown as 16.90.
        QTest::newRow("market price") << "marketPrice" << QVariant(1590) << "oldValue"
                                      << "超市价:￥16.90" << true;
        // Without a market price the 100 of `sellingPrice` must not appear alone as ￥1.00, so
        // dashes take its place.
        QTest::newRow("market price 0") << "marketPrice" << QVariant(0) << "oldValue"
                                        << "--" << true;
        // The key is present with a null value, which must give the same result as a price of 0.
        QTest::newRow("market price null") << "marketPrice" << QVariant::fromValue(nullptr) << "oldValue"
                                           << "--" << true;
        QTest::newRow("sales null") << "monthlySales" << QVariant::fromValue(nullptr) << "saleNumber"
                                    << "0" << true;
        QTest::newRow("sales empty") << "monthlySales" << QVariant("") << "saleNumber"
                                     << "0" << true;
        // The fraction is cut off, not rounded: 97.6 shows as 97%, where rounding would give 98%.
        QTest::newRow("good reviews") << "productAvg" << QVariant(97.6) << "commentNum"
                                      << "(97%)" << true;
        // With one kind the choice is already settled, so its 100 is added to the base: 1290 + 100
        // = 1390. The next row leaves it out and shows 1290.
        QTest::newRow("one kind: price with its own") << "isSingle" << QVariant("Y") << "saleValue"
                                                      << "￥13.90" << true;
        QTest::newRow("several kinds: base price") << "isSingle" << QVariant("N") << "saleValue"
                                                   << "￥12.90" << true;
    }
    void fills() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        // This has to come before the page opens, since the reply copies the entity when the
        // request arrives.
        m_entity.insert(key, value);
        LSShopViewController* page = openLoaded();
        QLabel* shownLabel = page->view()->findChild<QLabel*>(label);
        QVERIFY(shownLabel);
        // The page hands out the very label that shows the value.
        const QHash<QString, QLabel*> byName{{"labelFindPoints", page->labelFindPoints()},
                                             {"remainCountLab", page->remainCountLab()},
                                             {"oldValue", page->oldValue()},
                                             {"saleNumber", page->saleNumber()},
                                             {"commentNum", page->commentNum()},
                                             {"saleValue", page->saleValue()}};
        // A label missing from the table yields null and fails here, so a data row for a new label
        // also needs an entry above.
        QCOMPARE(byName.value(label), shownLabel);
        // The low-stock line shows its words with its count.
        if (label == QLatin1String("remainCountLab")) QCOMPARE(page->remainLab()->isVisible(), shown);
        QCOMPARE(shownLabel->isVisible(), shown);
        if (shown) QCOMPARE(shownLabel->text(), text);
        // The cast gives null for ordinary labels, which skips the check. A real market price is
        // struck through, while the "--" in its place is not.
        if (auto* old = qobject_cast<StrikeThroughLabel*>(shownLabel))
            QCOMPARE(old->strikeThroughEnabled(), text != QLatin1String("--"));
        // The specification row is there only when there is something to choose. Its height
        // constraint must drop to 0 as well, because hiding the row alone would not change the
        // constraint from 31.
        QCOMPARE(page->classView()->isVisible(), page->isSingle() != QLatin1String("Y"));
        QCOMPARE(page->classViewHeight()->constant(), page->isSingle() == QLatin1String("Y") ? 0.0 : 31.0);
    }

    // The activity's remaining time counts from the reply's server time.
    void remainTime_data() {
        // The expected seconds are measured from the server time 2026-12-13 10:00:00. Moving that
        // time changes every row that expects more than 0.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("running: to the end") << "Y"
                                             << "has_begun"
                                             << "2026-12-12 10:00:00"
                                             << "2026-12-13 11:00:00" << qint64(3600);
        // Before the start, the count runs to `activitiesStartTime`: 10:00:30 less 10:00:00 leaves
        // 30 seconds, and the end time plays no part.
        QTest::newRow("not begun: to the start") << "Y"
                                                 << "not_start"
                                                 << "2026-12-13 10:00:30"
                                                 << "2026-12-14 10:00:00" << qint64(30);
        QTest::newRow("ended") << "Y"
                               << "has_ended"
                               << "2026-12-12 10:00:00"
                               << "2026-12-13 09:00:00" << qint64(0);
        // The times and state equal those of the first row, so the 0 comes from
        // `ifPlatformActivities` alone.
        QTest::newRow("not in an activity") << "N"
                                            << "has_begun"
                                            << "2026-12-12 10:00:00"
                                            << "2026-12-13 11:00:00" << qint64(0);
        QTest::newRow("time unreadable") << "Y"
                                         << "has_begun"
                                         << ""
                                         << "soon" << qint64(0);
        // The state still says running, but the end lies an hour back. The difference of -3600
        // must come out as 0, not as a negative time.
        QTest::newRow("end behind the server") << "Y"
                                               << "has_begun"
                                               << "2026-12-12 10:00:00"
                                               << "2026-12-13 09:00:00" << qint64(0);
    }
    void remainTime() {
        QFETCH(QString, platform);
        QFETCH(QString, state);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(qint64, seconds);
        const QVariantMap activity{{"ifPlatformActivities", platform},
                                   {"activitiesState", state},
                                   {"activitiesStartTime", start},
                                   {"activitiesEndTime", end}};
        QCOMPARE(LSShopViewController::remainTime(activity, QStringLiteral("2026-12-13 10:00:00")), seconds);
        // Inserting a map overwrites keys already present, so the default "N" of
        // `ifPlatformActivities` gives way to the row's value.
        m_entity.insert(activity);
        LSShopViewController* page = openLoaded();
        QCOMPARE(page->dataDic().value("remainTime").toLongLong(), seconds);
    }

    // The pager: one picture per path, "1/3"; none shows the placeholder and "0/0".
    void pictures_data() {
        QTest::addColumn<QString>("displayImg");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("indicator");
        QTest::newRow("three") << "/mall/a.png,/mall/b.png,/mall/c.png" << 3 << "1/3";
        // The placeholder counts as one picture widget although there is no path, hence 1 beside
        // "0/0".
        QTest::newRow("none") << "" << 1 << "0/0";
    }
    void pictures() {
        QFETCH(QString, displayImg);
        QFETCH(int, pictures);
        QFETCH(QString, indicator);
        m_entity.insert("displayImg", displayImg);
        LSShopViewController* page = openLoaded();
        QCOMPARE(plain(page->pageLabel()), indicator);
        // Splitting an empty string would give a list with one empty entry, so the empty case is
        // written out.
        QCOMPARE(page->titleImgArray(), displayImg.isEmpty() ? QStringList() : displayImg.split(','));
        page->pageConfig(2, 5);
        QCOMPARE(plain(page->pageLabel()), QStringLiteral("2/5"));
        // Puts back the numbers for the row's first picture, 1 of 3, or 0 of 0 when there are
        // none. The text must then equal what the load itself produced.
        page->pageConfig(pictures > 1 ? 1 : 0, displayImg.isEmpty() ? 0 : pictures);
        QCOMPARE(plain(page->pageLabel()), indicator);
        // Only direct children are counted, so labels nested deeper cannot distort the number.
        const QList<QLabel*> shown =
            page->scrollerContentView()->findChildren<QLabel*>("pagerPicture", Qt::FindDirectChildrenOnly);
        QCOMPARE(shown.size(), pictures);
        const int width = page->view()->window()->width();
        QCOMPARE(page->scrollerView()->contentSize().width(), qreal(width * pictures));
        QList<int> xs;
        for (QLabel* picture : shown) {
            QCOMPARE(picture->size(), QSize(width, LSShopViewController::kPagerHeight));
            xs << picture->x();
        }
        // The order in which children are found need not follow their position. After sorting, the
        // last x is that of the rightmost picture, two widths in for three pictures.
        std::sort(xs.begin(), xs.end());
        QCOMPARE(xs.last(), (pictures - 1) * width);
        if (pictures > 1) {
            // An offset of two widths is the third picture, index 2, shown as "3/3". No real swipe
            // takes place, so the signal for its end is emitted by hand.
            page->scrollerView()->setContentOffset(QPointF(width * 2, 0));
            Q_EMIT page->scrollerView()->didEndDecelerating();
            QCOMPARE(plain(page->pageLabel()), QStringLiteral("3/3"));
        }
    }

    // A preselected choice shows in the specification row on every appearance: "已选: " and each
    // name of `specificationName`; without a choice code the row keeps its hint. The exercise
    // tiles' flag is kept and read by nothing.
    void preselectedChoice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("row");
        // Names alone are not enough: with an empty code they are ignored and the hint stays.
        QTest::newRow("no code") << ""
                                 << "红色,XL" << SelectTypeDetailPage::kChooseHint;
        QTest::newRow("one name") << "p1-1"
                                  << "红色"
                                  << "已选:  红色";
        // The comma between the names becomes a space. The two spaces after the colon are expected
        // in both rows with a choice.
        QTest::newRow("two names") << "p1-2"
                                   << "红色,XL"
                                   << "已选:  红色 XL";
    }
    void preselectedChoice() {
        QFETCH(QString, code);
        QFETCH(QString, names);
        QFETCH(QString, row);
        // With the default "Y" the specification row would be hidden, and the visibility check
        // below would fail.
        m_entity.insert("isSingle", "N");
        auto* page = new LSShopViewController;
        page->setProductId(QStringLiteral("p1"));
        // The choice is set before the push, so the page has it from its first appearance. That is
        // why `open`, which pushes at once, is not used here.
        page->setSpecificationCode(code);
        page->setSpecificationName(names);
        page->setIsSports(true);
        QCOMPARE(page->specificationCode(), code);
        QCOMPARE(page->specificationName(), names);
        QVERIFY(page->isSports());
        m_stack->push(page);
        QTRY_VERIFY(!page->dataDic().isEmpty() && !ProgressHUD::isVisible());
        QCOMPARE(page->attributeLabel()->text(), row);
        QVERIFY(page->classView()->isVisible());
        // Covering the page and uncovering it makes it appear again, which triggers a second
        // product request. The row must survive that reply too.
        m_stack->nav->pushViewController(new ViewController, false);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(server().requestsTo(kProductPath).size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->attributeLabel()->text(), row);
        QCOMPARE(server().requestsTo(kProductPath).last().form.value("productId"), QVariant("p1"));
    }

    void pageText() {
        QCOMPARE(plainText(LSShopViewController::pageText(2, 5)), QStringLiteral("2/5"));
        const QString rich = LSShopViewController::pageText(2, 5);
        // The current number is the largest at 13pt, the slash is 11pt and the total 9pt. The
        // exact markup is matched, so a change in how the sizes are written fails here.
        QVERIFY(rich.contains("font-size:13pt\">2") && rich.contains("font-size:11pt\">/") &&
                rich.contains("font-size:9pt\">5"));
    }

    // A failed load says so and keeps the bottom bar from taking touches until a load succeeds.
    void loadFailures_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("dropped") << 0 << "加载失败";
        // When the server refuses with a message of its own, that message is shown instead of the
        // general one.
        QTest::newRow("refused") << 1 << "商品已下架";
        QTest::newRow("200 without a product") << 2 << "加载失败";
        QTest::newRow("no product id") << 3 << "加载失败";
    }
    void loadFailures() {
        QFETCH(int, kind);
        QFETCH(QString, error);
        // `kind` is captured by value. Kind 3 has no branch of its own because that page sends no
        // request.
        serveProduct([this, kind] {
            if (kind == 0) return SimResponse::drop();
            if (kind == 1)
                return SimResponse::json(server().messageEnvelope(300, QStringLiteral("商品已下架")));
            return SimResponse::json(server().successEnvelope(QVariantMap{{"resultMapList", QVariantMap()}}));
        });
        // Recording starts before the page opens, so an error raised during the push, before the
        // wait below begins, is still found.
        HudRecorder hud;
        LSShopViewController* page = open(kind == 3 ? QVariant() : QVariant("p1"));
        QTRY_COMPARE(hud.find(error).kind, ProgressHUD::Kind::Error);
        QVERIFY(!page->footerViewNoare()->isEnabled());
        // Exactly the page without an id must leave the server untouched; the other kinds must
        // have asked.
        QCOMPARE(server().requestsTo(kProductPath).isEmpty(), kind == 3);
        if (kind == 3) return;
        // Back on the page, a successful load gives the bar its touches again.
        serveProduct([this] { return productReply(); });
        // The failed load has already been counted, so only a number above this one shows that
        // coming back loaded the product again.
        const qsizetype loads = server().requestsTo(kProductPath).size();
        m_stack->push(rootPage(QStringLiteral("别处")));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(server().requestsTo(kProductPath).size() > loads);
        QTRY_VERIFY(page->footerViewNoare()->isEnabled());
        QCOMPARE(page->labelGoodsName()->text(), QStringLiteral("红富士苹果"));
    }

    // Left while its product loads, the page takes its busy indicator down when it goes back, but
    // never the one a page coming in over it shows as it loads.
    void leftWhileLoading_data() {
        QTest::addColumn<bool>("pageComesIn");
        QTest::newRow("back") << false;
        QTest::newRow("a loading page comes in") << true;
    }
    void leftWhileLoading() {
        QFETCH(bool, pageComesIn);
        // This reply leaves the load pending, so the busy indicator stays up for as long as the
        // test needs it.
        serveProduct([] { return SimResponse::silent(); });
        open();
        // Leaving before the request has gone out would not test a page in the middle of loading.
        QTRY_VERIFY(!server().requestsTo(kProductPath).isEmpty());
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        if (!pageComesIn) {
            m_stack->nav->popViewControllerAnimated(false);
            QVERIFY(!ProgressHUD::isVisible());
            return;
        }
        auto* next = new LoadingPage;
        m_stack->push(next);
        // Being visible is not enough, since the old page's indicator would pass too. The
        // indicator must belong to the page that came in.
        QCOMPARE(ProgressHUD::shownOver(), next);
        QVERIFY(ProgressHUD::isVisible());
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        // `LoadingPage` does not take its indicator down, so the test does it.
        ProgressHUD::dismiss();
    }

    // The bar's look while the page shows: translucent, no hairline, the light overlay; the page
    // starts below it; the cart button at its frame. Leaving gives the opaque bar back.
    void barLook() {
        LSShopViewController* page = openLoaded();
        // The bar belongs to the navigation controller, so it can still be examined after the
        // product page has been popped.
        NavigationBar* bar = m_stack->nav->navigationBar();
        QVERIFY(bar->isTranslucent());
        QVERIFY(bar->property("shadowHidden").toBool());
        QCOMPARE(bar->overlayColor(), QColor(255, 255, 255, 31));
        QCOMPARE(page->view()->y(), 64);
        QWidget* cart = bar->findChild<QWidget*>(QStringLiteral("shopDetailCart"));
        QVERIFY(cart && cart->isVisible());
        // The button is 40 wide and starts 42 from the right edge, which leaves a margin of 2.
        QCOMPARE(cart->geometry(), QRect(bar->width() - 42, 0, 40, 44));
        QVERIFY(bar->findChild<QWidget*>(QStringLiteral("shopDetailBack"))->isVisible());
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!bar->isTranslucent());
        QVERIFY(!bar->property("shadowHidden").toBool());
        // An invalid colour stands for no overlay at all, as opposed to a transparent one.
        QVERIFY(!bar->overlayColor().isValid());
    }

    // Back hands the lines added here to the opener and pops to the nearest list below, past
    // other product pages; without one it pops one page.
    void back_data() {
        QTest::addColumn<bool>("withList");
        QTest::addColumn<int>("productPages");
        QTest::newRow("list below") << true << 1;
        // A single tap on back must pass both product pages, not just the upper one.
        QTest::newRow("list below two product pages") << true << 2;
        QTest::newRow("no list") << false << 1;
    }
    void back() {
        QFETCH(bool, withList);
        QFETCH(int, productPages);
        // Without a list, the root page lies directly under the single product page, so popping
        // one page ends here as well.
        ViewController* below = m_stack->top();
        if (withList) below = openList(*m_stack, false);
        QList<LSShopViewController*> pages;
        QVariantList handed;
        int calls = 0;
        for (int i = 0; i < productPages; ++i) {
            LSShopViewController* page = open();
            // All pages get the callback and share one counter, so the count of 1 below shows that
            // just one of them reported back.
            page->setReflushMallDataBlock([&](const QVariantList& lines) {
                handed = lines;
                ++calls;
            });
            pages << page;
        }
        QTRY_VERIFY(!pages.last()->dataDic().isEmpty());
        const QVariantList added{QVariantMap{
            {"productId", "p1"}, {"productQuantity", 1}, {"productPrice", 1390}, {"shoppingCartId", "c1"}}};
        // The lines are set on the top page alone, as that is the page whose back button is
        // tapped. The price 1390 is the base 1290 plus 100.
        pages.last()->setSelectMutArr(added);
        tap(m_stack->nav->navigationBar()->findChild<QWidget*>(QStringLiteral("shopDetailBack")));
        QTRY_COMPARE(m_stack->top(), below);
        QCOMPARE(calls, 1);
        QCOMPARE(handed, added);
    }
};

// The moc output is included below because the `Q_OBJECT` class is defined in this source file and
// not in a header.
NW_TEST(ProductPageTest)
#include "ProductPageTest.moc"
