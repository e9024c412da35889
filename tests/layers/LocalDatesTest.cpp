#include "SourceLines.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A local date and time read by a pattern outside DateFormatter: Qt reads a time the clocks skip
// (daylight saving) as no date at all. Such texts go through DateFormatter::parse instead, which
// reads every local time as a moment. ISO texts with their offset (Qt::ISODate...) are read as
// they are.
const QRegularExpression
    kLocalDateRead(QStringLiteral(R"(QDateTime::fromString\s*\((?![^;]*,\s*Qt::)|\btoDateTime\s*\([^;]*,)"));

} // namespace

// Every local date the app reads from a text is read by the one date rule (DateFormatter).
class LocalDatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyLocalDateIsReadByTheDateRule() {
        const QStringList found = sourceLinesMatching(QStringLiteral(NESTWICK_SOURCE_DIR), kLocalDateRead,
                                                      {QStringLiteral("DateFormatter")});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void theCheckFindsEachForm_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::newRow("a pattern") << "const QDateTime t = QDateTime::fromString(text, kTimeFormat);" << true;
        QTest::newRow("a locale's pattern")
            << R"(QLocale(QStringLiteral("en_US")).toDateTime(time, "yyyy-MM-dd");)" << true;
        QTest::newRow("an ISO text") << "QDateTime::fromString(text, Qt::ISODateWithMs).isValid()" << false;
        QTest::newRow("the date rule") << "DateFormatter::parse(text, kTimeFormat);" << false;
        QTest::newRow("a value's date") << "date.toDateTime().isValid()" << false;
    }
    void theCheckFindsEachForm() {
        QFETCH(QString, line);
        QFETCH(bool, found);
        QCOMPARE(kLocalDateRead.match(line).hasMatch(), found);
    }
};

NW_TEST(LocalDatesTest)
#include "LocalDatesTest.moc"
