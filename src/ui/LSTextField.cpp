#include "LSTextField.h"

#include "PVValidatieTool.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/TextFieldNotifications.h"

LSTextField::LSTextField(QWidget* parent)
    : QLineEdit(parent) {}

// The observer goes with the field (the notification centre drops it when it is destroyed).
LSTextField::~LSTextField() = default;

void LSTextField::awakeFromNib() {
    if (m_filtering) return;
    m_filtering = true;
    m_current = text();
    // Every change, the program's too, so that the text before a person's change is known
    // whichever of Qt's two signals comes first.
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_previous = m_current;
        m_current = text();
    });
    TextFieldNotifications::watch(this);
    NotificationCenter::defaultCenter()->addObserver(
        this, TextFieldNotifications::kTextDidChange, [this](const Notification& notification) {
            if (TextFieldNotifications::fieldOf(notification.object) == this) textFieldTextDidChange();
        });
}

void LSTextField::textFieldTextDidChange() {
    const QString changed = text();
    if (!PVValidatieTool::stringContainsEmoji(changed)) return;
    const QString before = m_current == changed ? m_previous : m_current;
    // The cursor goes back to where the change began.
    int start = 0;
    while (start < before.size() && start < changed.size() && before.at(start) == changed.at(start))
        ++start;
    setText(before);
    setCursorPosition(start);
}
