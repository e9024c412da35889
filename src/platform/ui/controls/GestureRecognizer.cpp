#include "platform/ui/controls/GestureRecognizer.h"

#include "platform/foundation/Timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {
// Every live recogniser, to settle which ones may own the same touches.
std::vector<GestureRecognizer*>& all() {
    static std::vector<GestureRecognizer*> list;
    return list;
}

// Set while a touch is taken from a widget (cancelTouch): the "touch ended elsewhere" it sends is
// no recogniser's to take for the finger's.
bool g_sendingTouchEnd = false;

// A control that takes a tap as its own: a button, or a text field or text view that can be
// edited (its tap starts editing, or places the cursor).
bool takesItsTap(const QWidget* touched) {
    if (qobject_cast<const QAbstractButton*>(touched)) return true;
    for (const QWidget* widget = touched; widget; widget = widget->parentWidget()) {
        if (auto* field = qobject_cast<const QLineEdit*>(widget)) return !field->isReadOnly();
        if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
        if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) return !text->isReadOnly();
        if (widget != touched) break; // a text view's viewport is its child: one step up at most
    }
    return false;
}
} // namespace

// One filter for every recogniser: each finger event is offered to all of them once (not once
// per widget it bubbles through), and it is taken from the widgets when any recogniser takes it.
class GestureDispatcher final : public QObject {
public:
    GestureDispatcher()
        : QObject(qApp) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        if (g_sendingTouchEnd || !watched->isWidgetType()) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* receiver = static_cast<QWidget*>(watched);
        if (type == QEvent::MouseButtonDblClick) {
            // Qt hands a widget the second press of a quick double tap as a double click: the
            // finger came down all the same. One that follows its own press is that press again.
            if (m_lastType == QEvent::MouseButtonPress && mouse->timestamp() == m_lastTime)
                return m_lastConsumed;
            type = QEvent::MouseButtonPress;
        }
        // An event a widget ignores goes on to its parent as a copy: the same finger event again.
        const bool again = type == m_lastType && mouse->timestamp() == m_lastTime &&
                           mouse->globalPosition() == m_lastGlobal && m_lastReceiver &&
                           receiver->isAncestorOf(m_lastReceiver);
        if (again) {
            m_lastReceiver = receiver;
            return m_lastConsumed;
        }
        m_lastType = type;
        m_lastTime = mouse->timestamp();
        m_lastGlobal = mouse->globalPosition();
        m_lastReceiver = receiver;
        bool consumed = false;
        const std::vector<GestureRecognizer*> recognizers = all();
        for (GestureRecognizer* r : recognizers) {
            if (std::find(all().begin(), all().end(), r) == all().end()) continue; // gone meanwhile
            consumed = r->handle(receiver, type, mouse->button(), mouse->globalPosition()) || consumed;
        }
        m_lastConsumed = consumed;
        return consumed;
    }

private:
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTime = 0;
    QPointF m_lastGlobal;
    QPointer<QWidget> m_lastReceiver;
    bool m_lastConsumed = false;
};

GestureRecognizer::GestureRecognizer(QWidget* view, Action action)
    : QObject(view)
    , m_view(view)
    , m_action(std::move(action)) {
    // One dispatcher for the application, owned by it.
    static QPointer<GestureDispatcher> dispatcher;
    if (!dispatcher) dispatcher = new GestureDispatcher;
    all().push_back(this);
}

GestureRecognizer::~GestureRecognizer() {
    std::erase(all(), this);
}

void GestureRecognizer::setView(QWidget* view) {
    if (view == m_view) return;
    m_tracking = false;
    finish();
    m_view = view;
    setParent(view);
}

void GestureRecognizer::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled && (m_state == Began || m_state == Changed)) {
        setState(Cancelled);
        finish();
    }
}

QPointF GestureRecognizer::locationInView(const QWidget* widget) const {
    if (!widget) return m_globalPos;
    return widget->mapFromGlobal(m_globalPos);
}

bool GestureRecognizer::tracks(QObject* target) const {
    if (!m_view || !target || !target->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(target);
    return widget == m_view || m_view->isAncestorOf(widget);
}

bool GestureRecognizer::handle(QWidget* receiver, QEvent::Type type, Qt::MouseButton button, QPointF global) {
    if (!m_enabled || !m_view || !m_view->isVisible()) return false;
    if (type == QEvent::MouseButtonPress) {
        if (button != Qt::LeftButton || !tracks(receiver)) return false;
        if (shouldReceiveTouch && !shouldReceiveTouch(receiver, m_view->mapFromGlobal(global))) return false;
        m_tracking = true;
        m_touched = receiver;
        m_globalPos = global;
        if (m_state != Possible) {
            m_state = Possible;
            reset();
        }
        touchBegan(global);
        return false;
    }
    if (!m_tracking) return false;
    m_globalPos = global;
    const bool active = m_state == Began || m_state == Changed;
    if (type == QEvent::MouseMove) {
        touchMoved(global);
        return m_cancelsTouchesInView && (active || m_state == Began || m_state == Changed);
    }
    m_tracking = false;
    touchEnded(global);
    const bool consumed = m_cancelsTouchesInView && (active || m_state == Ended);
    if (m_state == Ended || m_state == Failed || m_state == Cancelled) finish();
    return consumed;
}

bool GestureRecognizer::mayRecognize() {
    for (GestureRecognizer* other : all()) {
        if (other == this || (other->m_state != Began && other->m_state != Changed)) continue;
        const bool together =
            (shouldRecognizeSimultaneously && shouldRecognizeSimultaneously(other)) ||
            (other->shouldRecognizeSimultaneously && other->shouldRecognizeSimultaneously(this));
        if (!together) {
            fail();
            return false;
        }
    }
    return true;
}

bool GestureRecognizer::begin() {
    if (shouldBegin && !shouldBegin(this)) {
        fail();
        return false;
    }
    if (!mayRecognize()) return false;
    if (m_cancelsTouchesInView) cancelTouchInView();
    setState(Began);
    return true;
}

void GestureRecognizer::change() {
    setState(Changed);
}

void GestureRecognizer::end() {
    setState(Ended);
}

void GestureRecognizer::fail() {
    const bool was = m_state == Failed;
    m_state = Failed;
    if (!was) Q_EMIT failed();
}

void GestureRecognizer::requireGestureRecognizerToFail(GestureRecognizer* other) {
    m_requiredToFail = other;
}

bool GestureRecognizer::mayStillRecognize() const {
    return m_enabled && (m_tracking || m_state == Began || m_state == Changed);
}

void GestureRecognizer::setState(State state) {
    m_state = state;
    if (state == Began || state == Ended) Q_EMIT recognized();
    if (m_action && state != Failed && state != Possible) {
        QPointer<GestureRecognizer> self(this);
        m_action(this);
        if (!self) return;
    }
}

void GestureRecognizer::cancelTouchInView() {
    if (m_touched) cancelTouch(m_touched);
}

void GestureRecognizer::cancelTouch(QWidget* widget) {
    if (!widget) return;
    const QPointF outside(-10000, -10000);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, widget->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    const bool before = g_sendingTouchEnd;
    g_sendingTouchEnd = true;
    QApplication::sendEvent(widget, &release);
    g_sendingTouchEnd = before;
}

bool GestureRecognizer::isTakingTouch() {
    return g_sendingTouchEnd;
}

void GestureRecognizer::finish() {
    m_state = Possible;
    m_touched = nullptr;
    reset();
}

QPointF PanGestureRecognizer::translationInView(const QWidget*) const {
    return m_last - m_start;
}

void PanGestureRecognizer::setTranslation(QPointF translation, const QWidget*) {
    m_start = m_last - translation;
}

void PanGestureRecognizer::touchBegan(QPointF globalPos) {
    m_start = m_last = globalPos;
    m_velocity = {};
    m_clock.start();
}

void PanGestureRecognizer::touchMoved(QPointF globalPos) {
    const qint64 ms = qMax<qint64>(1, m_clock.restart());
    m_velocity = (globalPos - m_last) * (1000.0 / ms);
    m_last = globalPos;
    if (state() == Possible) {
        const QPointF moved = globalPos - m_start;
        if (qAbs(moved.x()) < kHysteresis && qAbs(moved.y()) < kHysteresis) return;
        begin();
        return;
    }
    if (state() == Began || state() == Changed) change();
}

void PanGestureRecognizer::touchEnded(QPointF globalPos) {
    m_last = globalPos;
    if (state() == Began || state() == Changed) end();
}

void TapGestureRecognizer::touchBegan(QPointF globalPos) {
    m_down = globalPos;
    m_othersRecognized = false;
}

void TapGestureRecognizer::touchMoved(QPointF globalPos) {
    const QPointF moved = globalPos - m_down;
    if (qAbs(moved.x()) > PanGestureRecognizer::kHysteresis ||
        qAbs(moved.y()) > PanGestureRecognizer::kHysteresis) {
        fail();
        m_taps = 0;
    }
}

void TapGestureRecognizer::touchEnded(QPointF) {
    if (state() == Failed) return;
    if (++m_taps < m_tapsRequired) {
        // The next tap must follow soon, or the gesture has failed.
        delete m_interval;
        m_interval = Timer::scheduledTimer(kTapInterval, false, this, [this] { tapIntervalPassed(); });
        return;
    }
    delete m_interval;
    m_taps = 0;
    // A tap is one event, at the end of the last touch. A tap on a button is the button's, and one
    // on a text field or text view that can be edited is the field's (a tap that ends editing
    // never ends the editing the tap itself began).
    if (takesItsTap(touchedWidget()) || (shouldBegin && !shouldBegin(this)) || m_othersRecognized) {
        fail();
        return;
    }
    GestureRecognizer* other = requiredToFail();
    if (other && other->mayStillRecognize()) {
        if (!m_waiting) {
            m_waiting = true;
            m_waitForFailure =
                connect(other, &GestureRecognizer::failed, this, &TapGestureRecognizer::recognize);
            m_waitForRecognition = connect(other, &GestureRecognizer::recognized, this, [this] {
                stopWaiting();
                m_othersRecognized = true;
            });
        }
        return;
    }
    recognize();
}

void TapGestureRecognizer::recognize() {
    if (m_waiting) {
        stopWaiting();
        if (!isEnabled()) return;
        // Recognised after the touch ended: a fresh tap of its own.
        finish();
    }
    if (!mayRecognize()) return;
    end();
}

void TapGestureRecognizer::stopWaiting() {
    m_waiting = false;
    disconnect(m_waitForFailure);
    disconnect(m_waitForRecognition);
}

void TapGestureRecognizer::tapIntervalPassed() {
    m_taps = 0;
    if (state() == Possible) fail();
}

bool TapGestureRecognizer::mayStillRecognize() const {
    return GestureRecognizer::mayStillRecognize() || (isEnabled() && m_taps > 0 && state() == Possible);
}

void TapGestureRecognizer::reset() {
    if (state() == Failed) m_taps = 0;
}

PinchGestureRecognizer::PinchGestureRecognizer(QWidget* view, Action action)
    : GestureRecognizer(view, std::move(action)) {
    qApp->installEventFilter(this);
}

bool PinchGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::NativeGesture || !isEnabled() || !tracks(watched) || !view()->isVisible())
        return false;
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    m_globalPos = gesture->globalPosition();
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        finish();
        m_scale = 1;
        return begin();
    case Qt::ZoomNativeGesture:
        if (state() == Possible) {
            m_scale = 1;
            if (!begin()) return false;
        }
        if (state() != Began && state() != Changed) return false;
        m_scale *= 1 + gesture->value();
        change();
        return true;
    case Qt::EndNativeGesture:
        if (state() != Began && state() != Changed) return false;
        end();
        finish();
        return true;
    default:
        return false;
    }
}
