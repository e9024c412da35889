#include "mall/order/CheckoutCoupons.h"
#include "mall/order/CheckoutLines.h"
#include "support/TestSupport.h"

#include <limits>

namespace CheckoutPartsTestNames {
QVariantMap couponReply(const QVariantList& ids) {
    QVariantList stamps;
    for (const QVariant& id : ids)
        stamps << QVariantMap{{"id", id}, {"typeId", 4}, {"lessPrice", 5}};
    return {{"code", 200}, {"data", QVariantMap{{"stampsList", stamps}, {"wallet", QVariantMap{{"id", 1}}}}}};
}

QVariantMap lineOf(const QVariant& productId, const QVariant& quantity) {
    return {{"productId", productId}, {"productQuantity", quantity}};
}
} // namespace CheckoutPartsTestNames

using namespace CheckoutPartsTestNames;

// The order confirmation's goods lines and its coupons, alone: what an order sends and is known
// by, and which coupon stays applied when the coupons are read again.
class CheckoutPartsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // A direct purchase sends each line's values as the opener stored them, "" for one it lacks.
    void submittedLines() {
        CheckoutLines lines;
        lines.setLines({QVariantMap{{"productId", 7},
                                    {"activitiesId", "a1"},
                                    {"productSpecificationsCode", "s1"},
                                    {"productQuantity", 2}},
                        QVariantMap{{"productId", "p2"}, {"productQuantity", "3"}, {"activitiesId", QVariant()}}});
        const QVariantList sent = lines.submitted();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toMap(), (QVariantMap{{"productId", 7},
                                                  {"activitiesId", "a1"},
                                                  {"productSpecificationsCode", "s1"},
                                                  {"quantity", 2}}));
        QCOMPARE(sent.at(1).toMap(), (QVariantMap{{"productId", "p2"},
                                                  {"activitiesId", ""},
                                                  {"productSpecificationsCode", ""},
                                                  {"quantity", "3"}}));
        QCOMPARE(sent.at(0).toMap().value("productId").typeId(), QMetaType::Int);
    }

    // The units an order takes out of the cart, held at the limit.
    void orderedUnits() {
        QCOMPARE(CheckoutLines::orderedUnits({lineOf("a", 2), lineOf("b", "3"), lineOf("c", QVariant())}), 5);
        const qint64 most = std::numeric_limits<qint64>::max();
        QCOMPARE(CheckoutLines::orderedUnits({lineOf("a", most), lineOf("b", 1)}), most);
    }

    // An order of the list is of the lines when its units and products are theirs.
    void isOrderOf_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the same") << 3 << QStringList{"b", "a"} << true;
        QTest::newRow("other units") << 4 << QStringList{"a", "b"} << false;
        QTest::newRow("a product more") << 3 << QStringList{"a", "b", "c"} << false;
        QTest::newRow("a product fewer") << 3 << QStringList{"a"} << false;
    }
    void isOrderOf() {
        QFETCH(int, units);
        QFETCH(QStringList, products);
        QFETCH(bool, matches);
        QVariantList items;
        for (const QString& product : products)
            items << QVariantMap{{"productId", product}};
        const QVariantMap order{{"sumNumber", units}, {"arrAPPProductOrderItem", items}};
        QCOMPARE(CheckoutLines::isOrderOf(order, {lineOf("a", 1), lineOf("b", 2)}), matches);
        QVERIFY(!CheckoutLines::isOrderOf(QVariantMap{{"sumNumber", 0}}, {}));
    }

    // The first coupon is applied until the resident chooses; read again after a submission, the
    // one applied before stays where it is still offered, and a refused one goes.
    void couponsAfterSubmission_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QVariant>("refused");
        QTest::addColumn<QVariantList>("offered");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("left");
        const QVariantList all{11, 12, 13};
        QTest::newRow("still offered, moved") << 1 << QVariant() << QVariantList{13, 12} << 1 << 2;
        QTest::newRow("no longer offered") << 1 << QVariant() << QVariantList{11, 13} << 999 << 2;
        QTest::newRow("refused") << 1 << QVariant(12) << all << 999 << 2;
        QTest::newRow("another refused") << 2 << QVariant(12) << all << 1 << 2;
        QTest::newRow("none chosen") << 999 << QVariant() << all << 999 << 3;
    }
    void couponsAfterSubmission() {
        QFETCH(int, chosen);
        QFETCH(QVariant, refused);
        QFETCH(QVariantList, offered);
        QFETCH(int, row);
        QFETCH(int, left);
        CheckoutCoupons coupons;
        QVERIFY(coupons.unread());
        coupons.take(couponReply({11, 12, 13}));
        QCOMPARE(coupons.applied()->couponId(), QVariant(11));
        coupons.choose(chosen);
        coupons.afterSubmission(refused);
        QVERIFY(coupons.readingAfterSubmission());
        coupons.take(couponReply(offered));
        QVERIFY(!coupons.readingAfterSubmission());
        QCOMPARE(coupons.selectedRow(), row);
        QCOMPARE(int(coupons.stamps().size()), left);
    }

    // A read after a submission that got no coupons keeps the choice; the next ordinary read keeps
    // it too.
    void couponsNotReadAgain() {
        CheckoutCoupons coupons;
        coupons.take(couponReply({11, 12}));
        coupons.choose(1);
        coupons.afterSubmission(QVariant(12));
        coupons.notReadAfterSubmission();
        coupons.take(couponReply({11, 12}));
        QCOMPARE(coupons.selectedRow(), 1);
        QCOMPARE(int(coupons.stamps().size()), 2);
    }

    // Another village offers nothing yet; its first coupon is applied unless the resident chose none.
    void couponsOfAnotherVillage_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("row");
        QTest::newRow("a coupon chosen") << 1 << 0;
        QTest::newRow("none chosen") << 999 << 999;
    }
    void couponsOfAnotherVillage() {
        QFETCH(int, chosen);
        QFETCH(int, row);
        CheckoutCoupons coupons;
        coupons.take(couponReply({11, 12}));
        coupons.choose(chosen);
        coupons.afterSubmission(QVariant());
        coupons.forget();
        QVERIFY(coupons.unread());
        QVERIFY(!coupons.readingAfterSubmission());
        QCOMPARE(coupons.selectedRow(), row);
        QVERIFY(!coupons.applied());
    }
};

NW_TEST(CheckoutPartsTest)
#include "CheckoutPartsTest.moc"
