#include "account/HudRecorder.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/PVSHSceneRoomDevListModel.h"
#include "net/EndpointTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/PVAppDelegate.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {
// 2 s of the app are 0.1 s.
constexpr double kRate = 20;

QVariantMap roomEntry(const char* id, const char* type = "0", const char* name = nullptr) {
    return {{"RI", QString::fromLatin1(id)},
            {"RN", name ? QString::fromUtf8(name) : QStringLiteral("房间%1").arg(QLatin1String(id))},
            {"RT", QString::fromLatin1(type)},
            {"II", "1"}};
}
const QVariantMap kSceneRoom = roomEntry("1", "1", "场景");
const QVariantMap kSecurityRoom = roomEntry("2", "2", "安防");

QVariantMap deviceEntry(const char* id, const char* ct, const QVariantMap& extra = {}) {
    QVariantMap object{{"DI", QString::fromLatin1(id)},
                       {"DN", QStringLiteral("设备%1").arg(QLatin1String(id))},
                       {"CT", QString::fromLatin1(ct)},
                       {"DT", "0"},
                       {"DS", "1"},
                       {"II", "0"},
                       {"MC", "AB12"},
                       {"O1", "0"},
                       {"O2", "0"},
                       {"O3", "0"}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QVariantMap sceneEntry(const char* idKey, const char* id, const char* nameKey, const char* name) {
    return {{QLatin1String(idKey), QString::fromLatin1(id)},
            {QLatin1String(nameKey), QString::fromUtf8(name)},
            {"II", "1"},
            {"ST", "1"}};
}
// The scene room's lists: a common, a timed and a linkage scene.
const QVariantMap kScenes{{"SL", QVariantList{sceneEntry("SI", "3", "SN", "回家")}},
                          {"TL", QVariantList{sceneEntry("TI", "4", "TN", "起床")}},
                          {"AL", QVariantList{sceneEntry("AI", "5", "AN", "夜灯")}},
                          {"UF", "9"},
                          {"RI", "1"}};

GatewayAnswer roomAnswer(const char* roomId, const QVariantList& devices, const char* flag = "7") {
    return GatewayAnswer::reply(
        "LCD", "200", {}, QVariantMap{{"DL", devices}, {"UF", flag}, {"RI", QString::fromLatin1(roomId)}});
}

PVSHDevice::Ptr chosenDevice(const char* id, const char* ct) {
    auto item = std::make_shared<PVSHDevice>();
    item->setDev_id(QString::fromLatin1(id));
    item->setContrl_type(QString::fromLatin1(ct));
    return item;
}

struct Delegate final : SceneRoomDevListDelegate {
    int calls = 0;
    void didGetAllRoomDeviceList() override { ++calls; }
};

// Each room of the result as "name:item,item" with the items' names ("*" after a marked one).
QStringList describe(const PVSHRoom::List& rooms) {
    QStringList out;
    for (const PVSHRoom::Ptr& r : rooms) {
        QStringList items;
        for (const PVSHDevice::Ptr& d : r->roomDeviceList())
            items << d->dev_id() + (d->isShortCut() ? QStringLiteral("*") : QString());
        for (const PVSHScene::Ptr& s : r->sceneList())
            items << s->scene_name() + (s->isShortCut() ? QStringLiteral("*") : QString());
        out << r->class_name() + QLatin1Char(':') + items.join(QLatin1Char(','));
    }
    return out;
}

// The room-by-room loader against the gateway's command port (home network) and with answers
// handed in as a page forwards them from the MQTT link.
class RoomListLoaderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<GatewayCommandSim> m_gateway;
    std::unique_ptr<PVSHSceneRoomDevListModel> m_model;
    Delegate m_delegate;
    // Answers by room id; rooms not listed get a "300".
    QHash<QString, GatewayAnswer> m_answers;

    void start(const QVariantList& rooms, const QString& mode, const QString& who = QStringLiteral("0"),
               bool sensors = false) {
        m_model->setIsAddShortCut(mode);
        m_model->setIsWhoSceneAddDevice(who);
        m_model->getAllRoomDevice(rooms, sensors);
    }
    // Runs to the end; the delegate is told exactly once.
    void finish() {
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 10000);
        QCOMPARE(m_delegate.calls, 1);
    }
    QStringList askedRooms() const {
        QStringList ids;
        for (const QByteArray& bytes : m_gateway->commands())
            ids << QJsonDocument::fromJson(bytes).object().value("RI").toString();
        return ids;
    }
    void useServerLink() { PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkServer); }
    QString pendingRoom() const {
        return QJsonDocument::fromJson(PVAppDelegate::shared()->sendData().toUtf8())
            .object()
            .value("RI")
            .toString();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(kRate);
        Timer::setAnswerRate(kRate); // the loader's waits are what these tests time
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
        PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkWifi);
        PVSHAPHelper::saveHost(QStringLiteral("127.0.0.1"));
        m_gateway = std::make_unique<GatewayCommandSim>();
        QVERIFY(m_gateway->listen());
        EndpointTable::setPort(EndpointTable::Port::GatewayCommand, m_gateway->port());
        m_answers.clear();
        m_gateway->script().setResponder([this](const QVariantMap& command) -> std::optional<GatewayAnswer> {
            if (command.value("MT") != QLatin1String("LCD")) return std::nullopt;
            return m_answers.value(command.value("RI").toString(), GatewayAnswer::reply("LCD", "300", "忙"));
        });
        m_model = std::make_unique<PVSHSceneRoomDevListModel>();
        m_delegate = Delegate();
        m_model->setDelegate(&m_delegate);
    }
    void cleanup() {
        m_model.reset();
        m_gateway.reset();
    }

    void emptyListOnlyClosesTheIndicator() {
        ProgressHUD::show({}, QStringLiteral("请稍后..."));
        start({}, "1");
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(!m_model->isLoading());
        QCOMPARE(m_delegate.calls, 0);
        QVERIFY(m_gateway->commands().isEmpty());
    }

    void roomsAsked_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("every room") << "0" << QStringList{"3", "1", "2", "4"};
        QTest::newRow("timed: no scene room") << "1" << QStringList{"3", "2", "4"};
        QTest::newRow("none given: no scene room") << "" << QStringList{"3", "2", "4"};
        QTest::newRow("linkage: neither scene nor security room") << "2" << QStringList{"3", "4"};
    }
    void roomsAsked() {
        QFETCH(QString, who);
        QFETCH(QStringList, asked);
        start({roomEntry("3"), kSceneRoom, kSecurityRoom, roomEntry("4")}, "0", who);
        finish();
        QCOMPARE(askedRooms(), asked);
        // Each request carries the house key and "UF" "0" for a room never stored.
        const QVariantMap first = QJsonDocument::fromJson(m_gateway->commands().first()).toVariant().toMap();
        QCOMPARE(first.value("UI").toString(), QStringLiteral("00000000000000012301"));
        QCOMPARE(first.value("UF").toString(), QStringLiteral("0"));
        // "300" answers give no rows: nothing beyond what the page put in.
        QVERIFY(m_model->shortCutListDataArr().isEmpty());
    }

    // Which devices a room offers per mode; a room left without devices is dropped.
    void devicesOffered_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("sensors");
        QTest::addColumn<QString>("changingLinkage");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("shortcuts: no unpaired, no permanent zone")
            << "1" << false << "" << QStringList{"房间3:10,13,14"};
        QTest::newRow("members: unpaired too") << "0" << false << "" << QStringList{"房间3:10,11,13,14"};
        QTest::newRow("sensor mode: not yet linked sensors")
            << "0" << true << "" << QStringList{"房间3:10,11,12,13"};
        QTest::newRow("sensor mode, changing a linkage scene: all")
            << "0" << true << "1" << QStringList{"房间3:10,11,12,13,14"};
    }
    void devicesOffered() {
        QFETCH(QString, mode);
        QFETCH(bool, sensors);
        QFETCH(QString, changingLinkage);
        QFETCH(QStringList, result);
        m_answers.insert("3", roomAnswer("3", {deviceEntry("10", "3"), deviceEntry("11", "3", {{"MC", "0"}}),
                                               deviceEntry("12", "6", {{"O1", "1"}}), deviceEntry("13", "6"),
                                               deviceEntry("14", "6", {{"O3", "1"}})}));
        m_model->setIsChangeLinkageScene(changingLinkage);
        start({roomEntry("3")}, mode, "0", sensors);
        // What the run was set up with, as the page gave it.
        QCOMPARE(m_model->isChangeLinkageScene(), changingLinkage);
        QCOMPARE(m_model->isAddShortCut(), mode);
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()), result);
        QCOMPARE(m_model->isRoom(), QStringLiteral("1")); // the room last in flight held devices
    }

    void roomOfUnpairedDevicesIsDropped() {
        m_answers.insert("3", roomAnswer("3", {deviceEntry("11", "3", {{"MC", "0"}})}));
        m_answers.insert("4", roomAnswer("4", {deviceEntry("15", "3")}));
        start({roomEntry("3"), roomEntry("4")}, "1");
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()), QStringList{"房间4:15"});
        // It was loaded all the same, and kept for the run.
        QCOMPARE(m_model->shortCutTempListDataArr().size(), 2);
    }

    void scenesPerMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QVariantMap>("lists");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("shortcuts: common first") << "1" << kScenes << QStringList{"场景:回家,起床,夜灯"};
        QTest::newRow("members: timed and linkage") << "0" << kScenes << QStringList{"场景:起床,夜灯"};
        QVariantMap onlyCommon = kScenes;
        onlyCommon.insert("TL", QVariantList());
        onlyCommon.insert("AL", QVariantList());
        QTest::newRow("members, only common scenes: room dropped") << "0" << onlyCommon << QStringList();
    }
    void scenesPerMode() {
        QFETCH(QString, mode);
        QFETCH(QVariantMap, lists);
        QFETCH(QStringList, result);
        m_answers.insert("1", GatewayAnswer::reply("LCD", "200", {}, lists));
        start({kSceneRoom}, mode);
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()), result);
        if (!result.isEmpty()) QVERIFY(m_model->shortCutListDataArr().first()->isSceneRoom());
    }

    // The scene room's answer stores its flag, which the next request sends back.
    void sceneRoomFlagSentBack() {
        PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData({kSceneRoom}, "5");
        m_answers.insert("1", GatewayAnswer::reply("LCD", "200", {}, kScenes));
        start({kSceneRoom}, "1");
        finish();
        m_delegate.calls = 0;
        start({kSceneRoom}, "1");
        finish();
        QCOMPARE(m_gateway->commands().size(), 2);
        QCOMPARE(QJsonDocument::fromJson(m_gateway->commands().at(1)).object().value("UF").toString(), "9");
    }

    // Chosen items are marked by id, devices in every room; states follow the kind chosen.
    void marking_data() {
        QTest::addColumn<PVSHDevice::List>("chosen");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<QString>("deviceState");
        QTest::addColumn<QString>("sceneState");
        QTest::newRow("nothing chosen")
            << PVSHDevice::List() << QStringList{"房间3:10,12", "房间4:10,15", "场景:回家,起床,夜灯"} << "1"
            << "";
        QTest::newRow("a device, by id in every room")
            << PVSHDevice::List{chosenDevice("10", "3")}
            << QStringList{"房间3:10*,12", "房间4:10*,15", "场景:回家,起床,夜灯"} << "2"
            << "";
        QTest::newRow("a scene: only scenes")
            << PVSHDevice::List{chosenDevice("4", "17"), chosenDevice("12", "1")}
            << QStringList{"房间3:10,12", "房间4:10,15", "场景:回家,起床*,夜灯"} << "1"
            << "2";
    }
    void marking() {
        QFETCH(PVSHDevice::List, chosen);
        QFETCH(QStringList, result);
        QFETCH(QString, deviceState);
        QFETCH(QString, sceneState);
        m_answers.insert("3", roomAnswer("3", {deviceEntry("10", "3"), deviceEntry("12", "3")}));
        m_answers.insert("4", roomAnswer("4", {deviceEntry("10", "3"), deviceEntry("15", "5")}));
        m_answers.insert("1", GatewayAnswer::reply("LCD", "200", {}, kScenes));
        m_model->setSelectDevsArr(chosen);
        QCOMPARE(m_model->selectDevsArr(), chosen);
        start({roomEntry("3"), roomEntry("4"), kSceneRoom}, "1");
        finish();
        QCOMPARE(m_model->isRoom(), QStringLiteral("0")); // the scene room came last
        QCOMPARE(describe(m_model->shortCutListDataArr()), result);
        QCOMPARE(m_model->shortCutListDataArr().at(1)->roomDeviceList().at(1)->dev_status(), deviceState);
        if (!sceneState.isEmpty())
            QCOMPARE(m_model->shortCutListDataArr().at(2)->sceneList().at(1)->scene_status(), sceneState);
    }

    // The page's own first room stays first; loaded rooms follow in room order.
    void resultFollowsThePagesRooms() {
        auto fixed = std::make_shared<PVSHRoom>();
        fixed->setClass_name(QStringLiteral("固定"));
        fixed->roomDeviceList().append(chosenDevice("255", "34"));
        m_model->setShortCutListDataArr({fixed});
        m_answers.insert("4", roomAnswer("4", {deviceEntry("15", "5")}));
        m_answers.insert("3", roomAnswer("3", {deviceEntry("10", "3")}));
        start({roomEntry("4"), roomEntry("3")}, "0");
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()), (QStringList{"固定:255", "房间4:15", "房间3:10"}));
    }

    void updateFlagSentBack() {
        PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData({roomEntry("3")}, "5");
        m_answers.insert("3", roomAnswer("3", {deviceEntry("10", "3")}, "7"));
        start({roomEntry("3")}, "1");
        finish();
        m_answers.insert("3", GatewayAnswer::reply("LCD", "600"));
        m_delegate.calls = 0;
        start({roomEntry("3")}, "1");
        finish();
        QCOMPARE(m_gateway->commands().size(), 2);
        QCOMPARE(QJsonDocument::fromJson(m_gateway->commands().at(0)).object().value("UF").toString(), "0");
        QCOMPARE(QJsonDocument::fromJson(m_gateway->commands().at(1)).object().value("UF").toString(), "7");
        // The "600" run read the stored copy of the first.
        QCOMPARE(describe(m_model->shortCutListDataArr()), (QStringList{"房间3:10", "房间3:10"}));
    }

    // Every way a room can go without a fresh list ends in the stored copy; one never stored is
    // left out.
    void storedCopy_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("600") << GatewayAnswer::reply("LCD", "600") << QStringList{"房间3:10"};
        QTest::newRow("silent") << GatewayAnswer::silent() << QStringList{"房间3:10"};
        QTest::newRow("closed") << GatewayAnswer::closed() << QStringList{"房间3:10"};
        QTest::newRow("never JSON") << GatewayAnswer::neverValid() << QStringList{"房间3:10"};
        QTest::newRow("late, beyond 2 s")
            << roomAnswer("3", {deviceEntry("16", "3")}).late(5) << QStringList{"房间3:10"};
        QTest::newRow("split in three")
            << roomAnswer("3", {deviceEntry("16", "3")}).split(3, 0.2) << QStringList{"房间3:16"};
        QTest::newRow("300") << GatewayAnswer::reply("LCD", "300", "忙") << QStringList();
        // More after the answer: the first whole object is the room's.
        QTest::newRow("NUL-ended") << roomAnswer("3", {deviceEntry("16", "3")}).nulEnded().split(2, 0.2)
                                   << QStringList{"房间3:16"};
        QTest::newRow("merged with another answer")
            << roomAnswer("3", {deviceEntry("16", "3")}).mergedWith(roomAnswer("4", {deviceEntry("17", "3")}))
            << QStringList{"房间3:16"};
    }
    void storedCopy() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(QStringList, result);
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceEntry("10", "3")}, "3");
        m_answers.insert("3", answer);
        start({roomEntry("3"), roomEntry("4")}, "1");
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()), result);
    }

    // The house changes while a room is asked: its answer, or its stored copy, is the house
    // before's, and neither is stored nor offered for the house now; the run still ends.
    void answerForTheHouseBeforeIsNotStored_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::newRow("answered") << roomAnswer("3", {deviceEntry("16", "3")});
        QTest::newRow("silent: the stored copy") << GatewayAnswer::silent();
    }
    void answerForTheHouseBeforeIsNotStored() {
        QFETCH(GatewayAnswer, answer);
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceEntry("10", "3")}, "3");
        m_gateway->script().setResponder([answer](const QVariantMap&) -> std::optional<GatewayAnswer> {
            UserDefaults::standardUserDefaults()->setObject(QStringLiteral("302"),
                                                            UserDefaultsKeys::ChooseRoomID);
            return answer;
        });
        start({roomEntry("3")}, "1");
        finish();
        QCOMPARE(askedRooms(), QStringList{"3"});
        QVERIFY(m_model->shortCutListDataArr().isEmpty());
        QVERIFY(PVDoorShortKeyAPI::share()->getRoomEquipmentData("3").isEmpty()); // the house now
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("301"),
                                                        UserDefaultsKeys::ChooseRoomID);
        const QList<QVariantMap> stored = PVDoorShortKeyAPI::share()->getRoomEquipmentData("3");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().value("di").toString(), QStringLiteral("10"));
    }

    // A room whose answer never ends is cut off once it is longer than any answer taken, while
    // the room still waits; its time-out then takes the stored copy, and the run goes on.
    void endlessRoomAnswerIsCutOff() {
        Timer::setAnswerRate(1); // real time: the room still waits when the answer is cut off
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceEntry("10", "3")}, "3");
        m_answers.insert("3", GatewayAnswer::endless("LCD"));
        m_answers.insert("4", roomAnswer("4", {deviceEntry("15", "3")}));
        start({roomEntry("3"), roomEntry("4")}, "1");
        QVERIFY(m_gateway->waitForCommands(1));
        QTRY_COMPARE(m_gateway->openConnections(), 0);
        QCOMPARE(m_model->currentRoomID(), QStringLiteral("3"));
        QVERIFY(m_model->isLoading());
        finish();
        QCOMPARE(askedRooms(), (QStringList{"3", "4"}));
        QCOMPARE(describe(m_model->shortCutListDataArr()), (QStringList{"房间3:10", "房间4:15"}));
        // Room 4's connection went with its answer.
        QTRY_COMPARE(m_gateway->openConnections(), 0);
    }

    // A gateway that refuses connections, or whose connects never complete: each room's own wait,
    // counted from its send, takes the stored copy.
    void gatewayTakesNoConnection_data() {
        QTest::addColumn<bool>("refusing"); // else hanging
        QTest::newRow("refused") << true;
        QTest::newRow("a connect that hangs") << false;
    }
    void gatewayTakesNoConnection() {
        QFETCH(bool, refusing);
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceEntry("10", "3")}, "3");
        QVERIFY(refusing ? m_gateway->setRefusing(true) : m_gateway->setNeverAccepting());
        start({roomEntry("3"), roomEntry("4")}, "1");
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()), QStringList{"房间3:10"});
    }

    void withoutNetworkEveryRoomIsStored() {
        HudRecorder hud;
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceEntry("10", "3")}, "3");
        PVAppDelegate::shared()->setNoNetWork(true);
        start({roomEntry("3"), roomEntry("4")}, "1");
        finish();
        QVERIFY(hud.statuses.contains(QStringLiteral("网络异常，请稍后再试")));
        QVERIFY(m_gateway->commands().isEmpty());
        QCOMPARE(describe(m_model->shortCutListDataArr()), QStringList{"房间3:10"});
    }

    // A command of the codec during a run replaces the app's reply timer; the room in flight
    // still ends with its own time-out, on either link.
    void commandDuringRunDoesNotStall_data() {
        QTest::addColumn<bool>("server");
        QTest::newRow("home network") << false;
        QTest::newRow("MQTT link") << true;
    }
    void commandDuringRunDoesNotStall() {
        QFETCH(bool, server);
        if (server) useServerLink();
        PVSHCommonMSg::share()->setServerTimeOut(2);
        m_answers.insert("3", GatewayAnswer::silent());
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceEntry("10", "3")}, "3");
        start({roomEntry("3")}, "1");
        QVERIFY(m_model->isLoading());
        PVSHCommonMSg::share()->handleAllDevice(QStringLiteral("5"), QStringLiteral("2"));
        // And the message that stops the reply timer over the MQTT link.
        PVAppDelegate::shared()->invalidateReSendMsgTimer();
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()), QStringList{"房间3:10"});
    }

    // The link changes under the room in flight (the gateway found at home, or lost): the room is
    // asked again on the new link, its text kept for the MQTT link goes no more, and the run goes
    // on there; a room asked for the house before is not asked again (it gives nothing).
    void linkChangesUnderARoom_data() {
        QTest::addColumn<QString>("linkBefore");
        QTest::addColumn<bool>("houseChanges");
        QTest::addColumn<QString>("kept"); // the room kept for the MQTT link once the change is told
        QTest::addColumn<QStringList>("askedAtHome");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("kept for the broker, then the gateway found at home")
            << "server" << false << "" << QStringList{"3", "4"} << QStringList{"房间3:16", "房间4:17"};
        QTest::newRow("asked at home, then the link through the cloud")
            << "wifi" << false << "3" << QStringList{"3"} << QStringList{"房间3:16", "房间4:17"};
        QTest::newRow("kept for the broker, the house changed meanwhile")
            << "server" << true << "3" << QStringList{"4"} << QStringList{"房间4:17"};
    }
    void linkChangesUnderARoom() {
        QFETCH(QString, linkBefore);
        QFETCH(bool, houseChanges);
        QFETCH(QString, kept);
        QFETCH(QStringList, askedAtHome);
        QFETCH(QStringList, result);
        PVAppDelegate* app = PVAppDelegate::shared();
        app->setServerOrWifi(linkBefore);
        const bool atHome = linkBefore == PVAppDelegate::kLinkWifi;
        // At home room 3 gets no answer until the link has left.
        m_answers.insert("3", atHome ? GatewayAnswer::silent() : roomAnswer("3", {deviceEntry("16", "3")}));
        m_answers.insert("4", roomAnswer("4", {deviceEntry("17", "3")}));
        start({roomEntry("3"), roomEntry("4")}, "1");
        if (atHome) QVERIFY(m_gateway->waitForCommands(1));
        if (houseChanges)
            UserDefaults::standardUserDefaults()->setObject(QStringLiteral("302"),
                                                            UserDefaultsKeys::ChooseRoomID);
        QObject observer;
        bool told = false;
        NotificationCenter::defaultCenter()->addObserver(&observer, NotificationNames::CurrentHouseChanged,
                                                         [&told](const Notification&) { told = true; });
        app->setServerOrWifi(atHome ? PVAppDelegate::kLinkServer : PVAppDelegate::kLinkWifi);
        QTRY_VERIFY(told);
        QCOMPARE(pendingRoom(), kept);
        if (atHome) {
            // Through the cloud the page hands the answers in.
            m_model->handOnRoomAnswer(
                {{"MT", "LCD"},
                 {"RS", "200"},
                 {"DA",
                  QVariantMap{{"RI", "3"}, {"UF", "2"}, {"DL", QVariantList{deviceEntry("16", "3")}}}}});
            QCOMPARE(pendingRoom(), QStringLiteral("4"));
            m_model->handOnRoomAnswer(
                {{"MT", "LCD"},
                 {"RS", "200"},
                 {"DA",
                  QVariantMap{{"RI", "4"}, {"UF", "2"}, {"DL", QVariantList{deviceEntry("17", "3")}}}}});
        }
        finish();
        QCOMPARE(askedRooms(), askedAtHome);
        QCOMPARE(describe(m_model->shortCutListDataArr()), result);
        // Once away from the broker, nothing is left for it to send later.
        if (!atHome) QCOMPARE(app->sendData(), QString());
    }

    // Over the MQTT link the page hands the "LCD" messages in; only the room in flight's count.
    void mqttAnswers() {
        useServerLink();
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceEntry("10", "3")}, "3");
        start({roomEntry("3"), kSceneRoom, roomEntry("4")}, "1");
        QCOMPARE(pendingRoom(), QStringLiteral("3"));
        QCOMPARE(PVAppDelegate::shared()->serverRoomOrScene(), QStringLiteral("1"));
        // A late answer for another room is dropped; room 3 stays in flight.
        m_model->handOnRoomAnswer(
            {{"MT", "LCD"},
             {"RS", "200"},
             {"DA", QVariantMap{{"RI", "4"}, {"UF", "2"}, {"DL", QVariantList{deviceEntry("16", "3")}}}}});
        QCOMPARE(m_model->currentRoomID(), QStringLiteral("3"));
        QVERIFY(PVDoorShortKeyAPI::share()->getRoomEquipmentData("4").isEmpty());
        // A "600" without a room id is the room in flight's: its stored copy.
        m_model->handOnRoomAnswer({{"MT", "LCD"}, {"RS", "600"}});
        QCOMPARE(pendingRoom(), QStringLiteral("1"));
        QCOMPARE(PVAppDelegate::shared()->serverRoomOrScene(), QStringLiteral("0"));
        // Another "RS" is left to the time-out.
        m_model->handOnRoomAnswer({{"MT", "LCD"}, {"RS", "300"}, {"TT", "忙"}});
        QCOMPARE(m_model->currentRoomID(), QStringLiteral("1"));
        m_model->handOnRoomAnswer({{"MT", "LCD"}, {"RS", "200"}, {"DA", kScenes}});
        QCOMPARE(pendingRoom(), QStringLiteral("4"));
        m_model->handOnRoomAnswer(
            {{"MT", "LCD"},
             {"RS", "200"},
             {"DA", QVariantMap{{"RI", "4"}, {"UF", "2"}, {"DL", QVariantList{deviceEntry("16", "3")}}}}});
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()),
                 (QStringList{"房间3:10", "场景:回家,起床,夜灯", "房间4:16"}));
        // After the run an answer changes nothing.
        m_model->handOnRoomAnswer({{"MT", "LCD"}, {"RS", "600"}});
        QCOMPARE(m_delegate.calls, 1);
        QCOMPARE(m_model->shortCutListDataArr().size(), 3);
        QVERIFY(m_gateway->commands().isEmpty());
    }

    // Over the MQTT link a room waits for the codec's server time-out, not the home network's 2 s.
    void mqttWaitsForTheServerTimeOut() {
        useServerLink();
        PVSHCommonMSg::share()->setServerTimeOut(60);
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceEntry("10", "3")}, "3");
        start({roomEntry("3")}, "1");
        // The room's wait is the loader's own timer, as long as the server time-out.
        QVERIFY(m_model->isLoading());
        const QList<QTimer*> waits = m_model->findChildren<QTimer*>();
        QVERIFY(std::any_of(waits.begin(), waits.end(), [](const QTimer* timer) {
            return timer->isActive() && timer->interval() == Timer::answerMilliseconds(60);
        }));
        QVERIFY(std::none_of(waits.begin(), waits.end(), [](const QTimer* timer) {
            return timer->isActive() && timer->interval() == Timer::answerMilliseconds(2);
        }));
        m_model->handOnRoomAnswer({{"MT", "LCD"}, {"RS", "600"}});
        finish();
        QCOMPARE(describe(m_model->shortCutListDataArr()), QStringList{"房间3:10"});
    }
};
} // namespace

NW_TEST(RoomListLoaderTest)
#include "RoomListLoaderTest.moc"
