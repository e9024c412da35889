#pragma once

#include <QString>

// Where the gateway is on the home network, kept in user defaults: its address ("host"), written
// by the gateway probe and the add-gateway page and read by every local send, and whether the
// administration connection is up ("apIsConnect"), and whether the current house's gateway is
// known ("isAPExist": "1" known, "0" not). Each write is synchronised at once.
class PVSHAPHelper final {
public:
    static void saveHost(const QString& host);
    // The stored address; "" when none is stored.
    static QString getHost();
    static void saveAPConnectStatus(bool connected);
    static bool getApConnectStatus();
    static QString apExists();
    static void saveAPExists(const QString& value);
};
