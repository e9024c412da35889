#pragma once

#include "net/EndpointTable.h"
#include "sim/gateway/DemoGateway.h"
#include "sim/gateway/DemoGatewayFirstLogin.h"
#include "sim/gateway/DemoGatewayHouses.h"
#include "sim/gateway/DemoGatewayRecords.h"
#include "sim/mall/DemoMallPayment.h"

#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <optional>

class DemoEstateServer;
class DoorModuleSim;
class GatewayCommandSim;
class GatewayUdpSim;
class MqttBrokerSim;
class PaymentServiceSim;
class PushServiceSim;
class QUdpSocket;
class SimHttpServer;

// The operator's world on loopback, for ./run: one simulator server for every HTTP server role,
// each on a free port of 127.0.0.1, and an endpoint file that points the app at them; every other
// entry (MQTT, the gateway's and the door module's ports, the discovery broadcast, where the app
// listens) is on 127.0.0.1 at a free port too. The base server serves the demo estate; the demo
// houses' gateways are read from the same file. A door module listens
// there too and logs every frame: it serves the door given to setDoorModule(), or, with none,
// closes every connection unanswered (no module in reach).
//
// The demo houses' gateways: the cloud server knows their house keys, and their UDP side answers
// the app's discovery as gateways that have had their first login; a few seconds after a gateway
// first answers, it broadcasts its demo alarm (a sensor's "BCM") to the app's listener. The
// gateway's command port and the cloud's MQTT broker listen and log every command; the broker
// hands published commands to the command port's script, so one gateway answers at home and
// through the cloud: the demo gateways answer from there (DemoGatewayHouses), the device-state
// messages that follow an answer go out as broadcasts at home and as pushes through the cloud;
// commands for other houses get no answer.
class Sandbox final {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The door the sandbox's door module serves (before start()); none by default.
    void setDoorModule(std::optional<quint32> doorId) { m_doorModuleDoor = doorId; }
    // How the demo gateways report a pairing they accepted (by default "CRE" 3 s later); set
    // before start().
    void setPairingReport(const DemoGatewayHouses::PairingReport& report) { m_pairingReport = report; }
    // A silent gateway: the demo gateways answer no discovery and no command, at home or through
    // the cloud (before start()).
    void setSilentGateway(bool silent) { m_silentGateway = silent; }
    // A silent door module: in reach (it accepts the connection and reads every frame) but it
    // never answers (before start(), with setDoorModule()).
    void setSilentDoorModule(bool silent) { m_silentDoorModule = silent; }
    // The app runs in another process (before start()): it learns its own listening ports (the
    // gateway broadcast listener, the probe's and the scan's local ports) from the endpoint file,
    // so they are chosen now. By default the app runs in this process: those entries stay 0, the
    // system picks each port as the app binds it, and the gateways broadcast to the listener's.
    // A port chosen and let go can be chosen by a process side by side as well, and of two
    // listeners that share a port the one bound last gets the datagrams.
    void setAppInAnotherProcess(bool elsewhere) { m_appInAnotherProcess = elsewhere; }
    // The settings page's gateway scan port taken by another program: the sandbox holds the app's
    // scan port itself (before start(), with the app in another process), so the app's bind of it
    // fails.
    void setScanPortTaken(bool taken) { m_scanPortTaken = taken; }
    // How the payment service ends the payments it accepts (before start()); paid by default.
    void setPayOutcome(DemoMallPayments::Outcome outcome) { m_payOutcome = outcome; }
    // The payment service behind the payment apps (its own loopback port), paying the demo
    // mall's payments; null before start(). Its address() is what NESTWICK_PAYMENT takes.
    PaymentServiceSim* paymentService() const { return m_paymentService.get(); }
    // The push service behind the app's push client (its own loopback port); null before start().
    // Its address() is what NESTWICK_PUSH takes.
    PushServiceSim* pushService() const { return m_pushService.get(); }
    // Rooms whose lists the demo gateways answer late or in pieces (before start()).
    void setRoomListDeliveries(const QHash<QString, DemoGatewayHouses::Delivery>& deliveries) {
        m_roomListDeliveries = deliveries;
    }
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
    // The gateway's command port and the MQTT broker; null before start().
    GatewayCommandSim* gatewayCommands() const { return m_gatewayCommands.get(); }
    MqttBrokerSim* mqttBroker() const { return m_mqttBroker.get(); }
    // The gateways' discovery responder and broadcast sender; null before start().
    GatewayUdpSim* gatewayUdp() const { return m_gatewayUdp.get(); }
    // Seconds after a gateway's first discovery answer until its demo alarm.
    static constexpr double kDemoAlarmDelay = 3.0;

    // The demo houses' gateways (after start()); the one of a house, or nullptr.
    const QList<DemoGateway>& gateways() const { return m_gateways; }
    const DemoGateway* gatewayOfHouse(qint64 houseId) const;

private:
    bool startGateways();
    // The gateways still waiting for their first login and the operation records
    // (SandboxGatewayLogins.cpp): they wrap the command port's responder.
    bool startFirstLoginsAndRecords();
    // Every demo gateway (and those still waiting for their first login) answers nothing.
    void silenceGateways();
    // Binds the app's scan port on the app's listening address, as another program would.
    bool takeScanPort();

    std::map<EndpointTable::Server, std::unique_ptr<SimHttpServer>> m_servers;
    QList<DemoGateway> m_gateways;
    std::unique_ptr<DemoGatewayHouses> m_houses;
    DemoGatewayHouses::PairingReport m_pairingReport;
    QHash<QString, DemoGatewayHouses::Delivery> m_roomListDeliveries;
    QList<DemoGateway> m_newGateways;
    std::unique_ptr<DemoGatewayHouses> m_newHouses;
    std::unique_ptr<DemoGatewayFirstLogin> m_firstLogin;
    std::unique_ptr<DemoGatewayRecords> m_records;
    std::optional<quint32> m_doorModuleDoor;
    bool m_silentGateway = false;
    bool m_silentDoorModule = false;
    bool m_scanPortTaken = false;
    bool m_appInAnotherProcess = false;
    std::unique_ptr<QUdpSocket> m_scanPortHolder;
    std::unique_ptr<DoorModuleSim> m_doorModule;
    std::unique_ptr<GatewayCommandSim> m_gatewayCommands;
    std::unique_ptr<MqttBrokerSim> m_mqttBroker;
    std::unique_ptr<GatewayUdpSim> m_gatewayUdp;
    DemoMallPayments::Outcome m_payOutcome = DemoMallPayments::Outcome::Paid;
    std::unique_ptr<PaymentServiceSim> m_paymentService;
    std::unique_ptr<PushServiceSim> m_pushService;
    // The house keys whose gateway has broadcast its demo alarm.
    QSet<QString> m_alarmed;
};
