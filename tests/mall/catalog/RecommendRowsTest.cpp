/*
 * Checks a list row and a grid cell that show the same product records but price them differently.
 * `recommendRow` and `gridCell` build a cell and fill it once through `showMore`; most tests
 * either read that result or call `showMore` again to see whether a reused cell drops what it
 * showed before. `prices` folds two labels and the strike-through into one string, so a table row
 * can state the whole price look. The row's card height is checked against `recommendTextHeight`,
 * the static measurement that can be called without a cell.
 */
#include "CatalogFixture.h"
#include "mall/catalog/promotions/LSHeRecommendsTableViewCell.h"
#include "mall/catalog/promotions/LSWeakCollectionViewCell.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Nib.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"
#include "ui/StrikeThroughLabel.h"

#include <QtMath>
#include <memory>

using namespace CatalogTest;

namespace {
// The size is set before the record is shown, and the geometry checks rest on it: with a width of
// 320 and a margin of 8 on both sides the card is 304 wide. The caller owns the cell.
std::unique_ptr<LSHeRecommendsTableViewCell> recommendRow(const QVariantMap& record) {
    std::unique_ptr<LSHeRecommendsTableViewCell> cell(
        Nib::load<LSHeRecommendsTableViewCell>(QLatin1String(LSHeRecommendsTableViewCell::kNibName)));
    cell->resize(320, 320);
    cell->show();
    cell->showMore(record);
    return cell;
}

// The grid counterpart of `recommendRow`, with the same order of size, show and fill, so both can
// be given one record and compared.
std::unique_ptr<LSWeakCollectionViewCell> gridCell(const QVariantMap& record) {
    std::unique_ptr<LSWeakCollectionViewCell> cell(
        Nib::load<LSWeakCollectionViewCell>(QLatin1String(LSWeakCollectionViewCell::kNibName)));
    cell->resize(180, 240);
    cell->show();
    cell->showMore(record);
    return cell;
}

// "￥15.00 | 超市价:￥25.00 struck" as a person reads the two price labels.
QString prices(const QLabel* price, const StrikeThroughLabel* market) {
    // The strike-through is a property of the label, not part of its text, so it has to be added
    // by hand. A plain "--" therefore also proves that the line is off.
    return price->text() + " | " + market->text() + (market->strikeThroughEnabled() ? " struck" : "");
}
} // namespace

// The recommended-goods row and the weekly grid cell: the price rules of both, the row's cart
// controls, card height and sold-out mark, and the picture each asks for.
class RecommendRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        registerScenes();
    }

    // Amounts are hundredths, as text or number. The two expected columns differ just where a
    // selling price applies, because the row adds it and the grid ignores it.
    void priceRules_data() {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("inRow");
        QTest::addColumn<QString>("inGrid");
        QTest::newRow("no price, no activity price") << QVariantMap{{"productPrice", 0}} << "-- | --"
                                                     << "-- | --";
        // Dashes replace the missing price alone. The market price is still shown, and its line
        // has to come back on after a product that had none.
        QTest::newRow("no price, market price returns struck")
            << QVariantMap{{"productPrice", 0}, {"marketPrice", 2000}} << "-- | 超市价:￥20.00 struck"
            << "-- | 超市价:￥20.00 struck";
        QTest::newRow("null price") << QVariantMap{{"productPrice", Foundation::null()}} << "-- | --"
                                    << "-- | --";
        // Having the key is enough, even with a null in it: the price then reads ￥0.00 instead of
        // dashes.
        QTest::newRow("no price with an activity price present")
            << QVariantMap{{"productPrice", 0}, {"activitiesProductPrice", Foundation::null()}}
            << "￥0.00 | 超市价:￥0.00 struck"
            << "￥0.00 | 超市价:￥0.00 struck";
        // In the row 1000 + 500 gives ￥15.00 and 2000 + 500 gives ￥25.00, so the selling price
        // goes on both labels. The grid shows the bare 1000 and 2000.
        QTest::newRow("one kind: selling price added in the row only") << QVariantMap{{"isSingle", "Y"},
                                                                                      {"productPrice", 1000},
                                                                                      {"sellingPrice", 500},
                                                                                      {"marketPrice", 2000}}
                                                                       << "￥15.00 | 超市价:￥25.00 struck"
                                                                       << "￥10.00 | 超市价:￥20.00 struck";
        // With "N" the 500 is left out of both labels. The missing market price counts as 0 and is
        // still shown struck.
        QTest::newRow("several kinds: no selling price")
            << QVariantMap{{"isSingle", "N"}, {"productPrice", "1000"}, {"sellingPrice", 500}}
            << "￥10.00 | 超市价:￥0.00 struck"
            << "￥10.00 | 超市价:￥0.00 struck";
        // An empty id and a missing id are not the same. Empty means no activity, so 1000 stays;
        // in the next row the key is absent and the activity price of 800 is taken.
        QTest::newRow("activity price, empty activity id keeps the price")
            << QVariantMap{{"productPrice", 1000},
                           {"activitiesPrice", 800},
                           {"activitiesId", ""},
                           {"marketPrice", 1200}}
            << "￥10.00 | 超市价:￥12.00 struck"
            << "￥10.00 | 超市价:￥12.00 struck";
        QTest::newRow("activity price, missing activity id")
            << QVariantMap{{"productPrice", 1000}, {"activitiesPrice", 800}, {"marketPrice", 1200}}
            << "￥8.00 | 超市价:￥12.00 struck"
            << "￥8.00 | 超市价:￥12.00 struck";
        QTest::newRow("activity price, an activity")
            << QVariantMap{{"productPrice", 1000}, {"activitiesPrice", 800}, {"activitiesId", 17}}
            << "￥8.00 | 超市价:￥0.00 struck"
            << "￥8.00 | 超市价:￥0.00 struck";
        // An activity price of 0 is not taken as a free product, even with a valid id.
        QTest::newRow("activity price 0 keeps the price")
            << QVariantMap{{"productPrice", 1000}, {"activitiesPrice", 0}, {"activitiesId", "a1"}}
            << "￥10.00 | 超市价:￥0.00 struck"
            << "￥10.00 | 超市价:￥0.00 struck";
        // The 800 replaces the whole sum of 1000 + 500 and gets no 500 of its own, so the row
        // reads ￥8.00 and not ￥13.00. The market label still gets its share: 0 + 500 is ￥5.00.
        QTest::newRow("activity price replaces the price with the selling price")
            << QVariantMap{{"isSingle", "Y"},
                           {"productPrice", 1000},
                           {"sellingPrice", 500},
                           {"activitiesPrice", 800}}
            << "￥8.00 | 超市价:￥5.00 struck"
            << "￥8.00 | 超市价:￥0.00 struck";
    }
    void priceRules() {
        QFETCH(QVariantMap, record);
        QFETCH(QString, inRow);
        QFETCH(QString, inGrid);
        // Shown on cells that showed a priced product before, as the lists reuse them.
        const QVariantMap priced{{"productPrice", 999}, {"marketPrice", 1999}};
        auto cell = recommendRow(priced);
        // The second call on the same cell must replace both texts and the strike-through; a rule
        // that sets the line but never clears it would fail on the "-- | --" rows.
        cell->showMore(record);
        QCOMPARE(prices(cell->labelAcc(), cell->labelShichangjia()), inRow);
        auto grid = gridCell(priced);
        grid->showMore(record);
        QCOMPARE(prices(grid->labelAcc(), grid->labelShichangjia()), inGrid);
    }

    // A product of several kinds has one choose button, with the count beside it when it is not 0.
    // A product of one kind has plus, joined by minus and the count once something is in the cart.
    // A missing kind is treated as one kind.
    void cartControls_data() {
        QTest::addColumn<QString>("isSingle");
        QTest::addColumn<int>("inCart");
        QTest::addColumn<QString>("seen"); // the controls that show, and the count
        QTest::newRow("several kinds, none in the cart") << "N" << 0 << "choose";
        QTest::newRow("several kinds, three in the cart") << "N" << 3 << "choose 3";
        QTest::newRow("one kind, none in the cart") << "Y" << 0 << "plus";
        QTest::newRow("one kind, two in the cart") << "Y" << 2 << "minus 2 plus";
        QTest::newRow("no kind given, one in the cart") << "" << 1 << "minus 1 plus";
    }
    void cartControls() {
        QFETCH(QString, isSingle);
        QFETCH(int, inCart);
        QFETCH(QString, seen);
        // Filled first with the opposite kind and 5 in the cart, so the other set of controls is
        // showing and has to be hidden again.
        auto cell = recommendRow({{"isSingle", isSingle == "N" ? "Y" : "N"}, {"productMallNum", 5}});
        QVariantMap record{{"productMallNum", inCart}};
        // An empty `isSingle` in the table means that the key is left out, not that it holds an
        // empty text.
        if (!isSingle.isEmpty()) record.insert("isSingle", isSingle);
        cell->showMore(record);
        // `isVisibleTo` also takes the parents between the part and the cell into account, so a
        // part inside a hidden container counts as hidden.
        const auto shows = [&cell](QWidget* part) { return part->isVisibleTo(cell.get()); };
        QStringList parts;
        if (shows(cell->moreAddToShopCallView()) && shows(cell->moreAddBtn())) parts << "choose";
        if (shows(cell->moreAddToShopCallView()) && shows(cell->moreShopCallLbl()))
            parts << cell->moreShopCallLbl()->text();
        if (shows(cell->oneAddShopCallView())) {
            // Minus is made of a button and a separate picture; if just one of them shows, the
            // word is left out and the comparison fails.
            if (shows(cell->oneSubShopCallBtn()) && shows(cell->oneSubShopCallBtnImg())) parts << "minus";
            if (shows(cell->oneShopCallLbl())) parts << cell->oneShopCallLbl()->text();
            if (shows(cell->oneAddShopCallBtn())) parts << "plus";
        }
        // Parts are gathered in a fixed order, so a control too many changes the string as surely
        // as one that is missing.
        QCOMPARE(parts.join(' '), seen);
        QCOMPARE(cell->cellDic(), record);
    }

    // The card is 295 high for a text of one line, else its measured height + 270.
    void cardFollowsTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("none") << QString() << true;
        QTest::newRow("one short line") << "新鲜直达" << true;
        // 60 digits without a space have no word boundary, so they fit just if the text may break
        // between any two characters.
        QTest::newRow("a long unbroken number") << QString(60, QLatin1Char('9')) << false;
        // These characters take more than one QChar each, and the thumb is followed by a skin-tone
        // modifier, so measuring has to cope with units that are not single code units.
        QTest::newRow("many lines of emoji") << QString("😀👍🏽").repeated(30) << false;
    }
    void cardFollowsTheText() {
        QFETCH(QString, text);
        QFETCH(bool, oneLine);
        auto cell = recommendRow({{"recommendAccount", text}});
        const qreal h = LSHeRecommendsTableViewCell::recommendTextHeight(text);
        // 25 is the limit between the two layouts below; the table says on which side each text
        // has to fall.
        QCOMPARE(h > 25, !oneLine);
        const QRect card = cell->backView()->geometry();
        QCOMPARE(card.topLeft(), QPoint(8, 17));
        QCOMPARE(card.width(), 304);
        QCOMPARE(cell->labelDescription()->geometry().topLeft(), QPoint(19, 36));
        QCOMPARE(cell->labelDescription()->width(), 270);
        if (oneLine) {
            // The same sum as for long text, with the label at its least height: 25 + 270 = 295.
            QCOMPARE(card.height(), 295);
            QCOMPARE(cell->labelDescription()->height(), 25);
        } else {
            // Heights are rounded up so that the last line is not cut. A measured 40.2 would give
            // a label of 41 and a card of 311.
            QCOMPARE(cell->labelDescription()->height(), qCeil(h));
            QCOMPARE(card.height(), qCeil(h) + 270);
        }
        QCOMPARE(cell->labelDescription()->text(), text);
        QCOMPARE(cell->viewTitleContent()->size(), QSize(304, 220));
        // The lower edge of the 220 high title block, translated into the card's coordinates, must
        // not stick out below the card.
        QVERIFY(cell->viewTitleContent()->mapTo(cell->backView(), QPoint(0, 220)).y() <= card.height());
    }

    // Measuring wraps at any character: a number without breaks takes more lines at 270 than
    // half of it.
    void measuresWrappingAnywhere() {
        // Comparing doubles against 0.0 passes just for an exact zero, so empty text may not even
        // be given the height of a blank line.
        QCOMPARE(LSHeRecommendsTableViewCell::recommendTextHeight(QString()), 0.0);
        const qreal one = LSHeRecommendsTableViewCell::recommendTextHeight(QStringLiteral("9"));
        QVERIFY(one > 0 && one <= 25);
        const qreal wrapped =
            LSHeRecommendsTableViewCell::recommendTextHeight(QString(200, QLatin1Char('9')));
        // Three lines is a lower bound, not the expected count, which leaves room for fonts of
        // different widths.
        QVERIFY2(wrapped >= 3 * one, qPrintable(QString::number(wrapped)));
        // The measured height stops at 500 however long the text is, which also limits the card to
        // 500 + 270 = 770.
        QCOMPARE(LSHeRecommendsTableViewCell::recommendTextHeight(QString(20000, QLatin1Char('9'))), 500.0);
    }

    // Missing stock counts as 0 and marks the product as sold out, while the text "1" is read as a
    // number.
    void soldOutMarks_data() {
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<bool>("soldOut");
        QTest::newRow("in stock") << QVariant(3) << false;
        QTest::newRow("none left") << QVariant(0) << true;
        QTest::newRow("missing") << QVariant() << true;
        QTest::newRow("text") << QVariant("1") << false;
    }
    void soldOutMarks() {
        QFETCH(QVariant, stock);
        QFETCH(bool, soldOut);
        QVariantMap record;
        // Leaves the key out for the "missing" row; inserting the invalid value would test a
        // different record.
        if (stock.isValid()) record.insert("stock", stock);
        auto cell = recommendRow(record);
        QCOMPARE(cell->imageViewShouQin()->isVisibleTo(cell.get()), soldOut);
        auto grid = gridCell(record);
        QCOMPARE(grid->sellOverView()->isVisibleTo(grid.get()), soldOut);
    }

    // Both ask for the first of several pictures; without one they keep their placeholder.
    void picturesOfSeveralPaths() {
        SimFixture images(EndpointTable::Server::Image);
        images->route("GET", "/r/a.png", [](const SimRequest&) {
            return SimResponse::bytes(TestSupport::png(Qt::red, QSize(4, 4)), "image/png");
        });
        auto cell = recommendRow({{"listImg", "/r/a.png|/r/b.png"}});
        QTRY_COMPARE(cell->imageViewShop()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        // The grid has to stop at the semicolon as well as at the bar; the row is tried with the
        // bar alone.
        auto grid = gridCell({{"listImg", "/r/a.png;/r/c.png|/r/b.png"}});
        QTRY_COMPARE(grid->imageView()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        // Compares paths but not how many requests there were, so it does not matter whether the
        // second cell fetches the picture again.
        for (const SimRequest& request : images->requests())
            QCOMPARE(request.path, QStringLiteral("/r/a.png"));
        // Both cells hold the red picture by now, so the placeholder has to replace it. The row
        // gets a record without the key, the grid one with a null.
        cell->showMore({});
        QCOMPARE(cell->imageViewShop()->pixmap().toImage(),
                 Image::named(LSHeRecommendsTableViewCell::kPlaceholder).toImage());
        grid->showMore({{"listImg", Foundation::null()}});
        QCOMPARE(grid->imageView()->pixmap().toImage(),
                 Image::named(LSWeakCollectionViewCell::kPlaceholder).toImage());
    }

    void rowLookWhenSelected() {
        auto cell = recommendRow({});
        // Selected first, so the checks below show that the background and the card's border keep
        // their colours in that state.
        cell->setSelected(true);
        QCOMPARE(cell->backgroundColor(), QColor(248, 248, 248));
        QCOMPARE(Layer::of(cell->backView())->borderWidth(), 0.5);
        QCOMPARE(Layer::of(cell->backView())->borderColor(), QColor(236, 236, 236));
        QCOMPARE(cell->selectionStyle(), TableViewCell::SelectionStyle::Gray);
    }
};

NW_TEST(RecommendRowsTest)
#include "RecommendRowsTest.moc"
