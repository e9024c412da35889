/*
 * Simulates starting and stopping the map service, reporting the chosen states from the event loop
 * once start has returned.
 */
#include "MapManager.h"

#include "platform/foundation/Singleton.h"

#include <QTimer>

MapManager* MapManager::shared() {
    return Singleton<MapManager>::instance();
}

bool MapManager::start(const QString& key, QObject* context, GeneralDelegate delegate) {
    m_started = true;
    m_key = key;
    ++m_startCount;
    // Each start answers the delegate it was given.
    const BoundHandler<void(int)> onNetworkState(context, std::move(delegate.onGetNetworkState));
    const BoundHandler<void(int)> onPermissionState(context, std::move(delegate.onGetPermissionState));
    // Read now, so a state set after this call shows in the next start's answers.
    const int network = m_networkState;
    const int permission = m_permissionState;
    QTimer::singleShot(0, this, [this, onNetworkState, onPermissionState, network, permission] {
        // A stop made before the event loop gets here silences both answers.
        if (!m_started) return;
        if (auto onNetwork = onNetworkState.function()) onNetwork(network);
        if (auto onPermission = onPermissionState.function()) onPermission(permission);
    });
    return true;
}

bool MapManager::stop() {
    // Returns the old flag while clearing it, so a second stop gives false.
    return std::exchange(m_started, false);
}
