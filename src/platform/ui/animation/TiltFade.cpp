/*
 * Turns, scales, shifts and fades a widget's picture between two states, leaving its geometry
 * alone. play() runs a progress value from 0 to 1, between() blends the states for it, and a
 * graphics effect on the view paints the result. A property on the view names the newest
 * animation; an overtaken one runs on without painting. At the end settle() removes the effect for
 * the shown state or leaves it holding the final one, which state() reads back.
 */
#include "platform/ui/animation/TiltFade.h"

#include "platform/foundation/Timer.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPointer>
#include <QTransform>
#include <QVariantAnimation>
#include <QWidget>
#include <QtMath>
#include <cmath>

namespace {

constexpr double kEyeDistance = 500; // the perspective's 1 / 0.002

// Not clamped: a curve that overshoots to t = 1.1 takes 0 to 90 on to 99.
double mix(double from, double to, double t) {
    return from + (to - from) * t;
}

TiltFade::State between(const TiltFade::State& from, const TiltFade::State& to, double t) {
    return {mix(from.degrees, to.degrees, t), mix(from.scale, to.scale, t),
            mix(from.translateY, to.translateY, t), mix(from.opacity, to.opacity, t)};
}

class TiltFadeEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    TiltFade::State state;

    void setState(const TiltFade::State& now) {
        state = now;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        if (state.opacity <= 0) return;
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
        const QPointF centre = bounds.center();
        // A point at height y from the centre is divided by 1 - y * sin / 500. At 30 degrees, y =
        // 100 gives 0.9, so the lower part grows by 1.11 and lands at 96; y = -100 gives 1.1 and
        // shrinks.
        const double radians = qDegreesToRadians(state.degrees);
        // Row-vector projective matrix of a turn about the x axis seen from kEyeDistance.
        const QTransform turn(1, 0, 0, 0, std::cos(radians), -std::sin(radians) / kEyeDistance, 0, 0, 1);
        // The steps apply in the order written: centre to the origin, scale, turn, then back.
        // translateY comes after the turn, so perspective does not distort the shift.
        QTransform transform = QTransform::fromTranslate(-centre.x(), -centre.y());
        transform *= QTransform::fromScale(state.scale, state.scale);
        transform *= turn;
        transform *= QTransform::fromTranslate(centre.x(), centre.y() + state.translateY);
        painter->save();
        painter->setOpacity(painter->opacity() * state.opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setWorldTransform(transform, true);
        painter->drawPixmap(offset, picture);
        painter->restore();
    }
};

TiltFadeEffect* effectOf(const QWidget* view) {
    // The effect class has no Q_OBJECT, so qobject_cast could not pick it out.
    return view ? dynamic_cast<TiltFadeEffect*>(view->graphicsEffect()) : nullptr;
}

constexpr char kOwner[] = "nw_tiltFadeOwner";

bool owns(const QWidget* view, const QObject* animation) {
    return view && view->property(kOwner).value<QObject*>() == animation;
}

// Paints the view in `state` (an effect of another kind stays and is not tilted).
void paintIn(QWidget* view, const TiltFade::State& state) {
    TiltFadeEffect* effect = effectOf(view);
    if (!effect) {
        if (view->graphicsEffect()) return;
        effect = new TiltFadeEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setState(state);
}

// The end state: the plain view when shown, else the effect holding the state.
void settle(QWidget* view, const TiltFade::State& state) {
    // Clearing the owner silences an animation still running, which would otherwise paint over an
    // end state set at once.
    view->setProperty(kOwner, QVariant::fromValue<QObject*>(nullptr));
    if (state == TiltFade::kShown) {
        if (effectOf(view)) view->setGraphicsEffect(nullptr);
        return;
    }
    paintIn(view, state);
}

} // namespace

QAbstractAnimation* TiltFade::play(QWidget* view, const State& from, const State& to, double seconds,
                                   const QEasingCurve& curve, std::function<void()> completion) {
    // Without a view the completion is not run.
    if (!view) return nullptr;
    const int ms = Timer::milliseconds(seconds);
    if (ms <= 0) {
        settle(view, to);
        if (completion) completion();
        return nullptr;
    }
    auto* animation = new QVariantAnimation(view);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // From here on an earlier animation of this view fails owns() and stops painting.
    view->setProperty(kOwner, QVariant::fromValue<QObject*>(animation));
    paintIn(view, from);
    const QPointer<QWidget> target(view);
    QObject::connect(animation, &QVariantAnimation::valueChanged, view,
                     [target, animation, from, to](const QVariant& t) {
                         if (owns(target, animation)) paintIn(target, between(from, to, t.toDouble()));
                     });
    // Qt emits finished at the natural end, not on an early stop(), which therefore neither
    // settles the view nor runs the completion.
    QObject::connect(animation, &QAbstractAnimation::finished, view, [target, animation, to, completion] {
        if (owns(target, animation)) settle(target, to);
        // Outside the ownership check, so an overtaken animation still reports its end.
        if (completion) completion();
    });
    // The animation deletes itself once stopped, so a caller must not keep the returned pointer
    // beyond that.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

// During a play this is the blended state last painted, not the target.
TiltFade::State TiltFade::state(const QWidget* view) {
    const TiltFadeEffect* effect = effectOf(view);
    return effect ? effect->state : kShown;
}
