#pragma once

#include "account/AccountFixture.h"
#include "net/EndpointTable.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallServer.h"
#include "support/RoleSimFixture.h"
#include "support/SimFixture.h"

#include <QHash>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// The demo estate and the demo mall on loopback and the app's window, with the demo resident
// (10001) logged in and 栖木花园 ("101") chosen. The window goes first, then the servers.
struct DemoMallResident {
    RoleSimFixture<DemoEstateServer> base{EndpointTable::Server::Base};
    DemoMallServer* server = new DemoMallServer(&base.server());
    SimFixture mall{EndpointTable::Server::MallApi, std::unique_ptr<SimHttpServer>(server)};
    AccountTest::Stack stack;

    DemoMallResident() {
        AccountTest::logInAs(QStringLiteral("10001"));
        AccountTest::selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
};

// What the demo mall charges for the demo resident's cart in 栖木花园 (10001, "101"), read from
// the server's own chosen lines (a line added or grown is chosen): a line in a promotion at its
// activity price, any other at its kind's.
namespace DemoCartCharges {

inline QVariantList lines(const DemoMallServer& server) {
    return server.carts().selectedLines(10001, QStringLiteral("101"));
}

// The unit price a checkout of the line takes.
inline qint64 charge(const QVariantMap& line) {
    const bool activity = line.value(QStringLiteral("isActivities")).toString() == QLatin1String("Y");
    return line.value(activity ? QStringLiteral("activitiesPrice") : QStringLiteral("productPrice"))
        .toLongLong();
}

// The pieces of a product in the chosen lines.
inline qint64 pieces(const DemoMallServer& server, const QString& productId) {
    qint64 count = 0;
    for (const QVariant& line : lines(server))
        if (line.toMap().value(QStringLiteral("productId")).toString() == productId)
            count += line.toMap().value(QStringLiteral("productQuantity")).toLongLong();
    return count;
}

// A change of the cart that `act` made: the line that grew, its unit charge and the pieces it
// gained; {} when no line grew within the wait.
struct Added {
    QVariantMap line;
    qint64 charge = 0;
    qint64 pieces = 0;
};
inline Added added(const DemoMallServer& server, const std::function<void()>& act) {
    QHash<QString, qint64> before;
    for (const QVariant& line : lines(server))
        before.insert(line.toMap().value(QStringLiteral("shoppingCartId")).toString(),
                      line.toMap().value(QStringLiteral("productQuantity")).toLongLong());
    act();
    Added found;
    [[maybe_unused]] const bool grew = QTest::qWaitFor(
        [&] {
            for (const QVariant& each : lines(server)) {
                const QVariantMap line = each.toMap();
                const qint64 now = line.value(QStringLiteral("productQuantity")).toLongLong();
                const qint64 was = before.value(line.value(QStringLiteral("shoppingCartId")).toString());
                if (now <= was) continue;
                found = {line, charge(line), now - was};
                return true;
            }
            return false;
        },
        10000);
    return found;
}

} // namespace DemoCartCharges
