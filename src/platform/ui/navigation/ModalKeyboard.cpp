#include "platform/ui/navigation/ModalKeyboard.h"

#include <QEvent>
#include <QKeyEvent>

namespace {
// Keeps Tab from moving the keyboard focus out of the modal view to a field under it.
class TabStop final : public QObject {
public:
    static inline const QString kName = QStringLiteral("ModalKeyboardTabStop");
    explicit TabStop(QWidget* modal)
        : QObject(modal) {
        setObjectName(kName);
        modal->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == parent()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                event->accept(); // taken here: not handed on to the window, which would move the focus
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

namespace ModalKeyboard {

QPointer<QWidget> take(QWidget* modal) {
    if (!modal) return nullptr;
    if (!modal->findChild<QObject*>(TabStop::kName, Qt::FindDirectChildrenOnly)) new TabStop(modal);
    if (holds(modal)) return nullptr;
    const QPointer<QWidget> before = modal->window()->focusWidget();
    modal->setFocus(Qt::OtherFocusReason);
    return before;
}

bool holds(const QWidget* modal) {
    const QWidget* focus = modal ? modal->window()->focusWidget() : nullptr;
    return focus && (focus == modal || modal->isAncestorOf(focus));
}

void giveBack(QWidget* modal, const QPointer<QWidget>& before) {
    if (!holds(modal)) return;
    modal->window()->focusWidget()->clearFocus();
    if (before && before->isVisible() && before->isEnabled()) before->setFocus(Qt::OtherFocusReason);
}

} // namespace ModalKeyboard
