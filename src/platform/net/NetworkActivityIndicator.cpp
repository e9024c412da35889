/*
 * Keeps two process-wide flags in one shared object; a change of the visible flag is announced by
 * a signal, a change of the enabled one is not.
 */
#include "NetworkActivityIndicator.h"

#include "platform/foundation/Singleton.h"

NetworkActivityIndicator::NetworkActivityIndicator() = default;

NetworkActivityIndicator* NetworkActivityIndicator::shared() {
    return Singleton<NetworkActivityIndicator>::instance();
}

bool NetworkActivityIndicator::isVisible() {
    return shared()->m_visible;
}

void NetworkActivityIndicator::setVisible(bool visible) {
    NetworkActivityIndicator* indicator = shared();
    // Setting the value it already has emits nothing, so listeners hear real changes only.
    if (indicator->m_visible == visible) return;
    indicator->m_visible = visible;
    Q_EMIT indicator->changed(visible);
}

bool NetworkActivityIndicator::isEnabled() {
    return shared()->m_enabled;
}

void NetworkActivityIndicator::setEnabled(bool enabled) {
    shared()->m_enabled = enabled;
}
