/*
 * Checks how loosely typed values become numbers. The exact conversions give an empty optional
 * when the value is no integer in range, the saturating ones stop at the nearest limit and give 0
 * for what is no number, and the real one gives 0 for what is not finite. Tables of inputs feed
 * most tests. One test runs a bare out-of-range cast in a child process, to show that the
 * sanitizer build ends there.
 */
#include "platform/foundation/Numbers.h"
#include "support/TestSupport.h"

#include <QTest>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
constexpr qint64 kSmallest = std::numeric_limits<qint64>::min();

// Built with the sanitizers (./test --sanitize), which come together (cmake/Checks.cmake).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in its own nested #if because a compiler without __has_feature could not
// parse it in the #elif condition.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
} // namespace

// A server's "1e300" converted to an int bare, as the conversions above never do.
NW_TEST_CHILD(bareConversionOutOfRange) {
    // volatile keeps the compiler from working the conversion out at build time, so the check
    // meets it at run time.
    volatile double fromServer = 1e300;
    const int converted = static_cast<int>(fromServer);
    // Reached only if the conversion let the process go on; sanitizerBuildStopsABareConversion
    // looks for the absence of this text.
    std::printf("converted to %d\n", converted);
}

class NumbersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void conversions_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("exact"); // invalid: none
        QTest::addColumn<qint64>("saturated");
        QTest::newRow("int") << QVariant(-7) << QVariant(qint64(-7)) << qint64(-7);
        QTest::newRow("whole double") << QVariant(200.0) << QVariant(qint64(200)) << qint64(200);
        // Saturating drops the fraction towards zero: 2.9 gives 2 and, in the next row, -2.9 gives
        // -2, where rounding down would give -3.
        QTest::newRow("fraction") << QVariant(2.9) << QVariant() << qint64(2);
        QTest::newRow("negative fraction") << QVariant(-2.9) << QVariant() << qint64(-2);
        QTest::newRow("1e300") << QVariant(1e300) << QVariant() << kLargest;
        QTest::newRow("-1e300") << QVariant(-1e300) << QVariant() << kSmallest;
        // The range is lopsided: 2^63 is one above the largest qint64, while -2^63 is the smallest
        // and so exact. As a double the largest qint64 rounds up to 2^63, so a plain "not greater
        // than" test against it would let this row through.
        QTest::newRow("2^63") << QVariant(9223372036854775808.0) << QVariant() << kLargest;
        QTest::newRow("-2^63") << QVariant(-9223372036854775808.0) << QVariant(kSmallest) << kSmallest;
        QTest::newRow("NaN") << QVariant(std::nan("")) << QVariant() << qint64(0);
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << QVariant() << kLargest;
        QTest::newRow("unsigned beyond")
            << QVariant(std::numeric_limits<qulonglong>::max()) << QVariant() << kLargest;
        QTest::newRow("text") << QVariant(QStringLiteral(" 42 ")) << QVariant(qint64(42)) << qint64(42);
        QTest::newRow("text beyond") << QVariant(QStringLiteral("9223372036854775808")) << QVariant() << kLargest;
        QTest::newRow("text 1e300") << QVariant(QStringLiteral("1e300")) << QVariant() << kLargest;
        // The explicit length 4 keeps the NUL in the string; without it the text would end at
        // "200" and convert.
        QTest::newRow("text with a NUL")
            << QVariant(QString::fromUtf8("200\0", 4)) << QVariant() << qint64(0);
        // The value is whole, yet the point rules out an exact result; only the saturating
        // conversion takes it.
        QTest::newRow("text with a point") << QVariant(QStringLiteral("200.")) << QVariant() << qint64(200);
        QTest::newRow("word") << QVariant(QStringLiteral("many")) << QVariant() << qint64(0);
        QTest::newRow("boolean") << QVariant(true) << QVariant() << qint64(1);
        QTest::newRow("list") << QVariant(QVariantList{1}) << QVariant() << qint64(0);
        QTest::newRow("missing") << QVariant() << QVariant() << qint64(0);
    }
    void conversions() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, exact);
        QFETCH(qint64, saturated);
        const std::optional<qint64> got = Numbers::exactInteger(value);
        QCOMPARE(got.has_value(), exact.isValid());
        // A mismatch has already left the function above, so exact is valid whenever got holds a
        // value.
        if (got) QCOMPARE(*got, exact.toLongLong());
        QCOMPARE(Numbers::saturatedInteger(value), saturated);
    }

    // Amounts and discounts from outside: numbers and numeric texts by their value, anything
    // else (and what is not finite) 0.
    void realValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("real");
        QTest::newRow("double") << QVariant(1.88) << 1.88;
        QTest::newRow("int") << QVariant(10) << 10.0;
        QTest::newRow("text") << QVariant(QStringLiteral(" 8.5 ")) << 8.5;
        // A number followed by other text counts as no number: the result is 0, not the leading
        // 8.5.
        QTest::newRow("text with a unit") << QVariant(QStringLiteral("8.5折")) << 0.0;
        QTest::newRow("empty text") << QVariant(QString()) << 0.0;
        QTest::newRow("NaN text") << QVariant(QStringLiteral("nan")) << 0.0;
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << 0.0;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << 0.0;
        QTest::newRow("missing") << QVariant() << 0.0;
    }
    void realValues() {
        QFETCH(QVariant, value);
        QFETCH(double, real);
        QCOMPARE(Numbers::realValue(value), real);
    }

    // A server's number as an int: within int's range whatever the text says.
    void serverNumbersAsInt_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("asInt");
        constexpr int top = std::numeric_limits<int>::max();
        constexpr int bottom = std::numeric_limits<int>::min();
        QTest::newRow("text 1e300") << QVariant(QStringLiteral("1e300")) << top;
        QTest::newRow("text -1e300") << QVariant(QStringLiteral("-1e300")) << bottom;
        // This is 2^32 + 2, so keeping only the low 32 bits would give a believable 2 instead of
        // the limit.
        QTest::newRow("text 4294967298") << QVariant(QStringLiteral("4294967298")) << top;
        QTest::newRow("number 4294967298") << QVariant(4294967298.0) << top;
        QTest::newRow("text 2.9") << QVariant(QStringLiteral(" 2.9 ")) << 2;
        QTest::newRow("status 1") << QVariant(QStringLiteral("1")) << 1;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << 0;
    }
    void serverNumbersAsInt() {
        QFETCH(QVariant, value);
        QFETCH(int, asInt);
        QCOMPARE(Numbers::saturatedInt(value), asInt);
    }

    void intRange() {
        QCOMPARE(Numbers::exactInt(QVariant(qint64(2147483647))), std::optional<int>(2147483647));
        // 2^32 + 200, which cut to 32 bits would read as 200. exactInt refuses it and clampToInt
        // stops at the limit.
        QCOMPARE(Numbers::exactInt(QVariant(qint64(4294967496LL))), std::optional<int>());
        QCOMPARE(Numbers::clampToInt(4294967496LL), std::numeric_limits<int>::max());
        QCOMPARE(Numbers::clampToInt(-4294967496LL), std::numeric_limits<int>::min());
    }

    // The sanitizer build stops at a double converted out of an integer's range.
    void sanitizerBuildStopsABareConversion() {
        if (!kSanitized) QSKIP("not the sanitizer build");
        // A child process takes the stop, which would otherwise end the test run itself.
        const TestSupport::ChildResult child =
            TestSupport::runChild("bareConversionOutOfRange", TestSupport::dataRoot());
        QVERIFY(child.started && child.finished);
        QVERIFY2(child.output.contains("1e+300 is outside the range of representable values of type 'int'"),
                 child.output.constData());
        // Either way of ending counts, a crash or a nonzero exit code.
        QVERIFY(child.crashed || child.exitCode != 0);
        QVERIFY(!child.output.contains("converted to"));
    }

    void sumsStopAtTheLimits() {
        QCOMPARE(Numbers::saturatedAdd(kLargest, 1), kLargest);
        QCOMPARE(Numbers::saturatedAdd(kSmallest, -1), kSmallest);
        // Opposite signs cannot overflow, so the true sum comes back even from both limits.
        QCOMPARE(Numbers::saturatedAdd(kLargest, kSmallest), qint64(-1));
        QCOMPARE(Numbers::saturatedSubtract(kSmallest, 1), kSmallest);
        // The true result, 2^63, is one too large. Subtracting by adding the negated value would
        // fail here, since the smallest qint64 has no positive counterpart.
        QCOMPARE(Numbers::saturatedSubtract(0, kSmallest), kLargest);
        QCOMPARE(Numbers::saturatedSubtract(5, 7), qint64(-2));
    }
};

NW_TEST(NumbersTest)
#include "NumbersTest.moc"
