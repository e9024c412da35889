#include "Sandbox.h"

#include "SimHttpServer.h"

namespace {
// The HTTP roles; the MQTT broker is not an HTTP server.
constexpr EndpointTable::Server kHttpRoles[] = {
    EndpointTable::Server::Base,    EndpointTable::Server::Advert,   EndpointTable::Server::Cloud,
    EndpointTable::Server::MallApi, EndpointTable::Server::MallRest, EndpointTable::Server::Image,
    EndpointTable::Server::Web,
};
} // namespace

Sandbox::Sandbox() = default;

Sandbox::~Sandbox() = default;

bool Sandbox::start() {
    for (EndpointTable::Server role : kHttpRoles) {
        auto server = std::make_unique<SimHttpServer>();
        if (!server->listen()) return false;
        EndpointTable::setServer(role, QStringLiteral("127.0.0.1"), server->port());
        m_servers[role] = std::move(server);
    }
    EndpointTable::setDiscoveryBroadcastAddress(QStringLiteral("127.0.0.1"));
    return true;
}

bool Sandbox::writeEndpoints(const QString& path) const {
    return EndpointTable::save(path);
}

SimHttpServer* Sandbox::server(EndpointTable::Server role) const {
    auto it = m_servers.find(role);
    return it == m_servers.end() ? nullptr : it->second.get();
}
