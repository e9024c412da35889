/*
 * Takes away the field's own ways of gaining focus, then grants it on a press if the callback
 * agrees.
 */
#include "platform/ui/controls/TextFieldGate.h"
#include "platform/foundation/Watched.h"

#include <QEvent>
#include <QLineEdit>

TextFieldGate* TextFieldGate::install(QLineEdit* field, ShouldBegin shouldBegin) {
    return new TextFieldGate(field, std::move(shouldBegin));
}

TextFieldGate::TextFieldGate(QLineEdit* field, ShouldBegin shouldBegin)
    : QObject(field)
    , m_field(field)
    , m_shouldBegin(std::move(shouldBegin)) {
    field->setFocusPolicy(Qt::NoFocus);
    field->installEventFilter(this);
}

bool TextFieldGate::eventFilter(QObject* watched, QEvent* event) {
    // A field already holding the focus is not asked about again.
    if (!isWatched(watched, m_field) || event->type() != QEvent::MouseButtonPress || m_field->hasFocus())
        return QObject::eventFilter(watched, event);
    // The decision may close the field's page: keep what is needed before asking.
    const QPointer<QLineEdit> field(m_field);
    const bool allowed = m_shouldBegin ? m_shouldBegin(field) : true;
    // Returning true swallows the press.
    if (!allowed) return true;
    // The callback may have destroyed the field and this gate, its child, so only locals are used
    // from here.
    if (field) field->setFocus(Qt::MouseFocusReason);
    return false;
}
