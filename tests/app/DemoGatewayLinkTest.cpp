#include "LaunchFixture.h"
#include "gateway/PVSHAPHelper.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/Sandbox.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace LaunchTest;

namespace {
const QString kDemoAlarm = QStringLiteral("厨房烟感报警，请及时处理");
} // namespace

// End to end against the sandbox: demo logs in from the login page on the home Wi-Fi; the cloud
// knows the house's gateway, the gateway answers the probe, the link ends on the home network,
// and the alarm the gateway then broadcasts is stored, listed, counted and shown.
class DemoGatewayLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // At the real rate: the probe waits its 1.5 s on a loaded machine too, and the banner stays
        // its 6.2 s.
        Timer::setRate(1);
    }

    void demoLogsInAndHearsTheGateway() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        auto* login = qobject_cast<NavigationController*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("LoginNavi")));
        QVERIFY(login);
        delegate->tabbarVC()->presentViewController(login, false);
        QWidget* page = login->topViewController()->view();
        page->findChild<QLineEdit*>("userNameTfd")->setText(QStringLiteral("demo"));
        page->findChild<QLineEdit*>("pwdTfd")->setText(QStringLiteral("123456"));
        ShellTest::tapInWindow(page->findChild<QPushButton*>("loginBtn"));

        QTRY_VERIFY_WITH_TIMEOUT(sandbox.gatewayUdp()->discoveries().size() >= 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(delegate->serverOrWifi(), QStringLiteral("wifi"), 10000);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist),
                 QStringLiteral("1"));
        QCOMPARE(PVSHAPHelper::getHost(), QStringLiteral("127.0.0.1"));

        QTRY_COMPARE_WITH_TIMEOUT(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size(), 1, 15000);
        const QVariantMap alarm = PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).first();
        QCOMPARE(alarm.value("alarmDevId"), QVariant("42"));
        QCOMPARE(alarm.value("alarmDevName"), QVariant("厨房烟感"));
        QCOMPARE(alarm.value("alarmRoomId"), QVariant("栖木花园"));
        QCOMPARE(delegate->getFirstPsgeNotificationMsg().value_or(QVariantList()),
                 (QVariantList{QVariantMap{{"msg", kDemoAlarm}, {"type", "9"}}}));
        QVERIFY(UserDefaults::standardUserDefaults()->integerForKey(UserDefaultsKeys::UnReadMsgNum) >= 1);
        const QList<QLabel*> banners = delegate->window()->findChildren<QLabel*>("topBannerLabel");
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners.first()->text(), kDemoAlarm);
    }
};

NW_TEST(DemoGatewayLinkTest)
#include "DemoGatewayLinkTest.moc"
