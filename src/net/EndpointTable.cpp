/*
 * Keeps one process-wide table of hosts, ports and schemes, which the getters read afresh on each
 * call. It starts from built-in defaults; the first access lays the file named by the environment
 * variable over them, and load() and the setters change it further. A scheme that does not fit its
 * role takes the role's address away until a fitting one is loaded or setTls() is called. save()
 * writes the table under the keys that load() reads.
 */
#include "EndpointTable.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/StoredFile.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

namespace {
struct HostPort {
    QString host;
    quint16 port = 80;
    bool tls = false;
    QString caFile = {}; // the broker's: empty for the system's certificate store
    // The scheme the endpoint file gave when the role does not speak it (the role then has no
    // address); none otherwise.
    std::optional<QJsonValue> unknownScheme = {};
};

// load() and save() walk this list: a role left out of it would be neither read from a file nor
// written to one.
constexpr EndpointTable::Server kServers[] = {
    EndpointTable::Server::Base,  EndpointTable::Server::Advert,  EndpointTable::Server::Cloud,
    EndpointTable::Server::Mqtt,  EndpointTable::Server::MallApi, EndpointTable::Server::MallRest,
    EndpointTable::Server::Image, EndpointTable::Server::Web,
};
// The same holds for the ports: load() and save() handle only those listed here.
constexpr EndpointTable::Port kPorts[] = {
    EndpointTable::Port::GatewayDiscovery,  EndpointTable::Port::GatewayCommand,
    EndpointTable::Port::GatewayBroadcast,  EndpointTable::Port::GatewayScanLocal,
    EndpointTable::Port::GatewayProbeLocal, EndpointTable::Port::DoorModule,
};

const QString kDoorModuleHostKey = QStringLiteral("doorModuleHost");
const QString kSchemeKey = QStringLiteral("scheme");
const QString kCaFileKey = QStringLiteral("caFile");

struct Table {
    // Keyed by the enum's number. Reading a missing key with value() yields a default HostPort: no
    // host, port 80, no TLS.
    QHash<int, HostPort> servers;
    QHash<int, quint16> ports;
    QString broadcast;
    QString listen;
    QString doorModuleHost;
};

const QString kBroadcastKey = QStringLiteral("discoveryBroadcastAddress");
const QString kListenKey = QStringLiteral("listenAddress");

Table defaults() {
    using S = EndpointTable::Server;
    using P = EndpointTable::Port;
    Table t;
    // The two values fill host and port. TLS keeps its false default, so each role starts with its
    // plain scheme.
    t.servers[int(S::Base)] = {QStringLiteral("base.nestwick.example"), 80};
    t.servers[int(S::Advert)] = {QStringLiteral("advert.nestwick.example"), 80};
    t.servers[int(S::Cloud)] = {QStringLiteral("cloud.nestwick.example"), 3013};
    t.servers[int(S::Mqtt)] = {QStringLiteral("cloud.nestwick.example"), 3015};
    t.servers[int(S::MallApi)] = {QStringLiteral("mall.nestwick.example"), 80};
    t.servers[int(S::MallRest)] = {QStringLiteral("mall.nestwick.example"), 7020};
    t.servers[int(S::Image)] = {QStringLiteral("images.nestwick.example"), 80};
    t.servers[int(S::Web)] = {QStringLiteral("web.nestwick.example"), 3014};
    t.ports[int(P::GatewayDiscovery)] = 19763;
    t.ports[int(P::GatewayCommand)] = 19764;
    t.ports[int(P::GatewayBroadcast)] = 29763;
    t.ports[int(P::GatewayScanLocal)] = 10002;
    // The same number as GatewayDiscovery but an entry of its own: changing one leaves the other
    // alone.
    t.ports[int(P::GatewayProbeLocal)] = 19763;
    t.ports[int(P::DoorModule)] = 8899;
    // The limited broadcast address: it reaches the hosts of the local network and is not
    // forwarded by routers.
    t.broadcast = QStringLiteral("255.255.255.255");
    // As a bind address this means all IPv4 interfaces.
    t.listen = QStringLiteral("0.0.0.0");
    // The door module's own Wi-Fi network: the module answers at a fixed address on it.
    t.doorModuleHost = QStringLiteral("192.168.10.1");
    return t;
}

Table& table() {
    static Table t = defaults();
    static bool fileRead = false;
    if (!fileRead) {
        // Must be set before load(), which calls table() itself: with the flag still false, that
        // call would start the load again without end. It also means that a file that cannot be
        // read is not tried again on later accesses.
        fileRead = true;
        const QString file = qEnvironmentVariable(EndpointTable::kFileVariable);
        if (!file.isEmpty()) EndpointTable::load(file);
    }
    return t;
}
} // namespace

QList<EndpointTable::Server> EndpointTable::allServers() {
    return {std::begin(kServers), std::end(kServers)};
}

bool EndpointTable::hasAddress(Server server) {
    // Looks at the scheme only; an empty host does not make this false.
    return !table().servers.value(int(server)).unknownScheme;
}

QString EndpointTable::host(Server server) {
    // The host stays in the table while the role has no address; it is only withheld here.
    return hasAddress(server) ? table().servers.value(int(server)).host : QString();
}

quint16 EndpointTable::port(Server server) {
    // Given even for a role without an address, so callers check hasAddress() first.
    return table().servers.value(int(server)).port;
}

bool EndpointTable::usesTls(Server server) {
    return table().servers.value(int(server)).tls;
}

QString EndpointTable::scheme(Server server) {
    // Follows the TLS flag, which a refused scheme does not change; for such a role this is not
    // the scheme the file asked for.
    return scheme(server, usesTls(server));
}

QString EndpointTable::scheme(Server server, bool tls) {
    if (server == Server::Mqtt) return tls ? QStringLiteral("mqtts") : QStringLiteral("mqtt");
    return tls ? QStringLiteral("https") : QStringLiteral("http");
}

QString EndpointTable::origin(Server server) {
    if (!hasAddress(server)) return {};
    const HostPort hp = table().servers.value(int(server));
    const QString start = scheme(server) + QStringLiteral("://") + hp.host;
    // The port is left out only when it is the usual one for the TLS setting: 80 without TLS, 443
    // with it. Cloud's 3013 is appended, and so would 80 be under TLS.
    if (hp.port == (hp.tls ? 443 : 80)) return start;
    return start + QStringLiteral(":%1").arg(hp.port);
}

QString EndpointTable::originWithPort(Server server) {
    if (!hasAddress(server)) return {};
    // Names the port even where origin() drops it, so a role on port 80 without TLS ends in ":80"
    // here.
    return scheme(server) + QStringLiteral("://%1:%2").arg(host(server)).arg(port(server));
}

QString EndpointTable::brokerCaFile() {
    return table().servers.value(int(Server::Mqtt)).caFile;
}

quint16 EndpointTable::port(Port which) {
    // A port that is not in the table reads as 0.
    return table().ports.value(int(which));
}

QString EndpointTable::discoveryBroadcastAddress() {
    return table().broadcast;
}

QString EndpointTable::listenAddress() {
    return table().listen;
}

QString EndpointTable::doorModuleHost() {
    return table().doorModuleHost;
}

void EndpointTable::setDoorModuleHost(const QString& host) {
    table().doorModuleHost = host;
}

void EndpointTable::setServer(Server server, const QString& host, quint16 port) {
    // The reference edits the entry in place. TLS, the certificate file and a refused scheme stay,
    // so a new host alone does not give a role its address back.
    HostPort& entry = table().servers[int(server)];
    entry.host = host;
    entry.port = port;
}

void EndpointTable::setTls(Server server, bool tls) {
    HostPort& entry = table().servers[int(server)];
    entry.tls = tls;
    // An explicit choice settles the scheme, so the role has an address again.
    entry.unknownScheme.reset();
}

void EndpointTable::setBrokerCaFile(const QString& path) {
    table().servers[int(Server::Mqtt)].caFile = path;
}

void EndpointTable::setPort(Port which, quint16 port) {
    table().ports[int(which)] = port;
}

void EndpointTable::setDiscoveryBroadcastAddress(const QString& address) {
    table().broadcast = address;
}

void EndpointTable::setListenAddress(const QString& address) {
    table().listen = address;
}

void EndpointTable::reset() {
    table() = defaults();
    // Loaded by hand, because table() reads the file only on its first use and the assignment
    // above has just discarded what it read.
    const QString file = qEnvironmentVariable(kFileVariable);
    if (!file.isEmpty()) load(file);
}

// These names are the keys in the endpoint file. If one changes, entries in existing files are
// passed over without a warning.
QString EndpointTable::key(Server server) {
    switch (server) {
    case Server::Base:
        return QStringLiteral("base");
    case Server::Advert:
        return QStringLiteral("advert");
    case Server::Cloud:
        return QStringLiteral("cloud");
    case Server::Mqtt:
        return QStringLiteral("mqtt");
    case Server::MallApi:
        return QStringLiteral("mallApi");
    case Server::MallRest:
        return QStringLiteral("mallRest");
    case Server::Image:
        return QStringLiteral("image");
    case Server::Web:
        return QStringLiteral("web");
    }
    return {};
}

QString EndpointTable::key(Port which) {
    switch (which) {
    case Port::GatewayDiscovery:
        return QStringLiteral("gatewayDiscoveryPort");
    case Port::GatewayCommand:
        return QStringLiteral("gatewayCommandPort");
    case Port::GatewayBroadcast:
        return QStringLiteral("gatewayBroadcastPort");
    case Port::GatewayScanLocal:
        return QStringLiteral("gatewayScanLocalPort");
    case Port::GatewayProbeLocal:
        return QStringLiteral("gatewayProbeLocalPort");
    case Port::DoorModule:
        return QStringLiteral("doorModulePort");
    }
    return {};
}

// Merges the file into the table: whatever it does not mention keeps its current value. Returns
// true once the file holds a non-empty object, even if single values in it were refused with a
// warning.
bool EndpointTable::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(Log::areaOf(__FILE__), "endpoint file %s cannot be read", qPrintable(path));
        return false;
    }
    // Text that is not valid JSON, or whose top level is an array, gives an empty object here and
    // is refused like an empty file.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.isEmpty()) {
        qCWarning(Log::areaOf(__FILE__), "endpoint file %s holds no endpoints", qPrintable(path));
        return false;
    }
    // If this is the first use of the table, the file from the environment is loaded inside this
    // call, and the given file then goes on top.
    Table& t = table();
    // A port is a JSON number, whole, from 0 to 65535; any other value leaves the entry's port as
    // it was.
    auto portOr = [&path](const QJsonValue& value, const QString& name, quint16 current) {
        const std::optional<int> number =
            value.isDouble() ? Numbers::exactInt(value.toVariant()) : std::optional<int>();
        // 65536 fails the range and the text "80" is no JSON number: both keep the current port.
        if (number && *number >= 0 && *number <= 65535) return quint16(*number);
        // A missing port is normal in a partial file and gets no warning.
        if (!value.isUndefined())
            qCWarning(Log::areaOf(__FILE__), "endpoint file %s: %s is no port; kept %d", qPrintable(path),
                      qPrintable(name), int(current));
        return current;
    };
    // A scheme is the role's plain or TLS one ("http" or "https"; the broker's "mqtt" or
    // "mqtts"), in any case. Any other value (white space around a scheme included: it is no
    // scheme) leaves the role without an address, so that what asked for TLS never goes plain.
    auto readScheme = [&path](const QJsonValue& value, Server s, HostPort& server) {
        // Without a scheme the role keeps its present state, including one refused earlier.
        if (value.isUndefined()) return;
        for (const bool tls : {false, true}) {
            // The plain scheme is tried first, then the TLS one: "HTTPS" for a web role matches on
            // the second pass and sets tls to true. For the broker "https" matches neither.
            if (value.isString() && value.toString().compare(scheme(s, tls), Qt::CaseInsensitive) == 0) {
                server.tls = tls;
                server.unknownScheme.reset();
                return;
            }
        }
        server.unknownScheme = value;
        // As JSON, so that white space and a value of another type show.
        const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // A JSON document holds an array or an object, not a bare value, hence the array around
        // it. mid(1, size - 2) cuts the brackets off again: "[5]" is logged as 5.
        qCWarning(Log::areaOf(__FILE__),
                  "endpoint file %s: the scheme %s of %s is neither %s nor %s; %s is left unconnected",
                  qPrintable(path), json.mid(1, json.size() - 2).constData(), qPrintable(key(s)),
                  qPrintable(scheme(s, false)), qPrintable(scheme(s, true)), qPrintable(key(s)));
    };
    for (Server s : kServers) {
        const QJsonObject entry = root.value(key(s)).toObject();
        // An entry that is missing or is not an object also reads as empty, and the role stays as
        // it was.
        if (entry.isEmpty()) continue;
        HostPort& server = t.servers[int(s)];
        // The argument is the fallback: a host that is missing or not a string leaves the current
        // one.
        server.host = entry.value(QStringLiteral("host")).toString(server.host);
        server.port = portOr(entry.value(QStringLiteral("port")), key(s), server.port);
        readScheme(entry.value(kSchemeKey), s, server);
        // Only the broker's entry has this key; in other entries it is ignored.
        if (s == Server::Mqtt) server.caFile = entry.value(kCaFileKey).toString(server.caFile);
    }
    // Only ports the file names are touched; a bad value keeps the current number.
    for (Port p : kPorts)
        if (root.contains(key(p))) t.ports[int(p)] = portOr(root.value(key(p)), key(p), t.ports[int(p)]);
    t.broadcast = root.value(kBroadcastKey).toString(t.broadcast);
    t.listen = root.value(kListenKey).toString(t.listen);
    t.doorModuleHost = root.value(kDoorModuleHostKey).toString(t.doorModuleHost);
    return true;
}

bool EndpointTable::save(const QString& path) {
    QJsonObject root;
    for (Server s : kServers) {
        // Reads the entry itself and not host(), which is empty for a role with a refused scheme:
        // the host would be lost in the file.
        const HostPort server = table().servers.value(int(s));
        // A refused scheme is written back as it was read, so loading the saved file leaves the
        // role without an address again instead of making it plain.
        QJsonObject entry{{QStringLiteral("host"), server.host},
                          {QStringLiteral("port"), server.port},
                          {kSchemeKey, server.unknownScheme.value_or(scheme(s, server.tls))}};
        // Left out when empty, so the key appears only where a certificate file is set.
        if (s == Server::Mqtt && !server.caFile.isEmpty()) entry.insert(kCaFileKey, server.caFile);
        root.insert(key(s), entry);
    }
    // Writes the ports in effect, defaults included, so the saved file does not depend on the
    // built-in values.
    for (Port p : kPorts)
        root.insert(key(p), port(p));
    root.insert(kBroadcastKey, discoveryBroadcastAddress());
    root.insert(kListenKey, listenAddress());
    root.insert(kDoorModuleHostKey, doorModuleHost());
    return StoredFile::write(path, QJsonDocument(root).toJson());
}
