#include "platform/ui/views/RichTextLabel.h"
#include "support/TestSupport.h"

#include <QTest>
#include <cmath>

namespace {
struct LinkRecorder final : RichTextLabelDelegate {
    QStringList links;
    void richTextLabelDidSelectLink(RichTextLabel*, const QString& url) override { links.append(url); }
};
} // namespace

// The rich-text label: markup drawn with line breaks, link taps told to the delegate and never
// opened, the height that fits a width.
class RichTextLabelTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Heights grow with the lines the text takes; awkward texts still fit.
    void optimumHeight_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<int>("minLines");
        QTest::addColumn<int>("maxLines");
        QTest::newRow("empty") << "" << 0 << 1;
        QTest::newRow("one line") << "短消息" << 1 << 1;
        QTest::newRow("line break") << "标题\n正文" << 2 << 2;
        QTest::newRow("tags") << "<b>粗</b><font color='red'>红</font><a href='_GO_1'>链</a>" << 1 << 1;
        QTest::newRow("long unbroken number") << QString(120, QLatin1Char('8')) << 3 << 20;
        QTest::newRow("emoji and composed")
            << QStringLiteral("👍🏽é\u0301 ") + QString(60, QChar(u'字')) << 3 << 20;
    }
    void optimumHeight() {
        QFETCH(QString, markup);
        QFETCH(int, minLines);
        QFETCH(int, maxLines);
        const qreal line = RichTextLabel::optimumHeight(QStringLiteral("字"), 260, 12);
        QVERIFY(line > 10 && line < 30);
        const qreal height = RichTextLabel::optimumHeight(markup, 260, 12);
        QCOMPARE(height, std::ceil(height));
        QVERIFY2(height >= minLines * line - 1 && height <= maxLines * line + 1,
                 qPrintable(QString::number(height)));
        RichTextLabel label;
        label.setFontSize(12);
        label.setMarkup(markup);
        QCOMPARE(label.optimumHeight(260), height);
        QCOMPARE(label.markup(), markup);
        // Half the width never takes fewer lines.
        QVERIFY(RichTextLabel::optimumHeight(markup, 130, 12) >= height);
    }

    // A click on a link reaches the delegate with its address; without a delegate nothing happens.
    void linkTapsGoToTheDelegate() {
        RichTextLabel label;
        label.setFontSize(14);
        label.setMarkup(QStringLiteral("<a href='_PAYNOW_1031'>立即支付立即支付立即支付</a>"));
        label.resize(260, 40);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        LinkRecorder recorder;
        label.setDelegate(&recorder);
        QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
        QTRY_COMPARE(recorder.links, QStringList{"_PAYNOW_1031"});
        QVERIFY(!label.openExternalLinks());
        label.setDelegate(nullptr);
        QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
        QCOMPARE(recorder.links.size(), 1);
    }
};

NW_TEST(RichTextLabelTest)
#include "RichTextLabelTest.moc"
