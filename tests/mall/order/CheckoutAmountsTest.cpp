/*
 * Feeds the order confirmation page one set of goods price, fee rule and coupon per data row, then
 * checks every amount it derives from them. The scripted server gets its fee rule and coupons
 * first, because the page loads both when it opens; the computed money values, the total sent with
 * the coupon request and the label texts are compared after that. Prices, fees and expected
 * amounts are in fen, while coupon values, the sent total and the labels are in yuan.
 */
#include "CheckoutFixture.h"
#include "support/TestSupport.h"

using namespace CheckoutTest;

// The order confirmation's amounts: delivery fee, coupon amount, payable amount and the coupon
// request's total, as computed from the fee rule and the first coupon the server offers, and as a
// person reads them on the page.
class CheckoutAmountsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before every data row, so no row starts from the state the previous one
    // left.
    void init() { TestSupport::freshState(); }

    void amounts_data() {
        QTest::addColumn<double>("orderPrice");
        // QVariant columns let a row send the same amount as a number or as text, as the server's
        // JSON may hold either.
        QTest::addColumn<QVariant>("freight");
        QTest::addColumn<QVariant>("freightAmount");
        QTest::addColumn<QVariantList>("coupons");
        // The column types must match the streamed values exactly, hence the qint64 casts in the
        // rows.
        QTest::addColumn<qint64>("fee");
        QTest::addColumn<double>("coupon");
        QTest::addColumn<double>("payable");
        // Type 1 carries its value as tenths of the price still to pay: 8.5 takes off 15%.
        const auto discount = [](const QVariant& value) { return QVariantList{coupon(1, 1, value, 0)}; };
        const auto voucher = [](int type, const QVariant& value) {
            return QVariantList{coupon(2, type, 0, value)};
        };
        // The discount covers goods and fee: (2000 + 500) × 0.15 = 375, leaving 2125.
        QTest::newRow("worked example")
            << 2000.0 << QVariant(500) << QVariant(3000) << discount(8.5) << qint64(500) << 375.0 << 2125.0;
        // 30 yuan is 3000 fen, cut to the 2000 of the goods, so the 500 fee stays payable.
        QTest::newRow("cash voucher above the goods")
            << 2000.0 << QVariant(500) << QVariant(3000) << voucher(4, 30) << qint64(500) << 2000.0 << 500.0;
        QTest::newRow("full reduction as text") << 2000.0 << QVariant("500") << QVariant("3000")
                                                << voucher(2, "10.5") << qint64(500) << 1050.0 << 1450.0;
        // The threshold is inclusive: goods of exactly 3000 already ship free.
        QTest::newRow("threshold reached")
            << 3000.0 << QVariant(500) << QVariant(3000) << QVariantList() << qint64(0) << 0.0 << 3000.0;
        QTest::newRow("one fen below")
            << 2999.0 << QVariant(500) << QVariant(3000) << QVariantList() << qint64(500) << 0.0 << 3499.0;
        // With a threshold of 0 any goods price reaches it, so the fee of 500 is dropped.
        QTest::newRow("no threshold")
            << 100.0 << QVariant(500) << QVariant(0) << QVariantList() << qint64(0) << 0.0 << 100.0;
        QTest::newRow("no fee") << 100.0 << QVariant(0) << QVariant(3000) << QVariantList() << qint64(0)
                                << 0.0 << 100.0;
        // 90% of 600 would be 540, but the coupon stops at the goods' 100.
        QTest::newRow("discount capped at the goods")
            << 100.0 << QVariant(500) << QVariant(3000) << discount(1) << qint64(500) << 100.0 << 500.0;
        // 100 − 500 is below zero: the payable amount stops at 0 while the fee itself stays −500.
        QTest::newRow("payable floor")
            << 100.0 << QVariant(-500) << QVariant(3000) << QVariantList() << qint64(-500) << 0.0 << 0.0;
        // Raw amounts of a discount on fee-free goods: an exact half goes toward zero, anything else to
        // the nearest fen.
        QTest::newRow("raw 99.5") << 995.0 << QVariant(0) << QVariant(0) << discount(9) << qint64(0) << 99.0
                                  << 896.0;
        // 12355 × 0.1 = 1235.5 gives 1235; rounding halves to even would give 1236.
        QTest::newRow("raw 1235.5") << 12355.0 << QVariant(0) << QVariant(0) << discount("9") << qint64(0)
                                    << 1235.0 << 11120.0;
        // 1999 × 0.05 = 99.95 is past the half, so it goes up to 100.
        QTest::newRow("raw 99.95") << 1999.0 << QVariant(0) << QVariant(0) << discount(9.5) << qint64(0)
                                   << 100.0 << 1899.0;
        QTest::newRow("raw 1234.49") << 123449.0 << QVariant(0) << QVariant(0) << discount(9.9) << qint64(0)
                                     << 1234.0 << 122215.0;
        // A coupon never raises the price.
        QTest::newRow("discount above 10")
            << 2000.0 << QVariant(500) << QVariant(3000) << discount(12) << qint64(500) << 0.0 << 2500.0;
        QTest::newRow("negative value")
            << 2000.0 << QVariant(500) << QVariant(3000) << voucher(4, -5) << qint64(500) << 0.0 << 2500.0;
    }
    void amounts() {
        QFETCH(double, orderPrice);
        QFETCH(QVariant, freight);
        QFETCH(QVariant, freightAmount);
        QFETCH(QVariantList, coupons);
        QFETCH(qint64, fee);
        QFETCH(double, coupon);
        QFETCH(double, payable);
        Checkout checkout;
        checkout.setFreight(freight, freightAmount);
        checkout.setCoupons(coupons);
        LSCurrentBuyViewController* page = checkout.open({line("p1", 1, orderPrice)}, orderPrice);
        // The list must be filled before the amounts are read, since the coupon amount comes from
        // its first entry.
        QTRY_COMPARE(page->stampsList().size(), coupons.size());

        QCOMPARE(page->calculateFreight(Money::fromFen(orderPrice)), Money::fen(fee));
        QCOMPARE(page->getCardLessPrice(), Money::fromFen(coupon));
        QCOMPARE(page->getShiFuPrice(), Money::fromFen(payable));
        const QVariantMap sent =
            checkout.server().requestsTo(LSCurrentBuyViewController::kCouponPath).first().form;
        // The server is told goods plus fee before any coupon, in yuan: 25 for the worked example.
        QCOMPARE(sent.value("totalPrice").toDouble(), (orderPrice + double(fee)) / 100);

        const auto money = [](double fen) { return QStringLiteral("￥%1").arg(fen / 100, 0, 'f', 2); };
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("%1元").arg(payable / 100, 0, 'f', 2));
        lastMessCell* totals = Checkout::totals(page);
        QVERIFY(totals);
        // Goods plus fee here, whereas the summary cell's label of the same name shows the goods
        // alone.
        QCOMPARE(totals->goodsMountLable()->text(), money(orderPrice + double(fee)));
        // The minus sign appears only for a real deduction; zero reads ￥0.00.
        QCOMPARE(totals->cardMoneyLable()->text(), coupon > 0 ? QLatin1Char('-') + money(coupon) : money(0));
        QCOMPARE(totals->shiFuMoneyLable()->text(), money(payable));
        shopDesCell* summary = Checkout::summary(page);
        QVERIFY(summary);
        QCOMPARE(summary->goodsMountLable()->text(), money(orderPrice));
        QCOMPARE(summary->yunFeiLable()->text(), money(double(fee)));
        // The wording depends on whether a coupon exists, not on its worth: one that takes nothing
        // off still reads as 0.00 deducted.
        QCOMPARE(summary->cardNameLable()->text(),
                 coupons.isEmpty() ? QStringLiteral("暂无优惠券")
                                   : QStringLiteral("优惠券已抵扣%1元").arg(coupon / 100, 0, 'f', 2));
    }
};

NW_TEST(CheckoutAmountsTest)
#include "CheckoutAmountsTest.moc"
