#include "app/AppScenes.h"
#include "mall/catalog/parts/LSViewBottomCell.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/catalog/product/NLMainTableViewController.h"
#include "mall/catalog/product/NLPullUpRefreshView.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"

#include <QLabel>
#include <QTest>

namespace {
// A mall page on the base page: its own content (`content` points) in a container inside its
// scroll view, followed by the strip and the grid; the container takes the height it is given.
class GridPage final : public NLMainTableViewController {
public:
    QPointer<QWidget> container;
    QPointer<LayoutConstraint> height;

protected:
    void viewDidLoad() override {
        NLMainTableViewController::viewDidLoad();
        auto* outer = new ScrollView(view());
        outer->setGeometry(view()->rect());
        outer->setContentSize(QSizeF(view()->width(), 3000));
        container = new QWidget(outer->contentView());
        container->setGeometry(0, 0, view()->width(), 0);
        height = new LayoutConstraint(0, this);
        QObject::connect(height.data(), &LayoutConstraint::constantChanged, this,
                         [this](double constant) { container->resize(container->width(), int(constant)); });
        setScrollView1(outer);
        setLikeVew(container);
        setLikeHeightConstraint(height);
        setScrollContentSize(100);
    }
};

QVariantList gridProducts(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"productId", QStringLiteral("p%1").arg(i)},
                            {"productName", QStringLiteral("商品%1").arg(i)},
                            {"productPrice", 100 * (i + 1)},
                            {"stock", 3},
                            {"productTypeCode", "0101"},
                            {"activitiesId", QStringLiteral("a%1").arg(i)},
                            {"skuCode", QStringLiteral("p%1-1").arg(i)}};
    return list;
}

struct Shown {
    Window* window;
    GridPage* page;
    Shown() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        page = new GridPage;
        window->setRootViewController(new MLNavigationController(page));
        window->show();
        page->loadViewIfNeeded();
    }
    ~Shown() { delete window; }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    void show(const QVariantList& datas) {
        page->setDatas(datas);
        page->scrollView2()->reloadData();
        page->reLayoutViews();
    }
};
} // namespace

// The "guess you like" grid under a mall page's own content: its height rule, its cells, its
// re-layout when the content or the products change, and the product page a tap opens.
class ProductGridTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void gridHeight_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 196;
        QTest::newRow("two") << 2 << 294;
        QTest::newRow("five, a point short of its rows") << 5 << 588;
        QTest::newRow("ten") << 10 << 1078;
        QTest::newRow("twenty") << 20 << 2058;
    }
    void gridHeight() {
        QFETCH(int, count);
        QFETCH(int, height);
        QCOMPARE(NLMainTableViewController::gridHeight(count), height);
    }

    void cellShowsTheProduct_data() {
        QTest::addColumn<QVariantMap>("product");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("soldOut");
        QTest::newRow("fen") << QVariantMap{{"productName", "苹果"}, {"productPrice", 1990}, {"stock", 4}}
                             << "苹果"
                             << "￥19.90" << false;
        QTest::newRow("decimal text read as whole fen")
            << QVariantMap{{"productName", "橙"}, {"productPrice", "19.9"}, {"stock", "1"}} << "橙"
            << "￥0.19" << false;
        QTest::newRow("stock 0") << QVariantMap{{"productName", "奶"}, {"productPrice", 5}, {"stock", 0}}
                                 << "奶"
                                 << "￥0.05" << true;
        QTest::newRow("negative stock") << QVariantMap{{"productPrice", "300"}, {"stock", -2}} << ""
                                        << "￥3.00" << true;
        QTest::newRow("nothing but nulls")
            << QVariantMap{{"productName", Foundation::null()}, {"productPrice", Foundation::null()}} << ""
            << "￥0.00" << true;
    }
    void cellShowsTheProduct() {
        QFETCH(QVariantMap, product);
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(bool, soldOut);
        std::unique_ptr<LSViewBottomCell> cell(LSViewBottomCell::loadFromNib());
        cell->resize(180, 193);
        cell->showWithDatas(product);
        QCOMPARE(cell->productDesc()->text(), name);
        QCOMPARE(cell->productValue()->text(), price);
        QCOMPARE(!cell->sellOverImg()->isHidden(), soldOut);
        QVERIFY(!cell->imgView()->pixmap().isNull()); // the placeholder while nothing arrived
    }

    // The strip sits 5 points under the content and the grid under the strip; the container
    // takes both. Without products the grid stays out of the container.
    void layoutFollowsTheProducts() {
        Shown shown;
        GridPage* page = shown.page;
        const int width = page->view()->width();
        shown.show({});
        QCOMPARE(page->pullFreshView()->parentWidget(), page->likeVew());
        QCOMPARE(page->pullFreshView()->geometry(), QRect(0, 105, width, 40));
        // The strip's pull-for-more values, which the base page leaves as they were made: more to
        // come, no owner, no delegate; a page that pulls for more sets them.
        NLPullUpRefreshView* strip = page->pullFreshView();
        QVERIFY(strip->hasMore());
        QVERIFY(!strip->owner() && !strip->delegate());
        strip->setOwner(page->scrollView1());
        strip->setHasMore(false);
        QCOMPARE(strip->owner(), page->scrollView1());
        QVERIFY(!strip->hasMore());
        QCOMPARE(strip->geometry(), QRect(0, 105, width, 40));
        QCOMPARE(page->likeHeightConstraint()->constant(), 145.0);
        QVERIFY(page->collectionView()->parentWidget() != page->likeVew());

        shown.show(gridProducts(5));
        QCOMPARE(page->collectionView()->parentWidget(), page->likeVew());
        QCOMPARE(page->collectionView()->geometry(), QRect(0, 145, width, 588));
        QCOMPARE(page->collectionView()->numberOfItemsInSection(0), 5);
        QCOMPARE(page->likeHeightConstraint()->constant(), 733.0);

        // A later load without products: the grid keeps its frame, shows nothing and lies outside
        // the container's new height.
        shown.show({});
        QCOMPARE(page->collectionView()->geometry(), QRect(0, 145, width, 588));
        QCOMPARE(page->collectionView()->numberOfItemsInSection(0), 0);
        QCOMPARE(page->likeHeightConstraint()->constant(), 145.0);
    }

    // When the content grows by 120 points, a page whose content changes (either flag) moves
    // the strip and the grid down with it; any other page sets the grid again under the strip.
    void contentGrows_data() {
        QTest::addColumn<int>("flag"); // 0 none, 1 isPVCSCtrl, 2 isShopCtrl
        QTest::addColumn<int>("moved");
        QTest::newRow("no flag") << 0 << 0;
        QTest::newRow("mall home") << 1 << 120;
        QTest::newRow("product page") << 2 << 120;
    }
    void contentGrows() {
        QFETCH(int, flag);
        QFETCH(int, moved);
        Shown shown;
        GridPage* page = shown.page;
        page->setIsPVCSCtrl(flag == 1);
        page->setIsShopCtrl(flag == 2);
        shown.show(gridProducts(2));
        page->setScrollContentSize(220);
        page->reLayoutViews();
        QCOMPARE(page->pullFreshView()->y(), 105 + moved);
        QCOMPARE(page->collectionView()->y(), 145 + moved);
        QCOMPARE(page->likeHeightConstraint()->constant(), 145.0 + 294 + moved);
    }

    void oneProductSitsOnTheLeft() {
        Shown shown;
        shown.show(gridProducts(1));
        CollectionView* grid = shown.page->collectionView();
        QCOMPARE(grid->height(), 196);
        const QRectF frame = grid->layoutAttributesForItemAtIndexPath(IndexPath::forItem(0, 0)).frame;
        QCOMPARE(frame, QRectF(5, 0, (grid->width() - 14) / 2.0, 193));
    }

    // A tap opens the product page for that product as a normal product, hands it the page's
    // cart hook and hides the bottom bar.
    void tapOpensTheProductPage() {
        Shown shown;
        QVariantList chosen;
        QVERIFY(!shown.page->reflushMallDataNeedBlock());
        shown.page->setReflushMallDataNeedBlock([&chosen](const QVariantList& lines) { chosen = lines; });
        QVERIFY(shown.page->reflushMallDataNeedBlock());
        shown.show(gridProducts(3));
        CollectionView* grid = shown.page->collectionView();
        QTRY_VERIFY(grid->cellForItemAtIndexPath(IndexPath::forItem(2, 0)));
        Finger::tap(grid->cellForItemAtIndexPath(IndexPath::forItem(2, 0)));
        NavigationController* nav = shown.page->navigationController();
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(nav->topViewController()));
        auto* product = qobject_cast<LSShopViewController*>(nav->topViewController());
        QCOMPARE(product->productId(), QVariant("p2"));
        QCOMPARE(product->activitiesId(), QVariant("a2"));
        QCOMPARE(product->skuCode(), QVariant("p2-1"));
        QCOMPARE(product->productTypeCode(), QStringLiteral("0101"));
        QCOMPARE(product->shopType(), LSShopViewController::kNormalProduct);
        QVERIFY(product->hidesBottomBarWhenPushed());
        QVERIFY(product->reflushMallDataBlock());
        product->reflushMallDataBlock()(QVariantList{QVariantMap{{"productId", "p2"}}});
        QCOMPARE(chosen.size(), 1);
        QVERIFY(grid->indexPathsForSelectedItems().isEmpty());
    }
};

NW_TEST(ProductGridTest)
#include "ProductGridTest.moc"
