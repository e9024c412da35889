#include "SourceLines.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A double cast straight to an integer type: undefined for a value outside the type's range
// ("1e300", "4294967298" from a server). Such numbers go through Numbers::saturatedInt and its
// kin instead.
const QRegularExpression kBareConversion(QStringLiteral(
    R"((?:\b(?:int|qint64|qint32|long|unsigned|uint|quint64|quint32|short)\s*\(|static_cast\s*<\s*(?:int|qint64|qint32|long|unsigned|uint|quint64|quint32|short)\s*>\s*\(|\(\s*(?:int|qint64|long|unsigned|uint)\s*\)\s*)[^;]*toDouble\(\))"));
} // namespace

// No server number becomes an integer by a bare cast of a double.
class NumberConversionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noBareConversionInTheSources() {
        const QStringList found = sourceLinesMatching(QStringLiteral(NESTWICK_SOURCE_DIR), kBareConversion);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void theCheckFindsEachForm_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("bare");
        QTest::newRow("int()") << "return int(Foundation::textOf(value).trimmed().toDouble());" << true;
        QTest::newRow("static_cast") << "const int n = static_cast<int>(v.toDouble());" << true;
        QTest::newRow("qint64()") << "qint64 n = qint64(text.toDouble());" << true;
        QTest::newRow("C cast") << "int n = (int)text.toDouble();" << true;
        QTest::newRow("checked") << "return Numbers::saturatedInt(value);" << false;
        QTest::newRow("a double kept") << "const double price = value.toDouble();" << false;
        QTest::newRow("checked from a double") << "Numbers::clampToInt64(value.toDouble());" << false;
    }
    void theCheckFindsEachForm() {
        QFETCH(QString, line);
        QFETCH(bool, bare);
        QCOMPARE(kBareConversion.match(line).hasMatch(), bare);
    }
};

NW_TEST(NumberConversionsTest)
#include "NumberConversionsTest.moc"
