#include "DemoHouseFixture.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/ui/controls/AlertController.h"
#include "smarthome/pages/PVNewSHRoomDeviceListTVC.h"
#include "smarthome/pages/PVNewSmartHomeAddRoomVC.h"
#include "smarthome/pages/PVSmartHomeRoomListVC.h"
#include "smarthome/pages/RoomContentCell.h"
#include "smarthome/pages/RoomListCell.h"

#include <QLineEdit>
#include <QPushButton>

using namespace SmartHomePageTest;

namespace {
QStringList listedRoomNames(PVSmartHomeRoomListVC* page) {
    QStringList list;
    CollectionView* grid = page->roomListCollectionViewOutlet();
    for (int item = 0; item < grid->numberOfItemsInSection(0); ++item)
        if (auto* cell =
                qobject_cast<RoomListCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0))))
            list << cell->nameLabel()->text();
    return list;
}

// What a grid showed each time it was painted: the items of its first row (by the tiles at the
// top) and whether every tile shown lay inside the grid; "w=375 row=4 inside" for a four-column
// grid on a 375-wide screen.
struct GridPaints : QObject {
    QPointer<CollectionView> grid;
    QStringList shown;
    explicit GridPaints(CollectionView* watched)
        : grid(watched) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == grid && event->type() == QEvent::Paint) {
            int firstRow = 0;
            bool inside = true;
            for (CollectionViewCell* cell : grid->visibleCells()) {
                const QRect frame = cell->geometry().translated(-grid->contentOffset().toPoint());
                if (frame.top() == 0) ++firstRow;
                inside = inside && grid->rect().contains(frame);
            }
            shown << QStringLiteral("w=%1 row=%2 %3")
                         .arg(grid->width())
                         .arg(firstRow)
                         .arg(inside ? QStringLiteral("inside") : QStringLiteral("cut off"));
        }
        return false;
    }
};
} // namespace

// The rooms against the demo house's gateway, as a resident goes through them: add a room from
// the room list, rename it, delete it, then open 客厅 from the home page and switch its lamp.
class RoomsDemoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoHouseFixture> f;

    template <class Page> Page* top() {
        Page* page = f->top<Page>();
        // Taps count once the page has slid in.
        [&] { QTRY_COMPARE(page->view()->mapTo(page->view()->window(), QPoint()).x(), 0); }();
        return page;
    }
    // The home page with the demo house's five rooms, and the room list opened from its 房间.
    PVNewSmartHomeFirstPageVC* openRoomList(PVSmartHomeRoomListVC*& list) {
        PVNewSmartHomeFirstPageVC* home = f->pushHome();
        [&] { QTRY_COMPARE(home->roomArrMsg().size(), 5); }();
        QTest::mouseClick(home->view()->findChild<QWidget*>("roomTitleViewOutlet"), Qt::LeftButton);
        list = top<PVSmartHomeRoomListVC>();
        return home;
    }
    void save(const QString& name, int icon) {
        auto* editor = top<PVNewSmartHomeAddRoomVC>();
        QVERIFY(editor);
        editor->roomNameOutlet()->setText(name);
        tapItem(editor->imgCollectionOutlet(), icon);
        editor->addRoomBtnOutlet()->click();
        QTRY_VERIFY(f->nav->topViewController() != editor);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<DemoHouseFixture>(); }
    void cleanup() { f.reset(); }

    // The room list keeps its four columns, with 添加 in the grid, in every frame from the tap on
    // 添加 to the list's return with the new room: the page's slides move it without narrowing it.
    void roomListKeepsItsColumnsThroughAdding() {
        PVSmartHomeRoomListVC* list = nullptr;
        openRoomList(list);
        QVERIFY(list);
        CollectionView* grid = list->roomListCollectionViewOutlet();
        // At the phone's pace, so that the slides have frames in between.
        Timer::setRate(1);
        GridPaints paints(grid);
        tapItem(grid, 5);
        save(QStringLiteral("书房2"), 7);
        QCOMPARE(top<PVSmartHomeRoomListVC>(), list);
        QTRY_COMPARE(listedRoomNames(list).size(), 7);
        QVERIFY(TestSupport::waitUntilStill(list->view()));
        grid->repaint();
        QVERIFY2(paints.shown.size() > 2, qPrintable(paints.shown.join(", ")));
        const QString fourColumns = QStringLiteral("w=%1 row=4 inside").arg(list->view()->width());
        QCOMPARE(paints.shown.last(), fourColumns);
        for (const QString& frame : std::as_const(paints.shown))
            QVERIFY2(frame == fourColumns, qPrintable(paints.shown.join(", ")));
    }

    // The gateway adds the room but its answer does not reach the page (its wait cancelled, or no
    // answer in time): the page reads the rooms again, finds the room under the name sent and goes
    // back as a success would; a second 保存 tapped at once adds nothing and is told no
    // "房间名称已存在"; the list shows the room once. When that first read gets no answer, the save
    // stays in doubt: the next 保存 reads the rooms again, finds the room and goes back, adding
    // nothing.
    void unansweredAddGoesBackAsSaved_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("readFails");
        QTest::newRow("its wait cancelled") << true << false;
        QTest::newRow("no answer in time") << false << false;
        QTest::newRow("its wait cancelled, its read unanswered") << true << true;
        QTest::newRow("no answer in time, its read unanswered") << false << true;
    }
    void unansweredAddGoesBackAsSaved() {
        QFETCH(bool, cancelled);
        QFETCH(bool, readFails);
        int readsAfterAdd = -1; // the rooms read since the ADC went; -1: none went yet
        f->gateway.script().setResponder([this, cancelled, readFails, &readsAfterAdd](const QVariantMap& command) {
            std::optional<GatewayAnswer> answer = f->houses->answer(command);
            const QString type = command.value("MT").toString();
            // Done, and answered later than the wait lasts, or never.
            if (answer && type == QLatin1String("ADC")) {
                readsAfterAdd = 0;
                return std::optional(cancelled ? answer->late(60) : GatewayAnswer::silent());
            }
            // The first read of the rooms after it gets no answer.
            if (type == QLatin1String("CNT") && readsAfterAdd >= 0 && readsAfterAdd++ == 0 && readFails)
                return std::optional(GatewayAnswer::silent());
            return answer;
        });
        PVSmartHomeRoomListVC* list = nullptr;
        openRoomList(list);
        QVERIFY(list);
        tapItem(list->roomListCollectionViewOutlet(), 5);
        auto* editor = top<PVNewSmartHomeAddRoomVC>();
        editor->roomNameOutlet()->setText(QStringLiteral("书房2"));
        const qsizetype before = f->commands().size();
        editor->addRoomBtnOutlet()->click();
        QTRY_COMPARE(f->commands().size(), before + 1);
        if (cancelled) QVERIFY(ProgressHUD::pressCancel());
        if (readFails) {
            // The read went unanswered: the editor stays, the room unknown to it.
            QTRY_COMPARE(readsAfterAdd, 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(f->nav->topViewController(), static_cast<ViewController*>(editor));
        }
        editor->addRoomBtnOutlet()->click();
        QTRY_COMPARE(f->nav->topViewController(), static_cast<ViewController*>(list));
        QTRY_COMPARE(listedRoomNames(list).count(QStringLiteral("书房2")), 1);
        int adds = 0;
        for (const QVariantMap& command : f->commands())
            adds += command.value("MT") == QLatin1String("ADC") ? 1 : 0;
        QCOMPARE(adds, 1);
        QVERIFY(!f->hud.statuses.contains(QStringLiteral("房间名称已存在")));
        // (No answer in time to the save and to the read is told so.)
        if (!readFails) QVERIFY(!f->hud.statuses.contains(PVNewAPSetHomePageVC::kCheckNetwork));
    }

    void addRenameDeleteThenSwitchALamp() {
        PVSmartHomeRoomListVC* list = nullptr;
        PVNewSmartHomeFirstPageVC* home = openRoomList(list);
        QVERIFY(list);
        const QStringList before = listedRoomNames(list);
        QCOMPARE(before.size(), 6);
        QVERIFY(before.contains(QStringLiteral("客厅")));
        QCOMPARE(before.last(), QStringLiteral("添加"));

        tapItem(list->roomListCollectionViewOutlet(), 5);
        save(QStringLiteral("书房2"), 7);
        QCOMPARE(top<PVSmartHomeRoomListVC>(), list);
        QTRY_VERIFY(listedRoomNames(list).contains(QStringLiteral("书房2")));
        QCOMPARE(list->roomNumLblOutlet()->text(), QStringLiteral("共有6间房"));
        const int added = int(listedRoomNames(list).indexOf(QStringLiteral("书房2")));
        QCOMPARE(list->roomArrMsg().at(added)->icon_id(), QStringLiteral("7"));

        list->editRoomButton()->click();
        tapItem(list->roomListCollectionViewOutlet(), added);
        list->editBtnOutlet()->click();
        save(QStringLiteral("画室"), 8);
        QCOMPARE(top<PVSmartHomeRoomListVC>(), list);
        QTRY_VERIFY(listedRoomNames(list).contains(QStringLiteral("画室")));
        QVERIFY(!listedRoomNames(list).contains(QStringLiteral("书房2")));

        list->editRoomButton()->click();
        tapItem(list->roomListCollectionViewOutlet(),
                int(listedRoomNames(list).indexOf(QStringLiteral("画室"))));
        list->deletBtnOutlet()->click();
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(list->roomArrMsg().size(), 5);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(listedRoomNames(list), before);

        f->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(f->nav->topViewController(), home);
        QTRY_COMPARE(home->roomArrMsg().size(), 5);
        int livingRoom = -1;
        for (int i = 0; i < home->roomArrMsg().size(); ++i)
            if (home->roomArrMsg().at(i)->class_name() == QStringLiteral("客厅")) livingRoom = i;
        QVERIFY(livingRoom >= 0);
        tapItem(home->roomCollectionViewOutlet(), livingRoom);
        auto* devices = top<PVNewSHRoomDeviceListTVC>();
        QVERIFY(devices);
        QCOMPARE(devices->title(), QStringLiteral("客厅"));
        auto* lamp =
            qobject_cast<RoomContentCell*>(devices->tableViewOutlet()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(lamp);
        QCOMPARE(lamp->nameLabel()->text(), QStringLiteral("吸顶灯"));
        const QString onIcon = lamp->iconName();
        devices->didSelectRowAtIndexPath(devices->tableViewOutlet(), {0, 0});
        QTRY_COMPARE(f->houses->state(f->houseKey, QStringLiteral("11")), QStringLiteral("1"));
        QTRY_COMPARE(devices->groups().first().device(0)->dev_status(), QStringLiteral("1"));
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("操作成功")));
        lamp = qobject_cast<RoomContentCell*>(devices->tableViewOutlet()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(lamp && lamp->iconName() != onIcon);
    }
};

NW_TEST(RoomsDemoTest)
#include "RoomsDemoTest.moc"
