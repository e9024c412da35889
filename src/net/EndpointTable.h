#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Where every server role, the home gateway and the door module are reached. Compiled-in
// defaults point at the operator's hosts; tests override entries in-process and the sandbox
// writes a file that the app reads when the environment variable NESTWICK_ENDPOINTS names it.
//
// Every role is plain by default ("http", the broker plain TCP "mqtt"); an entry may ask for TLS
// ("https", the broker "mqtts"). Servers are then checked against the system's certificate store;
// the broker's entry may name a file of CA certificates to check it against instead. Schemes
// compare without regard to case ("HTTPS" is "https"). An entry whose scheme is none of its
// role's two (another role's, "tls", a text with white space around it, no text at all) leaves
// its role without an address: nothing is sent to it, never plain in place of what was asked.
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

    // False when the endpoint file gave the role a scheme it does not speak: its host and origins
    // are then empty, so that no client reaches it.
    static bool hasAddress(Server server);
    static QString host(Server server);
    static quint16 port(Server server);
    // Whether the role is reached over TLS.
    static bool usesTls(Server server);
    // The role's scheme: "http" or "https"; the broker's "mqtt" or "mqtts".
    static QString scheme(Server server);
    static QString scheme(Server server, bool tls);
    // "http://host:port" (or "https://...") with no trailing slash; the port is left out when it
    // is the scheme's own (80, 443).
    static QString origin(Server server);
    // The same, always with the port.
    static QString originWithPort(Server server);
    // The PEM file of CA certificates the broker's certificate is checked against; empty: the
    // system's certificate store.
    static QString brokerCaFile();

    static quint16 port(Port port);
    static QString discoveryBroadcastAddress();
    // Where the app's own sockets listen: every address of the phone ("0.0.0.0") by default.
    static QString listenAddress();
    // The door module's address on its Wi-Fi network (its port is Port::DoorModule).
    static QString doorModuleHost();

    // Host and port; the scheme stays as it was.
    static void setServer(Server server, const QString& host, quint16 port);
    // The role's scheme (a role without an address gets one again).
    static void setTls(Server server, bool tls);
    static void setBrokerCaFile(const QString& path);
    static void setPort(Port which, quint16 port);
    static void setDiscoveryBroadcastAddress(const QString& address);
    static void setListenAddress(const QString& address);
    static void setDoorModuleHost(const QString& host);

    // Back to the compiled-in defaults, then the file named by NESTWICK_ENDPOINTS if set.
    static void reset();
    // Reads a file written by save(); entries it does not name keep their value, and so do the
    // values an entry does not give. A server entry: {"host": ..., "port": ..., "scheme": ...},
    // the broker's also "caFile". A scheme the role does not speak is logged and leaves the role
    // without an address (hasAddress()); save() writes it back as it was read.
    static bool load(const QString& path);
    static bool save(const QString& path);

    // Every server role, in a fixed order.
    static QList<Server> allServers();

    static QString key(Server server);
    static QString key(Port port);
};
