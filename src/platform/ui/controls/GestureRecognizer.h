#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <functional>

class QMouseEvent;
class QWidget;

// Touch gestures on any widget, seen the way the phone's recognisers see them: a recogniser on a
// view also sees the touches that land on the view's subviews. A finger is the left mouse button.
//
// Once a recogniser has begun, the touches it consumes no longer reach the widget underneath
// (that widget gets a release outside itself, so a pressed button does not fire), unless it was
// told not to cancel touches in its view: then it only watches them, and the widgets (a scroll view
// under a pan that follows its drags, say) go on as if it were not there. When two recognisers
// want the same touches, the one that begins first wins unless either delegate allows recognising
// both at once.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum State { Possible, Began, Changed, Ended, Cancelled, Failed };

    using Action = std::function<void(GestureRecognizer*)>;

    GestureRecognizer(QWidget* view, Action action);
    ~GestureRecognizer() override;

    QWidget* view() const { return m_view; }
    // Moves the recogniser to another view, which then owns it (as adding a recogniser to a view
    // takes it from the one it was on); a touch it was following is forgotten.
    void setView(QWidget* view);
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The finger's position in `widget`'s coordinates (the window's when null).
    QPointF locationInView(const QWidget* widget) const;

    // True (the default): the touches of a recognised gesture are taken from the widgets.
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    // Delegate questions. shouldReceiveTouch gets the widget under the finger and the position in
    // view(); returning false leaves that touch alone. shouldBegin is asked when the gesture is
    // about to begin (a pan's translation is known then); returning false makes it fail, leaving
    // the rest of the touch to the widgets.
    std::function<bool(QWidget* touched, QPointF position)> shouldReceiveTouch;
    std::function<bool(GestureRecognizer* recognizer)> shouldBegin;
    std::function<bool(GestureRecognizer* other)> shouldRecognizeSimultaneously;

    // This recogniser recognises only once `other` has failed: until then a gesture it made out
    // waits, and it is dropped when `other` recognises its own (a one-tap recogniser that waits
    // for a two-tap one never fires on a double tap).
    void requireGestureRecognizerToFail(GestureRecognizer* other);
    // Whether the touches so far may still make this gesture out.
    virtual bool mayStillRecognize() const;

    // Takes the touch from the widget that holds it: the widget sees the finger lift far away from
    // it (a pressed button goes up without a click, a list stops following the finger, a press on a
    // row makes no tap), and no recogniser takes that for the finger lifting: the finger is still
    // down, on whatever took the touch over.
    static void cancelTouch(QWidget* widget);
    // True while cancelTouch() sends its release: a widget that reads the finger's path from its
    // press to its release (a swipe) takes that release for no lift of the finger's.
    static bool isTakingTouch();

Q_SIGNALS:
    void failed();
    void recognized(); // began (continuous gestures) or ended (taps)

protected:
    // Subclasses decide from the finger's moves; the base handles delivery and arbitration.
    virtual void touchBegan(QPointF globalPos) = 0;
    virtual void touchMoved(QPointF globalPos) = 0;
    virtual void touchEnded(QPointF globalPos) = 0;
    virtual void reset() {}
    // Recognising waits while the recogniser this one requires to fail may still recognise; false
    // when it has just recognised instead.
    GestureRecognizer* requiredToFail() const { return m_requiredToFail; }

    // False (and Failed) when another recogniser holds the touches and neither allows both.
    bool mayRecognize();
    // Moves to Began when it may, takes the touch from the widget under it, calls the action.
    bool begin();
    void change();
    void end();
    void fail();

    QWidget* touchedWidget() const { return m_touched; }
    // Whether `target` is the view or inside it.
    bool tracks(QObject* target) const;
    // Back to Possible, ready for the next touch.
    void finish();

    QPointF m_globalPos;

private:
    friend class GestureDispatcher;
    // One finger event; true when this recogniser takes it from the widgets.
    bool handle(QWidget* receiver, QEvent::Type type, Qt::MouseButton button, QPointF global);
    void cancelTouchInView();
    void setState(State state);

    QPointer<QWidget> m_view;
    Action m_action;
    State m_state = Possible;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_tracking = false;
    QPointer<QWidget> m_touched;
    QPointer<GestureRecognizer> m_requiredToFail;
};

class PanGestureRecognizer final : public GestureRecognizer {
    Q_OBJECT
public:
    // How far (points) the finger moves before a pan begins.
    static constexpr qreal kHysteresis = 10;

    using GestureRecognizer::GestureRecognizer;

    // Movement since the pan began, in `widget`'s coordinate scale (points; all views share it).
    QPointF translationInView(const QWidget* widget) const;
    void setTranslation(QPointF translation, const QWidget* widget);

protected:
    void touchBegan(QPointF globalPos) override;
    void touchMoved(QPointF globalPos) override;
    void touchEnded(QPointF globalPos) override;

private:
    QPointF m_start;
    QPointF m_last;
    QPointF m_velocity;
    QElapsedTimer m_clock;
};

// A tap: recognised as the finger lifts. A tap on a button is the button's, and a tap on a text
// field or text view that can be edited is the field's: neither is recognised (so a tap that ends
// editing, on a form's background, never ends the editing that a tap on the field begins).
class TapGestureRecognizer final : public GestureRecognizer {
    Q_OBJECT
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = qMax(1, taps); }

    // The taps of a multi-tap gesture follow each other within this time (seconds, Timer).
    static constexpr double kTapInterval = 0.35;

protected:
    void touchBegan(QPointF globalPos) override;
    void touchMoved(QPointF globalPos) override;
    void touchEnded(QPointF globalPos) override;
    void reset() override;
    bool mayStillRecognize() const override;

private:
    void recognize();
    void tapIntervalPassed();
    void stopWaiting();

    int m_tapsRequired = 1;
    int m_taps = 0;
    QPointF m_down;
    QPointer<QTimer> m_interval;
    bool m_waiting = false;          // recognised, waiting for the required recogniser to fail
    bool m_othersRecognized = false; // the required recogniser recognised during this touch
    QMetaObject::Connection m_waitForFailure;
    QMetaObject::Connection m_waitForRecognition;
};

// Two fingers pinching: scale() is the distance between them now relative to where the pinch
// began (1 at the start). The fingers come as the platform's zoom gestures (a touchpad pinch; a
// test sends QNativeGestureEvent begin, zoom and end to a widget in the view).
class PinchGestureRecognizer final : public GestureRecognizer {
    Q_OBJECT
public:
    PinchGestureRecognizer(QWidget* view, Action action);

    qreal scale() const { return m_scale; }
    void setScale(qreal scale) { m_scale = scale; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void touchBegan(QPointF) override {}
    void touchMoved(QPointF) override {}
    void touchEnded(QPointF) override {}

private:
    qreal m_scale = 1;
};
