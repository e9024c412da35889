#pragma once

#include "platform/foundation/BoundHandler.h"

#include <QObject>
#include <QString>

// The map service's manager: the app starts the map service with its key and a general delegate
// that hears the service's network state and key-permission state (0: fine; any other number is
// the service's error code). There is no map service here: start() answers both states to the
// delegate on the main thread, after the call, from the state that tests and the sandbox set
// (setNetworkState(), setPermissionState(); both 0 by default). Keys are not checked here.
class MapManager final : public QObject {
    Q_OBJECT
public:
    struct GeneralDelegate {
        std::function<void(int error)> onGetNetworkState;
        std::function<void(int error)> onGetPermissionState;
    };

    static MapManager* shared();

    // The delegate's callbacks are dropped with `context`.
    bool start(const QString& key, QObject* context, GeneralDelegate delegate);
    // False when it was not started.
    bool stop();

    bool isStarted() const { return m_started; }
    QString key() const { return m_key; }
    int startCount() const { return m_startCount; }

    // Test and sandbox side: the states the next start reports.
    void setNetworkState(int error) { m_networkState = error; }
    void setPermissionState(int error) { m_permissionState = error; }

private:
    bool m_started = false;
    QString m_key;
    int m_startCount = 0;
    int m_networkState = 0;
    int m_permissionState = 0;
};
