/*
 * Plays moves between the kShown and kTilted states on a widget and checks the state, the graphics
 * effect and the completion calls that result. Timed moves end through the event loop, so those
 * tests wait on a completion counter before looking at the view. One test also renders the view to
 * see whether it is really drawn.
 */
#include "platform/ui/animation/TiltFade.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace {
// Whether any pixel of the widget's picture is painted (not fully transparent).
bool painted(QWidget* widget) {
    QWidget host;
    host.resize(200, 200);
    widget->setParent(&host);
    widget->move(0, 50);
    // setParent() hides a widget, and grab() leaves hidden children out, so it has to be shown
    // again.
    widget->show();
    const QImage picture = host.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The caller's view lives on the stack; still parented here, it would be deleted along with
    // host.
    widget->setParent(nullptr);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0 && picture.pixelColor(x, y) == Qt::red) return true;
    return false;
}
} // namespace

// The menus' tilt-and-fade move: its end states hold, the shown view is plain again, and a newer
// move takes the view over.
class TiltFadeTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void endStatesHold() {
        QWidget view;
        view.resize(100, 40);
        // A plain child widget does not fill its own background, so without this the red that
        // painted() looks for would never be drawn.
        view.setAutoFillBackground(true);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, Qt::red);
        view.setPalette(palette);
        int completions = 0;
        QVERIFY(TiltFade::play(&view, TiltFade::kShown, TiltFade::kTilted, 0.2, QEasingCurve::InQuad,
                               [&completions] { ++completions; }));
        QTRY_COMPARE(completions, 1);
        QCOMPARE(TiltFade::state(&view), TiltFade::kTilted);
        QVERIFY(view.graphicsEffect());
        QVERIFY(!painted(&view)); // faded out

        TiltFade::play(&view, TiltFade::kTilted, TiltFade::kShown, 0.2, QEasingCurve::OutQuad,
                       [&completions] { ++completions; });
        QTRY_COMPARE(completions, 2);
        QCOMPARE(TiltFade::state(&view), TiltFade::kShown);
        QVERIFY(!view.graphicsEffect());
        QVERIFY(painted(&view));
    }

    void newerMoveTakesOver() {
        QWidget view;
        int completions = 0;
        TiltFade::play(&view, TiltFade::kShown, TiltFade::kTilted, 0.4, QEasingCurve::Linear,
                       [&completions] { ++completions; });
        TiltFade::play(&view, TiltFade::kTilted, TiltFade::kShown, 0.1, QEasingCurve::Linear,
                       [&completions] { ++completions; });
        // The older move is the longer, 0.4 s against 0.1 s. Waiting for both completions puts the
        // checks after both ends, where an older move that still applied its own end would have
        // left kTilted.
        QTRY_COMPARE(completions, 2); // the older move still ends, without painting
        QCOMPARE(TiltFade::state(&view), TiltFade::kShown);
        QVERIFY(!view.graphicsEffect());
    }

    void noTimeSetsTheEndAtOnce() {
        QWidget view;
        bool done = false;
        QVERIFY(!TiltFade::play(&view, TiltFade::kShown, TiltFade::kTilted, 0, QEasingCurve::Linear,
                                [&done] { done = true; }));
        // No event loop runs between the call and this check, so the completion must have run
        // inside play(), which returns false here and true for a timed move.
        QVERIFY(done);
        QCOMPARE(TiltFade::state(&view), TiltFade::kTilted);
    }
};

NW_TEST(TiltFadeTest)
#include "TiltFadeTest.moc"
