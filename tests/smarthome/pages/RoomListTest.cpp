/*
 * Runs the room list page on a navigation stack against a gateway with scripted answers, and
 * checks what it shows, stores, sends and opens. Test functions script an answer, push the page
 * and wait for it to settle; they then read the grid back through the cell helpers, or tap items
 * and buttons and look at the recorded commands, alerts and status texts. The edit mode and mark
 * count are read from SmartHomePageSupport, outside the page, and the stored rooms from
 * PVDoorShortKeyAPI. Scripting must come before the push, and the waits before the comparisons.
 */
#include "SmartHomePageFixture.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "smarthome/pages/PVNewSHRoomDeviceListTVC.h"
#include "smarthome/pages/PVNewSmartHomeAddRoomVC.h"
#include "smarthome/pages/PVSmartHomeRoomListVC.h"
#include "smarthome/pages/RoomListCell.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QPushButton>

using namespace SmartHomePageTest;

namespace {
// Null when the item has no cell or its cell is of another type, because qobject_cast passes null
// through and rejects foreign classes.
RoomListCell* roomCellAt(PVSmartHomeRoomListVC* page, int item) {
    return qobject_cast<RoomListCell*>(
        page->roomListCollectionViewOutlet()->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
}

// Reads the names from the cells, so a test compares what is displayed and not the page's data. A
// missing cell becomes "(none)", which keeps the later names at their positions and fails as a
// readable difference.
QStringList roomNames(PVSmartHomeRoomListVC* page) {
    QStringList list;
    for (int item = 0; item < page->roomListCollectionViewOutlet()->numberOfItemsInSection(0); ++item)
        list << (roomCellAt(page, item) ? roomCellAt(page, item)->nameLabel()->text()
                                        : QStringLiteral("(none)"));
    return list;
}

// Needs a RoomListCell at each item, as the result is used without a null check. The tests compare
// roomNames() first, where a missing cell would already have ended the test.
QStringList badges(PVSmartHomeRoomListVC* page) {
    QStringList list;
    for (int item = 0; item < page->roomListCollectionViewOutlet()->numberOfItemsInSection(0); ++item)
        list << roomCellAt(page, item)->badgeName();
    return list;
}
} // namespace

// The room list: its grid after the gateway's answer, the edit mode with its marks and buttons,
// deleting marked rooms and where the cells lead.
class RoomListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // Pushes a page whose CNT answer holds the given number of ordinary rooms and returns it once
    // they have arrived and the progress display is gone. The QTRY macros leave the enclosing
    // function with a bare return, which a function returning a pointer can't contain, hence the
    // lambdas. A failed wait is therefore recorded, but the caller still gets the page and goes
    // on.
    PVSmartHomeRoomListVC* open(int ordinary) {
        f->gateway.script().setAnswer("CNT", cntAnswer(rooms(ordinary), {}));
        auto* page = new PVSmartHomeRoomListVC;
        f->nav->pushViewController(page, false);
        [&] { QTRY_COMPARE(page->roomArrMsg().size(), ordinary); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }

private Q_SLOTS:
    // QtTest calls this before each test function and again before each data row, so rows don't
    // share a fixture.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void gridFollowsTheAnswer_data() {
        QTest::addColumn<int>("ordinary");
        QTest::addColumn<int>("height");
        // Four cells of height 68 fit on a line and the add cell counts as one. 3 rooms make 4
        // cells and one line, 4 rooms make 5 cells and two lines (136), 8 rooms make 9 cells and
        // three lines (204).
        QTest::newRow("no room") << 0 << 68;
        QTest::newRow("3 rooms") << 3 << 68;
        QTest::newRow("4 rooms") << 4 << 136;
        QTest::newRow("8 rooms") << 8 << 204;
    }
    void gridFollowsTheAnswer() {
        QFETCH(int, ordinary);
        QFETCH(int, height);
        PVSmartHomeRoomListVC* page = open(ordinary);
        QCOMPARE(page->title(), QStringLiteral("房间列表"));
        QCOMPARE(f->commands().first().value("MT"), QVariant("CNT"));
        QCOMPARE(page->roomNumLblOutlet()->text(), QStringLiteral("共有%1间房").arg(ordinary));
        QStringList expected;
        // The ordinary rooms are numbered from 21, so item 0 is room 21.
        for (int i = 0; i < ordinary; ++i)
            expected << QStringLiteral("房间%1").arg(21 + i);
        expected << QStringLiteral("添加");
        QCOMPARE(roomNames(page), expected);
        // The add cell follows the last room, so its index equals the number of rooms.
        QCOMPARE(roomCellAt(page, ordinary)->iconName(), QStringLiteral("SH_firstPageAddRoomBG"));
        QCOMPARE(page->roomCollectionViewHeight(), height);
        // The scene and security rooms are shared and stored but not shown.
        QCOMPARE(SmartHomePageSupport::sharedRoomArr().size(), ordinary + 2);
        QCOMPARE(PVDoorShortKeyAPI::share()->getSmartHomeRoomData().size(), ordinary + 2);
        // There is one entry for each cell, the add cell included, and "2" stands for unmarked: 3
        // rooms give four entries.
        QCOMPARE(page->deleteRoomArr(), QStringList(ordinary + 1, QStringLiteral("2")));
        QCOMPARE(badges(page), QStringList(ordinary + 1, QString()));
        // The outer columns of a line are 15 points wider.
        const qreal inner = (Screen::width() - 30) / 4.0;
        // Items 0 and 1 stand for an outer and an inner column. Two outer and two inner cells fill
        // the line exactly: at a width of 390 inner is 90, and 105 + 90 + 90 + 105 = 390.
        const QSizeF first = *page->sizeForItemAtIndexPath(nullptr, nullptr, IndexPath::forItem(0, 0));
        const QSizeF second = *page->sizeForItemAtIndexPath(nullptr, nullptr, IndexPath::forItem(1, 0));
        QCOMPARE(first, QSizeF(inner + 15, 68));
        QCOMPARE(second, QSizeF(inner, 68));
    }

    // A room shows its icon; an icon number without a picture shows icon 0's, as on the home page.
    void roomIcons() {
        // These two rooms are not shown in the grid, so six rooms in the answer leave four in
        // roomArrMsg().
        QVariantList list{room(1, "1"), room(2, "2")};
        for (const char* icon : {"7", "15", "16", ""}) {
            // The list already holds two entries, so the numbers run from 23 to 26 and stay
            // distinct.
            QVariantMap made = room(21 + list.size());
            made.insert("II", icon);
            list << made;
        }
        f->gateway.script().setAnswer("CNT", cntAnswer(list, {}));
        auto* page = new PVSmartHomeRoomListVC;
        f->nav->pushViewController(page, false);
        QTRY_COMPARE(page->roomArrMsg().size(), 4);
        QStringList icons;
        for (int item = 0; item < 4; ++item) {
            icons << roomCellAt(page, item)->iconName();
            // A matching name alone would not prove that a picture exists under it, so the image
            // is loaded too.
            QVERIFY(!Image::named(icons.last()).isNull());
        }
        QCOMPARE(icons, (QStringList{"SH_Class_Room_7", "SH_Class_Room_15", "SH_Class_Room_0.png",
                                     "SH_Class_Room_0.png"}));
    }

    // "600" shows the stored rooms without storing; another code leaves the add cell alone.
    void otherAnswers_data() {
        QTest::addColumn<QString>("rs");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("600") << "600" << QStringList{"房间21", "房间22", "添加"};
        QTest::newRow("300") << "300" << QStringList{"添加"};
    }
    void otherAnswers() {
        QFETCH(QString, rs);
        QFETCH(QStringList, shown);
        // Two ordinary rooms plus the two that are not shown go into the store, which is the 4
        // expected at the end.
        PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData(rooms(2), "5");
        // The answer carries five rooms on purpose: if the page took them over, five names would
        // appear and the stored count would change.
        f->gateway.script().setAnswer("CNT", GatewayAnswer::reply("CNT", rs, QStringLiteral("网关说明"),
                                                                  QVariantMap{{"CR", rooms(5)}}));
        auto* page = new PVSmartHomeRoomListVC;
        // Room 40 is in neither the store nor the answer, so its absence at the end proves that
        // the grid was rebuilt for both codes.
        page->setRoomArrMsg({PVSHRoom::initWithDic(room(40))});
        f->nav->pushViewController(page, false);
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("网关说明")));
        QTRY_COMPARE(roomNames(page), shown);
        QCOMPARE(PVDoorShortKeyAPI::share()->getSmartHomeRoomData().size(), 4);
        // The add cell is in the expected names but is not counted as a room.
        QCOMPARE(page->roomNumLblOutlet()->text(), QStringLiteral("共有%1间房").arg(shown.size() - 1));
    }

    void noAnswerKeepsTheGrid() {
        auto* page = new PVSmartHomeRoomListVC;
        page->setRoomArrMsg({PVSHRoom::initWithDic(room(40)), PVSHRoom::initWithDic(room(41))});
        f->nav->pushViewController(page, false);
        // Compared without waiting: rooms set before the push are displayed at once, before the
        // request has ended.
        QCOMPARE(roomNames(page), (QStringList{"房间40", "房间41", "添加"}));
        QTRY_COMPARE(page->roomNumLblOutlet()->text(), QStringLiteral("共有2间房"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The same names again, now that the progress display has gone, show that the ended
        // request did not clear the grid.
        QCOMPARE(roomNames(page), (QStringList{"房间40", "房间41", "添加"}));
    }

    void editModeWithoutRooms() {
        PVSmartHomeRoomListVC* page = open(0);
        page->editRoomButton()->click();
        QVERIFY(f->hud.statuses.contains(PVSmartHomeRoomListVC::kNoRooms));
        QCOMPARE(page->editRoomButton()->text(), QStringLiteral("编辑"));
        // "1" is the normal mode and "0" the edit mode, so the refused click has left the mode
        // unchanged.
        QCOMPARE(SmartHomePageSupport::roomListEditMode(), QStringLiteral("1"));
    }

    // Marks by taps in the edit mode: the count (up to 2) and the two buttons' states.
    void marks_data() {
        // The taps are item indexes in order, and a repeated index takes its mark away again.
        // Renaming needs exactly one marked room, deleting at least one.
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("counted");
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("remove");
        QTest::newRow("none") << QList<int>{} << 0 << false << false;
        QTest::newRow("one") << QList<int>{1} << 1 << true << true;
        QTest::newRow("two") << QList<int>{0, 2} << 2 << false << true;
        // The count stops at 2, which is enough to tell none, one and several apart.
        QTest::newRow("three count as two") << QList<int>{0, 1, 2} << 2 << false << true;
        QTest::newRow("two, one unmarked") << QList<int>{0, 2, 0} << 1 << true << true;
        QTest::newRow("two, both unmarked") << QList<int>{0, 2, 2, 0} << 0 << false << false;
    }
    void marks() {
        QFETCH(QList<int>, taps);
        QFETCH(int, counted);
        QFETCH(bool, rename);
        QFETCH(bool, remove);
        PVSmartHomeRoomListVC* page = open(3);
        page->editRoomButton()->click();
        QCOMPARE(page->editRoomButton()->text(), QStringLiteral("完成"));
        QCOMPARE(SmartHomePageSupport::roomListEditMode(), QStringLiteral("0"));
        // The edit view sits at 0 while editing and at -40 in the normal mode.
        QCOMPARE(page->editViewLocation(), 0);
        // The add cell is gone in the edit mode, so items 0 to 2 are all rooms that can be marked.
        QCOMPARE(roomNames(page), (QStringList{"房间21", "房间22", "房间23"}));
        for (int item : taps)
            tapItem(page->roomListCollectionViewOutlet(), item);
        QCOMPARE(SmartHomePageSupport::roomListMarkedCount(), counted);
        QCOMPARE(page->editBtnOutlet()->isEnabled(), rename);
        QCOMPARE(page->deletBtnOutlet()->isEnabled(), remove);
        QVERIFY(page->editBtnOutlet()->styleSheet().contains(rename ? "#f08333" : "#c2c2c2"));
        QVERIFY(page->deletBtnOutlet()->styleSheet().contains(remove ? "#f5622c" : "#cccccc"));
        // Replays the taps on the badges, each tap flipping its item. For 0, 2, 0 the first item
        // flips twice and ends unmarked, and only the third keeps the chosen image.
        QStringList expected(3, QStringLiteral("SH_roomListDeleteRoomBG"));
        for (int item : taps)
            expected[item] = expected[item] == QLatin1String("SH_addRoomChooseImg")
                                 ? QStringLiteral("SH_roomListDeleteRoomBG")
                                 : QStringLiteral("SH_addRoomChooseImg");
        QCOMPARE(badges(page), expected);
        if (counted == 0) {
            // The disabled buttons take no tap; their actions still check the marks.
            page->editBtnListern(page->editBtnOutlet());
            QVERIFY(f->hud.statuses.contains(PVSmartHomeRoomListVC::kChooseOneToEdit));
            page->deleteBtnListern(page->deletBtnOutlet());
            QVERIFY(f->hud.statuses.contains(PVSmartHomeRoomListVC::kChooseToDelete));
            // With nothing marked, the delete action stops at the status text and doesn't put the
            // question.
            QVERIFY(AlertController::visibleAlerts().isEmpty());
        }
        // "完成" goes back to the normal mode with the add cell.
        page->editRoomButton()->click();
        QCOMPARE(page->editRoomButton()->text(), QStringLiteral("编辑"));
        QCOMPARE(page->editViewLocation(), -40);
        QCOMPARE(roomNames(page).last(), QStringLiteral("添加"));
        // Leaving the edit mode drops the marks and brings back the entry for the add cell: three
        // rooms and one make four.
        QCOMPARE(page->deleteRoomArr(), QStringList(4, QStringLiteral("2")));
    }

    // Three marked rooms go in one DLC in grid order; its answer ends the edit mode and asks again.
    void deleteMarkedRooms() {
        PVSmartHomeRoomListVC* page = open(4);
        page->editRoomButton()->click();
        // Tapped out of order, these are rooms 24, 21 and 23; the command must list them as 21,
        // 23, 24.
        for (int item : {3, 0, 2})
            tapItem(page->roomListCollectionViewOutlet(), item);
        f->gateway.script().setAnswer("DLC", GatewayAnswer::reply("DLC", "200", QStringLiteral("删除成功")));
        // Drops the CNT sent while opening, so that the DLC is the first command recorded.
        f->gateway.clearCommands();
        page->deletBtnOutlet()->click();
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->message(), PVSmartHomeRoomListVC::kDeleteQuestion);
        QCOMPARE(alert->buttonTitles(), (QStringList{"取消", "确认"}));
        QVERIFY(alert->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(f->commands().size(), 2);
        const QVariantMap dlc = f->commands().first();
        QCOMPARE(dlc.value("MT"), QVariant("DLC"));
        const QVariantList expected{QVariantMap{{"RI", "21"}}, QVariantMap{{"RI", "23"}},
                                    QVariantMap{{"RI", "24"}}};
        QCOMPARE(dlc.value("RL").toList(), expected);
        QCOMPARE(f->commands().at(1).value("MT"), QVariant("CNT"));
        QCOMPARE(page->editRoomButton()->text(), QStringLiteral("编辑"));
        QCOMPARE(SmartHomePageSupport::roomListEditMode(), QStringLiteral("1"));
    }

    void cancelledDeleteSendsNothing() {
        PVSmartHomeRoomListVC* page = open(2);
        page->editRoomButton()->click();
        tapItem(page->roomListCollectionViewOutlet(), 1);
        f->gateway.clearCommands();
        page->deletBtnOutlet()->click();
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("取消")));
        // The commands are counted only after the alert has closed, when the cancel has been
        // handled.
        QTRY_VERIFY(AlertController::visibleAlerts().isEmpty());
        QCOMPARE(f->gateway.commands().size(), 0);
    }

    // A room opens its device list; the add cell the editor to add; one mark the editor to rename.
    void cellsLead() {
        PVSmartHomeRoomListVC* page = open(2);
        tapItem(page->roomListCollectionViewOutlet(), 1);
        // Comparing class names makes a failure tell which page is on top, and it ends the test
        // before the cast below could give null.
        QTRY_COMPARE(QLatin1String(f->nav->topViewController()->metaObject()->className()),
                     QLatin1String("PVNewSHRoomDeviceListTVC"));
        auto* list = qobject_cast<PVNewSHRoomDeviceListTVC*>(f->nav->topViewController());
        const QVariantMap selected{{"class_id", "22"}, {"class_name", "房间22"}, {"class_type", "0"}};
        QCOMPARE(list->selectRoomMsg(), selected);
        // The selection is handed over twice, to the opened page and to the shared state, and both
        // must agree.
        QCOMPARE(SmartHomePageSupport::sharedSelectRoomMsg(), selected);
        f->nav->popViewControllerAnimated(false);

        QTRY_VERIFY(!ProgressHUD::isVisible());
        // With two rooms, item 2 is the add cell.
        tapItem(page->roomListCollectionViewOutlet(), 2);
        auto* add = qobject_cast<PVNewSmartHomeAddRoomVC*>(f->nav->topViewController());
        QVERIFY(add);
        // No room means the editor adds a new one; the rename below must carry the marked room.
        QVERIFY(!add->roomMsg());
        f->nav->popViewControllerAnimated(false);

        QTRY_VERIFY(!ProgressHUD::isVisible());
        page->editRoomButton()->click();
        // The same tap that opened the device list above only marks the room in the edit mode.
        tapItem(page->roomListCollectionViewOutlet(), 1);
        page->editBtnOutlet()->click();
        auto* rename = qobject_cast<PVNewSmartHomeAddRoomVC*>(f->nav->topViewController());
        QVERIFY(rename && rename->roomMsg());
        QCOMPARE(rename->roomMsg()->class_id(), QStringLiteral("22"));
        QCOMPARE(rename->title(), QStringLiteral("房间22[修改]"));
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the generated moc code
// has to be included after it.
NW_TEST(RoomListTest)
#include "RoomListTest.moc"
