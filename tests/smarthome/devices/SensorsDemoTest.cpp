#include "DevicePageFixture.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayHouses.h"
#include "smarthome/devices/PVNewAnFangDeviceListVC.h"
#include "smarthome/devices/PVNewSHAddAnFangDeviceVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"

#include <QLineEdit>

using namespace DevicePageTest;

namespace {
PVSHDevice::Ptr named(PVNewAnFangDeviceListVC* list, const QString& name) {
    for (const PVSHDevice::Ptr& sensor : list->devices())
        if (sensor->dev_name() == name) return sensor;
    return nullptr;
}
} // namespace

// The sensor pages against the demo house's gateway over the real link, as a resident uses them:
// the house's sensors in their zones, then a new window sensor added, paired and armed.
class SensorsDemoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    std::unique_ptr<DemoGatewayHouses> houses;
    QString houseKey;

    template <class Page> Page* top() {
        Page* page = nullptr;
        [&] { QTRY_VERIFY((page = qobject_cast<Page*>(f->nav->topViewController()))); }();
        // A person acts on a page once it has come to rest.
        [&] { QVERIFY(TestSupport::waitUntilStill(page->view())); }();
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

    void addPairAndArmASensor() {
        auto* list = new PVNewAnFangDeviceListVC;
        list->setSelectRoomMsg({{"class_id", "2"}, {"class_name", "安防"}, {"class_type", "2"}});
        f->nav->pushViewController(list, false);
        QTRY_COMPARE(list->groups().size(), 2);
        QCOMPARE(list->groups().at(0).groupName(), QStringLiteral("非永久防区"));
        QVERIFY(named(list, QStringLiteral("大门门磁")) && named(list, QStringLiteral("阳台窗磁")));
        QCOMPARE(named(list, QStringLiteral("后门门磁"))->dev_mac(), QStringLiteral("0"));

        qobject_cast<QPushButton*>(list->navigationItem()->rightBarButtonItem()->customView())->click();
        auto* editor = top<PVNewSHAddAnFangDeviceVC>();
        editor->deviceNameTextFiledOutlet()->setText(QStringLiteral("后窗"));
        editor->didSelectRow(editor->chooseDevicePickerViewOutlet(), 5, 0);
        editor->baojin20sBtnOutlet()->click();
        editor->addBtnOutlet()->click();
        auto* pairing = top<PVNewSensorSetCodeVC>();
        QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("45"));
        QVERIFY(f->hud.statuses.contains(QStringLiteral("添加成功")));

        // The gateway takes the pairing and reports it; the second step goes back to the list.
        pairing->sureBtnOutlet()->click();
        QTRY_VERIFY_WITH_TIMEOUT(f->nav->topViewController() == list, 10000);
        QTRY_VERIFY(named(list, QStringLiteral("后窗")));
        const PVSHDevice::Ptr added = named(list, QStringLiteral("后窗"));
        QCOMPARE(added->dev_mac(), QStringLiteral("1"));
        QCOMPARE(added->other2(), QStringLiteral("20"));
        QVERIFY(houses->isPaired(houseKey, QStringLiteral("45")));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // A tap arms it; the gateway's state message turns its row.
        const int section = 0;
        int row = -1;
        for (int r = 0; r < list->tableViewOutlet()->numberOfRowsInSection(section); ++r)
            if (list->deviceAt({section, r}) == added) row = r;
        QVERIFY(row >= 0);
        list->didSelectRowAtIndexPath(list->tableViewOutlet(), {section, row});
        QTRY_COMPARE(houses->state(houseKey, QStringLiteral("45")), QStringLiteral("2"));
        QTRY_COMPARE(added->dev_status(), QStringLiteral("2"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }
};

NW_TEST(SensorsDemoTest)
#include "SensorsDemoTest.moc"
