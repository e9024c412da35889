/*
 * Checks what PVSHCommonMSg writes for each kind of command in a table, without any gateway or
 * broker. The init slot stores a user, a chosen house and one room, which supply the values the
 * texts are expected to carry, and sets the link to "server". A test then calls a command on the
 * shared PVSHCommonMSg and reads the text back from the app delegate, where it stays pending. The
 * same commands are called with awkward typed texts, and for the interval of the reply timer they
 * start. The address check stands apart: it takes its parts directly and needs no command.
 */
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/PVAppDelegate.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

namespace {
// Must agree with the house and village numbers that init stores: 12 followed by 301, filled with
// zeros on the left to 20 digits.
const QString kKey = QStringLiteral("00000000000000012301"); // village 12, house 301

// The name starts with "(开)" on purpose: MDD and ADD are expected to send it unchanged, while a
// scene's member list is expected to carry "客厅灯" without it. A change to this name needs a
// matching change in those rows and in lampItem.
PVSHDevice::Ptr lamp() {
    auto device = std::make_shared<PVSHDevice>();
    device->setDev_id("5");
    device->setDev_name("(开)客厅灯");
    device->setContrl_type("3");
    device->setDev_type("1");
    device->setIcon_id("2");
    device->setDev_status("2");
    device->setClass_id("3");
    device->setEver_status("0");
    device->setOther2("30");
    return device;
}

// The status matters to the HDT and HAL rows, where the command asks for the opposite state:
// status "1" gives "HN":"2", status "2" gives "HN":"1". Left out, it is an empty text, which suits
// commands that do not send it.
PVSHScene::Ptr scene(const QString& id, const QString& status = {}) {
    auto scene = std::make_shared<PVSHScene>();
    scene->setScene_id(id);
    scene->setScene_status(status);
    scene->setScene_icon("1");
    scene->setClass_id("1");
    return scene;
}

// An empty id stands for a scene not saved yet, as in the ADS rows; "9" is used where an existing
// one is modified. The same holds for timed and linkage.
PVSHScene::Ptr common(const QString& id) {
    PVSHScene::Ptr s = scene(id);
    s->setScene_name("回家");
    s->setScene_delay("0");
    return s;
}

// The time and the period travel as texts, just as they are set here: "TM":"480" and "PD":"12345".
PVSHScene::Ptr timed(const QString& id) {
    PVSHScene::Ptr s = scene(id);
    s->setScene_name("起床");
    s->setTimer_time("480");
    s->setPeriod("12345");
    return s;
}

// The device id has to be a number: AAL sends it quoted, "DI":"12", but MAL sends it bare,
// "DI":12, and letters there would make the text invalid JSON. The "11" that the linkage rows pass
// beside the scene shows up in MAL alone, as "OI".
PVSHScene::Ptr linkage(const QString& id) {
    PVSHScene::Ptr s = scene(id);
    s->setScene_name("离家");
    s->setSecurity_dev_name("门磁");
    s->setSecurity_dev_id("12");
    return s;
}

// The lamp as an item of a scene's "DL" list.
QString lampItem(const QString& idKey, const QString& sceneId) {
    // Both place markers are filled here, in one pass, before the item is joined into a row's
    // text. The %1 left in the row is then the house key alone; a %1 remaining in an item would be
    // replaced by the key as well.
    return QStringLiteral(R"({"%1":"%2","DI":"5","CT":"3","DN":"客厅灯","DT":"1","II":"2","DH":"2"})")
        .arg(idKey, sceneId);
}

// One command and its expected text. An empty text means that the command, called with a scene
// type it does not handle, must leave an empty text behind.
struct Row {
    const char* name;
    std::function<void(PVSHCommonMSg*)> build;
    QString text; // %1: the house key
};

// Built once, at the first call, and kept for the whole run, so an index into it stays valid from
// the data slot to the test slot. The texts fix the order of members and even the spaces, such as
// the one before the closing brace in DCD and DSD.
const std::vector<Row>& commandRows() {
    static const std::vector<Row> table = {
        {"CNT, stored flag", [](PVSHCommonMSg* c) { c->getSmartHomeFirstPageData("", ""); },
         R"({"MT":"CNT","UI":"%1","MC":"","PW":"","UA":"demo","ID":"88","UF":"7","HI":"301"})"},
        {"CNT with a gateway id", [](PVSHCommonMSg* c) { c->getSmartHomeFirstPageData("A1B2", "888888"); },
         R"({"MT":"CNT","UI":"%1","MC":"A1B2","PW":"888888","UA":"demo","ID":"88","UF":"0","HI":"301"})"},
        {"GAC", [](PVSHCommonMSg* c) { c->getSmartHomeUserMsg("acc", "pw"); },
         R"({"MT":"GAC","PW":"pw","AI":"acc","UI":"%1","HI":"301"})"},
        {"MSD", [](PVSHCommonMSg* c) { c->updateSmartHomeUserMsg("123456"); },
         R"({"MT":"MSD","PW":"123456","UI":"%1","HI":"301"})"},
        {"ASC", [](PVSHCommonMSg* c) { c->saveShortCut(R"([{"DI":"5"}])"); },
         R"({"MT":"ASC","SD":[{"DI":"5"}],"UI":"%1","UA":"demo"})"},
        {"HDS", [](PVSHCommonMSg* c) { c->handleScene(scene("9"), "1"); },
         R"({"MT":"HDS","UI":"%1","SI":"9"})"},
        {"HDT of a scene that is on", [](PVSHCommonMSg* c) { c->handleScene(scene("9", "1"), "17"); },
         R"({"MT":"HDT","UI":"%1","TI":"9","HN":"2"})"},
        {"HDT of a scene that is off", [](PVSHCommonMSg* c) { c->handleScene(scene("9", "2"), "17"); },
         R"({"MT":"HDT","UI":"%1","TI":"9","HN":"1"})"},
        {"HAL", [](PVSHCommonMSg* c) { c->handleScene(scene("9", "1"), "33"); },
         R"({"MT":"HAL","UI":"%1","AI":"9","HN":"2"})"},
        {"another scene type", [](PVSHCommonMSg* c) { c->handleScene(scene("9"), "5"); }, ""},
        {"HDD", [](PVSHCommonMSg* c) { c->handleAllDevice("5", "2"); },
         R"({"MT":"HDD","UI":"%1","DI":"5","HN":"2"})"},
        {"DCD", [](PVSHCommonMSg* c) { c->cleanDevCode("5"); }, R"({"MT":"DCD","UI":"%1","DI":"5" })"},
        {"DSD", [](PVSHCommonMSg* c) { c->DeleteDev("5"); }, R"({"MT":"DSD","UI":"%1","DI":"5" })"},
        {"MDD", [](PVSHCommonMSg* c) { c->modigyDevice(lamp()); },
         R"({"MT":"MDD","UI":"%1","DN":"(开)客厅灯","DT":"1","II":"2","RI":"3","EV":"0","DL":"30","DI":"5"})"},
        {"ADD", [](PVSHCommonMSg* c) { c->addDevice(lamp()); },
         R"({"MT":"ADD","UI":"%1","DN":"(开)客厅灯","CT":"3","DT":"1","II":"2","RI":"3","EV":"0","DL":"30"})"},
        {"DLC",
         [](PVSHCommonMSg* c) {
             // Each id becomes an object of its own in "RL", in the order given; the next row
             // shows that no ids still give an empty list, not a missing member.
             c->deleteRoomWithId({"3", "4"});
         },
         R"({"MT":"DLC","UI":"%1","RL":[{"RI":"3"},{"RI":"4"}]})"},
        {"DLC of no rooms", [](PVSHCommonMSg* c) { c->deleteRoomWithId({}); },
         R"({"MT":"DLC","UI":"%1","RL":[]})"},
        {"ADC", [](PVSHCommonMSg* c) { c->creatRoomWithName("书房", "6"); },
         R"({"MT":"ADC","RT":"0","UI":"%1","II":"6","RN":"书房"})"},
        {"MDC", [](PVSHCommonMSg* c) { c->ModifyRoomWithName("书房", "6", "3"); },
         R"({"MT":"MDC","II":"6","UI":"%1","RI":"3","RN":"书房"})"},
        {"DIC", [](PVSHCommonMSg* c) { c->clearInfraRed("5", 3); },
         R"({"MT":"DIC","UI":"%1","DI":"5","HN":"35"})"},
        {"LCD, stored flag", [](PVSHCommonMSg* c) { c->getRoomDveListWithRoomId("3"); },
         R"({"MT":"LCD","UI":"%1","RI":"3","UF":"4"})"},
        {"LCD, no flag", [](PVSHCommonMSg* c) { c->getRoomDveListWithRoomId("9"); },
         R"({"MT":"LCD","UI":"%1","RI":"9","UF":"0"})"},
        {"OKA", [](PVSHCommonMSg* c) { c->handleAlertOrUnalertOrAllOpenOrAllCloseScene("OKA"); },
         R"({"MT":"OKA","UI":"%1"})"},
        {"ALN", [](PVSHCommonMSg* c) { c->handleAlertOrUnalertOrAllOpenOrAllCloseScene("ALN"); },
         R"({"MT":"ALN","UI":"%1"})"},
        {"SDC", [](PVSHCommonMSg* c) { c->sceneCleanCode("9"); }, R"({"MT":"SDC","UI":"%1","SI":"9"})"},
        {"SNC", [](PVSHCommonMSg* c) { c->sceneConnectCode("9"); }, R"({"MT":"SNC","UI":"%1","SI":"9"})"},
        {"DSS", [](PVSHCommonMSg* c) { c->deleteScene("9", "1"); }, R"({"MT":"DSS","UI":"%1","SI":"9"})"},
        {"DTL", [](PVSHCommonMSg* c) { c->deleteScene("9", "17"); }, R"({"MT":"DTL","UI":"%1","TI":"9"})"},
        {"DAL", [](PVSHCommonMSg* c) { c->deleteScene("9", "33"); }, R"({"MT":"DAL","UI":"%1","AI":"9"})"},
        {"delete another scene type", [](PVSHCommonMSg* c) { c->deleteScene("9", "2"); }, ""},
        {"ADS",
         [](PVSHCommonMSg* c) {
             // The same lamp twice must give two items: members are not merged. The scene has no
             // id yet, so each item carries "SI":"", and the scene itself has no "SI" member,
             // unlike MDS, which sends "9" in both places.
             c->saveAndModifySceneWithScene(common({}), false, {lamp(), lamp()});
         },
         R"({"MT":"ADS","SN":"回家","II":"1","SD":"0","UI":"%1","RI":"1","DL":[)" + lampItem("SI", "") + "," +
             lampItem("SI", "") + "]}"},
        {"MDS", [](PVSHCommonMSg* c) { c->saveAndModifySceneWithScene(common("9"), true, {lamp()}); },
         R"({"MT":"MDS","SN":"回家","II":"1","SD":"0","UI":"%1","RI":"1","SI":"9","DL":[)" +
             lampItem("SI", "9") + "]}"},
        {"ADS without members",
         [](PVSHCommonMSg* c) { c->saveAndModifySceneWithScene(common({}), false, {}); },
         R"({"MT":"ADS","SN":"回家","II":"1","SD":"0","UI":"%1","RI":"1","DL":[]})"},
        {"ATL",
         [](PVSHCommonMSg* c) { c->saveAndModifySceneWithDefineTimeScene(timed({}), false, {lamp()}); },
         R"({"MT":"ATL","TN":"起床","II":"1","TM":"480","UI":"%1","RI":"1","DL":[)" + lampItem("TI", "") +
             R"(],"PD":"12345"})"},
        {"MTL",
         [](PVSHCommonMSg* c) { c->saveAndModifySceneWithDefineTimeScene(timed("9"), true, {lamp()}); },
         R"({"MT":"MTL","TN":"起床","II":"1","TM":"480","UI":"%1","TI":"9","DL":[)" + lampItem("TI", "9") +
             R"(],"PD":"12345"})"},
        {"AAL",
         [](PVSHCommonMSg* c) { c->saveAndModfySceneWithLinkageScene(linkage({}), false, "11", {lamp()}); },
         R"({"MT":"AAL","AN":"离家","II":"1","DN":"门磁","UI":"%1","RI":"1","DI":"12","DL":[)" +
             lampItem("AI", "") + "]}"},
        {"MAL",
         [](PVSHCommonMSg* c) { c->saveAndModfySceneWithLinkageScene(linkage("9"), true, "11", {lamp()}); },
         R"({"MT":"MAL","AN":"离家","II":"1","DN":"门磁","UI":"%1","RI":"1","DL":[)" + lampItem("AI", "9") +
             R"(],"DI":12,"AI":"9","OI":"11"})"},
        {"GSD", [](PVSHCommonMSg* c) { c->getOneSceneDeviceArr("9", "17"); },
         R"({"MT":"GSD","UI":"%1","SI":"9","TP":"17"})"},
    };
    return table;
}

// What the last command handed to the MQTT link: the plain app delegate keeps it pending.
QString sent() {
    // Works while the link is "server". On the home network a command goes straight to the gateway
    // and is not kept here.
    return PVAppDelegate::shared()->sendData();
}
} // namespace

// Every gateway command's text, byte for byte, as it leaves for the gateway; typed texts that hold
// JSON's own characters; the reply timer each command chooses; the address check.
class GatewayCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The state is cleared first, since the stores and the delegate are shared by the whole
    // process; the values set after it are the ones the expected texts name.
    void init() {
        TestSupport::freshState();
        // The id is stored as a number, yet CNT must send it as text: "ID":"88".
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", 88}, {"username", "demo"}}},
             {"bind", QVariantList{QVariantMap{{"hid", "301"}, {"vid", "12"}}}}});
        // House and village are stored separately; together they make up kKey, and changing one
        // without the other breaks nearly all the rows.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("301"),
                                                        UserDefaultsKeys::ChooseRoomID);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("12"),
                                                        UserDefaultsKeys::ChooseRoomVID);
        // The "7" saved with the rooms is the flag CNT sends as "UF" when it is called without a
        // gateway id; with an id it sends "0".
        PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData(
            {QVariantMap{{"RI", "3"}, {"RN", "客厅"}, {"RT", "0"}, {"II", "1"}}}, "7");
        // Gives room 3 a flag of its own, so LCD for room 3 sends "UF":"4". Room 9 is not stored
        // and gets "0".
        PVDoorShortKeyAPI::share()->updateRoomDataUpdataFlag(QStringLiteral("3"), "4");
        PVAppDelegate::shared()->setServerOrWifi(QStringLiteral("server"));
    }

    void commandTexts_data() {
        QTest::addColumn<int>("row");
        // The column holds an index, because a row's std::function is no type that QTest can fetch
        // without registration.
        for (size_t i = 0; i < commandRows().size(); ++i)
            QTest::newRow(commandRows()[i].name) << int(i);
    }
    void commandTexts() {
        QFETCH(int, row);
        // A text no command produces. Without it, the rows that expect an empty text would pass
        // even if the command had never touched the pending text.
        PVAppDelegate::shared()->setSendData(QStringLiteral("before"));
        commandRows()[row].build(PVSHCommonMSg::share());
        // QString::arg warns when there is no place marker, so the empty texts are compared as
        // they are.
        const QString expected = commandRows()[row].text.contains("%1") ? commandRows()[row].text.arg(kKey)
                                                                        : commandRows()[row].text;
        QCOMPARE(sent(), expected);
        // Every text but the empty one is one JSON object.
        if (!expected.isEmpty()) QVERIFY(QJsonDocument::fromJson(sent().toUtf8()).isObject());
    }

    // A quote, a backslash or a line end in a typed name or password stays inside its value: the
    // gateway reads back what was typed, and no member is added.
    void typedTextsStayValues_data() {
        QTest::addColumn<QString>("typed");
        // Put in unescaped, this would close "RN" after 书房 and add a second "RT" with the value 2.
        QTest::newRow("quote and member") << R"(书房","RT":"2)";
        QTest::newRow("backslash") << R"(a\"b\)";
        QTest::newRow("control characters") << "a\nb\tc\x01";
        QTest::newRow("plain") << "书房1";
    }
    void typedTextsStayValues() {
        QFETCH(QString, typed);
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        codec->creatRoomWithName(typed, "6");
        QJsonParseError error;
        QJsonObject room = QJsonDocument::fromJson(sent().toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject returns its keys sorted, so this compares the set of members, not their
        // order. A repeated key shows only once, which is why the value of "RT" is checked
        // separately below.
        QCOMPARE(room.keys(), (QStringList{"II", "MT", "RN", "RT", "UI"}));
        QCOMPARE(room.value("RN").toString(), typed);
        QCOMPARE(room.value("RT").toString(), QStringLiteral("0"));

        // The same texts as a password, which here stands in the middle of the command, with
        // members after it that must survive.
        codec->getSmartHomeFirstPageData("A1", typed);
        const QJsonObject login = QJsonDocument::fromJson(sent().toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // MT, UI, MC, PW, UA, ID, UF and HI.
        QCOMPARE(login.size(), 8);
        QCOMPARE(login.value("PW").toString(), typed);
    }

    // The reply timer waits the server time-out, twice that for a scene without a scene key's MAC.
    void replyTimeouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("serverTimeout");
        QTest::addColumn<double>("seconds");
        QTest::newRow("scene with MAC") << "server"
                                        << "A1B2" << 5 << 5.0;
        // A MAC of "0" counts as none, so 5 s become 10 s.
        QTest::newRow("scene with MAC 0") << "server"
                                          << "0" << 5 << 10.0;
        QTest::newRow("scene without MAC") << "server"
                                           << "" << 5 << 10.0;
        // Twice 0 is still 0, yet the timer must be started all the same.
        QTest::newRow("refused link") << "server"
                                      << "" << 0 << 0.0;
        // At home the wait is a fixed 2 s: neither the 5 s set for the server nor the doubling for
        // a missing MAC applies.
        QTest::newRow("home network") << "wifi"
                                      << "" << 5 << 2.0;
    }
    void replyTimeouts() {
        QFETCH(QString, mode);
        QFETCH(QString, mac);
        QFETCH(int, serverTimeout);
        QFETCH(double, seconds);
        // The link, the time-out and the MAC have to be set before handleScene, since the interval
        // is read right after it.
        PVAppDelegate::shared()->setServerOrWifi(mode);
        PVSHCommonMSg::share()->setServerTimeOut(serverTimeout);
        PVSHScene::Ptr s = scene("9");
        s->setScene_mac(mac);
        PVSHCommonMSg::share()->handleScene(s, "1");
        QTimer* timer = PVAppDelegate::shared()->reSendMsgTimer();
        // No event loop runs between the command and this check, so even a timer of 0 ms has not
        // fired yet and is still active.
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), Timer::milliseconds(seconds));
    }

    void addressCheck_data() {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<bool>("valid");
        QTest::newRow("address") << QStringList{"192", "168", "1", "10"} << true;
        // The lowest first part, 1, and the lowest and highest of the others, 0 and 255.
        QTest::newRow("bounds") << QStringList{"1", "0", "0", "255"} << true;
        QTest::newRow("first 0") << QStringList{"0", "168", "1", "10"} << false;
        QTest::newRow("256") << QStringList{"10", "256", "1", "10"} << false;
        // An empty part is refused, although a text without digits, as in the next row, passes as
        // 0.
        QTest::newRow("empty part") << QStringList{"10", "", "1", "10"} << false;
        QTest::newRow("no number counts as 0") << QStringList{"10", "x", "1", "10"} << true;
        // Counts as 0 too, and 0 is not allowed in the first place.
        QTest::newRow("first no number") << QStringList{"x", "1", "1", "10"} << false;
        // Larger than a 32-bit int can hold; it must be refused, not turned into some value within
        // the range.
        QTest::newRow("huge number") << QStringList{"10", "99999999999", "1", "1"} << false;
        // The digits at the start count and the rest is ignored: "12ab" is read as 12.
        QTest::newRow("leading digits") << QStringList{"10", "12ab", "1", "1"} << true;
        QTest::newRow("negative") << QStringList{"10", "-1", "1", "1"} << false;
        QTest::newRow("three parts") << QStringList{"10", "1", "1"} << false;
    }
    void addressCheck() {
        QFETCH(QStringList, parts);
        QFETCH(bool, valid);
        QCOMPARE(PVSHCommonMSg::share()->isValidatIP(parts), valid);
    }
};

NW_TEST(GatewayCommandsTest)
#include "GatewayCommandsTest.moc"
