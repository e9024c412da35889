/*
 * Keeps two titles for a push button and writes the matching one into it. A new title or an
 * EnabledChange event seen by the event filter leads to refresh, which works out the current title
 * from the button's state.
 */
#include "ButtonStateTitles.h"
#include "platform/foundation/Watched.h"

#include <QEvent>
#include <QPushButton>

ButtonStateTitles* ButtonStateTitles::of(QPushButton* button) {
    if (!button) return nullptr;
    // The object is stored as the button's own child, so repeated calls find the same one and it
    // is deleted with the button.
    if (auto* existing = button->findChild<ButtonStateTitles*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ButtonStateTitles(button);
}

ButtonStateTitles::ButtonStateTitles(QPushButton* button)
    : QObject(button)
    , m_button(button)
    , m_normal(button->text()) {
    button->installEventFilter(this);
}

QString ButtonStateTitles::title(State state) const {
    // An empty disabled title counts as set; only one never set falls back to the normal title.
    if (state == State::Disabled) return m_disabled.value_or(m_normal);
    return m_normal;
}

void ButtonStateTitles::setTitle(const QString& title, State state) {
    if (state == State::Disabled)
        m_disabled = title;
    else
        m_normal = title;
    refresh();
}

QString ButtonStateTitles::currentTitle() const {
    return title(m_button && !m_button->isEnabled() ? State::Disabled : State::Normal);
}

bool ButtonStateTitles::eventFilter(QObject* watched, QEvent* event) {
    if (isWatched(watched, m_button) && event->type() == QEvent::EnabledChange) refresh();
    return QObject::eventFilter(watched, event);
}

void ButtonStateTitles::refresh() {
    if (!m_button) return;
    const QString shown = currentTitle();
    if (m_button->text() != shown) m_button->setText(shown);
}
