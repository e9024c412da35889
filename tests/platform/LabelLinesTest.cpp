#include "platform/ui/views/LabelTextFormat.h"
#include "support/TestSupport.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

namespace {
// A label of the pages' usual look, `size` points large, in its own window.
struct ShownLabel {
    QWidget window;
    QLabel* label;

    ShownLabel(const QString& text, const QSize& size, bool wraps = false) {
        window.resize(size + QSize(20, 20));
        label = new QLabel(text, &window);
        label->setGeometry(QRect(QPoint(10, 10), size));
        label->setWordWrap(wraps);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("QLabel { color: rgb(51, 51, 51); background: white; }"));
        window.show();
    }
    QImage drawn() const { return label->grab().toImage(); }
};

QFontMetricsF metrics() {
    QFont font;
    font.setPixelSize(14);
    return QFontMetricsF(font);
}

// The height of `lines` lines of the font.
qreal linesHigh(int lines) {
    return metrics().height() + (lines - 1) * metrics().lineSpacing();
}
} // namespace

// A label that does not wrap draws its text on the lines it has: a line wider than the label ends
// in "…", the lines beyond its height go onto its last line, and a text ending in a line break
// (Return's) is one line; a label that wraps, or whose text fits, draws it as it is.
class LabelLinesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void shownText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");     // that the label's height holds
        QTest::addColumn<QString>("shown"); // "…" where the line is cut: compared up to it
        QTest::newRow("fits") << QStringLiteral("物业很好") << 1 << QStringLiteral("物业很好");
        QTest::newRow("empty") << QString() << 1 << QString();
        QTest::newRow("too wide") << QString(40, QChar(u'好')) << 1 << QStringLiteral("好…");
        QTest::newRow("long unbroken number") << QString(80, QLatin1Char('8')) << 1 << QStringLiteral("8…");
        QTest::newRow("emoji") << QStringLiteral("👍🏽").repeated(30) << 1
                               << QStringLiteral("👍🏽…");
        QTest::newRow("composed") << QStringLiteral("e\u0301").repeated(90) << 1
                                  << QStringLiteral("e\u0301…");
        QTest::newRow("ends in Return's line break")
            << QStringLiteral("门口路灯坏了\n") << 1 << QStringLiteral("门口路灯坏了");
        QTest::newRow("ends in a Windows line break")
            << QStringLiteral("门口路灯坏了\r\n") << 1 << QStringLiteral("门口路灯坏了");
        QTest::newRow("two lines in one")
            << QStringLiteral("路灯\n\n坏了") << 1 << QStringLiteral("路灯 坏了");
        QTest::newRow("two lines in two")
            << QStringLiteral("路灯\n坏了") << 2 << QStringLiteral("路灯\n坏了");
        QTest::newRow("three lines in two")
            << QStringLiteral("路灯\n坏了\n三天") << 2 << QStringLiteral("路灯\n坏了 三天");
        QTest::newRow("a long line among others")
            << QStringLiteral("路灯\n") + QString(40, QChar(u'坏')) << 2 << QStringLiteral("路灯\n坏…");
    }
    void shownText() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(QString, shown);
        const QSizeF area(200, linesHigh(lines) + 1);
        const QString drawn = LabelTextFormat::shownText(text, metrics(), area);
        const qsizetype cut = shown.indexOf(QStringLiteral("…"));
        if (cut < 0) {
            QCOMPARE(drawn, shown);
            return;
        }
        // Cut where the width ends, after whole characters, with "…" at the end.
        QVERIFY2(drawn.startsWith(shown.left(cut)) && drawn.endsWith(QStringLiteral("…")), qPrintable(drawn));
        const QString line = drawn.split(u'\n').last();
        QVERIFY(metrics().horizontalAdvance(line) <= area.width());
        QVERIFY(metrics().horizontalAdvance(line) > area.width() * 0.8);
        QVERIFY(text.startsWith(drawn.chopped(1)));
    }

    // What a label draws: the shown text, its text() unchanged; a wrapping label draws its lines.
    void labelsDrawTheShownText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("too wide") << QString(40, QChar(u'好')) << false;
        QTest::newRow("ends in a line break") << QStringLiteral("门口路灯坏了\n") << false;
        QTest::newRow("wraps") << QString(40, QChar(u'好')) << true;
    }
    void labelsDrawTheShownText() {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        const QSize size(200, wraps ? 80 : 20);
        ShownLabel label(text, size, wraps);
        const QString shown = LabelTextFormat::shownText(text, metrics(), label.label->contentsRect().size());
        QVERIFY(shown != text);
        ShownLabel expected(shown, size, wraps);
        QCOMPARE(label.label->text(), text);
        QCOMPARE(label.drawn() == expected.drawn(), !wraps);
    }
};

NW_TEST(LabelLinesTest)
#include "LabelLinesTest.moc"
