/*
 * Sends synthetic mouse events to small widget trees and checks which of the recognizers and the
 * widgets under the finger gets the touch. The recognizers sit mostly on the page's root, so they
 * see touches that land on its children, and their actions record states or counts into locals of
 * the test. A press first belongs to both sides: a pan takes it once the movement is large enough
 * and its hooks agree, otherwise the widget keeps its click. Events are delivered synchronously,
 * so results can be checked right after a gesture.
 */
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/lists/ScrollView.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
// A finger: press, move in small steps, release, as QTest's mouse functions do with real events.
void drag(QWidget* widget, QPoint from, QPoint to, int steps = 6) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
        // Multiplies before dividing, so the last step lands exactly on the end point. From (10,
        // 20) to (70, 22) in 6 steps, step 3 adds (30, 1) and gives (40, 21).
        const QPoint p = from + (to - from) * i / steps;
        // In a move event no button is the cause, hence NoButton, while the held left button is
        // listed among the pressed ones; without it this would be hovering, not dragging.
        QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// The button covers (20, 100) to (140, 144) and the label (20, 300) to (220, 344), so a point such
// as (200, 500) is bare background. The children are owned by root and go with it.
struct Page {
    QWidget root;
    QPushButton* button;
    QLabel* label;
    Page() {
        root.resize(375, 667);
        button = new QPushButton(QStringLiteral("按钮"), &root);
        button->setGeometry(20, 100, 120, 44);
        label = new QLabel(QStringLiteral("文字"), &root);
        label->setGeometry(20, 300, 200, 44);
        root.show();
    }
};

class GestureRecognizerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void panSeesTouchesOfSubviewsAndTakesThem() {
        Page page;
        int clicks = 0;
        connect(page.button, &QPushButton::clicked, [&] { ++clicks; });
        QList<GestureRecognizer::State> states;
        QPointF translation;
        auto* pan = new PanGestureRecognizer(&page.root, [&](GestureRecognizer* g) {
            // Recorded inside the action, because the recognizer is back at Possible by the time
            // drag returns.
            states << g->state();
            translation = static_cast<PanGestureRecognizer*>(g)->translationInView(&page.root);
        });
        drag(page.button, QPoint(10, 20), QPoint(70, 22));
        // At least one each of Began, Changed and Ended.
        QVERIFY(states.size() >= 3);
        QCOMPARE(states.first(), GestureRecognizer::Began);
        QCOMPARE(states.last(), GestureRecognizer::Ended);
        QVERIFY(states.contains(GestureRecognizer::Changed));
        // The full way from the press, 70 - 10 and 22 - 20: the distance needed to begin the pan
        // is not subtracted.
        QCOMPARE(translation, QPointF(60, 2));
        QCOMPARE(clicks, 0); // the drag was the pan's, not the button's
        // The button saw the press, so it must also be let up when the pan takes the touch, or it
        // would stay down.
        QVERIFY(!page.button->isDown());
        QCOMPARE(pan->state(), GestureRecognizer::Possible); // ready for the next one
    }

    void smallMoveIsATapForTheButton() {
        Page page;
        int clicks = 0;
        connect(page.button, &QPushButton::clicked, [&] { ++clicks; });
        int actions = 0;
        new PanGestureRecognizer(&page.root, [&](GestureRecognizer*) { ++actions; });
        // 6 to the right and 4 down, about 7.2 in a straight line, is too little to begin a pan,
        // and the release is still inside the button.
        drag(page.button, QPoint(10, 20), QPoint(16, 24));
        QCOMPARE(actions, 0);
        QCOMPARE(clicks, 1);
    }

    void competingPans_data() {
        QTest::addColumn<bool>("simultaneous");
        QTest::newRow("first wins") << false;
        QTest::newRow("both") << true;
    }
    void competingPans() {
        QFETCH(bool, simultaneous);
        Page page;
        int outer = 0, inner = 0;
        auto* outerPan = new PanGestureRecognizer(&page.root, [&](GestureRecognizer*) { ++outer; });
        // The label is a child of root, so one drag on it is offered to both pans.
        new PanGestureRecognizer(page.label, [&](GestureRecognizer*) { ++inner; });
        // Set on the outer pan only: the consent of one of the two is enough for both to run.
        if (simultaneous) outerPan->shouldRecognizeSimultaneously = [](GestureRecognizer*) { return true; };
        drag(page.label, QPoint(10, 10), QPoint(100, 10));
        // Rules out that the two pans block each other. Without consent exactly one may act, and
        // the check leaves open which.
        QVERIFY(outer + inner > 0);
        if (simultaneous)
            QVERIFY(outer > 0 && inner > 0);
        else
            QVERIFY((outer > 0) != (inner > 0));
    }

    void shouldReceiveTouchLeavesTouchesAlone() {
        Page page;
        int actions = 0;
        auto* pan = new PanGestureRecognizer(&page.root, [&](GestureRecognizer*) { ++actions; });
        // Refusing the touch at the press keeps the pan out of the whole drag, however far it
        // goes.
        pan->shouldReceiveTouch = [&](QWidget* touched, QPointF) { return touched != page.label; };
        drag(page.label, QPoint(10, 10), QPoint(100, 10));
        QCOMPARE(actions, 0);
        // Starts on the bare background, showing that the hook turned away the label's touch and
        // did not switch the pan off.
        drag(&page.root, QPoint(200, 500), QPoint(300, 500));
        QVERIFY(actions > 0);
    }

    void shouldBeginDecidesWithTheFirstMovement() {
        Page page;
        int clicks = 0;
        connect(page.button, &QPushButton::clicked, [&] { ++clicks; });
        int actions = 0;
        QPointF askedWith;
        auto* pan = new PanGestureRecognizer(&page.root, [&](GestureRecognizer*) { ++actions; });
        // Stores the translation it was asked with, so the test can see that the question comes
        // only after the threshold has been passed.
        pan->shouldBegin = [&](GestureRecognizer* g) {
            askedWith = static_cast<PanGestureRecognizer*>(g)->translationInView(&page.root);
            return askedWith.x() > 0; // rightward only
        };
        // Six steps of 20 to the left. The hook says no, and the pan does not begin later in the
        // same drag.
        drag(&page.root, QPoint(200, 500), QPoint(80, 500));
        QCOMPARE(actions, 0);
        QVERIFY(askedWith.x() <= -PanGestureRecognizer::kHysteresis);
        QCOMPARE(pan->state(), GestureRecognizer::Possible); // the next touch starts afresh
        drag(&page.root, QPoint(80, 500), QPoint(200, 500));
        QVERIFY(actions > 0);

        // A refused pan leaves the touch to the widget under it: the button still gets its click.
        actions = 0;
        // Leftwards again, so the pan refuses, and from x 100 to 40 the finger stays within the
        // button's width of 120, as a click requires.
        drag(page.button, QPoint(100, 20), QPoint(40, 20));
        QCOMPARE(actions, 0);
        QCOMPARE(clicks, 1);
    }

    void panThatDoesNotCancelTouchesLeavesTheScrollViewScrolling() {
        QWidget root;
        root.resize(375, 667);
        auto* scroll = new ScrollView(&root);
        scroll->setGeometry(0, 0, 375, 667);
        // 3000 of content in a height of 667 leaves 2333 to scroll, so the drag of 200 never
        // reaches the end.
        scroll->setContentSize(QSizeF(375, 3000));
        root.show();
        QList<GestureRecognizer::State> states;
        auto* pan = new PanGestureRecognizer(scroll, [&](GestureRecognizer* g) { states << g->state(); });
        pan->setCancelsTouchesInView(false);
        // The finger goes up by 200; asking for more than 150 below allows for movement used up
        // before scrolling starts.
        drag(scroll, QPoint(100, 400), QPoint(100, 200));
        QVERIFY(states.contains(GestureRecognizer::Began));
        QCOMPARE(states.last(), GestureRecognizer::Ended);
        QVERIFY(scroll->contentOffset().y() > 150); // the content followed the finger as well

        states.clear();
        // Back to the top, so that the offset after the second drag is that drag's alone.
        scroll->setContentOffset(QPointF(0, 0));
        pan->setCancelsTouchesInView(true); // now the pan takes the drag from the scroll view
        drag(scroll, QPoint(100, 400), QPoint(100, 200));
        QVERIFY(states.contains(GestureRecognizer::Began));
        // Below 150 rather than exactly 0, as the content may move a little before the pan begins.
        QVERIFY(scroll->contentOffset().y() < 150);
    }

    // A tap that ends editing, on a form's background: a tap on a text field or text view that can
    // be edited is the field's, so the editing it begins goes on; a read-only one is no control.
    void aTapOnAFieldIsTheFields_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("text field") << "field" << false;
        QTest::newRow("text view") << "view" << false;
        QTest::newRow("read-only text field") << "field" << true;
    }
    void aTapOnAFieldIsTheFields() {
        QFETCH(QString, kind);
        QFETCH(bool, readOnly);
        Page page;
        QWidget* input = nullptr;
        QWidget* tapped = nullptr;
        if (kind == "field") {
            auto* field = new QLineEdit(&page.root);
            field->setReadOnly(readOnly);
            input = tapped = field;
        } else {
            auto* text = new QPlainTextEdit(&page.root);
            input = text;
            // Mouse events of a QPlainTextEdit arrive at its viewport, while focus and typed text
            // belong to the edit itself, so the two are kept apart.
            tapped = text->viewport();
        }
        input->setGeometry(20, 400, 200, 40);
        // Root is already visible, and a child added to a visible parent stays hidden until it is
        // shown.
        input->show();
        // Focus exists only in the active window; without this wait the focus checks and the
        // focusWidget call in the action would find nothing.
        QVERIFY(QTest::qWaitForWindowActive(&page.root));
        int ended = 0;
        auto* tap = new TapGestureRecognizer(&page.root, [&](GestureRecognizer*) {
            ++ended;
            // There may be no focused widget, for instance after a tap on the background when
            // nothing was being edited.
            if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        });
        // The tap only watches, so the click still reaches the field and can give it focus.
        tap->setCancelsTouchesInView(false);
        QTest::mouseClick(tapped, Qt::LeftButton);
        QCOMPARE(ended, readOnly ? 1 : 0);
        if (!readOnly) {
            QVERIFY(input->hasFocus());
            // Typing proves more than focus: the field really takes input after the tap.
            QTest::keyClicks(input, QStringLiteral("ab"));
            QVERIFY(kind == "field" ? static_cast<QLineEdit*>(input)->text() == "ab"
                                    : static_cast<QPlainTextEdit*>(input)->toPlainText() == "ab");
        }
        QTest::mouseClick(page.label, Qt::LeftButton); // the background ends the editing
        // One more than before in both cases: 0 becomes 1 for an editable input, 1 becomes 2 for a
        // read-only one.
        QCOMPARE(ended, readOnly ? 2 : 1);
        QVERIFY(!input->hasFocus());
    }

    void taps() {
        Page page;
        QList<GestureRecognizer::State> states;
        auto* tap = new TapGestureRecognizer(&page.root, [&](GestureRecognizer* g) { states << g->state(); });
        QTest::mouseClick(page.label, Qt::LeftButton);
        // A tap reports once, with Ended, and has no Began or Changed before it.
        QCOMPARE(states, QList<GestureRecognizer::State>{GestureRecognizer::Ended});

        int clicks = 0;
        connect(page.button, &QPushButton::clicked, [&] { ++clicks; });
        QTest::mouseClick(page.button, Qt::LeftButton); // a button keeps its own taps
        QCOMPARE(clicks, 1);
        QCOMPARE(states.size(), 1);

        // From here the total grows by one for every two taps: the next click leaves it at 1, the
        // one after makes it 2.
        tap->setNumberOfTapsRequired(2);
        QTest::mouseClick(page.label, Qt::LeftButton);
        QCOMPARE(states.size(), 1);
        QTest::mouseClick(page.label, Qt::LeftButton);
        QCOMPARE(states.size(), 2);
        // A person's quick double tap, whose second press Qt hands the label as a double click.
        TestSupport::doubleTap(page.label);
        // The double click event counts as the second tap, and the pair before has been used up,
        // so exactly one is added.
        QCOMPARE(states.size(), 3);

        tap->setEnabled(false);
        // Two clicks, since a single one would not have been enough even with the recognizer
        // enabled.
        QTest::mouseClick(page.label, Qt::LeftButton);
        QTest::mouseClick(page.label, Qt::LeftButton);
        QCOMPARE(states.size(), 3);
    }
};
} // namespace

NW_TEST(GestureRecognizerTest)
#include "GestureRecognizerTest.moc"
