#include "SourceLines.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// An amount divided by 100 by hand, or written with two decimals by hand ("%.2f", "%0.2f",
// QString::number(…, 'f', 2), arg(…, 0, 'f', 2)). Amounts are Money, read once and written by
// Money::text() and Money::yuanText(). Comment lines are not code.
const QRegularExpression kHandMadeAmount(
    QStringLiteral(R"(^(?!//).*(?:/\s*100(?:\.0*)?(?![\d.])|%0?\.2f(?!M)|'f'\s*,\s*2\s*\)))"));
// Not amounts: a button's tag carries its group and value as hundreds and units.
const QRegularExpression kTagArithmetic(QStringLiteral(R"(\btag\b[^;]*/\s*100\b)"));

QStringList handMadeAmounts(const QStringList& lines) {
    QStringList found;
    for (const QString& line : lines)
        if (!kTagArithmetic.match(line).hasMatch()) found << line;
    return found;
}
} // namespace

// Amounts are written in one place: no page divides one by 100 or formats it with two decimals.
class MoneyTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noAmountIsWrittenByHand() {
        const QStringList found = handMadeAmounts(sourceLinesMatching(
            QStringLiteral(NESTWICK_SOURCE_DIR), kHandMadeAmount, {QStringLiteral("Money")}));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void theCheckFindsEachForm_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("handMade");
        QTest::newRow("divided") << "return QString::number(fen / 100, 'f', 2);" << true;
        QTest::newRow("divided by 100.0") << "const double yuan = fen / 100.0;" << true;
        QTest::newRow("asprintf") << R"(label->setText(QString::asprintf("￥%0.2f", total));)" << true;
        QTest::newRow("printf two decimals") << R"(text = QString::asprintf("%.2f元", price);)" << true;
        QTest::newRow("arg two decimals") << R"(QStringLiteral("%1元").arg(yuan, 0, 'f', 2);)" << true;
        QTest::newRow("number two decimals") << "QString::number(yuan, 'f', 2)" << true;
        QTest::newRow("a comment") << R"(// "￥%.2f" of the amount in fen)" << false;
        QTest::newRow("Money") << "label->setText(Money::fromFen(value).text());" << false;
        QTest::newRow("a width in hundreds") << "return Screen::width() * 100.0 / 375;" << false;
        QTest::newRow("by 1000") << "const qint64 seconds = ms / 1000;" << false;
        QTest::newRow("megabytes") << R"(return QString::asprintf("%0.2fM", double(megabytes));)" << false;
        QTest::newRow("one decimal") << "QString::number(km, 'f', 1)" << false;
    }
    void theCheckFindsEachForm() {
        QFETCH(QString, line);
        QFETCH(bool, handMade);
        QCOMPARE(!handMadeAmounts(kHandMadeAmount.match(line).hasMatch() ? QStringList{line} : QStringList{})
                      .isEmpty(),
                 handMade);
    }

    void tagArithmeticIsNoAmount_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("group") << "const int group = tag / 100;";
        QTest::newRow("value button")
            << "if (QPushButton* button = valueButton((tag - 10) / 100, (tag - 10) % 100))";
    }
    void tagArithmeticIsNoAmount() {
        QFETCH(QString, line);
        QVERIFY(kHandMadeAmount.match(line).hasMatch());
        QVERIFY(handMadeAmounts({line}).isEmpty());
    }
};

NW_TEST(MoneyTextsTest)
#include "MoneyTextsTest.moc"
