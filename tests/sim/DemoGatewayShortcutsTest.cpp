/*
 * Checks the home page shortcuts a simulated gateway keeps, and how it delays or divides its room
 * lists. The shortcut tests save or delete through commands and then read the result back with a
 * CNT command, so they see what a client would see. The delivery tests set or parse the timing per
 * room and look at the numbers in the answer; nothing is actually waited for or sent in pieces.
 * init() gives each data row new houses, so every row starts from the shortcuts in kFileShortcuts.
 */
#include "SimTestSupport.h"
#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayHouses.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace SimTest;

namespace {
// Builds an entry as ASC takes it, with the type under "DT". CNT gives the type back under "CT",
// which is why shortcuts() reads another key.
QVariantMap item(const char* id, const char* type) {
    return {{"DI", QString::fromLatin1(id)}, {"DT", QString::fromLatin1(type)}};
}

// The demo file's shortcuts: 吸顶灯, 客厅空调, 客厅窗帘, 回家, 离家, 全关.
const QStringList kFileShortcuts{"11:3", "21:2", "31:5", "1:1", "2:1", "258:37"};
} // namespace

// The demo gateways keep the shortcuts ASC saves, and answer room lists late or in pieces as set.
class DemoGatewayShortcutsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoGatewayHouses> houses;

    // Adds the house key to a copy of the fields. A command without an answer gives a map holding
    // just "none", so a later look at "RS" finds nothing and the comparison fails.
    QVariantMap ask(const QVariantMap& fields) {
        QVariantMap command = fields;
        command.insert("UI", kDemoHouseKey);
        const std::optional<GatewayAnswer> answer = houses->answer(command);
        return answer ? decoded(answer->bytes) : QVariantMap{{"none", true}};
    }
    // The next CNT's shortcuts as "id:type", and its flag.
    QStringList shortcuts(QString* flag = nullptr) {
        const QVariantMap da = ask({{"MT", "CNT"}, {"UF", "0"}}).value("DA").toMap();
        if (flag) *flag = da.value("UF").toString();
        QStringList list;
        // Keeps the order of the reply, so the tests also check that shortcuts come back in the
        // order they were saved.
        for (const QVariant& entry : da.value("CD").toList())
            list << entry.toMap().value("DI").toString() + ":" + entry.toMap().value("CT").toString();
        return list;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        houses = demoGatewayHouses();
        QVERIFY(houses);
    }

    void saveShortcuts_data() {
        // A plain QVariant, because "SD" may arrive as a list or as a JSON text, and the rows use
        // both.
        QTest::addColumn<QVariant>("sd");
        QTest::addColumn<QString>("rs");
        QTest::addColumn<QStringList>("after"); // the next CNT's "CD"
        // The type tells apart ids from different number ranges: "3:17" is timed scene 3, while
        // "12:3" is device 12 of type 3.
        QTest::newRow("arm, a switch, a timed scene")
            << QVariant(QVariantList{item("255", "34"), item("12", "3"), item("3", "17")}) << "200"
            << QStringList{"255:34", "12:3", "3:17"};
        QTest::newRow("a curtain and a common scene")
            << QVariant(QVariantList{item("33", "5"), item("1", "1")}) << "200" << QStringList{"33:5", "1:1"};
        // An empty list is valid and removes all shortcuts, unlike the text "x" in the last row,
        // which is refused and changes nothing.
        QTest::newRow("none") << QVariant(QVariantList()) << "200" << QStringList();
        QTest::newRow("the list as a text")
            << QVariant(QStringLiteral(R"([{"DI":"256","DT":"35"}])")) << "200" << QStringList{"256:35"};
        QVariantList eight;
        // The first digit picks the type the device has: 11 to 15 are sent as 3, and 21 to 23 as
        // 2. With ids and types that match, the number of entries is what gets the list refused.
        for (const char* id : {"11", "12", "13", "14", "15", "21", "22", "23"})
            eight << item(id, id[0] == '1' ? "3" : "2");
        QTest::newRow("eight") << QVariant(eight) << "300" << kFileShortcuts;
        // One bad entry refuses the whole list: 12 is valid, yet it is not saved either.
        QTest::newRow("unknown device")
            << QVariant(QVariantList{item("12", "3"), item("99", "3")}) << "300" << kFileShortcuts;
        // Device 12 exists, as the first row shows with type 3, so the id alone is not enough: id
        // and type have to fit together.
        QTest::newRow("a device under a scene's type")
            << QVariant(QVariantList{item("12", "17")}) << "300" << kFileShortcuts;
        QTest::newRow("no list") << QVariant(QStringLiteral("x")) << "300" << kFileShortcuts;
    }
    void saveShortcuts() {
        QFETCH(QVariant, sd);
        QFETCH(QString, rs);
        QFETCH(QStringList, after);
        QString before;
        // Confirms the starting list and takes the flag before the save, for the comparison at the
        // end.
        QCOMPARE(shortcuts(&before), kFileShortcuts);
        const QVariantMap reply = ask({{"MT", "ASC"}, {"SD", sd}, {"UA", "demo"}});
        QCOMPARE(reply.value("MT").toString(), QStringLiteral("ASC"));
        QCOMPARE(reply.value("RS").toString(), rs);
        QVERIFY(!reply.value("TT").toString().isEmpty());
        QString flag;
        QCOMPARE(shortcuts(&flag), after);
        // A saved list is news for the home page's next CNT.
        QCOMPARE(flag != before, rs == QLatin1String("200"));
    }

    // A device, room or scene deleted takes its shortcuts with it, from the file's list or one ASC
    // saved; an id given again to a new device names no shortcut.
    void deletionTakesItsShortcuts_data() {
        QTest::addColumn<QVariantList>("commands"); // sent in turn, each answered "200"
        QTest::addColumn<QStringList>("after");     // the next CNT's "CD"
        QTest::newRow("a device") << QVariantList{QVariantMap{{"MT", "DSD"}, {"DI", "11"}}}
                                  << QStringList{"21:2", "31:5", "1:1", "2:1", "258:37"};
        // Room 3 holds devices 11, 21 and 31, so three of the six shortcuts go; the scenes and 258
        // belong to no deleted device and stay.
        QTest::newRow("a room with its devices")
            << QVariantList{QVariantMap{{"MT", "DLC"}, {"RL", QVariantList{QVariantMap{{"RI", "3"}}}}}}
            << QStringList{"1:1", "2:1", "258:37"};
        // Only "1:1" goes.
        QTest::newRow("a common scene") << QVariantList{QVariantMap{{"MT", "DSS"}, {"SI", "1"}}}
                                        << QStringList{"11:3", "21:2", "31:5", "2:1", "258:37"};
        // The new sensor has type 6 like the deleted one, so "44:6" would fit it again. The
        // shortcut therefore has to be removed at the deletion; leaving it out only while no such
        // device exists would bring it back here.
        QTest::newRow("a saved sensor, its id given again")
            << QVariantList{QVariantMap{{"MT", "ASC"},
                                        {"SD", QVariantList{item("44", "6"), item("255", "34")}}},
                            QVariantMap{{"MT", "DSD"}, {"DI", "44"}},
                            QVariantMap{{"MT", "ADD"},
                                        {"DN", "新幕帘"},
                                        {"CT", "6"},
                                        {"DT", "3"},
                                        {"II", "0"},
                                        {"RI", "2"},
                                        {"EV", "0"},
                                        {"DL", "0"}}}
            << QStringList{"255:34"};
    }
    void deletionTakesItsShortcuts() {
        QFETCH(QVariantList, commands);
        QFETCH(QStringList, after);
        for (const QVariant& each : commands)
            QCOMPARE(ask(each.toMap()).value("RS").toString(), QStringLiteral("200"));
        QCOMPARE(shortcuts(), after);
    }

    void roomListDelivery() {
        // The three values are the delay, the number of parts and the pause, read back below in
        // that order.
        houses->setRoomListDelivery("3", {2.5, 3, 0.2});
        std::optional<GatewayAnswer> living =
            houses->answer({{"MT", "LCD"}, {"UI", kDemoHouseKey}, {"RI", "3"}, {"UF", "0"}});
        QVERIFY(living);
        QCOMPARE(living->delay, 2.5);
        QCOMPARE(living->parts, 3);
        QCOMPARE(living->pause, 0.2);
        // The bytes decode as one complete reply although parts is 3: the answer only says how to
        // divide it and leaves the dividing to whoever sends it.
        QCOMPARE(decoded(living->bytes).value("DA").toMap().value("RI").toString(), QStringLiteral("3"));
        // A current flag is answered "600", late all the same.
        const QString flag = decoded(living->bytes).value("DA").toMap().value("UF").toString();
        // Sends back the flag just received, as a client with a current copy of the list would.
        living = houses->answer({{"MT", "LCD"}, {"UI", kDemoHouseKey}, {"RI", "3"}, {"UF", flag}});
        QCOMPARE(decoded(living->bytes).value("RS").toString(), QStringLiteral("600"));
        QCOMPARE(living->delay, 2.5);
        // Other rooms and other commands go at once.
        const std::optional<GatewayAnswer> bedroom =
            houses->answer({{"MT", "LCD"}, {"UI", kDemoHouseKey}, {"RI", "4"}, {"UF", "0"}});
        // Room 4 has no delivery set, so it shows the defaults: no delay and one part.
        QCOMPARE(bedroom->delay, 0.0);
        QCOMPARE(bedroom->parts, 1);
        QCOMPARE(houses->answer({{"MT", "HDD"}, {"UI", kDemoHouseKey}, {"DI", "11"}, {"HN", "1"}})->delay,
                 0.0);
    }

    void readDeliveries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("rooms"); // "room:delay:parts"
        // Entries are separated by commas, and the number of parts may be left out: "4:3" becomes
        // "4:3:1". A delay of 0 is allowed.
        QTest::newRow("two") << "4:3,3:0:4" << true << QStringList{"3:0:4", "4:3:1"};
        QTest::newRow("none") << "" << true << QStringList();
        QTest::newRow("fraction, blanks") << " 10:2.5 " << true << QStringList{"10:2.5:1"};
        QTest::newRow("no delay") << "4" << false << QStringList();
        QTest::newRow("no room") << ":3" << false << QStringList();
        QTest::newRow("negative delay") << "4:-1" << false << QStringList();
        // At least one part is needed, so 0 is refused, although 0 is valid as a delay.
        QTest::newRow("no pieces") << "4:1:0" << false << QStringList();
        QTest::newRow("not a number") << "4:soon" << false << QStringList();
        QTest::newRow("too many fields") << "4:1:2:3" << false << QStringList();
    }
    void readDeliveries() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QStringList, rooms);
        const auto deliveries = DemoGatewayHouses::readDeliveries(text);
        QCOMPARE(bool(deliveries), ok);
        // A refused text has no deliveries to go through, so the rooms column does not matter in
        // those rows.
        if (!deliveries) return;
        QStringList got;
        for (auto it = deliveries->constBegin(); it != deliveries->constEnd(); ++it)
            got << QStringLiteral("%1:%2:%3").arg(it.key()).arg(it->delay).arg(it->parts);
        // Makes the result independent of the container's order. It sorts as text, so in a new row
        // room "10" has to be listed before room "3".
        got.sort();
        QCOMPARE(got, rooms);
    }
};

NW_TEST(DemoGatewayShortcutsTest)
#include "DemoGatewayShortcutsTest.moc"
