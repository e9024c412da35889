#include "mall/catalog/product/CartLinesMirror.h"
#include "mall/catalog/product/CartBarPanel.h"
#include "mall/order/Mall_ShopCarLastCell.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {
QVariantMap cartReplyLine(const QString& productId, qint64 quantity, qint64 price, const QString& cartId,
                          const QVariant& selected = {}) {
    QVariantMap line{{"productId", productId},
                     {"productQuantity", quantity},
                     {"productPrice", price},
                     {"shoppingCartId", cartId}};
    if (selected.isValid()) line.insert("selected", selected);
    return line;
}

QVariantMap row(const QString& productId, const QString& mallNum, const QString& cartId, qint64 price = 0) {
    return {{"productId", productId},
            {"productMallNum", mallNum},
            {"shoppingCartId", cartId},
            {"productPrice", price}};
}

// productId:quantity:cartId of each line, in order.
QStringList shape(const CartLinesMirror& mirror) {
    QStringList lines;
    for (const QVariant& line : mirror.lines()) {
        const QVariantMap map = line.toMap();
        lines << map.value("productId").toString() + ":" + map.value("productQuantity").toString() + ":" +
                     map.value("shoppingCartId").toString();
    }
    return lines;
}
} // namespace

// The product lists' mirror of the cart lines on its own: what rows and totals it gives, how the
// server's answers to a change move it; and the bar's panel showing a cart.
class CartLinesMirrorTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // A product's row sums all its lines and carries the last one's id; an unchosen line counts
    // for its row and for the pieces, not for the total.
    void rowsAndTotal() {
        CartLinesMirror mirror;
        QCOMPARE(mirror.take({cartReplyLine("p1", 2, 150, "c1"), cartReplyLine("p1", 1, 300, "c2"),
                              cartReplyLine("p2", 4, 100, "c3", false)}),
                 7);
        QCOMPARE(mirror.total(), Money::fen(2 * 150 + 300));
        QVERIFY(mirror.hasPieces());
        const QVariantMap p1 = mirror.enriched({{"productId", "p1"}, {"productName", "tea"}});
        QCOMPARE(p1.value("productMallNum"), QVariant("3"));
        QCOMPARE(p1.value("shoppingCartId"), QVariant("c2"));
        QCOMPARE(p1.value("productName"), QVariant("tea"));
        QCOMPARE(mirror.enriched({{"productId", "p2"}}).value("productMallNum"), QVariant("4"));
        const QVariantMap none = mirror.enriched({{"productId", "p9"}});
        QCOMPARE(none.value("productMallNum"), QVariant("0"));
        QCOMPARE(none.value("shoppingCartId"), QVariant("0"));

        // Only unchosen pieces: a total of none, yet pieces.
        mirror.take({cartReplyLine("p2", 4, 100, "c3", false)});
        QCOMPARE(mirror.total(), Money());
        QVERIFY(mirror.hasPieces());
        mirror.clear();
        QVERIFY(!mirror.hasPieces());
    }

    // A step the server took: the line it names, else the product's first line, else a new line
    // at the row's price.
    void steps_data() {
        QTest::addColumn<QVariantMap>("stepRow");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<qint64>("total");
        const QVariantMap p1 = row("p1", "3", "c2", 999);
        QTest::newRow("the named line grows") << p1 << qint64(1) << qint64(4) << "c1"
                                              << QStringList{"p1:3:c1", "p1:1:c2", "p2:1:c3"} << qint64(750);
        QTest::newRow("no name: the product's first line shrinks")
            << p1 << qint64(-1) << qint64(2) << "" << QStringList{"p1:1:c1", "p1:1:c2", "p2:1:c3"}
            << qint64(450);
        QTest::newRow("a name not held: a line of one at the row's price")
            << p1 << qint64(1) << qint64(4) << "c7" << QStringList{"p1:2:c1", "p1:1:c2", "p2:1:c3", "p1:1:c7"}
            << qint64(1599);
        QTest::newRow("a product without a line: its whole count")
            << row("p5", "2", "0", 50) << qint64(1) << qint64(3) << "c8"
            << QStringList{"p1:2:c1", "p1:1:c2", "p2:1:c3", "p5:3:c8"} << qint64(750);
    }
    void steps() {
        QFETCH(QVariantMap, stepRow);
        QFETCH(qint64, delta);
        QFETCH(qint64, count);
        QFETCH(QString, named);
        QFETCH(QStringList, lines);
        QFETCH(qint64, total);
        CartLinesMirror mirror;
        mirror.take({cartReplyLine("p1", 2, 150, "c1"), cartReplyLine("p1", 1, 300, "c2"),
                     cartReplyLine("p2", 1, 0, "c3")});
        mirror.stepped(stepRow, delta, count, named);
        QCOMPARE(shape(mirror), lines);
        QCOMPARE(mirror.total(), Money::fen(total));
    }

    // A removal finds the row's line id, else the product's line in the mirror; "0" is none.
    void removalAndMerge() {
        CartLinesMirror mirror;
        mirror.take({cartReplyLine("p1", 1, 150, "c1"), cartReplyLine("p2", 1, 200, "c2")});
        QCOMPARE(mirror.lineIdFor(row("p1", "1", "c9")), QString("c9"));
        QCOMPARE(mirror.lineIdFor(row("p2", "1", "0")), QString("c2"));
        QCOMPARE(mirror.lineIdFor(row("p3", "1", "0")), QString());
        mirror.removeLine("c1");
        QCOMPARE(shape(mirror), QStringList{"p2:1:c2"});
        // Lines handed back replace the product's line or are new.
        mirror.merge({CartLinesMirror::line("p2", 5, Money::fen(200), "c2"),
                      CartLinesMirror::line("p4", 1, Money::fen(10), "c4")});
        QCOMPARE(shape(mirror), (QStringList{"p2:5:c2", "p4:1:c4"}));
        QCOMPARE(mirror.total(), Money::fen(1010));
        // The sheet's add grows its line, or adds one of its own.
        mirror.added("p2", 2, Money::fen(999), "c2");
        mirror.added("p6", 1, Money::fen(70), "");
        QCOMPARE(shape(mirror), (QStringList{"p2:7:c2", "p4:1:c4", "p6:1:"}));
        QCOMPARE(mirror.total(), Money::fen(7 * 200 + 10 + 70));
    }

    // The panel shows what it is given: a filled cart with its total and a fee not known as not
    // known, even with a rule that says none.
    void panelShowsACart() {
        QWidget page;
        page.resize(375, 603);
        CartBarPanel panel;
        panel.build(&page, QRect(0, 554, 375, 49), QPoint(16, -4), true);
        QVERIFY(panel.allPriceLbl()->isHidden());
        QVERIFY(panel.noCartMsgLbl()->isHidden());
        panel.show(true, Money::fen(1234), false, {});
        QCOMPARE(panel.allPriceLbl()->text(), QString("￥12.34"));
        QCOMPARE(panel.noFareLbl()->text(), Mall_ShopCarLastCell::kFeeUnknown);
        QVERIFY(!panel.choosedBtnOutlet()->isHidden());
        panel.show(true, Money::fen(1234), true, {});
        QCOMPARE(panel.noFareLbl()->text(), CartBarPanel::kNoFreight);
        panel.show(true, Money::fen(1234), true, {{"freight", 500}, {"freightAmount", 3000}});
        QCOMPARE(panel.noFareLbl()->text(), QString("满30.00元免5.00元配送费"));
        panel.show(false, Money(), true, {});
        QCOMPARE(panel.noCartMsgLbl()->text(), CartBarPanel::kEmptyCart);
        QVERIFY(panel.allPriceLbl()->isHidden());
        QVERIFY(panel.choosedBtnOutlet()->isHidden());
        QSignalSpy done(&panel, &CartBarPanel::doneTapped);
        panel.show(true, Money::fen(1), true, {});
        QTest::mouseClick(panel.choosedBtnOutlet(), Qt::LeftButton);
        QCOMPARE(done.size(), 1);
    }
};

NW_TEST(CartLinesMirrorTest)
#include "CartLinesMirrorTest.moc"
