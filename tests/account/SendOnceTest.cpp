#include "BindFixture.h"
#include "LoginFixture.h"
#include "account/PVInviteBindVC.h"
#include "account/PVInviteVC.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "sim/DemoEstateClient.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <functional>
#include <memory>

using namespace AccountTest;

namespace {
using DemoEstateClient::kDemoPassword;
using DemoEstateClient::kGuestPhone;

constexpr int kReplyDelayMs = 400;

// A refusal the page tells without an alert (an alert would take the next tap).
SimResponse lateRefusal() {
    return SimResponse::json(QJsonObject{{"code", 300}, {"msg", QJsonValue::Null}}).withDelay(kReplyDelayMs);
}
// Whether a tap on the widget's centre reaches it.
bool reachable(QWidget* widget) {
    QWidget* window = widget->window();
    QWidget* at = window->childAt(widget->mapTo(window, widget->rect().center()));
    return at && (at == widget || widget->isAncestorOf(at));
}
} // namespace

// A button that sends a request sends it once: a quick triple tap through the window (where the
// busy indicator and its "取消" come up under the finger) sends one request; once the answer has
// been told, a tap sends again.
class SendOnceTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    DemoEstateServer& base() { return m_base->server(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5); // the base server's 15 s time-out: 3 s, well after the late reply
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    void cleanup() { m_base.reset(); }

    void aQuickTripleTapSendsOnce_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::newRow("登录") << "login"
                              << "user/login";
        QTest::newRow("获取验证码") << "code"
                                    << "user/bind/verify";
        QTest::newRow("绑定") << "bind"
                              << "user/bind";
        QTest::newRow("获取邀请码") << "invite code"
                                    << "invite/code";
        QTest::newRow("邀请码绑定") << "invite bind"
                                    << "invite/bind";
    }
    void aQuickTripleTapSendsOnce() {
        QFETCH(QString, page);
        QFETCH(QString, path);
        // A refusal or failure that each page tells without an alert (which would take the next tap).
        const SimResponse late = page == QLatin1String("bind")
                                     ? SimResponse::json(QJsonObject(), 500).withDelay(kReplyDelayMs)
                                     : lateRefusal();
        base().setReply(path, late);
        std::unique_ptr<LoginPages> login;
        std::unique_ptr<Stack> stack;
        QPushButton* control = nullptr;
        ViewController* actingPage = nullptr; // a page whose act is read again when it failed
        if (page == QLatin1String("login")) {
            login = std::make_unique<LoginPages>();
            login->account()->setText(kGuestPhone);
            login->password()->setText(kDemoPassword);
            control = login->control(QStringLiteral("loginBtn"));
        } else {
            QCOMPARE(DemoEstateClient::logIn(kGuestPhone, kDemoPassword).code(), 200);
            logInAs(QStringLiteral("10002"));
            stack = std::make_unique<Stack>();
        }
        if (page == QLatin1String("code") || page == QLatin1String("bind")) {
            PVBindingHouseVC* bind = openBindPage(*stack, base(), "102", QStringLiteral("竹溪苑"));
            chooseRoom(bind);
            field(bind->view(), "phoneNumTf")->setText(kGuestPhone);
            field(bind->view(), "vertifyCodeTf")->setText(QStringLiteral("123456"));
            control = button(bind->view(), page == QLatin1String("code") ? "sendMsgBtn" : "bindBtn");
            if (page == QLatin1String("bind")) actingPage = bind;
        } else if (page == QLatin1String("invite bind")) {
            auto* invite = stack->push(new PVInviteBindVC);
            field(invite->view(), "inviteCodeTfd")->setText(QStringLiteral("AB12"));
            control = button(invite->view(), "bingBtn");
            actingPage = invite;
        } else if (page == QLatin1String("invite code")) {
            // The page asks for its first code as it loads: the button's request too.
            auto* invite = new PVInviteVC;
            invite->setDic({{"hid", 6025}});
            stack->push(invite);
            control = invite->creatInviteCodeBtn();
        }
        QVERIFY(control);
        // A tap on its spot reaches it (the room list has faded out).
        if (page != QLatin1String("invite code")) QTRY_VERIFY(reachable(control));

        // Quick taps, with the app running in between as it does between a person's taps, each a
        // little lower on the button (where, on the login page, the busy indicator's "取消" comes
        // up under the finger).
        QWidget* window = control->window();
        const QPoint centre = control->mapTo(window, control->rect().center());
        QList<QPoint> taps;
        for (int tap = page == QLatin1String("invite code") ? 1 : 0; tap < 3; ++tap)
            taps << centre + QPoint(0, 5 * tap);
        TestSupport::quickTaps(window->windowHandle(), taps);
        // The busy indicator may go while the request still runs (another message took its
        // place): the button still takes no tap.
        ProgressHUD::dismiss();
        tapInWindow(control);
        QTRY_VERIFY(!ActivationGuard::isHeld(control)); // the answer has landed
        QTRY_VERIFY(!ProgressHUD::isVisible());         // and has been told
        QCOMPARE(base().requestsTo(path).size(), 1);
        // A binding that failed may have been made: its page reads the bind list before the next.
        if (actingPage) QTRY_VERIFY(ActGate::of(actingPage)->isOpen());

        tapInWindow(control);
        QTRY_COMPARE(base().requestsTo(path).size(), 2);
    }
};

NW_TEST(SendOnceTest)

#include "SendOnceTest.moc"
