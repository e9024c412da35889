/*
 * Feeds hand-made records to the product grid cell, the bottom bar and the category mapper, and
 * checks the resulting widgets and fields. The cell tests load a cell from its nib and call
 * showWithDatas, whose second argument chooses activity mode (true) or plain mode (false). Several
 * of them fill the same cell twice, because the cell is reused and part of what it showed before
 * is meant to stay. Only the picture test needs a simulated server; the bar is tested with mouse
 * clicks and the mapper with plain data.
 */
#include "CatalogFixture.h"
#include "mall/catalog/parts/LSBottomView.h"
#include "mall/catalog/promotions/LSProdcutCollectionCell.h"
#include "mall/catalog/types/LSProductCratroyType.h"
#include "mall/order/LSCartButton.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ImageData.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Nib.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QMouseEvent>

using namespace CatalogTest;

namespace {
// Gives a new cell to the caller, who owns it. It is 180 points wide, so the 120-point limit on
// price and badge comes from the cell's own rule and not from its edge.
std::unique_ptr<LSProdcutCollectionCell> shownGridCell() {
    std::unique_ptr<LSProdcutCollectionCell> cell(
        Nib::load<LSProdcutCollectionCell>(QLatin1String(LSProdcutCollectionCell::kNibName)));
    cell->resize(180, 240);
    cell->show();
    return cell;
}

// The colour is kept on the label's layer, which does not exist until something creates it.
// Without one this returns an invalid QColor, the value the table expects for a badge that was
// never coloured.
QColor badgeColour(LSProdcutCollectionCell* cell) {
    Layer* layer = Layer::existing(cell->activityLab());
    return layer ? layer->backgroundColor() : QColor();
}

// A parent that counts the presses that reach it.
struct PressCounter : QWidget {
    int presses = 0;
    // A plain QWidget ignores a press, and Qt then offers it to the parent. Counting here
    // therefore shows whether a child let the press through; accepting it ends its journey.
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};
} // namespace

// The product grid cell in both modes (badges, the 120-point cap, marks, picture, price), the
// bottom bar that takes every touch, and the category record's mapper.
class ProductGridCellTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        registerScenes();
    }

    // The badge rows in their order; a row without a text leaves the earlier badge's text and
    // colour, and the last row its visibility too.
    void badgeTable_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cart");
        const QColor green(153, 194, 94);
        // The widths go by the length of the text: 14 points for one character, 28 for two.
        QTest::newRow("ht") << "" << QVariant("ht") << "团" << green << true << 14 << true;
        QTest::newRow("wbd") << "" << QVariant("wbd") << "抢" << QColor(205, 102, 183) << true << 14 << true;
        // "zx" is the one type in the table that hides the cart button; "zxqc" has the same badge
        // but keeps the button.
        QTest::newRow("zx") << "" << QVariant("zx") << "中信" << QColor(252, 62, 57) << true << 28 << false;
        QTest::newRow("zxqc") << "" << QVariant("zxqc") << "中信" << QColor(252, 62, 57) << true << 28
                              << true;
        // The type need not equal "ptqc": the text after it, here "2016", makes no difference to
        // the badge.
        QTest::newRow("ptqc and more")
            << "" << QVariant("ptqc2016") << "惠" << QColor(243, 152, 0) << true << 14 << true;
        // An unknown type shorter than four characters hides the badge, as a missing one does, yet
        // the text and colour of "ht" remain on the hidden label.
        QTest::newRow("short after ht") << "ht" << QVariant("abc") << "团" << green << false << 14 << true;
        QTest::newRow("missing after ht") << "ht" << QVariant() << "团" << green << false << 14 << true;
        // With four characters or more, an unknown type leaves the badge showing, so the text of
        // "ht" is still visible.
        QTest::newRow("other after ht") << "ht" << QVariant("other") << "团" << green << true << 14 << true;
        // Only text, colour and visibility are kept from "zx". The width goes back to 14 although
        // the two-character text stays, and the cart button returns.
        QTest::newRow("other after zx")
            << "zx" << QVariant("xyzw") << "中信" << QColor(252, 62, 57) << true << 14 << true;
        // On a new cell there is no earlier badge to keep, so the text is empty and the colour
        // invalid.
        QTest::newRow("three characters") << "" << QVariant("ptq") << "" << QColor() << false << 14 << true;
    }
    void badgeTable() {
        QFETCH(QString, before);
        QFETCH(QVariant, type);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(bool, shown);
        QFETCH(int, width);
        QFETCH(bool, cart);
        auto cell = shownGridCell();
        QVariantMap product{{"activitiesId", ""}, {"productName", "苹果"}, {"productPrice", 1999}};
        // The first filling gives the cell an earlier badge to remember; the second, on the same
        // cell, is the one under test.
        if (!before.isEmpty()) {
            product.insert("activitiesType", before);
            cell->showWithDatas(product, true);
        }
        // Removing the key first makes the "missing" row truly missing; otherwise the type from
        // the first filling would stay in the map.
        product.remove("activitiesType");
        if (type.isValid()) product.insert("activitiesType", type);
        cell->showWithDatas(product, true);
        QCOMPARE(cell->activityLab()->text(), text);
        QCOMPARE(badgeColour(cell.get()), colour);
        QCOMPARE(cell->activityLab()->isVisibleTo(cell.get()), shown);
        QCOMPARE(cell->activityLab()->width(), width);
        QCOMPARE(cell->shopCartButton()->isVisibleTo(cell.get()), cart);
        // The badge follows the price at 2 points.
        QCOMPARE(cell->activityLab()->x(), cell->valueLabel()->geometry().right() + 1 + 2);
        QCOMPARE(cell->valueLabel()->text(), QStringLiteral("￥19.99"));
        QCOMPARE(cell->valueLabel()->height(), LSProdcutCollectionCell::kPriceHeight);
    }

    // Neither the price nor the badge reaches past 120 points; a price that reaches it is cut
    // there and leaves the badge as it was.
    void capAt120() {
        auto cell = shownGridCell();
        cell->showWithDatas({{"activitiesId", ""}, {"productPrice", 100}, {"activitiesType", "ht"}}, true);
        // The frame of a one-character badge beside a short price, kept to compare with after
        // longer prices have passed through the cell.
        const QRect shortBadge = cell->activityLab()->geometry();
        const int x = cell->valueLabel()->x();
        bool cut = false;
        // Twelve prices, each ten times the last, from 100 fen (1 yuan) to 10^13 fen (100 billion
        // yuan). The cell is reused throughout, so a cut price meets the badge left by the one
        // before it.
        for (qint64 fen = 100; fen < 100000000000000LL; fen *= 10) {
            cell->showWithDatas({{"activitiesId", ""}, {"productPrice", fen}, {"activitiesType", "zx"}},
                                true);
            const QRect price = cell->valueLabel()->geometry();
            const QRect badge = cell->activityLab()->geometry();
            QCOMPARE(price.x(), x);
            // The edge is taken as x plus width, because QRect::right() is one less than that.
            QVERIFY(price.x() + price.width() <= LSProdcutCollectionCell::kMaxRight);
            QVERIFY(badge.x() + badge.width() <= LSProdcutCollectionCell::kMaxRight);
            if (price.x() + price.width() == LSProdcutCollectionCell::kMaxRight) {
                cut = true;
                // Cut: the badge kept the frame and text of the last price that fitted.
                QVERIFY(badge.x() < LSProdcutCollectionCell::kMaxRight);
            } else {
                QCOMPARE(badge.x(), price.x() + price.width() + 2);
                QCOMPARE(cell->activityLab()->text(), QStringLiteral("中信"));
            }
        }
        // Guards the loop: if no price had reached the limit, the checks for a cut price would
        // never have run.
        QVERIFY(cut);
        // A price cut at 120 leaves a badge of another type untouched.
        cell->showWithDatas({{"activitiesId", ""}, {"productPrice", 100}, {"activitiesType", "ht"}}, true);
        // The same short price and type give the same frame as at the start, so the cuts in
        // between left no lasting change.
        QCOMPARE(cell->activityLab()->geometry(), shortBadge);
        // This price is cut, so the "抢" of "wbd" is never put on the badge and "团" stays from the
        // call before.
        cell->showWithDatas(
            {{"activitiesId", ""}, {"productPrice", 99999999999LL}, {"activitiesType", "wbd"}}, true);
        QCOMPARE(cell->activityLab()->text(), QStringLiteral("团"));
        QCOMPARE(cell->activityLab()->geometry(), shortBadge);
        // A cut price fills exactly the space between its fixed left edge and the limit.
        QCOMPARE(cell->valueLabel()->width(), LSProdcutCollectionCell::kMaxRight - x);
    }

    // Activity mode names and prices the activity unless the activity id is the empty text.
    void activityNameAndPrice_data() {
        QTest::addColumn<QVariantMap>("product");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        const QVariantMap both{{"productName", "苹果"},
                               {"productPrice", 1999},
                               {"activitiesProductName", "团购苹果"},
                               {"activitiesPrice", 1500}};
        // The shared map has no activity id; the two copies differ only in that key, so it alone
        // decides which name and price are shown.
        QVariantMap inActivity = both;
        inActivity.insert("activitiesId", "a1");
        QVariantMap outside = both;
        outside.insert("activitiesId", "");
        QTest::newRow("in an activity") << inActivity << "团购苹果"
                                        << "￥15.00";
        QTest::newRow("outside") << outside << "苹果"
                                 << "￥19.99";
        // The activity id selects the activity's fields even when they are missing: the name is
        // then empty and the price zero, and the product's own fields are not at issue.
        QTest::newRow("no activity price") << QVariantMap{{"activitiesId", "a1"}} << ""
                                           << "￥0.00";
    }
    void activityNameAndPrice() {
        QFETCH(QVariantMap, product);
        QFETCH(QString, name);
        QFETCH(QString, price);
        auto cell = shownGridCell();
        cell->showWithDatas(product, true);
        QCOMPARE(cell->productDesc()->text(), name);
        QCOMPARE(cell->valueLabel()->text(), price);
    }

    // Plain mode: the sold-out and taken-down marks, the product's name and price; the cart button
    // and the badge stay as activity mode left them.
    void plainMode_data() {
        QTest::addColumn<QVariantMap>("product");
        QTest::addColumn<bool>("soldOut");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("price");
        QTest::newRow("in stock") << QVariantMap{{"stock", 5}, {"productPrice", 1999}} << false << false
                                  << "￥19.99";
        QTest::newRow("stock 0") << QVariantMap{{"stock", 0}, {"productPrice", 1999}} << true << false
                                 << "￥19.99";
        // A missing stock counts as sold out, just like 0, while a missing status does not count
        // as taken down.
        QTest::newRow("no stock, no price") << QVariantMap() << true << false << "￥0.00";
        // The two marks are independent: with 3 in stock, given here as text, only the taken-down
        // mark shows.
        QTest::newRow("taken down") << QVariantMap{{"stock", "3"}, {"productStatus", "down"}} << false << true
                                    << "￥0.00";
        // A price given as text is read as fen too, so "1" becomes ￥0.01.
        QTest::newRow("up") << QVariantMap{{"stock", 1}, {"productStatus", "up"}, {"productPrice", "1"}}
                            << false << false << "￥0.01";
    }
    void plainMode() {
        QFETCH(QVariantMap, product);
        QFETCH(bool, soldOut);
        QFETCH(bool, down);
        QFETCH(QString, price);
        auto cell = shownGridCell();
        // Type "zx" is chosen because it both hides the cart button and sets a badge text, giving
        // plain mode two things that it must leave alone.
        cell->showWithDatas({{"activitiesId", ""}, {"activitiesType", "zx"}}, true);
        product.insert("productName", "苹果");
        cell->showWithDatas(product, false);
        QCOMPARE(cell->sellOverBgImg()->isVisibleTo(cell.get()), soldOut);
        QCOMPARE(cell->productDownView()->isVisibleTo(cell.get()), down);
        QCOMPARE(cell->valueLabel()->text(), price);
        QCOMPARE(cell->productDesc()->text(), QStringLiteral("苹果"));
        // The button is still hidden from the activity call above; plain mode has not brought it
        // back.
        QVERIFY(!cell->shopCartButton()->isVisibleTo(cell.get()));
        QCOMPARE(cell->activityLab()->text(), QStringLiteral("中信"));
    }

    // Plain mode asks for the first picture of the first list; activity mode for the whole value.
    void picturePath() {
        // Declared before the cell, so the image server is still there when the cell is destroyed.
        SimFixture images(EndpointTable::Server::Image);
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        images->route("GET", "/a.png", [red](const SimRequest&) {
            return SimResponse::bytes(ImageData::pngData(red), "image/png");
        });
        auto cell = shownGridCell();
        // "|" separates the lists and ";" the pictures within one, so "/a.png;/b.png|/c.png" comes
        // down to "/a.png", the one path with a route.
        cell->showWithDatas({{"listImg", "/a.png;/b.png|/c.png"}, {"stock", 1}}, false);
        // The picture arrives after showWithDatas has returned, so the pixel is awaited.
        QTRY_COMPARE(cell->imgView()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(images->requests().size(), 1);
        // The same value in activity mode is asked for unsplit, a path for which no route was set
        // up.
        cell->showWithDatas({{"listImg", "/a.png;/b.png|/c.png"}, {"activitiesId", ""}}, true);
        QTRY_COMPARE(images->requests().size(), 2);
        QVERIFY(images->requests().last().path.startsWith(QStringLiteral("/a.png;/b.png")));
        // The cell was red a moment ago, so finding the placeholder shows that the earlier picture
        // does not linger while the new one is asked for or fails.
        QCOMPARE(cell->imgView()->pixmap().toImage(),
                 Image::named(LSProdcutCollectionCell::kPlaceholder).toImage());
        // Without a picture: the placeholder, and nothing asked.
        cell->showWithDatas({{"stock", 1}}, false);
        QCOMPARE(cell->imgView()->pixmap().toImage(),
                 Image::named(LSProdcutCollectionCell::kPlaceholder).toImage());
        // Gives a request that was merely queued the chance to go out before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(images->requests().size(), 2);
    }

    // The bar takes every touch that begins on it: none reaches the view under it.
    void bottomViewTakesTouches() {
        PressCounter parent;
        parent.resize(375, 200);
        LSBottomView* bar = LSBottomView::initWithFrom(nullptr);
        QVERIFY(bar);
        // The parent takes ownership and deletes the bar. Both children are added before
        // parent.show(), so they appear with it; a child added afterwards would stay hidden.
        bar->setParent(&parent);
        bar->move(0, 151);
        auto* plain = new QWidget(&parent);
        // Ends at y = 100, well above the bar at 151, so the two clicks do not touch each other's
        // widget.
        plain->setGeometry(0, 0, 375, 100);
        parent.show();
        // The control case: the plain widget lets the press through and the count becomes 1.
        // Without it, an unchanged count for the bar would prove nothing.
        QTest::mouseClick(plain, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QCOMPARE(parent.presses, 1);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QCOMPARE(parent.presses, 1);
        QVERIFY(qobject_cast<LSCartButton*>(bar->buttonCart()));
        QCOMPARE(bar->buttonCart()->parentWidget(), bar);
        QVERIFY(Layer::existing(bar));
        // White at alpha 128 of 255, about half transparent.
        QCOMPARE(Layer::existing(bar)->backgroundColor(), QColor(255, 255, 255, 128));
    }

    // The mapper: each field from its key, "_id" from a number or a numeric text, a missing or
    // null text none; "imageUrl" has no field; an element that is no dictionary maps as an empty one.
    void categoryRecords() {
        const QVariantList typeList{QVariantMap{{"_id", 7},
                                                {"productTypeCode", "0101"},
                                                {"oldProductTypeCode", "A1"},
                                                {"productTypeParentsCode", "01"},
                                                {"productTypeName", "蔬果"},
                                                {"rawAddTime", "2016-01-02 03:04:05"},
                                                {"rawUpdateTime", "2016-02-03 04:05:06"},
                                                {"productTypeSort", "3"},
                                                {"productTypeDescription", "当季鲜果"},
                                                {"imageUrl", "/a.png"}},
                                    QVariantMap{{"_id", "12"}, {"productTypeName", Foundation::null()}},
                                    QVariant("not a dictionary")};
        // Each element yields one record in the same position, even one that cannot be read, so
        // the three elements give three records.
        const QList<LSProductCratroyType> records = LSProductCratroyType::arrayFromTypeList(typeList);
        QCOMPARE(records.size(), 3);
        const LSProductCratroyType& first = records.at(0);
        QCOMPARE(first._id, qint64(7));
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments. The sort value remains the text "3"; unlike "_id" it is not
        // turned into a number.
        QCOMPARE((QStringList{first.productTypeCode, first.oldProductTypeCode, first.productTypeParentsCode,
                              first.productTypeName, first.rawAddTime, first.rawUpdateTime,
                              first.productTypeSort, first.productTypeDescription}),
                 (QStringList{"0101", "A1", "01", "蔬果", "2016-01-02 03:04:05", "2016-02-03 04:05:06", "3",
                              "当季鲜果"}));
        QCOMPARE(records.at(1)._id, qint64(12));
        // isNull() is stricter than isEmpty(): an empty but non-null text would fail here. The
        // null value and the absent key below give the same result.
        QVERIFY(records.at(1).productTypeName.isNull());
        QVERIFY(records.at(1).productTypeCode.isNull());
        // With no dictionary to read from, the number falls back to 0 and the texts to null.
        QCOMPARE(records.at(2)._id, qint64(0));
        QVERIFY(records.at(2).productTypeCode.isNull());
    }
};

NW_TEST(ProductGridCellTest)
#include "ProductGridCellTest.moc"
