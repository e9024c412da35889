/*
 * Plays the guest and demo residents through the binding pages against a simulated estate server
 * that lives for one test. A log-in comes before any page is opened, because the pages work on the
 * user record and settings kept on the device, which all pages share. Each binding is then checked
 * from three sides: what the page shows, what the device has stored and what the estate has
 * recorded. Answers arrive asynchronously, so the steps wait for the indicator, pop-up or alert
 * before going on.
 */
#include "AccountFixture.h"
#include "account/PVBindHouseChooseViewController.h"
#include "account/PVBindingHouseVC.h"
#include "account/PVInviteBindVC.h"
#include "account/PVInviteVC.h"
#include "account/PVchangeResidentialViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/PopupPresenter.h"
#include "sim/DemoEstateClient.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

#include <memory>

using namespace AccountTest;

namespace {
using DemoEstateClient::kDemoPassword;
using DemoEstateClient::kDemoPhone;
using DemoEstateClient::kDemoSmsCode;
using DemoEstateClient::kGuestPhone;

// Logs in through the app's UserAPI and keeps the record as the login page does.
void logInOnDevice(const QString& phone, const QString& imei) {
    // A failed comparison returns before the password hash is stored, but only from this helper:
    // the calling test is marked failed and still runs on.
    QCOMPARE(DemoEstateClient::logIn(phone, kDemoPassword, imei).code(), 200);
    UserInfoHelper::share()->changeUserInfoOrBindInfoWith(DemoEstateClient::md5(kDemoPassword),
                                                          QStringLiteral("pwd"));
}

// Read from the device's record, not from the server, so a match after binding shows that the app
// has updated its own copy.
QStringList storedHouseIds() {
    return DemoEstateClient::houseIds(UserInfoHelper::share()->getBindInfo());
}
} // namespace

// A new resident of the demo estate, end to end through the pages: the village nearby, a house
// through the village's structure, the SMS code and the binding; and a family member binding the
// demo resident's house with an invite code.
class BindFlowTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    DemoEstateServer& estate() { return m_base->server(); }

    // Picks by the entry's visible text rather than by row number, so the order of the server's
    // list does not matter.
    void choose(PVBindingHouseVC* page, const QString& fieldName, const QString& entry) {
        tap(field(page->view(), fieldName));
        PVBindHouseChooseViewController* list = page->chooseViewController();
        QTRY_VERIFY(!list->mData().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Without a match the scan ends at the list's size: with three entries row becomes 3, the
        // check below fails and names the entry, and no row out of range is tapped.
        int row = 0;
        while (row < list->mData().size() && list->mData().at(row).toMap().value("des").toString() != entry)
            ++row;
        QVERIFY2(row < list->mData().size(), qPrintable(entry));
        tapRow(list->tableView(), row);
        QTRY_VERIFY(PopupPresenter::popupViewControllers(page).isEmpty());
        QCOMPARE(field(page->view(), fieldName)->text(), entry);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        registerScenes();
        // A new estate for each test: both binding tests use the same guest and expect exactly one
        // house at the end, so a binding left from the other would break them.
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    // Runs after the test's local Stack is gone, so the pages are destroyed before the server they
    // talk to.
    void cleanup() { m_base.reset(); }

    void newResidentBindsAHouse() {
        logInOnDevice(kGuestPhone, QStringLiteral("guest-phone"));
        // Starting from no houses is what makes the single id 6002 at the end proof of this
        // binding.
        QCOMPARE(storedHouseIds(), QStringList());
        Stack stack(rootPage(QStringLiteral("小区管理")));
        // Both counters are created after the log-in, so they count only what the pages post from
        // here on.
        NotificationCounter changed(NotificationNames::ChangeCommunity);
        NotificationCounter loginOk(NotificationNames::LoginOk);

        // The picker, as the village management page opens it without a selected village.
        auto* picker = new PVchangeResidentialViewController;
        picker->setToVc(PVchangeResidentialViewController::kBindVC);
        stack.push(picker);
        QTRY_COMPARE(picker->tableView()->numberOfRowsInSection(0), 2); // the two villages within 3 km
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(picker->villages().first().toMap().value("des").toString(), QStringLiteral("栖木花园"));
        tapRow(picker->tableView(), 0);
        // Compared without waiting: the choice must be stored and announced by the time the tap
        // returns.
        QCOMPARE(UserInfoHelper::share()->getSelectVillageId(), QStringLiteral("101"));
        QCOMPARE(changed.count, 1);
        PVBindingHouseVC* page = nullptr;
        // The assignment is repeated at every poll, so page stays null until the bind page is on
        // top.
        QTRY_VERIFY((page = qobject_cast<PVBindingHouseVC*>(stack.top())));
        QCOMPARE(page->villageId(), QStringLiteral("101"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        choose(page, "fenqiTfd", QStringLiteral("一期"));
        choose(page, "buildingTfd", QStringLiteral("1栋"));
        choose(page, "danyuanTfd", QStringLiteral("1单元"));
        choose(page, "floorTfd", QStringLiteral("1层"));
        choose(page, "houseNumTfd", QStringLiteral("102室"));

        QLineEdit* phone = field(page->view(), "phoneNumTf");
        tap(phone);
        QTest::keyClicks(phone, kGuestPhone);
        // Must be registered before the tap that causes the message; the test also fails if the
        // message never comes.
        QTest::ignoreMessage(QtInfoMsg,
                             "demo estate: SMS code 123456 sent to 13800000002 (user/bind/verify)");
        QPushButton* send = button(page->view(), "sendMsgBtn");
        tap(send);
        QTRY_VERIFY(!send->isEnabled());
        QVERIFY(send->text().endsWith(QStringLiteral("秒后可重发")));
        QTest::keyClicks(field(page->view(), "vertifyCodeTf"), kDemoSmsCode);
        // A value other than "0" is planted so that the reset checked below can be told from a
        // setting nobody touched.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("5"), UserDefaultsKeys::LocalDoorMsg);
        tap(button(page->view(), "bindBtn"));

        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QCOMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定该房间"));
        QVERIFY(send->isEnabled());
        QCOMPARE(send->text(), QStringLiteral("获取验证码"));
        QVERIFY(button(page->view(), "bindBtn")->isEnabled());
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg),
                 QStringLiteral("0"));
        QTRY_COMPARE(loginOk.count, 1);
        QVERIFY(PVAppDelegate::shared()->loginFlag());
        QCOMPARE(storedHouseIds(), QStringList{QStringLiteral("6002")});
        QVERIFY(estate().estate().isBound(10002, 6002));
        const SimRequest bound = estate().requestsTo("user/bind").first();
        // The test never enters this id, so the page itself must have kept it and sent it with the
        // binding.
        QCOMPARE(bound.form.value("sessionId").toString(), QStringLiteral("sms-1"));

        alert()->pressButton(QStringLiteral("确定"));
        QTRY_COMPARE(stack.top(), stack.nav->viewControllers().first());
        // Still 1: confirming the alert must not announce the log-in a second time.
        QCOMPARE(loginOk.count, 1);
    }

    void familyMemberBindsWithAnInviteCode() {
        // At init()'s rate of 50 a counted second would last 20 ms, and the label could leave
        // "300s" before it is compared.
        Timer::setRate(1); // the code's validity as a person sees it
        // The demo resident shows a code for the bound house 101室.
        logInOnDevice(kDemoPhone, QStringLiteral("demo-phone"));
        QString code;
        {
            // The inviter's pages are destroyed before the guest logs in, since both residents use
            // the same stored record. Only the code outlives this block.
            Stack stack;
            auto* invite = new PVInviteVC;
            invite->setDic({{"hid", 6001}, {"des", QStringLiteral("栖木花园")}});
            stack.push(invite);
            QTRY_VERIFY(invite->isCounting());
            code = invite->shownCode();
            QCOMPARE(code.size(), 4);
            QCOMPARE(invite->creatInviteCodeBtn()->text(), QStringLiteral("300s"));
        }

        // The guest types it.
        logInOnDevice(kGuestPhone, QStringLiteral("guest-phone"));
        Stack stack;
        // An extra page between the root and the invite page: the final check then requires a
        // return to the first page, not just one step back.
        stack.push(rootPage(QStringLiteral("绑定房间")));
        auto* page = stack.push(new PVInviteBindVC);
        NotificationCounter loginOk(NotificationNames::LoginOk);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("5"), UserDefaultsKeys::LocalDoorMsg);
        QTest::keyClicks(field(page->view(), "inviteCodeTfd"), code);
        tap(button(page->view(), "bingBtn"));
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定邀请房间"));
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg),
                 QStringLiteral("0"));
        QTRY_COMPARE(loginOk.count, 1);
        QCOMPARE(storedHouseIds(), QStringList{QStringLiteral("6001")});
        QVERIFY(estate().estate().isBound(10002, 6001));
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_COMPARE(stack.top(), stack.nav->viewControllers().first());
    }

    // A code the estate does not know: while its refusal is up, what is typed at the window does
    // not reach the code field; after "确定" the field takes the keys again.
    void refusedCodeAlertTakesTheKeyboard() {
        logInOnDevice(kGuestPhone, QStringLiteral("guest-phone"));
        Stack stack;
        auto* page = stack.push(new PVInviteBindVC);
        QLineEdit* code = field(page->view(), "inviteCodeTfd");
        QWindow* window = stack.window->windowHandle();
        // Focus is given by a tap through the window, and the keys go to the window as well. Sent
        // straight to the field, they would arrive whatever had the focus, and the test would
        // prove nothing.
        ShellTest::tapInWindow(code);
        QTRY_VERIFY(code->hasFocus());
        for (const char key : {'0', '0', '0', '0'})
            QTest::keyClick(window, key);
        QCOMPARE(code->text(), QStringLiteral("0000"));
        tap(button(page->view(), "bingBtn"));
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("邀请码无效或已过期"));
        for (const char key : {'1', '2'})
            QTest::keyClick(window, key);
        QCOMPARE(code->text(), QStringLiteral("0000"));
        QVERIFY(alert()->pressButton(QStringLiteral("确定")));
        QTRY_VERIFY(!alert());
        // The focus comes back asynchronously; a key sent earlier could miss the field.
        QTRY_VERIFY(code->hasFocus());
        // One deletion, "0000" to "000", shows that the field takes keys again and that neither
        // "1" nor "2" was delivered late.
        QTest::keyClick(window, Qt::Key_Backspace);
        QCOMPARE(code->text(), QStringLiteral("000"));
        QCOMPARE(stack.top(), page);
    }
};

NW_TEST(BindFlowTest)
#include "BindFlowTest.moc"
