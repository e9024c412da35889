#pragma once

#include "SimFixture.h"

#include <memory>
#include <utility>

// A role simulator (BaseServerSim, MallApiServerSim, ...) for the length of a test, on a free
// loopback port with the endpoint table's entry for the role pointed at it:
//
//     RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
//     base->setPayload("user/login", QVariantMap{...});
template <class Sim> class RoleSimFixture final {
public:
    // `args` go to the simulator's constructor.
    template <class... Args>
    explicit RoleSimFixture(EndpointTable::Server role, Args&&... args)
        : m_sim(new Sim(std::forward<Args>(args)...))
        , m_fixture(role, std::unique_ptr<SimHttpServer>(m_sim)) {}
    RoleSimFixture(const RoleSimFixture&) = delete;
    RoleSimFixture& operator=(const RoleSimFixture&) = delete;

    Sim& server() const { return *m_sim; }
    Sim* operator->() const { return m_sim; }

private:
    Sim* m_sim;
    SimFixture m_fixture;
};
