/*
 * Drives the scene list page against a scripted gateway and checks what the user would see and
 * what the gateway would get. A test sets the answer for a message type, opens the page in the
 * fixture's navigation stack, waits for the progress HUD to go, then taps or selects rows and
 * compares the row names, the commands sent and the HUD texts. Loading sends an LCD of its own, so
 * a test that counts commands either clears them after opening or counts that one in. Cells are
 * addressed by section and row as they stand at that moment, and an open detail row pushes the
 * scenes below it down by one.
 */
#include "SmartHomePageFixture.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Screen.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/GroupedTableRows.h"
#include "smarthome/pages/MoreContentCell.h"
#include "smarthome/pages/PVNewSceneListTVC.h"
#include "smarthome/pages/RoomContentCell.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/LoadFailView.h"

#include <QDateTime>
#include <QPushButton>

using namespace SmartHomePageTest;

namespace {
// "SI" is the id that comes back in the HDS, DSS and GSD commands. "HT" is the time of the last
// run in seconds since the epoch; drop the key for a scene that never ran.
QVariantMap commonRecord(const QString& id, const QString& name) {
    return {{"SI", id}, {"SN", name}, {"II", "0"}, {"SD", "0"}, {"HT", "1717203600"}};
}
// State "2" is on and "1" is off, as the icons in switchingFollowsTheGateway show. The id sits
// under "TI" here, and the HDT command sends it back under the same key.
QVariantMap timedRecord(const QString& id, const QString& state) {
    return {{"TI", id}, {"TN", "起床"}, {"II", "0"}, {"ST", state}, {"TM", "450"}, {"PD", "12345"}};
}
// The row's second line shows "DN", the name of the sensor that sets the scene off.
QVariantMap linkageRecord(const QString& id) {
    return {{"AI", id}, {"AN", "门磁报警"}, {"II", "0"}, {"ST", "1"}, {"DI", "41"}, {"DN", "大门门磁"}};
}

// The three lists become the table's groups in this order: common, timed, linkage. "UF" is the
// flag the page stores for the room, here "8".
GatewayAnswer sceneListAnswer(const QVariantList& sl, const QVariantList& tl, const QVariantList& al) {
    return GatewayAnswer::reply("LCD", "200", {},
                                QVariantMap{{"SL", sl}, {"TL", tl}, {"AL", al}, {"UF", "8"}, {"RI", "1"}});
}

// Two common scenes, one timed and one linkage scene.
GatewayAnswer threeKinds() {
    // The ids run from 1 to 4 across the kinds, so a command built from the wrong row carries a
    // visibly wrong id.
    return sceneListAnswer({commonRecord("1", "回家"), commonRecord("2", "离家")}, {timedRecord("3", "2")},
                           {linkageRecord("4")});
}

} // namespace

// The scene list: loading and the stored copy, the grouped table with its detail row, running and
// switching scenes, the gateway's state messages, editing, deleting, pairing and the fixed buttons.
class SceneListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // Opens the page with the given LCD answer and returns once the first load has ended, however
    // it ended.
    PVNewSceneListTVC* open(const GatewayAnswer& answer = threeKinds()) {
        // Scripted before the push, because the page asks for its list when it appears.
        f->gateway.script().setAnswer("LCD", answer);
        auto* page = new PVNewSceneListTVC;
        page->setRoomArr({room(1, "1"), room(3)});
        page->setSelectRoomMsg({{"class_id", "1"}, {"class_name", "场景"}, {"class_type", "1"}});
        f->nav->pushViewController(page, false);
        // QTRY_VERIFY leaves its function with a plain return, which a function returning a
        // pointer cannot have, so it sits in a lambda. After a timeout the failure is recorded and
        // the page is still returned.
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }
    // Null when the row holds a detail cell or has no cell yet, so tests wait for a non-null
    // result after opening a group.
    static RoomContentCell* sceneCell(PVNewSceneListTVC* page, int section, int row) {
        return qobject_cast<RoomContentCell*>(page->tableViewOutlet()->cellForRowAtIndexPath({section, row}));
    }
    // The counterpart for the detail row: null when the row holds a scene.
    static MoreContentCell* detailCell(PVNewSceneListTVC* page, int section, int row) {
        return qobject_cast<MoreContentCell*>(page->tableViewOutlet()->cellForRowAtIndexPath({section, row}));
    }
    // The rows of a section as text: a scene by its name, the detail row as "more". A row with
    // neither kind of cell gives "?", so it shows up in the comparison instead of ending in a null
    // access.
    static QStringList rows(PVNewSceneListTVC* page, int section) {
        QStringList list;
        for (int row = 0; row < page->tableViewOutlet()->numberOfRowsInSection(section); ++row) {
            if (RoomContentCell* cell = sceneCell(page, section, row))
                list << cell->nameLabel()->text();
            else
                list << (detailCell(page, section, row) ? QStringLiteral("more") : QStringLiteral("?"));
        }
        return list;
    }
    // Opens or closes a group through the button in its header. Tests that go on to read one of
    // its rows wait for the cell first.
    static void tapHeader(PVNewSceneListTVC* page, int section) {
        QWidget* header = page->tableViewOutlet()->headerViewForSection(section);
        QVERIFY(header);
        click(header->findChild<QPushButton*>("groupHeaderButton"));
    }
    // An empty map when nothing was sent, since last() must not be called on an empty list; a
    // comparison then simply fails.
    QVariantMap lastCommand() const { return f->commands().isEmpty() ? QVariantMap() : f->commands().last(); }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each test function and each of its data rows, so no row
    // sees the commands or HUD texts of the one before.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void loadsThreeKindsInOrder() {
        PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData({room(1, "1"), room(3)}, "5");
        PVNewSceneListTVC* page = open();
        QCOMPARE(page->title(), QStringLiteral("场景列表"));
        // The rooms were saved with "5", yet the request carries "UF" "0": the flag given for the
        // room list is not the one sent for room 1's scenes.
        QCOMPARE(f->commands().first(),
                 (QVariantMap{{"MT", "LCD"}, {"UI", kHouseKey}, {"RI", "1"}, {"UF", "0"}}));
        QCOMPARE(page->tableViewHeight(), Screen::height() - 64 - 87);
        TableView* table = page->tableViewOutlet();
        QCOMPARE(table->numberOfSections(), 3);
        // One flag for each section; after loading only the first group is open.
        QCOMPARE(SmartHomePageSupport::groupOpenFlags(), (QStringList{"1", "0", "0"}));
        QCOMPARE(rows(page, 0), (QStringList{"回家", "离家"}));
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), 50.0);
        // The headers count a group's scenes whether it is open or not: groups 1 and 2 are closed
        // here and still show one scene each.
        const QStringList counts{"共有2个普通场景", "共有1个定时场景", "共有1个联动场景"};
        const QList<QColor> marks{{245, 98, 44}, {100, 135, 250}, {186, 118, 219}};
        for (int section = 0; section < 3; ++section) {
            QWidget* header = table->headerViewForSection(section);
            QVERIFY(header);
            QCOMPARE(header->findChild<QLabel*>("groupCountLabel")->text(), counts.at(section));
            QCOMPARE(header->findChild<QWidget*>("groupMark")->palette().color(QPalette::Window),
                     marks.at(section));
        }
        // Only the five characters of the label are compared, as the time after them depends on
        // the machine's time zone.
        QCOMPARE(sceneCell(page, 0, 0)->timeLabel()->text().left(5), QStringLiteral("操作时间："));
        // Saved with the flag, which the next LCD sends back.
        QCOMPARE(PVDoorShortKeyAPI::share()->getSceneData().size(), 4);
        // The "UF" of the answer has become the stored flag of room 1.
        QCOMPARE(PVDoorShortKeyAPI::share()->findRoomDataUpdateFlag("1"), QStringLiteral("8"));
        // The timed and linkage rows say when and what.
        tapHeader(page, 1);
        QTRY_VERIFY(sceneCell(page, 1, 0));
        // "TM" counts minutes from midnight: 450 is 7 * 60 + 30, so 7:30. "PD" lists the weekdays,
        // and 12345 is shown as Monday to Friday.
        QCOMPARE(sceneCell(page, 1, 0)->detailLabel()->text(),
                 QStringLiteral("时间:7时30分 重复:周一至周五"));
        QCOMPARE(table->rectForRowAtIndexPath({1, 0}).height(), 60.0);
        // This closes group 1 again, so its cells must be read before this tap.
        tapHeader(page, 2);
        QTRY_VERIFY(sceneCell(page, 2, 0));
        QCOMPARE(sceneCell(page, 2, 0)->detailLabel()->text(), QStringLiteral("联动探头:大门门磁"));
        QCOMPARE(sceneCell(page, 2, 0)->reuseIdentifier(), QStringLiteral("linkagSceneCell"));
    }

    // A scene the gateway never ran comes without "HT": its row shows no time at all, not the
    // first moment of 1970; one that ran shows its local time.
    void aSceneNeverRunShowsNoTime() {
        QVariantMap neverRun = commonRecord("2", "离家");
        neverRun.remove("HT");
        PVNewSceneListTVC* page = open(sceneListAnswer({commonRecord("1", "回家"), neverRun}, {}, {}));
        QTRY_VERIFY(sceneCell(page, 0, 1));
        // The expected text goes through the same local time conversion as the label, which keeps
        // the test independent of the time zone.
        const QString ran = QDateTime::fromSecsSinceEpoch(1717203600).toString("yyyy-MM-dd HH:mm:ss");
        QCOMPARE(sceneCell(page, 0, 0)->timeLabel()->text(), QStringLiteral("操作时间：") + ran);
        QCOMPARE(sceneCell(page, 0, 1)->timeLabel()->text(), QString());
    }

    // The flags go from 1,0,0 after loading to 0,0,1 and then to 0,0,0: opening a group closes the
    // open one, and a second tap on the same header leaves none open.
    void headersOpenOneGroupAtATime() {
        PVNewSceneListTVC* page = open();
        tapHeader(page, 2);
        QCOMPARE(SmartHomePageSupport::groupOpenFlags(), (QStringList{"0", "0", "1"}));
        QCOMPARE(page->tableViewOutlet()->numberOfRowsInSection(0), 0);
        // tapHeader needs an existing header, so the second tap waits until the table has one
        // again.
        QTRY_VERIFY(page->tableViewOutlet()->headerViewForSection(2));
        tapHeader(page, 2);
        QCOMPARE(SmartHomePageSupport::groupOpenFlags(), (QStringList{"0", "0", "0"}));
    }

    // The detail row: under the tapped scene, moved by another scene's button, closed by its own;
    // the rows below it keep their scenes, and a tap on a scene closes it first and runs the scene.
    void detailRow() {
        PVNewSceneListTVC* page = open(sceneListAnswer(
            {commonRecord("1", "回家"), commonRecord("2", "离家"), commonRecord("5", "观影")}, {}, {}));
        click(sceneCell(page, 0, 0)->moreButton());
        // The detail row takes row 1 and 离家 moves from row 1 to row 2.
        QCOMPARE(rows(page, 0), (QStringList{"回家", "more", "离家", "观影"}));
        QCOMPARE(detailCell(page, 0, 1)->reuseIdentifier(), QStringLiteral("CommonSceneMoreContentCell"));
        QVERIFY(detailCell(page, 0, 1)->pairButton());
        // sceneAt leaves the detail row out of the count: with it in row 1, table row 2 is the
        // second scene.
        QCOMPARE(page->sceneAt({0, 2})->scene_name(), QStringLiteral("离家"));
        // 离家 is in row 2 at this moment. The old detail row goes first, which moves the scene up
        // to row 1, so the new detail row lands in row 2 and not in row 3.
        click(sceneCell(page, 0, 2)->moreButton());
        QCOMPARE(rows(page, 0), (QStringList{"回家", "离家", "more", "观影"}));
        click(sceneCell(page, 0, 1)->moreButton());
        QCOMPARE(rows(page, 0), (QStringList{"回家", "离家", "观影"}));
        // Opened once more so that the tap below has a detail row to close; 观影 is then in row 3.
        click(sceneCell(page, 0, 0)->moreButton());
        f->gateway.clearCommands();
        f->gateway.script().setAnswer("HDS",
                                      GatewayAnswer::reply("HDS", "200", QStringLiteral("场景执行成功")));
        // Row 3 exists only while the detail row is open. The page has to find the scene before it
        // closes that row, for afterwards the rows end at 2; the "SI" of "5" below proves it did.
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {0, 3});
        QCOMPARE(ProgressHUD::status(), SmartHomePageSupport::kWaitStatus);
        QCOMPARE(rows(page, 0), (QStringList{"回家", "离家", "观影"}));
        QTRY_COMPARE(f->commands().size(), 1);
        QCOMPARE(f->commands().first(), (QVariantMap{{"MT", "HDS"}, {"UI", kHouseKey}, {"SI", "5"}}));
        // Looked up among all texts the HUD has shown, as the result replaces the wait text and
        // may be gone again by the time of the check.
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("场景执行成功")));
    }

    // Coming back to the page forgets the detail row's button, not its place: while the list
    // stays (the gateway refuses it), a tap on a row below still runs that row's scene.
    void appearanceKeepsTheRowMapping() {
        PVNewSceneListTVC* page = open();
        click(sceneCell(page, 0, 0)->moreButton());
        // Replaced before the page is left, so that the request sent on return is refused and the
        // old rows stay.
        f->gateway.script().setAnswer("LCD", GatewayAnswer::reply("LCD", "300", QStringLiteral("网关忙")));
        // Covering and uncovering the page without animation makes it appear a second time.
        f->nav->pushViewController(new ViewController, false);
        f->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("网关忙")));
        QCOMPARE(rows(page, 0), (QStringList{"回家", "more", "离家"}));
        f->gateway.clearCommands();
        f->gateway.script().setAnswer("HDS", GatewayAnswer::reply("HDS", "200"));
        // With the detail row still in row 1, row 2 is the second scene, id "2". Counting rows
        // without allowing for it would point past the two scenes.
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {0, 2});
        QTRY_COMPARE(f->commands().size(), 1);
        QCOMPARE(f->commands().first().value("SI"), QVariant("2"));
        // Unlike in detailRow, the tap leaves the detail row open, because the page no longer
        // holds the button it belongs to.
        QCOMPARE(rows(page, 0), (QStringList{"回家", "more", "离家"}));
    }

    // A timed or linkage scene switches to the other state; the gateway's DSC changes its row,
    // a DSC of a device changes nothing.
    void switchingFollowsTheGateway() {
        PVNewSceneListTVC* page = open();
        tapHeader(page, 1);
        QTRY_VERIFY(sceneCell(page, 1, 0));
        const QString onIcon = sceneCell(page, 1, 0)->iconName();
        QCOMPARE(onIcon, QStringLiteral("SH_showDefineTimeScene_0_on.png"));
        f->gateway.script().setAnswer("HDT", GatewayAnswer::reply("HDT", "200", QStringLiteral("已关闭")));
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {1, 0});
        // The LCD of the load and the HDT; the commands are not cleared in this test.
        QTRY_COMPARE(f->commands().size(), 2);
        // The scene is on, state "2", so "HN" asks for the other state, "1".
        QCOMPARE(lastCommand(), (QVariantMap{{"MT", "HDT"}, {"UI", kHouseKey}, {"TI", "3"}, {"HN", "1"}}));
        // Both messages carry the same "DI", the timed scene's id, and differ only in "CT".
        // Devices and scenes can share an id, so the page has to look at the type before it
        // changes a row.
        auto post = [](const QString& ct) {
            NotificationCenter::defaultCenter()->post(
                PVSHCommonMSg::kMQTT, {},
                {{"MT", "DSC"}, {"RS", "200"}, {"DA", QVariantMap{{"DI", "3"}, {"CT", ct}, {"DS", "1"}}}});
        };
        post(QStringLiteral("3"));
        // Gives anything queued by the message its turn; without this the check for no change
        // could pass before the page had acted. The status still being "2" also shows that sending
        // HDT does not change the row by itself.
        QCoreApplication::processEvents();
        QCOMPARE(page->groups().at(1).scene(0)->scene_status(), QStringLiteral("2"));
        post(QStringLiteral("17"));
        // The scene's record is checked first and then the icon, each with its own wait, since the
        // cell may be redrawn later than the record changes.
        QTRY_COMPARE(page->groups().at(1).scene(0)->scene_status(), QStringLiteral("1"));
        QTRY_COMPARE(sceneCell(page, 1, 0)->iconName(), QStringLiteral("SH_showDefineTimeScene_0_off.png"));
    }

    // "600" and no answer show the stored scenes; with none stored, the empty view offers to add.
    void storedCopy_data() {
        QTest::addColumn<bool>("storedScenes");
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::newRow("600, stored") << true << GatewayAnswer::reply("LCD", "600");
        QTest::newRow("no answer, stored") << true << GatewayAnswer::silent();
        QTest::newRow("600, nothing stored") << false << GatewayAnswer::reply("LCD", "600");
    }
    void storedCopy() {
        QFETCH(bool, storedScenes);
        QFETCH(GatewayAnswer, answer);
        if (storedScenes)
            PVDoorShortKeyAPI::share()->saveSmartHomeAllSceneData({commonRecord("1", "回家")}, {}, {}, "3");
        PVNewSceneListTVC* page = open(answer);
        // Just one LCD: neither "600" nor a missing answer makes the page ask again.
        QTRY_COMPARE(f->commands().size(), 1);
        if (storedScenes) {
            // Only a common scene was stored, so there is one group; a kind without scenes gets no
            // section.
            QTRY_COMPARE(page->groups().size(), 1);
            QCOMPARE(rows(page, 0), QStringList{"回家"});
            return;
        }
        // The view may not exist yet while this is polled, hence the null check before
        // isVisible().
        QTRY_VERIFY(page->loadFaildView() && page->loadFaildView()->isVisible());
        QVERIFY(PVDoorShortKeyAPI::share()->getSceneData().isEmpty());
        QCOMPARE(page->loadFaildView()->reloadBtn()->text(), PVNewSceneListTVC::kAddSceneTitle);
        page->loadFaildView()->reloadBtn()->click();
        QCOMPARE(f->topScene(), QStringLiteral("PVNewAddSceneVC"));
    }

    void addOpensTheEditorForANewScene() {
        PVNewSceneListTVC* page = open();
        click(qobject_cast<QPushButton*>(page->navigationItem()->rightBarButtonItem()->customView()));
        QCOMPARE(f->topScene(), QStringLiteral("PVNewAddSceneVC"));
        // No scene to edit is what marks a new one; in editing() the same accessor returns the
        // scene being changed.
        QVERIFY(!page->editScene());
    }

    // Delete asks first; a confirmed deletion asks for the list again, a refusal keeps the scene.
    void deleting_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<bool>("reloads");
        // A deletion succeeds with "201", where the other commands in these tests use "200".
        QTest::newRow("201") << GatewayAnswer::reply("DSS", "201", QStringLiteral("删除成功")) << true;
        QTest::newRow("300") << GatewayAnswer::reply("DSS", "300", QStringLiteral("删除失败")) << false;
    }
    void deleting() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(bool, reloads);
        PVNewSceneListTVC* page = open();
        f->gateway.script().setAnswer("DSS", answer);
        click(sceneCell(page, 0, 0)->moreButton());
        // Cleared after the detail row is open, so that the DSS is command 0 and a reload's LCD is
        // command 1.
        f->gateway.clearCommands();
        click(detailCell(page, 0, 1)->deleteButton());
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        // The question names the scene whose detail row holds the button, here the first one.
        QCOMPARE(alert->message(), QStringLiteral("您确定要删除回家场景吗？"));
        QVERIFY(alert->pressButton(QStringLiteral("确认")));
        QTRY_VERIFY(!f->commands().isEmpty());
        QCOMPARE(f->commands().first(), (QVariantMap{{"MT", "DSS"}, {"UI", kHouseKey}, {"SI", "1"}}));
        QTRY_VERIFY(
            f->hud.statuses.contains(reloads ? QStringLiteral("删除成功") : QStringLiteral("删除失败")));
        if (reloads) {
            QTRY_COMPARE(f->commands().size(), 2);
            QCOMPARE(f->commands().at(1).value("MT"), QVariant("LCD"));
        } else {
            QCOMPARE(f->hud.find(QStringLiteral("删除失败")).kind, ProgressHUD::Kind::Error);
            // No second command means the refusal did not trigger a reload, and the group below
            // still counts both scenes.
            QCOMPARE(f->commands().size(), 1);
            QCOMPARE(page->groups().first().count(), 2);
        }
    }

    // Edit asks for the scene's members and hands them to the editor (a text in place of the list
    // is none); another answer opens nothing.
    void editing_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<int>("members"); // -1: the editor does not open
        QTest::newRow("no members") << GatewayAnswer::reply("GSD", "200", {}, QVariantList{}) << 0;
        // One device and one timed scene: a scene can itself be a member of another, and "CT"
        // tells the two apart.
        QTest::newRow("two members") << GatewayAnswer::reply("GSD", "200", {},
                                                             QVariantList{QVariantMap{{"CT", "3"},
                                                                                      {"DI", "11"},
                                                                                      {"DN", "吸顶灯"},
                                                                                      {"DT", "2"},
                                                                                      {"II", "0"},
                                                                                      {"DH", "2"}},
                                                                          QVariantMap{{"CT", "17"},
                                                                                      {"DI", "3"},
                                                                                      {"DN", "起床"},
                                                                                      {"DT", "0"},
                                                                                      {"II", "0"},
                                                                                      {"DH", "1"}}})
                                     << 2;
        QTest::newRow("a text for the members")
            << GatewayAnswer::reply("GSD", "200", {}, QStringLiteral("吸顶灯")) << 0;
        QTest::newRow("refused") << GatewayAnswer::reply("GSD", "300") << -1;
    }
    void editing() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(int, members);
        PVNewSceneListTVC* page = open();
        f->gateway.script().setAnswer("GSD", answer);
        // The second scene is used, so its detail row is in row 2 and the request must carry "SI"
        // "2".
        click(sceneCell(page, 0, 1)->moreButton());
        f->gateway.clearCommands();
        click(detailCell(page, 0, 2)->editButton());
        QTRY_COMPARE(f->commands().size(), 1);
        QCOMPARE(f->commands().first(),
                 (QVariantMap{{"MT", "GSD"}, {"UI", kHouseKey}, {"SI", "2"}, {"TP", "1"}}));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        if (members < 0) {
            // Lets a late push happen before the test claims that the list is still on top.
            QCoreApplication::processEvents();
            QCOMPARE(f->nav->topViewController(), page);
            return;
        }
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVNewAddSceneVC"));
        const PVSHScene::Ptr scene = page->editScene();
        QCOMPARE(scene->scene_name(), QStringLiteral("离家"));
        // A scene without members has an empty list, not a null one; the check also guards the
        // accesses below.
        QVERIFY(scene->sceneDeviceArr());
        QCOMPARE(scene->sceneDeviceArr()->size(), members);
        if (members == 2) {
            const PVSHDevice::Ptr lamp = scene->sceneDeviceArr()->first();
            // The status comes from the member's "DH".
            QCOMPARE(lamp->dev_status(), QStringLiteral("2"));
            // Derived from "CT": type 3 gives a device, "0", and type 17 gives a scene, "1".
            QCOMPARE(lamp->isScene(), QStringLiteral("0"));
            QCOMPARE(scene->sceneDeviceArr()->at(1)->isScene(), QStringLiteral("1"));
        }
    }

    // The pair button of a common scene opens the pairing page for the scene as a scene key;
    // leaving that page comes back to the list.
    void pairingAScene() {
        PVNewSceneListTVC* page = open();
        click(sceneCell(page, 0, 0)->moreButton());
        click(detailCell(page, 0, 1)->pairButton());
        auto* pairing = qobject_cast<PVNewSensorSetCodeVC*>(f->nav->topViewController());
        QVERIFY(pairing);
        // The scene is handed over in a device record: its id becomes dev_id, its name dev_name,
        // and control type "1" stands for a common scene.
        QCOMPARE(pairing->deviceMsg()->contrl_type(), QStringLiteral("1"));
        QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("1"));
        QCOMPARE(pairing->deviceMsg()->dev_name(), QStringLiteral("回家"));
        // Called directly in place of a tap on the back button.
        pairing->back(nullptr);
        QTRY_COMPARE(f->nav->topViewController(), page);
        // A timed scene's detail row has no pair button.
        tapHeader(page, 1);
        QTRY_VERIFY(sceneCell(page, 1, 0));
        click(sceneCell(page, 1, 0)->moreButton());
        QCOMPARE(detailCell(page, 1, 1)->reuseIdentifier(), QStringLiteral("defineTimeMoreContentCell"));
        QVERIFY(!detailCell(page, 1, 1)->pairButton());
    }

    // Ties each button's tag to the command it sends; a new fixed button needs a row here.
    void fixedButtons_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("command");
        QTest::newRow("all on") << 3000 << "ALO";
        QTest::newRow("all off") << 3001 << "ALN";
        QTest::newRow("arm") << 3002 << "OKA";
        QTest::newRow("disarm") << 3003 << "OKU";
    }
    void fixedButtons() {
        QFETCH(int, tag);
        QFETCH(QString, command);
        PVNewSceneListTVC* page = open();
        f->gateway.clearCommands();
        // Answers are kept by message type, so a button that sent another command would not get
        // this one.
        f->gateway.script().setAnswer(command, GatewayAnswer::reply(command, "200", QStringLiteral("成功")));
        click(page->fixedButton(tag));
        QTRY_COMPARE(f->commands().size(), 1);
        // The whole map is compared: these commands carry the house key and nothing else, neither
        // a scene nor a state.
        QCOMPARE(f->commands().first(), (QVariantMap{{"MT", command}, {"UI", kHouseKey}}));
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("成功")));
    }
};

// A Q_OBJECT class defined in a .cpp file needs the file moc generates for it included after the
// class, which is what the next line does.
NW_TEST(SceneListTest)
#include "SceneListTest.moc"
