/*
 * Checks the cover that a Transition lays over a widget while the widget's look changes
 * underneath. The data-driven test adds the transition, changes the background, stops the cover's
 * own animation at its midpoint and samples two pixels. The other test adds two transitions to one
 * view and counts the covers. Both reach the cover through its object name, so they depend on that
 * name staying as it is.
 */
#include "platform/ui/animation/Transition.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QVariantAnimation>

class TransitionTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    // A red view turns green; halfway through, the cover shows where each picture is.
    void halfwayPictures_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("subtype");
        QTest::addColumn<QColor>("leftOrTop");
        QTest::addColumn<QColor>("rightOrBottom");
        QTest::addColumn<bool>("vertical");
        const QColor oldColour(Qt::red);
        const QColor newColour(Qt::green);
        // Halfway between (255, 0, 0) and (0, 255, 0) is 127.5 in both channels; the tolerance of
        // 3 in near() absorbs the rounding.
        const QColor blend(128, 127, 0);
        QTest::newRow("push from the left") << "push"
                                            << "fromLeft" << newColour << oldColour << false;
        QTest::newRow("move in from the top") << "moveIn"
                                              << "fromTop" << newColour << oldColour << true;
        QTest::newRow("reveal from the right") << "reveal"
                                               << "fromRight" << oldColour << newColour << false;
        QTest::newRow("push, no subtype") << "push"
                                          << "" << newColour << oldColour << false;
        QTest::newRow("fade") << "fade"
                              << "fromLeft" << blend << blend << false;
        // A subtype name passed as the type matches no known type, so the cover falls back to the
        // fade.
        QTest::newRow("unknown type fades") << "fromTop"
                                            << "fromLeft" << blend << blend << false;
    }
    void halfwayPictures() {
        QFETCH(QString, type);
        QFETCH(QString, subtype);
        QFETCH(QColor, leftOrTop);
        QFETCH(QColor, rightOrBottom);
        QFETCH(bool, vertical);
        QWidget view;
        view.resize(100, 100);
        Animation::setBackgroundColor(&view, Qt::red);
        view.show();

        Transition transition;
        transition.duration = 0.2; // 20 ms: an even halfway
        transition.type = type;
        transition.subtype = subtype;
        transition.addTo(&view);
        Animation::setBackgroundColor(&view, Qt::green);
        auto* cover = view.findChild<QWidget*>(QStringLiteral("transitionCover"));
        QVERIFY(cover);
        QVERIFY(cover->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(cover->grab().toImage().pixelColor(50, 50), QColor(Qt::red)); // the old look until it moves

        QVariantAnimation* progress = nullptr;
        // The cover shows the old look before its animation exists, so the lookup is repeated
        // until one is found.
        QTRY_VERIFY((progress = cover->findChild<QVariantAnimation*>()));
        // Paused first, so that running time cannot move the picture between setting the midpoint
        // and grabbing it.
        progress->pause();
        progress->setCurrentTime(progress->duration() / 2);
        const QImage image = cover->grab().toImage();
        // The quarter points lie well inside each half, away from the moving edge at 50.
        const QPoint first = vertical ? QPoint(50, 25) : QPoint(25, 50);
        const QPoint second = vertical ? QPoint(50, 75) : QPoint(75, 50);
        const auto near = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
                   qAbs(a.blue() - b.blue()) <= 3;
        };
        QVERIFY2(near(image.pixelColor(first), leftOrTop), qPrintable(image.pixelColor(first).name()));
        QVERIFY2(near(image.pixelColor(second), rightOrBottom), qPrintable(image.pixelColor(second).name()));

        // Let run to its end, the animation must also take the cover away.
        progress->resume();
        QTRY_VERIFY(!view.findChild<QWidget*>(QStringLiteral("transitionCover")));
    }

    void aNewerTransitionReplacesTheCover() {
        QWidget view;
        view.resize(50, 50);
        Transition transition;
        // At the rate of 10 this still lasts a second, so the first cover cannot have ended by
        // itself before the count.
        transition.duration = 10;
        transition.addTo(&view);
        transition.addTo(&view);
        // Counted without returning to the event loop: the old cover must be gone from the view by
        // the time the second addTo() returns.
        QCOMPARE(view.findChildren<QWidget*>(QStringLiteral("transitionCover")).size(), 1);
    }
};

NW_TEST(TransitionTest)
#include "TransitionTest.moc"
