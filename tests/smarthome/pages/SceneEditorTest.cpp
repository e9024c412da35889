/*
 * Drives the scene editor page through its own buttons, fields and delegate calls against a
 * scripted gateway, then checks labels, members, status texts and the exact command sent. The
 * builders at the top make devices, scenes and expected JSON items, and open() puts a new, edited
 * or sensor-bound editor on the navigation stack. Data rows describe a person's input as short
 * step strings, which act() turns into calls on the page. The gateway, navigation stack and status
 * recorder come from one Fixture, made anew before a test run and destroyed after it. An answer
 * therefore has to be scripted before the save button is clicked.
 */
#include "SmartHomePageFixture.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/ui/controls/AlertController.h"
#include "smarthome/pages/ChooseDeviceCell.h"
#include "smarthome/pages/PVNewAddSceneDeviceListVC.h"
#include "smarthome/pages/PVNewAddSceneVC.h"
#include "smarthome/pages/PVNewDefineTimeSceneRepeatVC.h"
#include "smarthome/pages/RoomIconCell.h"
#include "smarthome/pages/SmartHomeNameRule.h"
#include "smarthome/pages/SmartHomePageSupport.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace SmartHomePageTest;

// Registers the shared pointer with Qt's meta-type system, which lets sends_data() use a scene as
// a data column and sends() fetch it back.
Q_DECLARE_METATYPE(PVSHScene::Ptr)

namespace {
// The icon is fixed to "0", which is why editorItem() can write "II":"0" as a constant. A status
// of "1" stands for off or disarmed and "2" for on or armed, as the member texts below show.
PVSHDevice::Ptr editorDevice(const QString& ct, const QString& id, const QString& name, const QString& status,
                             const QString& dt = QStringLiteral("2")) {
    auto member = std::make_shared<PVSHDevice>();
    member->setContrl_type(ct);
    member->setDev_id(id);
    member->setDev_name(name);
    member->setDev_status(status);
    member->setDev_type(dt);
    member->setIcon_id(QStringLiteral("0"));
    return member;
}

// A scene as the scene list hands it over: its fields and its members as the gateway named them.
PVSHScene::Ptr editorScene(const QString& type, const QString& id, const QString& name,
                           const PVSHDevice::List& members) {
    auto edited = std::make_shared<PVSHScene>();
    edited->setScene_type(type);
    edited->setScene_id(id);
    edited->setScene_name(name);
    // Icon 2 is what an edited scene sends as "II" unless a step picks another one, and what
    // loadsAnEditedTimedScene() expects as the selected index.
    edited->setScene_icon(QStringLiteral("2"));
    edited->setClass_id(QStringLiteral("1"));
    edited->setSceneDeviceArr(members);
    return edited;
}

// Wraps plain devices the way the member chooser reports them: device set, scene null, mark "0". A
// scene chosen as a member has the reverse form, device null and mark "1", and is built by hand in
// members().
QList<SceneMemberChoice> choices(const PVSHDevice::List& devices) {
    QList<SceneMemberChoice> list;
    for (const PVSHDevice::Ptr& d : devices)
        list << SceneMemberChoice{d, nullptr, QStringLiteral("0")};
    return list;
}

// One member's item in a scene command's "DL".
QString editorItem(const char* idKey, const QString& sceneId, const QString& id, const QString& ct,
                   const QString& name, const QString& dt, const QString& dh) {
    // The key for the scene's id depends on the kind: "SI" for common, "TI" for timed, "AI" for
    // linkage. The arguments go in with one multi-argument arg() call, so a percent sign inside a
    // name is not taken for a further placeholder. For example ("TI", "3", "15", "3", "床头灯", "2",
    // "2") gives {"TI":"3","DI":"15","CT":"3","DN":"床头灯","DT":"2","II":"0","DH":"2"}.
    return QStringLiteral(R"({"%1":"%2","DI":"%3","CT":"%4","DN":"%5","DT":"%6","II":"0","DH":"%7"})")
        .arg(QLatin1String(idKey), sceneId, id, ct, name, dt, dh);
}
} // namespace

// The scene editor: the three ways in, the kinds, icons and members, the delay, time and weekday
// settings, the checks before saving, the command each kind sends and what the answer does.
class SceneEditorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // Without arguments this opens an editor for a new scene. Rooms, scene and sensor are set
    // before the push, so the page already has them when it first shows. The push is not animated,
    // so a test can act on the page at once.
    PVNewAddSceneVC* open(const PVSHScene::Ptr& edited = {}, const PVSHDevice::Ptr& sensor = {}) {
        auto* page = new PVNewAddSceneVC;
        page->setRoomArr({room(3)});
        if (edited) page->setScene(edited);
        if (sensor) page->setAnfangDevice(sensor);
        f->nav->pushViewController(page, false);
        return page;
    }
    // Reads the texts from the grid's cells rather than from the member list, so it checks what a
    // person sees. The result includes the trailing "添加" cell, and a cell of another type gives
    // "(none)", which makes a comparison fail instead of dereferencing null.
    static QStringList memberTexts(PVNewAddSceneVC* page) {
        QStringList texts;
        CollectionView* grid = page->chooseSceneDeviceCollectionViewOutlet();
        for (int i = 0; i < grid->numberOfItemsInSection(0); ++i) {
            auto* cell =
                qobject_cast<ChooseDeviceCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(i, 0)));
            texts << (cell ? cell->nameLabel()->text() : QStringLiteral("(none)"));
        }
        return texts;
    }
    // Calls the selection handler directly, without a mouse event. The index one past the last
    // member is the add cell.
    static void tapMember(PVNewAddSceneVC* page, int item) {
        page->didSelectItemAtIndexPath(page->chooseSceneDeviceCollectionViewOutlet(),
                                       IndexPath::forItem(item, 0));
    }
    // Chooses "其他" on the delay panel and answers its alert with `typed`.
    static void typeDelay(PVNewAddSceneVC* page, const QString& typed) {
        // The checks in this helper return from the helper alone when they fail. The test is
        // marked as failed, but the calling function carries on with its next line.
        page->commonChooseYanShiBtnOutlet()->click();
        // Row 3 is the free entry; the rows before it are fixed delays of 0, 20 and 40 seconds.
        page->didSelectRowAtIndexPath(page->commonChooseYanShiTableViewOutlet(), {0, 3});
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->title(), QStringLiteral("消息"));
        QCOMPARE(alert->message(), PVNewAddSceneVC::kEnterDelay);
        QCOMPARE(alert->textFields().size(), 1);
        QCOMPARE(alert->textFields().first()->placeholderText(), PVNewAddSceneVC::kDelayPlaceholder);
        QVERIFY(alert->textFields().first()->inputMethodHints() & Qt::ImhDigitsOnly);
        alert->textFields().first()->setText(typed);
        // The alert may be deleted once it is dismissed, so it is watched through a QPointer. The
        // wait below accepts either a null pointer or an alert that is no longer presented.
        const QPointer<AlertController> shown(alert);
        QVERIFY(alert->pressButton(QStringLiteral("确定")));
        // Its handler runs as it goes.
        QTRY_VERIFY(!shown || !shown->presentingViewController());
    }
    // Runs a person's steps: "name:<text>", "kind:<k>", "icon:<n>", "delay:<row>", "other:<typed>",
    // "hour:<row>", "minute:<row>", "members" (a lamp and a sensor chosen in the member chooser).
    static void act(PVNewAddSceneVC* page, const QStringList& steps) {
        // A step is split at its first colon, so "name:回家!" gives "name" and "回家!", and "members"
        // has an empty value. The word must match one of the branches, because another word is
        // passed over without a failure.
        for (const QString& step : steps) {
            const QString value = step.section(u':', 1);
            const QString what = step.section(u':', 0, 0);
            if (what == QLatin1String("name")) {
                page->sceneNameTextFiledOutlet()->setText(value);
            } else if (what == QLatin1String("kind")) {
                // Kind 0 is common, 1 timed and 2 linkage. On a new scene a change of kind empties
                // the members, so a "kind" step has to come before "members".
                page->kindButton(value.toInt())->click();
            } else if (what == QLatin1String("icon")) {
                page->didSelectItemAtIndexPath(page->chooseSceneImgCollectionViewOutlet(),
                                               IndexPath::forItem(value.toInt(), 0));
            } else if (what == QLatin1String("delay")) {
                page->commonChooseYanShiBtnOutlet()->click();
                page->didSelectRowAtIndexPath(page->commonChooseYanShiTableViewOutlet(), {0, value.toInt()});
            } else if (what == QLatin1String("other")) {
                typeDelay(page, value);
            } else if (what == QLatin1String("hour") || what == QLatin1String("minute")) {
                // The wheel turned to the row, as a person chooses it.
                PickerView* picker = page->defineTimeChoosePickerOutlet();
                // Hours are component 0 and minutes component 1. selectRow() places the wheel, and
                // the page is then told through didSelectRow(), the call that lets it take over
                // the value.
                const int component = what == QLatin1String("hour") ? 0 : 1;
                picker->selectRow(value.toInt(), component, false);
                page->didSelectRow(picker, value.toInt(), component);
            } else if (what == QLatin1String("members")) {
                // Enters through the delegate method the chooser itself uses. Both devices come in
                // with status "1", yet the commands of new scenes carry "DH":"2" for them, because
                // a choice switches its members on.
                page->didSelectDevices(choices(
                    {editorDevice("3", "11", "吸顶灯", "1"), editorDevice("6", "43", "阳台窗磁", "1", "5")}));
            }
        }
    }

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row too, so recorded commands, statuses
    // and pages of one row cannot leak into the next.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    // What each kind sends, new and edited, byte for byte; a successful answer closes the page.
    void sends_data() {
        // A null scene means a new one. The expected text keeps "%1" where the house key belongs,
        // and sends() fills it in.
        QTest::addColumn<PVSHScene::Ptr>("edited");
        QTest::addColumn<bool>("fromSensor");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("sent");
        // A scene that is not saved yet has no id, so its items carry an empty one.
        const QString lamp = editorItem("SI", "", "11", "3", "吸顶灯", "2", "2");
        const QString sensor = editorItem("SI", "", "43", "6", "阳台窗磁", "5", "2");
        QTest::newRow("common, at once")
            << PVSHScene::Ptr() << false << QStringList{"name:回家", "delay:0", "members"}
            << R"({"MT":"ADS","SN":"回家","II":"0","SD":"0","UI":"%1","RI":"1","DL":[)" + lamp + "," +
                   sensor + "]}";
        QTest::newRow("common, 20s, icon 6")
            << PVSHScene::Ptr() << false << QStringList{"name:回家", "icon:6", "delay:1", "members"}
            << R"({"MT":"ADS","SN":"回家","II":"6","SD":"20","UI":"%1","RI":"1","DL":[)" + lamp + "," +
                   sensor + "]}";
        // The loaded delay of 30 must give way to the typed 45. The member keeps "DH":"1" as
        // loaded, since switching on happens when the chooser hands members over, not when a scene
        // is opened. An edit goes out as "MDS" with the scene's id, an addition as "ADS" without
        // one.
        auto common = editorScene("1", "2", "离家", {editorDevice("3", "11", "吸顶灯", "1")});
        common->setScene_delay("30");
        QTest::newRow("common edited, typed 45")
            << common << false << QStringList{"other:45"}
            << R"({"MT":"MDS","SN":"离家","II":"2","SD":"45","UI":"%1","RI":"1","SI":"2","DL":[)" +
                   editorItem("SI", "2", "11", "3", "吸顶灯", "2", "1") + "]}";
        // The time is sent in minutes since midnight: 1 * 60 + 15 = 75. With no weekday chosen the
        // period is "7", which the page shows as "永不".
        QTest::newRow("timed, 01:15, no day")
            << PVSHScene::Ptr() << false
            << QStringList{"kind:1", "name:起床", "hour:1", "minute:15", "members"}
            << R"({"MT":"ATL","TN":"起床","II":"0","TM":"75","UI":"%1","RI":"1","DL":[)" +
                   editorItem("TI", "", "11", "3", "吸顶灯", "2", "2") + "," +
                   editorItem("TI", "", "43", "6", "阳台窗磁", "5", "2") + R"(],"PD":"7"})";
        // Saving without a step must send back what was loaded: time 75, period "06", icon 2 and
        // the member's state. This catches a loader that drops or rewrites a field.
        auto timed = editorScene("17", "3", "起床", {editorDevice("3", "15", "床头灯", "2")});
        timed->setTimer_time("75");
        timed->setPeriod("06");
        QTest::newRow("timed edited, unchanged")
            << timed << false << QStringList{}
            << R"({"MT":"MTL","TN":"起床","II":"2","TM":"75","UI":"%1","TI":"3","DL":[)" +
                   editorItem("TI", "3", "15", "3", "床头灯", "2", "2") + R"(],"PD":"06"})";
        // The trigger's id is written in two forms here, as the bare number 41 in "DI" and as the
        // string "41" in "OI", while the command for a new linkage scene quotes "DI". The whole
        // text is compared, so quoting and key order count.
        auto linkage = editorScene("33", "4", "门磁报警", {editorDevice("3", "11", "吸顶灯", "2")});
        linkage->setSecurity_dev_id("41");
        linkage->setSecurity_dev_name("大门门磁");
        QTest::newRow("linkage edited")
            << linkage << false << QStringList{"icon:1"}
            << R"({"MT":"MAL","AN":"门磁报警","II":"1","DN":"大门门磁","UI":"%1","RI":"1","DL":[)" +
                   editorItem("AI", "4", "11", "3", "吸顶灯", "2", "2") + R"(],"DI":41,"AI":"4","OI":"41"})";
        // The sensor the page was opened for supplies the trigger, "DN" and "DI", without a step
        // for it. The "members" step adds the same sensor 43 as an ordinary member, and the two
        // uses do not exclude each other.
        QTest::newRow("linkage for a sensor")
            << PVSHScene::Ptr() << true << QStringList{"name:夜间", "members"}
            << R"({"MT":"AAL","AN":"夜间","II":"0","DN":"阳台窗磁","UI":"%1","RI":"1","DI":"43","DL":[)" +
                   editorItem("AI", "", "11", "3", "吸顶灯", "2", "2") + "," +
                   editorItem("AI", "", "43", "6", "阳台窗磁", "5", "2") + "]}";
    }
    void sends() {
        QFETCH(PVSHScene::Ptr, edited);
        QFETCH(bool, fromSensor);
        QFETCH(QStringList, steps);
        QFETCH(QString, sent);
        // The expected command starts with {"MT":" which is seven characters, so the three after
        // it are its type, for example "ADS". The scripted answer is registered under that type.
        const QString type = sent.mid(7, 3);
        f->gateway.script().setAnswer(type, GatewayAnswer::reply(type, "200", QStringLiteral("保存成功")));
        PVNewAddSceneVC* page =
            open(edited, fromSensor ? editorDevice("6", "43", "阳台窗磁", "1", "5") : nullptr);
        act(page, steps);
        // A second tap as the answer comes in, while the page goes back, sends nothing.
        const int waits = f->hud.statuses.count(SmartHomePageSupport::kWaitStatus);
        // Has to exist before the first click, so that it is in place when the answer arrives.
        TapOnAnswer second(*f, page, page->addSceneBtnOutlet(), type);
        page->addSceneBtnOutlet()->click();
        QTRY_COMPARE(f->gateway.commands().size(), 1);
        QCOMPARE(QString::fromUtf8(f->gateway.commands().first()), sent.arg(kHouseKey));
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("保存成功")));
        // Closed half a second after the answer.
        QTRY_COMPARE(f->nav->topViewController(), f->nav->viewControllers().first());
        QVERIFY(second.pageOnTop);
        // One more wait status and still a single command show that the second tap started neither
        // a wait nor a save.
        QCOMPARE(f->hud.statuses.count(SmartHomePageSupport::kWaitStatus), waits + 1);
        QCOMPARE(f->gateway.commands().size(), 1);
    }

    // A save answered without a text closes the page half a second later, but only while the page
    // shows: a page pushed over it meanwhile (a push message) stays; the editor closes when it shows
    // again.
    void closesOnlyWhileItShows() {
        // This reply has no text, unlike the one in sends(), so closing must not depend on having
        // a message to show.
        f->gateway.script().setAnswer("ADS", GatewayAnswer::reply("ADS", "200"));
        PVNewAddSceneVC* page = open();
        act(page, {"name:回家", "delay:0", "members"});
        QPointer<ViewController> cover;
        QObject pusher;
        // The cover check lets just one page be pushed, even if the answer is announced again. The
        // push is put off with a zero timer, so it happens after the notification has been
        // delivered to its other observers and not in the middle of them.
        NotificationCenter::defaultCenter()->addObserver(
            &pusher, PVSHCommonMSg::kLocal, [&](const Notification& n) {
                if (n.userInfo.value("MT") != QLatin1String("ADS") || cover) return;
                cover = new ViewController;
                QTimer::singleShot(0, f->nav, [&] { f->nav->pushViewController(cover, false); });
            });
        page->addSceneBtnOutlet()->click();
        QTRY_VERIFY(cover && f->nav->topViewController() == cover);
        bool past = false;
        // Waits twice the page's own closing delay. Without this pause the checks below could pass
        // simply because the editor had not tried to close yet.
        Timer::after(2 * PVNewAddSceneVC::kBackDelay, &pusher, [&past] { past = true; });
        QTRY_VERIFY(past);
        QCOMPARE(f->nav->topViewController(), cover.data());
        // The three are the first page, the editor and the cover, so the editor was not removed
        // from beneath the cover either.
        QCOMPARE(f->nav->viewControllers().size(), 3);

        // Uncovering the editor is what lets it finish closing, so the stack ends at its first
        // page without another tap or command.
        f->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(f->nav->topViewController(), f->nav->viewControllers().first());
        QCOMPARE(f->gateway.commands().size(), 1);
    }

    // A refusal keeps the page and what was set; no answer in time to the save says so.
    void failedSaves_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QString>("status");
        // The gateway's own text is shown for a refusal, whereas a silent gateway gives the fixed
        // network message once the wait runs out.
        QTest::newRow("refused") << GatewayAnswer::reply("ADS", "300", QStringLiteral("场景名称已存在"))
                                 << QStringLiteral("场景名称已存在");
        QTest::newRow("no answer") << GatewayAnswer::silent() << PVNewAPSetHomePageVC::kCheckNetwork;
    }
    void failedSaves() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(QString, status);
        f->gateway.script().setAnswer("ADS", answer);
        PVNewAddSceneVC* page = open();
        act(page, {"name:回家", "delay:2", "members"});
        page->addSceneBtnOutlet()->click();
        QTRY_VERIFY(f->hud.statuses.contains(status));
        QCOMPARE(f->nav->topViewController(), page);
        // Delay row 2 is 40 seconds. The label and the two members show that a failed save leaves
        // the input ready for another try.
        QCOMPARE(page->commonChooseYanShiLblOutlet()->text(), QStringLiteral("40s"));
        QCOMPARE(page->sceneDeviceArr().size(), 2);
    }

    // The end of a wait that is not the save's own, or of a save the person cancelled, says
    // nothing of the scene: the busy indicator goes and the page stays as it was.
    void otherWaitsSayNothing_data() {
        QTest::addColumn<QString>("wait");
        QTest::newRow("another page's command") << "command";
        QTest::newRow("the save, cancelled") << "cancelled save";
        QTest::newRow("a command after the save") << "command after save";
    }
    void otherWaitsSayNothing() {
        QFETCH(QString, wait);
        // The unanswered waits run out; the cancelled save's wait ends by its 取消 alone (a time-out
        // of its own before the tap would take the busy indicator away first).
        if (wait != QLatin1String("cancelled save")) Timer::setAnswerRate(Timer::rate());
        PVNewAddSceneVC* page = open();
        act(page, {"name:回家", "delay:2", "members"});
        // Created before a command goes out, so that the end of a wait cannot be missed.
        WaitEnds ended;
        if (wait != QLatin1String("command")) {
            page->addSceneBtnOutlet()->click();
            // The save must have reached the gateway before it is cancelled or followed by another
            // command; otherwise the row would not test a save that is under way.
            QVERIFY(f->gateway.waitForCommands(1));
        }
        if (wait == QLatin1String("cancelled save")) QVERIFY(ProgressHUD::pressCancel());
        // Another page's command is a read (the editor's acts go only through its gate); the
        // command after the save is one more act while the save runs.
        if (wait == QLatin1String("command"))
            PVSHCommonMSg::share()->getRoomDveListWithRoomId(QStringLiteral("3"));
        else if (wait == QLatin1String("command after save"))
            PVSHCommonMSg::share()->handleAllDevice(QStringLiteral("5"), QStringLiteral("2"));
        QTRY_COMPARE(ended.count, 1);
        // This is the text failedSaves() expects when the save itself goes unanswered. Here it
        // must be absent, because the wait that ended was another command's or was cancelled.
        QVERIFY(!f->hud.statuses.contains(PVNewAPSetHomePageVC::kCheckNetwork));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(f->nav->topViewController(), page);
        QCOMPARE(page->sceneDeviceArr().size(), 2);
    }

    // The checks before saving, in their order; nothing is sent.
    void checks_data() {
        // The rows leave out more than one thing on purpose, and the message shows which check
        // comes first. The order is empty name, invalid name, then the delay for a common scene or
        // the trigger for a linkage scene, then the members. A timed scene goes from its name
        // straight to the members.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("linkageEdit"); // a linkage scene without a trigger
        QTest::addColumn<QString>("status");
        QTest::newRow("empty name first") << QStringList{"members"} << false << PVNewAddSceneVC::kEnterName;
        QTest::newRow("punctuation") << QStringList{"name:回家!", "delay:0", "members"} << false
                                     << PVNewAddSceneVC::kInvalidName;
        QTest::newRow("emoji") << QStringList{"name:回家😀"} << false << PVNewAddSceneVC::kInvalidName;
        QTest::newRow("delay before members")
            << QStringList{"name:回家"} << false << PVNewAddSceneVC::kChooseDelay;
        QTest::newRow("common members")
            << QStringList{"name:回家", "delay:0"} << false << PVNewAddSceneVC::kChooseMembers;
        QTest::newRow("timed members")
            << QStringList{"kind:1", "name:起床"} << false << PVNewAddSceneVC::kChooseMembers;
        QTest::newRow("trigger before members")
            << QStringList{"kind:2", "name:夜间"} << false << PVNewAddSceneVC::kChooseTrigger;
        // The edited scene has a name and a member but no sensor set, so the trigger is the one
        // thing it lacks.
        QTest::newRow("edited trigger without a name")
            << QStringList{} << true << PVNewAddSceneVC::kChooseTrigger;
    }
    void checks() {
        QFETCH(QStringList, steps);
        QFETCH(bool, linkageEdit);
        QFETCH(QString, status);
        PVNewAddSceneVC* page = open(
            linkageEdit ? editorScene("33", "4", "报警", {editorDevice("3", "11", "灯", "2")}) : nullptr);
        act(page, steps);
        page->addSceneBtnOutlet()->click();
        // value() gives an empty string when no status was recorded, so a missing message fails
        // the comparison instead of reading outside the list.
        QCOMPARE(f->hud.statuses.value(f->hud.statuses.size() - 1), status);
        // Stronger than counting commands: a refused save must not even open a connection to the
        // gateway.
        QVERIFY(!PVSHCommonMSg::share()->sender()->asyncSocket());
    }

    // An edited timed scene shows its time, days and kind; its kind cannot change.
    void loadsAnEditedTimedScene() {
        auto timed =
            editorScene("17", "3", "起床",
                        {editorDevice("3", "15", "床头灯", "1"), editorDevice("6", "43", "窗磁", "1", "5"),
                         editorDevice("37", "258", "全关", "0", "37")});
        timed->setTimer_time("75");
        timed->setPeriod("06");
        PVNewAddSceneVC* page = open(timed);
        QCOMPARE(page->title(), QStringLiteral("起床[修改]"));
        // 75 minutes split into 75 / 60 = 1 hour and 75 % 60 = 15 minutes, both shown with two
        // digits.
        QCOMPARE(page->defineTimeChooseHourTimeLblOutlet()->text(), QStringLiteral("01"));
        QCOMPARE(page->defineTimeChooseMiniteTimeLblOutlet()->text(), QStringLiteral("15"));
        QCOMPARE(page->defineTimeChooseRepeatLblOutlet()->text(), QStringLiteral("周日、周六"));
        // Each digit of the period names a flag to set: "06" sets entry 0, Sunday, and entry 6,
        // Saturday. The list has eight entries, one more than the days of the week.
        QCOMPARE(*page->repeatFlags(), (QStringList{"1", "0", "0", "0", "0", "0", "1", "0"}));
        QCOMPARE(page->sceneKind(), int(PVNewAddSceneVC::Timed));
        QCOMPARE(page->kebianFront(), int(PVNewAddSceneVC::Timed));
        QCOMPARE(page->kebianViewHeight(), 100);
        QCOMPARE(page->kindButtonImage(1), QStringLiteral("SH_addDefineTimeChoose"));
        QCOMPARE(page->kindButtonImage(0), QStringLiteral("SH_addCommonNoChoose"));
        // isVisibleTo() asks whether the mark would show if the page did, so the result does not
        // depend on the test window being on screen.
        QVERIFY(page->kindMark(1)->isVisibleTo(page->view()) &&
                !page->kindMark(0)->isVisibleTo(page->view()));
        QCOMPARE(page->selectedIconIndex(), 2);
        QCOMPARE(page->sceneNameTextFiledOutlet()->text(), QStringLiteral("起床"));
        // Members the gateway gave with "DH" "1" show as off (disarmed); the house action bare.
        QCOMPARE(memberTexts(page), (QStringList{"(关)床头灯", "(撤防)窗磁", "全关", "添加"}));
        QCOMPARE(page->sceneDeviceArr().at(2)->isScene(), QStringLiteral("0"));
        page->kindButton(0)->click();
        QCOMPARE(f->hud.statuses.last(), PVNewAddSceneVC::kKindFixed);
        // The count is kept because a tap on the scene's own kind must add no status, which the
        // last text alone could not show.
        const int shown = int(f->hud.statuses.size());
        page->kindButton(1)->click(); // its own kind: nothing
        QCOMPARE(f->hud.statuses.size(), shown);
        QCOMPARE(page->sceneDeviceArr().size(), 3);
    }

    // On a new scene another kind empties the members and starts on the kind's first icon; each
    // grid is as high as its rows, and the fixed area grows with them.
    void kindsResetMembersAndIcon() {
        PVNewAddSceneVC* page = open();
        QCOMPARE(page->title(), QStringLiteral("添加场景"));
        QCOMPARE(page->defineTimeChooseRepeatLblOutlet()->text(), QStringLiteral("永不"));
        QCOMPARE(page->commonChooseYanShiLblOutlet()->text(), PVNewAddSceneVC::kChooseDelay);
        QCOMPARE(memberTexts(page), QStringList{"添加"});
        QCOMPARE(page->chooseSceneImgCollectionViewOutlet()->numberOfItemsInSection(0), 7);
        QCOMPARE(page->chooseImgCollectionViewHeight(), 100);
        // The base for the later heights: two rows of icons (100) and one row of members (76),
        // which holds just the add cell.
        const int fixedHeight = page->gudingViewHeight();
        act(page, {"name:回家", "icon:5", "delay:1", "members"});
        auto* icon = qobject_cast<RoomIconCell*>(
            page->chooseSceneImgCollectionViewOutlet()->cellForItemAtIndexPath(IndexPath::forItem(5, 0)));
        QVERIFY(icon && icon->chosenMark()->isVisibleTo(icon));
        QCOMPARE(icon->iconName(), QStringLiteral("SH_addCommonScene_5"));
        act(page, {"kind:1"});
        QCOMPARE(page->sceneDeviceArr().size(), 0);
        QCOMPARE(page->selectedIconIndex(), 0);
        QCOMPARE(page->sceneIconNames(),
                 (QStringList{"SH_addDefineTimeScene_0_on", "SH_addDefineTimeScene_1_on",
                              "SH_addDefineTimeScene_2_on", "SH_addDefineTimeScene_3_on"}));
        // Four icons fit in one row of 50, while the seven of a common scene need two. The fixed
        // area shrinks by that same 50.
        QCOMPARE(page->chooseImgCollectionViewHeight(), 50);
        QCOMPARE(page->gudingViewHeight(), fixedHeight - 50);
        // Name and delay stay.
        QCOMPARE(page->sceneNameTextFiledOutlet()->text(), QStringLiteral("回家"));
        QCOMPARE(page->commonChooseYanShiLblOutlet()->text(), QStringLiteral("20s"));
        act(page, {"kind:2"});
        QCOMPARE(page->sceneIconNames().last(), QStringLiteral("SH_addLinkageScene_6_on"));
        QCOMPARE(page->kebianFront(), int(PVNewAddSceneVC::Linkage));
        QCOMPARE(page->kebianViewHeight(), 50);
        // Four members and the add cell make two rows.
        page->didSelectDevices(choices({editorDevice("3", "11", "a", "1"), editorDevice("3", "12", "b", "1"),
                                        editorDevice("3", "13", "c", "1")}));
        QCOMPARE(page->chooseSceneDeviceCollectionViewHeight(), 76);
        page->didSelectDevices(
            choices({editorDevice("3", "11", "a", "1"), editorDevice("3", "12", "b", "1"),
                     editorDevice("3", "13", "c", "1"), editorDevice("3", "14", "d", "1")}));
        QCOMPARE(page->chooseSceneDeviceCollectionViewHeight(), 152);
        // Linkage again has seven icons, so the icon grid is back at 100. The member grid has
        // grown from 76 to 152, which leaves the fixed area 76 above its starting height.
        QCOMPARE(page->gudingViewHeight(), fixedHeight + 76);
    }

    // The chooser's choice replaces the members, each on (armed); a tap switches a member, a
    // house-wide action only says it needs nothing.
    void members() {
        PVNewAddSceneVC* page = open();
        // An earlier choice that must be gone afterwards, which shows that a new choice replaces
        // the list and does not add to it.
        page->didSelectDevices(choices({editorDevice("3", "99", "旧", "2")}));
        auto wakeUp = editorScene("17", "3", "起床", {});
        wakeUp->setScene_icon("1");
        QList<SceneMemberChoice> chosen =
            choices({editorDevice("3", "11", "吸顶灯", "1"), editorDevice("6", "43", "窗磁", "1", "5")});
        chosen << SceneMemberChoice{nullptr, wakeUp, QStringLiteral("1")};
        // The four house-wide actions have control types 34 to 37. They come with status "0" and
        // keep it, so their names carry no state in front.
        chosen << choices(
            {editorDevice("36", "257", "全开", "0", "36"), editorDevice("34", "255", "布防", "0", "0"),
             editorDevice("35", "256", "撤防", "0", "35"), editorDevice("37", "258", "全关", "0", "37")});
        page->didSelectDevices(chosen);
        // Sensors read "布防" or "撤防" where lamps and scenes read "开" or "关". The unprefixed "布防"
        // and "撤防" further on are the names of house-wide actions, not states.
        QCOMPARE(memberTexts(page), (QStringList{"(开)吸顶灯", "(布防)窗磁", "(开)起床", "全开", "布防",
                                                 "撤防", "全关", "添加"}));
        // A scene taken as a member is turned into a device: its id becomes dev_id, its type 17
        // contrl_type and its icon 1 icon_id.
        const PVSHDevice::Ptr sceneMember = page->sceneDeviceArr().at(2);
        QCOMPARE(sceneMember->dev_id(), QStringLiteral("3"));
        QCOMPARE(sceneMember->contrl_type(), QStringLiteral("17"));
        QCOMPARE(sceneMember->icon_id(), QStringLiteral("1"));
        QCOMPARE(sceneMember->dev_type(), QStringLiteral("1"));
        QCOMPARE(page->sceneDeviceArr().at(0)->dev_status(), QStringLiteral("2"));
        QCOMPARE(page->sceneDeviceArr().at(3)->dev_status(), QStringLiteral("0"));

        // A tap moves the status between "2" and "1", so the second round of taps brings the first
        // two members back to where they began.
        tapMember(page, 0);
        tapMember(page, 1);
        tapMember(page, 2);
        QCOMPARE(memberTexts(page).mid(0, 3), (QStringList{"(关)吸顶灯", "(撤防)窗磁", "(关)起床"}));
        QCOMPARE(page->sceneDeviceArr().at(1)->dev_status(), QStringLiteral("1"));
        tapMember(page, 0);
        tapMember(page, 1);
        QCOMPARE(memberTexts(page).mid(0, 2), (QStringList{"(开)吸顶灯", "(布防)窗磁"}));
        QCOMPARE(page->sceneDeviceArr().at(0)->dev_status(), QStringLiteral("2"));

        // The order must match the actions at items 3 to 6, since the loop pairs message i with
        // item 3 + i.
        const char* const messages[] = {"全开无需操作", "一键布防无需操作", "一键撤防无需操作",
                                        "全关无需操作"};
        for (int i = 0; i < 4; ++i) {
            tapMember(page, 3 + i);
            QCOMPARE(f->hud.statuses.last(), QString::fromUtf8(messages[i]));
        }
        QCOMPARE(memberTexts(page).mid(3, 4), (QStringList{"全开", "布防", "撤防", "全关"}));

        // The add cell opens the member chooser with the members and the kind.
        tapMember(page, 7);
        PVNewAddSceneDeviceListVC* chooser = nullptr;
        // The assignment is inside the retried condition, so the top page is looked up anew on
        // each try until the chooser is there.
        QTRY_VERIFY((chooser = qobject_cast<PVNewAddSceneDeviceListVC*>(f->nav->topViewController())));
        QCOMPARE(chooser->sceneDeviceArr().size(), 7);
        QCOMPARE(chooser->isWhoSceneAddDevice(), QStringLiteral("0"));
        QCOMPARE(chooser->roomArr(), QVariantList{room(3)});
        // The cast gives both sides the same pointer type for QCOMPARE and adjusts the address to
        // the delegate base of the page.
        QCOMPARE(chooser->delegate(), static_cast<SceneMemberChooserDelegate*>(page));
        // An empty choice leaves no members.
        chooser->delegate()->didSelectDevices({});
        QCOMPARE(page->sceneDeviceArr().size(), 0);
    }

    // The "其他" delay: the typed seconds are checked in order; a refused text changes nothing.
    void typedDelay_data() {
        // Plain digits from 1 to 60 without a leading zero are accepted. The empty text is checked
        // first, then the characters, then the number, so "5a" is told about digits and "61" about
        // the value. The full-width digit counts as a wrong character, and 99999999999, too large
        // for a 32-bit int, must end as a wrong number.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status"); // empty: accepted
        QTest::newRow("empty") << "" << PVNewAddSceneVC::kEnterDelay;
        QTest::newRow("0") << "0" << PVNewAddSceneVC::kWrongNumber;
        QTest::newRow("05") << "05" << PVNewAddSceneVC::kWrongNumber;
        QTest::newRow("61") << "61" << PVNewAddSceneVC::kWrongNumber;
        QTest::newRow("5a") << "5a" << PVNewAddSceneVC::kDigitsOnly;
        QTest::newRow("full-width digit") << "５" << PVNewAddSceneVC::kDigitsOnly;
        QTest::newRow("a long number") << "99999999999" << PVNewAddSceneVC::kWrongNumber;
        QTest::newRow("60") << "60"
                            << "";
        QTest::newRow("7") << "7"
                           << "";
    }
    void typedDelay() {
        QFETCH(QString, typed);
        QFETCH(QString, status);
        PVNewAddSceneVC* page = open();
        // Starts from 20 seconds, so that a refused text can be seen to leave the earlier delay in
        // place.
        act(page, {"delay:1"});
        QCOMPARE(page->commonChooseYanShiViewLocation(), PVNewAddSceneVC::kPanelHidden);
        typeDelay(page, typed);
        if (status.isEmpty()) {
            QCOMPARE(page->commonChooseYanShiLblOutlet()->text(), typed + "s");
        } else {
            // The message may arrive a little after the alert has gone, hence the retry.
            QTRY_COMPARE(f->hud.statuses.value(f->hud.statuses.size() - 1), status);
            QCOMPARE(page->commonChooseYanShiLblOutlet()->text(), QStringLiteral("20s"));
        }
    }

    // The panels slide up and away; every appearance hides them; the wheels write the labels.
    void panels() {
        PVNewAddSceneVC* page = open();
        act(page, {"kind:1"});
        auto* panel = page->view()->findChild<QWidget*>("defineTimeChooseTimeView");
        QVERIFY(panel->y() >= page->view()->height());
        page->defineTimeChooseTimeBtnOutlet()->click();
        QCOMPARE(page->defineTimeChooseTimeViewLocation(), PVNewAddSceneVC::kPanelShown);
        // In Qt the bottom of a rectangle is top + height - 1, so the 1 is added back to compare
        // it with the view's height. The location value changes at once, but the panel slides, so
        // its geometry has to be waited for.
        QTRY_COMPARE(panel->geometry().bottom() + 1, page->view()->height());
        PickerView* picker = page->defineTimeChoosePickerOutlet();
        QCOMPARE(picker->numberOfComponents(), 2);
        QCOMPARE(picker->numberOfRowsInComponent(0), 24);
        QCOMPARE(picker->numberOfRowsInComponent(1), 60);
        // Row 9 of the minutes must read "09": the wheel pads to two digits as the labels do.
        auto* row = qobject_cast<QLabel*>(picker->viewForRow(9, 1));
        QVERIFY(row);
        QCOMPARE(row->text(), QStringLiteral("09"));
        QCOMPARE(row->font().pixelSize(), 14);
        // A tap on a row writes its label at once.
        QWidget* hour = picker->viewForRow(2, 0);
        // The click goes to the row's parent, because geometry() is given in the parent's
        // coordinates.
        QTest::mouseClick(hour->parentWidget(), Qt::LeftButton, {}, hour->geometry().center());
        QCOMPARE(page->defineTimeChooseHourTimeLblOutlet()->text(), QStringLiteral("02"));
        QCOMPARE(picker->selectedRowInComponent(0), 2);
        page->commonChooseYanShiBtnOutlet()->click();
        QCOMPARE(page->commonChooseYanShiViewLocation(), PVNewAddSceneVC::kPanelShown);
        // Another page on top and back: both panels are away again.
        f->nav->pushViewController(new ViewController, false);
        f->nav->popViewControllerAnimated(false);
        QCOMPARE(page->defineTimeChooseTimeViewLocation(), PVNewAddSceneVC::kPanelHidden);
        QCOMPARE(page->commonChooseYanShiViewLocation(), PVNewAddSceneVC::kPanelHidden);
        QTRY_VERIFY(panel->y() >= page->view()->height());
    }

    // From the sensor list: a linkage scene for that sensor; the other kinds and the sensor row
    // only say so.
    void sensorMode() {
        PVNewAddSceneVC* page = open({}, editorDevice("6", "43", "阳台窗磁", "1", "5"));
        QCOMPARE(page->sceneKind(), int(PVNewAddSceneVC::Linkage));
        // The row shows the sensor's name followed by "探头", while the command sends the bare name.
        QCOMPARE(page->linkageChooseDeviceLblOutlet()->text(), QStringLiteral("阳台窗磁探头"));
        QCOMPARE(page->oldAnfangEquipmentID(), QStringLiteral("43"));
        for (QPushButton* button :
             {page->kindButton(0), page->kindButton(1), page->liandongDeviceChooseBtnOutlet()}) {
            // Clears the status first, so that each button has to bring up the message itself and
            // cannot pass on the one before.
            ProgressHUD::dismiss();
            button->click();
            QVERIFY(ProgressHUD::isVisible());
            QCOMPARE(ProgressHUD::status(), QStringLiteral("阳台窗磁设备添加联动场景"));
        }
        QCOMPARE(f->nav->topViewController(), page);
        QCOMPARE(page->sceneKind(), int(PVNewAddSceneVC::Linkage));
    }

    // The repeat row opens the weekday picker on the page's own flags; its back shows the days.
    void repeatDays() {
        PVNewAddSceneVC* page = open();
        act(page, {"kind:1"});
        page->defineTimeChooseRepeatBtnOutlet()->click();
        PVNewDefineTimeSceneRepeatVC* picker = nullptr;
        QTRY_VERIFY((picker = qobject_cast<PVNewDefineTimeSceneRepeatVC*>(f->nav->topViewController())));
        // Compares pointers, not contents: the picker writes straight into the page's list, so
        // there is nothing to copy back when it closes.
        QCOMPARE(picker->timePriodArr(), page->repeatFlags());
        // Picker rows are one ahead of the flags: row 1 is Sunday, flag 0, and row 7 is Saturday,
        // flag 6.
        picker->didSelectRowAtIndexPath(picker->tableViewOutlet(), {0, 1});
        picker->didSelectRowAtIndexPath(picker->tableViewOutlet(), {0, 7});
        picker->back(nullptr);
        QTRY_COMPARE(f->nav->topViewController(), page);
        QCOMPARE(page->defineTimeChooseRepeatLblOutlet()->text(), QStringLiteral("周日、周六"));
    }

    // Seven characters are cut to six with the deleting picture; a composition is left alone.
    void nameRule() {
        PVNewAddSceneVC* page = open();
        QLineEdit* field = page->sceneNameTextFiledOutlet();
        // Exactly six characters, the longest name that is kept, so the single committed character
        // is the one too many.
        field->setText(QStringLiteral("客厅吸顶灯一"));
        // A commit string is how an input method delivers finished text. sendEvent() handles it
        // before returning, so the field can be checked without waiting.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("二"));
        QCoreApplication::sendEvent(field, &commit);
        QCOMPARE(field->text(), QStringLiteral("客厅吸顶灯一"));
        const HudRecorder::Shown shown = f->hud.find(SmartHomeNameRule::kTooLong);
        QCOMPARE(shown.image, QStringLiteral("SH_deleteImg"));
    }
};

// The moc output included below has to stay after the class, because a Q_OBJECT class defined in a
// .cpp file needs its generated code in the same translation unit.
NW_TEST(SceneEditorTest)
#include "SceneEditorTest.moc"
