#pragma once

#include "DemoGateway.h"
#include "net/EndpointTable.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

class DemoEstateServer;
class DoorModuleSim;
class SimHttpServer;

// The operator's world on loopback, for ./run: one simulator server for every HTTP server role,
// The operator's world on loopback, for ./run: one simulator server for every HTTP server role,
// each on a free port of 127.0.0.1, and an endpoint file that points the app at them; every other
// entry (MQTT, the gateway's and the door module's ports, the discovery broadcast, where the app
// listens) is on 127.0.0.1 at a free port too. The base server serves the demo estate; the demo
// houses' gateways are read from the same file. A door module listens
// there too and logs every frame: it serves the door given to setDoorModule(), or, with none,
// closes every connection unanswered (no module in reach).
class Sandbox final {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The door the sandbox's door module serves (before start()); none by default.
    void setDoorModule(std::optional<quint32> doorId) { m_doorModuleDoor = doorId; }
    // Reads the demo gateways, starts every server and points this process's endpoint table at
    // them and at loopback. False when the gateways cannot be read or a server cannot listen.
    bool start();
    // Writes the endpoint table to `path` for the app (NESTWICK_ENDPOINTS).
    bool writeEndpoints(const QString& path) const;

    // Leaves a demo account logged in in the app's data under DataRoot::path(), as a login on a
    // version before 3.0.2 left it: logs in to the base server (after start()) and stores the
    // reply's record with the user name and password hash, "isLogin" YES, "userName",
    // "userPhone", the device id, the first bound house as the current house and its village as
    // the selected village, and "hasAutoLogin302" NO, so that the app's next launch logs in again
    // silently. False, with the reason in `error`, when the login is refused or fails.
    bool seedLoggedInUser(const QString& account, const QString& password, QString* error = nullptr);

    SimHttpServer* server(EndpointTable::Server role) const;
    // The base server; null before start().
    DemoEstateServer* demoEstate() const;
    // The door module; null before start().
    DoorModuleSim* doorModule() const { return m_doorModule.get(); }

    // The demo houses' gateways (after start()); the one of a house, or nullptr.
    const QList<DemoGateway>& gateways() const { return m_gateways; }
    const DemoGateway* gatewayOfHouse(qint64 houseId) const;

private:
    std::map<EndpointTable::Server, std::unique_ptr<SimHttpServer>> m_servers;
    QList<DemoGateway> m_gateways;
    std::optional<quint32> m_doorModuleDoor;
    std::unique_ptr<DoorModuleSim> m_doorModule;
};
