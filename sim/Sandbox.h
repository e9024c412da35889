#pragma once

#include "net/EndpointTable.h"

#include <QString>
#include <map>
#include <memory>

class DemoEstateServer;
class SimHttpServer;

// The operator's world on loopback, for ./run: one simulator server for every HTTP server role,
// each on a free port of 127.0.0.1, and an endpoint file that points the app at them (and the
// gateway discovery broadcast at 127.0.0.1). The base server serves the demo estate.
class Sandbox final {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Starts every server and points this process's endpoint table at them.
    bool start();
    // Writes the endpoint table to `path` for the app (NESTWICK_ENDPOINTS).
    bool writeEndpoints(const QString& path) const;

    SimHttpServer* server(EndpointTable::Server role) const;
    // The base server; null before start().
    DemoEstateServer* demoEstate() const;

private:
    std::map<EndpointTable::Server, std::unique_ptr<SimHttpServer>> m_servers;
};
