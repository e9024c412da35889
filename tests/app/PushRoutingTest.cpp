#include "LaunchFixture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/PushClient.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "property/PVGongGaoViewController.h"
#include "property/PVKQWebViewController.h"
#include "shell/TopBanner.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace LaunchTest;

namespace {
QVariantMap pushMessage(const QVariant& type, const QString& alert = QStringLiteral("3栋门口有快递")) {
    QVariantMap payload{{"aps", QVariantMap{{"alert", alert}, {"badge", 3}}}};
    if (type.isValid()) payload.insert("type", type);
    return payload;
}

// Calls `moved` after each move of the widget.
class OnMove final : public QObject {
public:
    OnMove(QWidget* widget, std::function<void()> moved)
        : m_moved(std::move(moved)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move) m_moved();
        return false;
    }

private:
    std::function<void()> m_moved;
};

QVariantList storedList() {
    return PropertyList::readFile(AppDelegate::messageListFilePath()).toList();
}
} // namespace

class PushRoutingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_delegate = launch();
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        QTRY_VERIFY(!m_delegate->launchImaView());
        QTRY_VERIFY(PushClient::shared()->canReceive());
        m_home = selectedNav(m_delegate);
        QVERIFY(m_home);
    }

    // In front every message counts as unread; the listed kinds go into the message list file
    // with "SCROLLDISPLAY", and only a device alarm shows the banner.
    void messageInFront_data() {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("listedAs"); // empty: not listed
        QTest::addColumn<bool>("banner");
        for (const char* kind : {"0", "1", "2", "3", "4", "8", "10"})
            QTest::newRow(kind) << QVariant(kind) << kind << false;
        QTest::newRow("9, device alarm") << QVariant("9") << "9" << true;
        QTest::newRow("10 as a number") << QVariant(10) << "10" << false;
        QTest::newRow("9 as a number") << QVariant(9) << "9" << true;
        QTest::newRow("unknown kind") << QVariant("7") << "" << false;
        QTest::newRow("no type") << QVariant() << "" << false;
    }
    void messageInFront() {
        QFETCH(QVariant, type);
        QFETCH(QString, listedAs);
        QFETCH(bool, banner);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("4"), UserDefaultsKeys::UnReadMsgNum);
        const QVariantMap earlier{{"msg", "水费已出账"}, {"type", "8"}};
        QVERIFY(m_delegate->writeFirstPageMsg({earlier}));
        LocalNotification pending;
        pending.fireDate = QDateTime::currentDateTime().addDays(1);
        LocalNotificationCenter::shared()->scheduleLocalNotification(pending);
        PostedNames posted({"SCROLLDISPLAY"});

        const QVariantMap payload = pushMessage(type);
        const TestSupport::NewTimers started(m_delegate);
        QVERIFY(PushClient::shared()->deliver(payload, PushClient::Delivery::Foreground));
        QTRY_COMPARE(PushClient::shared()->presentationAnswers().size(), 1);

        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("5"));
        QVariantList expected{earlier};
        if (!listedAs.isEmpty()) expected << QVariantMap{{"msg", "3栋门口有快递"}, {"type", listedAs}};
        QCOMPARE(storedList(), expected);
        QCOMPARE(posted.count("SCROLLDISPLAY"), listedAs.isEmpty() ? 0 : 1);
        QCOMPARE(m_delegate->window()->findChildren<QWidget*>("topBanner").size(), banner ? 1 : 0);
        // Shown as the OS would, handed to the push service, nothing opened.
        QCOMPARE(PushClient::shared()->presentationAnswers().first(),
                 UIApplication::NotificationTypeAlert | UIApplication::NotificationTypeBadge |
                     UIApplication::NotificationTypeSound);
        QCOMPARE(PushClient::shared()->handledRemoteNotifications(), QList<QVariantMap>{payload});
        QVERIFY(started.waitUntilDone()); // whatever the message set going has run
        QCOMPARE(m_home->viewControllers().size(), 1);
        // Then the icon is clear and no local notification waits.
        QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), 0);
        QVERIFY(LocalNotificationCenter::shared()->scheduledLocalNotifications().isEmpty());
    }

    void firstMessageCreatesTheFile_data() {
        QTest::addColumn<QByteArray>("before"); // the file's bytes; empty: no file
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("not a list") << PropertyList::toXml(QVariantMap{{"msg", "x"}});
        QTest::newRow("not a property list") << QByteArray("garbage\x01\x02");
    }
    void firstMessageCreatesTheFile() {
        QFETCH(QByteArray, before);
        if (!before.isEmpty()) {
            QFile file(AppDelegate::messageListFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        QVERIFY(!m_delegate->getFirstPsgeNotificationMsg().has_value());
        m_delegate->pushRouter()->networkDidReceiveMessageSelf(
            pushMessage("2", QStringLiteral("报修已受理")));
        QCOMPARE(storedList(), (QVariantList{QVariantMap{{"msg", "报修已受理"}, {"type", "2"}}}));
        QCOMPARE(m_delegate->getFirstPsgeNotificationMsg().value_or(QVariantList()).size(), 1);
    }

    // A message tapped in the background opens its page on the selected tab after 0.2 s + 0.15 s,
    // with the bottom bar hidden; an unknown kind opens nothing. It is not counted in front.
    void messageFromTheBackground_data() {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("page"); // empty: nothing opens
        QTest::newRow("0 notices") << QVariant("0") << "list 0";
        QTest::newRow("1 poll") << QVariant("1") << "PVAdviceVC";
        QTest::newRow("2 repair") << QVariant("2") << "PVRepairVC";
        QTest::newRow("3 complaint") << QVariant("3") << "PVComplaintViewController";
        QTest::newRow("4 feedback") << QVariant("4") << "PVFeedbackListViewController";
        QTest::newRow("8 system") << QVariant("8") << "list 1";
        QTest::newRow("9 alarm") << QVariant("9") << "list 2";
        QTest::newRow("10 mall") << QVariant("10") << "LSMyMessageViewController";
        QTest::newRow("10 as a number") << QVariant(10) << "LSMyMessageViewController";
        QTest::newRow("unknown") << QVariant("5") << "";
        QTest::newRow("no type") << QVariant() << "";
    }
    void messageFromTheBackground() {
        QFETCH(QVariant, type);
        QFETCH(QString, page);
        UIApplication::shared()->transitionTo(UIApplication::State::Background);
        const TestSupport::NewTimers started(m_delegate);
        QVERIFY(PushClient::shared()->deliver(pushMessage(type), PushClient::Delivery::Background));
        QTRY_COMPARE(PushClient::shared()->responseCompletions(), 1);
        QCOMPARE(m_home->viewControllers().size(), 1); // not before 0.35 s

        if (page.isEmpty()) {
            QVERIFY(started.waitUntilDone()); // the delays the tap set going have run
            QCOMPARE(m_home->viewControllers().size(), 1);
        } else {
            QTRY_COMPARE(m_home->viewControllers().size(), 2);
            QCOMPARE(describePage(m_home->topViewController()), page);
            QVERIFY(m_home->topViewController()->hidesBottomBarWhenPushed());
        }
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::IsPushFromBackground), QStringLiteral("1"));
        QVERIFY(!defaults->objectForKey(UserDefaultsKeys::IsPushFromActive).isValid());
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QString());
        QVERIFY(!m_delegate->getFirstPsgeNotificationMsg().has_value());
        QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), 0);
    }

    // A page that is open on the stack already is not opened again. The three message lists are
    // one class: a device alarm still opens while the notice list is open.
    void pageOpenAlreadyIsNotOpenedAgain_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("opens");
        QTest::newRow("alarm over the alarm list") << "list 2"
                                                   << "9" << false;
        QTest::newRow("alarm over the notice list") << "list 0"
                                                    << "9" << true;
        QTest::newRow("notice over the system list") << "list 1"
                                                     << "0" << true;
        QTest::newRow("system over the system list") << "list 1"
                                                     << "8" << false;
        QTest::newRow("repair over the repair list") << "RepairVC"
                                                     << "2" << false;
        QTest::newRow("repair over the polls") << "AdviceVC"
                                               << "2" << true;
        QTest::newRow("alarm over a web page") << "web"
                                               << "9" << true;
    }
    void pageOpenAlreadyIsNotOpenedAgain() {
        QFETCH(QString, open);
        QFETCH(QString, type);
        QFETCH(bool, opens);
        ViewController* first = nullptr;
        if (open.startsWith("list ")) {
            auto* list = new PVGongGaoViewController;
            list->setTypeNum(open.mid(5));
            first = list;
        } else if (open == "web") {
            first = new PVKQWebViewController;
        } else {
            first = Storyboard::instantiate("MainStoryboard", open);
        }
        m_home->pushViewController(first, false);
        auto* deeper = new ViewController; // the open page need not be on top
        m_home->pushViewController(deeper, false);

        UIApplication::shared()->transitionTo(UIApplication::State::Background);
        const TestSupport::NewTimers started(m_delegate);
        m_delegate->pushRouter()->pushCancle(pushMessage(type));
        if (opens) {
            QTRY_COMPARE(m_home->viewControllers().size(), 4);
            QVERIFY(m_home->topViewController() != deeper);
        } else {
            QVERIFY(started.waitUntilDone());
            QCOMPARE(m_home->viewControllers().size(), 3);
            QCOMPARE(m_home->topViewController(), deeper);
        }
    }

    // While the Wi-Fi open-door page holds the window, no message page and no web page opens.
    void nothingOpensWithoutTheTabBar() {
        LSTabBarViewController* tabs = m_delegate->tabbarVC();
        QObject keeper; // the tab bar is kept aside while the other page holds the window
        tabs->setParent(&keeper);
        m_delegate->window()->setRootViewController(m_delegate->doorHandlers()->wifiOpenDoor());
        UIApplication::shared()->transitionTo(UIApplication::State::Background);
        const TestSupport::NewTimers started(m_delegate);
        m_delegate->pushRouter()->pushCancle(pushMessage("9"));
        NotificationCenter::defaultCenter()->post("pushWeb", {}, {{"url", "https://example.com/coupon"}});
        QVERIFY(started.waitUntilDone());
        QCOMPARE(m_delegate->window()->rootViewController(), m_delegate->doorHandlers()->wifiOpenDoor());
        for (ViewController* tab : tabs->viewControllers())
            QCOMPARE(qobject_cast<NavigationController*>(tab)->viewControllers().size(), 1);
    }

    // A message whose text XML cannot carry as it is goes into the list file exactly and leaves it
    // readable; the unread total stops at its maximum instead of wrapping negative.
    void oddMessageKeepsTheListAndTheCount() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        const QString max = QString::number(std::numeric_limits<qint64>::max());
        defaults->setObject(max, UserDefaultsKeys::UnReadMsgNum);
        const QVariantMap earlier{{"msg", "水费已出账"}, {"type", "8"}};
        QVERIFY(m_delegate->writeFirstPageMsg({earlier}));
        const QString odd = QStringLiteral("门磁\r报警") + QChar(0xD800) + QChar(0x01) + QChar(0xFFFF);
        QVERIFY(PushClient::shared()->deliver(pushMessage("9", odd), PushClient::Delivery::Foreground));
        QTRY_COMPARE(PushClient::shared()->presentationAnswers().size(), 1);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), max);
        QCOMPARE(storedList(), (QVariantList{earlier, QVariantMap{{"msg", odd}, {"type", "9"}}}));
    }

    void pushWebOpensTheWebPage_data() {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("address");
        QTest::newRow("with url") << QVariantMap{{"url", "https://shop.example.com/c/9"}}
                                  << "https://shop.example.com/c/9";
        QTest::newRow("without url") << QVariantMap{{"title", "券"}} << "";
        QTest::newRow("address that looks like HTML")
            << QVariantMap{{"url", "https://x.example/<b>a</b>?q=1&r=<i>"}}
            << "https://x.example/<b>a</b>?q=1&r=<i>";
    }
    void pushWebOpensTheWebPage() {
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, address);
        // Offline, so that the page's web view sends nothing off this machine.
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        NotificationCenter::defaultCenter()->post("pushWeb", {}, userInfo);
        QCOMPARE(m_home->viewControllers().size(), 2);
        auto* web = qobject_cast<PVKQWebViewController*>(m_home->topViewController());
        QVERIFY(web);
        QCOMPARE(web->urlSt(), address);
        web->view(); // the address is loaded as it came
        QVERIFY(web->webView());
        QCOMPARE(web->webView()->url(), QUrl(address));
    }

    // The banner slides down to the top of the screen in 0.2 s, stays, slides back up in 4 s
    // and goes.
    void bannerSlidesInAndGoes() {
        m_delegate->pushNotificationFromTop(QStringLiteral("客厅烟雾报警"));
        const QList<QWidget*> banners = m_delegate->window()->findChildren<QWidget*>("topBanner");
        QCOMPARE(banners.size(), 1);
        QWidget* banner = banners.first();
        const int width = Screen::width();
        QCOMPARE(banner->geometry(), QRect(0, -20, width, 20));
        auto* label = banner->findChild<QLabel*>("topBannerLabel");
        QCOMPARE(label->text(), QStringLiteral("客厅烟雾报警"));
        QCOMPARE(label->textFormat(), Qt::PlainText); // a push message's text is never taken for HTML
        QCOMPARE(label->geometry(), QRect(0, 0, width, 20));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QTRY_COMPARE(banner->geometry(), QRect(0, 0, width, 20));
        QVERIFY(m_delegate->window()->overlays().contains(banner));
        QTRY_COMPARE_WITH_TIMEOUT(m_delegate->window()->findChildren<QWidget*>("topBanner").size(), 0,
                                  Timer::milliseconds(2.0 + 4.0) + 2000);
    }

    // A second alarm takes the place of the first in the one banner and is shown for the whole
    // stay; one that comes while the banner slides up brings it back down.
    void laterAlarmTakesTheBanner() {
        const int width = Screen::width();
        const QRect shown(0, 0, width, 20);
        m_delegate->pushNotificationFromTop(QStringLiteral("客厅烟雾报警"));
        auto* banner = qobject_cast<TopBanner*>(m_delegate->window()->findChild<QWidget*>("topBanner"));
        QVERIFY(banner);
        QTRY_COMPARE(banner->geometry(), shown);
        m_delegate->pushNotificationFromTop(QStringLiteral("厨房燃气报警"));
        QCOMPARE(m_delegate->window()->findChildren<QWidget*>("topBanner"), QList<QWidget*>{banner});
        QCOMPARE(banner->text(), QStringLiteral("厨房燃气报警"));
        QCOMPARE(banner->geometry(), shown);

        // On its way up, as it leaves the top of the screen, a third alarm brings it back down.
        const QPointer<TopBanner> same(banner);
        bool third = false;
        OnMove leaving(banner, [&] {
            if (third || banner->y() >= 0) return;
            third = true;
            m_delegate->pushNotificationFromTop(QStringLiteral("门磁报警"));
        });
        QTRY_VERIFY_WITH_TIMEOUT(third, Timer::milliseconds(2.0 + 4.0) + 2000);
        QVERIFY(same);
        QCOMPARE(TopBanner::of(m_delegate->window()), banner);
        QCOMPARE(banner->text(), QStringLiteral("门磁报警"));
        QTRY_COMPARE(banner->geometry(), shown);
        // The slide up it left ends without taking the banner along: it stays its 2 s, then goes.
        QTRY_VERIFY_WITH_TIMEOUT(!same, Timer::milliseconds(2.0 + 4.0) + 2000);
        QVERIFY(m_delegate->window()->findChildren<QWidget*>("topBanner").isEmpty());
    }

    void logoutToRootClearsTheAlias() {
        // The service's answer comes after the call and is logged.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("^rescode: 0, \ntags: .*A_demo.*\nalias: A_demo\n$"));
        m_delegate->updatePush({"A_demo"}, "A_demo");
        QCoreApplication::processEvents();
        QCOMPARE(PushClient::shared()->alias(), QStringLiteral("A_demo"));
        PostedNames posted({"deleteBadgeFor"});
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^rescode: 0, \ntags: [^A]*\nalias: \n$"));
        m_delegate->logoutToRoot();
        QCoreApplication::processEvents();
        QCOMPARE(posted.count("deleteBadgeFor"), 1);
        QCOMPARE(PushClient::shared()->alias(), QString());
        QVERIFY(PushClient::shared()->tags().isEmpty());
    }

    // The weekly reminder replaces every earlier one and leaves other notifications alone.
    void weeklyReminderIsScheduledOnce() {
        LocalNotificationCenter* center = LocalNotificationCenter::shared();
        LocalNotification earlier;
        earlier.fireDate = QDateTime::currentDateTime().addDays(2);
        earlier.userInfo = {{"key", "newEdit"}};
        center->scheduleLocalNotification(earlier);
        LocalNotification other;
        other.fireDate = QDateTime::currentDateTime().addDays(3);
        other.userInfo = {{"key", "other"}};
        center->scheduleLocalNotification(other);

        m_delegate->locationNotification();
        m_delegate->locationNotification();
        const QList<LocalNotification> scheduled = center->scheduledLocalNotifications();
        QCOMPARE(scheduled.size(), 2);
        QCOMPARE(scheduled.at(0).userInfo.value("key").toString(), QStringLiteral("other"));
        const LocalNotification reminder = scheduled.at(1);
        QCOMPARE(reminder.userInfo, (QVariantMap{{"key", "newEdit"}}));
        QCOMPARE(reminder.alertBody, QStringLiteral("亲，连接门口机等设备WIFI，不用流量秒开"));
        QCOMPARE(reminder.repeatInterval, LocalNotification::RepeatInterval::Week);
        QCOMPARE(reminder.soundName, QStringLiteral("default"));
        const QDateTime next = center->nextFireDate(reminder.identity);
        QCOMPARE(next.toTimeZone(QTimeZone::systemTimeZone()).time(), QTime(11, 30));
        QVERIFY(next > QDateTime::currentDateTime());
        QVERIFY(next <= QDateTime::currentDateTime().addDays(7));
    }

    // A local notification that fires: one off the icon's number (never below 0) and shown in
    // front by the push service.
    void localNotificationWhileRunning_data() {
        QTest::addColumn<int>("badge");
        QTest::addColumn<int>("after");
        QTest::newRow("3") << 3 << 2;
        QTest::newRow("0") << 0 << 0;
    }
    void localNotificationWhileRunning() {
        QFETCH(int, badge);
        QFETCH(int, after);
        LocalNotification reminder;
        reminder.alertBody = QStringLiteral("门禁提醒");
        reminder.fireDate = QDateTime::currentDateTime().addDays(1);
        const quint64 id = LocalNotificationCenter::shared()->scheduleLocalNotification(reminder);
        UIApplication::shared()->setApplicationIconBadgeNumber(badge);
        QVERIFY(LocalNotificationCenter::shared()->fire(id));
        QTRY_COMPARE(PushClient::shared()->shownAtFront().size(), 1);
        QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), after);
        QCOMPARE(PushClient::shared()->shownAtFront().first().identifierKey, AppDelegate::kPushAppKey);
        QCOMPARE(PushClient::shared()->shownAtFront().first().notification.alertBody,
                 QStringLiteral("门禁提醒"));
    }

private:
    AppDelegate* m_delegate = nullptr;
    MLNavigationController* m_home = nullptr;
};

NW_TEST(PushRoutingTest)
#include "PushRoutingTest.moc"
