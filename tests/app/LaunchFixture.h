#pragma once

#include "app/AppDelegate.h"
#include "app/AppLaunch.h"
#include "app/BrokerSession.h"
#include "app/DoorHandlers.h"
#include "app/GatewayBroadcastListener.h"
#include "app/LinkChoice.h"
#include "app/PushRouter.h"
#include "net/EndpointTable.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/MQTTClient.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "property/PVGongGaoViewController.h"
#include "shell/ShellFixture.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QUdpSocket>

// The app launched as the program launches it, and the states a launch starts from.
namespace LaunchTest {

// A stored setting as text.
inline QString defaultsText(const QString& key) {
    return UserDefaults::standardUserDefaults()->stringForKey(key);
}

inline void setAppVersion(const QString& version) {
    Bundle::mainBundle()->setInfoDictionaryValue(QLatin1String(Bundle::ShortVersionStringKey), version);
}

// A user record as a login on an earlier version stored it: user 88 "demo" with the password
// hash, and one bound house (village 12, house 301) unless `withHouse` is false.
inline void storeUser(bool loggedIn = true, bool withHouse = true) {
    QVariantList binds;
    if (withHouse)
        binds << QVariantMap{{"hid", "301"}, {"vid", "12"}, {"des", "青松小区"}, {"det", "3栋301"}};
    UserInfoHelper::share()->saveUserInfoWith(
        {{"user", QVariantMap{{"id", "88"}, {"username", "demo"}, {"phone", "13800000001"}}},
         {"bind", binds},
         {"pwd", "e10adc3949ba59abbe56e057f20f883e"}});
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(loggedIn, UserDefaultsKeys::IsLogin);
    if (withHouse) {
        defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
    }
}

// didFinishLaunchingWithOptions with the scenes registered, as UIApplicationMain runs it: the
// window shows the launch image, and nothing has run in the loop yet. Unless `withVillage` is
// false, a village is selected first (village 12, as storeUser's house), so the home tab does not
// send the user to the village picker. The first-launch guide of this version counts as seen,
// unless `guideSeen` is false (a first start of this version).
inline AppDelegate* launchBeforeRoot(const QVariantMap& options = {}, bool withVillage = true,
                                     bool guideSeen = true) {
    if (guideSeen)
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
    if (withVillage && UserInfoHelper::share()->getSelectVillageInfo().isEmpty())
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}, {"des", "青松小区"}});
    ShellTest::registerScenes();
    AppDelegate* delegate = AppDelegate::shared();
    UIApplication::shared()->setDelegate(delegate);
    delegate->didFinishLaunchingWithOptions(options);
    return delegate;
}

// The loop run until the root tab bar is in the window: it goes in under the launch image once
// the window has drawn its first frame, and the image's 2 s start then.
inline bool waitForRoot(AppDelegate* delegate) {
    QSignalSpy ready(delegate->launch(), &AppLaunch::rootTabBarReady);
    return delegate->tabbarVC() || ready.wait();
}

// The app launched up to its root tab bar under the launch image, as a person first meets it.
// nullptr where the root never comes.
inline AppDelegate* launch(const QVariantMap& options = {}, bool withVillage = true, bool guideSeen = true) {
    AppDelegate* delegate = launchBeforeRoot(options, withVillage, guideSeen);
    if (waitForRoot(delegate)) return delegate;
    qWarning("launch: the root tab bar never came into the window");
    return nullptr;
}

// The gateway broadcast listener is bound where the endpoint table says: on its listening
// address, at its port (any port the system picked where the table says 0).
inline bool broadcastListenerBound(const AppDelegate* delegate) {
    const QUdpSocket* socket = delegate->broadcastListener()->udpSocket();
    const quint16 port = EndpointTable::port(EndpointTable::Port::GatewayBroadcast);
    return socket && socket->state() == QAbstractSocket::BoundState &&
           socket->localAddress() == QHostAddress(EndpointTable::listenAddress()) &&
           (port == 0 || socket->localPort() == port);
}

// Logs in on the login page, as a person does, with an account of the demo estate: the login
// page shown over the tab bar (as 切换账号 leaves it), or a new one.
inline void logInThroughThePage(AppDelegate* delegate, const QString& account) {
    auto* login = qobject_cast<NavigationController*>(delegate->tabbarVC()->presentedViewController());
    if (!login) {
        login = qobject_cast<NavigationController*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("LoginNavi")));
        QVERIFY(login);
        delegate->tabbarVC()->presentViewController(login, false);
    }
    QWidget* form = login->topViewController()->view();
    form->findChild<QLineEdit*>("userNameTfd")->setText(account);
    form->findChild<QLineEdit*>("pwdTfd")->setText(QStringLiteral("123456"));
    ShellTest::tapInWindow(form->findChild<QPushButton*>("loginBtn"));
    const QPointer<NavigationController> loginPage(login);
    QTRY_VERIFY_WITH_TIMEOUT(!loginPage || !loginPage->presentingViewController(), 15000);
}

inline MLNavigationController* selectedNav(PVAppDelegate* delegate) {
    return qobject_cast<MLNavigationController*>(delegate->tabbarVC()->selectedViewController());
}

// What a page is, for the pages that push messages open: "list <typeNum>" for a message list,
// else the class name.
inline QString describePage(ViewController* page) {
    if (auto* list = qobject_cast<PVGongGaoViewController*>(page)) return "list " + list->typeNum();
    return page ? QString::fromLatin1(page->metaObject()->className()) : QString();
}

// Whether the app's bottom bar is out of the window (slid away or hidden).
inline bool bottomBarAway(PVAppDelegate* delegate) {
    QWidget* bar = delegate->tabbarVC() ? delegate->tabbarVC()->tabbarView() : nullptr;
    if (!bar || !bar->isVisible()) return true;
    QWidget* window = bar->window();
    return !window->rect().intersects(QRect(bar->mapTo(window, QPoint()), bar->size()));
}

// Taps the bottom bar's tab `tag` where a person would, once the bar rests in the window: it
// slides in as a tab's root page comes back, and a tap while it moves lands on what passes by.
// False when the bar does not come to rest.
inline bool tapTab(PVAppDelegate* delegate, int tag) {
    const auto resting = [delegate] {
        QWidget* bar = delegate->tabbarVC() ? delegate->tabbarVC()->tabbarView() : nullptr;
        return bar && bar->isVisible() && bar->x() == 0;
    };
    if (!QTest::qWaitFor(resting, 30000)) return false;
    ShellTest::tapInWindow(Tag::find(delegate->tabbarVC()->tabbarView(), tag));
    return true;
}

// The names of the notifications posted while it lives, in order.
class PostedNames final : public QObject {
public:
    explicit PostedNames(const QStringList& names) {
        for (const QString& name : names)
            NotificationCenter::defaultCenter()->addObserver(this, name, [this](const Notification& n) {
                posted.append(n.name);
                objects.append(n.object);
            });
    }
    int count(const QString& name) const { return int(posted.count(name)); }
    QStringList posted;
    QVariantList objects;
};

// An MQTT client whose link is up, as the MQTT link leaves it after a connect.
class ConnectedClient final : public MQTTClient {
public:
    ConnectedClient()
        : MQTTClient(QStringLiteral("demo@00000000000000012301")) {
        setConnected(true);
    }
};

} // namespace LaunchTest
