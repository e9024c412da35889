#include "platform/ui/AttributedText.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {
// The characters of the markup that are drawn in `colour`, and the whole text as shown.
QPair<QString, QString> coloured(const QString& markup, const QColor& colour) {
    QTextDocument document;
    document.setHtml(markup);
    QString inColour;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color() == colour) inColour += it.fragment().text();
    return {inColour, document.toPlainText()};
}
} // namespace

// A text with one coloured range: exactly the range's characters coloured, the text unchanged,
// ranges beyond the text clamped and markup characters shown as they are.
class AttributedTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void coloursOneRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("inColour");
        QTest::newRow("three digits") << "剩120件" << 1 << 3 << "120";
        QTest::newRow("one digit") << "剩0件" << 1 << 1 << "0";
        QTest::newRow("markup characters") << "a<b>&c" << 1 << 3 << "<b>";
        QTest::newRow("emoji kept whole") << "x😀y" << 1 << 2 << "😀";
        QTest::newRow("past the end") << "abc" << 2 << 9 << "c";
        QTest::newRow("start beyond the text") << "abc" << 7 << 2 << "";
        QTest::newRow("empty range") << "abc" << 1 << 0 << "";
        QTest::newRow("empty text") << "" << 0 << 3 << "";
    }
    void coloursOneRange() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, inColour);
        const QColor red(249, 98, 32);
        const auto [shown, plain] = coloured(AttributedText::withColoredRange(text, start, length, red), red);
        QCOMPARE(shown, inColour);
        QCOMPARE(plain, text);
    }
};

NW_TEST(AttributedTextTest)
#include "AttributedTextTest.moc"
