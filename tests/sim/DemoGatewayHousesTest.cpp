/*
 * Hands command maps straight to DemoGatewayHouses, without sockets, and checks the reply, the
 * messages that follow it and the state left behind. Edits are confirmed by asking again: CNT
 * lists the house's rooms and shortcuts, LCD the contents of one room, GSD the members of a scene.
 * Lists carry a flag in "UF"; a caller that sends back a current flag gets "600", otherwise the
 * full list. Commands build on each other within a test, while init sets up the houses anew for
 * the next one.
 */
#include "sim/gateway/DemoGatewayHouses.h"
#include "SimTestSupport.h"
#include "sim/estate/DemoEstate.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace SimTest;

// The demo houses' gateways at work: what they answer and which state messages follow.
class DemoGatewayHousesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoGatewayHouses> houses;

private Q_SLOTS:
    // Assigning to the pointer destroys the houses of the previous test or data row, so rooms,
    // devices and scenes added there are gone. If the check fails, Qt Test skips the test function
    // itself.
    void init() {
        TestSupport::freshState();
        houses = demoGatewayHouses();
        QVERIFY(houses);
    }

    // In these rows "HN" asks for a state and the DSC reports it in "DS": "1" is off and "2" is
    // on. The expected follow-up leaves out the house key, which commands() adds.
    void commands_data() {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("rs");
        QTest::addColumn<QString>("tt");
        QTest::addColumn<QVariantMap>("followUp"); // the DSC's "DA", empty for none
        QTest::newRow("lamp off") << QVariantMap{{"MT", "HDD"}, {"DI", "11"}, {"HN", "1"}} << "200"
                                  << "操作成功" << QVariantMap{{"DI", "11"}, {"CT", "3"}, {"DS", "1"}};
        QTest::newRow("unknown device") << QVariantMap{{"MT", "HDD"}, {"DI", "99"}, {"HN", "1"}} << "300"
                                        << "设备不存在" << QVariantMap{};
        QTest::newRow("a scene id is no device")
            << QVariantMap{{"MT", "HDD"}, {"DI", "3"}, {"HN", "1"}} << "300"
            << "设备不存在" << QVariantMap{};
        // This is the id that HDD refused in the row above: 3 exists, but only as a timed scene,
        // so the command decides where an id is looked up.
        QTest::newRow("timed scene off") << QVariantMap{{"MT", "HDT"}, {"TI", "3"}, {"HN", "1"}} << "200"
                                         << "已关闭" << QVariantMap{{"DI", "3"}, {"CT", "17"}, {"DS", "1"}};
        QTest::newRow("linkage scene on") << QVariantMap{{"MT", "HAL"}, {"AI", "4"}, {"HN", "2"}} << "200"
                                          << "已开启" << QVariantMap{{"DI", "4"}, {"CT", "33"}, {"DS", "2"}};
        // Running a common scene brings no DSC, although the scene has members that it switches.
        QTest::newRow("common scene") << QVariantMap{{"MT", "HDS"}, {"SI", "1"}} << "200"
                                      << "场景执行成功" << QVariantMap{};
        // One DSC stands for the whole action, under an id and kind of its own, instead of one for
        // each device.
        QTest::newRow("all off") << QVariantMap{{"MT", "ALN"}} << "200"
                                 << "全关成功" << QVariantMap{{"DI", "258"}, {"CT", "37"}, {"DS", "1"}};
        QTest::newRow("arm") << QVariantMap{{"MT", "OKA"}} << "200"
                             << "布防成功" << QVariantMap{{"DI", "255"}, {"CT", "34"}, {"DS", "2"}};
    }
    void commands() {
        QFETCH(QVariantMap, fields);
        QFETCH(QString, rs);
        QFETCH(QString, tt);
        QFETCH(QVariantMap, followUp);
        // An empty optional would mean that the houses do not handle the command, as
        // otherHousesAndCommandsAreLeftToTheScript shows; each command in the table must be
        // handled, even when it is refused.
        const std::optional<GatewayAnswer> answer = houses->answer(command(fields));
        QVERIFY(answer);
        const QVariantMap reply = decoded(answer->bytes);
        QCOMPARE(reply.value("MT"), fields.value("MT"));
        QCOMPARE(reply.value("RS").toString(), rs);
        QCOMPARE(reply.value("TT").toString(), tt);
        // A refused command must send no follow-up, and a successful one never more than the
        // single DSC of its row.
        QCOMPARE(answer->followUps.size(), followUp.isEmpty() ? 0 : 1);
        if (!followUp.isEmpty()) {
            const QVariantMap dsc = decoded(answer->followUps.first());
            QCOMPARE(dsc.value("MT"), QVariant("DSC"));
            // QFETCH made a local copy, so adding the key does not touch the table. The maps are
            // then compared whole: an extra field in the DSC fails as surely as a missing one.
            followUp.insert("UI", kDemoHouseKey);
            QCOMPARE(dsc.value("DA").toMap(), followUp);
        }
    }

    // CNT gives the current states and a flag that grows with each change; a current flag "600".
    void connectFollowsTheStates() {
        // Taken before any change, so that it can serve as the current flag first and as the
        // outdated one after "all off".
        const QString flag = houses->updateFlag(kDemoHouseKey);
        // Gives the state of one home page shortcut, or the reply's "RS" when the shortcut is not
        // in the reply. That is how one helper can return both "2" and "600".
        auto shortcutState = [this](const QString& uf, const QString& id) {
            const QVariantMap reply = decoded(houses->answer(command({{"MT", "CNT"}, {"UF", uf}}))->bytes);
            for (const QVariant& entry : reply.value("DA").toMap().value("CD").toList())
                if (entry.toMap().value("DI").toString() == id) return entry.toMap().value("DS").toString();
            return reply.value("RS").toString();
        };
        QCOMPARE(shortcutState("0", "11"), QStringLiteral("2"));
        // Nothing has changed since the flag was read, so the reply says so and lists no states.
        QCOMPARE(shortcutState(flag, "11"), QStringLiteral("600"));
        houses->answer(command({{"MT", "ALN"}}));
        // Asks for another device than the shortcut used above, since "all off" has to reach
        // further than that one lamp.
        QCOMPARE(houses->state(kDemoHouseKey, "12"), QStringLiteral("1"));
        QVERIFY(houses->updateFlag(kDemoHouseKey) != flag);
        // The same flag that brought "600" a moment ago now brings the states, with the lamp off.
        QCOMPARE(shortcutState(flag, "11"), QStringLiteral("1"));
        const QVariantMap reply = decoded(houses->answer(command({{"MT", "CNT"}, {"UF", "0"}}))->bytes);
        QCOMPARE(reply.value("DA").toMap().value("CR").toList().size(), 7);
        // The flag in the reply has to be the house's current one, or a caller sending it back
        // would be given the full list again.
        QCOMPARE(reply.value("DA").toMap().value("UF").toString(), houses->updateFlag(kDemoHouseKey));
    }

    // Both cases give an empty optional, not a refusal, which lets the caller tell "not mine" from
    // an answer with "300".
    void otherHousesAndCommandsAreLeftToTheScript() {
        // Passes the map without the command() helper, as this message must name a house other
        // than the demo one.
        QVERIFY(!houses->answer({{"MT", "CNT"}, {"UI", "00000000000000099999"}}));
        QVERIFY(!houses->answer(command({{"MT", "SDC"}, {"SI", "1"}})));
    }

    // ADC, MDC and DLC change the rooms that CNT lists and the house's flag; refusals say why.
    void roomsAreAddedRenamedAndDeleted() {
        // Asks for a new CNT at each call and writes a room as "id:name:icon", for example
        // "11:书房2:7", so one string comparison covers all three fields.
        auto rooms = [this] {
            QStringList names;
            const QVariantMap reply = decoded(houses->answer(command({{"MT", "CNT"}, {"UF", "0"}}))->bytes);
            for (const QVariant& entry : reply.value("DA").toMap().value("CR").toList())
                names << entry.toMap().value("RI").toString() + ":" + entry.toMap().value("RN").toString() +
                             ":" + entry.toMap().value("II").toString();
            return names;
        };
        // Joins result code and text, so that a refusal is checked together with its reason.
        auto ask = [this](const QVariantMap& fields) -> QString {
            const QVariantMap reply = decoded(houses->answer(command(fields))->bytes);
            return reply.value("RS").toString() + " " + reply.value("TT").toString();
        };
        const QString flag = houses->updateFlag(kDemoHouseKey);
        QCOMPARE(ask({{"MT", "ADC"}, {"RT", "0"}, {"II", "7"}, {"RN", "书房2"}}),
                 QStringLiteral("200 添加成功"));
        QVERIFY(rooms().contains(QStringLiteral("11:书房2:7")));
        QVERIFY(houses->updateFlag(kDemoHouseKey) != flag);
        // The name alone decides: 客厅 is taken, so the room is refused although the rest of the
        // request is valid.
        QCOMPARE(ask({{"MT", "ADC"}, {"RT", "0"}, {"II", "1"}, {"RN", "客厅"}}),
                 QStringLiteral("300 房间名称已存在"));
        // Renaming keeps the id: room 11 changes its name and goes from icon 7 to icon 9.
        QCOMPARE(ask({{"MT", "MDC"}, {"II", "9"}, {"RI", "11"}, {"RN", "画室"}}),
                 QStringLiteral("200 修改成功"));
        QVERIFY(rooms().contains(QStringLiteral("11:画室:9")));
        // Room 1 can be listed with LCD as the scene room, but MDC treats it as not there, so it
        // cannot be renamed.
        QCOMPARE(ask({{"MT", "MDC"}, {"II", "9"}, {"RI", "1"}, {"RN", "别名"}}),
                 QStringLiteral("300 房间不存在"));
        // DLC takes a list of maps, so several rooms go in one command: the one just added and the
        // living room.
        const QVariantList ids{QVariantMap{{"RI", "11"}}, QVariantMap{{"RI", "3"}}};
        QCOMPARE(ask({{"MT", "DLC"}, {"RL", ids}}), QStringLiteral("200 删除成功"));
        const QStringList left = rooms();
        // Seven rooms at the start, one added and two deleted leave six.
        QCOMPARE(left.size(), 6);
        QVERIFY(!left.join(",").contains("画室") && !left.join(",").contains("客厅"));
        // Neither id exists any more, so the same list is now refused.
        QCOMPARE(ask({{"MT", "DLC"}, {"RL", ids}}), QStringLiteral("300 房间不存在"));
        // The living room's devices went with it.
        QCOMPARE(ask({{"MT", "DSD"}, {"DI", "11"}}), QStringLiteral("300 设备不存在"));
    }

    // LCD lists a room's devices with their states; a switch or a deletion makes the room's flag
    // new, a current flag answers "600".
    void roomListFollowsTheDevices() {
        // Room 3 is the living room; the argument is the flag the caller claims to have, "0"
        // standing for none.
        auto list = [this](const QString& uf) {
            return decoded(houses->answer(command({{"MT", "LCD"}, {"RI", "3"}, {"UF", uf}}))->bytes);
        };
        QVariantMap reply = list("0");
        QCOMPARE(reply.value("RS"), QVariant("200"));
        const QString flag = reply.value("DA").toMap().value("UF").toString();
        // Kept for its size, against which the list after the deletion is measured.
        QVariantList devices = reply.value("DA").toMap().value("DL").toList();
        QVERIFY(!devices.isEmpty());
        // as_const keeps the range-for from detaching the implicitly shared list.
        for (const QVariant& device : std::as_const(devices))
            QCOMPARE(device.toMap().value("RI"), QVariant("3"));
        QCOMPARE(list(flag).value("RS"), QVariant("600"));
        houses->answer(command({{"MT", "HDD"}, {"DI", "11"}, {"HN", "1"}}));
        // Asks with the flag from before the switch, which must no longer count as current.
        reply = list(flag);
        QCOMPARE(reply.value("RS"), QVariant("200"));
        const QString switched = reply.value("DA").toMap().value("UF").toString();
        QVERIFY(switched != flag);
        for (const QVariant& device : reply.value("DA").toMap().value("DL").toList())
            if (device.toMap().value("DI") == QVariant("11"))
                QCOMPARE(device.toMap().value("DS"), QVariant("1"));
        QCOMPARE(decoded(houses->answer(command({{"MT", "DSD"}, {"DI", "11"}}))->bytes).value("RS"),
                 QVariant("200"));
        // Uses the flag read after the switch, so only the deletion can have made it outdated. One
        // device fewer than at the start must remain.
        reply = list(switched);
        QCOMPARE(reply.value("DA").toMap().value("DL").toList().size(), devices.size() - 1);
        QCOMPARE(
            decoded(houses->answer(command({{"MT", "LCD"}, {"RI", "99"}, {"UF", "0"}}))->bytes).value("RS"),
            QVariant("300"));
        // The scene room answers the same command with three lists, one for each kind of scene:
        // common in "SL", timed in "TL" and linkage in "AL".
        const QVariantMap scenes =
            decoded(houses->answer(command({{"MT", "LCD"}, {"RI", "1"}, {"UF", "0"}}))->bytes)
                .value("DA")
                .toMap();
        QVERIFY(scenes.contains("SL") && scenes.contains("TL") && scenes.contains("AL"));
        QCOMPARE(scenes.value("RI"), QVariant("1"));
    }

    // ADD files a new, unpaired device under a new id; MDD changes it; both change the room's list.
    void devicesAreAddedAndModified() {
        // Writes a device as "id:name:kind:type:icon:paired". A new lamp reads "45:台灯:3:2:1:0",
        // the last 0 meaning that it is not paired yet.
        auto livingRoom = [this] {
            QStringList devices;
            const QVariantMap reply =
                decoded(houses->answer(command({{"MT", "LCD"}, {"RI", "3"}, {"UF", "0"}}))->bytes);
            for (const QVariant& entry : reply.value("DA").toMap().value("DL").toList()) {
                const QVariantMap d = entry.toMap();
                devices << QStringList{d["DI"].toString(), d["DN"].toString(), d["CT"].toString(),
                                       d["DT"].toString(), d["II"].toString(), d["MC"].toString()}
                               .join(":");
            }
            return devices;
        };
        auto ask = [this](const QVariantMap& fields) {
            return decoded(houses->answer(command(fields))->bytes);
        };
        // Kept in a variable because it is sent twice more: unchanged, to meet the check for
        // names, and with another room.
        const QVariantMap add{{"MT", "ADD"}, {"DN", "台灯"}, {"CT", "3"}, {"DT", "2"},
                              {"II", "1"},   {"RI", "3"},    {"EV", "0"}, {"DL", "0"}};
        QVariantMap reply = ask(add);
        QCOMPARE(reply.value("RS"), QVariant("200"));
        const QString id = reply.value("DA").toMap().value("DI").toString();
        QCOMPARE(id, QStringLiteral("45")); // after the highest id of the file
        QVERIFY(livingRoom().contains(QStringLiteral("45:台灯:3:2:1:0")));
        QCOMPARE(ask(add).value("TT"), QVariant("设备名称已存在"));
        // Only the room differs. The name is still the one just refused as taken, yet the answer
        // is about the room.
        QVariantMap elsewhere = add;
        elsewhere["RI"] = "1"; // the scene room holds no devices
        QCOMPARE(ask(elsewhere).value("TT"), QVariant("房间不存在"));

        // MDD sends no "CT": the kind cannot be changed and stays 5 in the list below, as does the
        // paired mark, while name and icon are replaced.
        reply = ask({{"MT", "MDD"},
                     {"DN", "窗纱"},
                     {"DT", "0"},
                     {"II", "1"},
                     {"RI", "3"},
                     {"EV", "0"},
                     {"DL", "0"},
                     {"DI", "31"}});
        QCOMPARE(reply.value("TT"), QVariant("修改成功"));
        QCOMPARE(reply.value("DA").toMap().value("DI"), QVariant("31"));
        QVERIFY(livingRoom().contains(QStringLiteral("31:窗纱:5:0:1:1")));
        // An unknown id is refused; it does not create a device.
        QCOMPARE(ask({{"MT", "MDD"}, {"DN", "x"}, {"DT", "0"}, {"II", "0"}, {"RI", "3"}, {"DI", "99"}})
                     .value("RS"),
                 QVariant("300"));
    }

    // Sensors go to the security room only, the other kinds to ordinary rooms only; a camera is
    // not added.
    void devicesFitTheirRoom_data() {
        // Only kind and room vary, and the reply text tells the refusals apart: a wrong room reads
        // as "no such room", a camera as a wrong device type.
        QTest::addColumn<QString>("ct");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("tt");
        QTest::newRow("sensor, security room") << "6"
                                               << "2"
                                               << "添加成功";
        QTest::newRow("sensor, living room") << "6"
                                             << "3"
                                             << "房间不存在";
        QTest::newRow("switch, security room") << "3"
                                               << "2"
                                               << "房间不存在";
        QTest::newRow("camera") << "100"
                                << "3"
                                << "设备类型错误";
    }
    // init runs again for each row, so the name 后窗 is free each time and cannot be the reason for
    // a refusal.
    void devicesFitTheirRoom() {
        QFETCH(QString, ct);
        QFETCH(QString, room);
        QFETCH(QString, tt);
        const QVariantMap reply = decoded(houses
                                              ->answer(command({{"MT", "ADD"},
                                                                {"DN", "后窗"},
                                                                {"CT", ct},
                                                                {"DT", "5"},
                                                                {"II", "0"},
                                                                {"RI", room},
                                                                {"EV", "1"},
                                                                {"DL", "40"}}))
                                              ->bytes);
        QCOMPARE(reply.value("TT"), QVariant(tt));
    }

    // A sensor's MDD sets its always-armed flag and delay; the security room lists them.
    void sensorsKeepTheirSettings() {
        // Looks a sensor up in room 2, the security room, and writes it as
        // "name:kind:type:paired:always armed:delay". The result is an empty string when the
        // sensor is not listed there.
        const auto sensorFields = [this](const QString& id) {
            const QVariantMap reply =
                decoded(houses->answer(command({{"MT", "LCD"}, {"RI", "2"}, {"UF", "0"}}))->bytes);
            for (const QVariant& entry : reply.value("DA").toMap().value("DL").toList())
                if (entry.toMap().value("DI") == id) {
                    const QVariantMap d = entry.toMap();
                    return QStringList{d["DN"].toString(), d["CT"].toString(), d["DT"].toString(),
                                       d["MC"].toString(), d["O1"].toString(), d["O2"].toString()}
                        .join(":");
                }
            return QString();
        };
        QVariantMap reply = decoded(houses
                                        ->answer(command({{"MT", "ADD"},
                                                          {"DN", "后窗"},
                                                          {"CT", "6"},
                                                          {"DT", "5"},
                                                          {"II", "1"},
                                                          {"RI", "2"},
                                                          {"EV", "0"},
                                                          {"DL", "20"}}))
                                        ->bytes);
        const QString id = reply.value("DA").toMap().value("DI").toString();
        // The "EV" of the request comes back as "O1" and its "DL" as "O2": "0" and "20" end up as
        // the last two fields.
        QCOMPARE(sensorFields(id), QStringLiteral("后窗:6:5:0:0:20"));
        reply = decoded(houses
                            ->answer(command({{"MT", "MDD"},
                                              {"DN", "北窗"},
                                              {"DT", "5"},
                                              {"II", "1"},
                                              {"RI", "2"},
                                              {"EV", "1"},
                                              {"DL", "35"},
                                              {"DI", id}}))
                            ->bytes);
        QCOMPARE(reply.value("RS"), QVariant("200"));
        // Name, flag and delay follow the MDD, from 0:20 to 1:35. Kind and pairing are not part of
        // that command and stay 6 and 0.
        QCOMPARE(sensorFields(id), QStringLiteral("北窗:6:5:0:1:35"));
        // The demo data's own sensors: every type, some not paired.
        QCOMPARE(sensorFields("37"), QStringLiteral("紧急按钮:6:6:0:1:0"));
    }

    // GSD lists what a scene switches; DSS, DTL and DAL delete scenes from the scene room.
    void scenesListTheirMembersAndAreDeleted() {
        QVariantMap reply =
            decoded(houses->answer(command({{"MT", "GSD"}, {"SI", "1"}, {"TP", "1"}}))->bytes);
        QCOMPARE(reply.value("RS"), QVariant("200"));
        const QVariantList members = reply.value("DA").toList();
        QCOMPARE(members.size(), 2);
        // Compared whole, so the members carry all that is needed to show them plus "DH", the
        // state the scene sets: here it switches the lamp on.
        QCOMPARE(members.first().toMap(),
                 (QVariantMap{
                     {"CT", "3"}, {"DI", "11"}, {"DN", "吸顶灯"}, {"DT", "2"}, {"II", "0"}, {"DH", "2"}}));
        // A scene id asked with another kind's type is not found.
        reply = decoded(houses->answer(command({{"MT", "GSD"}, {"SI", "1"}, {"TP", "17"}}))->bytes);
        QCOMPARE(reply.value("RS"), QVariant("300"));

        // Strings the three lists together in the order common, timed, linkage. An entry carries
        // its id under the key of its kind, so the inner loop tries each key and takes the one
        // present.
        auto sceneIds = [this] {
            const QVariantMap da =
                decoded(houses->answer(command({{"MT", "LCD"}, {"RI", "1"}, {"UF", "0"}}))->bytes)
                    .value("DA")
                    .toMap();
            QStringList ids;
            for (const char* key : {"SL", "TL", "AL"})
                for (const QVariant& scene : da.value(key).toList())
                    for (const char* id : {"SI", "TI", "AI"})
                        if (scene.toMap().contains(id)) ids << scene.toMap().value(id).toString();
            return ids;
        };
        QCOMPARE(sceneIds(), (QStringList{"1", "2", "3", "4"}));
        // Run in this order against one house: the second DTL of scene 3 fails only because the
        // first removed it. The refused DSS of 4 must leave the scene in place, since the DAL
        // after it succeeds.
        const std::pair<QVariantMap, QString> deletions[] = {
            {{{"MT", "DTL"}, {"TI", "3"}}, "200"}, {{{"MT", "DTL"}, {"TI", "3"}}, "300"},
            {{{"MT", "DSS"}, {"SI", "4"}}, "300"}, // 4 is a linkage scene
            {{{"MT", "DAL"}, {"AI", "4"}}, "200"}, {{{"MT", "DSS"}, {"SI", "1"}}, "200"},
        };
        for (const auto& [fields, rs] : deletions)
            QCOMPARE(decoded(houses->answer(command(fields))->bytes).value("RS").toString(), rs);
        QCOMPARE(sceneIds(), QStringList{"2"});
        // A deleted scene can no longer be run either.
        QCOMPARE(decoded(houses->answer(command({{"MT", "HDS"}, {"SI", "1"}}))->bytes).value("RS"),
                 QVariant("300"));
        // The home page's shortcut of the deleted scene goes with it.
        const QVariantList shortcuts = decoded(houses->answer(command({{"MT", "CNT"}, {"UF", "0"}}))->bytes)
                                           .value("DA")
                                           .toMap()
                                           .value("CD")
                                           .toList();
        // Kind and id are compared together, because an id alone does not identify a shortcut: ids
        // are looked up by kind.
        for (const QVariant& shortcut : shortcuts)
            QVERIFY(!(shortcut.toMap().value("CT") == QVariant("1") &&
                      shortcut.toMap().value("DI") == QVariant("1")));
    }

    // ADS, ATL and AAL add scenes, MDS, MTL and MAL change them: the scene room lists them as
    // sent, GSD their members, and a linkage scene's trigger is marked in the security room.
    // Devices and timed scenes share ids: a device added after a scene takes an id of its own, and
    // switching the one leaves the other as it was.
    void addedDevicesAndScenesKeepTheirOwnIds() {
        auto ask = [this](const QVariantMap& fields) {
            return decoded(houses->answer(command(fields))->bytes);
        };
        // An empty member list is accepted for a timed scene.
        const QVariantMap scene = ask({{"MT", "ATL"},
                                       {"TN", "午睡"},
                                       {"II", "1"},
                                       {"TM", "780"},
                                       {"RI", "1"},
                                       {"PD", "7"},
                                       {"DL", QVariantList()}});
        QCOMPARE(scene.value("RS"), QVariant("200"));
        // The new id comes back under the key of its kind: "TI" for a timed scene, "DI" for a
        // device.
        const QString sceneId = scene.value("DA").toMap().value("TI").toString();
        const QVariantMap device = ask({{"MT", "ADD"},
                                        {"DN", "台灯"},
                                        {"CT", "3"},
                                        {"DT", "2"},
                                        {"II", "0"},
                                        {"RI", "3"},
                                        {"EV", "0"},
                                        {"DL", "0"}});
        QCOMPARE(device.value("RS"), QVariant("200"));
        const QString deviceId = device.value("DA").toMap().value("DI").toString();
        // Checked first, since a missing id would also differ from a present one and let the next
        // check pass.
        QVERIFY(!sceneId.isEmpty() && !deviceId.isEmpty());
        QVERIFY(deviceId != sceneId);
        QCOMPARE(ask({{"MT", "HDT"}, {"TI", sceneId}, {"HN", "1"}}).value("RS"), QVariant("200"));
        QCOMPARE(houses->state(kDemoHouseKey, sceneId), QStringLiteral("1"));
        // The new device is at "1" from the start. Both states are equal at this point, so the
        // proof that they are separate comes with the last two checks.
        QCOMPARE(houses->state(kDemoHouseKey, deviceId), QStringLiteral("1"));
        // Paired first (a new device is not), then switched on.
        QCOMPARE(ask({{"MT", "HDD"}, {"DI", deviceId}, {"HN", "1"}}).value("RS"), QVariant("200"));
        // The first HDD to a new device pairs it; only the next one, with "HN" "2", switches it
        // on.
        QVERIFY(houses->isPaired(kDemoHouseKey, deviceId));
        QCOMPARE(ask({{"MT", "HDD"}, {"DI", deviceId}, {"HN", "2"}}).value("RS"), QVariant("200"));
        QCOMPARE(houses->state(kDemoHouseKey, deviceId), QStringLiteral("2"));
        // The device has gone to "2" while the scene stays at "1"; with one state kept under a
        // shared id, both would have moved.
        QCOMPARE(houses->state(kDemoHouseKey, sceneId), QStringLiteral("1"));
    }

    // Saves a scene of each kind and reads it back from the lists, not from the reply. The steps
    // use the scenes of the demo data, 3 timed and 4 linkage, and a common scene added here.
    void scenesAreSaved() {
        auto ask = [this](const QVariantMap& fields) {
            return decoded(houses->answer(command(fields))->bytes);
        };
        // Finds a scene by the key of its list and the key of its id, for example "TL" and "TI". A
        // scene that is not listed gives an empty map, whose values then fail the comparison.
        auto scene = [&ask](const char* listKey, const char* idKey, const QString& id) {
            const QVariantMap da = ask({{"MT", "LCD"}, {"RI", "1"}, {"UF", "0"}}).value("DA").toMap();
            for (const QVariant& entry : da.value(QLatin1String(listKey)).toList())
                if (entry.toMap().value(QLatin1String(idKey)).toString() == id) return entry.toMap();
            return QVariantMap();
        };
        // Reads a sensor's "O3" in the security room: "1" while a linkage scene is triggered by
        // it, "0" while it is free, and an empty string when it is not listed.
        auto linked = [&ask](const QString& sensor) {
            const QVariantMap da = ask({{"MT", "LCD"}, {"RI", "2"}, {"UF", "0"}}).value("DA").toMap();
            for (const QVariant& entry : da.value("DL").toList())
                if (entry.toMap().value("DI").toString() == sensor)
                    return entry.toMap().value("O3").toString();
            return QString();
        };
        // Three members of different kinds, not just a lamp: a device, a house-wide action and a
        // timed scene. The same list serves all the saves below.
        const QVariantList lamp{
            QVariantMap{{"SI", ""}, {"DI", "11"}, {"CT", "3"}, {"DN", "吸顶灯"}, {"DH", "1"}},
            QVariantMap{{"SI", ""}, {"DI", "257"}, {"CT", "36"}, {"DN", "全开"}, {"DH", "0"}},
            QVariantMap{{"SI", ""}, {"DI", "3"}, {"CT", "17"}, {"DN", "起床"}, {"DH", "2"}}};
        QVariantMap reply =
            ask({{"MT", "ADS"}, {"SN", "看书"}, {"II", "5"}, {"SD", "20"}, {"RI", "1"}, {"DL", lamp}});
        QCOMPARE(reply.value("RS"), QVariant("200"));
        const QString id = reply.value("DA").toMap().value("SI").toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(scene("SL", "SI", id).value("SN"), QVariant("看书"));
        QCOMPARE(scene("SL", "SI", id).value("SD"), QVariant("20"));
        // Its members: a device, a house-wide action and a timed scene, with the states it sets.
        const QVariantList members = ask({{"MT", "GSD"}, {"SI", id}, {"TP", "1"}}).value("DA").toList();
        QCOMPARE(members.size(), 3);
        QCOMPARE(members.at(0).toMap().value("DH"), QVariant("1"));
        QCOMPARE(members.at(1).toMap().value("DN"), QVariant("全开"));
        // "DT" and "II" were not part of the member as it was sent, so the reply has to fill them
        // in; "DH" is returned as it was saved.
        QCOMPARE(
            members.at(2).toMap(),
            (QVariantMap{{"CT", "17"}, {"DI", "3"}, {"DN", "起床"}, {"DT", "1"}, {"II", "1"}, {"DH", "2"}}));
        // A second scene of that name is refused.
        QCOMPARE(ask({{"MT", "ADS"}, {"SN", "看书"}, {"II", "0"}, {"SD", "0"}, {"DL", lamp}}).value("RS"),
                 QVariant("300"));

        // Keeps name and id of timed scene 3 and changes the rest, so a scene may be saved under
        // the name it already has.
        QCOMPARE(ask({{"MT", "MTL"},
                      {"TN", "起床"},
                      {"II", "2"},
                      {"TM", "495"},
                      {"TI", "3"},
                      {"PD", "06"},
                      {"DL", lamp}})
                     .value("RS"),
                 QVariant("200"));
        QCOMPARE(scene("TL", "TI", "3").value("TM"), QVariant("495"));
        // Has to come back as the text "06"; read as a number it would lose its leading zero.
        QCOMPARE(scene("TL", "TI", "3").value("PD"), QVariant("06"));

        // The linkage scene moves from 大门门磁 (41) to 阳台窗磁 (43); an already linked sensor is refused.
        QCOMPARE(linked("41"), QStringLiteral("1"));
        // Sensor 41 already triggers scene 4, and a sensor can serve only one linkage scene.
        QCOMPARE(
            ask({{"MT", "AAL"}, {"AN", "夜间"}, {"II", "0"}, {"DN", "大门门磁"}, {"DI", "41"}, {"DL", lamp}})
                .value("RS"),
            QVariant("300"));
        // "DI" is the new sensor and "OI" the one used until now. "DI" is sent as a number here,
        // unlike in the other commands, and must work the same.
        QCOMPARE(ask({{"MT", "MAL"},
                      {"AN", "门磁报警"},
                      {"II", "1"},
                      {"DN", "阳台窗磁"},
                      {"DI", 43},
                      {"AI", "4"},
                      {"OI", "41"},
                      {"DL", lamp}})
                     .value("RS"),
                 QVariant("200"));
        // Both ends of the move are checked: the old sensor has to be released as well as the new
        // one marked, or it could not be linked again.
        QCOMPARE(linked("41"), QStringLiteral("0"));
        QCOMPARE(linked("43"), QStringLiteral("1"));
        QCOMPARE(scene("AL", "AI", "4").value("DN"), QVariant("阳台窗磁"));
        // Deleting it frees its sensor.
        QCOMPARE(ask({{"MT", "DAL"}, {"AI", "4"}}).value("RS"), QVariant("200"));
        QCOMPARE(linked("43"), QStringLiteral("0"));
        // Changing a common scene that does not exist is refused; it does not add one.
        QCOMPARE(ask({{"MT", "MDS"}, {"SN", "x"}, {"SI", "99"}, {"DL", lamp}}).value("RS"), QVariant("300"));
    }
};

NW_TEST(DemoGatewayHousesTest)
#include "DemoGatewayHousesTest.moc"
