#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Where every server role, the home gateway and the door module are reached. Compiled-in
// defaults point at the operator's hosts; tests override entries in-process and the sandbox
// writes a file that the app reads when the environment variable NESTWICK_ENDPOINTS names it.
class EndpointTable final {
public:
    enum class Server {
        Base,     // base server; requests go below "/ci", the smart-home branch below "/sh/ci"
        Advert,   // advert and wallet server, below "/ci"
        Cloud,    // smart-home cloud server (HTTP, port 3013)
        Mqtt,     // MQTT broker on the cloud host (port 3015)
        MallApi,  // mall API server, below "/api"
        MallRest, // mall REST server (port 7020)
        Image,    // image server: image paths are appended to its address
        Web,      // web server of the phone and share pages (port 3014)
    };
    enum class Port {
        GatewayDiscovery,  // UDP, the gateway's scan answer (19763)
        GatewayCommand,    // TCP, one JSON message per connection (19764)
        GatewayBroadcast,  // UDP, the gateway's state and alarm broadcasts (29763)
        GatewayScanLocal,  // UDP, local port of the settings page's scan (10002)
        GatewayProbeLocal, // UDP, local port of the link choice's probe (19763, as the discovery port)
        DoorModule,        // TCP, the door controller's Wi-Fi module (8899)
    };
    // The broadcast, scan and probe ports are the app's own, bound on listenAddress(); 0 there lets the
    // system pick a free port when the app binds (the bound socket tells which).

    static constexpr const char* kFileVariable = "NESTWICK_ENDPOINTS";

    static QString host(Server server);
    static quint16 port(Server server);
    // "http://host:port" with no trailing slash (the port is left out when it is 80).
    static QString origin(Server server);

    static quint16 port(Port port);
    static QString discoveryBroadcastAddress();
    // Where the app's own sockets listen: every address of the phone ("0.0.0.0") by default.
    static QString listenAddress();
    // The door module's address on its Wi-Fi network (its port is Port::DoorModule).
    static QString doorModuleHost();

    static void setServer(Server server, const QString& host, quint16 port);
    static void setPort(Port which, quint16 port);
    static void setDiscoveryBroadcastAddress(const QString& address);
    static void setListenAddress(const QString& address);
    static void setDoorModuleHost(const QString& host);

    // Back to the compiled-in defaults, then the file named by NESTWICK_ENDPOINTS if set.
    static void reset();
    // Reads a file written by save(); entries it does not name keep their value.
    static bool load(const QString& path);
    static bool save(const QString& path);

    // Every server role, in a fixed order.
    static QList<Server> allServers();

    static QString key(Server server);
    static QString key(Port port);
};
