#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <functional>

class QAbstractAnimation;

// Timed changes of a widget's frame, centre, alpha, background colour and rotation, as pages animate their
// views: every change of one call runs over the same duration, after the same delay, and the
// completion runs once when they have all ended. Durations and delays are seconds counted on the
// platform's timer rate (Timer::milliseconds), so tests run them fast and check the end states.
//
//     Animation::animate(0.25, {Animation::frame(panel, end), Animation::alpha(cover, 0.35)},
//                        [this] { panelDidOpen(); });
//
// - Each animation starts from the value the widget has when it starts (after its delay).
// - A newer animation of the same widget and property takes that property over; the older one
//   leaves it alone from then on but still ends at its time and runs its completion, as on the
//   phone.
// - The animation belongs to `Options::context` (the first change's widget when none is given):
//   when that object is destroyed first, the animation and its completion are dropped.
// - With a duration and delay that come to 0 ms the changes are made at once and the completion
//   runs before animate() returns (and animate() returns nullptr).
//
// Alpha below kNoTouchAlpha also makes the widget and its children take no touches.
// Alpha works through a QGraphicsOpacityEffect on the widget (removed again when the widget is
// back at alpha 1); a widget that already has a graphics effect of another kind keeps it and is
// not faded. The background colour is the widget's palette Window colour with auto-fill on; a
// widget painted by a style sheet does not show it. The rotation is the widget's layer rotation
// (Layer::setRotation, radians, clockwise): like the phone's rotation transform it turns the short
// way round to the new angle, so turning to 2π from π goes on by half a turn and ends upright,
// while turning to 2π from 0 does not move.
class Animation final {
public:
    // Below this alpha a view takes no touches (setAlpha), as the phone's hit test skips it.
    static constexpr qreal kNoTouchAlpha = 0.01;

    enum class Property { Frame, Center, Alpha, BackgroundColor, Rotation };

    struct Change {
        QPointer<QWidget> widget;
        Property property = Property::Frame;
        QVariant to;
    };

    struct Options {
        double delay = 0;
        QEasingCurve curve = QEasingCurve::InOutQuad;
        QObject* context = nullptr;
    };

    static Change frame(QWidget* widget, const QRect& to) { return {widget, Property::Frame, to}; }
    static Change center(QWidget* widget, const QPoint& to) { return {widget, Property::Center, to}; }
    static Change alpha(QWidget* widget, qreal to) { return {widget, Property::Alpha, to}; }
    static Change backgroundColor(QWidget* widget, const QColor& to) {
        return {widget, Property::BackgroundColor, to};
    }
    static Change rotation(QWidget* widget, qreal radians) { return {widget, Property::Rotation, radians}; }

    static QAbstractAnimation* animate(double duration, const QList<Change>& changes,
                                       std::function<void()> completion = {});
    static QAbstractAnimation* animate(double duration, const QList<Change>& changes,
                                       std::function<void()> completion, const Options& options);
    static QAbstractAnimation* animate(double duration, double delay, const QList<Change>& changes,
                                       std::function<void()> completion = {});

    // Ends a running animation at once: every change jumps to its end and the completion runs.
    static void finish(QAbstractAnimation* animation);

    // The values animations work on, read and set at once.
    static QPoint currentCenter(const QWidget* widget);
    static void setCenter(QWidget* widget, const QPoint& center);
    static qreal currentAlpha(const QWidget* widget);
    static void setAlpha(QWidget* widget, qreal alpha);
    static QColor currentBackgroundColor(const QWidget* widget);
    static void setBackgroundColor(QWidget* widget, const QColor& color);
    static qreal currentRotation(const QWidget* widget);
    static void setRotation(QWidget* widget, qreal radians);

    // Sets one change's end value at once.
    static void apply(const Change& change);
};
