#include "SmartHomePageFixture.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "sim/DemoEstate.h"
#include "sim/DemoGatewayHouses.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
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

QStringList names(PVNewSHRoomDeviceListTVC* page) {
    QStringList list;
    for (const PVSHGroup& group : page->groups())
        for (qsizetype i = 0; i < group.count(); ++i)
            list << group.device(i)->dev_name();
    return list;
}
} // namespace

// The device editor and the scene list against the demo house's gateway, as a resident uses them:
// add a lamp to 客厅 and reach its pairing, then switch the timed scene and see the gateway's
// state message.
class DevicesAndScenesDemoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    std::unique_ptr<DemoGatewayHouses> houses;
    QString houseKey;

    template <class Page> Page* top() {
        Page* page = nullptr;
        [&] { QTRY_VERIFY((page = qobject_cast<Page*>(f->nav->topViewController()))); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<Fixture>();
        const auto gateways = DemoGateway::load(DemoEstate::kResourcePath);
        QVERIFY(gateways && !gateways->isEmpty());
        const DemoGateway& demo = gateways->first();
        houseKey = demo.houseKey();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QString::number(demo.houseId()), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QString::number(demo.villageId()), UserDefaultsKeys::ChooseRoomVID);
        houses = std::make_unique<DemoGatewayHouses>(*gateways);
        f->gateway.script().setResponder(
            [this](const QVariantMap& command) { return houses->answer(command); });
        connect(&f->gateway, &GatewayCommandSim::gatewayMessage, this, [](const QByteArray& message) {
            NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kMQTT, {},
                                                      QJsonDocument::fromJson(message).toVariant().toMap());
        });
    }
    void cleanup() {
        f.reset();
        houses.reset();
    }

    void addALampToTheLivingRoom() {
        auto* list = new PVNewSHRoomDeviceListTVC;
        list->setSelectRoomMsg({{"class_id", "3"}, {"class_name", "客厅"}, {"class_type", "0"}});
        f->nav->pushViewController(list, false);
        QCOMPARE(top<PVNewSHRoomDeviceListTVC>(), list);
        QTRY_VERIFY(names(list).contains(QStringLiteral("吸顶灯")));
        QVERIFY(rightBarButton(list));
        rightBarButton(list)->click();
        auto* editor = top<PVNewSHAddDeviceVC>();
        QVERIFY(editor);
        QCOMPARE(editor->title(), QStringLiteral("客厅[添加设备]"));
        editor->deviceNameTextFiledOutelt()->setText(QStringLiteral("台灯"));
        editor->addBtnOutlet()->click();
        auto* pairing = top<PVNewSensorSetCodeVC>();
        QVERIFY(pairing);
        QCOMPARE(pairing->title(), QStringLiteral("台灯"));
        QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("45"));
        QVERIFY(f->hud.statuses.contains(QStringLiteral("添加成功")));
        // Leaving the pairing page comes back to the room's list, which now has the lamp.
        pairing->back(nullptr);
        QCOMPARE(top<PVNewSHRoomDeviceListTVC>(), list);
        QTRY_VERIFY(names(list).contains(QStringLiteral("台灯")));
        QCOMPARE(f->nav->viewControllers().size(), 2);
    }

    void switchTheTimedScene() {
        auto* page = new PVNewSceneListTVC;
        page->setSelectRoomMsg({{"class_id", "1"}, {"class_name", "场景"}, {"class_type", "1"}});
        f->nav->pushViewController(page, false);
        QCOMPARE(top<PVNewSceneListTVC>(), page);
        QTRY_COMPARE(page->groups().size(), 3);
        QWidget* header = page->tableViewOutlet()->headerViewForSection(1);
        QVERIFY(header);
        header->findChild<QPushButton*>("groupHeaderButton")->click();
        QTRY_VERIFY(page->tableViewOutlet()->cellForRowAtIndexPath({1, 0}));
        const PVSHScene::Ptr wakeUp = page->groups().at(1).scene(0);
        QCOMPARE(wakeUp->scene_name(), QStringLiteral("起床"));
        QCOMPARE(wakeUp->scene_status(), QStringLiteral("2"));
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {1, 0});
        QTRY_COMPARE(houses->state(houseKey, QStringLiteral("3")), QStringLiteral("1"));
        QTRY_COMPARE(page->groups().at(1).scene(0)->scene_status(), QStringLiteral("1"));
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("已关闭")));
        auto* row = qobject_cast<RoomContentCell*>(page->tableViewOutlet()->cellForRowAtIndexPath({1, 0}));
        QVERIFY(row);
        QCOMPARE(row->iconName(), QStringLiteral("SH_showDefineTimeScene_1_off.png"));
        // And on again.
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {1, 0});
        QTRY_COMPARE(page->groups().at(1).scene(0)->scene_status(), QStringLiteral("2"));
    }
};

NW_TEST(DevicesAndScenesDemoTest)
#include "DevicesAndScenesDemoTest.moc"
