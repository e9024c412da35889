/*
 * Checks the scene editor's model by the exact text it sends and by how it recognises its scene in
 * a list from the gateway. A case sets a scene or none, calls open(), applies the edits and then
 * calls prepareSave(), whose result goes to send() or is followed by heldAsSent(). Messages are
 * compared as whole strings, so the order of keys and the quoting of numbers count as well. The
 * app delegate that receives them is shared between tests, which is why init() overwrites what was
 * sent last.
 */
#include "smarthome/pages/SceneEditorModel.h"
#include "SmartHomePageFixture.h"

#include <functional>
#include <vector>

using namespace SmartHomePageTest;

// Named, not anonymous: the test sources are built in batches.
namespace SceneEditorModelCases {
// The default status "1" is the lamp's own state, not the one a scene gives it: a newly chosen
// lamp is sent with "DH" "2" all the same.
PVSHDevice::Ptr lamp(const QString& status = QStringLiteral("1")) {
    auto device = std::make_shared<PVSHDevice>();
    device->setContrl_type("3");
    device->setDev_id("11");
    device->setDev_name("吸顶灯");
    device->setDev_status(status);
    device->setDev_type("2");
    device->setIcon_id("0");
    return device;
}

// Only the id and the name reach the linkage messages, as "DI" and "DN".
PVSHDevice::Ptr sensor(const QString& id, const QString& name) {
    auto device = std::make_shared<PVSHDevice>();
    device->setContrl_type("6");
    device->setDev_id(id);
    device->setDev_name(name);
    device->setDev_type("5");
    return device;
}

// A scene as the scene list hands it to the editor: of room "5", icon "2", the lamp its member.
PVSHScene::Ptr edited(const QString& type, const QString& id, const QString& name) {
    auto scene = std::make_shared<PVSHScene>();
    scene->setScene_type(type);
    scene->setScene_id(id);
    scene->setScene_name(name);
    scene->setScene_icon("2");
    // Differs from the "RI" "1" that the adds send, so an edit's message shows whether the scene's
    // own room was used.
    scene->setClass_id("5");
    scene->setSceneDeviceArr(PVSHDevice::List{lamp("2")});
    return scene;
}

// The scenes as the gateway lists them, each {kind, id, name, icon, the kind's settings (a delay; a
// time and days; a trigger sensor's id)}.
PVSHScene::List listed(const QList<QStringList>& rows) {
    // A row needs at least its first four entries, which are read with at(). The settings are read
    // with value(), which gives an empty string when the row is shorter.
    PVSHScene::List scenes;
    for (const QStringList& row : rows) {
        auto scene = std::make_shared<PVSHScene>();
        scene->setScene_type(row.at(0));
        scene->setScene_id(row.at(1));
        scene->setScene_name(row.at(2));
        scene->setScene_icon(row.at(3));
        if (row.at(0) == QLatin1String("1")) scene->setScene_delay(row.value(4));
        if (row.at(0) == QLatin1String("17")) {
            scene->setTimer_time(row.value(4));
            scene->setPeriod(row.value(5));
        }
        if (row.at(0) == QLatin1String("33")) scene->setSecurity_dev_id(row.value(4));
        scenes << scene;
    }
    return scenes;
}

// The lamp as an item of a scene command's "DL".
QString lampItem(const char* idKey, const QString& sceneId, const char* state) {
    // The id key is "SI", "TI" or "AI" by the kind of scene, and the scene id is empty for an add.
    // All three places are filled here, which leaves the house key's %1 as the only one in the
    // finished message.
    return QStringLiteral(R"({"%1":"%2","DI":"11","CT":"3","DN":"吸顶灯","DT":"2","II":"0","DH":"%3"})")
        .arg(QLatin1String(idKey), sceneId, QLatin1String(state));
}

QList<SceneMemberChoice> theLamp() {
    return {SceneMemberChoice{lamp(), nullptr, QStringLiteral("0")}};
}

struct Row {
    const char* name;
    // The way in and the resident's edits.
    std::function<void(SceneEditorModel&)> open;
    // Runs after model.open(), whereas the function above runs before it.
    std::function<void(SceneEditorModel&)> edit;
    QString sent; // %1: the house key
};

// Built on the first call and kept, so sends_data() and sends() index the same table and the
// reference stays valid.
const std::vector<Row>& saveRows() {
    static const std::vector<Row> table = {
        {"common add: typed delay, icon 3, the lamp switched off", [](SceneEditorModel&) {},
         [](SceneEditorModel& m) {
             m.setName("回家");
             m.setIconIndex(3);
             m.setDelay("45");
             m.chooseMembers(theLamp());
             QString refusal;
             // The switch shows in the message: "DH" is "1" here, while a chosen lamp left alone
             // goes out as "2".
             m.switchMember(0, &refusal);
         },
         R"({"MT":"ADS","SN":"回家","II":"3","SD":"45","UI":"%1","RI":"1","DL":[)" + lampItem("SI", "", "1") +
             "]}"},
        {"common edit: a scene without a delay runs at once, in its own room",
         [](SceneEditorModel& m) { m.setScene(edited("1", "2", "离家")); }, [](SceneEditorModel&) {},
         R"({"MT":"MDS","SN":"离家","II":"2","SD":"0","UI":"%1","RI":"5","SI":"2","DL":[)" +
             lampItem("SI", "2", "2") + "]}"},
        {"timed add: 23:59 on Monday, Wednesday and Saturday", [](SceneEditorModel&) {},
         [](SceneEditorModel& m) {
             m.chooseKind(SceneEditorModel::Timed);
             m.setName("起床");
             // The time is sent as minutes since midnight: 23 * 60 + 59 = 1439.
             m.setHour(23);
             m.setMinute(59);
             // The days are sent as the positions of the flags that are on, with 0 for Sunday, so
             // 1, 3 and 6 become "136".
             for (int day : {1, 3, 6})
                 (*m.repeatFlags())[day] = QStringLiteral("1");
             m.chooseMembers(theLamp());
         },
         R"({"MT":"ATL","TN":"起床","II":"0","TM":"1439","UI":"%1","RI":"1","DL":[)" +
             lampItem("TI", "", "2") + R"(],"PD":"136"})"},
        {"timed edit: Sunday taken off, the time kept",
         [](SceneEditorModel& m) {
             // "06" opens with Sunday and Saturday on; clearing flag 0 leaves "6". The 75 minutes,
             // 01:15, go out unchanged. This message carries no "RI", unlike the edits of the
             // other two kinds.
             PVSHScene::Ptr scene = edited("17", "3", "起床");
             scene->setTimer_time("75");
             scene->setPeriod("06");
             m.setScene(scene);
         },
         [](SceneEditorModel& m) { (*m.repeatFlags())[0] = QStringLiteral("0"); },
         R"({"MT":"MTL","TN":"起床","II":"2","TM":"75","UI":"%1","TI":"3","DL":[)" +
             lampItem("TI", "3", "2") + R"(],"PD":"6"})"},
        {"linkage add: the chosen trigger", [](SceneEditorModel&) {},
         [](SceneEditorModel& m) {
             m.chooseKind(SceneEditorModel::Linkage);
             m.setName("夜间");
             m.setTrigger(sensor("43", "阳台窗磁"));
             m.chooseMembers(theLamp());
         },
         R"({"MT":"AAL","AN":"夜间","II":"0","DN":"阳台窗磁","UI":"%1","RI":"1","DI":"43","DL":[)" +
             lampItem("AI", "", "2") + "]}"},
        {"linkage edit: another trigger, the old one named",
         [](SceneEditorModel& m) {
             // The scene's old trigger 41 goes out as "OI" beside the new one in "DI". Here "DI"
             // is the bare number 43, while the add above sends it in quotes.
             PVSHScene::Ptr scene = edited("33", "4", "门磁报警");
             scene->setSecurity_dev_id("41");
             scene->setSecurity_dev_name("大门门磁");
             m.setScene(scene);
         },
         [](SceneEditorModel& m) { m.setTrigger(sensor("43", "阳台窗磁")); },
         R"({"MT":"MAL","AN":"门磁报警","II":"2","DN":"阳台窗磁","UI":"%1","RI":"5","DL":[)" +
             lampItem("AI", "4", "2") + R"(],"DI":43,"AI":"4","OI":"41"})"},
    };
    return table;
}
} // namespace SceneEditorModelCases

// The scene editor's scene without its page: the message each kind's save sends, added and
// edited, and whether the gateway's list of scenes holds the scene as it was sent.
class SceneEditorModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        logIn({bind("301", "青松小区", "3栋301")});
        // The plain app delegate keeps what goes over the MQTT link.
        PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkServer);
        // A known text replaces the last message, so a save that sends nothing fails instead of
        // matching what an earlier row left behind.
        PVAppDelegate::shared()->setSendData(QStringLiteral("nothing"));
    }

    void sends_data() {
        // Only the index travels as test data; sends() looks up the row and its functions in the
        // table again.
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < SceneEditorModelCases::saveRows().size(); ++i)
            QTest::newRow(SceneEditorModelCases::saveRows()[i].name) << int(i);
    }
    void sends() {
        QFETCH(int, row);
        const SceneEditorModelCases::Row& save = SceneEditorModelCases::saveRows()[row];
        SceneEditorModel model;
        save.open(model);
        QVERIFY(model.open());
        save.edit(model);
        // An empty text means that the save is not refused; it is checked first so that a refusal
        // fails with its own wording.
        QCOMPARE(model.saveRefusal(), QString());
        model.send(model.prepareSave());
        QCOMPARE(PVAppDelegate::shared()->sendData(), save.sent.arg(kHouseKey));
    }

    // After an add of the common scene 回家 (icon 2, 20 s) or an edit of the timed scene 3 to
    // 早起 at 07:30 on weekdays, the gateway lists these scenes.
    void heldAsSent_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QList<QStringList>>("stored");
        QTest::addColumn<bool>("held");
        using Rows = QList<QStringList>;
        QTest::newRow("add, nothing listed") << false << Rows{} << false;
        // The first scene shares the name but is of kind "17", so the search must go on past it to
        // the second.
        QTest::newRow("add, listed after another kind of that name")
            << false << Rows{{"17", "8", "回家", "2", "450", "12345"}, {"1", "9", "回家", "2", "20"}} << true;
        QTest::newRow("add, another delay") << false << Rows{{"1", "9", "回家", "2", "40"}} << false;
        QTest::newRow("add, another icon") << false << Rows{{"1", "9", "回家", "0", "20"}} << false;
        // For kind "33" the "20" is read as a trigger sensor's id, not as a delay, and the kind
        // differs anyway.
        QTest::newRow("add, only another kind of that name")
            << false << Rows{{"33", "9", "回家", "2", "20"}} << false;
        QTest::newRow("add, another name") << false << Rows{{"1", "9", "回家2", "2", "20"}} << false;
        // 450 is 07:30 in minutes and "12345" is Monday to Friday, which is what the edit sets
        // below.
        QTest::newRow("edit, listed as sent")
            << true << Rows{{"17", "3", "早起", "2", "450", "12345"}} << true;
        QTest::newRow("edit, still its old name")
            << true << Rows{{"17", "3", "起床", "2", "450", "12345"}} << false;
        // The name, time and days all agree, but the id is 4: an edited scene must be found under
        // its own id 3.
        QTest::newRow("edit, the name on another scene")
            << true << Rows{{"17", "4", "早起", "2", "450", "12345"}} << false;
        QTest::newRow("edit, other days") << true << Rows{{"17", "3", "早起", "2", "450", "135"}} << false;
        // 480 minutes is 08:00, half an hour later than the time saved.
        QTest::newRow("edit, another time")
            << true << Rows{{"17", "3", "早起", "2", "480", "12345"}} << false;
    }
    void heldAsSent() {
        QFETCH(bool, edit);
        QFETCH(QList<QStringList>, stored);
        QFETCH(bool, held);
        SceneEditorModel model;
        if (edit) {
            // Begins at 01:15 on Sunday and Saturday, so the time and the days must both come from
            // the edits to match.
            PVSHScene::Ptr scene = SceneEditorModelCases::edited("17", "3", "起床");
            scene->setTimer_time("75");
            scene->setPeriod("06");
            model.setScene(scene);
        }
        QVERIFY(model.open());
        // Nothing sent yet: nothing is held as sent.
        QVERIFY(!model.heldAsSent(SceneEditorModelCases::listed(stored)));
        if (edit) {
            model.setName("早起");
            // With the minute below this gives 7 * 60 + 30 = 450.
            model.setHour(7);
            model.setMinute(30);
            *model.repeatFlags() = QStringList{"0", "1", "1", "1", "1", "1", "0", "0"};
        } else {
            model.setName("回家");
            model.setIconIndex(2);
            model.setDelay("20");
        }
        // The listed scenes carry no member devices, yet two rows expect true, so missing members
        // do not prevent a match.
        model.chooseMembers(SceneEditorModelCases::theLamp());
        // Nothing is passed to send() here: heldAsSent() goes by what prepareSave() recorded, and
        // before this call it had to be false for every row.
        model.prepareSave();
        QCOMPARE(model.heldAsSent(SceneEditorModelCases::listed(stored)), held);
    }
};

NW_TEST(SceneEditorModelTest)
#include "SceneEditorModelTest.moc"
