#pragma once

#include "net/EndpointTable.h"
#include "sim/http/SimHttpServer.h"

#include <QString>
#include <memory>

// A simulator server for one server role, for the length of a test:
//
//     SimFixture sim(EndpointTable::Server::Base);
//     sim->script("POST", "/ci/login", SimResponse::json(reply));
//
// It listens on a free loopback port and points the endpoint table's entry for the role at it;
// on destruction it stops the server and gives the entry back its previous address.
class SimFixture final {
public:
    explicit SimFixture(EndpointTable::Server role);
    // The same with a server of the caller's (a role simulator such as BaseServerSim).
    SimFixture(EndpointTable::Server role, std::unique_ptr<SimHttpServer> server);
    ~SimFixture();
    SimFixture(const SimFixture&) = delete;
    SimFixture& operator=(const SimFixture&) = delete;

    SimHttpServer& server() const { return *m_server; }
    SimHttpServer* operator->() const { return m_server.get(); }
    EndpointTable::Server role() const { return m_role; }

private:
    EndpointTable::Server m_role;
    QString m_previousHost;
    quint16 m_previousPort = 0;
    std::unique_ptr<SimHttpServer> m_server;
};

// Marks a moment for a "nothing was sent" check: sends a request of the test's own ("GET
// /test-marker") to the server and waits until the server has it. A request the app started
// before the marker (the app starts each request before the call that sent it returns) has
// reached the server by then, so a check of the server's record after it proves that nothing was
// sent rather than that nothing was sent yet. False when the marker did not arrive.
bool sendMarker(SimHttpServer& server);
// The path of the marker's request, as the server records it.
inline const QString kMarkerPath = QStringLiteral("/test-marker");
