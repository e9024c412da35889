/*
 * Drives the forgotten-password and change-password pages against a scripted base server, then
 * checks the messages shown, the requests sent, the stored defaults and the navigation stacks. A
 * test scripts its replies by path first, then builds ForgetPage or ChangePage, which opens the
 * page, and then fills the fields and taps. Replies arrive through the event loop, so results that
 * depend on them are awaited with the QTRY macros, while checks made right after a tap cover what
 * the page does at once. All tests share the fixture in m_f, which is rebuilt for each data row,
 * so requests and recorded messages never carry over.
 */
#include "LoginFixture.h"
#include "PageFixture.h"
#include "account/PVForgetPassWd.h"
#include "account/PVResurePwdVC.h"
#include "platform/ui/navigation/Storyboard.h"
#include "store/NotificationNames.h"

#include <memory>

using namespace AccountTest;

namespace {
// Three paths serve two flows. A reset is a single request to kResetPath, while a change first has
// the current password accepted at kCheckPath and only then goes to kPasswordUpdatePath.
const QString kResetPath = QStringLiteral("user/fgt/pwd");
const QString kCheckPath = QStringLiteral("user/check/pwd");
const QString kPasswordUpdatePath = QStringLiteral("user/update/pwd");

// The forgotten-password page as the login page's button opens it.
struct ForgetPage {
    LoginPages login;
    // Stays null if the tap did not bring up this page, and input() and control() need it set. It
    // points into the stack of login.navi, so after a successful reset has popped the page, only
    // the login member is used.
    PVForgetPassWd* page = nullptr;

    ForgetPage() {
        tapInWindow(login.control(QStringLiteral("forgotPwdBtn")));
        page = qobject_cast<PVForgetPassWd*>(login.navi->topViewController());
        // By default a failing QTRY_COMPARE records the failure and returns from this constructor
        // only, so the test body still runs on.
        if (page) QTRY_COMPARE(page->appearanceState(), ViewController::AppearanceState::Appeared);
    }
    QLineEdit* input(const QString& name) const { return field(page->view(), name); }
    QPushButton* control(const QString& name) const { return button(page->view(), name); }
    // Sets the texts directly, without key events, so nothing here exercises the handling of typed
    // keys; changeFieldsTakeSixteen() does that with key clicks.
    void fill(const QString& phone, const QString& code, const QString& password, const QString& repeated) {
        input("phoneTfd")->setText(phone);
        input("BindingCodeText")->setText(code);
        input("firstPasswdOutlet")->setText(password);
        input("sureNewPasswdOutlet")->setText(repeated);
    }
};

// The change-password page, pushed over the settings pages.
struct ChangePage {
    // The root page lies under the pushed page, so the stack holds two controllers while the page
    // is open, and changeLogsOut() can recognise the return to the root by a size of 1.
    Stack stack{rootPage(QStringLiteral("设置"))};
    PVResurePwdVC* page = nullptr;

    ChangePage() {
        page = qobject_cast<PVResurePwdVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("ResurePwdVC")));
        if (page) stack.push(page);
    }
    QLineEdit* input(const QString& name) const { return field(page->view(), name); }
    // Taps the confirm button straight after filling, so replies have to be scripted before this
    // call. It can be called again on the same page, as loginTakenOver() does for its second try.
    void confirm(const QString& old, const QString& password, const QString& repeated) {
        input("oldPwdTfd")->setText(old);
        input("pwdTfd")->setText(password);
        input("resurePwdTfd")->setText(repeated);
        tap(button(page->view(), QStringLiteral("sureBtn")));
    }
};
} // namespace

// Password recovery from the login pages and the change of a logged-in resident's password.
class PasswordPagesTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<PageFixture> m_f;
    // Usable only between init() and cleanup(), while m_f holds a fixture.
    BaseServerSim& base() { return m_f->base(); }

private Q_SLOTS:
    // Runs before every data row. The fixture comes first because its constructor sets up the
    // fresh state and the server that the next two lines rely on. The "s-7" session is expected
    // back as "sessionId" once a code was asked for, and resident "42" as the "uid" of a change.
    void init() {
        m_f = std::make_unique<PageFixture>();
        base().setPayload(kVerifyPath, QVariantMap{{"session_id", "s-7"}});
        AccountTest::logInAs(QStringLiteral("42"));
    }
    // The page holders are locals of the tests, so they are already gone when the server and the
    // message record go here.
    void cleanup() { m_f.reset(); }

    // --- forgotten password ---

    void resetChecksInOrder_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("refusal");
        // The order of checks is proved by leaving later fields wrong as well: here the code and
        // both passwords are empty, yet the phone's message is the one expected.
        QTest::newRow("10 characters") << "1380000000"
                                       << ""
                                       << ""
                                       << ""
                                       << "请输入正确的手机号";
        // Eleven letters get past the phone check, so it looks at the length and not at digits.
        // The empty passwords show that the code is checked before them.
        QTest::newRow("no code") << "abcdefghijk"
                                 << ""
                                 << ""
                                 << ""
                                 << "请输入验证码";
        // Both entries are the same three characters, so the refusal can only come from the format
        // and not from a difference.
        QTest::newRow("bad new") << "13800000001"
                                 << "123456"
                                 << "abc"
                                 << "abc"
                                 << "请输入6-16位字母或数字";
        // "abc" is malformed and also differs from "abc123". The format message is expected, so
        // the repeated entry is checked for its form before the two are compared.
        QTest::newRow("bad repeat") << "13800000001"
                                    << "123456"
                                    << "abc123"
                                    << "abc"
                                    << "请输入6-16位字母或数字";
        // Both entries are well-formed and differ only in the last character, which leaves the
        // comparison as the one check that can refuse them.
        QTest::newRow("differ") << "13800000001"
                                << "123456"
                                << "abc123"
                                << "abc124"
                                << "两次密码输入不一致，请重新输入！";
        // Any 11 characters pass: the server decides.
        QTest::newRow("valid") << "1380000000x"
                               << "123456"
                               << "abc123"
                               << "abc123"
                               << "";
    }
    void resetChecksInOrder() {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, refusal);
        // Only the "valid" row gets as far as the server. Refusing it there keeps the page open,
        // so the button can still be examined after the reply.
        base().setMessage(kResetPath, 300, QStringLiteral("验证码错误"));
        ForgetPage forget;
        QVERIFY(forget.page);
        QCOMPARE(forget.page->title(), QStringLiteral("忘记密码"));
        forget.fill(phone, code, password, repeated);
        tap(forget.control("nextBtn"));
        if (!refusal.isEmpty()) {
            // Local checks answer within the tap, so the status is read without waiting. The
            // requests are counted only after the message has gone, which gives a wrongly sent one
            // time to arrive.
            QCOMPARE(ProgressHUD::status(), refusal);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QVERIFY(base().requests().isEmpty());
            return;
        }
        // Has to follow the tap directly: the button is disabled while the request is under way,
        // and the refusal enables it again.
        QVERIFY(!forget.control("nextBtn")->isEnabled());
        QTRY_VERIFY(m_f->told(QStringLiteral("验证码错误")));
        QVERIFY(forget.control("nextBtn")->isEnabled());
        // No code was asked for on the page: no "sessionId".
        const QVariantMap form = base().requestsTo(kResetPath).value(0).form;
        // Compares the whole map, so an additional key would fail the test as well as a wrong
        // value. The password travels as its MD5 and not as typed.
        QCOMPARE(form, (QVariantMap{{"phone", phone}, {"code", code}, {"password", md5(password)}}));
    }

    // The code for a forgotten password ("uid" "-1"), then the reset with its session; the login
    // page shows the phone with an empty password.
    void resetReturnsToTheLoginPage() {
        // Stored before the page opens, because the page is expected to show this number from the
        // start. The test then types a different one, so later checks can tell the typed phone
        // from the stored one.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("13800000009"),
                                                        UserDefaultsKeys::UserPhone);
        // An empty payload is still a success reply, and the reset needs no data from it.
        base().setPayload(kResetPath, QVariantMap());
        ForgetPage forget;
        QCOMPARE(forget.input("phoneTfd")->text(), QStringLiteral("13800000009"));
        forget.input("phoneTfd")->setText(QStringLiteral("13800000001"));
        tap(forget.control("sendMsgBtn"));
        QTRY_VERIFY(!forget.control("sendMsgBtn")->isEnabled());
        // The pattern accepts any number of seconds, so the check does not depend on how far the
        // countdown has run.
        QVERIFY(kWaiting.match(forget.control("sendMsgBtn")->text()).hasMatch());
        // value(0) gives a default-made request if none was sent, so a missing request shows up as
        // a failed comparison and not as an access outside the list.
        const SimRequest code = base().requestsTo(kVerifyPath).value(0);
        QCOMPARE(code.queryItems.value("uid").toString(), QStringLiteral("-1"));
        QCOMPARE(code.queryItems.value("phone").toString(), QStringLiteral("13800000001"));

        // Puts text into the login page lying underneath, so that the empty field at the end
        // proves the password was cleared and not merely never filled.
        forget.login.password()->setText(QStringLiteral("old"));
        forget.fill(QStringLiteral("13800000001"), QStringLiteral("123456"), QStringLiteral("abc123"),
                    QStringLiteral("abc123"));
        tap(forget.control("nextBtn"));
        // Only the login page is left, so the reset page has closed itself. From here on
        // forget.page, input() and control() are no longer used.
        QTRY_COMPARE(forget.login.navi->viewControllers().size(), 1);
        QCOMPARE(m_f->hud.find(QStringLiteral("密码修改成功!")).kind, ProgressHUD::Kind::Success);
        // "s-7" is the session from the reply to the code request, scripted in init(). In
        // resetChecksInOrder() no code is asked for and the key is absent.
        QCOMPARE(base().requestsTo(kResetPath).value(0).form.value("sessionId").toString(),
                 QStringLiteral("s-7"));
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UserName),
                 QStringLiteral("13800000001"));
        // The fields are read only once the login page has appeared again, since the size of the
        // stack alone does not tell that.
        QTRY_COMPARE(forget.login.page->appearanceState(), ViewController::AppearanceState::Appeared);
        QCOMPARE(forget.login.account()->text(), QStringLiteral("13800000001"));
        QCOMPARE(forget.login.password()->text(), QString());
        // The countdown ended with the page.
        QCOMPARE(forget.login.navi->viewControllers().size(), 1);
    }

    // A refusal without message has the page's fallback.
    void resetRefusalWithoutMessage() {
        // Two ways of having no message are covered: here "msg" is present but null, while the
        // reply for the code has no such key at all.
        base().setReply(kResetPath,
                        SimResponse::json(QVariantMap{{"code", 300}, {"msg", QVariant::fromValue(nullptr)}}));
        base().setReply(kVerifyPath, SimResponse::json(QVariantMap{{"code", 300}}));
        ForgetPage forget;
        forget.input("phoneTfd")->setText(QStringLiteral("13800000001"));
        tap(forget.control("sendMsgBtn"));
        // The fallback for the code and the one for the reset differ only in punctuation. The
        // exact texts matter, because they show which of the two steps reported the failure.
        QTRY_VERIFY(m_f->told(QStringLiteral("出错了！请稍后再试！")));
        // A refused code request must not start the countdown, so another code can be asked for at
        // once.
        QVERIFY(forget.control("sendMsgBtn")->isEnabled());
        forget.fill(QStringLiteral("13800000001"), QStringLiteral("123456"), QStringLiteral("abc123"),
                    QStringLiteral("abc123"));
        // Lets the first message go before the next tap, so the two steps do not overlap.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(forget.control("nextBtn"));
        QTRY_VERIFY(m_f->told(QStringLiteral("出错了，请稍后再试")));
    }

    // --- change of password ---

    // No seventeenth character, whatever the field; deleting always works.
    void changeFieldsTakeSixteen() {
        ChangePage change;
        for (const char* name : {"oldPwdTfd", "pwdTfd", "resurePwdTfd"}) {
            QLineEdit* input = change.input(QString::fromLatin1(name));
            input->setFocus();
            // Seventeen letters are typed, a to q, and the last is dropped. After one Backspace
            // leaves 15, typing "xy" adds the x for 16 and the y is refused, so a full field can
            // still be edited.
            QTest::keyClicks(input, QStringLiteral("abcdefghijklmnopq"));
            QCOMPARE(input->text(), QStringLiteral("abcdefghijklmnop"));
            QTest::keyClick(input, Qt::Key_Backspace);
            QCOMPARE(input->text().size(), 15);
            QTest::keyClicks(input, QStringLiteral("xy"));
            QCOMPARE(input->text().size(), 16);
        }
    }

    // The checks before and after the check of the current password, each a status message.
    void changeChecks_data() {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("checks"); // requests to "user/check/pwd"
        // Five characters, one short of the minimum, with a correct new password. The refusal
        // comes from the page itself, hence no check request.
        QTest::newRow("bad current") << "12345"
                                     << "abc123"
                                     << "abc123"
                                     << "请输入6-16数字或字母密码" << 0;
        QTest::newRow("bad new") << "123456"
                                 << "abc"
                                 << "abc"
                                 << "请输入6-16数字或字母密码" << 0;
        // Unlike in the reset, the comparison of the two entries comes after the server has
        // accepted the current password, so one check request goes out before the refusal.
        QTest::newRow("differ") << "123456"
                                << "abc123"
                                << "abc124"
                                << "两次密码输入不一致" << 1;
        // The refused change's read again checks the new password (the server refuses it: not
        // changed).
        QTest::newRow("valid, update refused") << "123456"
                                               << "abc123"
                                               << "abc123"
                                               << "" << 2;
    }
    void changeChecks() {
        QFETCH(QString, old);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, refusal);
        QFETCH(int, checks);
        // The check accepts whatever password it is sent, so each row's outcome depends on the
        // page's own rules and on the refused update.
        base().setPayload(kCheckPath, QVariantMap());
        base().setMessage(kPasswordUpdatePath, 300, QStringLiteral("修改失败"));
        ChangePage change;
        change.confirm(old, password, repeated);
        if (!refusal.isEmpty())
            QTRY_VERIFY(m_f->told(refusal));
        else
            QTRY_VERIFY(m_f->told(QStringLiteral("修改失败")));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Waiting for a count of 0 succeeds at once, so it is the wait for the message to go, just
        // before, that gives an unwanted request time to show up.
        QTRY_COMPARE(base().requestsTo(kCheckPath).size(), checks);
        QCOMPARE(base().requestsTo(kPasswordUpdatePath).size(), refusal.isEmpty() ? 1 : 0);
        // The first check carries the current password. With two checks, the last one carries the
        // new password, which tells the reading again after the refused update from a mere repeat.
        if (checks)
            QCOMPARE(base().requestsTo(kCheckPath).first().form.value("password").toString(), md5(old));
        if (checks > 1)
            QCOMPARE(base().requestsTo(kCheckPath).last().form.value("password").toString(), md5(password));
    }

    // A wrong current password is "当前密码错误" and no update.
    void wrongCurrentPassword() {
        // The server's text differs from the one awaited below, so the test shows that the page
        // puts its own wording in place of the server's.
        base().setMessage(kCheckPath, 300, QStringLiteral("密码错误"));
        ChangePage change;
        change.confirm(QStringLiteral("123456"), QStringLiteral("abc123"), QStringLiteral("abc123"));
        QTRY_VERIFY(m_f->told(QStringLiteral("当前密码错误")));
        QVERIFY(base().requestsTo(kPasswordUpdatePath).isEmpty());
        // A wrong password must not count as a lost session: the resident stays logged in.
        QVERIFY(UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
    }

    // Code 400 at either step: the re-login alert over the page, which stays. Tried again (the
    // session ended: the check is 400 too), the alert comes again with the check's reply (after
    // the change's 400 it is the change's read again), and no change goes.
    void loginTakenOver_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("check") << kCheckPath;
        QTest::newRow("update") << kPasswordUpdatePath;
    }
    void loginTakenOver() {
        QFETCH(QString, path);
        base().setPayload(kCheckPath, QVariantMap());
        // Must come after the payload for the check. In the "check" row it replaces that success
        // with 400; in the "update" row the check still succeeds and only the change gets 400.
        base().setMessage(path, 400, QStringLiteral("您的账号已在其他地方登录"));
        ChangePage change;
        change.confirm(QStringLiteral("123456"), QStringLiteral("abc123"), QStringLiteral("abc123"));
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // Closes the first alert, so that the wait for an alert after the second try cannot be met
        // by the old one.
        alert()->pressButton(QStringLiteral("取消"));
        // From here the check gives 400 in both rows, as it would for a session that has ended.
        base().setMessage(kCheckPath, 400, QStringLiteral("您的账号已在其他地方登录"));
        // Counts are taken between the tries, so the comparisons below concern the second try
        // alone: exactly one more check and no further update.
        const int checked = int(base().requestsTo(kCheckPath).size());
        const int changed = int(base().requestsTo(kPasswordUpdatePath).size());
        change.confirm(QStringLiteral("123456"), QStringLiteral("abc123"), QStringLiteral("abc123"));
        QTRY_COMPARE(base().requestsTo(kCheckPath).size(), checked + 1);
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QCOMPARE(change.stack.top(), change.page);
        QCOMPARE(base().requestsTo(kPasswordUpdatePath).size(), changed);
        // In the "check" row the second try sends the current password again. In the "update" row
        // its check carries the new password, so the expected hash depends on where the first try
        // stopped.
        QCOMPARE(base().requestsTo(kCheckPath).last().form.value("password").toString(),
                 md5(path == kCheckPath ? QStringLiteral("123456") : QStringLiteral("abc123")));
    }

    // A change: "密码修改成功，请重新登录", then 0.2 s later "isLogin" NO, "LoginOut", the login pages
    // on screen, and the settings stack back at its root.
    void changeLogsOut() {
        base().setPayload(kCheckPath, QVariantMap());
        base().setPayload(kPasswordUpdatePath, QVariantMap());
        ChangePage change;
        // Has to exist before the change is confirmed in order to count the notification.
        NotificationCounter loggedOut(NotificationNames::LoginOut);
        // When the success shows, the logout is still to come.
        int logoutsAtSuccess = -1;
        // The signal can come several times, so only the first sight of the success text is
        // recorded. The start value -1 means it was not seen; 0 proves that it came before the
        // logout, and 1 would mean the logout came first.
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &m_f->hud, [&] {
            if (ProgressHUD::status() == QStringLiteral("密码修改成功，请重新登录") && logoutsAtSuccess < 0)
                logoutsAtSuccess = loggedOut.count;
        });
        change.confirm(QStringLiteral("123456"), QStringLiteral("abc123"), QStringLiteral("abc123"));
        QTRY_COMPARE(m_f->hud.find(QStringLiteral("密码修改成功，请重新登录")).kind,
                     ProgressHUD::Kind::Success);
        QCOMPARE(logoutsAtSuccess, 0);
        QTRY_COMPARE(loggedOut.count, 1);
        QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
        // The login pages are presented over the settings stack in a navigation controller of
        // their own, so they are looked for there and not among the settings pages.
        QTRY_VERIFY(change.stack.nav->presentedViewController());
        auto* navi = qobject_cast<NavigationController*>(change.stack.nav->presentedViewController());
        QVERIFY(navi && qobject_cast<PVNewLoginVC*>(navi->topViewController()));
        QTRY_COMPARE(change.stack.nav->viewControllers().size(), 1);
        // Both passwords go out as MD5, the current one under "oldPwd", and "uid" is the resident
        // logged in by init().
        const QVariantMap form = base().requestsTo(kPasswordUpdatePath).value(0).form;
        QCOMPARE(form.value("oldPwd").toString(), md5(QStringLiteral("123456")));
        QCOMPARE(form.value("newPwd").toString(), md5(QStringLiteral("abc123")));
        QCOMPARE(form.value("uid").toString(), QStringLiteral("42"));
    }
};

NW_TEST(PasswordPagesTest)

#include "PasswordPagesTest.moc"
