/*
 * Drives the page that changes a bound phone number against a simulated server and checks what the
 * user sees, what is sent and what is stored afterwards. The fixture and the logged-in account are
 * set up before each test function or data row, and the page is built later inside the test,
 * because it shows the stored number. Server replies are prepared before the button that triggers
 * them is tapped. The tests then compare the status messages, the recorded requests and the
 * account record.
 */
#include "LoginFixture.h"
#include "PageFixture.h"
#include "account/ChangePhoneNumberVC.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"

#include <memory>

using namespace AccountTest;

namespace {
// The same constants prepare a reply and look up the recorded requests, so both sides of a test
// refer to one path.
const QString kCodePath = QStringLiteral("user/update/phone/code");
const QString kPhoneUpdatePath = QStringLiteral("user/phone/update");
const QString kCheckPasswordPath = QStringLiteral("user/check/pwd");
// Both numbers pass the number rule: "1", then "3", then nine digits. Tests that need a refusal
// use ten digits instead.
const QString kOldPhone = QStringLiteral("13800000001");
const QString kNewPhone = QStringLiteral("13912345678");

// The page pushed over the settings page of a logged-in resident.
struct PhonePage {
    // The root page stays below the tested page, so a stack of one controller means that the
    // tested page has gone.
    Stack stack{rootPage(QStringLiteral("设置"))};
    ChangePhoneNumberVC* page = nullptr;

    PhonePage() {
        // The cast gives null when the storyboard supplies another class, and then nothing is
        // pushed. The two lookups below go through the page and need it to be non-null.
        page = qobject_cast<ChangePhoneNumberVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("ChangePhoneNumberVC")));
        if (page) stack.push(page);
    }
    QLineEdit* input(const QString& name) const { return field(page->view(), name); }
    QPushButton* control(const QString& name) const { return button(page->view(), name); }
};

// The change of the bound phone number.
class ChangePhoneTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<PageFixture> m_f;
    // Valid from init() to cleanup(), as the server belongs to the fixture that exists between
    // them.
    BaseServerSim& base() { return m_f->base(); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<PageFixture>();
        // The record holds the user name "demo" while the defaults below hold the phone number as
        // the name. The different values let changeUpdatesTheRecordOnly() tell the two stores
        // apart.
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", 42}, {"phone", kOldPhone}, {"username", "demo"}}},
             {"bind", QVariantList()}});
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(kOldPhone, UserDefaultsKeys::UserPhone);
        defaults->setObject(kOldPhone, UserDefaultsKeys::UserName);
    }
    void cleanup() { m_f.reset(); }

    // The whole text must match "^1+[3578]+\d{9}".
    void telNumberRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("13...") << "13912345678" << true;
        // Here "[3578]+" could take both eights, but that would leave eight digits for "\d{9}".
        // The match succeeds by giving one 8 back.
        QTest::newRow("18...") << "18812345678" << true;
        // "1+" takes both ones, "3" follows and "912345678" makes the nine digits, so twelve
        // characters are accepted.
        QTest::newRow("doubled 1") << "113912345678" << true;
        QTest::newRow("12...") << "12912345678" << false;
        QTest::newRow("10 digits") << "1391234567" << false;
        QTest::newRow("spaces") << "139 1234 5678" << false;
        // After "1" and "3" ten digits remain. The 9 is not in "[3578]", so no other split can
        // absorb the extra one.
        QTest::newRow("trailing digit") << "139123456789" << false;
    }
    void telNumberRule() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(ChangePhoneNumberVC::checkTelNumber(text), valid);
    }

    // The checks in their order, each a status message that sends nothing.
    void changeChecksInOrder_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPhone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        // The other fields are wrong too in this row. Getting the message for the current number
        // shows that this check comes before the rest; the following rows each repair one more
        // field.
        QTest::newRow("bad current") << "1380000000"
                                     << ""
                                     << ""
                                     << ""
                                     << "请输入正确原手机号码";
        QTest::newRow("bad new") << kOldPhone << "1391234567"
                                 << ""
                                 << ""
                                 << "请输入正确新手机号码";
        QTest::newRow("no code") << kOldPhone << kNewPhone << ""
                                 << ""
                                 << "请输入验证码";
        QTest::newRow("no password") << kOldPhone << kNewPhone << "123456"
                                     << ""
                                     << "请输入密码";
    }
    void changeChecksInOrder() {
        QFETCH(QString, current);
        QFETCH(QString, newPhone);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        PhonePage phone;
        QCOMPARE(phone.page->title(), QStringLiteral("修改绑定手机号"));
        QCOMPARE(phone.input("nowNum")->text(), kOldPhone);
        QCOMPARE(phone.input("nowNum")->focusPolicy(), Qt::NoFocus);
        // The field takes no focus, so typing cannot reach it. Setting the text directly is what
        // lets the first check fail.
        phone.input("nowNum")->setText(current);
        phone.input("phoneNumTfd")->setText(newPhone);
        phone.input("verifyCode")->setText(code);
        phone.input("pwdTfd")->setText(password);
        tap(phone.control("sureBtn"));
        // Read straight after the tap without waiting, since these checks answer within the tap
        // itself.
        QCOMPARE(ProgressHUD::status(), refusal);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Checked after the message has gone, which gives a request wrongly started by the tap
        // time to reach the server.
        QVERIFY(base().requests().isEmpty());
    }

    // The code request's answers as status messages; the server's "用户电话错误" is "原手机号码错误".
    void codeRequestAnswers_data() {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("shown");
        QTest::newRow("phone error") << "用户电话错误"
                                     << "原手机号码错误";
        QTest::newRow("other") << "发送失败"
                               << "发送失败";
        // An empty text in this column stands for a reply without any message, for which the page
        // shows its own general text.
        QTest::newRow("no message") << ""
                                    << "出错了！请稍后再试！";
    }
    void codeRequestAnswers() {
        QFETCH(QString, msg);
        QFETCH(QString, shown);
        if (msg.isEmpty())
            base().setReply(kCodePath, SimResponse::json(QVariantMap{{"code", 300}}));
        else
            base().setMessage(kCodePath, 300, msg);
        PhonePage phone;
        // Ten digits: the page refuses this number itself, before the prepared reply can matter.
        phone.input("phoneNumTfd")->setText(QStringLiteral("1391234567"));
        tap(phone.control("sendMsgBtn"));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请输入正确的新手机号码"));
        // With nothing sent so far, value(0) at the end is sure to be the request for the valid
        // number.
        QVERIFY(base().requests().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());

        phone.input("phoneNumTfd")->setText(kNewPhone);
        tap(phone.control("sendMsgBtn"));
        QTRY_VERIFY(m_f->told(shown));
        QCOMPARE(m_f->hud.find(shown).image, QStringLiteral("public_showInfo"));
        // A refused request leaves the button usable for another try. After a successful one it is
        // disabled, as changeUpdatesTheRecordOnly() checks.
        QVERIFY(phone.control("sendMsgBtn")->isEnabled());
        // The id is saved as the number 42 but goes out as text. The whole map is compared, so an
        // additional form field would fail the test too.
        QCOMPARE(base().requestsTo(kCodePath).value(0).form,
                 (QVariantMap{{"phone", kNewPhone}, {"uid", "42"}}));
    }

    // A change: the code's session and the password's MD5 go out, "修改成功!", only the record's
    // phone changes, and the page goes 0.5 s later.
    void changeUpdatesTheRecordOnly() {
        // The reply's "session_id" has to return as "sessionId" in the change request below.
        base().setPayload(kCodePath, QVariantMap{{"session_id", "s-3"}});
        base().setPayload(kPhoneUpdatePath, QVariantMap());
        PhonePage phone;
        phone.input("phoneNumTfd")->setText(kNewPhone);
        tap(phone.control("sendMsgBtn"));
        QTRY_VERIFY(m_f->told(QStringLiteral("验证码已发送成功！")));
        QVERIFY(!phone.control("sendMsgBtn")->isEnabled());
        QVERIFY(kWaiting.match(phone.control("sendMsgBtn")->text()).hasMatch());

        phone.input("verifyCode")->setText(QStringLiteral("123456"));
        phone.input("pwdTfd")->setText(QStringLiteral("123456"));
        ViewController* topAtSuccess = nullptr;
        // The top page is read at the moment the success message appears, because polling could
        // look too late. The null check keeps the first sighting if the signal fires again with
        // the same status.
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &m_f->hud, [&] {
            if (ProgressHUD::status() == QStringLiteral("修改成功!") && !topAtSuccess)
                topAtSuccess = phone.stack.top();
        });
        tap(phone.control("sureBtn"));
        QTRY_COMPARE(m_f->hud.find(QStringLiteral("修改成功!")).kind, ProgressHUD::Kind::Success);
        QCOMPARE(topAtSuccess, static_cast<ViewController*>(phone.page)); // the page goes 0.5 s later
        // Only the root page is left once the delayed pop is done.
        QTRY_COMPARE(phone.stack.nav->viewControllers().size(), 1);
        QCOMPARE(base().requestsTo(kPhoneUpdatePath).value(0).form,
                 (QVariantMap{{"oldPhone", kOldPhone},
                              {"newPhone", kNewPhone},
                              {"code", "123456"},
                              {"sessionId", "s-3"},
                              {"password", md5(QStringLiteral("123456"))},
                              {"imei", "0000000000"}}));
        // The record has the new number and keeps its user name, while both defaults still hold
        // the old number.
        QCOMPARE(UserInfoHelper::share()->getPhoneNum(), kNewPhone);
        QCOMPARE(UserInfoHelper::share()->getUserName(), QStringLiteral("demo"));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserPhone), kOldPhone);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserName), kOldPhone);
    }

    // Without a code asked for on the page there is no "sessionId"; 400 brings the re-login alert
    // and the page stays. Tried again, the page reads the account first (its password checked, as
    // the session is ended on every path: 400 again): the alert comes again, and neither a second
    // change nor a login goes.
    void changeWithoutCodeAndTakenOver() {
        // Both paths answer 400, because the first tap reaches the update path and the second
        // stops at the password check.
        base().setMessage(kPhoneUpdatePath, 400, QStringLiteral("您的账号已在其他地方登录"));
        base().setMessage(kCheckPasswordPath, 400, QStringLiteral("您的账号已在其他地方登录"));
        PhonePage phone;
        phone.input("phoneNumTfd")->setText(kNewPhone);
        phone.input("verifyCode")->setText(QStringLiteral("123456"));
        phone.input("pwdTfd")->setText(QStringLiteral("123456"));
        tap(phone.control("sureBtn"));
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // value(0) of an empty list would lack the key as well; the count of one checked below
        // confirms that the request was sent.
        QVERIFY(!base().requestsTo(kPhoneUpdatePath).value(0).form.contains("sessionId"));
        // The first alert is closed before the retry, so the alert awaited afterwards belongs to
        // the second attempt.
        alert()->pressButton(QStringLiteral("取消"));
        // Tried again: the second alert comes with the read's reply, and the page is still there.
        tap(phone.control("sureBtn"));
        // Waiting for the password check first ties the next alert to its reply.
        QTRY_COMPARE(base().requestsTo(kCheckPasswordPath).size(), 1);
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QCOMPARE(phone.stack.top(), phone.page);
        QCOMPARE(base().requestsTo(kPhoneUpdatePath).size(), 1);
        QVERIFY(base().requestsTo(QStringLiteral("user/login")).isEmpty());
        QCOMPARE(UserInfoHelper::share()->getPhoneNum(), kOldPhone);
    }

    // A field lifts the view 30 points while edited only where the keyboard would hide it: the
    // password on a screen 480 points high. Elsewhere the view stays, with "原手机号" in full
    // under the bar.
    void keyboardRoom_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("shift");
        // The shift is added to y, which grows downwards, so -30 moves the view up.
        QTest::newRow("480 high, password") << Screen::kProfile320x480 << "pwdTfd" << -30;
        QTest::newRow("480 high, code") << Screen::kProfile320x480 << "verifyCode" << 0;
        QTest::newRow("568 high, password") << Screen::kProfile320x568 << "pwdTfd" << 0;
        QTest::newRow("667 high, code") << Screen::kProfile375x667 << "verifyCode" << 0;
        QTest::newRow("667 high, password") << Screen::kProfile375x667 << "pwdTfd" << 0;
        QTest::newRow("667 high, new number") << Screen::kProfile375x667 << "phoneNumTfd" << 0;
        QTest::newRow("736 high, password") << Screen::kProfile414x736 << "pwdTfd" << 0;
    }
    void keyboardRoom() {
        QFETCH(QSize, screen);
        QFETCH(QString, fieldName);
        QFETCH(int, shift);
        // The profile is set before the page is built, so that the page is laid out for that
        // screen.
        Screen::setProfile(screen);
        PhonePage phone;
        QWidget* view = phone.page->view();
        // The resting geometry is taken once the page has appeared, as it may still be changing
        // before that.
        QTRY_COMPARE(phone.page->appearanceState(), ViewController::AppearanceState::Appeared);
        const QRect rest = view->geometry();
        tap(phone.input(fieldName));
        QTRY_VERIFY(phone.input(fieldName)->hasFocus());
        // Without this wait the comparison for an unmoved view would succeed at once, before a
        // wrong move had begun.
        if (shift == 0) {
            // An animation of the keyboard's length started after the focus has ended: any move the
            // focus started would have ended too.
            QWidget marker;
            bool ended = false;
            Animation::animate(ChangePhoneNumberVC::kKeyboardDuration, {Animation::alpha(&marker, 0.5)},
                               [&ended] { ended = true; });
            QTRY_VERIFY(ended);
        }
        QTRY_COMPARE(view->geometry(), rest.translated(0, shift));
        if (shift == 0) {
            QWidget* current = phone.input(QStringLiteral("nowNum"));
            QWidget* bar = phone.stack.nav->navigationBar();
            // Both points are mapped into the window, as the field and the bar have different
            // parents. The field's top edge must not lie above the bar's bottom edge.
            QVERIFY(current->mapTo(phone.stack.window, QPoint(0, 0)).y() >=
                    bar->mapTo(phone.stack.window, QPoint(0, bar->height())).y());
        }
        // Losing the focus ends the editing, and a lifted view has to return to where it rested.
        phone.input(fieldName)->clearFocus();
        QTRY_COMPARE(view->geometry(), rest);
    }
};
} // namespace

NW_TEST(ChangePhoneTest)

#include "ChangePhoneTest.moc"
