/*
 * Checks three labels that draw a line with their text: a strike-through bar, a line at a chosen
 * height and a tappable underline. The line tests compare the rectangle or line a label reports
 * with the pixels found after rendering it to an image, so geometry and painting are checked
 * against each other. The strike-through and custom line tests share prepare and expectedX, which
 * both assume a label 200 wide. The remaining tests cover the underline label's highlight, tap
 * handling and centred layout.
 */
#include "RenderToImage.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "support/TestSupport.h"
#include "ui/StrikeThroughLabel.h"
#include "ui/UICustomLineLabel.h"
#include "ui/UnderLineLabel.h"

#include <QFontMetricsF>
#include <QTest>

namespace {
const QString kPrice = QStringLiteral("¥128.00");

// Only the drawn lines show: the text itself is drawn clear.
void prepare(QLabel* label, Qt::Alignment alignment) {
    // The 200 by 20 size is built into the tests: expectedX uses the width, and the expected rows
    // 2, 10 and 18 follow from the height.
    label->setGeometry(0, 0, 200, 20);
    label->setFont(Font::systemFontOfSize(14));
    label->setText(kPrice);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::transparent);
    label->setPalette(palette);
}

// Left edge of the text in a label 200 wide: a text 50 wide starts at 75 when centred and at 150
// when right-aligned. Pass the horizontal flag alone, because the comparisons are exact and a
// value combined with AlignVCenter would fall through to 0.
qreal expectedX(Qt::Alignment alignment, qreal textWidth) {
    if (alignment == Qt::AlignHCenter) return (200 - textWidth) / 2;
    if (alignment == Qt::AlignRight) return 200 - textWidth;
    return 0;
}

void addAlignments() {
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("centre") << int(Qt::AlignHCenter);
    QTest::newRow("right") << int(Qt::AlignRight);
}
} // namespace

class LineLabelsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void strikeThroughBar_data() { addAlignments(); }
    void strikeThroughBar() {
        QFETCH(int, alignment);
        StrikeThroughLabel label;
        prepare(&label, Qt::Alignment(alignment));
        const qreal textWidth = QFontMetricsF(label.font()).horizontalAdvance(kPrice);
        const qreal x = expectedX(Qt::Alignment(alignment), textWidth);
        // The rectangle is reported before the line is enabled; the switch affects the painting
        // alone.
        QCOMPARE(label.strikeThroughRect(), QRectF(x, 10, textWidth, 0.5));

        // At twice the scale the half-point bar is one row of device pixels, row 20.
        QImage image = renderToImage(&label, 2.0);
        QCOMPARE(image.pixelColor(int(2 * (x + textWidth / 2)), 20).alpha(), 0); // not yet enabled
        label.setStrikeThroughEnabled(true);
        image = renderToImage(&label, 2.0);
        QVERIFY(nearColor(image.pixelColor(int(2 * (x + textWidth / 2)), 20), QColor(128, 128, 128)));
        // Row 22 is a full point below the bar's top, so a bar drawn too thick would show here.
        QCOMPARE(image.pixelColor(int(2 * (x + textWidth / 2)), 22).alpha(), 0);
        // Picks a column 3 points outside the bar. Left-aligned text starts at 0 and leaves no
        // room before it, so the point is taken after its end; otherwise it is taken before its
        // start.
        const int beside = alignment == Qt::AlignLeft ? int(2 * (textWidth + 3)) : int(2 * (x - 3));
        QCOMPARE(image.pixelColor(beside, 20).alpha(), 0);

        label.setStrikeThroughEnabled(false);
        QCOMPARE(renderToImage(&label, 2.0).pixelColor(int(2 * (x + textWidth / 2)), 20).alpha(), 0);
    }

    // In a label 20 high, type 1 puts the line at 2, type 2 at the middle and type 3 at 18, which
    // is 2 above the bottom edge. Type 0 and the unknown 4 draw nothing.
    void customLine_data() {
        QTest::addColumn<int>("lineType");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("row"); // -1: no line
        QTest::newRow("none") << 0 << int(Qt::AlignLeft) << -1;
        QTest::newRow("top, left") << 1 << int(Qt::AlignLeft) << 2;
        QTest::newRow("middle, centre") << 2 << int(Qt::AlignHCenter) << 10;
        QTest::newRow("bottom, right") << 3 << int(Qt::AlignRight) << 18;
        QTest::newRow("bottom, centre") << 3 << int(Qt::AlignHCenter) << 18;
        QTest::newRow("unknown type") << 4 << int(Qt::AlignLeft) << -1;
    }
    void customLine() {
        QFETCH(int, lineType);
        QFETCH(int, alignment);
        QFETCH(int, row);
        UICustomLineLabel label;
        prepare(&label, Qt::Alignment(alignment));
        label.setLineType(lineType);
        QVERIFY(!label.lineColor().isValid());
        label.setLineColor(QColor(255, 0, 0, 60));          // the line is drawn opaque all the same
        QCOMPARE(label.lineColor(), QColor(255, 0, 0, 60)); // held as given
        const qreal textWidth = QFontMetricsF(label.font()).horizontalAdvance(kPrice);
        const qreal x = expectedX(Qt::Alignment(alignment), textWidth);

        const QImage image = renderToImage(&label);
        // Counting over the whole image, and not just the expected row, also catches a second line
        // drawn elsewhere.
        int redPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int px = 0; px < image.width(); ++px)
                if (image.pixelColor(px, y) == QColor(Qt::red)) ++redPixels;
        if (row < 0) {
            QCOMPARE(redPixels, 0);
            QVERIFY(label.lineRect().isEmpty());
            return;
        }
        QCOMPARE(label.lineRect(), QRectF(x, row, textWidth, 1));
        QCOMPARE(image.pixelColor(int(x + textWidth / 2), row), QColor(Qt::red));
        // The next row must be fully clear: a line placed between pixel rows would be smeared over
        // two of them.
        QCOMPARE(image.pixelColor(int(x + textWidth / 2), row + 1).alpha(), 0);
        // The text width is usually fractional, so a pixel at either end may be partly covered and
        // miss the exact red; the tolerance of 2 allows for both ends.
        QVERIFY(qAbs(redPixels - textWidth) <= 2); // one row as wide as the text
    }

    void customLineWithoutColourDrawsNothing() {
        UICustomLineLabel label;
        prepare(&label, Qt::AlignLeft);
        // The type alone would place a line on row 10, the row checked below; with no colour set
        // it stays clear.
        label.setLineType(UICustomLineLabel::LineTypeMiddle);
        const QImage image = renderToImage(&label);
        for (int px = 0; px < 200; ++px)
            QCOMPARE(image.pixelColor(px, 10).alpha(), 0);
    }

    void underlineTapHighlights() {
        QWidget page;
        auto* label = new UnderLineLabel(&page);
        label->setGeometry(10, 10, 120, 30);
        label->setText(QStringLiteral("忘记密码？"));
        label->setHighlightedColor(Qt::yellow);
        QCOMPARE(label->highlightedColor(), QColor(Qt::yellow));
        QObject context;
        int taps = 0;
        // If this early handler were kept, a single tap would run both handlers and the count
        // below would be 2 instead of 1.
        label->addTarget(&context, [&] { ++taps; }); // no tap area yet: not kept
        QVERIFY(!label->tapArea());
        QVERIFY(!label->shouldUnderline());
        // Turning the underline on is what creates the tap area, so handlers have to be added
        // after this.
        label->setShouldUnderline(true);
        QVERIFY(label->shouldUnderline());
        QWidget* area = label->tapArea();
        QVERIFY(area);
        // The area is in the label's own coordinates, so it starts at 0, 0 although the label sits
        // at 10, 10 on the page.
        QCOMPARE(area->geometry(), QRect(0, 0, 120, 30));
        label->addTarget(&context, [&] { ++taps; });
        page.show();

        // Looks the layer up afresh on each call, as the label may have none yet; no layer counts
        // as a clear background.
        const auto background = [label] {
            const Layer* layer = Layer::existing(label);
            return layer ? layer->backgroundColor() : QColor(Qt::transparent);
        };
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(20, 15));
        QCOMPARE(background(), QColor(Qt::yellow));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(20, 15));
        QCOMPARE(background().alpha(), 0);
        QCOMPARE(taps, 1);

        // Dragged out: the highlight goes at once, and the release outside is no tap.
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(20, 15));
        // The area is 120 wide, so x = 200 is well outside it.
        QTest::mouseMove(area, QPoint(200, 15));
        QCOMPARE(background().alpha(), 0);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200, 15));
        QCOMPARE(taps, 1);
    }

    void setTextCentresTheLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << QStringLiteral("查看协议") << false;
        QTest::newRow("long") << QStringLiteral("点击查看《用户服务协议》与《隐私政策》的全部条款和说明内容")
                              << true;
    }
    void setTextCentresTheLabel() {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        UnderLineLabel label;
        label.setFont(Font::systemFontOfSize(14));
        // The point is where the label's centre goes, and the label sizes itself around it, up to
        // 200 wide.
        label.setText(text, QPointF(187.5, 300));
        QCOMPARE(label.text(), text);
        QVERIFY(label.wordWrap());
        QVERIFY(label.width() <= 200);
        // Widget positions are whole numbers, so a centre of 187.5 cannot always be met exactly: a
        // label 100 wide would need x = 137.5. The tolerance of 1 covers that rounding.
        QVERIFY(qAbs(label.x() + label.width() / 2.0 - 187.5) <= 1);
        QVERIFY(qAbs(label.y() + label.height() / 2.0 - 300) <= 1);
        const qreal lineHeight = QFontMetricsF(label.font()).height();
        // One line stays below one and a half line heights and two lines exceed it, so the height
        // tells whether the text wrapped.
        QCOMPARE(label.height() > 1.5 * lineHeight, wraps);
    }

    void underlineAlongTheBottom() {
        UnderLineLabel label;
        label.setGeometry(0, 0, 150, 20);
        label.setFont(Font::systemFontOfSize(14));
        label.setText(QStringLiteral("重新发送"));
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label.setPalette(palette);
        const qreal textWidth = QFontMetricsF(label.font()).horizontalAdvance(label.text());
        // The line is as long as the text, not as the 150-wide label, and lies at y = 20, the
        // bottom edge.
        QCOMPARE(label.underline(), QLineF(0, 20, textWidth, 20));

        // The text is visible in this test, so this first shows that the glyphs leave the sampled
        // pixel clear; blue found there later must come from the underline.
        QCOMPARE(renderToImage(&label).pixelColor(int(textWidth / 2), 19).alpha(), 0);
        label.setShouldUnderline(true);
        const QImage image = renderToImage(&label);
        // A 2-point line on the bottom edge: its upper half shows inside the label.
        QVERIFY(nearColor(image.pixelColor(int(textWidth / 2), 19), QColor(Qt::blue), 10));
        QCOMPARE(image.pixelColor(int(textWidth) + 3, 19).alpha(), 0);
    }
};

NW_TEST(LineLabelsTest)

#include "LineLabelsTest.moc"
