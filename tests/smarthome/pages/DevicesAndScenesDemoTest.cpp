#include "DemoHouseFixture.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/ChooseDeviceCell.h"
#include "smarthome/pages/MoreContentCell.h"
#include "smarthome/pages/PVNewAddSceneVC.h"
#include "smarthome/pages/PVNewChooseLinkageSceneAnFangDeviceVC.h"
#include "smarthome/pages/PVNewDefineTimeSceneRepeatVC.h"
#include "smarthome/pages/PVNewSHAddDeviceVC.h"
#include "smarthome/pages/PVNewSHRoomDeviceListTVC.h"
#include "smarthome/pages/PVNewSceneListTVC.h"
#include "smarthome/pages/RoomContentCell.h"

#include <QLineEdit>
#include <QPushButton>

using namespace SmartHomePageTest;

namespace {
QPushButton* rightBarButton(ViewController* page) {
    BarButtonItem* item = page->navigationItem()->rightBarButtonItem();
    return item ? qobject_cast<QPushButton*>(item->customView()) : nullptr;
}

QStringList deviceNames(PVNewSHRoomDeviceListTVC* page) {
    QStringList list;
    for (const PVSHGroup& group : page->groups())
        for (qsizetype i = 0; i < group.count(); ++i)
            list << group.device(i)->dev_name();
    return list;
}

// The detail line of the scene row of that name in a group of the scene list, the group opened
// when it is closed.
QString detailLine(PVNewSceneListTVC* page, int section, const QString& name) {
    TableView* table = page->tableViewOutlet();
    for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
        auto* cell = qobject_cast<RoomContentCell*>(table->cellForRowAtIndexPath({section, row}));
        if (cell && cell->nameLabel()->text() == name && cell->detailLabel())
            return cell->detailLabel()->text();
    }
    if (table->numberOfRowsInSection(section) == 0)
        if (QWidget* header = table->headerViewForSection(section))
            header->findChild<QPushButton*>("groupHeaderButton")->click();
    return {};
}
} // namespace

// The device editor and the scene list against the demo house's gateway, as a resident uses them:
// add a lamp to 客厅 and reach its pairing, then switch the timed scene and see the gateway's
// state message; edit the timed scene's time and days and the linkage scene's trigger sensor.
class DevicesAndScenesDemoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoHouseFixture> f;

    PVNewSceneListTVC* openSceneList() {
        auto* page = new PVNewSceneListTVC;
        page->setSelectRoomMsg({{"class_id", "1"}, {"class_name", "场景"}, {"class_type", "1"}});
        f->nav->pushViewController(page, false);
        [&] { QTRY_COMPARE(page->groups().size(), 3); }();
        return page;
    }
    // Opens a group's first scene's detail row and its editor, with the scene's members.
    PVNewAddSceneVC* editFirstScene(PVNewSceneListTVC* list, int section) {
        QWidget* header = list->tableViewOutlet()->headerViewForSection(section);
        [&] { QVERIFY(header); }();
        header->findChild<QPushButton*>("groupHeaderButton")->click();
        RoomContentCell* row = nullptr;
        [&] {
            QTRY_VERIFY((row = qobject_cast<RoomContentCell*>(
                             list->tableViewOutlet()->cellForRowAtIndexPath({section, 0}))));
        }();
        row->moreButton()->click();
        MoreContentCell* detail = nullptr;
        [&] {
            QTRY_VERIFY((detail = qobject_cast<MoreContentCell*>(
                             list->tableViewOutlet()->cellForRowAtIndexPath({section, 1}))));
        }();
        detail->editButton()->click();
        return f->top<PVNewAddSceneVC>();
    }

private Q_SLOTS:
    void init() { f = std::make_unique<DemoHouseFixture>(); }
    void cleanup() { f.reset(); }

    void addALampToTheLivingRoom() {
        auto* list = new PVNewSHRoomDeviceListTVC;
        list->setSelectRoomMsg({{"class_id", "3"}, {"class_name", "客厅"}, {"class_type", "0"}});
        f->nav->pushViewController(list, false);
        QCOMPARE(f->top<PVNewSHRoomDeviceListTVC>(), list);
        QTRY_VERIFY(deviceNames(list).contains(QStringLiteral("吸顶灯")));
        QVERIFY(rightBarButton(list));
        rightBarButton(list)->click();
        auto* editor = f->top<PVNewSHAddDeviceVC>();
        QVERIFY(editor);
        QCOMPARE(editor->title(), QStringLiteral("客厅[添加设备]"));
        editor->deviceNameTextFiledOutelt()->setText(QStringLiteral("台灯"));
        editor->addBtnOutlet()->click();
        auto* pairing = f->top<PVNewSensorSetCodeVC>();
        QVERIFY(pairing);
        QCOMPARE(pairing->title(), QStringLiteral("台灯"));
        QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("45"));
        QVERIFY(f->hud.statuses.contains(QStringLiteral("添加成功")));
        // Leaving the pairing page comes back to the room's list, which now has the lamp.
        pairing->back(nullptr);
        QCOMPARE(f->top<PVNewSHRoomDeviceListTVC>(), list);
        QTRY_VERIFY(deviceNames(list).contains(QStringLiteral("台灯")));
        QCOMPARE(f->nav->viewControllers().size(), 2);
    }

    void switchTheTimedScene() {
        auto* page = new PVNewSceneListTVC;
        page->setSelectRoomMsg({{"class_id", "1"}, {"class_name", "场景"}, {"class_type", "1"}});
        f->nav->pushViewController(page, false);
        QCOMPARE(f->top<PVNewSceneListTVC>(), page);
        QTRY_COMPARE(page->groups().size(), 3);
        QWidget* header = page->tableViewOutlet()->headerViewForSection(1);
        QVERIFY(header);
        header->findChild<QPushButton*>("groupHeaderButton")->click();
        QTRY_VERIFY(page->tableViewOutlet()->cellForRowAtIndexPath({1, 0}));
        const PVSHScene::Ptr wakeUp = page->groups().at(1).scene(0);
        QCOMPARE(wakeUp->scene_name(), QStringLiteral("起床"));
        QCOMPARE(wakeUp->scene_status(), QStringLiteral("2"));
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {1, 0});
        QTRY_COMPARE(f->houses->state(f->houseKey, QStringLiteral("3")), QStringLiteral("1"));
        QTRY_COMPARE(page->groups().at(1).scene(0)->scene_status(), QStringLiteral("1"));
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("已关闭")));
        auto* row = qobject_cast<RoomContentCell*>(page->tableViewOutlet()->cellForRowAtIndexPath({1, 0}));
        QVERIFY(row);
        QCOMPARE(row->iconName(), QStringLiteral("SH_showDefineTimeScene_1_off.png"));
        // And on again.
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {1, 0});
        QTRY_COMPARE(page->groups().at(1).scene(0)->scene_status(), QStringLiteral("2"));
    }

    // A common scene deleted whose answer does not reach the page (its wait cancelled, or no answer
    // in time): the gateway has deleted it; the page reads the scenes again and lists it no more.
    // A second delete tapped at once does not delete it twice: the gateway gets one DSS for it
    // (the tap sends nothing while the first waits, and after the read the row is another
    // scene's), and the page tells no refusal.
    void unansweredDeleteReadsTheScenesAgain_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("its wait cancelled") << true;
        QTest::newRow("no answer in time") << false;
    }
    void unansweredDeleteReadsTheScenesAgain() {
        QFETCH(bool, cancelled);
        f->gateway.script().setResponder([this, cancelled](const QVariantMap& command) {
            std::optional<GatewayAnswer> answer = f->houses->answer(command);
            // Done, and answered later than the wait lasts, or never.
            if (answer && command.value("MT") == QLatin1String("DSS"))
                return std::optional(cancelled ? answer->late(60) : GatewayAnswer::silent());
            return answer;
        });
        PVNewSceneListTVC* list = openSceneList();
        QCOMPARE(f->top<PVNewSceneListTVC>(), list);
        const PVSHScene::Ptr scene = list->groups().first().scene(0);
        const QString id = scene->scene_id();
        const auto listed = [list, id] {
            for (const PVSHGroup& group : list->groups())
                for (qsizetype i = 0; i < group.count(); ++i)
                    if (group.typeId() == ControlType::CommonScene && group.scene(i)->scene_id() == id)
                        return true;
            return false;
        };
        // The deletes of this scene the gateway got.
        const auto deletes = [this, id] {
            int count = 0;
            for (const QVariantMap& command : f->commands())
                count += command.value("MT") == QLatin1String("DSS") && command.value("SI") == id ? 1 : 0;
            return count;
        };
        TableView* table = list->tableViewOutlet();
        auto* row = qobject_cast<RoomContentCell*>(table->cellForRowAtIndexPath({0, 0}));
        QVERIFY(row);
        row->moreButton()->click();
        MoreContentCell* detail = nullptr;
        QTRY_VERIFY((detail = qobject_cast<MoreContentCell*>(table->cellForRowAtIndexPath({0, 1}))));
        const QPointer<QPushButton> deleteButton = detail->deleteButton();
        // A tap on 删除, and 确认 when the page asks.
        const auto tapDelete = [list, deleteButton](bool& asked) {
            QVERIFY(deleteButton);
            deleteButton->click();
            const QList<AlertController*> alerts = AlertController::visibleAlerts();
            asked = !alerts.isEmpty();
            if (asked) QVERIFY(alerts.first()->pressButton(QStringLiteral("确认")));
            QTRY_VERIFY(!list->presentedViewController());
        };
        QVERIFY(listed());
        bool asked = false;
        tapDelete(asked);
        QVERIFY(asked);
        QTRY_COMPARE(deletes(), 1);
        if (cancelled) QVERIFY(ProgressHUD::pressCancel());
        tapDelete(asked);
        QTRY_VERIFY(!listed());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(deletes(), 1);
        for (const QString& status : std::as_const(f->hud.statuses))
            QVERIFY2(f->hud.find(status).kind != ProgressHUD::Kind::Error, qPrintable(status));
        QVERIFY(!f->hud.statuses.contains(PVNewAPSetHomePageVC::kCheckNetwork));
    }

    // A scene saved whose answer does not reach the editor (its wait cancelled, or no answer in
    // time): the gateway has saved it; the editor reads the scenes again, finds the scene as sent
    // and goes back to the list as a success would. A second 保存 (and a double tap on the first)
    // saves nothing twice: the gateway gets one save and lists the scene once, and the page tells
    // no refusal and no "请检查网络连接".
    void unansweredSaveGoesOnAsSaved_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("doubleTap");
        QTest::newRow("add, its wait cancelled") << false << true << false;
        QTest::newRow("add, no answer in time") << false << false << false;
        QTest::newRow("add, no answer in time, a double tap") << false << false << true;
        QTest::newRow("edit, its wait cancelled") << true << true << false;
        QTest::newRow("edit, no answer in time, a double tap") << true << false << true;
    }
    void unansweredSaveGoesOnAsSaved() {
        QFETCH(bool, edit);
        QFETCH(bool, cancelled);
        QFETCH(bool, doubleTap);
        const QString save = edit ? QStringLiteral("MTL") : QStringLiteral("ADS");
        f->gateway.script().setResponder([this, cancelled, save](const QVariantMap& command) {
            std::optional<GatewayAnswer> answer = f->houses->answer(command);
            // Done, and answered later than the wait lasts, or never.
            if (answer && command.value("MT") == save)
                return std::optional(cancelled ? answer->late(60) : GatewayAnswer::silent());
            return answer;
        });
        const auto saves = [this, save] {
            int count = 0;
            for (const QVariantMap& command : f->commands())
                count += command.value("MT") == save ? 1 : 0;
            return count;
        };
        PVNewSceneListTVC* list = openSceneList();
        QCOMPARE(f->top<PVNewSceneListTVC>(), list);
        PVNewAddSceneVC* editor = nullptr;
        if (edit) {
            editor = editFirstScene(list, 1);
            QVERIFY(editor);
            editor->defineTimeChooseTimeBtnOutlet()->click();
            PickerView* wheels = editor->defineTimeChoosePickerOutlet();
            wheels->selectRow(8, 0, false);
            editor->didSelectRow(wheels, 8, 0);
            editor->cancleDefineTimeChooseTimeBtnOutlet()->click();
        } else {
            list->addScene(nullptr);
            editor = f->top<PVNewAddSceneVC>();
            QVERIFY(editor);
            editor->sceneNameTextFiledOutlet()->setText(QStringLiteral("观影"));
            editor->commonChooseYanShiBtnOutlet()->click();
            editor->didSelectRowAtIndexPath(editor->commonChooseYanShiTableViewOutlet(), {0, 0});
            auto lamp = std::make_shared<PVSHDevice>();
            lamp->setContrl_type(QStringLiteral("3"));
            lamp->setDev_id(QStringLiteral("11"));
            lamp->setDev_name(QStringLiteral("吸顶灯"));
            lamp->setDev_status(QStringLiteral("1"));
            lamp->setDev_type(QStringLiteral("2"));
            lamp->setIcon_id(QStringLiteral("0"));
            editor->didSelectDevices({SceneMemberChoice{lamp, nullptr, QStringLiteral("0")}});
        }
        QVERIFY(TestSupport::waitUntilStill(editor->view()));
        if (doubleTap)
            TestSupport::doubleTap(editor->addSceneBtnOutlet());
        else
            editor->addSceneBtnOutlet()->click();
        QTRY_COMPARE(saves(), 1);
        if (cancelled) QVERIFY(ProgressHUD::pressCancel());
        editor->addSceneBtnOutlet()->click();
        QTRY_COMPARE(f->nav->topViewController(), static_cast<ViewController*>(list));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(saves(), 1);
        if (edit) {
            QTRY_COMPARE(list->groups().at(1).scene(0)->timer_time(), QStringLiteral("510"));
        } else {
            const auto listed = [list] {
                int count = 0;
                for (const PVSHGroup& group : list->groups())
                    for (qsizetype i = 0; i < group.count(); ++i)
                        count += group.scene(i)->scene_name() == QStringLiteral("观影") ? 1 : 0;
                return count;
            };
            QTRY_COMPARE(listed(), 1);
        }
        for (const QString& status : std::as_const(f->hud.statuses))
            QVERIFY2(f->hud.find(status).kind != ProgressHUD::Kind::Error, qPrintable(status));
        QVERIFY(!f->hud.statuses.contains(PVNewAPSetHomePageVC::kCheckNetwork));
    }

    // 起床 runs at 07:30 on weekdays; it is moved to 08:15 on Saturday and Sunday.
    void editTheWakeUpScene() {
        PVNewSceneListTVC* list = openSceneList();
        QCOMPARE(list->groups().at(1).scene(0)->scene_name(), QStringLiteral("起床"));
        PVNewAddSceneVC* editor = editFirstScene(list, 1);
        QVERIFY(editor);
        QCOMPARE(editor->title(), QStringLiteral("起床[修改]"));
        QCOMPARE(editor->defineTimeChooseHourTimeLblOutlet()->text(), QStringLiteral("07"));
        QCOMPARE(editor->defineTimeChooseMiniteTimeLblOutlet()->text(), QStringLiteral("30"));
        QCOMPARE(editor->defineTimeChooseRepeatLblOutlet()->text(), QStringLiteral("周一至周五"));
        editor->defineTimeChooseTimeBtnOutlet()->click();
        PickerView* wheels = editor->defineTimeChoosePickerOutlet();
        for (const auto& [component, row] : {std::pair{0, 8}, std::pair{1, 15}}) {
            wheels->selectRow(row, component, false);
            editor->didSelectRow(wheels, row, component);
        }
        editor->cancleDefineTimeChooseTimeBtnOutlet()->click();
        editor->defineTimeChooseRepeatBtnOutlet()->click();
        auto* days = f->top<PVNewDefineTimeSceneRepeatVC>();
        QVERIFY(days);
        for (int row : {1, 2, 3, 4, 5, 6, 7}) // Sunday on, Monday to Friday off, Saturday on
            days->didSelectRowAtIndexPath(days->tableViewOutlet(), {0, row});
        days->back(nullptr);
        QCOMPARE(f->top<PVNewAddSceneVC>(), editor);
        QCOMPARE(editor->defineTimeChooseRepeatLblOutlet()->text(), QStringLiteral("周日、周六"));
        editor->addSceneBtnOutlet()->click();
        QCOMPARE(f->top<PVNewSceneListTVC>(), list);
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("修改成功")));
        QTRY_COMPARE(list->groups().at(1).scene(0)->timer_time(), QStringLiteral("495"));
        QCOMPARE(list->groups().at(1).scene(0)->period(), QStringLiteral("06"));
        QTRY_COMPARE(detailLine(list, 1, QStringLiteral("起床")), QStringLiteral("时间:8时15分 重复:周日六"));
    }

    // 门磁报警 is started by 大门门磁; 阳台窗磁 takes its place.
    void changeTheLinkageTrigger() {
        PVNewSceneListTVC* list = openSceneList();
        PVNewAddSceneVC* editor = editFirstScene(list, 2);
        QVERIFY(editor);
        QCOMPARE(editor->linkageChooseDeviceLblOutlet()->text(), QStringLiteral("大门门磁探头"));
        editor->liandongDeviceChooseBtnOutlet()->click();
        auto* chooser = f->top<PVNewChooseLinkageSceneAnFangDeviceVC>();
        QVERIFY(chooser);
        QStringList offered;
        for (const PVSHDevice::Ptr& sensor : chooser->linkageSceneGetDeviceArr())
            offered << sensor->dev_name();
        // The scene's own trigger, and the sensors no linkage scene uses yet.
        QCOMPARE(offered, (QStringList{"厨房燃气", "书房红外", "紧急按钮", "后门门磁", "大门门磁", "厨房烟感",
                                       "阳台窗磁", "客厅幕帘"}));
        chooser->didSelectItemAtIndexPath(
            chooser->chooseLinkageDeviceCollectionViewOutlet(),
            IndexPath::forItem(int(offered.indexOf(QStringLiteral("阳台窗磁"))), 0));
        QVERIFY(rightBarButton(chooser));
        rightBarButton(chooser)->click();
        QCOMPARE(f->top<PVNewAddSceneVC>(), editor);
        QCOMPARE(editor->linkageChooseDeviceLblOutlet()->text(), QStringLiteral("阳台窗磁探头"));
        editor->addSceneBtnOutlet()->click();
        QCOMPARE(f->top<PVNewSceneListTVC>(), list);
        QTRY_COMPARE(list->groups().at(2).scene(0)->security_dev_name(), QStringLiteral("阳台窗磁"));
        QTRY_COMPARE(detailLine(list, 2, QStringLiteral("门磁报警")), QStringLiteral("联动探头:阳台窗磁"));
        // The old trigger is free again, the new one taken.
        const QList<QByteArray> sent = f->gateway.commands();
        QVERIFY(std::any_of(sent.cbegin(), sent.cend(), [](const QByteArray& c) {
            return c.contains(R"("MT":"MAL")") && c.contains(R"("OI":"41")");
        }));
    }
};

NW_TEST(DevicesAndScenesDemoTest)
#include "DevicesAndScenesDemoTest.moc"
