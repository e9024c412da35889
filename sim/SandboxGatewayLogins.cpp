// Sandbox: the demo gateways that wait for their first login, and the operation records that
// every demo gateway keeps for the base server's "record/load".
#include "platform/foundation/Log.h"
#include "sim/Sandbox.h"
#include "sim/estate/CloudServerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewayUdpSim.h"

// Needs m_gateways, m_houses, the UDP and command simulators and the base and cloud servers in
// place, because it uses them unchecked. It returns false when the waiting gateways cannot be
// loaded, before any member has changed.
bool Sandbox::startFirstLoginsAndRecords() {
    QString error;
    const std::optional<QList<DemoGateway>> waiting =
        DemoGatewayFirstLogin::load(DemoEstate::kResourcePath, &error);
    if (!waiting) {
        Log::write(QStringLiteral("demo gateways: ") + error);
        return false;
    }
    m_newGateways = *waiting;
    m_newHouses = std::make_unique<DemoGatewayHouses>(m_newGateways);
    m_firstLogin = std::make_unique<DemoGatewayFirstLogin>(m_newGateways);
    m_records = std::make_unique<DemoGatewayRecords>(m_gateways + m_newGateways, m_gateways);
    m_records->serve(server(EndpointTable::Server::Base));
    // Every gateway records what it carries out.
    const DemoGatewayHouses::Recorder record =
        [records = m_records.get()](const QString& houseKey, const DemoGatewayRecords::Operation& operation) {
            records->add(houseKey, operation);
        };
    // The recorder holds a bare pointer to m_records, so replacing that object means setting the
    // recorder on both sets of houses again.
    m_houses->setRecorder(record);
    m_newHouses->setRecorder(record);

    GatewayUdpSim* udp = m_gatewayUdp.get();
    auto* cloud = static_cast<CloudServerSim*>(server(EndpointTable::Server::Cloud));
    for (const DemoGateway& gateway : std::as_const(m_newGateways)) {
        // Discovery answers stay of the NullId kind until the login callback below switches the
        // house to LoggedIn and adds it to the cloud.
        udp->setDiscovery(gateway.houseKey(), GatewayUdpSim::Discovery::NullId, gateway.gatewayId());
        Log::write(QStringLiteral("gateway: house %1 waits for its first login, which takes the password %2")
                       .arg(gateway.houseKey(), gateway.password()));
    }
    // Once logged in, the gateway answers discovery with its new owner and the cloud knows it.
    m_firstLogin->setLoggedIn([udp, cloud](const DemoGateway& gateway, const QString& userId) {
        udp->setDiscovery(gateway.houseKey(), GatewayUdpSim::Discovery::LoggedIn, gateway.gatewayId(),
                          userId);
        cloud->addGatewayHouse(gateway.houseKey());
        Log::write(QStringLiteral("gateway: house %1 had its first login").arg(gateway.houseKey()));
    });

    GatewayScript& script = m_gatewayCommands->script();
    // Copied before setResponder() replaces it: asking the script for its responder inside the
    // lambda would give the lambda itself and recurse without end.
    const GatewayScript::Responder atWork = script.responder();
    script.setResponder([this, atWork](const QVariantMap& command) -> std::optional<GatewayAnswer> {
        // The first answer wins: the first-login step sees each command before the earlier
        // responder, and the new houses get what both left unanswered. With no answer from the
        // three, the result is empty.
        if (std::optional<GatewayAnswer> refused = m_firstLogin->answer(command)) return refused;
        std::optional<GatewayAnswer> answer = atWork ? atWork(command) : std::nullopt;
        if (!answer) answer = m_newHouses->answer(command);
        return answer;
    });
    return true;
}
