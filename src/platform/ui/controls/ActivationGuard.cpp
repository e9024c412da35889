#include "platform/ui/controls/ActivationGuard.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

namespace {

// The controls being activated, the innermost last.
QList<QPointer<QWidget>>& activations() {
    static QList<QPointer<QWidget>> stack;
    return stack;
}

bool isEnterKey(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys with which a button is clicked.
bool isButtonKey(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Space || key == Qt::Key_Select || isEnterKey(event);
}

// The widget whose press was taken for a repeated tap: its release goes nowhere either.
QPointer<QWidget> g_swallowedPress;

class Hold;

QHash<const QWidget*, Hold*>& holds() {
    static QHash<const QWidget*, Hold*> map;
    return map;
}

// A child of the held control: it filters the control's events and ends itself when the last of
// the objects it waits for is gone (or with the control).
class Hold final : public QObject {
public:
    explicit Hold(QWidget* control)
        : QObject(control)
        , m_control(control)
        , m_button(qobject_cast<QAbstractButton*>(control)) {
        holds().insert(control, this);
        control->installEventFilter(this);
        m_sinceTap.start();
    }
    ~Hold() override { forget(); }

    QWidget* control() const { return m_control; }
    // A tap on the control, or on what covers it, within the double-tap time of the tap before
    // (the first: the one that set the hold off) repeats that tap.
    bool repeatsTap() const {
        return m_sinceTap.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    }
    void noteTap() { m_sinceTap.restart(); }

    void waitFor(QObject* until) {
        ++m_waiting;
        connect(until, &QObject::destroyed, this, [this] {
            if (--m_waiting == 0) delete this;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_control || m_letGo) return false;
        switch (event->type()) {
        case QEvent::Hide:
            letGo();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            noteTap();
            return m_button != nullptr;
        case QEvent::Shortcut:
            return m_button != nullptr;
        case QEvent::MouseButtonRelease:
            return m_button && !m_button->isDown();
        case QEvent::KeyPress:
            return m_button ? isButtonKey(event) : isEnterKey(event);
        case QEvent::KeyRelease:
            return m_button ? isButtonKey(event) && !m_button->isDown() : isEnterKey(event);
        default:
            return false;
        }
    }

private:
    void forget() {
        if (holds().value(m_control) == this) holds().remove(m_control);
    }
    // A control that leaves the screen (hidden, or its page covered by the next) is let go: what
    // its request still does is no longer its business.
    void letGo() {
        m_letGo = true;
        forget();
        m_control->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_control;
    QAbstractButton* m_button;
    int m_waiting = 0;
    bool m_letGo = false;
    QElapsedTimer m_sinceTap;
};

QWidget* enclosingButton(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (qobject_cast<QAbstractButton*>(w)) return w;
    return nullptr;
}

} // namespace

ActivationGuard::Scope::Scope(QWidget* control) {
    if (!control) return;
    activations().append(control);
    m_pushed = true;
}

ActivationGuard::Scope::~Scope() {
    if (m_pushed) activations().removeLast();
}

QWidget* ActivationGuard::current() {
    const QList<QPointer<QWidget>>& stack = activations();
    return stack.isEmpty() ? nullptr : stack.last().data();
}

QWidget* ActivationGuard::activatedBy(QObject* receiver, const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return receiver->isWidgetType() ? enclosingButton(static_cast<QWidget*>(receiver)) : nullptr;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (qobject_cast<QAbstractButton*>(receiver)) return static_cast<QWidget*>(receiver);
        if (qobject_cast<QLineEdit*>(receiver) && isEnterKey(event)) return static_cast<QWidget*>(receiver);
        return nullptr;
    case QEvent::Shortcut:
    case QEvent::Timer:
        return qobject_cast<QAbstractButton*>(receiver) ? static_cast<QWidget*>(receiver) : nullptr;
    default:
        return nullptr;
    }
}

bool ActivationGuard::isRepeatedTap(QObject* receiver, const QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    if (!receiver->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(receiver);
    if (type == QEvent::MouseButtonRelease) {
        if (!g_swallowedPress || g_swallowedPress != widget) return false;
        g_swallowedPress = nullptr;
        return true;
    }
    const QPoint at = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
    const QList<Hold*> all = holds().values();
    for (Hold* hold : all) {
        QWidget* control = hold->control();
        // Taps on the control itself are its hold's to refuse.
        if (control == widget || control->isAncestorOf(widget)) continue;
        if (!control->isVisible() || control->window() != widget->window()) continue;
        if (!QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(at)) continue;
        if (!hold->repeatsTap()) continue;
        hold->noteTap();
        g_swallowedPress = widget;
        return true;
    }
    return false;
}

void ActivationGuard::hold(QWidget* control, QObject* until) {
    if (!control || !until) return;
    Hold* hold = holds().value(control);
    if (!hold) hold = new Hold(control);
    hold->waitFor(until);
}

bool ActivationGuard::isHeld(const QWidget* control) {
    return control && holds().contains(control);
}
