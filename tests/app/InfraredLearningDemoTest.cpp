#include "LaunchFixture.h"
#include "account/HudRecorder.h"
#include "gateway/PVAPTypeTester.h"
#include "gateway/PVSHAPHelper.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/LongPressGestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayHouses.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/devices/PVNewAirConditionVC.h"
#include "smarthome/devices/PVNewSensorSetCodeSecondVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "support/TestSupport.h"
#include "ui/PVEnlargeTouchArea.h"

#include <QPushButton>
#include <QTest>

using namespace LaunchTest;

// End to end over the real link: the demo house's gateway on the command port, its broadcasts to
// the app's listener. The bedroom's air conditioner is not paired: a key tap learns the key
// (pairing page, second step, the gateway's "CRE" broadcast), back on the panel the key is sent,
// and a long press clears it again.
class InfraredLearningDemoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void learnAKeyAndSendIt() {
        storeUser();
        AppDelegate* delegate = launch();
        QVERIFY(broadcastListenerBound(delegate));
        QTRY_VERIFY(!delegate->launchImaView());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The launch's link choice is over (its probe for the gateway at home has ended) before the
        // test puts the link on the home network.
        QVERIFY(TestSupport::waitForTimers(PVAPTypeTester::sharedInstance()));

        const auto gateways = DemoGateway::load(DemoEstate::kResourcePath);
        QVERIFY(gateways && !gateways->isEmpty());
        const DemoGateway& demo = gateways->first();
        DemoGatewayHouses houses(*gateways);
        GatewayCommandSim commands;
        QVERIFY(commands.listen());
        commands.script().setResponder(
            [&houses](const QVariantMap& command) { return houses.answer(command); });
        GatewayUdpSim broadcasts;
        broadcasts.setBroadcastPort(delegate->broadcastListener()->udpSocket()->localPort());
        connect(&commands, &GatewayCommandSim::gatewayMessage, &broadcasts,
                [&broadcasts](const QByteArray& message) { broadcasts.broadcast(message); });
        EndpointTable::setPort(EndpointTable::Port::GatewayCommand, commands.port());
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QString::number(demo.houseId()), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QString::number(demo.villageId()), UserDefaultsKeys::ChooseRoomVID);
        defaults->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        delegate->setServerOrWifi(PVAppDelegate::kLinkWifi);
        PVSHAPHelper::saveHost(QStringLiteral("127.0.0.1"));

        // The room device list opens the unpaired air conditioner with the flag "0".
        auto* panel = new PVNewAirConditionVC;
        auto record = std::make_shared<PVSHDevice>();
        record->setDev_id(QStringLiteral("24"));
        record->setDev_name(QStringLiteral("卧室空调"));
        record->setContrl_type(QStringLiteral("2"));
        record->setDev_type(QStringLiteral("0"));
        panel->setSelectDev(record);
        panel->setIsDuimaFlag(QStringLiteral("0"));
        MLNavigationController* nav = selectedNav(delegate);
        QVERIFY(nav);
        nav->pushViewController(panel, false);
        QVERIFY(!houses.isPaired(demo.houseKey(), "24"));

        QTest::mouseClick(panel->keyButton(40), Qt::LeftButton);
        PVNewSensorSetCodeVC* pairing = nullptr;
        QTRY_VERIFY((pairing = qobject_cast<PVNewSensorSetCodeVC*>(nav->topViewController())));
        QTest::mouseClick(pairing->addBtnOutlet(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PVNewSensorSetCodeSecondVC*>(nav->topViewController()));
        // The gateway's report comes as a broadcast a few seconds later; the panel is back, paired.
        QTRY_COMPARE_WITH_TIMEOUT(nav->topViewController(), panel, 10000);
        QCOMPARE(panel->isDuimaFlag(), QStringLiteral("1"));
        QVERIFY(houses.hasLearnt(demo.houseKey(), "24", "40"));

        commands.clearCommands();
        QTRY_VERIFY(!ProgressHUD::isVisible());
        HudRecorder hud; // what the indicator shows, also briefly
        QTest::mouseClick(panel->keyButton(40), Qt::LeftButton);
        QVERIFY(commands.waitForCommands(1));
        QCOMPARE(GatewayScript::decode(commands.commands().first())->value("HN").toString(),
                 QStringLiteral("40"));
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("操作成功")), qPrintable(hud.statuses.join(u'|')));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Success);

        // A long press clears the key.
        QTest::mousePress(panel->keyButton(40), Qt::LeftButton, {}, QPoint(10, 10));
        // Held until the key's long press has counted its 0.8 s.
        auto* longPress = panel->keyButton(40)->findChild<LongPressGestureRecognizer*>();
        QVERIFY(longPress);
        QVERIFY(TestSupport::waitForTimers(longPress));
        QCOMPARE(longPress->state(), GestureRecognizer::Began);
        QTest::mouseRelease(panel->keyButton(40), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("清码")));
        QTRY_VERIFY(!houses.hasLearnt(demo.houseKey(), "24", "40"));
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("清码成功")), qPrintable(hud.statuses.join(u'|')));
    }
};

NW_TEST(InfraredLearningDemoTest)
#include "InfraredLearningDemoTest.moc"
