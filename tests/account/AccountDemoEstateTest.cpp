#include "LoginFixture.h"
#include "account/ChangePhoneNumberVC.h"
#include "account/HudRecorder.h"
#include "account/PVBindingHouseVC.h"
#include "account/PVForgetPassWd.h"
#include "account/PVRegPhoneVC.h"
#include "account/PVResurePwdVC.h"
#include "app/AppDelegate.h"
#include "mall/home/MallHomeScenes.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "shell/LSTabBarViewController.h"
#include "shell/LSTabbar.h"
#include "shell/LSTabbarButton.h"
#include "sim/DemoEstateClient.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

#include <memory>

using namespace AccountTest;

namespace {
using DemoEstateClient::kDemoSmsCode;
using DemoEstateClient::kFreePhone;
using DemoEstateClient::kGuestPhone;

// Types into a field as a person does: a tap, then the keys.
void type(QLineEdit* field, const QString& text) {
    tapInWindow(field);
    field->clear();
    QTest::keyClicks(field, text);
}

// The page of that class on top of the navigation stack when it is on screen, or nullptr.
template <class Page> Page* shownPage(NavigationController* nav) {
    auto* page = qobject_cast<Page*>(nav->topViewController());
    return page && page->appearanceState() == ViewController::AppearanceState::Appeared ? page : nullptr;
}

// From the login page on top of `navi`: the registration page, with the number no account has,
// its SMS code asked for and typed, and the password "secret88"; `page` stays null when it fails.
void fillRegistration(NavigationController* navi, PVRegPhoneVC*& page) {
    tapInWindow(button(navi->topViewController()->view(), QStringLiteral("regisBtn")));
    QTRY_VERIFY(shownPage<PVRegPhoneVC>(navi));
    PVRegPhoneVC* shown = shownPage<PVRegPhoneVC>(navi);
    type(field(shown->view(), QStringLiteral("phoneTfd")), kFreePhone);
    tapInWindow(button(shown->view(), QStringLiteral("sendMsgBtn")));
    QTRY_VERIFY(shown->sessionId().isValid());
    type(field(shown->view(), QStringLiteral("verifyCodeTfd")), kDemoSmsCode);
    type(field(shown->view(), QStringLiteral("pwdTfd")), QStringLiteral("secret88"));
    QTRY_VERIFY(!ProgressHUD::isVisible());
    page = shown;
}

// Logs the demo account in through the app's UserAPI, as the login page stores it.
void logInDemo(const QString& phone) {
    QCOMPARE(DemoEstateClient::logIn(phone, QStringLiteral("123456")).code(), 200);
    UserInfoHelper::share()->changeUserInfoOrBindInfoWith(DemoEstateClient::md5(QStringLiteral("123456")),
                                                          QStringLiteral("pwd"));
    UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
}
} // namespace

// Registration, password recovery and change, and the change of phone number, end to end against
// the demo estate.
class AccountDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    DemoEstateServer& estate() { return m_base->server(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    void cleanup() { m_base.reset(); }

    // A new resident registers from the login pages with the demo code and lands on the binding
    // page of the first tab; the estate knows the device id the app keeps.
    void newResidentRegistersAndLandsOnBinding() {
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", 101}, {"des", QStringLiteral("栖木花园")}, {"lat", 30.2795}, {"lng", 120.1462}});
        registerMallHomeScenes();
        AppDelegate* delegate = AppDelegate::shared();
        UIApplication::shared()->setDelegate(delegate);
        delegate->didFinishLaunchingWithOptions({});
        QTRY_VERIFY(!delegate->launchImaView());
        LSTabBarViewController* tabs = delegate->tabbarVC();
        NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, 2);
        QCOMPARE(tabs->selectedIndex(), 2);

        tapInWindow(tabs->tabbarView()->buttonCard());
        QTRY_VERIFY(tabs->presentedViewController());
        auto* navi = qobject_cast<NavigationController*>(tabs->presentedViewController());
        QVERIFY(navi);
        QTRY_VERIFY(shownPage<PVNewLoginVC>(navi));
        PVRegPhoneVC* page = nullptr;
        fillRegistration(navi, page);
        QVERIFY(page);
        tapInWindow(button(page->view(), QStringLiteral("regisAndLogBtn")));

        QTRY_VERIFY_WITH_TIMEOUT(!tabs->presentedViewController(), 5000);
        QTRY_COMPARE(tabs->selectedIndex(), 0); // once the dismissal has finished
        auto* home = qobject_cast<NavigationController*>(tabs->viewControllers().at(0));
        QTRY_VERIFY(qobject_cast<PVBindingHouseVC*>(home->topViewController()));

        const std::optional<DemoEstate::Account> account = estate().estate().accountWithPhone(kFreePhone);
        QVERIFY(account);
        QCOMPARE(account->passwordMd5, md5(QStringLiteral("secret88")));
        QCOMPARE(UserInfoHelper::share()->getUserId(), QString::number(account->id));
        const QString imei = UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UserImei);
        QCOMPARE(estate().sessions().size(), 1);
        QCOMPARE(estate().sessions().first().imei, imei);
        QCOMPARE(estate().requestsTo(QStringLiteral("user/register")).first().form.value("imei").toString(),
                 imei);
    }

    // A registration the resident cancelled while it waited, or whose answer was lost, made the
    // account all the same. The second try is refused as already registered: the page says the
    // account exists and "去登录" leads to the login page with the number, which logs in with the
    // password just chosen. A refusal without a try before stays the server's message.
    void accountMadeByAnUnansweredRegistration_data() {
        QTest::addColumn<int>("firstAnswer"); // SimResponse::Mode of the first try's answer
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("cancelled while waiting") << int(SimResponse::Mode::Silent) << true;
        QTest::newRow("answer lost") << int(SimResponse::Mode::Drop) << false;
        QTest::newRow("answered") << int(SimResponse::Mode::Normal) << false;
    }
    void accountMadeByAnUnansweredRegistration() {
        QFETCH(int, firstAnswer);
        QFETCH(bool, cancelled);
        const auto mode = SimResponse::Mode(firstAnswer);
        LoginPages login;
        PVRegPhoneVC* page = nullptr;
        fillRegistration(login.navi, page);
        QVERIFY(page);

        const QString path = QStringLiteral("/ci/user/register");
        if (mode != SimResponse::Mode::Normal) estate().setAfterHandling(path, mode, 0, 1);
        HudRecorder hud;
        tapInWindow(button(page->view(), QStringLiteral("regisAndLogBtn")));
        QTRY_VERIFY(estate().estate().accountWithPhone(kFreePhone)); // made on the server
        if (cancelled) {
            QTRY_VERIFY(ProgressHUD::hasCancel());
            QVERIFY(ProgressHUD::pressCancel());
        }
        if (mode == SimResponse::Mode::Normal) {
            QTRY_VERIFY(!login.isPresented()); // registered and logged in: a second try is none
            return;
        }
        QTRY_VERIFY(button(page->view(), QStringLiteral("regisAndLogBtn"))->isEnabled());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));

        tapInWindow(button(page->view(), QStringLiteral("regisAndLogBtn")));
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->message(), PVRegPhoneVC::kAccountExistsText);
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(!hud.statuses.contains(PVRegPhoneVC::kPhoneTakenText));
        QCOMPARE(estate().requestsTo(QStringLiteral("user/register")).size(), 2);
        QVERIFY(alert->pressButton(PVRegPhoneVC::kToLoginTitle));
        QTRY_VERIFY(shownPage<PVNewLoginVC>(login.navi));
        QCOMPARE(login.account()->text(), kFreePhone);
        QCOMPARE(login.password()->text(), QString());
        type(login.password(), QStringLiteral("secret88"));
        tapInWindow(login.control(QStringLiteral("loginBtn")));
        QTRY_VERIFY(!login.isPresented());
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UserPhone), kFreePhone);
    }

    // Without a try before whose answer never came, "该手机号已注册" is the server's refusal as it is.
    void takenPhoneWithoutATryBefore() {
        LoginPages login;
        tapInWindow(login.control(QStringLiteral("regisBtn")));
        QTRY_VERIFY(shownPage<PVRegPhoneVC>(login.navi));
        PVRegPhoneVC* page = shownPage<PVRegPhoneVC>(login.navi);
        type(field(page->view(), QStringLiteral("phoneTfd")), kGuestPhone);
        type(field(page->view(), QStringLiteral("verifyCodeTfd")), kDemoSmsCode);
        type(field(page->view(), QStringLiteral("pwdTfd")), QStringLiteral("secret88"));
        HudRecorder hud;
        tapInWindow(button(page->view(), QStringLiteral("regisAndLogBtn")));
        QTRY_VERIFY(hud.statuses.contains(PVRegPhoneVC::kPhoneTakenText));
        QVERIFY(AlertController::visibleAlerts().isEmpty());
        QCOMPARE(login.navi->topViewController(), page);
    }

    // A forgotten password is reset with the demo code; the login page then shows the number and
    // takes the new password.
    void resetAndLogInWithTheNewPassword() {
        LoginPages login;
        tapInWindow(login.control(QStringLiteral("forgotPwdBtn")));
        QTRY_VERIFY(shownPage<PVForgetPassWd>(login.navi));
        PVForgetPassWd* page = shownPage<PVForgetPassWd>(login.navi);
        type(field(page->view(), QStringLiteral("phoneTfd")), kGuestPhone);
        tapInWindow(button(page->view(), QStringLiteral("sendMsgBtn")));
        QTRY_VERIFY(page->sessionId().isValid());
        type(field(page->view(), QStringLiteral("BindingCodeText")), kDemoSmsCode);
        type(field(page->view(), QStringLiteral("firstPasswdOutlet")), QStringLiteral("fresh2024"));
        type(field(page->view(), QStringLiteral("sureNewPasswdOutlet")), QStringLiteral("fresh2024"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tapInWindow(button(page->view(), QStringLiteral("nextBtn")));
        QTRY_VERIFY(shownPage<PVNewLoginVC>(login.navi));
        QCOMPARE(login.account()->text(), kGuestPhone);

        type(login.password(), QStringLiteral("123456"));
        HudRecorder hud; // what the indicator shows, also briefly
        tapInWindow(login.control(QStringLiteral("loginBtn")));
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("密码错误")), qPrintable(hud.statuses.join(u'|')));
        QVERIFY(login.isPresented());
        type(login.password(), QStringLiteral("fresh2024"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tapInWindow(login.control(QStringLiteral("loginBtn")));
        QTRY_VERIFY(!login.isPresented());
        QCOMPARE(UserInfoHelper::share()->getUserName(), QStringLiteral("guest"));
    }

    // A logged-in resident changes the password; the login pages come, the old password is refused
    // and the new one taken.
    void changePasswordAndSeeTheOldOneRefused() {
        logInDemo(kGuestPhone);
        Stack stack(rootPage(QStringLiteral("设置")));
        auto* page = stack.push(qobject_cast<PVResurePwdVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("ResurePwdVC"))));
        QVERIFY(page);
        type(field(page->view(), QStringLiteral("oldPwdTfd")), QStringLiteral("123456"));
        type(field(page->view(), QStringLiteral("pwdTfd")), QStringLiteral("changed7"));
        type(field(page->view(), QStringLiteral("resurePwdTfd")), QStringLiteral("changed7"));
        tapInWindow(button(page->view(), QStringLiteral("sureBtn")));
        QTRY_VERIFY(stack.nav->presentedViewController());
        auto* navi = qobject_cast<NavigationController*>(stack.nav->presentedViewController());
        QTRY_VERIFY(shownPage<PVNewLoginVC>(navi));
        QTRY_COMPARE(stack.nav->viewControllers().size(), 1);
        QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));

        QWidget* loginView = navi->topViewController()->view();
        type(field(loginView, QStringLiteral("userNameTfd")), QStringLiteral("guest"));
        type(field(loginView, QStringLiteral("pwdTfd")), QStringLiteral("123456"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        HudRecorder hud; // what the indicator shows, also briefly
        tapInWindow(button(loginView, QStringLiteral("loginBtn")));
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("密码错误")), qPrintable(hud.statuses.join(u'|')));
        type(field(loginView, QStringLiteral("pwdTfd")), QStringLiteral("changed7"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tapInWindow(button(loginView, QStringLiteral("loginBtn")));
        QTRY_VERIFY(!stack.nav->presentedViewController());
        QVERIFY(UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
    }

    // A number another account has is refused with the estate's own words, which do not blame the
    // resident's own number; a free one takes the account, which then logs in with it and no
    // longer with the former number.
    void changePhoneAndLogInWithTheNewNumber() {
        logInDemo(kGuestPhone);
        Stack stack(rootPage(QStringLiteral("设置")));
        auto* page = stack.push(qobject_cast<ChangePhoneNumberVC*>(Storyboard::instantiate(
            QStringLiteral("MainStoryboard"), QStringLiteral("ChangePhoneNumberVC"))));
        QVERIFY(page);
        QCOMPARE(field(page->view(), QStringLiteral("nowNum"))->text(), kGuestPhone);
        type(field(page->view(), QStringLiteral("phoneNumTfd")), QStringLiteral("13800000001"));
        HudRecorder hud; // what the indicator shows, also briefly
        tapInWindow(button(page->view(), QStringLiteral("sendMsgBtn")));
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("该手机号已注册")),
                     qPrintable(hud.statuses.join(u'|')));
        QVERIFY(!hud.statuses.contains(ChangePhoneNumberVC::kPhoneErrorText));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        type(field(page->view(), QStringLiteral("phoneNumTfd")), kFreePhone);
        tapInWindow(button(page->view(), QStringLiteral("sendMsgBtn")));
        QTRY_VERIFY(page->sessionId().isValid());
        type(field(page->view(), QStringLiteral("verifyCode")), kDemoSmsCode);
        type(field(page->view(), QStringLiteral("pwdTfd")), QStringLiteral("123456"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tapInWindow(button(page->view(), QStringLiteral("sureBtn")));
        QTRY_COMPARE(stack.nav->viewControllers().size(), 1);
        QCOMPARE(UserInfoHelper::share()->getPhoneNum(), kFreePhone);

        QCOMPARE(DemoEstateClient::logIn(kFreePhone, QStringLiteral("123456")).code(), 200);
        const DemoEstateClient::Reply former = DemoEstateClient::logIn(kGuestPhone, QStringLiteral("123456"));
        QCOMPARE(former.code(), 300);
        QCOMPARE(former.msg(), QStringLiteral("该账号不存在"));
    }
};

NW_TEST(AccountDemoEstateTest)

#include "AccountDemoEstateTest.moc"
