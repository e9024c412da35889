#include "platform/ui/views/AttributedText.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// The character format at `position` of the rich text.
QTextCharFormat formatAt(const QString& html, int position) {
    QTextDocument document;
    document.setHtml(html);
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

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

QString plain(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}
} // namespace

// Styled label text: runs with their own colour, size and underline, paragraphs with space
// between their lines and a text with one coloured range; the texts are shown as typed, never
// read as markup.
class AttributedTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void runsKeepTheirLooks() {
        const QString html = AttributedText::html({{QStringLiteral("没有找到"), Qt::gray, false},
                                                   {QStringLiteral("定制服务"), Qt::blue, true, 15}});
        QCOMPARE(plain(html), QStringLiteral("没有找到定制服务"));
        QVERIFY(!formatAt(html, 1).fontUnderline());
        QCOMPARE(formatAt(html, 1).foreground().color(), QColor(Qt::gray));
        QVERIFY(formatAt(html, 5).fontUnderline());
        QCOMPARE(formatAt(html, 5).foreground().color(), QColor(Qt::blue));
        QCOMPARE(formatAt(html, 5).intProperty(QTextFormat::FontPixelSize), 15);
    }

    void textIsEscaped_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup") << "<b>a</b> & <br>";
        QTest::newRow("emoji and combining") << "😀e\u0301";
        QTest::newRow("empty") << "";
        QTest::newRow("long word") << QString(300, QLatin1Char('9'));
    }
    void textIsEscaped() {
        QFETCH(QString, text);
        QCOMPARE(plain(AttributedText::html({{text, QColor(), false}})), text);
        QCOMPARE(plain(AttributedText::lineSpaced(text, 11)), text);
    }

    void linesAreSpaced() {
        QTextDocument document;
        document.setHtml(AttributedText::lineSpaced(QStringLiteral("第一行\n第二行"), 11));
        QCOMPARE(document.blockCount(), 2);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
            QCOMPARE(block.blockFormat().lineHeight(), 11.0);
        }
    }

    // One coloured range: exactly the range's characters coloured, the text unchanged, ranges
    // beyond the text clamped and markup characters shown as they are.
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
        const auto [shown, whole] = coloured(AttributedText::withColoredRange(text, start, length, red), red);
        QCOMPARE(shown, inColour);
        QCOMPARE(whole, text);
    }
};

NW_TEST(AttributedTextTest)
#include "AttributedTextTest.moc"
