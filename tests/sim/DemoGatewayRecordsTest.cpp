/*
 * Runs sequences of commands against a simulated gateway and compares the operations it records
 * with expected lines of text. init() builds new houses and installs a recorder that appends to
 * the recorded list; operations() then sends a row's commands in turn and compares the whole list,
 * so order, extra entries and missing ones all count. The comparison follows directly after the
 * last command, so the recorder has to be called while answer() runs.
 */
#include "SimTestSupport.h"
#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayHouses.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace SimTest;

namespace {
using Operation = DemoGatewayRecords::Operation;

// A record as the test reads it: "handleType type name room id".
QString shown(const Operation& operation) {
    // The second arg() call fills its four places in one pass, so a name that itself contains
    // something like "%4" is not replaced again. An operation without a room leaves two spaces in
    // a row, as in "11 34 一键布防  255".
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(int(operation.action))
        .arg(operation.type, operation.name, operation.roomName, operation.id);
}
} // namespace

// What the demo gateways record of the operations they carry out: each with the action the
// records' table gives it ("handleType": 10 删除设备 ... 42 全关), nothing for what has no
// action of its own.
class DemoGatewayRecordsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoGatewayHouses> houses;
    // One line for each call of the recorder, in the order of the calls.
    QStringList recorded;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        houses = demoGatewayHouses();
        QVERIFY(houses);
        // With a delay of 0 and a report of Created, the pairing rows below can expect their
        // record without any waiting.
        houses->setPairingReport({DemoGatewayHouses::PairingReport::Kind::Created, 0});
        // One test object serves all rows, so lines left by the row before would otherwise be
        // compared with this row's list.
        recorded.clear();
        houses->setRecorder([this](const QString& houseKey, const Operation& operation) {
            // QCOMPARE returns from the lambda here, not from the test: a wrong house key marks
            // the test as failed and leaves the line out, while the commands go on.
            QCOMPARE(houseKey, kDemoHouseKey);
            recorded << shown(operation);
        });
    }

    void operations_data() {
        QTest::addColumn<QVariantList>("commands"); // sent in turn, each answered "200"
        QTest::addColumn<QStringList>("records");
        // Builds the device command that most rows use; the texts passed in become QStrings inside
        // the map.
        const auto hdd = [](const char* id, const char* hn) {
            return QVariant(QVariantMap{{"MT", "HDD"}, {"DI", id}, {"HN", hn}});
        };
        QTest::newRow("a switch on, off") << QVariantList{hdd("11", "2"), hdd("11", "1")}
                                          << QStringList{"15 3 吸顶灯 客厅 11", "16 3 吸顶灯 客厅 11"};
        // Three commands give two records: "2" is recorded as 15 and "1" as 16, but the stop, "3",
        // leaves nothing.
        QTest::newRow("a curtain up, stopped, down")
            << QVariantList{hdd("31", "2"), hdd("31", "3"), hdd("31", "1")}
            << QStringList{"15 5 客厅窗帘 客厅 31", "16 5 客厅窗帘 客厅 31"};
        // Positions are recorded with the same two actions: 21 counts as 15, and 17, the closed
        // end, as 16.
        QTest::newRow("a curtain moved half open, then to its closed end")
            << QVariantList{hdd("31", "21"), hdd("31", "17")}
            << QStringList{"15 5 客厅窗帘 客厅 31", "16 5 客厅窗帘 客厅 31"};
        // The "HN" values are those of the switch row, yet a sensor gives 13 and 14 instead of 15
        // and 16, so the action depends on the type of device as well.
        QTest::newRow("a sensor armed, disarmed")
            << QVariantList{hdd("43", "2"), hdd("43", "1")}
            << QStringList{"13 6 阳台窗磁 安防 43", "14 6 阳台窗磁 安防 43"};
        QTest::newRow("an infrared key sent") << QVariantList{hdd("21", "40")} << QStringList();
        // The same key, 40, as in the row above, but device 24 has not learnt it, so the press is
        // recorded as a pairing (21) and not passed over.
        QTest::newRow("an infrared key learnt")
            << QVariantList{hdd("24", "40")} << QStringList{"21 2 卧室空调 主卧 24"};
        // "HN" 1 would be a 16 for the paired curtain 31; curtain 32 is not paired yet, so the
        // command pairs it and is recorded as 21.
        QTest::newRow("a curtain paired")
            << QVariantList{hdd("32", "1")} << QStringList{"21 5 卧室窗帘 主卧 32"};
        QTest::newRow("a scene key paired")
            << QVariantList{QVariantMap{{"MT", "SNC"}, {"SI", "2"}}} << QStringList{"31 1 离家 场景 2"};
        QTest::newRow("scenes run and switched")
            << QVariantList{QVariantMap{{"MT", "HDS"}, {"SI", "1"}},
                            QVariantMap{{"MT", "HDT"}, {"TI", "3"}, {"HN", "1"}}}
            << QStringList{"32 1 回家 场景 1", "32 17 起床 场景 3"};
        // These commands name no device, so the records carry the fixed ids 255 and 258 and an
        // empty room.
        QTest::newRow("the house armed, all off")
            << QVariantList{QVariantMap{{"MT", "OKA"}}, QVariantMap{{"MT", "ALN"}}}
            << QStringList{"11 34 一键布防  255", "42 37 全关  258"};
        QTest::newRow("a device deleted")
            << QVariantList{QVariantMap{{"MT", "DSD"}, {"DI", "12"}}} << QStringList{"10 3 落地扇 客厅 12"};
        // The room gives a single record of type 0; the devices that go with it get none of their
        // own.
        QTest::newRow("a room deleted, devices and all")
            << QVariantList{QVariantMap{{"MT", "DLC"}, {"RL", QVariantList{QVariantMap{{"RI", "10"}}}}}}
            << QStringList{"33 0 书房  10"};
        QTest::newRow("a scene deleted")
            << QVariantList{QVariantMap{{"MT", "DTL"}, {"TI", "3"}}} << QStringList{"34 17 起床 场景 3"};
        // Three commands, one record: adding and changing leave nothing. The row relies on the new
        // sensor getting id 45, which the second and third commands use. The record shows the name
        // given by the change, 正门门磁, not the one the sensor was added with.
        QTest::newRow("a sensor added, changed, paired") << QVariantList{QVariantMap{{"MT", "ADD"},
                                                                                     {"DN", "前门门磁"},
                                                                                     {"CT", "6"},
                                                                                     {"DT", "0"},
                                                                                     {"II", "0"},
                                                                                     {"RI", "2"},
                                                                                     {"EV", "0"},
                                                                                     {"DL", "0"}},
                                                                         QVariantMap{{"MT", "MDD"},
                                                                                     {"DI", "45"},
                                                                                     {"DN", "正门门磁"},
                                                                                     {"DT", "0"},
                                                                                     {"II", "1"},
                                                                                     {"RI", "2"},
                                                                                     {"EV", "0"},
                                                                                     {"DL", "0"}},
                                                                         hdd("45", "1")}
                                                         << QStringList{"21 6 正门门磁 安防 45"};
        QTest::newRow("a room added, shortcuts saved")
            << QVariantList{QVariantMap{{"MT", "ADC"}, {"RN", "阳台"}, {"II", "1"}},
                            QVariantMap{{"MT", "ASC"}, {"SD", QVariantList()}}}
            << QStringList();
    }
    void operations() {
        QFETCH(QVariantList, commands);
        QFETCH(QStringList, records);
        for (const QVariant& each : commands) {
            const std::optional<GatewayAnswer> answer = houses->answer(command(each.toMap()));
            QVERIFY(answer);
            // Without this check, a refused command would pass unnoticed in the rows that expect
            // no records.
            QCOMPARE(decoded(answer->bytes).value("RS").toString(), QStringLiteral("200"));
        }
        QCOMPARE(recorded, records);
    }

    // A refused command records nothing.
    void refusedRecordsNothing() {
        // Deleting a device and switching one do leave records when accepted, as the rows above
        // show, so the empty list is due to the refusal.
        for (const QVariantMap& each :
             {QVariantMap{{"MT", "DSD"}, {"DI", "99"}}, QVariantMap{{"MT", "HDD"}, {"DI", "99"}, {"HN", "2"}},
              QVariantMap{{"MT", "DSS"}, {"SI", "9"}}})
            QCOMPARE(decoded(houses->answer(command(each))->bytes).value("RS").toString(),
                     QStringLiteral("300"));
        QCOMPARE(recorded, QStringList());
    }
};

NW_TEST(DemoGatewayRecordsTest)
#include "DemoGatewayRecordsTest.moc"
