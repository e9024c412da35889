/*
 * Builds the merchant basket bar on a plain page 375 wide and 603 high and checks what it shows
 * for a given count and total, how its hairline paints, and where its parts lie. The last test
 * leaves the bar aside: it taps plus and minus on one chosen-goods row and follows the change
 * through the shared goods model, the row's labels and the recorded delegate calls. The
 * table-driven tests take inputs and expected results from the matching _data function. Money goes
 * in as fen and is expected back as yuan text.
 */
#include "mall/catalog/merchant/ShopCartView.h"
#include "mall/catalog/merchant/DetailListCell.h"
#include "mall/catalog/merchant/OrderDetailListView.h"
#include "mall/catalog/merchant/PopOutView.h"
#include "platform/ui/lists/TableView.h"
#include "support/TestSupport.h"
#include "ui/BadgeView.h"

#include <QImage>
#include <QLabel>
#include <QTest>

namespace {
// Writes down each delegate call as the button's sign followed by the count the cell holds at that
// moment. The count is read inside the call, so the record also proves that the cell changes its
// count before it tells the delegate.
struct Rows final : DetailListCellDelegate {
    QStringList calls;
    void orderDetailCellPlusButtonClicked(DetailListCell* cell) override {
        calls << "+" + QString::number(cell->orderCount());
    }
    void orderDetailCellMinusButtonClicked(DetailListCell* cell) override {
        calls << "-" + QString::number(cell->orderCount());
    }
};
} // namespace

// The merchant basket bar: its badge and total in both looks, its layout with the dimming view
// that stays out of the way, and the chosen-goods row's plus and minus.
class ShopCartViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each data row as well, so no row sees state left by the one before.
    void init() { TestSupport::freshState(); }

    void badgeAndTotal_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("badge"); // "" hidden
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("canBuy");
        QTest::newRow("empty") << qint64(0) << 0.0 << "" << ShopCartView::kEmptyText << false;
        // The count alone decides between a price of zero and an empty basket: with 2 pieces a
        // total of 0 reads ￥0.00 and can be bought, with none it gives the empty text.
        QTest::newRow("goods priced 0") << qint64(2) << 0.0 << "2"
                                        << "￥0.00" << true;
        QTest::newRow("one, yuan with two decimals") << qint64(1) << 12345.0 << "1"
                                                     << "￥123.45" << true;
        QTest::newRow("negative count") << qint64(-1) << 0.0 << "" << ShopCartView::kEmptyText << false;
        // So small a total counts as nothing, while the next row's 500 fen without a count still
        // reads ￥5.00 and can be bought with the badge hidden.
        QTest::newRow("a total below a thousandth of a fen")
            << qint64(0) << 0.0005 << "" << ShopCartView::kEmptyText << false;
        QTest::newRow("a total without a count") << qint64(0) << 500.0 << ""
                                                 << "￥5.00" << true;
        QTest::newRow("large") << qint64(1000) << 123456789.0 << "1000"
                               << "￥1234567.89" << true;
    }
    void badgeAndTotal() {
        QFETCH(qint64, count);
        QFETCH(double, total);
        QFETCH(QString, badge);
        QFETCH(QString, label);
        QFETCH(bool, canBuy);
        QWidget page;
        page.resize(375, 603);
        // The bar lives on the stack and is declared after the page, so it is destroyed first and
        // takes itself off its parent before the page deletes its children.
        ShopCartView bar(QRect(0, 560, 375, 43), &page);
        bar.setParent(&page);
        bar.setBadgeValue(5);
        bar.setTotalPrice(Money::fen(100)); // an earlier look, replaced
        bar.setBadgeValue(count);
        bar.setTotalPrice(Money::fromFen(total));
        QCOMPARE(bar.inTotal(), Money::fromFen(total)); // the total the label shows
        QCOMPARE(bar.badgeView()->isHidden(), badge.isEmpty());
        // An empty string in the table stands for a hidden badge, whose text is left unchecked.
        if (!badge.isEmpty()) QCOMPARE(bar.badgeView()->textLabel()->text(), badge);
        QCOMPARE(bar.totalPriceLabel()->text(), label);
        // QRect::right() is one less than x plus width, hence the 1. The label ends at 375 - 194 =
        // 181, which is 12 before the pay button's left edge at 193.
        QCOMPARE(bar.totalPriceLabel()->geometry().right() + 1, 375 - 194);
        QCOMPARE(bar.payButton()->isEnabled(), canBuy);
        QCOMPARE(bar.payButton()->text(), canBuy ? ShopCartView::kBuyTitle : ShopCartView::kChooseTitle);
        // The basket button stays enabled in each row, also when there is nothing to buy.
        QVERIFY(bar.shopCartBtn()->isEnabled());
    }

    // The hairline along the top edge is half a point of white 0.973: one pixel on a screen of
    // two pixels a point, half of one pixel's colour on a screen of one.
    void hairlineIsHalfAPoint_data() {
        QTest::addColumn<qreal>("pixelsPerPoint");
        // Expected alpha of each pixel row from the top. The image is two points high, so it has
        // four rows at two pixels a point and two rows at one; half of 255 gives the 128.
        QTest::addColumn<QList<int>>("alphaByRow");
        QTest::newRow("two pixels a point") << qreal(2) << QList<int>{255, 0, 0, 0};
        QTest::newRow("one pixel a point") << qreal(1) << QList<int>{128, 0};
    }
    void hairlineIsHalfAPoint() {
        QFETCH(qreal, pixelsPerPoint);
        QFETCH(QList<int>, alphaByRow);
        QWidget page;
        page.resize(375, 603);
        auto* bar = new ShopCartView(QRect(0, 560, 375, 43), &page);
        QLabel* line = bar->line();
        QCOMPARE(line->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(line->width(), 375);
        // The size is in pixels, so it is multiplied by the ratio, while the device pixel ratio
        // set next lets the line paint in points.
        QImage image(QSize(line->width(), 2) * pixelsPerPoint, QImage::Format_ARGB32);
        image.setDevicePixelRatio(pixelsPerPoint);
        image.fill(Qt::transparent);
        line->render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // the line alone
        // These are pixel columns: only the last is scaled, to 748 of 750 at two pixels a point.
        for (int x : {0, 187, 374 * int(pixelsPerPoint)}) {
            for (int row = 0; row < alphaByRow.size(); ++row) {
                const QColor pixel = image.pixelColor(x, row);
                // A difference of 2 leaves room for rounding, such as 127 for half of 255.
                QVERIFY2(qAbs(pixel.alpha() - alphaByRow.at(row)) <= 2,
                         qPrintable(QStringLiteral("pixel %1,%2 alpha %3").arg(x).arg(row).arg(pixel.alpha())));
                // 0.973 * 255 is about 248. Red is compared only in opaque pixels, since blending
                // at half alpha can round the colour.
                if (pixel.alpha() == 255) QCOMPARE(pixel.red(), 248);
            }
        }
    }

    void layoutLeavesThePageTouchable() {
        QWidget page;
        page.resize(375, 603);
        auto* bar = new ShopCartView(QRect(0, 560, 375, 43), &page);
        // The constructor puts the bar inside its dimming view and not straight on the page it was
        // given. Only the owner's setParent below moves it out, while the dimming view stays on
        // the page.
        QCOMPARE(bar->parentWidget(), bar->popOutView());
        bar->setParent(&page); // the owner adds the bar to its view
        QCOMPARE(bar->popOutView()->parentWidget(), &page);
        QCOMPARE(bar->popOutView()->geometry(), QRect(0, 0, 375, 560));
        QCOMPARE(bar->popOutView()->alpha(), 0.0);
        // The dimming view covers all 560 above the bar even while its alpha is 0, so without this
        // attribute it would swallow the page's taps.
        QVERIFY(bar->popOutView()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(bar->popOutView()->shopCartView(), bar);
        // While the bar is closed the goods list hangs on no parent, yet it already has its place:
        // 603 - 50 - 43 = 510, so its lower edge meets the bar's top at 560.
        QVERIFY(!bar->detailListView()->parentWidget());
        QCOMPARE(bar->detailListView()->geometry(), QRect(0, 603 - 50 - 43, 375, 50));
        // Section 0 is asked for its rows only when the table has a section; no section counts as
        // no rows.
        QCOMPARE(bar->detailListView()->listTableView()->numberOfSections() > 0
                     ? bar->detailListView()->listTableView()->numberOfRowsInSection(0)
                     : 0,
                 0);
        QVERIFY(!bar->isOpen());
        QVERIFY(!bar->payButton()->isEnabled());
        // Two buttons of 91 stand side by side against the right edge: this one from 284 to 375,
        // the pay button from 193 to 284.
        QCOMPARE(bar->dingZhiButton()->geometry(), QRect(375 - 91, 0, 91, 43));
        QCOMPARE(bar->payButton()->geometry(), QRect(375 - 182, 0, 91, 43));
        QCOMPARE(bar->shopCartBtn()->geometry(), QRect(10, 0, 50, 43));
        QCOMPARE(bar->badgeView()->geometry(), QRect(35, 5, 14, 14));
        QVERIFY(bar->badgeView()->isHidden());
        auto goods = std::make_shared<GoodsModel>();
        bar->detailListView()->setObjects({goods});
        QCOMPARE(bar->detailListView()->objects().size(), 1);
    }

    // The goods start with 2 ordered, and each tap moves one piece between order and stock. Three
    // minus taps take the count through 1 and 0 to -1 and the stock from 0 to 3; in "--1" the
    // second dash is the number's own sign.
    void detailRow_data() {
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stockAfter");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("plus") << 3 << QStringList{"+"} << 3 << 2 << QStringList{"+3"};
        QTest::newRow("minus below zero")
            << 0 << QStringList{"-", "-", "-"} << -1 << 3 << QStringList{"-1", "-0", "--1"};
        QTest::newRow("plus, minus") << 1 << QStringList{"+", "-"} << 2 << 1 << QStringList{"+3", "-2"};
    }
    void detailRow() {
        QFETCH(int, stock);
        QFETCH(QStringList, taps);
        QFETCH(int, count);
        QFETCH(int, stockAfter);
        QFETCH(QStringList, calls);
        auto goods = std::make_shared<GoodsModel>();
        goods->goodsName = QStringLiteral("衬衫干洗");
        goods->goodsSalePrice = Money::fen(1234);
        goods->orderCount = 2;
        goods->goodsStock = stock;
        DetailListCell row;
        Rows delegate;
        row.setDelegate(&delegate);
        row.setGoods(goods);
        QCOMPARE(row.orderNameLabel()->text(), QStringLiteral("衬衫干洗"));
        QCOMPARE(row.orderPriceLabel()->text(), QStringLiteral("¥ 12.34"));
        QCOMPARE(row.orderCountLabel()->text(), QStringLiteral("2"));
        // Read before the taps, which change the stock. Only a stock of 0 disables plus, and
        // click() on a disabled button does nothing.
        QCOMPARE(row.plusButton()->isEnabled(), stock != 0);
        for (const QString& tap : taps)
            (tap == "+" ? row.plusButton() : row.minusButton())->click();
        QCOMPARE(row.orderCountLabel()->text(), QString::number(count));
        // The row works on the goods object it shares with the test, so the taps are visible here
        // without reading anything back from the row.
        QCOMPARE(goods->orderCount, count);
        QCOMPARE(goods->goodsStock, stockAfter);
        QCOMPARE(delegate.calls, calls);
    }
};

NW_TEST(ShopCartViewTest)
#include "ShopCartViewTest.moc"
