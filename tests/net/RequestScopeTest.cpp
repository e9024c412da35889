/*
 * Checks RequestRule::checkScope(), which logs a line when a request's fields do not fit what its
 * row in the request table says. Each data row names a server and a path; a client of that server
 * turns the path into a URL, and the log captured around the check must hold either no mismatch or
 * exactly one with the expected ending. The last test sends a request through the mall client and
 * finds the mismatch without calling checkScope() itself.
 */
#include "net/AppHTTPClient.h"
#include "net/RequestManager.h"
#include "net/RequestRule.h"
#include "net/RequestTable.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/LogCapture.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTest>
#include <memory>

namespace {
// Picks the client that builds a row's URL; it is a type of its own, apart from the
// EndpointTable::Server used by the last test.
enum class Server { Base, Advert, SmartHome, MallApi };

// Has the server's own client build the URL, so the table is looked up with an address as the app
// would form it. The mall's client is shared and answers at once; the other managers belong to
// this function and are deleted on return.
QUrl urlOf(Server server, const QString& path) {
    std::unique_ptr<RequestManager> manager;
    switch (server) {
    case Server::Base:
        manager.reset(RequestManager::initWithTestUrl());
        break;
    case Server::Advert:
        manager.reset(RequestManager::initWithOpenRedADTestUrl());
        break;
    case Server::SmartHome:
        manager.reset(RequestManager::initWithAPHandleMsgUrl());
        break;
    case Server::MallApi:
        return AppHTTPClient::sharePravo()->urlForPath(path);
    }
    // Each case that gets here has set the manager. A new Server value needs a case as well, or
    // this would go through a null pointer.
    return manager->urlForPath(path);
}

// Matches the marker anywhere in a line, so other lines logged meanwhile do not count.
QStringList mismatches(const LogCapture& log) {
    return log.lines().filter(QString::fromLatin1(RequestRule::kScopeMismatch));
}
} // namespace
Q_DECLARE_METATYPE(Server)

// The request layer holds every request to its row: the fields it sends name what its row says its
// answer is for (a house, a village, the account), and a request whose fields say otherwise is
// logged, which fails the test that sent it. Every test of the app's pages so checks the table
// against the code's real requests.
class RequestScopeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void fieldsAgainstTheRow_data() {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("wrong"); // "": no mismatch
        // Shared by three rows: the same fields suit the village's goods, the cart and the freight
        // rule.
        const QVariantMap village{{"villageId", "101"}, {"start", 0}};
        QTest::newRow("the village's goods") << Server::MallApi << "products" << village << "";
        QTest::newRow("the village's goods, no village")
            << Server::MallApi << "products" << QVariantMap{{"start", 0}} << "names no village or house";
        // The village by itself would fit; the userId added to it is what gets reported.
        QTest::newRow("the village's goods, an account")
            << Server::MallApi << "products/recommendation"
            << QVariantMap{{"villageId", "101"}, {"userId", "88"}} << "names the account";
        QTest::newRow("the account's cart in a village")
            << Server::MallApi << "shoppingCarts" << village << "";
        QTest::newRow("the freight rule of a village")
            << Server::MallApi << "merchant/freight/view" << village << "";
        QTest::newRow("a product, the same for all")
            << Server::MallApi << "products/productId" << QVariantMap{{"productId", "p1"}} << "";
        QTest::newRow("the account's, no village")
            << Server::Base << "user/req/binds" << QVariantMap{{"uid", "88"}} << "";
        QTest::newRow("the account's, a village")
            << Server::Base << "user/req/binds" << QVariantMap{{"uid", "88"}, {"vid", "101"}}
            << "names a village";
        QTest::newRow("nobody's, an account")
            << Server::Advert << "seller/detial" << QVariantMap{{"aduid", "a"}, {"uid", "88"}}
            << "names the account";
        QTest::newRow("the house's") << Server::SmartHome << "record/load"
                                     << QVariantMap{{"houseId", "301"}, {"vid", "12"}} << "";
        // Without houseId, the vid that passes in the row above is reported, and the message names
        // the village, not the absent house.
        QTest::newRow("the house's, no house")
            << Server::SmartHome << "record/load" << QVariantMap{{"vid", "12"}} << "names a village";
        // This path may name a village or, as in the next row, none; both fit.
        QTest::newRow("a village of its own")
            << Server::Base << "user/village/devs" << QVariantMap{{"uid", "88"}, {"vid", "103"}} << "";
        QTest::newRow("a village of its own, none named: the account's")
            << Server::Base << "user/village/devs" << QVariantMap{{"uid", "88"}} << "";
        QTest::newRow("the house being bound")
            << Server::Base << "user/bind" << QVariantMap{{"uid", "88"}, {"hid", "302"}} << "";
    }
    void fieldsAgainstTheRow() {
        QFETCH(Server, server);
        QFETCH(QString, path);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, wrong);
        const QUrl url = urlOf(server, path);
        // A URL without a row could pass for a match wherever no mismatch is expected, so the
        // row's existence is settled first.
        QVERIFY(RequestTable::forUrl(QStringLiteral("POST"), url));
        LogCapture log;
        RequestRule::checkScope(QStringLiteral("POST"), url, fields);
        const QStringList found = mismatches(log);
        if (wrong.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        } else {
            QCOMPARE(found.size(), 1);
            // Only the end of the line is fixed, for example "it names no village or house"; what
            // precedes it may vary.
            QVERIFY2(found.first().endsWith(QStringLiteral("it ") + wrong), qPrintable(found.first()));
        }
    }

    // A request of a client of the request layer is checked as it goes out.
    void everyRequestIsChecked() {
        RoleSimFixture<MallApiServerSim> mall(EndpointTable::Server::MallApi);
        LogCapture log;
        AppHTTPClient::sharePravo()->postMethod(
            QStringLiteral("products"), QVariantMap{{"start", 0}}, [](const QVariant&) {},
            [](const QString&) {}, false);
        // Counted before any waiting: the check has been made by the time postMethod() returns.
        QCOMPARE(mismatches(log).size(), 1);
        // A mismatch is logged but does not hold the request back, so it still arrives.
        QVERIFY(mall->waitForRequests(1));
    }
};

NW_TEST(RequestScopeTest)
#include "RequestScopeTest.moc"
