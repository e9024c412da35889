#include "platform/ui/animation/Animation.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/views/Layer.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QtMath>
#include <cmath>
#include <utility>

namespace {

// One property of one widget moving from its value at the start to `to`. QPropertyAnimation
// would stop the whole group of an older animation of the same property (dropping its
// completion), so the taking-over is done here: the newest animation of a (widget, property)
// writes it, older ones run on without writing.
class WidgetAnimation final : public QVariantAnimation {
public:
    WidgetAnimation(const Animation::Change& change, int ms, const QEasingCurve& curve, QObject* parent)
        : QVariantAnimation(parent)
        , m_change(change) {
        setDuration(ms);
        setEasingCurve(curve);
        setEndValue(change.to);
    }
    ~WidgetAnimation() override {
        auto it = owners().find(key());
        if (it != owners().end() && it.value() == this) owners().erase(it);
    }

protected:
    void updateState(State newState, State oldState) override {
        if (newState == Running && oldState == Stopped) {
            if (m_change.widget) {
                const QVariant start = currentValueOf(m_change);
                setStartValue(start);
                if (m_change.property == Animation::Property::Rotation)
                    setEndValue(shortTurnTo(start.toReal(), m_change.to.toReal()));
            }
            owners().insert(key(), this);
        }
        QVariantAnimation::updateState(newState, oldState);
    }

    // A frame moves by its position and size, each rounded on its own: Qt's own steps of a QRect
    // round its edges, which narrows a view that only slides (from x -125 to 0, say) by a pixel on
    // the way, and a page laid out by its width would lay itself out anew for it.
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override {
        if (m_change.property != Animation::Property::Frame)
            return QVariantAnimation::interpolated(from, to, progress);
        const QRect a = from.toRect();
        const QRect b = to.toRect();
        const auto step = [progress](int start, int end) { return qRound(start + (end - start) * progress); };
        return QRect(step(a.x(), b.x()), step(a.y(), b.y()), step(a.width(), b.width()),
                     step(a.height(), b.height()));
    }

    void updateCurrentValue(const QVariant& value) override {
        if (!m_change.widget || owners().value(key()) != this) return;
        Animation::Change now = m_change;
        now.to = value;
        Animation::apply(now);
    }

private:
    using Key = QPair<QWidget*, int>;
    static QHash<Key, WidgetAnimation*>& owners() {
        static QHash<Key, WidgetAnimation*> map;
        return map;
    }
    Key key() const { return {m_change.widget.data(), int(m_change.property)}; }

    // The angle equal to `to` (give or take whole turns) that lies within half a turn of `from`.
    static qreal shortTurnTo(qreal from, qreal to) {
        constexpr qreal kTurn = 2 * M_PI;
        qreal end = to - kTurn * std::floor((to - from) / kTurn); // in [from, from + 2π)
        if (end - from > M_PI) end -= kTurn;
        return end;
    }

    static QVariant currentValueOf(const Animation::Change& change) {
        switch (change.property) {
        case Animation::Property::Frame:
            return change.widget->geometry();
        case Animation::Property::Center:
            return Animation::currentCenter(change.widget);
        case Animation::Property::Alpha:
            return Animation::currentAlpha(change.widget);
        case Animation::Property::BackgroundColor:
            return Animation::currentBackgroundColor(change.widget);
        case Animation::Property::Rotation:
            return Animation::currentRotation(change.widget);
        }
        return {};
    }

    Animation::Change m_change;
};

// The outer group of one animate() call. Its completion runs once, when the group stops (at its
// end, or stopped early); destroying the group with its context drops the completion (Qt reports
// a running animation as stopped while it is destroyed, which must not count).
class AnimationSequence final : public QSequentialAnimationGroup {
public:
    AnimationSequence(QObject* parent, std::function<void()> completion)
        : QSequentialAnimationGroup(parent)
        , m_completion(std::move(completion)) {
        connect(this, &QAbstractAnimation::stateChanged, this, [this](State state) {
            if (state != Stopped || m_done) return;
            m_done = true;
            deleteLater();
            if (m_completion) std::exchange(m_completion, nullptr)();
        });
    }
    ~AnimationSequence() override { disconnect(this, &QAbstractAnimation::stateChanged, this, nullptr); }

private:
    std::function<void()> m_completion;
    bool m_done = false;
};

} // namespace

QAbstractAnimation* Animation::animate(double duration, const QList<Change>& changes,
                                       std::function<void()> completion, const Options& options) {
    const int ms = Timer::milliseconds(duration);
    const int delayMs = Timer::milliseconds(options.delay);
    if (ms <= 0 && delayMs <= 0) {
        for (const Change& change : changes)
            apply(change);
        if (completion) completion();
        return nullptr;
    }
    QObject* context = options.context;
    for (const Change& change : changes) {
        if (context) break;
        context = change.widget;
    }
    auto* sequence = new AnimationSequence(context, std::move(completion));
    if (delayMs > 0) sequence->addPause(delayMs);
    auto* group = new QParallelAnimationGroup;
    for (const Change& change : changes)
        if (change.widget) group->addAnimation(new WidgetAnimation(change, ms, options.curve, group));
    if (group->animationCount() == 0) group->addAnimation(new QPauseAnimation(ms, group));
    sequence->addAnimation(group);
    sequence->start();
    return sequence;
}

QAbstractAnimation* Animation::animate(double duration, const QList<Change>& changes,
                                       std::function<void()> completion) {
    return animate(duration, changes, std::move(completion), Options());
}

QAbstractAnimation* Animation::animate(double duration, double delay, const QList<Change>& changes,
                                       std::function<void()> completion) {
    Options options;
    options.delay = delay;
    return animate(duration, changes, std::move(completion), options);
}

void Animation::finish(QAbstractAnimation* animation) {
    if (!animation || animation->state() == QAbstractAnimation::Stopped) return;
    if (animation->state() == QAbstractAnimation::Paused) animation->resume();
    animation->setCurrentTime(animation->totalDuration());
}

QPoint Animation::currentCenter(const QWidget* widget) {
    if (!widget) return {};
    return widget->pos() + QPoint(widget->width() / 2, widget->height() / 2);
}

void Animation::setCenter(QWidget* widget, const QPoint& center) {
    if (widget) widget->move(center - QPoint(widget->width() / 2, widget->height() / 2));
}

qreal Animation::currentAlpha(const QWidget* widget) {
    if (!widget) return 1.0;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void Animation::setAlpha(QWidget* widget, qreal alpha) {
    if (!widget) return;
    alpha = qBound(0.0, alpha, 1.0);
    // As on the phone, a view (and what it holds) all but transparent takes no touches: they go
    // to what lies under it. The mark keeps a view made transparent for touches by its page as it is.
    const char* kAlphaHidden = "nw_alphaTakesNoTouches";
    if (alpha < kNoTouchAlpha) {
        if (!widget->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            widget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            widget->setProperty(kAlphaHidden, true);
        }
    } else if (widget->property(kAlphaHidden).toBool()) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        widget->setProperty(kAlphaHidden, QVariant());
    }
    QGraphicsEffect* existing = widget->graphicsEffect();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(existing);
    if (existing && !effect) return; // another effect of the page's own: leave it
    if (qFuzzyCompare(alpha, 1.0)) {
        if (effect) widget->setGraphicsEffect(nullptr); // deletes it
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

QColor Animation::currentBackgroundColor(const QWidget* widget) {
    if (!widget || !widget->autoFillBackground()) return QColor(Qt::transparent);
    return widget->palette().color(QPalette::Window);
}

void Animation::setBackgroundColor(QWidget* widget, const QColor& color) {
    if (!widget) return;
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

qreal Animation::currentRotation(const QWidget* widget) {
    const Layer* layer = Layer::existing(widget);
    return layer ? layer->rotation() : 0;
}

void Animation::setRotation(QWidget* widget, qreal radians) {
    if (widget) Layer::of(widget)->setRotation(radians);
}

void Animation::apply(const Change& change) {
    QWidget* widget = change.widget;
    if (!widget) return;
    switch (change.property) {
    case Property::Frame:
        widget->setGeometry(change.to.toRect());
        break;
    case Property::Center:
        setCenter(widget, change.to.toPoint());
        break;
    case Property::Alpha:
        setAlpha(widget, change.to.toReal());
        break;
    case Property::BackgroundColor:
        setBackgroundColor(widget, change.to.value<QColor>());
        break;
    case Property::Rotation:
        setRotation(widget, change.to.toReal());
        break;
    }
}
