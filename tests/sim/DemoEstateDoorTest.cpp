#include "DemoEstateClient.h"
#include "SimTestSupport.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace DemoEstateClient;
using namespace SimTest;

namespace {
// The demo estate with 一期1栋1单元 (9003), whose packets hold 0.5 yuan in cash, down to two.
DemoEstate estateWithTwoPackets() {
    QVariantMap root = QJsonDocument::fromJson(shippedEstateJson()).toVariant().toMap();
    QVariantList villages = root.value("villages").toList();
    QVariantMap village = villages.first().toMap();
    QVariantList doors = village.value("doors").toList();
    for (QVariant& door : doors) {
        QVariantMap record = door.toMap();
        if (record.value("did").toInt() != 9003) continue;
        QVariantMap prize = record.value("prize").toMap();
        prize["packets"] = 2;
        record["prize"] = prize;
        door = record;
    }
    village["doors"] = doors;
    villages.first() = village;
    root["villages"] = villages;
    QString error;
    const std::optional<DemoEstate> estate =
        DemoEstate::fromJson(QJsonDocument::fromVariant(root).toJson(), &error);
    if (!estate) qFatal("the changed estate does not load: %s", qPrintable(error));
    return *estate;
}

Reply open(const QString& doorId) {
    return ask([&](UserAPI::Block block) {
        UserAPI::getOrPost(1, QStringLiteral("user/opendoor/sub"),
                           QVariantMap{{"uid", userId()}, {"vid", "101"}, {"did", doorId}}, block);
    });
}
} // namespace

// Openings of the demo estate's doors over the network: a door has so many packets of its prize,
// each given to one opening, once, its cash paid into the wallet; with all given, the door still
// opens and wins nothing, and no cash is paid.
class DemoEstateDoorTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_fixture;
    QList<double> m_paid;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_paid.clear();
        m_fixture = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base,
                                                                       estateWithTwoPackets());
        m_fixture->server().setCashPrizes(
            [this](qint64 uid, double yuan, const QDateTime&) { m_paid << (uid == 10001 ? yuan : -1); });
        QCOMPARE(logIn(QStringLiteral("demo"), kDemoPassword).code(), 200);
    }
    void cleanup() { m_fixture.reset(); }

    void eachPacketIsGivenOnce() {
        for (int opening = 1; opening <= 3; ++opening) {
            const Reply reply = open(QStringLiteral("9003"));
            QCOMPARE(reply.code(), 200);
            const QVariantMap prize = reply.resultMap();
            QVERIFY(prize.contains("card") && prize.contains("cash"));
            QVERIFY(prize.value("card").isNull());
            if (opening <= 2)
                QCOMPARE(prize.value("cash").toMap().value("price").toDouble(), 0.5);
            else
                QVERIFY2(prize.value("cash").isNull(), qPrintable(QString::number(opening)));
        }
        QCOMPARE(m_paid, (QList<double>{0.5, 0.5}));
        // Another door gives its own packets.
        const Reply south = open(QStringLiteral("9002"));
        QCOMPARE(south.code(), 200);
        QCOMPARE(south.resultMap().value("cash").toMap().value("price").toDouble(), 1.88);
        QVERIFY(south.resultMap().value("card").toMap().contains("url"));
        QCOMPARE(m_paid, (QList<double>{0.5, 0.5, 1.88}));
    }
};

NW_TEST(DemoEstateDoorTest)
#include "DemoEstateDoorTest.moc"
