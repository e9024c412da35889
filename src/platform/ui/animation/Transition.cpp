/*
 * Covers a view with its old picture, then moves or fades from that to a picture of the changed
 * view. addTo() grabs the old look and creates the cover. The caller's change must come before
 * control returns to the event loop, where begin() grabs the new look and starts the animation.
 * Each animation step repaints the cover, and paintEvent() places both pictures from the
 * animation's value.
 */
#include "platform/ui/animation/Transition.h"

#include "platform/foundation/Timer.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace {

constexpr char kTransitionCoverName[] = "transitionCover";

// Where the moving pictures go: one step of the view's size.
QPointF motionFor(const QString& subtype) {
    if (subtype == QLatin1String(Transition::kSubtypeFromRight)) return {-1, 0};
    if (subtype == QLatin1String(Transition::kSubtypeFromTop)) return {0, 1};
    if (subtype == QLatin1String(Transition::kSubtypeFromBottom)) return {0, -1};
    return {1, 0};
}

class TransitionCover final : public QWidget {
public:
    TransitionCover(QWidget* view, const Transition& transition, QPixmap before, int ms)
        : QWidget(view)
        , m_transition(transition)
        , m_before(std::move(before))
        , m_ms(ms) {
        setObjectName(QLatin1String(kTransitionCoverName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(view->rect());
        show();
        raise();
        // The caller makes its change after adding the transition; the new picture is taken once
        // that is done.
        QTimer::singleShot(0, this, [this] { begin(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Until begin() has run, the old picture hides the change being made underneath.
        if (!m_animation) {
            painter.drawPixmap(0, 0, m_before);
            return;
        }
        const qreal done = m_animation->currentValue().toReal();
        const QPointF step(motionFor(m_transition.subtype).x() * width(),
                           motionFor(m_transition.subtype).y() * height());
        const QString& type = m_transition.type;
        // At width 320, fromRight and done 0.25, step is (-320, 0): the old picture stands at -80
        // and the new one at 240, edge to edge.
        if (type == QLatin1String(Transition::kTypePush)) {
            painter.drawPixmap(step * done, m_before);
            painter.drawPixmap(-step * (1 - done), m_after);
        } else if (type == QLatin1String(Transition::kTypeMoveIn)) {
            painter.drawPixmap(0, 0, m_before);
            painter.drawPixmap(-step * (1 - done), m_after);
        } else if (type == QLatin1String(Transition::kTypeReveal)) {
            painter.drawPixmap(0, 0, m_after);
            painter.drawPixmap(step * done, m_before);
        } else {
            painter.drawPixmap(0, 0, m_after);
            painter.setOpacity(1 - done);
            painter.drawPixmap(0, 0, m_before);
        }
    }

private:
    void begin() {
        // The cover is a child of the view, so it must be hidden or grab() would paint it into the
        // new picture.
        hide();
        m_after = parentWidget()->grab();
        show();
        raise();
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setDuration(m_ms);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(m_animation, &QAbstractAnimation::finished, this, &QObject::deleteLater);
        m_animation->start();
    }

    Transition m_transition;
    QPixmap m_before;
    QPixmap m_after;
    int m_ms;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace

void Transition::addTo(QWidget* view) const {
    if (!view) return;
    // Earlier covers go before the grab below, so the old picture shows the view itself. This also
    // comes before the duration check: a transition of 0 ms still ends a running one. Deleting a
    // cover cancels its pending begin() and its animation.
    for (QWidget* earlier :
         view->findChildren<QWidget*>(QLatin1String(kTransitionCoverName), Qt::FindDirectChildrenOnly))
        delete earlier;
    const int ms = Timer::milliseconds(duration);
    if (ms <= 0) return;
    new TransitionCover(view, *this, view->grab(), ms);
}
