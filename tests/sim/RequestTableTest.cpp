#include "net/RequestTable.h"
#include "net/EndpointTable.h"
#include "net/ServerPaths.h"
#include "sim/Sandbox.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/gateway/DemoGatewayHouses.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {

using RequestTable::Role;

// A path, or a command, that a simulator serves, with whether serving it changes what it keeps.
struct Served {
    Role role;
    QString method; // empty for a command
    QString path;
    bool changes = false;
};

QString describe(Role role, const QString& method, const QString& path) {
    return RequestTable::roleName(role) + u' ' + (method.isEmpty() ? QString() : method + u' ') + path;
}

// The routes of a role's simulator below its address, as the table names them (the smart-home
// branch from the base server's); others (web pages, pictures, the advert pages) are no requests
// of the table's.
QList<Served> servedBy(const SimHttpServer* server, EndpointTable::Server serverRole) {
    QList<Served> served;
    for (const SimRoute& route : server->routes()) {
        const auto add = [&](Role role, const QString& prefix) {
            if (!route.path.startsWith(prefix)) return false;
            served.append({role, route.method, route.path.mid(prefix.size()),
                           route.effect == SimRoute::Effect::Changes});
            return true;
        };
        switch (serverRole) {
        case EndpointTable::Server::Base:
            if (!add(Role::SmartHome, ServerPaths::SmartHomeCi + u'/'))
                add(Role::Base, ServerPaths::BaseCi + u'/');
            break;
        case EndpointTable::Server::Advert:
            add(Role::Advert, ServerPaths::AdvertCi + u'/');
            break;
        case EndpointTable::Server::MallApi:
            add(Role::MallApi, ServerPaths::MallApi + u'/');
            break;
        case EndpointTable::Server::MallRest:
            add(Role::MallRest, QStringLiteral("/"));
            break;
        case EndpointTable::Server::Cloud:
            add(Role::Cloud, QStringLiteral("/"));
            break;
        default:
            break;
        }
    }
    return served;
}

bool matches(const RequestTable::Row& row, const Served& served) {
    return row.role == served.role && (row.method.isEmpty() || row.method == served.method) &&
           RequestTable::find(row.role, served.method, served.path) == &row;
}

} // namespace

// The one table of the app's requests and commands and the simulators agree on what changes what
// the other side keeps, both ways: every path and command the sandbox's simulators serve has its
// row, and the row names an act exactly when the simulator says serving it changes what it keeps;
// every act of the table is served by a simulator, but for the few listed here that none serves.
class RequestTableTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void simulatorsAndTableAgree() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QList<Served> served;
        for (EndpointTable::Server role : EndpointTable::allServers())
            if (const SimHttpServer* server = sandbox.server(role)) served += servedBy(server, role);
        for (auto it = DemoGatewayHouses::commands().cbegin(); it != DemoGatewayHouses::commands().cend();
             ++it)
            served.append({Role::Gateway, QString(), it.key(), it.value()});
        for (auto it = DoorModuleSim::commands().cbegin(); it != DoorModuleSim::commands().cend(); ++it)
            served.append({Role::Door, QString(), it.key(), it.value()});
        QVERIFY(served.size() > 100);

        QStringList disagree;
        for (const Served& each : served) {
            const RequestTable::Row* row = RequestTable::find(each.role, each.method, each.path);
            if (!row)
                disagree << QStringLiteral("no row: ") + describe(each.role, each.method, each.path);
            else if (RequestTable::changes(row) != each.changes)
                disagree << (each.changes ? QStringLiteral("the simulator changes, the table reads: ")
                                          : QStringLiteral("the table changes, the simulator reads: ")) +
                                describe(each.role, each.method, each.path);
        }
        QCOMPARE(disagree, QStringList());

        // Acts no simulator serves: the sandbox's servers leave them unscripted.
        const QStringList unserved{
            QStringLiteral("base user/edit/base"),
            QStringLiteral("mall REST POST shoppingCarts"),
            QStringLiteral("mall REST PATCH shoppingCarts"),
            QStringLiteral("mall REST PATCH shoppingCarts/{}"),
            QStringLiteral("mall REST DELETE shoppingCarts"),
            QStringLiteral("mall REST POST shoppingCarts/orderProduct"),
            QStringLiteral("mall REST PATCH paymentOrders"),
            QStringLiteral("mall REST DELETE orders/{}"),
            QStringLiteral("gateway DCD"),
            QStringLiteral("gateway SDC"),
        };
        QStringList actsUnserved;
        for (const RequestTable::Row& row : RequestTable::rows()) {
            if (!RequestTable::changes(&row)) continue;
            const bool found = std::any_of(served.cbegin(), served.cend(),
                                           [&row](const Served& each) { return matches(row, each); });
            if (!found) actsUnserved << describe(row.role, row.method, row.path);
        }
        QCOMPARE(actsUnserved, unserved);
    }
};

NW_TEST(RequestTableTest)

#include "RequestTableTest.moc"
