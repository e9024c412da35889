#include "LaunchFixture.h"
#include "mall/home/LSViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/services/PushClient.h"
#include "platform/ui/navigation/NavigationController.h"
#include "shell/PVFirstViewController.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/pages/SmartHomePageFixture.h"
#include "support/TestSupport.h"
#include "ui/CycleNotificationView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace LaunchTest;

namespace {
using SmartHomePageTest::kHouseKey;

const QString kGuideTimeAlarm = QStringLiteral("厨房烟感报警，请及时处理");

LSViewController* launchedHomePage(AppDelegate* delegate) {
    auto* tab = qobject_cast<NavigationController*>(delegate->tabbarVC()->viewControllers().value(0));
    return tab ? qobject_cast<LSViewController*>(tab->viewControllers().value(0)) : nullptr;
}
} // namespace

// The first start of a version: the guide pages show over the home tab, and what happens meanwhile
// reaches the home tab all the same.
class FirstLaunchNoticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        storeUser();
    }

    // A gateway alarm that comes while the guide shows goes into the message list; once the guide
    // is closed the home tab's notice line shows it, without a relaunch.
    void alarmDuringTheGuideShowsAfterIt() {
        setAppVersion(QStringLiteral("3.1.0")); // a version whose guide was not seen
        AppDelegate* delegate = launch({}, true, false);
        QVERIFY(broadcastListenerBound(delegate));
        LSViewController* home = launchedHomePage(delegate);
        QVERIFY(home);
        QTRY_VERIFY(qobject_cast<PVFirstViewController*>(home->presentedViewController()));
        auto* guide = qobject_cast<PVFirstViewController*>(home->presentedViewController());

        GatewayUdpSim gateway;
        gateway.setBroadcastPort(delegate->broadcastListener()->udpSocket()->localPort());
        QVERIFY(gateway.broadcast(GatewayUdpSim::alarm("BCM", kHouseKey, "2024-06-01 08:30:00",
                                                       QStringLiteral("a===b===17===Smoke===6===30"),
                                                       kGuideTimeAlarm)));
        const QVariantList listed{QVariantMap{{"msg", kGuideTimeAlarm}, {"type", "9"}}};
        QTRY_COMPARE(delegate->getFirstPsgeNotificationMsg().value_or(QVariantList()), listed);

        QTest::mouseClick(guide->gotoMainViewBtn(), Qt::LeftButton);
        QTRY_VERIFY(!home->presentedViewController());
        CycleNotificationView* line = home->nitifiCenterView();
        QTRY_COMPARE(line->height(), 36);
        QVERIFY(line->firstLabel());
        QCOMPARE(line->firstLabel()->text(), kGuideTimeAlarm);
    }

    // A message opened while the guide shows goes onto the home tab under the guide; once the
    // guide is closed its page shows with the bottom bar away, as when it opens over the home tab.
    void messageOpenedDuringTheGuideShowsWithoutTheBar() {
        setAppVersion(QStringLiteral("3.1.0"));
        AppDelegate* delegate = launch({}, true, false);
        LSViewController* home = launchedHomePage(delegate);
        QVERIFY(home);
        QTRY_VERIFY(qobject_cast<PVFirstViewController*>(home->presentedViewController()));
        auto* guide = qobject_cast<PVFirstViewController*>(home->presentedViewController());
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        QTRY_VERIFY(PushClient::shared()->canReceive());

        UIApplication::shared()->transitionTo(UIApplication::State::Background);
        const QVariantMap repair{{"type", "2"}, {"aps", QVariantMap{{"alert", "报修已受理"}}}};
        QVERIFY(PushClient::shared()->deliver(repair, PushClient::Delivery::Background));
        NavigationController* tab = home->navigationController();
        QTRY_COMPARE(tab->viewControllers().size(), 2);
        ViewController* repairs = tab->topViewController();
        QCOMPARE(describePage(repairs), QStringLiteral("PVRepairVC"));
        QCOMPARE(home->presentedViewController(), guide);

        QTest::mouseClick(guide->gotoMainViewBtn(), Qt::LeftButton);
        QTRY_VERIFY(!home->presentedViewController());
        QTRY_VERIFY(repairs->view()->isVisible());
        QTRY_VERIFY(bottomBarAway(delegate));
    }
};

NW_TEST(FirstLaunchNoticeTest)
#include "FirstLaunchNoticeTest.moc"
