#include "LoginFixture.h"
#include "app/AppDelegate.h"
#include "door/PVSavePhoneNumHelper.h"
#include "mall/home/LSViewController.h"
#include "mall/home/MallHomeScenes.h"
#include "net/EndpointTable.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Timer.h"
#include "platform/services/ContactStore.h"
#include "platform/services/PushClient.h"
#include "shell/LSRequestObj.h"
#include "shell/LSTabbar.h"
#include "shell/LSTabbarButton.h"
#include "sim/estate/DemoEstateServer.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <memory>

using namespace AccountTest;

// A new resident of the demo estate logs in, end to end: the app launched as the program launches
// it, the login pages opened by the bottom bar's door button, the demo account typed into the page.
class LoginDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    void cleanup() {
        PVSavePhoneNumHelper::share()->waitForQueuedWrites();
        m_base.reset();
    }

    void demoResidentLogsInFromTheDoorButton() {
        // The resident has chosen the demo estate's village (the home tab asks for one first).
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", 101}, {"des", QStringLiteral("栖木花园")}, {"lat", 30.2795}, {"lng", 120.1462}});
        registerScenes();
        registerMallHomeScenes();
        AppDelegate* delegate = AppDelegate::shared();
        UIApplication::shared()->setDelegate(delegate);
        delegate->didFinishLaunchingWithOptions({});
        QTRY_VERIFY(!delegate->launchImaView());
        PushClient* push = PushClient::shared();
        const int setupsAtLaunch = int(push->setups().size());
        QVERIFY(setupsAtLaunch >= 1);

        // Logged out, the door button brings the login pages.
        LSTabBarViewController* tabs = delegate->tabbarVC();
        tapInWindow(tabs->tabbarView()->buttonCard());
        QTRY_VERIFY(tabs->presentedViewController());
        auto* navi = qobject_cast<MLNavigationController*>(tabs->presentedViewController());
        QVERIFY(navi);
        auto* page = qobject_cast<PVNewLoginVC*>(navi->topViewController());
        QVERIFY(page);
        QTRY_COMPARE(page->appearanceState(), ViewController::AppearanceState::Appeared);

        // Typed and tapped as a person does.
        QLineEdit* account = field(page->view(), QStringLiteral("userNameTfd"));
        QLineEdit* password = field(page->view(), QStringLiteral("pwdTfd"));
        tapInWindow(account);
        QTest::keyClicks(account, QStringLiteral("13800000001"));
        tapInWindow(password);
        QTest::keyClicks(password, QStringLiteral("123456"));
        tapInWindow(button(page->view(), QStringLiteral("loginBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(!tabs->presentedViewController(), 5000);

        // The current house is the demo resident's bound house; the home tab took the login.
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QVERIFY(defaults->boolForKey(UserDefaultsKeys::IsLogin));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID), QStringLiteral("6001"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomVID), QStringLiteral("101"));
        QCOMPARE(UserInfoHelper::share()->getUserName(), QStringLiteral("demo"));
        auto* home = qobject_cast<LSViewController*>(
            qobject_cast<MLNavigationController*>(tabs->viewControllers().at(0))->viewControllers().value(0));
        QVERIFY(home);
        QTRY_VERIFY(home->isLogin());
        QVERIFY(!delegate->loginFlag());

        // The estate opened a session for the device id the app keeps.
        const QList<DemoEstateServer::Session> sessions = (*m_base)->sessions();
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.first().imei, defaults->stringForKey(UserDefaultsKeys::UserImei));

        // The push service knows the user by the server's user name and was started again.
        QTRY_COMPARE(push->alias(), QStringLiteral("A_demo"));
        QCOMPARE(push->tags(), QSet<QString>{"A_demo"});
        QTRY_COMPARE(int(push->setups().size()), setupsAtLaunch + 1);

        // The estate's doors of 栖木花园 are in the contacts, with the hotline, and the entry has its
        // picture after the second write.
        QTRY_VERIFY(ContactStore::shared()->contactsMatchingName(PVSavePhoneNumHelper::kContactName).size() ==
                        1 &&
                    !ContactStore::shared()
                         ->contactsMatchingName(PVSavePhoneNumHelper::kContactName)
                         .first()
                         .imageData.isEmpty());
        const Contact entry =
            ContactStore::shared()->contactsMatchingName(PVSavePhoneNumHelper::kContactName).first();
        const QList<Contact::PhoneNumber> expected{
            {"栖木花园东门", "057186000101"},
            {"栖木花园南门", "057186000102"},
            {"一期1栋1单元", "057186000111"},
            {"二期5栋1单元", "057186000151"},
            {PVSavePhoneNumHelper::kHotlineLabel, QString::fromLatin1(LSRequestObj::kServiceNumber)}};
        QCOMPARE(entry.phoneNumbers, expected);
        QCOMPARE(ContactStore::shared()->contacts().size(), 1);
    }
};

NW_TEST(LoginDemoEstateTest)

#include "LoginDemoEstateTest.moc"
