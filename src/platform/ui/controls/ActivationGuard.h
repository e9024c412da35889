#pragma once

class QEvent;
class QObject;
class QWidget;

// A person's activation of a control, and the hold that keeps the control from being activated
// again while what it set off still runs.
//
// - The control being activated: a button (QAbstractButton) while a mouse press, release or
//   double-click, a key, a shortcut or its own timer (auto-repeat, animated click) is delivered to
//   it or to a widget inside it; a line edit (QLineEdit) while its return or enter key is
//   delivered. The application object reports each delivery through Scope; code that acts on a
//   control's behalf without a person's activation (a page that asks at load for what its button
//   asks for) opens a Scope itself. Scopes nest; current() is the innermost.
// - hold(control, until): the control takes no activation until `until` is destroyed (several
//   holds on one control: until the last is gone). A held button ignores mouse presses,
//   double-clicks, releases, keys and shortcuts; a held line edit ignores its return and enter
//   keys, and takes every other key. Nothing else changes: the control keeps its look, stays
//   enabled and keeps its focus. A release that finishes a press begun before the hold still
//   reaches the button, so a button never stays down. A control that leaves the screen while
//   held (hidden, or its page covered by the page it opened) is let go: the request is then the
//   next page's business. A control destroyed while held is simply gone; so is the hold.
// - Repeated taps: something that came up over a held control while it was being tapped (the
//   busy indicator with its "取消" button, say) takes no tap on the control's spot that follows
//   the tap before it within the double-tap time (QStyleHints::mouseDoubleClickInterval): a
//   quick burst of taps on a button is the person's, aimed at the button, and goes nowhere. A tap
//   after a pause reaches whatever is there.
//
// Everything runs on the main thread.
class ActivationGuard final {
public:
    class Scope final {
    public:
        explicit Scope(QWidget* control);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool m_pushed = false;
    };

    // The control whose activation is delivered now, or nullptr.
    static QWidget* current();
    // The control that delivering `event` to `receiver` activates, or nullptr (see above).
    static QWidget* activatedBy(QObject* receiver, const QEvent* event);

    // Whether delivering `event` to `receiver` is a repeated tap (above), which goes nowhere: its
    // press and the release that ends it.
    static bool isRepeatedTap(QObject* receiver, const QEvent* event);

    static void hold(QWidget* control, QObject* until);
    static bool isHeld(const QWidget* control);
};
