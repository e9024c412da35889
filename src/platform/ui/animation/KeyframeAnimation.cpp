#include "platform/ui/animation/KeyframeAnimation.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Layer.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <QtMath>
#include <utility>

namespace {

// One flight. It belongs to the view, so it goes with it; the newest flight of a view is the one
// on record, and a newer one interrupts it.
class PathFlight final : public QVariantAnimation {
public:
    PathFlight(QWidget* view, QPainterPath path, KeyframeAnimation::RotationMode rotationMode,
               KeyframeAnimation::Completion completion, int ms)
        : QVariantAnimation(view)
        , m_view(view)
        , m_key(view)
        , m_path(std::move(path))
        , m_rotationMode(rotationMode)
        , m_completion(std::move(completion)) {
        setStartValue(0.0);
        setEndValue(1.0);
        setDuration(ms);
        view->installEventFilter(this);
        // Emitted before the view's children (this flight) go.
        connect(view, &QObject::destroyed, this, [this] { interrupt(); });
        PathFlight* earlier = flights().value(m_key);
        flights().insert(m_key, this);
        if (earlier) earlier->interrupt();
    }

    ~PathFlight() override {
        auto it = flights().find(m_key);
        if (it != flights().end() && it.value() == this) flights().erase(it);
        // Deleted with its view before it heard of it: an interruption all the same.
        if (!m_done) {
            m_done = true;
            if (m_completion) std::exchange(m_completion, nullptr)(false);
        }
    }

    static void interruptFlightOf(QWidget* view) {
        if (PathFlight* flight = flights().value(view)) flight->interrupt();
    }

    // Puts the view where the flight is at `percent` of the path's length.
    static void place(QWidget* view, const QPainterPath& path, KeyframeAnimation::RotationMode rotationMode,
                      qreal percent) {
        if (!view || path.elementCount() == 0) return;
        percent = qBound<qreal>(0, percent, 1);
        Animation::setCenter(view, path.pointAtPercent(percent).toPoint());
        // The path's angle counts counter-clockwise on screen; the layer's rotation clockwise.
        if (rotationMode == KeyframeAnimation::RotationMode::Auto)
            Layer::of(view)->setRotation(-qDegreesToRadians(path.angleAtPercent(percent)));
    }

protected:
    void updateCurrentValue(const QVariant& value) override {
        if (!m_done) place(m_view, m_path, m_rotationMode, value.toReal());
    }

    void updateState(State newState, State oldState) override {
        QVariantAnimation::updateState(newState, oldState);
        if (newState == Stopped && !m_done) end(currentTime() >= duration());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view && event->type() == QEvent::ParentChange) interrupt();
        return false;
    }

private:
    static QHash<QWidget*, PathFlight*>& flights() {
        static QHash<QWidget*, PathFlight*> map;
        return map;
    }

    void interrupt() {
        if (m_done) return;
        end(false);
        stop();
    }

    void end(bool finished) {
        m_done = true;
        if (m_view) m_view->removeEventFilter(this);
        deleteLater();
        if (m_completion) std::exchange(m_completion, nullptr)(finished);
    }

    QPointer<QWidget> m_view;
    QWidget* m_key; // the view's address, for the record of flights
    QPainterPath m_path;
    KeyframeAnimation::RotationMode m_rotationMode;
    KeyframeAnimation::Completion m_completion;
    bool m_done = false;
};

} // namespace

QAbstractAnimation* KeyframeAnimation::animateAlongPath(QWidget* view, const QPainterPath& path,
                                                        double duration, RotationMode rotationMode,
                                                        Completion completion, const QEasingCurve& pacing) {
    if (!view) {
        if (completion) completion(false);
        return nullptr;
    }
    const int ms = Timer::milliseconds(duration);
    if (ms <= 0) {
        PathFlight::interruptFlightOf(view);
        PathFlight::place(view, path, rotationMode, 1);
        if (completion) completion(true);
        return nullptr;
    }
    auto* flight = new PathFlight(view, path, rotationMode, std::move(completion), ms);
    flight->setEasingCurve(pacing);
    flight->start();
    return flight;
}
