/*
 * Checks the device list of one room from the gateway's LCD answer through the store to the
 * grouped table, and the commands that taps on it send. open() scripts the answer, pushes the page
 * for room 3 and normally waits for the load to end; tests then read rows as names and compare the
 * commands the gateway received. The accordion and the more-row live in shared state behind
 * SmartHomePageSupport and GroupedTableRows, so an open more-row shifts the row numbers of the
 * devices below it. Tests that look at the first command after a tap clear the log first, because
 * the load has already sent an LCD.
 */
#include "SmartHomePageFixture.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "smarthome/devices/InfraredPanel.h"
#include "smarthome/devices/PVCurtainVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/GroupedTableRows.h"
#include "smarthome/pages/MoreContentCell.h"
#include "smarthome/pages/PVNewSHRoomDeviceListTVC.h"
#include "smarthome/pages/RoomContentCell.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <QPushButton>

using namespace SmartHomePageTest;

namespace {
// The same id is the room the page opens, the RI it sends and the key its devices are stored
// under.
const QString kRoom = QStringLiteral("3");

// The name is derived from the id, so 设备12 in a row proves that the row stands for device 12. A MC
// of "0" makes the device count as not paired.
QVariantMap deviceRecord(const QString& id, const QString& ct, const QString& ds = "1",
                         const QString& dt = "0", const QString& mac = "5A") {
    const QString name = QStringLiteral("设备") + id;
    return {{"DI", id},  {"DN", name}, {"CT", ct},    {"DT", dt},          {"DS", ds},
            {"II", "0"}, {"MC", mac},  {"RI", kRoom}, {"HT", "1717215000"}};
}

// Switches 11, 12, 13, infrared 21, 22, curtain 31: three groups in that order (ids sort as text).
QVariantList threeGroups() {
    // Groups come out as switches (CT 3), infrared (CT 2) and curtains (CT 5), which is not the
    // numeric order of their types. Device 12 alone has status "2".
    return {deviceRecord("11", "3"),           deviceRecord("12", "3", "2"),      deviceRecord("13", "3"),
            deviceRecord("21", "2", "1", "0"), deviceRecord("22", "2", "1", "1"), deviceRecord("31", "5")};
}

} // namespace

// The room device list: loading, the stored copy, device-state messages, taps, deleting, and the
// grouped table with its accordion and more-rows.
class RoomDeviceListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // Scripts the LCD answer, pushes the page and waits for the load. Pass wait = false to change
    // the script or look at the page before the load has ended. The wait sits in a lambda because
    // QTRY macros return no value, which this function must.
    PVNewSHRoomDeviceListTVC* open(const QVariantList& devices, bool wait = true) {
        // The answer has to be in the script before the push, since the page asks for its devices
        // when it appears.
        f->gateway.script().setAnswer("LCD", lcdAnswer(devices));
        auto* page = new PVNewSHRoomDeviceListTVC;
        page->setSelectRoomMsg({{"class_id", kRoom}, {"class_name", "客厅"}, {"class_type", "0"}});
        f->nav->pushViewController(page, false);
        // The wait shows from the appearance until the answer is in.
        if (wait) [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }
    // Null for a row that has no cell and also for a more-row, whose cell is of another class;
    // rows() uses that to tell the two kinds apart.
    static RoomContentCell* deviceCell(PVNewSHRoomDeviceListTVC* page, int section, int row) {
        return qobject_cast<RoomContentCell*>(page->tableViewOutlet()->cellForRowAtIndexPath({section, row}));
    }
    static MoreContentCell* moreCell(PVNewSHRoomDeviceListTVC* page, int section, int row) {
        return qobject_cast<MoreContentCell*>(page->tableViewOutlet()->cellForRowAtIndexPath({section, row}));
    }
    // The names shown in a section's rows ("more" for a more-row).
    static QStringList rows(PVNewSHRoomDeviceListTVC* page, int section) {
        // A row with neither kind of cell becomes "?", so it shows in a failed comparison instead
        // of being skipped. A closed group gives an empty list.
        QStringList list;
        for (int row = 0; row < page->tableViewOutlet()->numberOfRowsInSection(section); ++row) {
            if (RoomContentCell* cell = deviceCell(page, section, row))
                list << cell->nameLabel()->text();
            else
                list << (moreCell(page, section, row) ? QStringLiteral("more") : QStringLiteral("?"));
        }
        return list;
    }
    // Calls the table's delegate method directly instead of clicking, so neither the row's place
    // on the screen nor an indicator above it matters.
    void tapRow(PVNewSHRoomDeviceListTVC* page, int section, int row) {
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {section, row});
    }

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void loadsTheRoom() {
        PVNewSHRoomDeviceListTVC* page = open(threeGroups());
        QCOMPARE(page->title(), QStringLiteral("客厅"));
        const QVariantMap sent = f->commands().first();
        // UF is "0" because the store holds no flag for the room yet; updateFlag() covers a stored
        // one.
        QCOMPARE(sent, (QVariantMap{{"MT", "LCD"}, {"UI", kHouseKey}, {"RI", kRoom}, {"UF", "0"}}));
        QCOMPARE(PVDoorShortKeyAPI::share()->getRoomEquipmentData(kRoom).size(), 6);
        QCOMPARE(page->tableViewOutlet()->numberOfSections(), 3);
        // After a load just the first group is open; the closed ones report no rows although their
        // devices are loaded.
        QCOMPARE(rows(page, 0), (QStringList{"设备11", "设备12", "设备13"}));
        QCOMPARE(page->tableViewOutlet()->numberOfRowsInSection(1), 0);
        QCOMPARE(page->tableViewOutlet()->numberOfRowsInSection(2), 0);
        // Compares the five characters of the label's prefix; the rest is the time of the
        // operation.
        QCOMPARE(deviceCell(page, 0, 0)->timeLabel()->text().left(5), QStringLiteral("操作时间："));
        QWidget* header = page->tableViewOutlet()->headerViewForSection(0);
        QVERIFY(header);
        QCOMPARE(header->height(), 59);
        QCOMPARE(header->findChild<QLabel*>("groupCountLabel")->text(), QStringLiteral("共有3个开关设备"));
        // The arrow's image name tells an open group from a closed one, which
        // groupsOpenOneAtATime() finds with another name.
        QCOMPARE(header->findChild<QLabel*>("groupArrow")->property("imageName").toString(),
                 QStringLiteral("SH_roomListarrowDown"));
        QVERIFY(header->findChild<QWidget*>("groupTopLine")->isVisibleTo(header));
        QCOMPARE(GroupedTableRows::markColor("2"), QColor(100, 135, 250));
        // Both no failure view at all and a hidden one are fine here.
        QVERIFY(!page->loadFaildView() || page->loadFaildView()->isHidden());
    }

    // The room's flag: "200" stores the answer's, "600" shows the stored rows and keeps it.
    void updateFlag_data() {
        // Columns: the gateway's result code, the flag the store should hold afterwards, and the
        // rows shown.
        QTest::addColumn<QString>("rs");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("200") << "200"
                             << "8" << QStringList{"设备12"};
        QTest::newRow("600") << "600"
                             << "7" << QStringList{"设备11"};
    }
    void updateFlag() {
        QFETCH(QString, rs);
        QFETCH(QString, flag);
        QFETCH(QStringList, shown);
        PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
        // The store starts with room 3, flag 7 and device 11. The fresh answer brings device 12
        // and flag 8, so rows and flag both show which source was used.
        store->SaveOrUpdateSmartHomeRoomData({room(3)}, "5");
        store->updateRoomDataUpdataFlag(kRoom, "7");
        store->saveRoomEquipmentData({deviceRecord("11", "3")}, kRoom);
        // The "600" answer carries no device list, so any rows must come from the store.
        f->gateway.script().setAnswer("LCD", rs == "600" ? GatewayAnswer::reply("LCD", "600")
                                                         : lcdAnswer({deviceRecord("12", "3")}, "8"));
        // Not opened with open(), which would put its own LCD answer into the script.
        auto* page = new PVNewSHRoomDeviceListTVC;
        page->setSelectRoomMsg({{"class_id", kRoom}, {"class_name", "客厅"}, {"class_type", "0"}});
        f->nav->pushViewController(page, false);
        QTRY_COMPARE(rows(page, 0), shown);
        // The stored flag goes out as UF, which lets the gateway compare it with its own.
        QCOMPARE(f->commands().first().value("UF"), QVariant("7"));
        QCOMPARE(store->findRoomDataUpdateFlag(kRoom), flag);
    }

    void noAnswerShowsTheStoredDevices() {
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData({deviceRecord("11", "3"), deviceRecord("21", "2")},
                                                          kRoom);
        // Opened without waiting, so that the empty answer open() scripts can be replaced by
        // silence before the test waits.
        PVNewSHRoomDeviceListTVC* page = open({}, false);
        f->gateway.script().setAnswer("LCD", GatewayAnswer::silent());
        // The two stored devices are of different types, a switch and an infrared one, hence two
        // groups.
        QTRY_COMPARE(page->groups().size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(rows(page, 0), QStringList{"设备11"});
    }

    // An empty list in a good answer turns the failure view into an offer: its button reads as
    // adding a device and opens the page for it.
    void emptyRoomOffersToAdd() {
        PVNewSHRoomDeviceListTVC* page = open({});
        QTRY_VERIFY(page->loadFaildView() && page->loadFaildView()->isVisible());
        QCOMPARE(page->loadFaildView()->reloadBtn()->text(), PVNewSHRoomDeviceListTVC::kAddDeviceTitle);
        QVERIFY(page->loadFaildView()->findChild<QLabel*>() != nullptr);
        page->loadFaildView()->reloadBtn()->click();
        QCOMPARE(f->topScene(), QStringLiteral("PVNewSHAddDeviceVC"));
    }

    // Taps by control type: a switch is switched, a panel or the pairing page opens, or nothing.
    void taps_data() {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("hn");    // the HDD's "HN", "" when none is sent
        QTest::addColumn<QString>("scene"); // the page opened, "" for none
        QTest::addColumn<QString>("flag");  // its pairing flag or the pairing page's type
        // The command asks for the opposite state: status "1" sends HN "2", status "2" sends HN
        // "1", and an empty status is treated like "2".
        QTest::newRow("switch off") << deviceRecord("11", "3", "1") << "2"
                                    << ""
                                    << "";
        QTest::newRow("switch on") << deviceRecord("11", "3", "2") << "1"
                                   << ""
                                   << "";
        QTest::newRow("switch, no state") << deviceRecord("11", "3", "") << "1"
                                          << ""
                                          << "";
        // A switch that is not paired sends no command but opens the pairing page.
        QTest::newRow("switch not paired") << deviceRecord("11", "3", "1", "0", "0") << ""
                                           << "PVNewSensorSetCodeVC"
                                           << "1";
        // For infrared devices the DT picks the panel: 0 air conditioner, 1 TV, 2 set-top box, 3
        // the general one. DT 4 opens nothing.
        QTest::newRow("air conditioner") << deviceRecord("11", "2", "1", "0") << ""
                                         << "PVNewAirConditionVC"
                                         << "1";
        QTest::newRow("TV") << deviceRecord("11", "2", "1", "1") << ""
                            << "PVNewTVControlVC"
                            << "1";
        QTest::newRow("set-top box") << deviceRecord("11", "2", "1", "2") << ""
                                     << "PVNewJidingBoxVC"
                                     << "1";
        QTest::newRow("other infrared") << deviceRecord("11", "2", "1", "3") << ""
                                        << "PVNewInfradeDeviceVC"
                                        << "1";
        // Unlike a switch, an infrared device that is not paired opens its usual panel, with the
        // flag "0" instead of "1". Curtains do the same.
        QTest::newRow("infrared not paired") << deviceRecord("11", "2", "1", "0", "0") << ""
                                             << "PVNewAirConditionVC"
                                             << "0";
        QTest::newRow("infrared type 4") << deviceRecord("11", "2", "1", "4") << ""
                                         << ""
                                         << "";
        QTest::newRow("curtain") << deviceRecord("11", "5") << ""
                                 << "PVCurtainVC"
                                 << "1";
        QTest::newRow("curtain not paired") << deviceRecord("11", "5", "1", "0", "0") << ""
                                            << "PVCurtainVC"
                                            << "0";
    }
    void taps() {
        QFETCH(QVariantMap, item);
        QFETCH(QString, hn);
        QFETCH(QString, scene);
        QFETCH(QString, flag);
        PVNewSHRoomDeviceListTVC* page = open({item});
        // Drops the LCD of the load, so the first command logged is the one the tap sends.
        f->gateway.clearCommands();
        tapRow(page, 0, 0);
        if (!hn.isEmpty()) {
            QTRY_COMPARE(f->commands().size(), 1);
            QCOMPARE(f->commands().first(),
                     (QVariantMap{{"MT", "HDD"}, {"UI", kHouseKey}, {"DI", "11"}, {"HN", hn}}));
            // The wait is up as soon as the command is out; the rows that send a switch command
            // end here.
            QCOMPARE(ProgressHUD::status(), SmartHomePageSupport::kWaitStatus);
            return;
        }
        QVERIFY(!ProgressHUD::isVisible());
        if (scene.isEmpty()) {
            // A type without a panel leaves the list on top.
            QCOMPARE(f->nav->topViewController(), page);
            return;
        }
        QCOMPARE(QString::fromLatin1(f->nav->topViewController()->metaObject()->className()), scene);
        ViewController* top = f->nav->topViewController();
        // The pages share no common accessor for flag and device, so each class is tried in turn.
        // If none fits, handed stays null and the check below fails.
        QString shown;
        PVSHDevice::Ptr handed;
        if (auto* pairing = qobject_cast<PVNewSensorSetCodeVC*>(top)) {
            shown = pairing->duimaType();
            handed = pairing->deviceMsg();
        }
        if (auto* panel = qobject_cast<InfraredPanel*>(top)) {
            shown = panel->isDuimaFlag();
            handed = panel->selectDev();
        }
        if (auto* panel = qobject_cast<PVCurtainVC*>(top)) {
            shown = panel->isDuimaFlag();
            handed = panel->selectDev();
        }
        QVERIFY(handed);
        QCOMPARE(handed->dev_name(), QStringLiteral("设备11"));
        QCOMPARE(top->title(), QStringLiteral("设备11"));
        QCOMPARE(shown, flag);
    }

    // A quick double tap on a row does what one tap does: a switch is switched once (not back
    // again) whether the second tap comes while its command waits or once the wait has ended; an
    // infrared device opens one panel.
    void aDoubleTapActsOnce_data() {
        // afterFirst decides when the second tap comes: false right after the first has been
        // delivered, true once the first command's wait has ended.
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<bool>("afterFirst");
        QTest::addColumn<QString>("hn");    // the one HDD's "HN", "" when none is sent
        QTest::addColumn<QString>("scene"); // the one page opened, "" for none
        const QVariantMap switchRow = deviceRecord("11", "3", "1");
        const QVariantMap infraredRow = deviceRecord("11", "2", "1", "0");
        QTest::newRow("switch, while its command waits") << switchRow << false << "2"
                                                         << "";
        QTest::newRow("switch, after the wait") << switchRow << true << "2"
                                                << "";
        QTest::newRow("infrared, while the panel moves in") << infraredRow << false << ""
                                                            << "PVNewAirConditionVC";
    }
    void aDoubleTapActsOnce() {
        QFETCH(QVariantMap, item);
        QFETCH(bool, afterFirst);
        QFETCH(QString, hn);
        QFETCH(QString, scene);
        const TestSupport::IndicatorAsInTheApp indicator;
        PVNewSHRoomDeviceListTVC* page = open({item});
        // Created after open(), so the wait of the first load is not counted.
        WaitEnds ended;
        RoomContentCell* cell = deviceCell(page, 0, 0);
        QVERIFY(cell);
        // A tap is aimed at a place on the screen, so the cell has to have stopped moving.
        QVERIFY(TestSupport::waitUntilStill(cell));
        f->gateway.clearCommands();
        // Connections are compared with this count, as the load has already used some.
        const int before = f->gateway.connectionsBeforeMarker();
        // The callback runs between the two taps.
        TestSupport::doubleTap(cell, [&] {
            QCoreApplication::processEvents();
            if (!afterFirst) return;
            if (scene.isEmpty()) {
                // A failing QTRY inside the callback leaves only the callback; the test function
                // itself goes on.
                QTRY_COMPARE(ended.count, 1);
                QTRY_VERIFY(!ProgressHUD::isVisible());
            } else {
                QTRY_COMPARE(f->topScene(), scene);
                QVERIFY(TestSupport::waitUntilStill(f->nav->view()));
            }
        });
        if (scene.isEmpty()) {
            // One ended wait means one command: a second tap that got through would have started
            // another.
            QTRY_COMPARE(ended.count, 1);
            QCOMPARE(f->nav->topViewController(), page);
        } else {
            QTRY_COMPARE(f->topScene(), scene);
            QVERIFY(TestSupport::waitUntilStill(f->nav->view()));
            QCOMPARE(f->nav->viewControllers().size(), 3); // the root, the list, one page
        }
        // Lets work already queued run before counting, so that a late second command could not be
        // missed.
        QVERIFY(TestSupport::runQueued());
        // A switch whose answer did not come is followed by one read of the room's devices (the
        // page's gate), and by nothing else.
        QTRY_COMPARE(f->gateway.connectionsBeforeMarker(), before + (hn.isEmpty() ? 0 : 2));
        // Two commands for a switch: the HDD, then the LCD that reads the room again. An infrared
        // tap sends none.
        QTRY_COMPARE(f->commands().size(), hn.isEmpty() ? 0 : 2);
        if (!hn.isEmpty()) {
            QCOMPARE(f->commands().first(),
                     (QVariantMap{{"MT", "HDD"}, {"UI", kHouseKey}, {"DI", "11"}, {"HN", hn}}));
            QCOMPARE(f->commands().at(1).value("MT"), QVariant("LCD"));
            QCOMPARE(f->commands().at(1).value("RI"), QVariant(kRoom));
        }
    }

    // A device-state message for a listed device changes its row and ends the wait; one for a
    // device elsewhere changes nothing and leaves the wait.
    void deviceStateMessages() {
        PVNewSHRoomDeviceListTVC* page = open({deviceRecord("11", "3", "1"), deviceRecord("12", "3", "1")});
        // The icon for status "1", kept to show later that the message changed the picture and not
        // just the data.
        const QString offIcon = deviceCell(page, 0, 1)->iconName();
        SmartHomePageSupport::showCommandWait(); // as a switch command leaves it
        auto post = [](const QString& id) {
            NotificationCenter::defaultCenter()->post(
                PVSHCommonMSg::kMQTT, {},
                {{"MT", "DSC"}, {"RS", "200"}, {"DA", QVariantMap{{"DI", id}, {"CT", "3"}, {"DS", "2"}}}});
        };
        // Posted notifications are handled at once here, so the checks follow without waiting.
        // Device 77 is not in the list: the busy indicator stays and the status of device 12 stays
        // "1".
        post(QStringLiteral("77"));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(page->groups().first().device(1)->dev_status(), QStringLiteral("1"));
        post(QStringLiteral("12"));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->groups().first().device(1)->dev_status(), QStringLiteral("2"));
        // The cell is fetched again after the message instead of reusing one from before it.
        QVERIFY(deviceCell(page, 0, 1) && deviceCell(page, 0, 1)->iconName() != offIcon);
        // The store keeps what the gateway listed.
        QCOMPARE(PVDoorShortKeyAPI::share()->getRoomEquipmentData(kRoom).at(1).value("ds"), QVariant("1"));
    }

    void refusedCommandShowsItsText() {
        PVNewSHRoomDeviceListTVC* page = open({deviceRecord("11", "3")});
        // The gateway answers the switch command with a refusal; its text is shown as an error and
        // the list stays as it was.
        f->gateway.script().setAnswer("HDD", GatewayAnswer::reply("HDD", "300", QStringLiteral("设备离线")));
        tapRow(page, 0, 0);
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("设备离线")));
        QCOMPARE(f->hud.find(QStringLiteral("设备离线")).kind, ProgressHUD::Kind::Error);
        QCOMPARE(rows(page, 0), QStringList{"设备11"});
    }

    // The accordion: only the first group open after a load; a header opens its group and closes
    // the others; tapping it again closes it.
    void groupsOpenOneAtATime() {
        PVNewSHRoomDeviceListTVC* page = open(threeGroups());
        TableView* table = page->tableViewOutlet();
        // One flag per group, "1" for open.
        QCOMPARE(SmartHomePageSupport::groupOpenFlags(), (QStringList{"1", "0", "0"}));
        QWidget* closed = table->headerViewForSection(1);
        QCOMPARE(closed->findChild<QLabel*>("groupArrow")->property("imageName").toString(),
                 QStringLiteral("SH_firstRoomNextBG"));
        click(closed->findChild<QPushButton*>("groupHeaderButton"));
        QCOMPARE(SmartHomePageSupport::groupOpenFlags(), (QStringList{"0", "1", "0"}));
        QCOMPARE(table->numberOfRowsInSection(0), 0);
        QCOMPARE(rows(page, 1), (QStringList{"设备21", "设备22"}));
        // The header is looked up again after the tap; the one held in closed is from before the
        // change.
        QTRY_VERIFY(table->headerViewForSection(1));
        click(table->headerViewForSection(1)->findChild<QPushButton*>("groupHeaderButton"));
        // Closing the open group opens no other, so all groups can be closed at once.
        QCOMPARE(SmartHomePageSupport::groupOpenFlags(), (QStringList{"0", "0", "0"}));
        for (int section = 0; section < 3; ++section)
            QCOMPARE(table->numberOfRowsInSection(section), 0);
    }

    // The more-row: under the tapped device, one at a time, the rows below still standing for
    // their own devices; edit and delete act on the device above it.
    void moreRows() {
        PVNewSHRoomDeviceListTVC* page = open(threeGroups());
        // Answered here so that the wait of the tap below ends and the page can be clicked again.
        f->gateway.script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200"));
        click(deviceCell(page, 0, 0)->moreButton());
        // The more-row takes row 1, so 设备12 moves from row 1 to 2 and 设备13 from 2 to 3.
        QCOMPARE(rows(page, 0), (QStringList{"设备11", "more", "设备12", "设备13"}));
        QCOMPARE(SmartHomePageSupport::openMoreRowPath(), (IndexPath{0, 1}));
        QCOMPARE(page->deviceAt({0, 2})->dev_id(), QStringLiteral("12"));
        QCOMPARE(page->deviceAt({0, 3})->dev_id(), QStringLiteral("13"));
        f->gateway.clearCommands();
        // Row 3 lies beyond the three devices of the group. The command reaches device 13 only
        // because the row above it that is a more-row is subtracted.
        tapRow(page, 0, 3);
        QTRY_COMPARE(f->commands().size(), 1);
        QCOMPARE(f->commands().first().value("DI"), QVariant("13"));
        // The indicator covers the page, so the next click waits until it is gone.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The third device's more button moves the more-row below it.
        QTRY_VERIFY(deviceCell(page, 0, 3));
        // The old more-row at 1 is removed first: 设备13 goes back to row 2 and the new more-row
        // lands at 3, not 4.
        click(deviceCell(page, 0, 3)->moreButton());
        QCOMPARE(rows(page, 0), (QStringList{"设备11", "设备12", "设备13", "more"}));
        QCOMPARE(SmartHomePageSupport::openMoreRowPath(), (IndexPath{0, 3}));
        // Its own more button closes it.
        click(deviceCell(page, 0, 2)->moreButton());
        QCOMPARE(rows(page, 0), (QStringList{"设备11", "设备12", "设备13"}));
        // An invalid path is how the shared state says that no more-row is open.
        QVERIFY(!SmartHomePageSupport::openMoreRowPath().isValid());
        // Edit opens the editor for the device above.
        click(deviceCell(page, 0, 1)->moreButton());
        // The more-row is now at row 2, below 设备12 at row 1.
        QCOMPARE(Tag::of(moreCell(page, 0, 2)->editButton()), GroupedTableRows::kEditButtonTag);
        click(moreCell(page, 0, 2)->editButton());
        QCOMPARE(f->topScene(), QStringLiteral("PVNewSHAddDeviceVC"));
    }

    void deleteAskedThenSentWithoutWait() {
        PVNewSHRoomDeviceListTVC* page = open(threeGroups());
        click(deviceCell(page, 0, 1)->moreButton());
        // The gateway keeps silent, so the only result of the deletion is the one posted below.
        f->gateway.script().setAnswer("DSD", GatewayAnswer::silent());
        f->gateway.clearCommands();
        // Null until a deletion is asked for; opening the more-row does not set it.
        QVERIFY(!page->editDevice());
        click(moreCell(page, 0, 2)->deleteButton());
        // The device whose deletion is asked about.
        QCOMPARE(page->editDevice()->dev_id(), QStringLiteral("12"));
        // Nothing is sent until the question is confirmed.
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->message(), QStringLiteral("您确定要删除设备12设备吗？"));
        QVERIFY(alert->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(f->commands().size(), 1);
        QCOMPARE(f->commands().first(), (QVariantMap{{"MT", "DSD"}, {"UI", kHouseKey}, {"DI", "12"}}));
        // Unlike a switch command, a deletion puts up no waiting indicator.
        QVERIFY(!ProgressHUD::isVisible());
        // Its success shows its text and asks for the list again.
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kLocal, {},
                                                  {{"MT", "DSD"}, {"RS", "200"}, {"TT", "删除成功"}});
        QCOMPARE(f->hud.find(QStringLiteral("删除成功")).kind, ProgressHUD::Kind::Success);
        // The second command is the new LCD, sent because the deletion succeeded.
        QTRY_COMPARE(f->commands().size(), 2);
        QCOMPARE(f->commands().at(1).value("MT"), QVariant("LCD"));
    }

    // Asking again forgets the open more-row in the table too, so the rows keep their devices.
    void refreshClosesTheMoreRow() {
        PVNewSHRoomDeviceListTVC* page = open(threeGroups());
        click(deviceCell(page, 0, 0)->moreButton());
        // The new request is refused, so the rows stay those of the first load and any change in
        // them comes from asking, not from new data.
        f->gateway.script().setAnswer("LCD", GatewayAnswer::reply("LCD", "300", QStringLiteral("网关忙")));
        page->refreshData();
        // Checked before the answer is in: the more-row closes as soon as the list is asked for
        // again.
        QCOMPARE(rows(page, 0), (QStringList{"设备11", "设备12", "设备13"}));
        QVERIFY(!SmartHomePageSupport::openMoreRowPath().isValid());
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("网关忙")));
        // With a more-row still on record at row 1, row 2 would stand for device 12.
        QCOMPARE(page->deviceAt({0, 2})->dev_id(), QStringLiteral("13"));
    }

    void separators() {
        PVNewSHRoomDeviceListTVC* page =
            open({deviceRecord("11", "3"), deviceRecord("12", "3"), deviceRecord("21", "2")});
        // Inside a group the line is inset by 15 on each side, hence width - 30; below the group's
        // last row it spans the full width.
        const int width = Screen::width();
        QCOMPARE(deviceCell(page, 0, 0)->separatorLine()->geometry().x(), 15);
        QCOMPARE(deviceCell(page, 0, 0)->separatorLine()->width(), width - 30);
        QCOMPARE(deviceCell(page, 0, 1)->separatorLine()->geometry().x(), 0);
        QCOMPARE(deviceCell(page, 0, 1)->separatorLine()->width(), width);
        QVERIFY(deviceCell(page, 0, 1)->separatorLine()->isVisibleTo(deviceCell(page, 0, 1)));
        click(page->tableViewOutlet()->headerViewForSection(1)->findChild<QPushButton*>("groupHeaderButton"));
        // The second group starts closed, so its row has a cell only after its header was clicked.
        QTRY_VERIFY(deviceCell(page, 1, 0));
        // This row ends the last group and so has no line below it.
        QVERIFY(!deviceCell(page, 1, 0)->separatorLine()->isVisibleTo(deviceCell(page, 1, 0)));
    }

    // The bookkeeping alone: a more-row opened in another group goes right below its device.
    void bookkeepingAcrossGroups() {
        // Two groups of 3 and 2 devices, set up without a table: the functions work on the shared
        // state alone, which is why null can be passed for the table.
        GroupedTableRows::initCellManagerArr({3, 2});
        GroupedTableRows::moreButtonTapped(nullptr, {0, 0});
        GroupedTableRows::moreButtonTapped(nullptr, {1, 1});
        // The tapped device is at row 1 of group 1, so its more-row is row 2 there. Opening it
        // closed the one in group 0, which is back to 3 rows.
        QCOMPARE(SmartHomePageSupport::openMoreRowPath(), (IndexPath{1, 2}));
        QCOMPARE(SmartHomePageSupport::roomDeviceRowTable().at(0).size(), 3);
        QVERIFY(GroupedTableRows::isMoreRow({1, 2}));
        // A more-row stands for the device above it: row 2 gives item 1.
        QCOMPARE(GroupedTableRows::itemAt({1, 2}), 1);
        // The inset follows the scroll offset up to the header's height: 30 gives -30, 80 stops at
        // -59. Above the top, at -10, the second argument is used as it is.
        QCOMPARE(GroupedTableRows::topInsetFor(30, 0), -30.0);
        QCOMPARE(GroupedTableRows::topInsetFor(80, 0), -59.0);
        QCOMPARE(GroupedTableRows::topInsetFor(-10, 4), 4.0);
    }
};

NW_TEST(RoomDeviceListTest)
#include "RoomDeviceListTest.moc"
