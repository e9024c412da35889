#include "SourceLines.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A line written on Qt's default category: Qt's logging rules of the log's areas ("nestwick.*")
// cannot hide it. Lines go through Log::write, or Qt's categorised calls with an area
// (qCWarning(Log::areaOf(), ...)).
const QRegularExpression
    kDefaultCategory(QStringLiteral(R"((?<![\w:.>])q(?:Debug|Info|Warning|Critical)\s*\()"));
} // namespace

// Every line the app and the sandbox write belongs to an area of the log.
class LogCategoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noLineOnTheDefaultCategory_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("src") << QStringLiteral(NESTWICK_PROJECT_DIR "/src");
        QTest::newRow("sim") << QStringLiteral(NESTWICK_PROJECT_DIR "/sim");
    }
    void noLineOnTheDefaultCategory() {
        QFETCH(QString, folder);
        const QStringList found = sourceLinesMatching(folder, kDefaultCategory);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void theCheckFindsEachForm_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("uncategorised");
        QTest::newRow("qWarning") << R"(qWarning("endpoint file %s cannot be read", qPrintable(path));)"
                                  << true;
        QTest::newRow("qInfo") << R"(qInfo("dialer: call %s", qPrintable(number));)" << true;
        QTest::newRow("qDebug stream") << "qDebug() << value;" << true;
        QTest::newRow("qCritical spaced") << "if (bad) qCritical (\"broken\");" << true;
        QTest::newRow("qCWarning") << R"(qCWarning(Log::areaOf(), "endpoint file %s", name);)" << false;
        QTest::newRow("qCInfo") << "qCInfo(area).noquote() << text;" << false;
        QTest::newRow("Log::write") << "Log::write(QStringLiteral(\"qWarning is not called here\"));"
                                    << false;
        QTest::newRow("a member of that name") << "handler.qWarning(text);" << false;
    }
    void theCheckFindsEachForm() {
        QFETCH(QString, line);
        QFETCH(bool, uncategorised);
        QCOMPARE(kDefaultCategory.match(line).hasMatch(), uncategorised);
    }
};

NW_TEST(LogCategoriesTest)
#include "LogCategoriesTest.moc"
