#include "platform/ui/controls/ActivationGuard.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// The deliveries under way, the innermost last: the control each activates (or none) and whether
// it is a person's touch.
struct Activation {
    QPointer<QWidget> control;
    bool touch = false;
};
QList<Activation>& activations() {
    static QList<Activation> stack;
    return stack;
}

// The dynamic property that marks a stepper (countEveryTap()).
constexpr char kCountsEveryTap[] = "countsEveryTap";

bool countsEveryTap(const QWidget* control) {
    return control && control->property(kCountsEveryTap).toBool();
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

// A person's touch: a press, double-click or release from the window system (or a test's).
bool isTouch(const QEvent* event) {
    const QEvent::Type type = event->type();
    return event->spontaneous() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                                    type == QEvent::MouseButtonRelease);
}

// The person's last press through the window system and what became of its burst (see the
// header).
struct LastTap {
    QPointer<QWindow> window;
    quint64 time = 0; // the press's timestamp
    bool valid = false;
    bool acted = false;     // the burst held a control or saw the screen change
    bool swallowed = false; // the last press went nowhere (its double-click and release too)
};
LastTap g_tap;

// Windows that take no touch while a page in them moves.
struct Block {
    QPointer<QWidget> window;
    QPointer<QAbstractAnimation> transition;
};
QList<Block> g_blocks;

bool isBlocked(const QWindow* window) {
    bool blocked = false;
    for (auto it = g_blocks.begin(); it != g_blocks.end();) {
        if (!it->window || !it->transition || it->transition->state() == QAbstractAnimation::Stopped) {
            it = g_blocks.erase(it);
            continue;
        }
        if (window && it->window->windowHandle() == window) blocked = true;
        ++it;
    }
    return blocked;
}

QWidget* enclosingButton(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (qobject_cast<QAbstractButton*>(w)) return w;
    return nullptr;
}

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
    }
    ~Hold() override { forget(); }

    // A held button takes no touch; a line edit takes touches (only its return key is held).
    bool refusesTouches() const { return m_button != nullptr; }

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
        // Touches that reach the control itself, a person's or passed on to it by code (a button
        // that takes the touches around it); a person's elsewhere inside it: swallows().
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return m_button != nullptr;
        case QEvent::MouseButtonRelease:
            return m_button && !m_button->isDown();
        case QEvent::Shortcut:
            return m_button != nullptr;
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
};

// Whether `widget` is or lies in a held control that refuses touches.
bool liesInHeldControl(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const Hold* hold = holds().value(w); hold && hold->refusesTouches()) return true;
    return false;
}

// A new press through the window system: whether it goes nowhere, and the burst's state after it.
bool swallowsPress(QWindow* window, const QMouseEvent* press) {
    const quint64 time = press->timestamp();
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const bool inBurst =
        g_tap.valid && g_tap.window == window && time >= g_tap.time && time - g_tap.time < interval;
    const bool swallow = isBlocked(window) || (inBurst && (g_tap.acted || g_tap.swallowed));
    if (!inBurst) g_tap.acted = false;
    g_tap.window = window;
    g_tap.time = time;
    g_tap.valid = true;
    g_tap.swallowed = swallow;
    return swallow;
}

// The window's touch: its press opens or continues a burst; the rest follows its press.
bool swallowsWindowTouch(QWindow* window, const QMouseEvent* mouse) {
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        return swallowsPress(window, mouse);
    case QEvent::MouseButtonDblClick:
        // Qt's double-click follows the second press, with its timestamp: it shares its fate.
        if (g_tap.valid && mouse->timestamp() == g_tap.time) return g_tap.swallowed;
        return swallowsPress(window, mouse);
    default:
        return g_tap.swallowed;
    }
}

// The widget that the window hands its press to: a held button takes none, anywhere inside it
// (its burst counts as having acted). A release follows its press (Qt hands it to the widget that
// took the press, and to nothing else).
bool swallowsWidgetTouch(QWidget* widget, const QMouseEvent* mouse) {
    if (mouse->type() == QEvent::MouseButtonRelease || !liesInHeldControl(widget)) return false;
    g_tap.swallowed = true;
    g_tap.acted = true;
    return true;
}

} // namespace

ActivationGuard::Scope::Scope(QWidget* control) {
    if (!control) return;
    activations().append({control, false});
    m_pushed = true;
}

ActivationGuard::Scope::Scope(QObject* receiver, const QEvent* event) {
    QWidget* control = activatedBy(receiver, event);
    const bool touch = isTouch(event) && receiver->isWindowType();
    if (!control && !touch) return;
    // A person's touch reaching a button: what the button is under the finger, to compare with
    // what it is once the touch has been delivered (see the header).
    if (isTouch(event) && isDeliveringTouch() && !countsEveryTap(control))
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            m_watching = true;
            m_button = button;
            m_title = button->text();
            m_icon = button->icon().cacheKey();
        }
    activations().append({control, touch});
    m_pushed = true;
}

ActivationGuard::Scope::~Scope() {
    if (!m_pushed) return;
    activations().removeLast();
    if (!m_watching) return;
    // The button went, hid, or changed its title or picture while the touch was delivered (a
    // row's "发表评论" that becomes "确定发布" as it opens): the tap acted, whatever it did.
    const auto* button = static_cast<const QAbstractButton*>(m_button.data());
    if (!button || !button->isVisible() || button->text() != m_title || button->icon().cacheKey() != m_icon)
        g_tap.acted = true;
}

bool ActivationGuard::isDeliveringTouch() {
    for (const Activation& activation : activations())
        if (activation.touch) return true;
    return false;
}

QWidget* ActivationGuard::current() {
    const QList<Activation>& stack = activations();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (it->control) return it->control;
    return nullptr;
}

QWidget* ActivationGuard::activatedBy(QObject* receiver, const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (!receiver->isWidgetType()) return nullptr;
        return enclosingButton(static_cast<QWidget*>(receiver));
    }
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

bool ActivationGuard::swallows(QObject* receiver, const QEvent* event) {
    if (!isTouch(event)) return false;
    auto* mouse = static_cast<const QMouseEvent*>(event);
    if (receiver->isWindowType()) return swallowsWindowTouch(static_cast<QWindow*>(receiver), mouse);
    // Touches sent straight to a widget (by code, or a test's direct event) are not a person's.
    if (receiver->isWidgetType() && isDeliveringTouch())
        return swallowsWidgetTouch(static_cast<QWidget*>(receiver), mouse);
    return false;
}

void ActivationGuard::hold(QWidget* control, QObject* until) {
    if (!control || !until) return;
    Hold* hold = holds().value(control);
    if (!hold) hold = new Hold(control);
    hold->waitFor(until);
    if (isDeliveringTouch() && !countsEveryTap(control)) g_tap.acted = true;
}

void ActivationGuard::holdCurrent(QObject* until) {
    QWidget* control = current();
    if (control && until) {
        hold(control, until);
        return;
    }
    // Done at once, or started while a touch is delivered outside any control (a gesture's tap):
    // the burst acted.
    if (isDeliveringTouch() && !countsEveryTap(control)) g_tap.acted = true;
}

void ActivationGuard::countEveryTap(QWidget* control) {
    if (control) control->setProperty(kCountsEveryTap, true);
}

bool ActivationGuard::isHeld(const QWidget* control) {
    return control && holds().contains(control);
}

void ActivationGuard::screenChanged() {
    g_tap.acted = true;
}

void ActivationGuard::blockTouchesDuring(QWidget* window, QObject* transition) {
    auto* animation = qobject_cast<QAbstractAnimation*>(transition);
    if (!window || !animation || animation->state() == QAbstractAnimation::Stopped) return;
    g_blocks.append({window, animation});
}

bool ActivationGuard::takesTouches(const QWidget* window) {
    return !window || !isBlocked(window->window()->windowHandle());
}

void ActivationGuard::reset() {
    g_tap = LastTap();
    g_blocks.clear();
}
