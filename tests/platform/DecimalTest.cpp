/*
 * Runs a table of doubles through Decimal and compares the plain text, the text after rounding,
 * and the rounded value turned back into a double. The rows fix three rules: text is written
 * without an exponent, a tie rounds to the even neighbour, and a value that is not finite reads as
 * NaN.
 */
#include "platform/foundation/Decimal.h"
#include "support/TestSupport.h"

#include <QTest>
#include <cmath>
#include <limits>

// Decimals made from doubles: their plain text and their rounding to whole numbers.
class DecimalTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void textAndRounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rounded");
        // On a tie the digit below decides: 99 is odd, so 99.5 goes up to 100, while 1234.5 stays
        // at the even 1234 and 0.5 falls to 0.
        QTest::newRow("half, odd below") << 99.5 << "99.5"
                                         << "100";
        QTest::newRow("half, even below") << 1234.5 << "1234.5"
                                          << "1234";
        QTest::newRow("half of one") << 0.5 << "0.5"
                                     << "0";
        QTest::newRow("above half") << 99.95 << "99.95"
                                    << "100";
        QTest::newRow("below half") << 1234.49 << "1234.49"
                                    << "1234";
        QTest::newRow("just above half") << 2.5000001 << "2.5000001"
                                         << "3";
        QTest::newRow("carry") << 999.5 << "999.5"
                               << "1000";
        QTest::newRow("negative half") << -2.5 << "-2.5"
                                       << "-2";
        // Rounding leaves no minus sign on a zero: -0.4 gives "0", not "-0".
        QTest::newRow("negative to zero") << -0.4 << "-0.4"
                                          << "0";
        QTest::newRow("shortest, not binary") << 0.1 << "0.1"
                                              << "0";
        // The double sum lies just off 0.3, and the text keeps the digits that tell the two apart.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.30000000000000004"
                                       << "0";
        QTest::newRow("whole with zeros") << 1200.0 << "1200"
                                          << "1200";
        QTest::newRow("large") << 1e21 << "1000000000000000000000"
                               << "1000000000000000000000";
        QTest::newRow("small") << 1.5e-7 << "0.00000015"
                               << "0";
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        QTest::newRow("negative zero") << -0.0 << "0"
                                       << "0";
        QTest::newRow("not a number") << std::nan("") << "NaN"
                                      << "NaN";
        // Infinity has no decimal form here and counts as NaN, so isNaN() must hold for it too.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "NaN"
                                  << "NaN";
    }
    void textAndRounding() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(QString, rounded);
        const Decimal decimal = Decimal::fromDouble(value);
        QCOMPARE(decimal.plainText(), text);
        QCOMPARE(decimal.rounded().plainText(), rounded);
        QCOMPARE(decimal.isNaN(), text == QLatin1String("NaN"));
        // NaN equals nothing, itself included, so these rows are checked with isnan.
        if (decimal.isNaN())
            QVERIFY(std::isnan(decimal.rounded().toDouble()));
        else
            QCOMPARE(decimal.rounded().toDouble(), rounded.toDouble());
    }
};

NW_TEST(DecimalTest)
#include "DecimalTest.moc"
