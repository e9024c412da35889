#include "DemoHouseFixture.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/PVNewSHAddDeviceVC.h"
#include "smarthome/pages/PVNewSHRoomDeviceListTVC.h"
#include "smarthome/pages/PVSmartHomeRoomListVC.h"
#include "smarthome/pages/RoomContentCell.h"
#include "smarthome/pages/RoomListCell.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>

using namespace SmartHomePageTest;

// The device controls' acts against the demo house's gateway when their answer does not come: the
// gateway has done what it was told all the same, and the page shows what the gateway then holds,
// not what it showed before, and acts once.
class DeviceActsDemoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoHouseFixture> f;
    // The commands the gateway carries out without answering (none by default).
    QSet<QString> unanswered;
    // The commands it answers a minute late instead.
    QSet<QString> late;

    int sent(const QString& type) const {
        int count = 0;
        for (const QVariantMap& command : f->commands())
            count += command.value("MT") == type ? 1 : 0;
        return count;
    }
    QVariantMap lastSent(const QString& type) const {
        QVariantMap last;
        for (const QVariantMap& command : f->commands())
            if (command.value("MT") == type) last = command;
        return last;
    }
    // A person's single tap on the widget, after a pause.
    static void tapOnce(QWidget* widget) {
        QVERIFY(widget);
        QVERIFY(TestSupport::waitUntilStill(widget));
        TestSupport::quickTaps(widget->window()->windowHandle(),
                               {widget->mapTo(widget->window(), widget->rect().center())});
    }
    PVNewSHRoomDeviceListTVC* openLivingRoom() {
        auto* list = new PVNewSHRoomDeviceListTVC;
        list->setSelectRoomMsg({{"class_id", "3"}, {"class_name", "客厅"}, {"class_type", "0"}});
        f->nav->pushViewController(list, false);
        [&] { QTRY_VERIFY(!list->groups().isEmpty()); }();
        return f->top<PVNewSHRoomDeviceListTVC>();
    }
    static RoomContentCell* firstRow(PVNewSHRoomDeviceListTVC* list) {
        return qobject_cast<RoomContentCell*>(list->tableViewOutlet()->cellForRowAtIndexPath({0, 0}));
    }
    static QString lampState(PVNewSHRoomDeviceListTVC* list) {
        return list->groups().first().device(0)->dev_status();
    }
    // The state of the home page's shortcut of device 11 as it shows it, and its tile.
    static QString shortcutState(PVNewSmartHomeFirstPageVC* home) {
        for (const PVSHDevice::Ptr& tile : home->shortCutCollectionDataArr())
            if (tile->dev_id() == QLatin1String("11") && tile->contrl_type() == ControlType::Switch)
                return tile->dev_status();
        return {};
    }
    static QWidget* shortcutTile(PVNewSmartHomeFirstPageVC* home) {
        const PVSHDevice::List tiles = home->shortCutCollectionDataArr();
        for (int i = 0; i < tiles.size(); ++i)
            if (tiles.at(i)->dev_id() == QLatin1String("11") &&
                tiles.at(i)->contrl_type() == ControlType::Switch)
                return home->shortCutCollectionViewOutlet()->cellForItemAtIndexPath(IndexPath::forItem(i, 0));
        return nullptr;
    }
    static QStringList listedRoomNames(PVSmartHomeRoomListVC* page) {
        QStringList list;
        CollectionView* grid = page->roomListCollectionViewOutlet();
        for (int item = 0; item < grid->numberOfItemsInSection(0); ++item)
            if (auto* cell =
                    qobject_cast<RoomListCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0))))
                list << cell->nameLabel()->text();
        return list;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<DemoHouseFixture>();
        unanswered.clear();
        late.clear();
        f->gateway.script().setResponder([this](const QVariantMap& command) {
            std::optional<GatewayAnswer> answer = f->houses->answer(command);
            const QString type = command.value("MT").toString();
            if (answer && unanswered.contains(type)) return std::optional(GatewayAnswer::silent());
            if (answer && late.contains(type)) return std::optional(answer->late(60));
            return answer;
        });
    }
    void cleanup() { f.reset(); }

    // The lamp of 客厅 switched off from its room's list, the answer never coming: its wait runs
    // out, and the list reads the room again. That read failing too, the next tap reads again in
    // place of switching: the lamp then shows off, as the gateway has it, and the tap after that
    // switches it on.
    void aSwitchWhoseAnswerNeverCameShowsTheGatewaysState() {
        PVNewSHRoomDeviceListTVC* list = openLivingRoom();
        QCOMPARE(list->groups().first().device(0)->dev_name(), QStringLiteral("吸顶灯"));
        QCOMPARE(lampState(list), DeviceState::On);
        WaitEnds ended;
        unanswered = {QStringLiteral("HDD"), QStringLiteral("LCD")};
        TestSupport::doubleTap(firstRow(list));
        QTRY_COMPARE(ended.count, 2);
        QCOMPARE(f->houses->state(f->houseKey, QStringLiteral("11")), DeviceState::Off);
        QCOMPARE(sent("HDD"), 1);
        QCOMPARE(lastSent("LCD").value("RI"), QVariant("3"));

        unanswered = {QStringLiteral("HDD")};
        tapOnce(firstRow(list));
        QTRY_COMPARE(lampState(list), DeviceState::Off);
        QCOMPARE(sent("HDD"), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        unanswered.clear();
        tapOnce(firstRow(list));
        QTRY_COMPARE(f->houses->state(f->houseKey, QStringLiteral("11")), DeviceState::On);
        QCOMPARE(sent("HDD"), 2);
        QCOMPARE(lastSent("HDD").value("HN"), QVariant(DeviceState::On));
        QTRY_COMPARE(lampState(list), DeviceState::On);
    }

    // The same lamp switched from its shortcut on the home page: the page reads the house again
    // (CNT) and the shortcut shows the lamp off; one switch went out for a double tap and the tap
    // while the state was not known.
    void aShortcutSwitchWhoseAnswerNeverCameShowsTheGatewaysState() {
        PVNewSmartHomeFirstPageVC* home = f->pushHome();
        QTRY_COMPARE(home->roomArrMsg().size(), 5);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(shortcutState(home), DeviceState::On);
        WaitEnds ended;
        unanswered = {QStringLiteral("HDD"), QStringLiteral("CNT")};
        TestSupport::doubleTap(shortcutTile(home));
        QTRY_COMPARE(ended.count, 2);
        QCOMPARE(f->houses->state(f->houseKey, QStringLiteral("11")), DeviceState::Off);
        QCOMPARE(sent("HDD"), 1);

        unanswered = {QStringLiteral("HDD")};
        tapOnce(shortcutTile(home));
        QTRY_COMPARE(shortcutState(home), DeviceState::Off);
        QCOMPARE(sent("HDD"), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        unanswered.clear();
        tapOnce(shortcutTile(home));
        QTRY_COMPARE(f->houses->state(f->houseKey, QStringLiteral("11")), DeviceState::On);
        QCOMPARE(sent("HDD"), 2);
        QCOMPARE(lastSent("HDD").value("HN"), QVariant(DeviceState::On));
        QTRY_COMPARE(shortcutState(home), DeviceState::On);
    }

    // The gateway adds the lamp but its answer does not reach the editor (its wait cancelled, or
    // no answer in time): the editor reads the room again, finds the lamp under the name sent and
    // goes on to its pairing with the gateway's id, as a success would; a second 保存 tapped at
    // once adds nothing and is told no "设备名称已存在", nor that the network failed.
    void unansweredAddGoesOnToPairing_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("its wait cancelled") << true;
        QTest::newRow("no answer in time") << false;
    }
    void unansweredAddGoesOnToPairing() {
        QFETCH(bool, cancelled);
        if (cancelled)
            late.insert(QStringLiteral("ADD"));
        else
            unanswered.insert(QStringLiteral("ADD"));
        PVNewSHRoomDeviceListTVC* list = openLivingRoom();
        auto* add = qobject_cast<QPushButton*>(list->navigationItem()->rightBarButtonItem()->customView());
        QVERIFY(add);
        add->click();
        auto* editor = f->top<PVNewSHAddDeviceVC>();
        editor->deviceNameTextFiledOutelt()->setText(QStringLiteral("台灯"));
        editor->addBtnOutlet()->click();
        QTRY_VERIFY(!f->houses->state(f->houseKey, QStringLiteral("45")).isEmpty());
        if (cancelled) QVERIFY(ProgressHUD::pressCancel());
        editor->addBtnOutlet()->click();
        PVNewSensorSetCodeVC* pairing = nullptr;
        QTRY_VERIFY((pairing = qobject_cast<PVNewSensorSetCodeVC*>(f->nav->topViewController())));
        QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("45"));
        QCOMPARE(pairing->deviceMsg()->dev_name(), QStringLiteral("台灯"));
        QCOMPARE(pairing->deviceMsg()->dev_mac(), QStringLiteral("0"));
        QCOMPARE(sent("ADD"), 1);
        QVERIFY(!f->hud.statuses.contains(QStringLiteral("设备名称已存在")));
        QVERIFY(!f->hud.statuses.contains(PVNewAPSetHomePageVC::kCheckNetwork));
    }

    // A room deleted from the room list whose answer never came: the list reads the rooms again,
    // leaves the edit mode and shows the rooms the gateway still holds, as an answered delete
    // does.
    void unansweredDeleteShowsTheRoomsLeft() {
        unanswered = {QStringLiteral("DLC")};
        PVNewSmartHomeFirstPageVC* home = f->pushHome();
        QTRY_COMPARE(home->roomArrMsg().size(), 5);
        QTest::mouseClick(home->view()->findChild<QWidget*>("roomTitleViewOutlet"), Qt::LeftButton);
        auto* list = f->top<PVSmartHomeRoomListVC>();
        QTRY_COMPARE(list->roomArrMsg().size(), 5);
        const QStringList before = listedRoomNames(list);
        const QString gone = before.first();
        list->editRoomButton()->click();
        tapItem(list->roomListCollectionViewOutlet(), 0);
        list->deletBtnOutlet()->click();
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(list->roomArrMsg().size(), 4);
        QVERIFY(!listedRoomNames(list).contains(gone));
        QCOMPARE(list->editRoomButton()->text(), QStringLiteral("编辑"));
        QCOMPARE(listedRoomNames(list).last(), QStringLiteral("添加"));
        QCOMPARE(list->roomNumLblOutlet()->text(), QStringLiteral("共有4间房"));
        QCOMPARE(sent("DLC"), 1);
    }
};

NW_TEST(DeviceActsDemoTest)
#include "DeviceActsDemoTest.moc"
