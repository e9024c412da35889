#include "DoorFixture.h"
#include "door/DoorListViewController.h"
#include "door/OpenDoorAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/DemoEstateClient.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {
using DoorTest::kOpenPath;

DemoEstateClient::Reply openDoor(const QVariant& vid, const QVariant& did) {
    return DemoEstateClient::ask([&](UserAPI::Block block) {
        OpenDoorAPI::share()->openDoorWithUserId(DemoEstateClient::userId(), vid, did, block);
    });
}
} // namespace

// Opening a door over the network: the request as it leaves, the red-packet rule, and the demo
// estate end to end (log in, store the village's doors, open each and read its prize).
class OpenDoorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // A multipart POST with "uid", "vid", "did" and the device id, under the busy indicator.
    void requestAsSent() {
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        base->setPayload(kOpenPath, QVariantMap{{"card", Foundation::null()}, {"cash", Foundation::null()}});
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("imei-7"), UserDefaultsKeys::UserImei);
        bool called = false;
        OpenDoorAPI::share()->openDoorWithUserId("10001", "101", "9002",
                                                 [&](const QVariant&, const HttpError&) { called = true; });
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QTRY_VERIFY(called);
        const SimRequest sent = base->requestsTo(kOpenPath).first();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QVERIFY(!sent.parts.isEmpty()); // multipart
        QCOMPARE(sent.form,
                 (QVariantMap{{"uid", "10001"}, {"vid", "101"}, {"did", "9002"}, {"imei", "imei-7"}}));
    }

    // A red packet only when "card" or "cash" holds a record.
    void redPacketRule_data() {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("won");
        const QVariant null = Foundation::null();
        const QVariantMap card{{"type", "_card_disc"}};
        QTest::newRow("both null") << QVariant(QVariantMap{{"card", null}, {"cash", null}}) << false;
        QTest::newRow("cash") << QVariant(QVariantMap{{"card", null}, {"cash", QVariantMap{{"price", 1}}}})
                              << true;
        QTest::newRow("card") << QVariant(QVariantMap{{"card", card}, {"cash", null}}) << true;
        QTest::newRow("card, no cash key") << QVariant(QVariantMap{{"card", card}}) << true;
        QTest::newRow("keys missing") << QVariant(QVariantMap()) << false;
        QTest::newRow("one key missing, other null") << QVariant(QVariantMap{{"card", null}}) << false;
        QTest::newRow("result not a dictionary") << QVariant(QStringLiteral("ok")) << false;
        QTest::newRow("result null") << null << false;
        QTest::newRow("empty records")
            << QVariant(QVariantMap{{"card", QVariantMap()}, {"cash", QVariantMap()}}) << false;
        QTest::newRow("a text in place of a record")
            << QVariant(QVariantMap{{"card", ""}, {"cash", null}}) << false;
    }
    void redPacketRule() {
        QFETCH(QVariant, result);
        QFETCH(bool, won);
        QCOMPARE(OpenDoorAPI::hasRedPacket(result), won);
    }

    // Log in to the demo estate, fetch and store 栖木花园's doors, open each: every door's prize
    // (none; coupon with link and cash; cash; gift coupon) comes back and the rule reads it.
    void demoEstateEndToEnd() {
        RoleSimFixture<DemoEstateServer> estate(EndpointTable::Server::Base);
        QCOMPARE(DemoEstateClient::logIn(QStringLiteral("13800000001"), QStringLiteral("123456"),
                                         QStringLiteral("dev-9"))
                     .code(),
                 200);
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        DoorListViewController popup;
        popup.getVillageDeviceInfo(DemoEstateClient::userId(), QStringLiteral("101"));
        QTRY_COMPARE(popup.doorListArr().size(), 4);
        QStringList stored;
        for (const QVariantMap& row : PVDoorShortKeyAPI::share()->getFirstPageClockMsg("101"))
            stored << row.value("devId").toString();
        QCOMPARE(stored, (QStringList{"9001", "9002", "9003", "9004"}));

        const QHash<QString, bool> won{{"9001", false}, {"9002", true}, {"9003", true}, {"9004", true}};
        for (const QString& did : stored) {
            const DemoEstateClient::Reply reply = openDoor(QStringLiteral("101"), did);
            QCOMPARE(reply.code(), 200);
            QCOMPARE(OpenDoorAPI::hasRedPacket(reply.result()), won.value(did));
            const QVariantMap sent = estate->requestsTo(kOpenPath).last().form;
            QCOMPARE(sent, (QVariantMap{{"uid", "10001"}, {"vid", "101"}, {"did", did}, {"imei", "dev-9"}}));
        }
        // The coupon's link and logo are on the sandbox and answer there.
        const QVariantMap card =
            openDoor(QStringLiteral("101"), QStringLiteral("9002")).resultMap().value("card").toMap();
        QCOMPARE(card.value("url").toString(), estate->origin() + QStringLiteral("/demo/coupon.html"));
        QNetworkAccessManager manager;
        QNetworkReply* logo = manager.get(QNetworkRequest(QUrl(card.value("logo").toString())));
        QSignalSpy finished(logo, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QVERIFY(!QImage::fromData(logo->readAll()).isNull());
        logo->deleteLater();

        // A door of another village, and a village without the user's house, are refused.
        const DemoEstateClient::Reply otherDoor = openDoor(QStringLiteral("101"), QStringLiteral("9011"));
        QCOMPARE(otherDoor.code(), 300);
        QVERIFY(!otherDoor.msg().isEmpty());
        QCOMPARE(openDoor(QStringLiteral("103"), QStringLiteral("9021")).code(), 300);
        // The app's older GET of the same path is answered alike.
        const DemoEstateClient::Reply byGet = DemoEstateClient::ask([](UserAPI::Block block) {
            UserAPI::openDoorWithUserId(DemoEstateClient::userId(), QStringLiteral("101"),
                                        QStringLiteral("9003"), block);
        });
        QCOMPARE(byGet.code(), 200);
        QVERIFY(OpenDoorAPI::hasRedPacket(byGet.result()));
    }
};

NW_TEST(OpenDoorTest)
#include "OpenDoorTest.moc"
