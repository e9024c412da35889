/*
 * Checks text measurement for plain strings and for whole QTextDocuments. Exact pixel sizes depend
 * on the font, so most results are compared with one another: a line of "Hg" or a very wide layout
 * gives the height of one line, and narrow layouts must be a multiple of it. The document test
 * also checks what the measurement leaves behind in the caller's document.
 */
#include "support/TestSupport.h"
#include "ui/AttributedStringHeight.h"
#include "ui/C_lableHight.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

namespace {
QFont testFont() {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // A pixel size, unlike a point size, does not change with the screen's resolution.
    font.setPixelSize(14);
    return font;
}

const QString kLatin =
    QStringLiteral("The gateway in the living room reported that the door was opened twice");
// There are no spaces here, so lines have to break between characters, while the Latin text breaks
// between words.
const QString kChinese = QStringLiteral("您的报修已受理，维修人员将在两小时内联系您，请保持电话畅通，谢谢。");
} // namespace

class TextMeasureTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void longTextWrapsInANarrowSize_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin words") << kLatin;
        QTest::newRow("Chinese") << kChinese;
    }
    void longTextWrapsInANarrowSize() {
        QFETCH(QString, text);
        const QFont font = testFont();
        const qreal oneLine = C_lableHight::textHightWithFont(font, QStringLiteral("Hg"), QSizeF(2000, 2000));
        QVERIFY(oneLine > 0);

        // 2000 pixels hold either text on one line: the Chinese one has 33 characters of about 14
        // pixels, roughly 462 in all.
        const QSizeF wide = C_lableHight::sizeWith(font, text, QSizeF(2000, 2000));
        QCOMPARE(wide.height(), oneLine);

        const QSizeF narrowSize(120, 2000);
        const qreal height = C_lableHight::textHightWithFont(font, text, narrowSize);
        const qreal width = C_lableHight::textWidthWithFont(font, text, narrowSize);
        // By the same estimate, 462 pixels of text in a width of 120 need at least four lines, so
        // three is a cautious bound.
        QVERIFY2(height >= 3 * oneLine, qPrintable(QString::number(height)));
        QVERIFY2(width <= narrowSize.width() && width > 0, qPrintable(QString::number(width)));
        // Doubling the width must lower the height, which shows that the width limit really drives
        // the wrapping.
        QVERIFY(C_lableHight::textHightWithFont(font, text, QSizeF(240, 2000)) < height);
    }

    void textSizeIsRoundedUpAndWraps() {
        const QString text =
            QStringLiteral("小区停水通知：明天上午九点至下午三点，三号楼至六号楼停水，请提前储水。");
        const QSizeF wide = C_lableHight::getHeight(text, 2000, 13);
        const QSizeF narrow = C_lableHight::getHeight(text, 120, 13);
        for (const QSizeF& size : {wide, narrow}) {
            // A number equals its own ceiling only when it is whole, so this holds for sizes
            // already rounded up.
            QCOMPARE(size.width(), std::ceil(size.width()));
            QCOMPARE(size.height(), std::ceil(size.height()));
        }
        QVERIFY(narrow.width() <= 120);
        QVERIFY(narrow.height() >= 3 * wide.height());
        // Same text and width with the last argument doubled from 13 to 26: the line must get
        // taller.
        QVERIFY(C_lableHight::getHeight(text, 2000, 26).height() > wide.height());
    }

    void emptyTextTakesOneEmptyLine() {
        const QFont font = testFont();
        const QSizeF size = C_lableHight::sizeWith(font, QString(), QSizeF(200, 2000));
        // Empty text has no width but still the height of a full line, so a caller cannot take
        // zero height as the sign of empty text.
        QCOMPARE(size.width(), 0.0);
        QCOMPARE(size.height(),
                 C_lableHight::textHightWithFont(font, QStringLiteral("Hg"), QSizeF(200, 2000)));
    }

    void lineSpacingAddsHeightAndStaysWithTheText() {
        // Each call returns a new document with the same font and text. One serves as the baseline
        // without spacing, and later ones supply the untouched default settings.
        const auto makeDocument = [] {
            auto doc = std::make_unique<QTextDocument>();
            doc->setDefaultFont(testFont());
            doc->setPlainText(kLatin + QLatin1Char('\n') + kChinese);
            return doc;
        };
        const auto plain = makeDocument();
        const auto spaced = makeDocument();
        const qreal plainHeight = AttributedStringHeight::calculateHeightForString(plain.get(), 150, 0);
        const qreal spacedHeight = AttributedStringHeight::calculateHeightForString(spaced.get(), 150, 8, 4);

        const qreal lineHeight =
            C_lableHight::textHightWithFont(testFont(), QStringLiteral("Hg"), QSizeF(2000, 2000));
        // Each of the two paragraphs needs at least two lines at a width of 150, hence at least
        // four together.
        QVERIFY2(plainHeight >= 4 * lineHeight, qPrintable(QString::number(plainHeight)));
        // Eight more pixels for every line but possibly the last, over at least four lines.
        QVERIFY2(spacedHeight - plainHeight >= 3 * 8,
                 qPrintable(QString::number(spacedHeight - plainHeight)));
        // Measures the same document a second time, with the same spacing of 8, so the block
        // checks below still expect 8.
        QVERIFY(AttributedStringHeight::calculateHeightForString(spaced.get(), 300, 8) < spacedHeight);

        // The caller's text keeps the line spacing; its own page settings stay as they were.
        for (QTextBlock block = spaced->begin(); block.isValid(); block = block.next()) {
            QCOMPARE(block.blockFormat().lineHeight(), 8.0);
            QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
        }
        QCOMPARE(spaced->defaultTextOption().wrapMode(), QTextOption::WordWrap);
        // A new document has no fixed text width, so the 150 and 300 used for measuring must not
        // remain in this one.
        QCOMPARE(spaced->textWidth(), makeDocument()->textWidth());
        QCOMPARE(spaced->documentMargin(), makeDocument()->documentMargin());
    }
};

NW_TEST(TextMeasureTest)
#include "TextMeasureTest.moc"
