#include "DevicePageFixture.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "smarthome/devices/PVNewAnFangDeviceListVC.h"
#include "smarthome/devices/PVNewSHAddAnFangDeviceVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/DemoHouseFixture.h"
#include "support/WayBack.h"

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
    std::unique_ptr<DemoHouseFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<DemoHouseFixture>(); }
    void cleanup() { f.reset(); }

    // After the gateway took the new sensor, the editor is one that changes that sensor, whichever
    // way the resident comes back to it (the pairing page dragged away, or a page over it popped):
    // "保存" sends MDD, and the gateway lists the sensor once.
    void noRoadBackAddsTheSensorAgain_data() {
        QTest::addColumn<bool>("dragged");
        QTest::newRow("the pairing page dragged away") << true;
        QTest::newRow("the pairing page popped") << false;
    }
    void noRoadBackAddsTheSensorAgain() {
        QFETCH(bool, dragged);
        f->nav->setCanDragBack(true);
        auto* list = new PVNewAnFangDeviceListVC;
        list->setSelectRoomMsg({{"class_id", "2"}, {"class_name", "安防"}, {"class_type", "2"}});
        f->nav->pushViewController(list, false);
        QTRY_COMPARE(list->groups().size(), 2);
        qobject_cast<QPushButton*>(list->navigationItem()->rightBarButtonItem()->customView())->click();
        auto* editor = f->top<PVNewSHAddAnFangDeviceVC>();
        editor->deviceNameTextFiledOutlet()->setText(QStringLiteral("后窗"));
        editor->didSelectRow(editor->chooseDevicePickerViewOutlet(), 5, 0);
        editor->addBtnOutlet()->click();
        auto* pairing = f->top<PVNewSensorSetCodeVC>();
        QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("45"));

        if (dragged)
            TestSupport::dragBack(f->nav);
        else
            f->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(f->nav->topViewController() != pairing);
        QVERIFY(TestSupport::waitUntilStill(f->nav->topViewController()->view()));
        // The drag leaves the resident on the editor, or where the pairing page's own back leads.
        if (auto* back = qobject_cast<PVNewSHAddAnFangDeviceVC*>(f->nav->topViewController())) {
            QCOMPARE(back, editor);
            QCOMPARE(editor->title(), QStringLiteral("后窗[修改]"));
            QVERIFY(!editor->chooseDeviceTypeBtnOutlet()->isEnabled());
            editor->addBtnOutlet()->click();
            // Still not paired: the pairing page opens again, for the same sensor.
            QCOMPARE(f->top<PVNewSensorSetCodeVC>()->deviceMsg()->dev_id(), QStringLiteral("45"));
            QCOMPARE(f->commands().last().value("MT"), QVariant("MDD"));
            QCOMPARE(f->commands().last().value("DI"), QVariant("45"));
        } else {
            QVERIFY(dragged);
            QCOMPARE(f->nav->topViewController(), list);
        }
        int adds = 0;
        for (const QVariantMap& command : f->commands())
            adds += command.value("MT") == QLatin1String("ADD") ? 1 : 0;
        QCOMPARE(adds, 1);
        const std::optional<GatewayAnswer> sensors =
            f->houses->answer({{"MT", "LCD"}, {"UI", f->houseKey}, {"RI", "2"}, {"UF", "0"}});
        QVERIFY(sensors);
        int listed = 0;
        for (const QVariant& sensor : QJsonDocument::fromJson(sensors->bytes)
                                          .toVariant()
                                          .toMap()
                                          .value("DA")
                                          .toMap()
                                          .value("DL")
                                          .toList())
            listed += sensor.toMap().value("DN") == QStringLiteral("后窗") ? 1 : 0;
        QCOMPARE(listed, 1);
    }

    // The gateway adds the sensor but its answer does not reach the editor (its wait cancelled, or
    // no answer in time): the editor reads the security room again, finds the sensor under the name
    // sent and goes on to pairing with the gateway's id, as a success would; a second 保存 tapped
    // at once adds nothing and is told no "设备名称已存在". When that first read gets no answer,
    // the save stays in doubt: the next 保存 reads again and goes on to pairing, adding nothing.
    void unansweredAddGoesOnToPairing_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("readFails");
        QTest::newRow("its wait cancelled") << true << false;
        QTest::newRow("no answer in time") << false << false;
        QTest::newRow("its wait cancelled, its read unanswered") << true << true;
        QTest::newRow("no answer in time, its read unanswered") << false << true;
    }
    void unansweredAddGoesOnToPairing() {
        QFETCH(bool, cancelled);
        QFETCH(bool, readFails);
        int readsAfterAdd = -1; // the security room read since the ADD went; -1: none went yet
        f->gateway.script().setResponder([this, cancelled, readFails, &readsAfterAdd](const QVariantMap& command) {
            std::optional<GatewayAnswer> answer = f->houses->answer(command);
            const QString type = command.value("MT").toString();
            // Done, and answered later than the wait lasts, or never.
            if (answer && type == QLatin1String("ADD")) {
                readsAfterAdd = 0;
                return std::optional(cancelled ? answer->late(60) : GatewayAnswer::silent());
            }
            // The first read of the room after it gets no answer.
            if (type == QLatin1String("LCD") && readsAfterAdd >= 0 && readsAfterAdd++ == 0 && readFails)
                return std::optional(GatewayAnswer::silent());
            return answer;
        });
        auto* list = new PVNewAnFangDeviceListVC;
        list->setSelectRoomMsg({{"class_id", "2"}, {"class_name", "安防"}, {"class_type", "2"}});
        f->nav->pushViewController(list, false);
        QTRY_COMPARE(list->groups().size(), 2);
        qobject_cast<QPushButton*>(list->navigationItem()->rightBarButtonItem()->customView())->click();
        auto* editor = f->top<PVNewSHAddAnFangDeviceVC>();
        editor->deviceNameTextFiledOutlet()->setText(QStringLiteral("后窗"));
        editor->didSelectRow(editor->chooseDevicePickerViewOutlet(), 5, 0);
        editor->addBtnOutlet()->click();
        QTRY_VERIFY(!f->houses->state(f->houseKey, QStringLiteral("45")).isEmpty());
        if (cancelled) QVERIFY(ProgressHUD::pressCancel());
        if (readFails) {
            // The read went unanswered: the editor stays, the sensor unknown to it.
            QTRY_COMPARE(readsAfterAdd, 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(f->nav->topViewController(), static_cast<ViewController*>(editor));
        }
        editor->addBtnOutlet()->click();
        PVNewSensorSetCodeVC* pairing = nullptr;
        QTRY_VERIFY((pairing = qobject_cast<PVNewSensorSetCodeVC*>(f->nav->topViewController())));
        QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("45"));
        QCOMPARE(pairing->deviceMsg()->dev_name(), QStringLiteral("后窗"));
        int adds = 0;
        for (const QVariantMap& command : f->commands())
            adds += command.value("MT") == QLatin1String("ADD") ? 1 : 0;
        QCOMPARE(adds, 1);
        QVERIFY(!f->hud.statuses.contains(QStringLiteral("设备名称已存在")));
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
        auto* editor = f->top<PVNewSHAddAnFangDeviceVC>();
        editor->deviceNameTextFiledOutlet()->setText(QStringLiteral("后窗"));
        editor->didSelectRow(editor->chooseDevicePickerViewOutlet(), 5, 0);
        editor->baojin20sBtnOutlet()->click();
        editor->addBtnOutlet()->click();
        auto* pairing = f->top<PVNewSensorSetCodeVC>();
        QCOMPARE(pairing->deviceMsg()->dev_id(), QStringLiteral("45"));
        QVERIFY(f->hud.statuses.contains(QStringLiteral("添加成功")));

        // The gateway takes the pairing and reports it; the second step goes back to the list.
        pairing->sureBtnOutlet()->click();
        QTRY_VERIFY_WITH_TIMEOUT(f->nav->topViewController() == list, 10000);
        QTRY_VERIFY(named(list, QStringLiteral("后窗")));
        const PVSHDevice::Ptr added = named(list, QStringLiteral("后窗"));
        QCOMPARE(added->dev_mac(), QStringLiteral("1"));
        QCOMPARE(added->other2(), QStringLiteral("20"));
        QVERIFY(f->houses->isPaired(f->houseKey, QStringLiteral("45")));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // A tap arms it; the gateway's state message turns its row.
        const int section = 0;
        int row = -1;
        for (int r = 0; r < list->tableViewOutlet()->numberOfRowsInSection(section); ++r)
            if (list->deviceAt({section, r}) == added) row = r;
        QVERIFY(row >= 0);
        list->didSelectRowAtIndexPath(list->tableViewOutlet(), {section, row});
        QTRY_COMPARE(f->houses->state(f->houseKey, QStringLiteral("45")), QStringLiteral("2"));
        QTRY_COMPARE(added->dev_status(), QStringLiteral("2"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }
};

NW_TEST(SensorsDemoTest)
#include "SensorsDemoTest.moc"
