/*
 * Checks the product list row LSShopCell by filling a real cell with a record and reading its
 * widgets. A helper loads the cell from its nib, shows it and fills it once; another condenses the
 * visible parts into one plain struct that the tests compare. The later tests fill the same cell
 * again to see what a reused row clears, keeps or leaves alone. Pictures come from a simulated
 * image server whose request list shows what the row asked for.
 */
#include "CatalogFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ImageData.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"
#include "ui/StrikeThroughLabel.h"

using namespace CatalogTest;

namespace {
// The row as a person sees it: which groups show, the counts, the prices.
struct Seen {
    bool choose, plus, minus, stamp, down;
    QString count, price, market;
};

// Asks isVisibleTo the cell, which also takes in hidden parents between the part and the cell but
// does not depend on the cell's own window being shown. The two count labels belong to different
// groups, so the visible group decides which one is read. A hidden label gives an empty count
// whatever text it still holds, and the price is stripped of its markup before it is compared.
Seen seen(LSShopCell* cell) {
    const auto shows = [cell](QWidget* part) { return part->isVisibleTo(cell); };
    const bool several = shows(cell->moreAddToShopCallView());
    QString count;
    if (several && shows(cell->moreShopCallLbl())) count = cell->moreShopCallLbl()->text();
    if (!several && shows(cell->oneShopCallLbl())) count = cell->oneShopCallLbl()->text();
    return {several && shows(cell->moreAddBtn()),
            shows(cell->oneAddShopCallView()) && shows(cell->oneAddShopCallBtn()),
            shows(cell->oneAddShopCallView()) && shows(cell->oneSubShopCallBtn()) &&
                shows(cell->oneSubShopCallBtnImg()),
            shows(cell->sellImageView()),
            shows(cell->productDownView()),
            count,
            plainText(cell->labelMonly()->text()),
            cell->labelShiChangJia()->text()};
}

// The style changes that reach a view and every view inside it.
class StyleChanges final : public QObject {
public:
    // Watches the views that exist at this moment; a child added later is not counted. Build it
    // after the first fill, so that the styling done while loading and filling stays out of the
    // count.
    explicit StyleChanges(QWidget* view) {
        view->installEventFilter(this);
        for (QWidget* inside : view->findChildren<QWidget*>())
            inside->installEventFilter(this);
    }
    int count = 0;

protected:
    // Returning false lets the event go on to the view, so counting does not change how the view
    // behaves.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) ++count;
        return false;
    }
};

// Returns a cell without a parent, so the caller owns it and each test puts it in a unique_ptr.
// The record is already filled in on return, so an image route has to be registered before this
// call.
LSShopCell* shownCell(const QVariantMap& record) {
    auto* cell = Nib::load<LSShopCell>(QLatin1String(LSShopCell::kNibName));
    cell->resize(375, 106);
    cell->show();
    cell->showMore(record, false);
    return cell;
}
} // namespace

// The product list row: its cart controls, picture, stamps and prices for each kind of record,
// and a reused row that keeps nothing of its earlier record but the rank badges.
class ProductRowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each data row as well, so a row starts from fresh state and not
    // from what the row before it left.
    void init() {
        TestSupport::freshState();
        registerScenes();
    }

    void showsTheRecord_data() {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("stamp");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("market");
        // Prices are in hundredths: 1990 shows as 19.90. With isSingle N the selling price of 500
        // is not added, neither to the price nor to the market price.
        QTest::newRow("several kinds, none in the cart")
            << QVariantMap{{"isSingle", "N"},      {"productMallNum", "0"}, {"stock", 5},
                           {"productPrice", 1990}, {"sellingPrice", 500},   {"marketPrice", 2500}}
            << true << false << false << "" << false << false << "￥19.90"
            << "超市价:￥25.00";
        QTest::newRow("several kinds, three in the cart")
            << QVariantMap{{"isSingle", "N"}, {"productMallNum", "3"}, {"stock", 5}, {"productPrice", 1990}}
            << true << false << false << "3" << false << false << "￥19.90"
            << "超市价:￥0.00";
        // With one kind the selling price goes onto both amounts: 1990 + 100 = 2090 gives 20.90
        // and 2500 + 100 = 2600 gives 26.00. The stock comes as a string here and must count as in
        // stock all the same.
        QTest::newRow("one kind, two in the cart, selling price added")
            << QVariantMap{{"isSingle", "Y"},      {"productMallNum", "2"}, {"stock", "5"},
                           {"productPrice", 1990}, {"sellingPrice", 100},   {"marketPrice", 2500}}
            << false << true << true << "2" << false << false << "￥20.90"
            << "超市价:￥26.00";
        QTest::newRow("no isSingle is one kind; no selling price counts 0")
            << QVariantMap{{"productMallNum", "2"},
                           {"stock", 5},
                           {"productPrice", 1990},
                           {"marketPrice", 2500}}
            << false << true << true << "2" << false << false << "￥19.90"
            << "超市价:￥25.00";
        // A price of 5 checks the padding: it must read 0.05. A missing market price still shows
        // its label, with 0.00.
        QTest::newRow("one kind, not in the cart: no minus")
            << QVariantMap{{"isSingle", "Y"}, {"productMallNum", "0"}, {"stock", 1}, {"productPrice", 5}}
            << false << true << false << "" << false << false << "￥0.05"
            << "超市价:￥0.00";
        // The plus stays visible at stock 0; only the stamp tells that the product is sold out. A
        // record without productMallNum shows neither minus nor count.
        QTest::newRow("sold out") << QVariantMap{{"isSingle", "Y"}, {"stock", 0}, {"productPrice", 100}}
                                  << false << true << false << "" << true << false << "￥1.00"
                                  << "超市价:￥0.00";
        // The sold-out stamp and the off-sale view are separate and can show together. The price
        // given as a string is read as a number, and a null market price counts as 0.
        QTest::newRow("no stock key is sold out, taken off sale")
            << QVariantMap{{"productStatus", "down"},
                           {"productPrice", "300"},
                           {"marketPrice", Foundation::null()}}
            << false << true << false << "" << true << true << "￥3.00"
            << "超市价:￥0.00";
    }
    void showsTheRecord() {
        QFETCH(QVariantMap, record);
        QFETCH(bool, choose);
        QFETCH(bool, plus);
        QFETCH(bool, minus);
        QFETCH(QString, count);
        QFETCH(bool, stamp);
        QFETCH(bool, down);
        QFETCH(QString, price);
        QFETCH(QString, market);
        std::unique_ptr<LSShopCell> cell(shownCell(record));
        const Seen row = seen(cell.get());
        QCOMPARE(row.choose, choose);
        QCOMPARE(row.plus, plus);
        QCOMPARE(row.minus, minus);
        QCOMPARE(row.count, count);
        QCOMPARE(row.stamp, stamp);
        QCOMPARE(row.down, down);
        QCOMPARE(row.price, price);
        QCOMPARE(row.market, market);
        QVERIFY(cell->labelShiChangJia()->strikeThroughEnabled());
        // The cell hands back the record as it was given, without the defaults it used for missing
        // keys.
        QCOMPARE(cell->cellDic(), record);
        // The currency sign is smaller than the amount.
        QVERIFY(cell->labelMonly()->text().startsWith(QStringLiteral("<span style=\"font-size:")));
    }

    void picturePath_data() {
        QTest::addColumn<QVariant>("listImg");
        QTest::addColumn<QString>("path");
        QTest::newRow("one") << QVariant("/a.jpg") << "/a.jpg";
        // Both separators end the first path, whichever comes first in the text; the next row
        // swaps their order.
        QTest::newRow("a;b|c") << QVariant("/a.jpg;/b.jpg|/c.jpg") << "/a.jpg";
        QTest::newRow("a|b;c") << QVariant("/a.jpg|/b.jpg;/c.jpg") << "/a.jpg";
        QTest::newRow("missing") << QVariant() << "";
        QTest::newRow("null") << Foundation::null() << "";
    }
    void picturePath() {
        QFETCH(QVariant, listImg);
        QFETCH(QString, path);
        QVariantMap record;
        // An invalid value means the key is absent, while the null row keeps the key with a null
        // value. Both must give an empty path.
        if (listImg.isValid()) record.insert("listImg", listImg);
        QCOMPARE(LSShopCell::picturePath(record, false), path);
    }

    // The first of several pictures is asked from the image server; a row without one keeps the
    // placeholder and asks nothing.
    void loadsTheFirstPicture() {
        SimFixture images(EndpointTable::Server::Image);
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        // The route has to stand before the cell is filled, since filling starts the request. PNG
        // loses no colour, so the pixel can be compared with pure red.
        images->route("GET", "/a.png", [red](const SimRequest&) {
            return SimResponse::bytes(ImageData::pngData(red), "image/png");
        });
        std::unique_ptr<LSShopCell> cell(shownCell({{"listImg", "/a.png;/b.png|/c.png"}, {"stock", 1}}));
        // The picture arrives through the event loop, so this check keeps running the loop until
        // the pixel turns red or the time runs out.
        QTRY_COMPARE(cell->imageView1()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(images->requests().size(), 1);
        QCOMPARE(images->requests().first().path, QStringLiteral("/a.png"));
        // The same cell, now without a picture, must show the placeholder at once, with no wait
        // and no trace of the red one.
        cell->showMore({{"stock", 1}}, false);
        QCOMPARE(cell->imageView1()->pixmap().toImage(), Image::named(LSShopCell::kPlaceholder).toImage());
        // Gives a request started by the second fill a chance to reach the server; without it the
        // count could still be 1 merely because nothing had run yet.
        QCoreApplication::processEvents();
        QCOMPARE(images->requests().size(), 1);
    }

    // A reused row gets every group anew; the rank badges stay as their owner set them.
    void reusedRowKeepsOnlyTheBadges() {
        // The first record turns on what the second must turn off: the choose button, a count of
        // 4, the sold-out stamp and the off-sale view. prepareForReuse is not called, so the fill
        // alone has to reset them.
        std::unique_ptr<LSShopCell> cell(shownCell({{"isSingle", "N"},
                                                    {"productMallNum", "4"},
                                                    {"stock", 0},
                                                    {"productStatus", "down"},
                                                    {"productName", "旧商品"},
                                                    {"productPrice", 100}}));
        // Set from outside the cell, as the owner of a ranked list would do; the second fill must
        // leave it showing.
        cell->topView()->show();
        cell->topImage()->setPixmap(Image::named("top1"));
        cell->showMore({{"isSingle", "Y"},
                        {"productMallNum", "0"},
                        {"stock", 9},
                        {"productName", "新商品"},
                        {"productPrice", 200}},
                       false);
        const Seen row = seen(cell.get());
        QVERIFY(!row.choose);
        QVERIFY(row.plus);
        QVERIFY(!row.minus);
        QVERIFY(row.count.isEmpty());
        QVERIFY(!row.stamp);
        QVERIFY(!row.down);
        QCOMPARE(row.price, QStringLiteral("￥2.00"));
        QCOMPARE(cell->shopName()->text(), QStringLiteral("新商品"));
        QVERIFY(cell->topView()->isVisibleTo(cell.get()));
    }

    // A row taken for reuse and filled again, as a list does at every scroll, gives no view a style
    // sheet again: a sheet set makes Qt parse it and polish the views anew, which was most of the
    // time a list spent filling its rows.
    void reuseRestylesNothing() {
        // Sold out and off sale at once, so each refill goes through the code for both marks.
        const QVariantMap record{{"stock", 0}, {"productStatus", "down"}, {"productName", "旧商品"}};
        std::unique_ptr<LSShopCell> cell(shownCell(record));
        const StyleChanges changes(cell.get());
        // Each round follows the order of a list: first prepareForReuse, then the fill. Even a
        // style sheet set to the same text would count if it sent a style change.
        for (int i = 0; i < 3; ++i) {
            cell->prepareForReuse();
            cell->showMore(record, false);
        }
        QCOMPARE(changes.count, 0);
    }

    void neverHighlighted() {
        std::unique_ptr<LSShopCell> cell(shownCell({{"stock", 1}}));
        // The row refuses the highlight but still accepts selection, after which its background
        // must be the light grey below.
        cell->setHighlighted(true);
        QVERIFY(!cell->isHighlighted());
        cell->setSelected(true);
        QVERIFY(cell->isSelected());
        QCOMPARE(cell->backgroundColor(), QColor::fromRgbF(0.925f, 0.925f, 0.925f));
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included after
// it, at the end.
NW_TEST(ProductRowTest)
#include "ProductRowTest.moc"
