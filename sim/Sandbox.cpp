#include "Sandbox.h"

#include "AdvertServerSim.h"
#include "CloudServerSim.h"
#include "DemoEstateServer.h"
#include "MallApiServerSim.h"
#include "SimHttpServer.h"

namespace {
// The HTTP roles; the MQTT broker is not an HTTP server.
constexpr EndpointTable::Server kHttpRoles[] = {
    EndpointTable::Server::Base,    EndpointTable::Server::Advert,   EndpointTable::Server::Cloud,
    EndpointTable::Server::MallApi, EndpointTable::Server::MallRest, EndpointTable::Server::Image,
    EndpointTable::Server::Web,
};

// Each role's own simulator where there is one; the others answer only what is scripted.
std::unique_ptr<SimHttpServer> makeServer(EndpointTable::Server role) {
    switch (role) {
    case EndpointTable::Server::Base:
        return std::make_unique<DemoEstateServer>();
    case EndpointTable::Server::Advert:
        return std::make_unique<AdvertServerSim>();
    case EndpointTable::Server::Cloud:
        return std::make_unique<CloudServerSim>();
    case EndpointTable::Server::MallApi:
        return std::make_unique<MallApiServerSim>();
    default:
        return std::make_unique<SimHttpServer>();
    }
}
} // namespace

Sandbox::Sandbox() = default;

Sandbox::~Sandbox() = default;

bool Sandbox::start() {
    for (EndpointTable::Server role : kHttpRoles) {
        std::unique_ptr<SimHttpServer> server = makeServer(role);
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

DemoEstateServer* Sandbox::demoEstate() const {
    return qobject_cast<DemoEstateServer*>(server(EndpointTable::Server::Base));
}
