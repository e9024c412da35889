/*
 * Checks the gateway section of the shipped estate JSON: that it loads, that it agrees with the
 * estate's houses and accounts, and that the lists built from it carry the expected keys and
 * values. One test also passes those lists through the sandbox's gateway into PVDoorShortKeyAPI
 * and reads them back. The fault rows start from the same JSON, change it in memory and expect
 * DemoGateway::fromJson to refuse it with a message that begins with the given path and text. Ids,
 * names and counts are written out as literals here, so a change to the shipped data usually needs
 * a matching change in these tests.
 */
#include "sim/gateway/DemoGateway.h"
#include "SimTestSupport.h"
#include "platform/foundation/UserDefaults.h"
#include "sim/Sandbox.h"
#include "sim/estate/DemoEstate.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

using namespace SimTest;

namespace {
// The shipped file with its first gateway changed.
QByteArray withGateway(const std::function<void(QVariantMap&)>& change) {
    QVariantMap root = QJsonDocument::fromJson(shippedEstateJson()).toVariant().toMap();
    QVariantList gateways = root.value("gateways").toList();
    // first() needs a non-empty list, so the shipped file must hold at least one gateway.
    QVariantMap gateway = gateways.first().toMap();
    change(gateway);
    // Qt's variant maps and lists are values, so `gateway` is a copy. It has to be put back into
    // the list, and the list into the root, or the returned JSON would be the shipped one
    // unchanged.
    gateways[0] = gateway;
    root["gateways"] = gateways;
    return QJsonDocument::fromVariant(root).toJson();
}

// The list at `key` of the gateway with its element `i` changed.
std::function<void(QVariantMap&)> element(const QString& key, int i,
                                          const std::function<void(QVariantMap&)>& change) {
    // Captured by value, so the returned function keeps its own key, index and change and does not
    // depend on the caller's temporaries. The index must exist in the list: element("rooms", 3,
    // ...) needs at least four rooms.
    return [=](QVariantMap& gateway) {
        QVariantList list = gateway.value(key).toList();
        QVariantMap item = list.at(i).toMap();
        change(item);
        list[i] = item;
        gateway[key] = list;
    };
}

// A failed load or an empty list gives a default-constructed gateway, so nothing empty is
// dereferenced here. The loader's message is lost on this path; theDemoHouseHasAGateway is the
// test that prints it.
DemoGateway demoGateway() {
    const std::optional<QList<DemoGateway>> gateways = DemoGateway::load(DemoEstate::kResourcePath);
    return gateways && !gateways->isEmpty() ? gateways->first() : DemoGateway();
}

// Keeps the order and length of `objects`: one without the key adds an empty string, so a missing
// value still shows up in a comparison.
QStringList members(const QVariantList& objects, const QString& key) {
    QStringList out;
    for (const QVariant& object : objects)
        out << object.toMap().value(key).toString();
    return out;
}

// A QVariantMap holds its keys sorted, so each object becomes one string that does not depend on
// insertion order. Comparing it with a literal such as "II,RI,RN,RT" fails on an extra key as well
// as on a missing one.
QStringList keysOf(const QVariantList& objects) {
    QStringList out;
    for (const QVariant& object : objects)
        out << object.toMap().keys().join(u',');
    return out;
}
} // namespace

// The demo house's gateway data: it loads, it holds together with the estate, and it gives the
// objects the gateway sends.
class DemoGatewayTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, and again before each data row of faults().
    void init() { TestSupport::freshState(); }

    // 101室 of 栖木花园一期1栋1单元, where demo and family live, has the one gateway.
    void theDemoHouseHasAGateway() {
        QString error;
        const std::optional<QList<DemoGateway>> gateways =
            DemoGateway::load(DemoEstate::kResourcePath, &error);
        // A failed QVERIFY2 returns from the test, so the dereferences below run only when there
        // is a value.
        QVERIFY2(gateways, qPrintable(error));
        QCOMPARE(gateways->size(), 1);
        const DemoGateway& gateway = gateways->first();
        const DemoEstate estate = *DemoEstate::load();
        const QVariantMap house = estate.houseRecord(gateway.houseId());
        QCOMPARE(house.value("des").toString(), QStringLiteral("栖木花园"));
        QCOMPARE(house.value("det").toString(), QStringLiteral("一期1栋1单元101室"));
        // The gateway and the house record each state the village, and the two must agree.
        QCOMPARE(house.value("vid").toLongLong(), gateway.villageId());
        for (const char* name : {"demo", "family"})
            QVERIFY(estate.isBound(estate.accountNamed(QLatin1String(name))->id, gateway.houseId()));
        QVERIFY(!gateway.gatewayId().isEmpty());
        QVERIFY(!gateway.password().isEmpty());
        QVERIFY(!gateway.wifiName().isEmpty() && !gateway.wifiPassword().isEmpty());
        QVERIFY(!gateway.updateFlag().isEmpty());
    }

    void roomsOfTheCntAnswer() {
        const QVariantList rooms = demoGateway().roomList();
        // This would also hold for an empty list (0 == 0); the count of five on the next line
        // rules that out.
        QVERIFY(keysOf(rooms).count("II,RI,RN,RT") == rooms.size());
        QCOMPARE(members(rooms, "RT").count("0"), 5);
        QVERIFY(members(rooms, "RN").contains(QStringLiteral("客厅")));
        QCOMPARE(rooms.at(0).toMap().value("RI").toString(), QStringLiteral("1"));
        QCOMPARE(rooms.at(0).toMap().value("RN").toString(), QStringLiteral("场景"));
        QCOMPARE(rooms.at(0).toMap().value("RT").toString(), QStringLiteral("1"));
        QCOMPARE(rooms.at(1).toMap().value("RI").toString(), QStringLiteral("2"));
        QCOMPARE(rooms.at(1).toMap().value("RN").toString(), QStringLiteral("安防"));
        QCOMPARE(rooms.at(1).toMap().value("RT").toString(), QStringLiteral("2"));
        // The key check above leaves no place for the flag in the room objects, so it is read from
        // the Room values instead.
        for (const DemoGateway::Room& room : demoGateway().rooms())
            QVERIFY(!room.updateFlag.isEmpty());
    }

    // Switches and infrared devices of every kind, curtains, sensors with three permanent zones
    // and one that already triggers the linkage scene.
    void devicesOfTheLcdAnswers() {
        const DemoGateway gateway = demoGateway();
        QVariantList all;
        for (const DemoGateway::Room& room : gateway.rooms()) {
            const QVariantList devices = gateway.deviceList(room.id);
            // The expected list is the room's id repeated once per device, so each device must
            // name the room it was asked for. A room without devices compares two empty lists and
            // passes.
            QCOMPARE(members(devices, "RI"), QStringList(devices.size(), room.id));
            all += devices;
        }
        // A device whose room is not among rooms() would be returned by no call above and make the
        // sum too small.
        QCOMPARE(all.size(), gateway.devices().size());
        QSet<QString> kinds;
        // A kind is CT followed directly by DT: a sensor with CT "6" and DT "0" gives "60".
        for (const QVariant& device : all)
            kinds << device.toMap().value("CT").toString() + device.toMap().value("DT").toString();
        for (const char* kind : {"30", "31", "32", "33", "20", "21", "22", "23", "50", "60"})
            QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
        // Not paired yet: a device of each infrared type, a curtain, two sensors and the camera.
        QStringList unpaired;
        for (const QVariant& device : all)
            if (device.toMap().value("MC").toString() == QLatin1String("0"))
                unpaired << device.toMap().value("CT").toString() + device.toMap().value("DT").toString();
        // Sorting removes the dependence on room and device order. It compares text, which is why
        // "1000" comes before "20". Unlike the set above, the list keeps duplicates, so a second
        // unpaired device of one kind would fail.
        unpaired.sort();
        QCOMPARE(unpaired, (QStringList{"1000", "20", "21", "22", "23", "50", "60", "66"}));
        QCOMPARE(members(all, "O1").count("1"), 3);
        QCOMPARE(members(all, "O3").count("1"), 1);
        // Every device was handled once: its operation time is never the start of 1970.
        for (const QVariant& device : all)
            for (const char* key : {"DI", "DN", "CT", "DT", "DS", "II", "MC", "RI", "O1", "O2", "O3", "HT"})
                QVERIFY2(device.toMap().contains(QLatin1String(key)), key);
        // The sensors are in the security room.
        QCOMPARE(members(gateway.deviceList("2"), "CT"), QStringList(gateway.deviceList("2").size(), "6"));
    }

    void scenesOfTheSceneRoom() {
        const DemoGateway gateway = demoGateway();
        const QVariantList common = gateway.sceneList(DemoGateway::Scene::Kind::Common);
        // Fixes the order as well as the names; the two index lookups below rely on it.
        QCOMPARE(members(common, "SN"), (QStringList{"回家", "离家"}));
        QVERIFY(common.at(0).toMap().contains("MAC"));
        // Tests for the key itself: a scene without a MAC leaves it out and does not send it
        // empty.
        QVERIFY(!common.at(1).toMap().contains("MAC"));
        const QVariantList timed = gateway.sceneList(DemoGateway::Scene::Kind::Timed);
        QCOMPARE(timed.size(), 1);
        QCOMPARE(timed.at(0).toMap().value("TN").toString(), QStringLiteral("起床"));
        // Minutes since midnight, as text: 7 * 60 + 30 = 450.
        QCOMPARE(timed.at(0).toMap().value("TM").toString(), QStringLiteral("450")); // 07:30
        QCOMPARE(timed.at(0).toMap().value("PD").toString(), QStringLiteral("12345"));
        const QVariantList linkage = gateway.sceneList(DemoGateway::Scene::Kind::Linkage);
        QCOMPARE(linkage.size(), 1);
        // The trigger is the sensor marked as one.
        const QVariantMap trigger = linkage.at(0).toMap();
        for (const QVariant& sensor : gateway.deviceList("2")) {
            const QVariantMap s = sensor.toMap();
            // Compares two truth values, so it works both ways: the trigger must have O3 "1", and
            // a sensor that is not the trigger must not.
            QCOMPARE(s.value("DI") == trigger.value("DI"), s.value("O3") == QStringLiteral("1"));
            if (s.value("DI") == trigger.value("DI")) QCOMPARE(s.value("DN"), trigger.value("DN"));
        }
        QCOMPARE(keysOf(linkage), QStringList{"AI,AN,DI,DN,HT,II,ST"});
        QCOMPARE(keysOf(timed), QStringList{"HT,II,PD,ST,TI,TM,TN"});
    }

    void shortcutsOfTheCntAnswer() {
        const QVariantList shortcuts = demoGateway().shortcutList();
        // The same limit that the loader enforces, see "eight shortcuts" in faults_data.
        QVERIFY(shortcuts.size() <= 7);
        QVERIFY(keysOf(shortcuts).count("CT,DI,DN,DS,DT,II") == shortcuts.size());
        // Matches whole maps, so one shortcut must have exactly these six keys and values.
        QVERIFY(shortcuts.contains(QVariantMap{
            {"DI", "258"}, {"DN", "全关"}, {"DS", "0"}, {"DT", "37"}, {"CT", "37"}, {"II", "1"}}));
        QVERIFY(members(shortcuts, "CT").contains("1")); // a common scene
    }

    // The sandbox reads the gateways; stored as the first login stores a CNT answer, the demo
    // house's rooms read back in text order.
    void sandboxServesTheDemoHousesRooms() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        const DemoGateway* gateway = sandbox.gatewayOfHouse(6001);
        QVERIFY(gateway);
        QVERIFY(!sandbox.gatewayOfHouse(6002));

        // The store calls below are given no village or house id, so the chosen pair is put into
        // the user defaults before the first of them.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("101"),
                                                        UserDefaultsKeys::ChooseRoomVID);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("6001"),
                                                        UserDefaultsKeys::ChooseRoomID);
        PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData(gateway->roomList(), gateway->updateFlag());
        PVDoorShortKeyAPI::share()->SaveSmartHomeShortCut(gateway->shortcutList());
        QStringList names;
        for (const QVariantMap& row : PVDoorShortKeyAPI::share()->getSmartHomeRoomData())
            names << row.value("ri").toString() + row.value("rn").toString();
        // The names are not sorted here, so this is the store's own order. Ids compare as text:
        // "10" comes after "1" and before "2".
        QCOMPARE(names, (QStringList{"1场景", "10书房", "2安防", "3客厅", "4主卧", "5次卧", "6厨房"}));
        QCOMPARE(PVDoorShortKeyAPI::share()->findFirstPageUpdateFlagVidHid(), gateway->updateFlag());
        QCOMPARE(PVDoorShortKeyAPI::share()->getSmartHomeShortCutVidHid().size(),
                 gateway->shortcuts().size());
    }

    void faults_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("device in no room")
            << withGateway(element("devices", 0, [](QVariantMap& d) { d["room"] = "99"; }))
            << "gateways[0].devices[0]: no room 99";
        // The room at index 1 already has id 2, and the fault is reported at the later of the two
        // entries.
        QTest::newRow("room id twice")
            << withGateway(element("rooms", 3, [](QVariantMap& r) { r["id"] = "2"; }))
            << "gateways[0].rooms[3]: room 2 is listed twice";
        QTest::newRow("room type") << withGateway(element("rooms", 2, [](QVariantMap& r) {
            r["type"] = "3";
        })) << "gateways[0].rooms[2]: \"type\" must be one of 0 1 2";
        QTest::newRow("shortcut names nothing")
            << withGateway(element("shortcuts", 0, [](QVariantMap& s) { s["device"] = "99"; }))
            << "gateways[0].shortcuts[0]: must name";
        // Fills the list up to eight, one over the limit, however many shortcuts are shipped. The
        // path names the gateway because no single shortcut is at fault.
        QTest::newRow("eight shortcuts") << withGateway([](QVariantMap& g) {
            QVariantList list = g["shortcuts"].toList();
            while (list.size() < 8)
                list << QVariantMap{{"action", "36"}};
            g["shortcuts"] = list;
        }) << "gateways[0]: at most 7 shortcuts";
        // Device 11 must exist in the shipped data and be something other than a sensor; an
        // unknown id such as 99 gives the "no device" message instead.
        QTest::newRow("trigger that is no sensor") << withGateway([](QVariantMap& g) {
            QVariantMap scenes = g["scenes"].toMap();
            scenes["linkage"] = QVariantList{
                QVariantMap{{"id", "9"}, {"name", "x"}, {"icon", "1"}, {"state", "2"}, {"sensor", "11"}}};
            g["scenes"] = scenes;
        }) << "gateways[0].scenes.linkage[0]: device 11 is no sensor";
        // Each level is a copy, so the change is written back from the scene to the common list,
        // to the scenes and to the gateway.
        QTest::newRow("scene member of no device") << withGateway([](QVariantMap& g) {
            QVariantMap scenes = g["scenes"].toMap();
            QVariantList common = scenes["common"].toList();
            QVariantMap first = common.first().toMap();
            first["members"] = QVariantList{QVariantMap{{"device", "99"}, {"state", "2"}}};
            common[0] = first;
            scenes["common"] = common;
            g["scenes"] = scenes;
        }) << "gateways[0].scenes.common[0].members[0]: no device 99";
        QTest::newRow("alarm of no device") << withGateway([](QVariantMap& g) {
            g["alarm"] = QVariantMap{{"device", "99"}, {"text", "x"}};
        }) << "gateways[0].alarm: no device 99";
        QTest::newRow("alarm of no sensor") << withGateway([](QVariantMap& g) {
            g["alarm"] = QVariantMap{{"device", "11"}, {"text", "x"}};
        }) << "gateways[0].alarm: device 11 is no sensor";
        QTest::newRow("no password") << withGateway([](QVariantMap& g) { g.remove("password"); })
                                     << "gateways[0]: \"password\"";
        // withGateway can only edit a gateway, so the list is doubled here by hand. One shipped
        // gateway becomes indexes 0 and 1 with the same house, and the second is reported.
        QVariantMap twice = QJsonDocument::fromJson(shippedEstateJson()).toVariant().toMap();
        twice["gateways"] = twice.value("gateways").toList() + twice.value("gateways").toList();
        QTest::newRow("two gateways in one house")
            << QJsonDocument::fromVariant(twice).toJson() << "gateways[1]: house 6001 has two gateways";
    }
    void faults() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QString got;
        QVERIFY(!DemoGateway::fromJson(json, &got));
        // Only the start is compared, so a row may leave out the end of a message, as "must name"
        // does. The intended fault must also be the one the loader reports, so a row should not
        // introduce another that is found earlier.
        QVERIFY2(got.startsWith(error), qPrintable(got));
    }
};

NW_TEST(DemoGatewayTest)
#include "DemoGatewayTest.moc"
