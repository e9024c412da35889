#pragma once

#include "RoleSimFixture.h"
#include "SimFixture.h"
#include "net/EndpointTable.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallServer.h"

#include <memory>

// The demo estate's base server and the demo mall's API server on loopback, for the length of a
// test: the mall's pages against the demo mall as the sandbox serves it.
class DemoMallFixture final {
public:
    DemoMallFixture()
        : m_base(EndpointTable::Server::Base)
        , m_server(new DemoMallServer(&m_base.server()))
        , m_mall(EndpointTable::Server::MallApi, std::unique_ptr<SimHttpServer>(m_server)) {}
    DemoMallFixture(const DemoMallFixture&) = delete;
    DemoMallFixture& operator=(const DemoMallFixture&) = delete;

    DemoMallServer& mall() const { return *m_server; }
    DemoEstateServer& base() const { return m_base.server(); }

private:
    RoleSimFixture<DemoEstateServer> m_base;
    DemoMallServer* m_server;
    SimFixture m_mall;
};
