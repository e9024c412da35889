/*
 * Tests the page that shows an invite code and the page that binds with a typed one, against a
 * simulated base server whose answers each test sets. An answer must be set before the page is
 * opened or the button tapped, because that is what sends the request. The tests then wait for the
 * visible result, and only after that read the recorded requests or the state that came with the
 * same reply. Where the outcome is a passing message, a HudRecorder made before the page keeps it
 * for checking.
 */
#include "AccountFixture.h"
#include "HudRecorder.h"
#include "account/PVInviteBindVC.h"
#include "account/PVInviteVC.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <memory>

using namespace AccountTest;

namespace {
// The result part of a successful reply. The seconds are a QVariant, so a row can pass any type of
// value.
QVariantMap inviteCode(const QString& code, const QVariant& seconds) {
    return {{"code", code}, {"sec", seconds}};
}

// Joins the four boxes. Empty boxes add nothing, so an empty result means that no box is filled,
// but a short code does not tell which boxes hold it; codeCharacters therefore compares box by
// box.
QString shownCode(PVInviteVC* page) {
    QString code;
    for (int i = 1; i <= 4; ++i)
        code += label(page->view(), QStringLiteral("inviteCode_%1").arg(i))->text();
    return code;
}
} // namespace

// The invite page's code and countdown, and binding with a typed code.
class InviteTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Valid only between init and cleanup; outside them m_base is null.
    BaseServerSim& base() { return m_base->server(); }

    // The room is set before the push because the page asks for the code with the room's hid as it
    // opens. Once the page has left the stack, tests may compare the returned pointer but not use
    // it.
    PVInviteVC* openInvitePage(Stack& stack, const QVariantMap& room = {{"hid", 6001}, {"des", "栖木花园"}}) {
        auto* page = new PVInviteVC;
        page->setDic(room);
        stack.push(page);
        return page;
    }

private Q_SLOTS:
    // The rate stays at 1 so that the page's own timer does not get ahead of the timerUpdate calls
    // made by hand; theTimerRunsTheCountdown raises it for itself. The user id set here is the uid
    // that the requests must carry.
    void init() {
        TestSupport::freshState();
        Timer::setRate(1); // tests tick the countdowns themselves
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        logInAs(QStringLiteral("10001"));
    }
    void cleanup() { m_base.reset(); }

    // The number of titles sets the number of ticks: four titles for 3 s mean three ticks, two
    // titles for 0 s mean one.
    void countdown_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QStringList>("titles"); // after the reply, then after each tick
        QTest::newRow("3 s") << 3 << QStringList{"3s", "2s", "1s", "重新加载"};
        QTest::newRow("0 s: the first tick ends it") << 0 << QStringList{"0s", "重新加载"};
    }
    // The code, one character a box, and its validity on the disabled button; at the end the
    // button asks for a new code, which replaces the old one and counts again.
    void countdown() {
        QFETCH(int, seconds);
        QFETCH(QStringList, titles);
        base().setPayload("invite/code", inviteCode("AB3D", seconds));
        Stack stack;
        PVInviteVC* page = openInvitePage(stack);
        QPushButton* button = page->creatInviteCodeBtn();
        QTRY_COMPARE(shownCode(page), QStringLiteral("AB3D"));
        // The code is already on the page, so at least one request has been recorded and first()
        // has something to return.
        const SimRequest asked = base().requestsTo("invite/code").first();
        QCOMPARE(asked.method, QStringLiteral("GET"));
        QCOMPARE(asked.queryItems.value("hid").toString(), QStringLiteral("6001"));
        QCOMPARE(asked.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(page->isCounting());
        QCOMPARE(button->text(), titles.first());
        QVERIFY(!button->isEnabled());
        // Title 0 was checked above, so the loop starts at 1. From 3 s the ticks give "2s", "1s"
        // and then "重新加载": a count that reaches zero shows the reload title, not "0s".
        for (int tick = 1; tick < titles.size(); ++tick) {
            page->timerUpdate();
            QCOMPARE(button->text(), titles.at(tick));
        }
        QVERIFY(button->isEnabled());
        QVERIFY(!page->isCounting());

        // A different code keeps the wait below from passing on the old boxes, and 300 s shows
        // that the count starts from the new reply, not from where the last one ended.
        base().setPayload("invite/code", inviteCode("XY7Z", 300));
        tap(button);
        QTRY_COMPARE(shownCode(page), QStringLiteral("XY7Z"));
        QCOMPARE(button->text(), QStringLiteral("300s"));
        QVERIFY(!button->isEnabled());
        QVERIFY(page->isCounting());
    }

    // The timer counts by itself, a second a tick.
    void theTimerRunsTheCountdown() {
        // Replaces the rate from init, before the page starts its timer.
        Timer::setRate(100);
        base().setPayload("invite/code", inviteCode("AB3D", 5));
        Stack stack;
        PVInviteVC* page = openInvitePage(stack);
        QTRY_VERIFY(page->isCounting());
        // Counting was waited for first, so an enabled button now means that the countdown has
        // ended, not that it has yet to begin.
        QTRY_VERIFY(page->creatInviteCodeBtn()->isEnabled());
        QCOMPARE(page->creatInviteCodeBtn()->text(), QStringLiteral("重新加载"));
        QCOMPARE(page->timeSecond(), 0);
    }

    // The emoji takes two UTF-16 units, so its code has 5 units but 4 characters. The accent row
    // has 5 characters (é, F, 2, K, 9) for 4 boxes, so the 9 is not shown. A code of 2 leaves the
    // last two boxes empty, and a plain number is shown by its digits.
    void codeCharacters_data() {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("an emoji") << QVariant(QStringLiteral("A😀BC")) << QStringList{"A", "😀", "B", "C"};
        QTest::newRow("an accent") << QVariant(QStringLiteral("e\u0301F2K9"))
                                   << QStringList{"e\u0301", "F", "2", "K"};
        QTest::newRow("shorter") << QVariant(QStringLiteral("7K")) << QStringList{"7", "K", "", ""};
        QTest::newRow("a number") << QVariant(4821) << QStringList{"4", "8", "2", "1"};
    }
    // One whole character a box, as a person reads the code: a character written with several
    // units (an emoji, a letter with its accent) is never cut in two.
    void codeCharacters() {
        QFETCH(QVariant, code);
        QFETCH(QStringList, boxes);
        base().setPayload("invite/code", QVariantMap{{"code", code}, {"sec", 300}});
        Stack stack;
        PVInviteVC* page = openInvitePage(stack);
        QTRY_VERIFY(page->isCounting());
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(label(page->view(), QStringLiteral("inviteCode_%1").arg(i))->text(), boxes.at(i - 1));
    }

    // Each row is a success with a valid time, so only the code is at fault. The flag matters
    // because Qt turns true into the text "true", which would fill the four boxes like a real
    // code.
    void replyWithoutCode_data() {
        QTest::addColumn<QVariantMap>("result");
        QTest::newRow("no code") << QVariantMap{{"sec", 300}};
        QTest::newRow("null") << QVariantMap{{"code", Foundation::null()}, {"sec", 300}};
        QTest::newRow("empty") << QVariantMap{{"code", ""}, {"sec", 300}};
        QTest::newRow("a record") << QVariantMap{{"code", QVariantMap{{"v", "AB3D"}}}, {"sec", 300}};
        QTest::newRow("a flag") << QVariantMap{{"code", true}, {"sec", 300}};
    }
    // A success that holds no code has nothing to share: told as a failure, no boxes and no
    // countdown, and the button asks again.
    void replyWithoutCode() {
        QFETCH(QVariantMap, result);
        base().setPayload("invite/code", result);
        // Made before the page opens, since it records only changes that happen while it lives.
        HudRecorder hud;
        Stack stack;
        PVInviteVC* page = openInvitePage(stack);
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("出错了，请稍后再试")));
        QCOMPARE(hud.find(QStringLiteral("出错了，请稍后再试")).kind, ProgressHUD::Kind::Error);
        QVERIFY(!page->isCounting());
        QCOMPARE(shownCode(page), QString());
        QVERIFY(page->creatInviteCodeBtn()->isEnabled());

        base().setPayload("invite/code", inviteCode("AB3D", 300));
        tap(page->creatInviteCodeBtn());
        QTRY_COMPARE(shownCode(page), QStringLiteral("AB3D"));
        // One request from opening the page and one from the tap: the page does not ask again by
        // itself after the failure.
        QCOMPARE(base().requestsTo("invite/code").size(), 2);
    }

    // A room record without a house id: nothing to ask for.
    void noRoom() {
        Stack stack;
        PVInviteVC* page = openInvitePage(stack, {{"des", "栖木花园"}});
        // Checked without waiting: the page decides this from the room record alone as it opens.
        // The view fills the 375 by 667 screen less the 64 of the top bar, so 603 high.
        QVERIFY(page->loadFaildView() && page->loadFaildView()->isVisible());
        QCOMPARE(page->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("暂无房间信息"));
        QCOMPARE(page->loadFaildView()->geometry(), QRect(0, 0, 375, 667 - 64));
        QVERIFY(page->creatInviteCodeBtn()->isEnabled());
        // A count of zero read right after the push would prove little, as a request could still
        // be on its way; it is read only after this check has passed.
        QVERIFY(baseMarkerAnswered());
        QCOMPARE(base().requestsTo("invite/code").size(), 0);
    }

    // A null message must fall back to the general text instead of showing an empty one.
    void refusals_data() {
        QTest::addColumn<QVariant>("msg");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with a message") << QVariant(QStringLiteral("您未绑定该房间")) << "您未绑定该房间";
        QTest::newRow("without a message") << Foundation::null() << "出错了，请稍后再试";
    }
    void refusals() {
        QFETCH(QVariant, msg);
        QFETCH(QString, shown);
        // The whole body is given here, because one row needs msg to be null.
        base().setReply("invite/code", SimResponse::json(QVariantMap{{"code", 300}, {"msg", msg}}));
        HudRecorder hud;
        Stack stack;
        PVInviteVC* page = openInvitePage(stack);
        QTRY_VERIFY(hud.statuses.contains(shown));
        QCOMPARE(hud.find(shown).kind, ProgressHUD::Kind::Error);
        QVERIFY(page->creatInviteCodeBtn()->isEnabled());
        QVERIFY(!page->isCounting());
    }

    // The login taken over: the re-login alert, whose "取消" leaves the page.
    void loginTakenOver() {
        // Code 400 is told by an alert, unlike the 300 in refusals, which shows in the busy
        // indicator.
        base().setMessage("invite/code", 400, QStringLiteral("您的账号已在其他地方登录"));
        Stack stack;
        PVInviteVC* page = openInvitePage(stack);
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QVERIFY(!ProgressHUD::isVisible());
        alert()->pressButton(QStringLiteral("取消"));
        // Cancelling leaves this page, whereas the binding page in bindAnswers stays after the
        // same answer.
        QTRY_VERIFY(stack.top() != page);
    }

    // The page's own top bar is on the window while it shows, in place of the navigation bar;
    // leaving takes it away, brings the bar back and stops the countdown.
    void ownTopBarWhileShown() {
        base().setPayload("invite/code", inviteCode("AB3D", 300));
        Stack stack;
        PVInviteVC* page = openInvitePage(stack);
        QTRY_VERIFY(page->isCounting());
        // findChild searches all levels, so the parent check below is what proves that the bar
        // sits directly on the window and not inside the page.
        QWidget* nav = stack.window->findChild<QWidget*>("navView");
        QVERIFY(nav && nav->isVisible());
        QCOMPARE(nav->parentWidget(), stack.window);
        QCOMPARE(nav->geometry(), QRect(0, 0, 375, 64));
        QVERIFY(stack.nav->isNavigationBarHidden());
        QCOMPARE(page->title(), QStringLiteral("邀请码"));

        tap(nav->findChild<QPushButton*>("navBackBtn"));
        QTRY_VERIFY(stack.top() != page);
        QVERIFY(!stack.nav->isNavigationBarHidden());
        // Waited for, since the bar may be removed a little after the page has left the stack.
        QTRY_VERIFY(!stack.window->findChild<QWidget*>("navView"));
    }

    // The last row mixes a letter, a sign, a Chinese character and a digit, so the length is the
    // only rule tested.
    void typedCodeLength_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sent");
        QTest::newRow("3 characters") << "AB3" << false;
        QTest::newRow("5 characters") << "AB3DE" << false;
        QTest::newRow("4 characters of any kind") << "a-中9" << true;
    }
    // Only a code of 4 characters is sent, with the user id and the stored password hash.
    void typedCodeLength() {
        QFETCH(QString, code);
        QFETCH(bool, sent);
        // Used only by the row that is sent. Its refusal gives an alert the test can wait for, and
        // by then the request has been recorded.
        base().setMessage("invite/bind", 300, QStringLiteral("邀请码无效或已过期"));
        HudRecorder hud;
        Stack stack;
        auto* page = stack.push(new PVInviteBindVC);
        QCOMPARE(page->title(), QStringLiteral("邀请码绑定"));
        field(page->view(), "inviteCodeTfd")->setText(code);
        tap(button(page->view(), "bingBtn"));
        if (!sent) {
            // No wait is needed, as the page rejects the length itself. If the text was never
            // shown, find returns an entry with an empty image, and the comparison fails.
            QCOMPARE(hud.find(QStringLiteral("请输入正确的邀请码")).image, QStringLiteral("public_showInfo"));
            QVERIFY(baseMarkerAnswered());
            QCOMPARE(base().requestsTo("invite/bind").size(), 0);
            return;
        }
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QCOMPARE(alertMessage(), QStringLiteral("邀请码无效或已过期"));
        QVERIFY(!ProgressHUD::isVisible());
        const SimRequest asked = base().requestsTo("invite/bind").first();
        QCOMPARE(asked.method, QStringLiteral("POST"));
        QCOMPARE(asked.form.value("code").toString(), code);
        QCOMPARE(asked.form.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(asked.form.value("password").toString(), QStringLiteral("e14fcd72fc01736928c70c08a0328de5"));
    }

    // Each row fills just one of the two texts; an empty alertText tells the test to expect the
    // message in the busy indicator.
    void bindAnswers_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alertText");
        QTest::addColumn<QString>("hudText");
        QTest::newRow("refused without a message") << 300 << ""
                                                   << "出错了，请稍后再试";
        QTest::newRow("login taken over: the page stays") << 400 << "您的账号已在其他地方登录"
                                                          << "";
    }
    void bindAnswers() {
        QFETCH(int, code);
        QFETCH(QString, alertText);
        QFETCH(QString, hudText);
        // The 400 row has a text to send, while the other needs a null msg and so a whole body.
        if (code == 400)
            base().setMessage("invite/bind", 400, alertText);
        else
            base().setReply("invite/bind",
                            SimResponse::json(QVariantMap{{"code", code}, {"msg", Foundation::null()}}));
        HudRecorder hud;
        Stack stack;
        auto* page = stack.push(new PVInviteBindVC);
        field(page->view(), "inviteCodeTfd")->setText(QStringLiteral("AB3D"));
        tap(button(page->view(), "bingBtn"));
        if (alertText.isEmpty()) {
            QTRY_VERIFY(hud.statuses.contains(hudText));
            QCOMPARE(hud.find(hudText).kind, ProgressHUD::Kind::Error);
            return;
        }
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), alertText);
        alert()->pressButton(QStringLiteral("取消"));
        // The alert must be gone before the stack is checked, so that the page has had its chance
        // to react to the button.
        QTRY_VERIFY(!alert());
        QCOMPARE(stack.top(), page);
    }

    // "暂不绑定" goes back to the root page.
    void notBind() {
        // A further page lies between the root and the bind page, so going back by a single step
        // would end there and fail the check.
        Stack stack;
        stack.push(rootPage(QStringLiteral("绑定房间")));
        auto* page = stack.push(new PVInviteBindVC);
        tap(button(page->view(), "notBindBtn"));
        QTRY_COMPARE(stack.top(), stack.nav->viewControllers().first());
    }
};

NW_TEST(InviteTest)
#include "InviteTest.moc"
