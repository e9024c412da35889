#include "LoginFixture.h"
#include "PageFixture.h"
#include "account/ButtonStateTitles.h"
#include "account/PVRegPhoneVC.h"
#include "account/PVUserProtocolVC.h"
#include "account/SmsCountdown.h"
#include "net/UserAPI.h"
#include "platform/services/PushClient.h"
#include "store/NotificationNames.h"

#include <memory>

using namespace AccountTest;

namespace {
const QString kRegisterPath = QStringLiteral("user/register");
const QString kPhone = QStringLiteral("13912345678");

QVariantMap registered(const QVariantList& binds) {
    return {
        {"user", QVariantMap{{"id", 91}, {"username", "a8123456789"}, {"phone", kPhone}, {"token", "t-9"}}},
        {"bind", binds}};
}

// The registration page as a person reaches it: the login pages' register button.
struct RegisterPage {
    LoginPages login;
    PVRegPhoneVC* page = nullptr;

    RegisterPage() {
        tapInWindow(login.control(QStringLiteral("regisBtn")));
        page = qobject_cast<PVRegPhoneVC*>(login.navi->topViewController());
        if (page) QTRY_COMPARE(page->appearanceState(), ViewController::AppearanceState::Appeared);
    }
    QLineEdit* input(const QString& name) const { return field(page->view(), name); }
    QPushButton* control(const QString& name) const { return button(page->view(), name); }

    void fill(const QString& phone, const QString& code, const QString& password) {
        input("phoneTfd")->setText(phone);
        input("verifyCodeTfd")->setText(code);
        input("pwdTfd")->setText(password);
    }
    void askForCode() { tap(control("sendMsgBtn")); }
    void submit() { tap(control("regisAndLogBtn")); }
};

// The registration page: its checks, the code request and its countdown, what a registration
// sends, and what a "200" stores and tells the app.
class RegPhoneTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<PageFixture> m_f;
    BaseServerSim& base() { return m_f->base(); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<PageFixture>();
        base().setPayload(kVerifyPath, QVariantMap{{"session_id", "s-1"}});
    }
    void cleanup() { m_f.reset(); }

    // The four checks in their order, each a status message that sends nothing; the register
    // button takes taps again.
    void registrationChecksInOrder_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("bad phone first") << "12912345678"
                                         << "" << false << ""
                                         << "请输入正确的手机号码！";
        QTest::newRow("no code") << kPhone << "" << false << "1"
                                 << "请输入验证码！";
        QTest::newRow("not agreed, all else valid") << kPhone << "123456" << false << "abc123"
                                                    << "请先同意试用条款和隐私政策";
        QTest::newRow("short password") << kPhone << "123456" << true << "abc12"
                                        << "请输入6-16数字或字母作为密码";
        QTest::newRow("punctuation") << kPhone << "123456" << true << "abc_123"
                                     << "请输入6-16数字或字母作为密码";
        QTest::newRow("valid") << kPhone << "123456" << true << "abc123"
                               << "";
    }
    void registrationChecksInOrder() {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(bool, agreed);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        base().setMessage(kRegisterPath, 300, QStringLiteral("验证码错误"));
        RegisterPage reg;
        QVERIFY(reg.page);
        QVERIFY(reg.control("checkboxBtn")->isChecked()); // ticked at load
        if (!agreed) tap(reg.control("checkboxBtn"));
        QCOMPARE(reg.control("checkboxBtn")->isChecked(), agreed);
        reg.fill(phone, code, password);
        reg.submit();
        if (!refusal.isEmpty()) {
            QCOMPARE(ProgressHUD::status(), refusal);
            QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
            QVERIFY(reg.control("regisAndLogBtn")->isEnabled());
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QVERIFY(base().requests().isEmpty());
            return;
        }
        QVERIFY(!reg.control("regisAndLogBtn")->isEnabled()); // while the request runs
        QTRY_VERIFY(m_f->told(QStringLiteral("验证码错误")));
        QVERIFY(reg.control("regisAndLogBtn")->isEnabled());
        QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
    }

    // The phone field takes no twelfth character typed at its end; elsewhere it may grow, and the
    // other fields have no limit.
    void phoneFieldLimit() {
        RegisterPage reg;
        QLineEdit* phone = reg.input("phoneTfd");
        phone->setFocus();
        QTest::keyClicks(phone, QStringLiteral("139123456789"));
        QCOMPARE(phone->text(), kPhone);
        phone->setCursorPosition(3);
        QTest::keyClicks(phone, QStringLiteral("0"));
        QCOMPARE(phone->text(), QStringLiteral("139012345678"));
        QTest::keyClick(phone, Qt::Key_End);
        QTest::keyClick(phone, Qt::Key_Backspace);
        QCOMPARE(phone->text(), QStringLiteral("13901234567"));
        QLineEdit* code = reg.input("verifyCodeTfd");
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("1234567890123"));
        QCOMPARE(code->text().size(), 13);
    }

    // A bad number is an alert and no request; a good one asks for a code for a new account
    // ("uid" "0") and starts the countdown; the registration then carries the code's session.
    void codeRequestAndSession() {
        RegisterPage reg;
        reg.input("phoneTfd")->setText(QStringLiteral("1391234567"));
        reg.askForCode();
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("消息"));
        QCOMPARE(alertMessage(), QStringLiteral("请输入正确的手机号码"));
        QVERIFY(base().requests().isEmpty());
        alert()->pressButton(QStringLiteral("确定"));

        reg.input("phoneTfd")->setText(kPhone);
        reg.askForCode();
        QTRY_COMPARE(base().requestsTo(kVerifyPath).size(), 1);
        const SimRequest sent = base().requestsTo(kVerifyPath).first();
        QCOMPARE(sent.method, QStringLiteral("GET"));
        QCOMPARE(sent.queryItems.value("phone").toString(), kPhone);
        QCOMPARE(sent.queryItems.value("uid").toString(), QStringLiteral("0"));
        QPushButton* send = reg.control("sendMsgBtn");
        QTRY_VERIFY(!send->isEnabled());
        QVERIFY(kWaiting.match(send->text()).hasMatch());
        QCOMPARE(m_f->hud.find(QStringLiteral("验证码已发送成功！")).kind, ProgressHUD::Kind::Success);
        QCOMPARE(reg.page->sessionId(), QVariant(QStringLiteral("s-1")));

        base().setMessage(kRegisterPath, 300, QStringLiteral("验证码错误"));
        reg.fill(kPhone, QStringLiteral("123456"), QStringLiteral("abc123"));
        reg.submit();
        QTRY_COMPARE(base().requestsTo(kRegisterPath).size(), 1);
        QCOMPARE(base().requestsTo(kRegisterPath).first().form.value("session_id").toString(),
                 QStringLiteral("s-1"));
    }

    // Without a code asked for on the page the registration carries no "session_id"; the fields
    // go as the server expects them.
    void registrationWithoutCodeRequest() {
        base().setMessage(kRegisterPath, 300, QStringLiteral("验证码错误"));
        RegisterPage reg;
        tap(reg.control("btnSexTwo"));
        QCOMPARE(reg.page->sexStr(), QStringLiteral("1"));
        tap(reg.control("btnSexOne"));
        QCOMPARE(reg.page->sexStr(), QStringLiteral("0"));
        tap(reg.control("btnSexTwo"));
        reg.fill(kPhone, QStringLiteral("654321"), QStringLiteral("Abc123"));
        reg.submit();
        QTRY_COMPARE(base().requestsTo(kRegisterPath).size(), 1);
        const QVariantMap form = base().requestsTo(kRegisterPath).first().form;
        QVERIFY(!form.contains("session_id"));
        QCOMPARE(form.value("phone").toString(), kPhone);
        QCOMPARE(form.value("code").toString(), QStringLiteral("654321"));
        QCOMPARE(form.value("password").toString(), md5(QStringLiteral("Abc123")));
        QCOMPARE(form.value("sex").toString(), QStringLiteral("1"));
        QVERIFY(QRegularExpression(QStringLiteral("^a\\d{10}$"))
                    .match(form.value("username").toString())
                    .hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                    .match(form.value("imei").toString())
                    .hasMatch());
    }

    // "a" and the 10 digits from the fourth on of the millisecond clock's "%f" text.
    void userNameShape_data() {
        QTest::addColumn<double>("milliseconds");
        QTest::addColumn<QString>("name");
        QTest::newRow("with a fraction") << 1718123456789.625 << "a8123456789";
        QTest::newRow("whole") << 1700000000000.0 << "a0000000000";
        QTest::newRow("a millisecond later") << 1700000000001.0 << "a0000000001";
    }
    void userNameShape() {
        QFETCH(double, milliseconds);
        QFETCH(QString, name);
        QCOMPARE(PVRegPhoneVC::userNameAt(milliseconds), name);
    }

    // The server's "already sent" text is shown and the get-code button is usable at once; other
    // refusals leave the countdown running; a refusal without message has the page's fallback.
    void codeAlreadySentReenablesTheButton() {
        Timer::setRate(10); // the countdown lasts 9 s
        RegisterPage reg;
        reg.input("phoneTfd")->setText(kPhone);
        reg.askForCode();
        QPushButton* send = reg.control("sendMsgBtn");
        QTRY_VERIFY(!send->isEnabled());

        // Another refusal (the button is enabled by hand to tap it) changes nothing.
        base().setMessage(kVerifyPath, 300, QStringLiteral("发送太频繁"));
        send->setEnabled(true);
        reg.askForCode();
        QTRY_VERIFY(m_f->told(QStringLiteral("发送太频繁")));
        send->setEnabled(false);
        QVERIFY(reg.page->timeSecond() > 80);

        base().setMessage(kVerifyPath, 300, PVRegPhoneVC::kCodeAlreadySentText);
        send->setEnabled(true);
        reg.askForCode();
        QTRY_VERIFY(m_f->told(PVRegPhoneVC::kCodeAlreadySentText));
        QCOMPARE(m_f->hud.find(PVRegPhoneVC::kCodeAlreadySentText).kind, ProgressHUD::Kind::Error);
        QVERIFY(send->isEnabled());
        QCOMPARE(send->text(), QStringLiteral("获取验证码"));
        QVERIFY(!reg.page->findChild<SmsCountdown*>()->isRunning()); // stopped

        base().setReply(kVerifyPath,
                        SimResponse::json(QVariantMap{{"code", 300}, {"msg", QVariant::fromValue(nullptr)}}));
        reg.askForCode();
        QTRY_VERIFY(m_f->told(QStringLiteral("出错了！请稍后再试！")));
    }

    // A "200": the login state without "userPhone", the record with the password's MD5, the device
    // id the request carried, "LoginOk" after the flag, the alias; with no house the first tab and
    // "RegistOK" once the login pages have gone, with a house neither. No "MQTTReLogin", no
    // current house.
    void notificationsAfterRegistration_data() {
        QTest::addColumn<QVariantList>("binds");
        QTest::newRow("no house") << QVariantList();
        QTest::newRow("a house") << QVariantList{QVariantMap{{"hid", 501}, {"vid", 33}}};
    }
    void notificationsAfterRegistration() {
        QFETCH(QVariantList, binds);
        base().setPayload(kRegisterPath, registered(binds));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
        RegisterPage reg;
        PVAppDelegate* delegate = PVAppDelegate::shared();
        QStringList trace;
        QVariant tabObject;
        QObject observer;
        NotificationCenter* center = NotificationCenter::defaultCenter();
        center->addObserver(&observer, NotificationNames::LoginOk, [&](const Notification&) {
            trace << QStringLiteral("LoginOk flag=%1 stored=%2")
                         .arg(delegate->loginFlag())
                         .arg(UserInfoHelper::share()->getUserId());
        });
        center->addObserver(&observer, NotificationNames::TabbarSeletedButton, [&](const Notification& n) {
            tabObject = n.object;
            trace << QStringLiteral("tab presented=%1").arg(reg.login.isPresented());
        });
        center->addObserver(&observer, NotificationNames::RegistOK,
                            [&](const Notification&) { trace << QStringLiteral("RegistOK"); });
        center->addObserver(&observer, NotificationNames::MQTTReLogin,
                            [&](const Notification&) { trace << QStringLiteral("MQTTReLogin"); });

        reg.fill(kPhone, QStringLiteral("123456"), QStringLiteral("abc123"));
        const QPointer<QPushButton> registerButton = reg.control("regisAndLogBtn");
        reg.submit();
        // Registered, the page closes: its button stays off, and a quick second tap sends nothing.
        QTRY_VERIFY(!trace.isEmpty());
        QVERIFY(!registerButton || !registerButton->isEnabled());
        if (registerButton) tap(registerButton);
        QTRY_VERIFY(!reg.login.isPresented());
        QCOMPARE(base().requestsTo(kRegisterPath).size(), 1);
        if (binds.isEmpty()) {
            QTRY_COMPARE(trace.size(), 3);
            QCOMPARE(trace, (QStringList{"LoginOk flag=1 stored=91", "tab presented=0", "RegistOK"}));
            QCOMPARE(tabObject.toInt(), 0);
        } else {
            // Dismissed (above): a completion of the dismissal has run by then.
            QCOMPARE(trace, (QStringList{"LoginOk flag=1 stored=91"}));
        }

        const QString imei = base().requestsTo(kRegisterPath).first().form.value("imei").toString();
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserImei), imei);
        QVERIFY(defaults->boolForKey(UserDefaultsKeys::IsLogin));
        QVERIFY(defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserName), kPhone);
        QVERIFY(!defaults->objectForKey(UserDefaultsKeys::UserPhone).isValid());
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID), QStringLiteral("301"));
        QVERIFY(!defaults->objectForKey(UserDefaultsKeys::ChooseRoomVID).isValid());
        const QVariantMap record = UserInfoHelper::share()->getUserInfoAndBindInfo();
        QCOMPARE(record.value("pwd").toString(), md5(QStringLiteral("abc123")));
        QVERIFY(!record.contains("userName"));
        QCOMPARE(PushClient::shared()->tagsAliasRequests().last().alias, QStringLiteral("A_a8123456789"));
        QVERIFY(PushClient::shared()->setups().isEmpty()); // the push service is not started again
    }

    // A refusal is told and stores nothing; a failed request is told as the account pages tell it.
    void refusedRegistrationStoresNothing() {
        base().setReply(kRegisterPath,
                        SimResponse::json(QVariantMap{{"code", 300}, {"msg", QVariant::fromValue(nullptr)}}));
        RegisterPage reg;
        reg.fill(kPhone, QStringLiteral("123456"), QStringLiteral("abc123"));
        reg.submit();
        QTRY_VERIFY(m_f->told(QStringLiteral("出错了！请稍后再试！")));
        QVERIFY(reg.login.isPresented());
        QVERIFY(!UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::UserImei).isValid());
        QVERIFY(UserInfoHelper::share()->getUserInfoAndBindInfo().isEmpty());

        base().setReply(kRegisterPath, SimResponse::drop());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        reg.submit();
        QTRY_VERIFY(m_f->told(UserAPI::kFailedText));
        QVERIFY(reg.control("regisAndLogBtn")->isEnabled());
        QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
    }

    // A record the app cannot keep (a member nested deeper than the stored record may be) would
    // log nobody in, and another account's record than the phone registered is a wrong answer:
    // told as a failure, nothing stored, nobody told of a login, the login pages stay. The account
    // may exist on the server all the same: a next try refused for the phone offers the login.
    void recordNotKept_data() {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("told");
        QVariantMap tooDeep = registered({});
        tooDeep.insert("extra", tooDeepToKeep());
        QTest::newRow("a record that cannot be kept") << tooDeep << "出错了！请稍后再试！";
        QTest::newRow("another account's record")
            << QVariantMap{{"user", QVariantMap{{"id", 10002},
                                                {"username", "guest"},
                                                {"phone", "13800000002"},
                                                {"token", "t-2"}}},
                           {"bind", QVariantList{}}}
            << UserAPI::kFailedText;
    }
    void recordNotKept() {
        QFETCH(QVariantMap, record);
        QFETCH(QString, told);
        base().setPayload(kRegisterPath, record);
        NotificationCounter loginOk(NotificationNames::LoginOk);
        RegisterPage reg;
        reg.fill(kPhone, QStringLiteral("123456"), QStringLiteral("abc123"));
        reg.submit();
        QTRY_VERIFY(m_f->told(told));
        QVERIFY(!m_f->told(QStringLiteral("注册成功！")));
        QVERIFY(reg.login.isPresented());
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QVERIFY(!defaults->boolForKey(UserDefaultsKeys::IsLogin));
        QVERIFY(!defaults->objectForKey(UserDefaultsKeys::UserImei).isValid());
        QVERIFY(UserInfoHelper::share()->getUserInfoAndBindInfo().isEmpty());
        QCOMPARE(loginOk.count, 0);
        QVERIFY(PushClient::shared()->tagsAliasRequests().isEmpty());
        QTRY_VERIFY(reg.control("regisAndLogBtn")->isEnabled());

        base().setMessage(kRegisterPath, 300, PVRegPhoneVC::kPhoneTakenText);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        reg.submit();
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QCOMPARE(AlertController::visibleAlerts().first()->message(), PVRegPhoneVC::kAccountExistsText);
    }

    // The agreement link pushes the agreement; the countdown runs on under it, and when the page
    // has gone its countdown goes with it.
    void countdownOutlivesNothing() {
        RegisterPage reg;
        reg.input("phoneTfd")->setText(kPhone);
        reg.askForCode();
        QPushButton* send = reg.control("sendMsgBtn");
        QTRY_VERIFY(!send->isEnabled());
        tap(reg.control("protocolBtn"));
        QTRY_VERIFY(qobject_cast<PVUserProtocolVC*>(reg.login.navi->topViewController()));
        QTRY_VERIFY(reg.page->timeSecond() < 88); // ticking while covered
        QVERIFY(!send->isEnabled());

        const QPointer<PVRegPhoneVC> page(reg.page);
        const QPointer<SmsCountdown> countdown(reg.page->findChild<SmsCountdown*>());
        QVERIFY(countdown && countdown->isRunning());
        reg.login.navi->popToRootViewControllerAnimated(false);
        QTRY_VERIFY(!page);
        QVERIFY(!countdown); // gone with the page: no tick comes
        QCOMPARE(reg.login.navi->viewControllers().size(), 1);
    }
};
} // namespace

NW_TEST(RegPhoneTest)

#include "RegPhoneTest.moc"
