/*
 * Keeps two switches and emits changed() from a setter just when the value differs, so repeating a
 * setting notifies nobody.
 */
#include "platform/ui/controls/KeyboardManager.h"

#include "platform/foundation/Singleton.h"

KeyboardManager* KeyboardManager::shared() {
    return Singleton<KeyboardManager>::instance();
}

void KeyboardManager::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void KeyboardManager::setAutoToolbarEnabled(bool enabled) {
    if (m_autoToolbar == enabled) return;
    m_autoToolbar = enabled;
    Q_EMIT changed();
}
