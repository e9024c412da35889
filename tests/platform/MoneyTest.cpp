/*
 * Runs Money through tables of input and expected result: reading fen and yuan values, formatting,
 * multiplying, subtracting and summing. A parsed row goes through both the direct reader and the
 * record reader, and the two must agree. Results are compared as exact fen or as text, never
 * within a tolerance, so an error of one fen fails. The limits of qint64 recur throughout, because
 * Money stops at them instead of wrapping, while timesText() goes on past them.
 */
#include "platform/foundation/Money.h"
#include "support/TestSupport.h"

#include <QTest>
#include <limits>

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

Money sent(const QVariant& value, bool inYuan) {
    return inYuan ? Money::fromYuan(value) : Money::fromFen(value);
}

// The same value as the member of a reply's record.
Money sentInRecord(const QVariant& value, bool inYuan) {
    QVariantMap record{{QStringLiteral("other"), 7}};
    // An invalid variant is left out of the record, so the null row tests a missing member, which
    // must read as zero just like a null value.
    if (value.isValid()) record.insert(QStringLiteral("amount"), value);
    return inYuan ? Money::fromYuan(record, "amount") : Money::fromFen(record, QStringLiteral("amount"));
}
} // namespace

// Amounts in whole fen: read from the servers' two forms (fen as integers, yuan as decimals),
// summed and discounted exactly, and written as yuan text.
class MoneyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // The expected text carries the currency sign, then any minus, then the yuan with exactly two
    // decimals.
    void parseAndFormat_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("inYuan");
        QTest::addColumn<qint64>("fen");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 fen") << QVariant(0) << false << qint64(0) << "￥0.00";
        QTest::newRow("0 yuan") << QVariant(0.0) << true << qint64(0) << "￥0.00";
        QTest::newRow("1 fen") << QVariant(1) << false << qint64(1) << "￥0.01";
        QTest::newRow("0.01 yuan") << QVariant(0.01) << true << qint64(1) << "￥0.01";
        QTest::newRow("1990 fen") << QVariant(1990) << false << qint64(1990) << "￥19.90";
        QTest::newRow("1990 fen as text") << QVariant("1990") << false << qint64(1990) << "￥19.90";
        // 19.9 is no integer: a fen field reads it toward zero, as the pages always have.
        QTest::newRow("19.9 text in a fen field") << QVariant("19.9") << false << qint64(19) << "￥0.19";
        QTest::newRow("19.9 in a fen field") << QVariant(19.9) << false << qint64(19) << "￥0.19";
        // A fen field never rounds: a decimal text and a decimal number both go toward zero.
        QTest::newRow("1990.5 text in a fen field") << QVariant("1990.5") << false << qint64(1990) << "￥19.90";
        QTest::newRow("1990.6 in a fen field") << QVariant(1990.6) << false << qint64(1990) << "￥19.90";
        QTest::newRow("1990.6 text in a fen field") << QVariant("1990.6") << false << qint64(1990) << "￥19.90";
        // Toward zero means -1990 here; rounding down would give -1991.
        QTest::newRow("-1990.6 in a fen field") << QVariant(-1990.6) << false << qint64(-1990) << "￥-19.90";
        QTest::newRow("no number in fen") << QVariant("abc") << false << qint64(0) << "￥0.00";
        // A boolean counts as its integer value, so true is one fen.
        QTest::newRow("a boolean in fen") << QVariant(true) << false << qint64(1) << "￥0.01";
        // Twenty digits do not fit in a qint64, whose maximum is 9223372036854775807. The amount
        // stops at that maximum instead of falling back to zero as text without a number does.
        QTest::newRow("digits past the limit in fen")
            << QVariant("99999999999999999999") << false << kMax << "￥92233720368547758.07";
        QTest::newRow("1990.5 yuan as text") << QVariant("1990.5") << true << qint64(199050) << "￥1990.50";
        QTest::newRow("1990.6 yuan") << QVariant(1990.6) << true << qint64(199060) << "￥1990.60";
        QTest::newRow("digits past the limit in yuan")
            << QVariant("99999999999999999999") << true << kMax << "￥92233720368547758.07";
        QTest::newRow("19.9 yuan") << QVariant(19.9) << true << qint64(1990) << "￥19.90";
        QTest::newRow("19.9 yuan as text") << QVariant("19.9") << true << qint64(1990) << "￥19.90";
        QTest::newRow("99999.99 yuan") << QVariant(99999.99) << true << qint64(9999999) << "￥99999.99";
        // Spaces around the digits are ignored.
        QTest::newRow("99999.99 yuan as spaced text")
            << QVariant(" 99999.99 ") << true << qint64(9999999) << "￥99999.99";
        // Past 131,072 yuan a single-precision number has no room for the fen: 131072.01 would be
        // 131072.015625 and show as 131072.02.
        QTest::newRow("131072.01 yuan") << QVariant(131072.01) << true << qint64(13107201) << "￥131072.01";
        QTest::newRow("131072.99 in fen") << QVariant(13107299) << false << qint64(13107299) << "￥131072.99";
        QTest::newRow("a million yuan and a fen")
            << QVariant("1000000.01") << true << qint64(100000001) << "￥1000000.01";
        // In yuan the third decimal decides: 0.005 is 0.5 fen and becomes 1, while 0.0049 is 0.49
        // fen and becomes 0.
        QTest::newRow("half a fen rounds up") << QVariant("0.005") << true << qint64(1) << "￥0.01";
        QTest::newRow("under half a fen") << QVariant("0.0049") << true << qint64(0) << "￥0.00";
        // The whole yuan part is 0 and cannot carry the sign, so the minus must be written
        // separately or -50 fen would show as 0.50.
        QTest::newRow("a negative amount") << QVariant(-0.5) << true << qint64(-50) << "￥-0.50";
        // Halves round away from zero, so -0.5 fen becomes -1, mirroring the positive row.
        QTest::newRow("a negative half fen") << QVariant("-0.005") << true << qint64(-1) << "￥-0.01";
        QTest::newRow("negative fen") << QVariant(-1205) << false << qint64(-1205) << "￥-12.05";
        QTest::newRow("no number") << QVariant("abc") << true << qint64(0) << "￥0.00";
        QTest::newRow("null in fen") << QVariant() << false << qint64(0) << "￥0.00";
        QTest::newRow("yuan past the limit") << QVariant(1e300) << true << kMax << "￥92233720368547758.07";
        // Text with an exponent is read as a number in a fen field too, and then stops at the
        // maximum.
        QTest::newRow("fen past the limit") << QVariant("1e300") << false << kMax << "￥92233720368547758.07";
        // The lowest amount ends in .08, not .07, because a qint64 reaches one further below zero
        // than above it. Formatting it cannot simply negate the value, as the positive counterpart
        // does not fit.
        QTest::newRow("yuan below the limit")
            << QVariant(-1e300) << true << kMin << "￥-92233720368547758.08";
    }
    void parseAndFormat() {
        QFETCH(QVariant, value);
        QFETCH(bool, inYuan);
        QFETCH(qint64, fen);
        QFETCH(QString, text);
        const Money money = sent(value, inYuan);
        QCOMPARE(money.inFen(), fen);
        QCOMPARE(money.text(), text);
        QCOMPARE(QStringLiteral("￥") + money.yuanText(), text);
        QCOMPARE(Money::fen(fen), money);
        // Reading the value as a record's member must give the same amount as reading it alone.
        QCOMPARE(sentInRecord(value, inYuan), money);
    }

    // A request field in yuan carries the amount as a plain number, with no zeros after it.
    void yuanNumberText_data() {
        QTest::addColumn<qint64>("fen");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0";
        QTest::newRow("whole yuan") << qint64(2500) << "25";
        // Zeros are dropped only after the decimal point: 1000 fen is 10.00 and becomes 10, not 1.
        QTest::newRow("ten yuan") << qint64(1000) << "10";
        QTest::newRow("tenths") << qint64(2550) << "25.5";
        QTest::newRow("fen") << qint64(2599) << "25.99";
        // The zero between the point and the digit stays: 7 fen is 0.07, not 0.7.
        QTest::newRow("one fen") << qint64(7) << "0.07";
        QTest::newRow("negative") << qint64(-50) << "-0.5";
        QTest::newRow("the limit") << kMax << "92233720368547758.07";
    }
    void yuanNumberText() {
        QFETCH(qint64, fen);
        QFETCH(QString, text);
        QCOMPARE(Money::fen(fen).yuanNumberText(), text);
    }

    // A row's total as text is the price times the quantity at any size, where Money stops.
    void timesText_data() {
        QTest::addColumn<qint64>("fen");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("a line") << qint64(1990) << qint64(3) << "￥59.70";
        QTest::newRow("none") << qint64(1990) << qint64(0) << "￥0.00";
        QTest::newRow("a refund") << qint64(-1205) << qint64(2) << "￥-24.10";
        // The product is 5 x 10^20 fen, beyond the qint64 maximum of about 9.2 x 10^18, yet the
        // text shows it in full.
        QTest::newRow("past the limit")
            << qint64(100) << qint64(5'000'000'000'000'000'000) << "￥5000000000000000000.00";
        // The largest product of two positive amounts, close to 2^126, needs a 128-bit
        // intermediate or something equally wide.
        QTest::newRow("both at the limit") << kMax << kMax << "￥850705917302346158473969077842325012.49";
        // Negating the lowest value gives 9223372036854775808 fen, one more than Money can hold,
        // so the text ends in .08. The multiplication operator stops at .07 for the same factors.
        QTest::newRow("the lowest, negated") << kMin << qint64(-1) << "￥92233720368547758.08";
    }
    void timesText() {
        QFETCH(qint64, fen);
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(Money::fen(fen).timesText(count), text);
    }

    // The table's amounts summed in fen: exact where a sum in single or double precision is not.
    void sumsAreExact() {
        Money total;
        for (const QVariant& yuan :
             {QVariant(0), QVariant(0.01), QVariant(19.9), QVariant(99999.99), QVariant(131072.01)})
            total += Money::fromYuan(yuan);
        // The terms are the fen of the amounts above, the zero left out: 23109191 in all.
        QCOMPARE(total.inFen(), qint64(1 + 1990 + 9999999 + 13107201));
        QCOMPARE(total.text(), QStringLiteral("￥231091.91"));
        // Ten times 0.1 added in double precision gives 0.9999999999999999. Here 0.1 becomes 10
        // fen before the adding, so the sum is exactly 100.
        Money tenths;
        for (int i = 0; i < 10; ++i)
            tenths += Money::fromYuan(0.1);
        QCOMPARE(tenths, Money::fen(100));
    }

    void countsAndDiscounts_data() {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<QString>("text");
        QTest::newRow("three at 19.90, none off") << qint64(1990) << qint64(3) << qint64(0) << "￥59.70";
        // 9999999 x 2 = 19999998 fen, less 1 is 19999997.
        QTest::newRow("two at 99999.99, 0.01 off")
            << qint64(9999999) << qint64(2) << qint64(1) << "￥199999.97";
        QTest::newRow("none bought") << qint64(1990) << qint64(0) << qint64(0) << "￥0.00";
        // A discount larger than the price is not cut off at zero: 500 - 1000 leaves -500 fen.
        QTest::newRow("more off than paid") << qint64(500) << qint64(1) << qint64(1000) << "￥-5.00";
        QTest::newRow("a count past the limit")
            << qint64(1990) << kMax << qint64(0) << "￥92233720368547758.07";
        // -1 - 9223372036854775807 lands exactly on the lowest qint64, so the full range below
        // zero must be usable.
        QTest::newRow("a discount past the limit")
            << qint64(-1) << qint64(1) << kMax << "￥-92233720368547758.08";
    }
    void countsAndDiscounts() {
        QFETCH(qint64, price);
        QFETCH(qint64, count);
        QFETCH(qint64, discount);
        QFETCH(QString, text);
        // The product is taken first and stops at the limit by itself; the discount then comes off
        // that result.
        QCOMPARE((Money::fen(price) * count - Money::fen(discount)).text(), text);
    }

    void sumsStopAtTheLimits() {
        // Signed overflow is undefined in C++, so the operators have to detect the limit before
        // they pass it. One fen beyond either end leaves the amount at that end.
        QCOMPARE(Money::fen(kMax) + Money::fen(1), Money::fen(kMax));
        QCOMPARE(Money::fen(kMin) - Money::fen(1), Money::fen(kMin));
        // The true product is one fen above the maximum, so it stops there; a wrapped result would
        // still be negative.
        QCOMPARE(Money::fen(kMin) * -1, Money::fen(kMax));
        QVERIFY(Money::fen(1) < Money::fen(2));
        QVERIFY(Money().isZero());
    }
};

NW_TEST(MoneyTest)
#include "MoneyTest.moc"
