/*
 * Keeps the shared bar's state and emits changed() only when a setter brings a different value;
 * the animated flag has no effect.
 */
#include "platform/ui/views/StatusBar.h"

#include "platform/foundation/Singleton.h"

StatusBar* StatusBar::shared() {
    return Singleton<StatusBar>::instance();
}

void StatusBar::setHidden(bool hidden, bool /*animated*/) {
    if (m_hidden == hidden) return;
    m_hidden = hidden;
    Q_EMIT changed();
}

void StatusBar::setStyle(Style style, bool /*animated*/) {
    if (m_style == style) return;
    m_style = style;
    Q_EMIT changed();
}
