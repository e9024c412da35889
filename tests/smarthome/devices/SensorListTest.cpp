/*
 * Runs the security sensor list against scripted gateway answers and checks its groups, taps,
 * actions row and stored copy. open() scripts the list answer, pushes the page and waits for the
 * load to end; it keeps the recorded "LCD", so tests that count commands clear them first. rows()
 * turns a section into a list of names, which makes the shift caused by the actions row visible.
 * Taps on rows call the page's handler directly, while buttons are really clicked. The fixture f
 * is rebuilt for each test, and the stored copy is reached through a shared store object.
 */
#include "DevicePageFixture.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Tag.h"
#include "smarthome/devices/PVNewAnFangDeviceListVC.h"
#include "smarthome/devices/PVNewSHAddAnFangDeviceVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/MoreContentCell.h"
#include "smarthome/pages/PVNewAddSceneVC.h"
#include "smarthome/pages/RoomContentCell.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/LoadFailView.h"

#include <QDateTime>

using namespace DevicePageTest;

namespace {
// The same id serves as the page's room, as "RI" in the sensors and as the key of the stored copy,
// so the three have to agree.
const QString kSensorRoom = QStringLiteral("2");

// A sensor as the gateway lists it: "O1" "1" always armed, "MC" "0" not paired, "O3" linked.
QVariantMap sensor(const QString& id, const QString& ds = "1", const QString& o1 = "0",
                   const QString& mac = "5A", const QString& o3 = "0", const QString& dt = "0") {
    // "DS" is "1" for disarmed and "2" for armed. The name is made from the id, so sensor("11")
    // shows up in rows() as "探头11". "HT" is in seconds since 1970.
    return {{"DI", id},          {"DN", QString(QStringLiteral("探头") + id)},
            {"CT", "6"},         {"DT", dt},
            {"DS", ds},          {"II", "0"},
            {"MC", mac},         {"O1", o1},
            {"O2", "0"},         {"O3", o3},
            {"RI", kSensorRoom}, {"HT", "1717215000"}};
}

// Ordinary 11, 12, 13 and always-armed 21, 22: two groups.
QVariantList twoZones() {
    // 12, 21 and 22 are armed, 11 and 13 are not; the tests that tap 13 therefore expect the
    // command to arm it.
    return {sensor("11"), sensor("12", "2"), sensor("13"), sensor("21", "2", "1"), sensor("22", "2", "1")};
}

} // namespace

// The security sensor list: its zones, the one open group, the actions row and its index
// arithmetic, arming, pairing, linking, deleting and the stored copy.
class SensorListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // The answer is scripted before the push, since the load starts with the page. The lambda
    // takes the plain return of a failing QTRY macro, which would not compile in a function with a
    // pointer result.
    PVNewAnFangDeviceListVC* open(const QVariantList& sensors) {
        f->gateway.script().setAnswer("LCD", lcdAnswer(sensors));
        auto* page = new PVNewAnFangDeviceListVC;
        page->setSelectRoomMsg({{"class_id", kSensorRoom}, {"class_name", "安防"}, {"class_type", "2"}});
        page->setRoomArr({room(3)});
        f->nav->pushViewController(page, false);
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }
    // Null when the row holds another kind of cell; rows() relies on this to tell sensors from the
    // actions row.
    static RoomContentCell* sensorCell(PVNewAnFangDeviceListVC* page, int section, int row) {
        return qobject_cast<RoomContentCell*>(page->tableViewOutlet()->cellForRowAtIndexPath({section, row}));
    }
    static MoreContentCell* actionsCell(PVNewAnFangDeviceListVC* page, int section, int row) {
        return qobject_cast<MoreContentCell*>(page->tableViewOutlet()->cellForRowAtIndexPath({section, row}));
    }
    // The names in a section's rows, "actions" for the actions row.
    static QStringList rows(PVNewAnFangDeviceListVC* page, int section) {
        // A closed group has no rows and gives an empty list. A "?" stands for a row that is
        // neither a sensor nor the actions, so it can match no expected list.
        QStringList list;
        for (int row = 0; row < page->tableViewOutlet()->numberOfRowsInSection(section); ++row) {
            if (RoomContentCell* cell = sensorCell(page, section, row))
                list << cell->nameLabel()->text();
            else
                list << (actionsCell(page, section, row) ? QStringLiteral("actions") : QStringLiteral("?"));
        }
        return list;
    }
    // Looks the button up anew on each call instead of keeping it, and gives null while the
    // section has no header view.
    static QPushButton* headerButton(PVNewAnFangDeviceListVC* page, int section) {
        QWidget* header = page->tableViewOutlet()->headerViewForSection(section);
        return header ? header->findChild<QPushButton*>("groupHeaderButton") : nullptr;
    }
    void tapRow(PVNewAnFangDeviceListVC* page, int section, int row) {
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {section, row});
    }
    // The "HDD" commands' "DI" and "HN", in order.
    QStringList armCommands() const {
        // Other commands, such as a reload's "LCD", are left out. An entry "13:2" reads as sensor
        // 13 with "HN" "2".
        QStringList list;
        for (const QVariantMap& command : f->commands())
            if (command.value("MT") == "HDD")
                list << command.value("DI").toString() + ":" + command.value("HN").toString();
        return list;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    // The fixture goes before the next init() builds another, so two never exist side by side.
    void cleanup() { f.reset(); }

    // Zones by the always-armed flag: the ordinary group first and open after every load.
    void zones_data() {
        QTest::addColumn<QVariantList>("sensors");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QList<QColor>>("bars");
        QTest::addColumn<QStringList>("firstRows");
        // The colours and counts follow the order of the names: the ordinary group comes first in
        // each list.
        QTest::newRow("both kinds") << twoZones() << QStringList{"非永久防区", "永久防区"}
                                    << QStringList{"共有3个探头", "共有2个探头"}
                                    << QList<QColor>{QColor(100, 135, 250), QColor(245, 98, 44)}
                                    << QStringList{"探头11", "探头12", "探头13"};
        // A group without sensors gets no section, so here the always-armed one moves up to
        // section 0 and is the open one.
        QTest::newRow("always armed only")
            << QVariantList{sensor("21", "2", "1")} << QStringList{"永久防区"} << QStringList{"共有1个探头"}
            << QList<QColor>{QColor(245, 98, 44)} << QStringList{"探头21"};
    }
    void zones() {
        QFETCH(QVariantList, sensors);
        QFETCH(QStringList, names);
        QFETCH(QStringList, counts);
        QFETCH(QList<QColor>, bars);
        QFETCH(QStringList, firstRows);
        PVNewAnFangDeviceListVC* page = open(sensors);
        QCOMPARE(page->title(), QStringLiteral("安防"));
        // With nothing stored yet, the update flag "UF" goes out as "0"; storedCopy() shows a
        // stored flag being sent instead.
        QCOMPARE(f->commands().first(),
                 (QVariantMap{{"MT", "LCD"}, {"UI", kHouseKey}, {"RI", kSensorRoom}, {"UF", "0"}}));
        QCOMPARE(page->tableViewOutlet()->numberOfSections(), names.size());
        for (int section = 0; section < names.size(); ++section) {
            QWidget* header = page->tableViewOutlet()->headerViewForSection(section);
            QVERIFY(header);
            QCOMPARE(header->height(), 59);
            QCOMPARE(header->findChild<QLabel*>("groupNameLabel")->text(), names.at(section));
            QCOMPARE(header->findChild<QLabel*>("groupCountLabel")->text(), counts.at(section));
            QCOMPARE(header->findChild<QLabel*>("groupCountLabel")->x(), 100);
            QCOMPARE(header->findChild<QWidget*>("groupMark")->palette().color(QPalette::Window),
                     bars.at(section));
        }
        QCOMPARE(rows(page, 0), firstRows);
        // Compares only the five characters of the caption, because the time after it depends on
        // the machine's time zone.
        QCOMPARE(sensorCell(page, 0, 0)->timeLabel()->text().left(5), QStringLiteral("操作时间："));
        // The load also writes the stored copy, with the sensors of both groups under the one
        // room.
        QCOMPARE(PVDoorShortKeyAPI::share()->getRoomEquipmentData(kSensorRoom).size(), sensors.size());
    }

    // A sensor the gateway never ran comes without "HT": its row shows no time, not 1970.
    void aSensorNeverRunShowsNoTime() {
        QVariantMap neverRun = sensor("12");
        neverRun.remove("HT");
        // Sensor 11 keeps its "HT" for contrast, so an empty label on the second row cannot come
        // from times missing altogether.
        PVNewAnFangDeviceListVC* page = open({sensor("11"), neverRun});
        QCOMPARE(rows(page, 0), (QStringList{"探头11", "探头12"}));
        // Formatted in local time, so the comparison holds in any time zone.
        const QString ran = QDateTime::fromSecsSinceEpoch(1717215000).toString("yyyy-MM-dd HH:mm:ss");
        QCOMPARE(sensorCell(page, 0, 0)->timeLabel()->text(), QStringLiteral("操作时间：") + ran);
        // The caption is missing too, not just the time behind it.
        QCOMPARE(sensorCell(page, 0, 1)->timeLabel()->text(), QString());
    }

    // A tap arms or disarms a paired sensor ("2" for a disarmed one, else "1"), or opens the
    // pairing page of one not paired yet and sends nothing.
    void taps_data() {
        // "sent" is the id and "HN" as armCommands() joins them; empty means that the tap must
        // send nothing.
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("sent");
        QTest::newRow("disarmed") << sensor("11", "1") << "11:2";
        QTest::newRow("armed") << sensor("11", "2") << "11:1";
        // An empty state is treated like an armed one, so the tap asks for "1".
        QTest::newRow("no state") << sensor("11", "") << "11:1";
        // The mac "0" decides before the state does: the same "DS" with a mac sends "11:2".
        QTest::newRow("not paired") << sensor("11", "1", "0", "0") << "";
    }
    void taps() {
        QFETCH(QVariantMap, item);
        QFETCH(QString, sent);
        PVNewAnFangDeviceListVC* page = open({item});
        // Forgets the load's "LCD", so the count of 0 for the unpaired sensor is about the tap.
        f->gateway.clearCommands();
        tapRow(page, 0, 0);
        if (sent.isEmpty()) {
            auto* pairing = qobject_cast<PVNewSensorSetCodeVC*>(f->nav->topViewController());
            QVERIFY(pairing);
            QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("11"));
            QVERIFY(!ProgressHUD::isVisible());
            QCOMPARE(f->commands().size(), 0);
            return;
        }
        QTRY_COMPARE(armCommands(), QStringList{sent});
        QCOMPARE(ProgressHUD::status(), SmartHomePageSupport::kWaitStatus);
    }

    // The gateway's state message turns the row's picture; one for a sensor not listed here
    // changes nothing and leaves the wait.
    void stateMessages() {
        PVNewAnFangDeviceListVC* page = open({sensor("11", "1"), sensor("12", "1")});
        const QString disarmed = sensorCell(page, 0, 1)->iconName();
        // The picture name ends in "off" for "DS" "1"; the same row has to end in "on" after its
        // message.
        QCOMPARE(disarmed, QStringLiteral("SH_Dev_Security_mc_0_off.png"));
        // Posts the state message straight to the notification centre, with no command before it,
        // as a change made elsewhere would arrive.
        const auto post = [](const QString& id) {
            NotificationCenter::defaultCenter()->post(
                PVSHCommonMSg::kMQTT, {},
                {{"MT", "DSC"}, {"RS", "200"}, {"DA", QVariantMap{{"DI", id}, {"CT", "6"}, {"DS", "2"}}}});
        };
        // No tap has started a wait here, so it is shown by hand to see which message ends it.
        SmartHomePageSupport::showCommandWait();
        post(QStringLiteral("77"));
        // Gives queued work a chance to run, so the busy check does not pass merely because the
        // message was not handled yet.
        QCoreApplication::processEvents();
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        post(QStringLiteral("12"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(sensorCell(page, 0, 1)->iconName(), QStringLiteral("SH_Dev_Security_mc_0_on.png"));
        // The message changes the row but not the stored copy, which keeps the "1" of the last
        // load.
        QCOMPARE(PVDoorShortKeyAPI::share()->getRoomEquipmentData(kSensorRoom).at(1).value("ds"),
                 QVariant("1"));
    }

    // Header taps: the open group closes, leaving none open; another opens and closes the first.
    void headers() {
        PVNewAnFangDeviceListVC* page = open(twoZones());
        TableView* table = page->tableViewOutlet();
        click(headerButton(page, 1));
        QCOMPARE(table->numberOfRowsInSection(0), 0);
        QCOMPARE(rows(page, 1), (QStringList{"探头21", "探头22"}));
        // The header views may be rebuilt after the tap, so the button is waited for before it is
        // clicked again.
        QTRY_VERIFY(headerButton(page, 1));
        click(headerButton(page, 1));
        QCOMPARE(table->numberOfRowsInSection(0), 0);
        QCOMPARE(table->numberOfRowsInSection(1), 0);
    }

    // The actions row: right under its sensor, the rows below still their own sensors; opening
    // another sensor's puts it right under that one; a header tap closes it, so a tap then arms.
    void actionsRow() {
        PVNewAnFangDeviceListVC* page = open(twoZones());
        // An answer to the arm command lets the wait further down end.
        f->gateway.script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200"));
        click(sensorCell(page, 0, 0)->moreButton());
        // The actions take row 1, so sensors 12 and 13 move down to rows 2 and 3.
        QCOMPARE(rows(page, 0), (QStringList{"探头11", "actions", "探头12", "探头13"}));
        QCOMPARE(actionsCell(page, 0, 1)->height(), PVNewAnFangDeviceListVC::kActionsRowHeight);
        // The tags tell the three buttons apart, so their values and order are pinned here.
        QCOMPARE((QList<int>{Tag::of(actionsCell(page, 0, 1)->editButton()),
                             Tag::of(actionsCell(page, 0, 1)->pairButton()),
                             Tag::of(actionsCell(page, 0, 1)->deleteButton())}),
                 (QList<int>{10001, 10002, 10003}));
        QCOMPARE(actionsCell(page, 0, 1)->pairButton()->text(), QStringLiteral("关联"));
        f->gateway.clearCommands();
        // Row 3 holds the third sensor while the actions are open: 3 less the one actions row
        // gives index 2, which is 13. Without that correction the index would lie past the three
        // sensors.
        tapRow(page, 0, 3);
        QTRY_COMPARE(armCommands(), QStringList{"13:2"});
        // The tap closed the actions row.
        QCOMPARE(rows(page, 0), (QStringList{"探头11", "探头12", "探头13"}));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        click(sensorCell(page, 0, 0)->moreButton());
        // Row 3 is sensor 13 only because the actions of 11 sit above it. Once those close, 13
        // moves up to row 2 and its own actions take row 3.
        click(sensorCell(page, 0, 3)->moreButton());
        QCOMPARE(rows(page, 0), (QStringList{"探头11", "探头12", "探头13", "actions"}));
        // Row 2 is sensor 13, whose actions are the open ones at this point.
        click(sensorCell(page, 0, 2)->moreButton());
        // Sensor 12 lies above the old actions row, so its index needs no correction and its
        // actions take row 2.
        click(sensorCell(page, 0, 1)->moreButton());
        QCOMPARE(rows(page, 0), (QStringList{"探头11", "探头12", "actions", "探头13"}));
        // The first click closes the group and the second opens it again; the actions row must not
        // come back with it.
        click(headerButton(page, 0));
        click(headerButton(page, 0));
        QCOMPARE(rows(page, 0), (QStringList{"探头11", "探头12", "探头13"}));
        f->gateway.clearCommands();
        // With no actions row, row 2 is sensor 13 itself. The command is "13:2" once more, because
        // the answer to the first one did not change the state shown here.
        tapRow(page, 0, 2);
        QTRY_COMPARE(armCommands(), QStringList{"13:2"});
        QCOMPARE(rows(page, 0), (QStringList{"探头11", "探头12", "探头13"}));
    }

    // Edit and add open the editor with the sensor or none; the empty list offers "添加设备".
    void editorOpens() {
        PVNewAnFangDeviceListVC* page = open(twoZones());
        click(sensorCell(page, 0, 1)->moreButton());
        // The actions of the sensor on row 1 are on row 2.
        click(actionsCell(page, 0, 2)->editButton());
        auto* editor = qobject_cast<PVNewSHAddAnFangDeviceVC*>(f->nav->topViewController());
        QVERIFY(editor);
        QCOMPARE(editor->deviceMsg()->dev_id(), QStringLiteral("12"));
        f->nav->popViewControllerAnimated(false);
        // The list may load again when it comes back, so its indicator is waited out before the
        // next click.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        BarButtonItem* add = page->navigationItem()->rightBarButtonItem();
        QVERIFY(add);
        QCOMPARE(qobject_cast<QPushButton*>(add->customView())->text(), QStringLiteral("添加"));
        click(qobject_cast<QPushButton*>(add->customView()));
        editor = qobject_cast<PVNewSHAddAnFangDeviceVC*>(f->nav->topViewController());
        // No record means that the editor opens for adding.
        QVERIFY(editor && !editor->deviceMsg());
    }

    // An empty answer is shown in the view also used for failed loads, with its reload button
    // retitled. The click must therefore open the editor without a record.
    void emptyListOffersToAdd() {
        PVNewAnFangDeviceListVC* page = open({});
        QTRY_VERIFY(page->loadFaildView() && page->loadFaildView()->isVisible());
        QCOMPARE(page->loadFaildView()->reloadBtn()->text(), PVNewAnFangDeviceListVC::kAddDeviceTitle);
        page->loadFaildView()->reloadBtn()->click();
        auto* editor = qobject_cast<PVNewSHAddAnFangDeviceVC*>(f->nav->topViewController());
        QVERIFY(editor && !editor->deviceMsg());
    }

    // Link: a sensor without a linkage scene opens the scene editor for one; a linked one is refused.
    void link_data() {
        QTest::addColumn<QString>("linked");
        QTest::newRow("free") << "0";
        QTest::newRow("linked") << "1";
    }
    void link() {
        QFETCH(QString, linked);
        // The last argument is "O3", the only difference between the two rows; the mark in the
        // cell has to follow it.
        PVNewAnFangDeviceListVC* page = open({sensor("11", "1", "0", "5A", linked)});
        QCOMPARE(sensorCell(page, 0, 0)
                     ->contentView()
                     ->findChild<QLabel*>("linkageMark")
                     ->isVisibleTo(sensorCell(page, 0, 0)),
                 linked == "1");
        click(sensorCell(page, 0, 0)->moreButton());
        click(actionsCell(page, 0, 1)->pairButton());
        // Null when the list is still on top, which is what the linked sensor expects.
        auto* editor = qobject_cast<PVNewAddSceneVC*>(f->nav->topViewController());
        if (linked == "1") {
            QVERIFY(!editor);
            QVERIFY(f->hud.statuses.contains(QStringLiteral("探头11设备已经联动，不能重复联动")));
            return;
        }
        QVERIFY(editor);
        // Waited for, since the scene editor need not have its sensor right after it is pushed.
        QTRY_VERIFY(editor->liandongAnfangDevice());
        QCOMPARE(editor->liandongAnfangDevice()->dev_id(), QStringLiteral("11"));
    }

    // Deleting takes a confirmation, then sends "DSD" and loads the list again. The removed row
    // disappears through that second load, whose answer no longer holds sensor 12.
    void deleteAskedThenSent() {
        PVNewAnFangDeviceListVC* page = open(twoZones());
        click(sensorCell(page, 0, 1)->moreButton());
        f->gateway.script().setAnswer("DSD", GatewayAnswer::reply("DSD", "200", QStringLiteral("删除成功")));
        // Replaces the answer used by open() only after the page has loaded, so the reload gets
        // the shorter list.
        f->gateway.script().setAnswer("LCD", lcdAnswer({sensor("11"), sensor("13")}, "9"));
        f->gateway.clearCommands();
        click(actionsCell(page, 0, 2)->deleteButton());
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->message(), QStringLiteral("您确定要删除探头12设备吗？"));
        QCOMPARE(alert->buttonTitles(), (QStringList{"取消", "确认"}));
        QVERIFY(alert->pressButton(QStringLiteral("确认")));
        // Two commands are expected: the delete first and the reload after it.
        QTRY_COMPARE(f->commands().size(), 2);
        QCOMPARE(f->commands().first(), (QVariantMap{{"MT", "DSD"}, {"UI", kHouseKey}, {"DI", "12"}}));
        QCOMPARE(f->commands().at(1).value("MT"), QVariant("LCD"));
        // The list has no "actions" entry either, so the row opened for sensor 12 went away with
        // it.
        QTRY_COMPARE(rows(page, 0), (QStringList{"探头11", "探头13"}));
    }

    // "600" and no answer show the stored copy and write nothing; a refusal keeps the list.
    void storedCopy_data() {
        // Both answers bring no sensors: one is a reply without a list, the other no reply at all.
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::newRow("600") << GatewayAnswer::reply("LCD", "600");
        QTest::newRow("no answer") << GatewayAnswer::silent();
    }
    void storedCopy() {
        QFETCH(GatewayAnswer, answer);
        PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
        store->SaveOrUpdateSmartHomeRoomData({room(2, "2")}, "5");
        // One sensor of each kind is stored before the page exists, so the two groups awaited
        // below can only come from this copy.
        store->saveRoomEquipmentData({sensor("11"), sensor("21", "2", "1")}, kSensorRoom);
        store->updateRoomDataUpdataFlag(kSensorRoom, "7");
        f->gateway.script().setAnswer("LCD", answer);
        // The page is built here instead of through open(), which would script its own "LCD"
        // answer over the one under test.
        auto* page = new PVNewAnFangDeviceListVC;
        page->setSelectRoomMsg({{"class_id", kSensorRoom}, {"class_name", "安防"}, {"class_type", "2"}});
        f->nav->pushViewController(page, false);
        QTRY_COMPARE(page->groups().size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The stored flag goes out with the request.
        QCOMPARE(f->commands().first().value("UF"), QVariant("7"));
        QCOMPARE(rows(page, 0), QStringList{"探头11"});
        // Neither the sensors nor the flag may change, otherwise a failed load would spoil the
        // copy it fell back on.
        QCOMPARE(store->getRoomEquipmentData(kSensorRoom).size(), 2);
        QCOMPARE(store->findRoomDataUpdateFlag(kSensorRoom), QStringLiteral("7"));
    }
};

// As the class is defined in this .cpp, its moc output has to be included after it.
NW_TEST(SensorListTest)
#include "SensorListTest.moc"
