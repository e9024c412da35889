#include "platform/ui/lists/ScrollAreaTouch.h"
#include "Gestures.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/ScrollIndicators.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

namespace {
QString agreementLikeText() {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("第%1行 用户协议的一段文字").arg(i);
    return lines.join(u'\n');
}

QWidget* areaIndicator(QAbstractScrollArea* area) {
    return area->viewport()->findChild<QWidget*>(QStringLiteral("ScrollAreaVerticalIndicator"));
}
} // namespace

// Qt's scroll areas on every page scroll as the app's scroll views do: a finger drags the content,
// the desktop's scroll bars never show and the app's indicator shows while the content moves.
class ScrollAreaTouchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    // A read-only text and an editable one: a drag up scrolls the text under the finger and selects
    // nothing; a drag down brings it back; no scroll bar is shown, the indicator only while it moves.
    void textViewsScrollByFinger_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only plain text") << "plain";
        QTest::newRow("editable plain text") << "editable";
        QTest::newRow("text browser") << "browser";
    }
    void textViewsScrollByFinger() {
        QFETCH(QString, kind);
        QWidget window;
        window.resize(375, 300);
        QAbstractScrollArea* area = nullptr;
        if (kind == QLatin1String("browser")) {
            auto* browser = new QTextBrowser(&window);
            browser->setPlainText(agreementLikeText());
            area = browser;
        } else {
            auto* text = new QPlainTextEdit(&window);
            text->setPlainText(agreementLikeText());
            text->setReadOnly(kind == QLatin1String("plain"));
            area = text;
        }
        area->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(ScrollAreaTouch::of(area));
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(!bar->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!areaIndicator(area)->isVisible());

        QWidget* viewport = area->viewport();
        Gestures::pressAndMove(viewport, QPoint(100, 250), QPoint(100, 50));
        const int scrolled = bar->value();
        QVERIFY2(scrolled > 0, "the drag did not move the text");
        QVERIFY(areaIndicator(area)->isVisible());
        QVERIFY(!bar->isVisible());
        Gestures::release(viewport, QPoint(100, 50));
        const QTextCursor cursor = kind == QLatin1String("browser")
                                       ? static_cast<QTextBrowser*>(area)->textCursor()
                                       : static_cast<QPlainTextEdit*>(area)->textCursor();
        QVERIFY2(!cursor.hasSelection(), qPrintable(cursor.selectedText()));
        QCOMPARE(bar->value(), scrolled); // no glide past where the finger left it
        QTRY_VERIFY(!areaIndicator(area)->isVisible());

        Gestures::drag(viewport, QPoint(100, 50), QPoint(100, 280));
        QCOMPARE(bar->value(), 0);
    }

    // A tap still starts editing a text view and places its cursor.
    void aTapStillEdits() {
        QWidget window;
        window.resize(375, 300);
        auto* text = new QPlainTextEdit(&window);
        text->setGeometry(window.rect());
        text->setPlainText(agreementLikeText());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(40, 60));
        QVERIFY(text->hasFocus());
        QVERIFY(text->textCursor().position() > 0);
        QTest::keyClicks(text, QStringLiteral("x"));
        QVERIFY(text->toPlainText().contains(u'x'));
    }

    // A scroll area of views: a drag on its content scrolls it; a drag that begins on a button keeps
    // to the button, which goes up without a click when the finger leaves it; the wheel shows the
    // indicator too.
    void scrollAreaOfViews() {
        QWidget window;
        window.resize(375, 300);
        auto* area = new QScrollArea(&window);
        area->setGeometry(window.rect());
        auto* content = new QWidget;
        content->resize(375, 900);
        auto* button = new QPushButton(QStringLiteral("规格"), content);
        button->setGeometry(20, 20, 80, 30);
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        area->setWidget(content);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!area->verticalScrollBar()->isVisible());

        // The finger on the window: each event goes to the view under it, as a touch would.
        QWindow* screen = window.windowHandle();
        const auto drag = [screen](QPoint from, QPoint to) {
            QTest::mousePress(screen, Qt::LeftButton, {}, from);
            for (int i = 1; i <= 4; ++i)
                QTest::mouseMove(screen, from + (to - from) * i / 4);
            QTest::mouseRelease(screen, Qt::LeftButton, {}, to, 200);
        };
        QSignalSpy ended(ScrollAreaTouch::of(area), &ScrollAreaTouch::dragEnded);
        drag(QPoint(200, 250), QPoint(200, 100));
        QCOMPARE(area->verticalScrollBar()->value(), 150);
        QCOMPARE(ended.size(), 1);

        area->verticalScrollBar()->setValue(0);
        QTRY_VERIFY(!areaIndicator(area)->isVisible());
        drag(QPoint(60, 35), QPoint(60, 200));
        drag(QPoint(60, 35), QPoint(60, 5));
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QCOMPARE(clicks, 0);

        QVERIFY(Gestures::wheel(area->viewport(), 1));
        QVERIFY(area->verticalScrollBar()->value() > 0);
        QVERIFY(areaIndicator(area)->isVisible());
    }
};

NW_TEST(ScrollAreaTouchTest)
#include "ScrollAreaTouchTest.moc"
