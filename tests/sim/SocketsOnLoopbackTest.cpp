#include "net/EndpointTable.h"
#include "sim/Sandbox.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <QUdpSocket>

namespace {
// The inodes of this process's sockets, from its open files.
QSet<QString> ownSocketInodes() {
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget().section(QLatin1Char('/'), -1);
        if (target.startsWith(QLatin1String("socket:["))) inodes.insert(target.mid(8).chopped(1));
    }
    return inodes;
}

// Whether a local address of /proc/net ("0100007F:1F90", IPv6 in 32 hex digits) is loopback:
// 127.0.0.0/8, ::1, or 127.x as an IPv4-mapped IPv6 address.
bool isLoopback(const QString& address) {
    const QString host = address.section(QLatin1Char(':'), 0, 0);
    if (host.size() == 8) return host.endsWith(QLatin1String("7F"));
    return host == QLatin1String("00000000000000000000000001000000") ||
           (host.startsWith(QLatin1String("0000000000000000FFFF0000")) && host.endsWith(QLatin1String("7F")));
}

// "protocol address" of every TCP and UDP socket of this process not bound to loopback.
QStringList socketsOffLoopback() {
    const QSet<QString> own = ownSocketInodes();
    QStringList found;
    for (const char* table : {"tcp", "tcp6", "udp", "udp6"}) {
        QFile file(QStringLiteral("/proc/self/net/") + QLatin1String(table));
        if (!file.open(QIODevice::ReadOnly)) continue;
        file.readLine(); // the heading
        while (!file.atEnd()) {
            const QStringList fields =
                QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
            if (fields.size() < 10 || !own.contains(fields.at(9))) continue;
            if (!isLoopback(fields.at(1))) found << QLatin1String(table) + QLatin1Char(' ') + fields.at(1);
        }
    }
    return found;
}
} // namespace

// Every socket the simulators open, the sandbox's and the tests' own, is bound to loopback: no
// simulator is reachable from, or sends from, another address.
class SocketsOnLoopbackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // The check itself sees a socket bound to every address.
    void theCheckSeesAWildcardSocket() {
        QUdpSocket wildcard;
        QVERIFY(wildcard.bind(QHostAddress::AnyIPv4, 0));
        const QString port =
            QStringLiteral("%1").arg(wildcard.localPort(), 4, 16, QLatin1Char('0')).toUpper();
        QVERIFY(socketsOffLoopback().contains(QStringLiteral("udp 00000000:") + port));
    }

    void sandboxAndTestServers() {
        // As for ./run: the gateways broadcast to a listener port chosen now.
        Sandbox sandbox;
        sandbox.setAppInAnotherProcess(true);
        QVERIFY(sandbox.start());
        QVERIFY(sandbox.gatewayUdp()->broadcast("{}"));

        SimHttpServer http;
        QVERIFY(http.listen());
        DoorModuleSim door;
        QVERIFY(door.listen());
        GatewayCommandSim commands;
        QVERIFY(commands.listen());
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        GatewayUdpSim udp;
        QVERIFY(udp.listen());
        udp.setBroadcastPort(EndpointTable::port(EndpointTable::Port::GatewayBroadcast));
        QVERIFY(udp.broadcast("{}"));

        QVERIFY(!ownSocketInodes().isEmpty());
        const QStringList off = socketsOffLoopback();
        QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1String(", "))));
    }
};

NW_TEST(SocketsOnLoopbackTest)
#include "SocketsOnLoopbackTest.moc"
