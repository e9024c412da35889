#pragma once

#include <QEasingCurve>
#include <QPainterPath>
#include <functional>

class QAbstractAnimation;
class QWidget;

// A view flown along a path, as the phone's key-frame animation of a layer's position along a
// path: the view's centre follows the path (points in the coordinates of the view's parent) evenly
// along its length over the duration (seconds on the platform's timer rate, Timer::milliseconds).
// With RotationMode::Auto the view also turns with the path's direction (Layer::setRotation: the
// angle of the path's tangent, clockwise from the x axis).
//
// The view stays where the flight ends, turned as at its end. The completion runs once with
// `finished`: true when the flight reached its end, false when it was interrupted: the view was
// destroyed or taken from its parent (or given another), a newer flight of the same view began,
// or the animation was stopped. An interrupted view stays where it was.
//
// The pacing spreads the flight over the duration: linear (evenly along the path) unless a curve
// is given, e.g. QEasingCurve::OutQuad for the phone's ease-out.
//
// A duration that comes to 0 ms puts the view at the end at once and runs the completion (finished)
// before animate() returns nullptr.
class KeyframeAnimation final {
public:
    enum class RotationMode { None, Auto };
    using Completion = std::function<void(bool finished)>;

    static QAbstractAnimation* animateAlongPath(QWidget* view, const QPainterPath& path, double duration,
                                                RotationMode rotationMode, Completion completion = {},
                                                const QEasingCurve& pacing = QEasingCurve::Linear);
};
