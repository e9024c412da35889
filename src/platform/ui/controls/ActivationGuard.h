#pragma once

#include <QPointer>
#include <QString>

class QEvent;
class QObject;
class QWidget;

// A person's activation of a control, and the rules that make one tap do one thing.
//
// - The control being activated: a button (QAbstractButton) while a mouse press, release or
//   double-click, a key, a shortcut or its own timer (auto-repeat, animated click) is delivered to
//   it or to a widget inside it; a line edit (QLineEdit) while its return or enter key is
//   delivered. The application object reports each delivery
//   through Scope; code that acts on a control's behalf without a person's activation (a page that
//   asks at load for what its button asks for) opens a Scope itself. Scopes nest; current() is the
//   innermost control.
// - hold(control, until): the control takes no activation until `until` is destroyed (several
//   holds on one control: until the last is gone). A held button takes no touch (press,
//   double-click, and the release of a press it did not take), nor its keys and shortcuts; a held
//   line edit ignores its return and enter keys, and takes every other key.
//   Nothing else changes: the control keeps its look, stays enabled and keeps its focus. A release
//   that finishes a press begun before the hold still reaches the control, so a button never
//   stays down. A control that leaves the screen while held (hidden, or its page covered by the
//   page it opened) is let go: the request is then the next page's business. A control destroyed
//   while held is simply gone; so is the hold. What starts a wait on a control's behalf holds the
//   current control through holdCurrent(): the platform's services do so for every act of theirs
//   (ActObserver: an HTTP request, a TCP connection, until it ends), the app for waits of its own
//   (a gateway command, a scan); started by a touch outside any control (a list's row, a
//   gesture), it holds nothing, but the touch's burst has acted (below).
// - Bursts: a press that follows the one before it within the double-tap time
//   (QStyleHints::mouseDoubleClickInterval), by the events' own timestamps as Qt's double-click
//   does, belongs to the same burst. Once a tap of a burst has acted, the rest of the burst goes
//   nowhere, wherever it lands: a quick double tap does one thing, and its second tap never
//   reaches the sheet, the page or the busy indicator's "取消" that the first brought up, nor the
//   button the first retitled. A tap has acted when it held a control or did an act at once
//   (holdCurrent(nullptr): a message published, a call placed, a URL opened), when what lies under
//   the finger changed (a page, sheet or alert came or went: screenChanged), and when the button
//   it reached went, hid, or changed its title or picture while the touch was delivered. A tap
//   after a pause reaches whatever is there. A burst that has not acted is taps like any other.
//   A stepper (countEveryTap) counts each quick tap: its own acts do not end its burst (while its
//   request runs it is still held), but a page or sheet it brings up does.
// - Transitions: a window takes no touch while a page or sheet in it is moving in or out
//   (blockTouchesDuring). A touch that began before what is under it changed reaches only the
//   widget that took its press: Qt hands the release there (or nowhere, when it has gone).
//
// Only a person's touches, those that come through the window system, are judged; events that code
// sends straight to a widget are delivered as they are (a held control still refuses them).
// Everything runs on the main thread.
class ActivationGuard final {
public:
    class Scope final {
    public:
        explicit Scope(QWidget* control);
        // The delivery of `event` to `receiver`: the control it activates, and whether it is a
        // person's touch.
        Scope(QObject* receiver, const QEvent* event);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool m_pushed = false;
        // The button a person's touch reaches, as it was when the touch came (see Bursts).
        bool m_watching = false;
        QPointer<QObject> m_button;
        QString m_title;
        qint64 m_icon = 0;
    };

    // The control whose activation is delivered now, or nullptr.
    static QWidget* current();
    // Whether a person's touch is being delivered now: what starts now is a tap's doing.
    static bool isDeliveringTouch();
    // The control that delivering `event` to `receiver` activates, or nullptr (see above).
    static QWidget* activatedBy(QObject* receiver, const QEvent* event);

    // Whether delivering `event` to `receiver` (a window, or a widget it hands the event to) goes
    // nowhere (the rules above). The application object asks for every event it delivers.
    static bool swallows(QObject* receiver, const QEvent* event);

    static void hold(QWidget* control, QObject* until);
    // Holds the current control (if any) until `until` (if any: none for an act done at once) is
    // destroyed; either way the burst being delivered has acted (a stepper's aside).
    static void holdCurrent(QObject* until);
    static bool isHeld(const QWidget* control);
    // A control whose every tap is one more (a quantity stepper's "+" and "−"): see Bursts.
    static void countEveryTap(QWidget* control);

    // What lies under the finger changed (a page or sheet came or went): the burst has acted.
    static void screenChanged();
    // `window` takes no touch until `transition` (a page's or sheet's move) is destroyed or stops.
    static void blockTouchesDuring(QWidget* window, QObject* transition);
    // Whether the widget's window takes touches now (no page in it moves).
    static bool takesTouches(const QWidget* widget);
    // Forgets the last tap and every block (tests start from a clean state).
    static void reset();
};
