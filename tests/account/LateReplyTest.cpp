/*
 * Opens an account page, leaves it while its request is still unanswered and checks what the
 * delayed answer sets off. Each data row names the page, the server path whose reply is held back,
 * the reply and whether the server made a binding. The one test function brings up that page,
 * starts its request, waits until the page object is destroyed and then until the reply has
 * landed. The order matters: the request must be at the server before the page leaves, and the
 * reply must still be outstanding afterwards, or the row would prove nothing. The values stored
 * beforehand are then compared with those found at the end.
 */
#include "BindFixture.h"
#include "HudRecorder.h"
#include "LoginFixture.h"
#include "account/PVInviteBindVC.h"
#include "account/PVInviteVC.h"
#include "account/PVchangeResidentialViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/services/LocationManager.h"
#include "platform/services/PushClient.h"
#include "platform/ui/controls/SearchBar.h"
#include "sim/DemoEstateClient.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"
#include "ui/RequestIndicator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <memory>

using namespace AccountTest;

namespace {
using DemoEstateClient::kDemoPassword;
using DemoEstateClient::kGuestPhone;

// Long enough for the page to go first.
constexpr int kLateReplyMs = 1000;

// The delay has to outlast the page's removal, yet stay below the 3 s time-out set up in init()
// and the 5 s that the test waits for the network to fall quiet.
SimResponse late(const QJsonObject& envelope) {
    return SimResponse::json(envelope).withDelay(kLateReplyMs);
}

const QJsonObject kRefused{{"code", 300}, {"msg", "服务繁忙"}};
const QJsonObject kRefusedWithoutMsg{{"code", 300}, {"msg", QJsonValue::Null}};
const QJsonObject kTakenOver{{"code", 400}, {"msg", "您的账号已在其他地方登录"}};
// One house only, so that a size of 1 and the hid "6025" show that this very list was fetched and
// stored.
const QJsonObject kBindList{
    {"code", 200}, {"result", QJsonArray{QJsonObject{{"hid", "6025"}, {"vid", "102"}, {"des", "竹溪苑"}}}}};
} // namespace

// A page that has gone before the reply to its request lands: nothing happens. No alert, no
// message or busy indicator, no page pushed or popped, nothing stored that the page stores only
// while it is there. A binding that the server made is the app's, not the page's: its bind list
// is fetched and stored (with "LoginOk") and the door key reset even when the page has gone;
// the list's own busy indicator shows while it loads and goes with its answer.
class LateReplyTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    DemoEstateServer& base() { return m_base->server(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5); // the base server's 15 s time-out: 3 s, well after the late reply
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        LocationManager::setSimulatedLocation(Location(30.276, 120.153));
    }
    // QtTest runs init() and cleanup() around every data row, so scripted replies and logged
    // requests never carry over from one row to the next.
    void cleanup() { m_base.reset(); }

    void nothingHappens_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("reply"); // empty: the connection drops
        QTest::addColumn<bool>("bindingMade");
        // The user in the reply carries the phone number that the test types, so the record fits
        // the account asked for. Even so the row expects no stored login, because the page that
        // would store it has gone.
        QTest::newRow("login, accepted")
            << "login"
            << "user/login"
            << QJsonObject{{"code", 200},
                           {"result", QJsonObject{{"user", QJsonObject{{"id", 10002},
                                                                       {"username", "guest"},
                                                                       {"phone", kGuestPhone}}},
                                                  {"bind", QJsonArray()}}}}
            << false;
        QTest::newRow("login, refused") << "login"
                                        << "user/login" << kRefused << false;
        QTest::newRow("nearby villages")
            << "nearby"
            << "village/nearby" << QJsonObject{{"code", 200}, {"result", QJsonArray{QJsonObject{{"id", 1}}}}}
            << false;
        QTest::newRow("village search, refused") << "search"
                                                 << "village/search" << kRefused << false;
        QTest::newRow("bind page structure, refused") << "structure"
                                                      << "village/struct/load" << kRefused << false;
        // The empty object becomes a dropped connection in the test body, so this row covers a
        // failure without any envelope to read.
        QTest::newRow("room list, failed") << "room list"
                                           << "village/struct/load" << QJsonObject() << false;
        QTest::newRow("SMS code, sent")
            << "code"
            << "user/bind/verify"
            << QJsonObject{{"code", 200}, {"result", QJsonObject{{"session_id", "s-9"}}}} << false;
        // Code 400 reports a login taken over elsewhere; with the page gone it must neither raise
        // an alert nor change the stored login flag.
        QTest::newRow("SMS code, login taken over") << "code"
                                                    << "user/bind/verify" << kTakenOver << false;
        QTest::newRow("binding, made")
            << "bind"
            << "user/bind" << QJsonObject{{"code", 200}, {"result", QJsonObject()}} << true;
        QTest::newRow("binding, refused") << "bind"
                                          << "user/bind" << kRefused << false;
        QTest::newRow("invite code, sent")
            << "invite code"
            << "invite/code"
            << QJsonObject{{"code", 200}, {"result", QJsonObject{{"code", "AB12"}, {"sec", 300}}}} << false;
        QTest::newRow("invite code, refused") << "invite code"
                                              << "invite/code" << kRefusedWithoutMsg << false;
        QTest::newRow("invite binding, made")
            << "invite bind"
            << "invite/bind" << QJsonObject{{"code", 200}, {"result", QJsonObject()}} << true;
        QTest::newRow("invite binding, refused") << "invite bind"
                                                 << "invite/bind" << kRefusedWithoutMsg << false;
    }
    void nothingHappens() {
        QFETCH(QString, page);
        QFETCH(QString, path);
        QFETCH(QJsonObject, reply);
        QFETCH(bool, bindingMade);
        // The login row must start without a login; the other pages are opened as the logged-in
        // guest, whose id is 10002.
        if (page != QLatin1String("login")) {
            QCOMPARE(DemoEstateClient::logIn(kGuestPhone, kDemoPassword).code(), 200);
            logInAs(QStringLiteral("10002"));
        }
        // Scripted for every row, not just the bindings: a list fetched by mistake would then
        // change the stored record and fail the comparison with recordBefore.
        base().setReply("user/req/binds", SimResponse::json(kBindList));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // Starts at "1" because the reset writes "0": the two outcomes can be told apart at the
        // end.
        defaults->setObject(QStringLiteral("1"), UserDefaultsKeys::LocalDoorMsg);
        const QVariantMap recordBefore = UserInfoHelper::share()->getUserInfoAndBindInfo();
        const bool loggedInBefore = defaults->boolForKey(UserDefaultsKeys::IsLogin);

        // The page, on screen with its request running; `leave` takes it away.
        std::unique_ptr<LoginPages> login;
        std::unique_ptr<Stack> stack;
        // A QPointer turns null when its object is destroyed, so it tells a page that is really
        // deleted from one that is merely off the stack.
        QPointer<ViewController> shown;
        std::function<void()> leave;
        // A dropped connection gets the same delay as a reply, so the failure also arrives after
        // the page has gone.
        const SimResponse answer = reply.isEmpty() ? SimResponse::drop(kLateReplyMs) : late(reply);
        if (page == QLatin1String("login")) {
            base().setReply(path, answer);
            login = std::make_unique<LoginPages>();
            shown = login->page;
            base().clearRequests();
            login->logIn(kGuestPhone, kDemoPassword);
            leave = [&] { login->stack.nav->dismissViewControllerAnimated(false); };
        } else {
            stack = std::make_unique<Stack>();
            leave = [&] { stack->nav->popToRootViewControllerAnimated(false); };
        }
        if (page == QLatin1String("nearby") || page == QLatin1String("search")) {
            // Both rows open the same page, which asks for the nearby villages as it shows. Only
            // the "nearby" row delays that answer; the "search" row needs it promptly, to get on
            // to the search.
            if (page == QLatin1String("nearby")) base().setReply(path, answer);
            base().clearRequests();
            auto* picker = new PVchangeResidentialViewController;
            picker->setToVc(PVchangeResidentialViewController::kFirstVC);
            shown = stack->push(picker);
            if (page == QLatin1String("search")) {
                // The first request has to be answered and its indicator closed before the search
                // starts; otherwise the two requests would overlap and the checks below could not
                // tell them apart.
                QTRY_COMPARE(base().requestsTo("village/nearby").size(), 1);
                QTRY_VERIFY(!ProgressHUD::isVisible());
                base().setReply(path, answer);
                base().clearRequests();
                picker->view()->findChild<SearchBar*>()->setText(QStringLiteral("云栖"));
                tap(button(picker->view(), "searchBtn"));
            }
        } else if (page == QLatin1String("structure")) {
            // Set before the push, since the page loads the structure by itself and nothing is
            // tapped in this row.
            base().setReply(path, answer);
            selectVillage("102", QStringLiteral("竹溪苑"));
            base().clearRequests();
            shown = stack->push(new PVBindingHouseVC);
        } else if (page == QLatin1String("room list") || page == QLatin1String("code") ||
                   page == QLatin1String("bind")) {
            PVBindingHouseVC* bind = openBindPage(*stack, base(), "102", QStringLiteral("竹溪苑"));
            shown = bind;
            // The room list row stops short of choosing a room, because the tap on the building
            // field is what sends its request.
            if (page != QLatin1String("room list")) {
                chooseRoom(bind);
                field(bind->view(), "phoneNumTf")->setText(kGuestPhone);
                field(bind->view(), "vertifyCodeTf")->setText(QStringLiteral("123456"));
            }
            // Only now may the late reply be set: the room list uses "village/struct/load", the
            // same path the page loads from when it opens. Clearing the log afterwards leaves just
            // the tapped request to be counted.
            base().setReply(path, answer);
            base().clearRequests();
            if (page == QLatin1String("room list")) tap(field(bind->view(), "buildingTfd"));
            if (page == QLatin1String("code")) tap(button(bind->view(), "sendMsgBtn"));
            if (page == QLatin1String("bind")) tap(button(bind->view(), "bindBtn"));
        } else if (page == QLatin1String("invite code")) {
            base().setReply(path, answer);
            auto* invite = new PVInviteVC;
            invite->setDic({{"hid", 6025}});
            base().clearRequests();
            // Showing the page is enough to request the code, so the reply is scripted and the log
            // cleared before the push.
            shown = stack->push(invite);
        } else if (page == QLatin1String("invite bind")) {
            base().setReply(path, answer);
            auto* invite = stack->push(new PVInviteBindVC);
            shown = invite;
            field(invite->view(), "inviteCodeTfd")->setText(QStringLiteral("AB12"));
            base().clearRequests();
            tap(button(invite->view(), "bingBtn"));
        }
        // A null pointer here would let the later wait for the page's end pass at once, without a
        // page ever having been shown.
        QVERIFY(shown);
        QTRY_COMPARE(base().requestsTo(path).size(), 1); // the request runs

        // Counting starts just before the page leaves, so a "LoginOk" posted during the set-up is
        // not included.
        NotificationCounter loginOk(NotificationNames::LoginOk);
        leave();
        QTRY_VERIFY(!shown); // gone
        // Taken after leaving, to notice a late push or pop; the login row has no separate stack
        // and checks isPresented() instead.
        ViewController* top = stack ? stack->top() : nullptr;
        // Created after the page has gone, so the busy text the page showed for its own request is
        // not among the recorded statuses.
        HudRecorder hud;
        // Guards the premise of the test: the request must still be pending now.
        QVERIFY2(NetworkActivityIndicator::isVisible(), "the reply came before the page went");
        QTRY_VERIFY_WITH_TIMEOUT(!NetworkActivityIndicator::isVisible(), 5000); // the reply has landed

        if (bindingMade) {
            // The app's part: the bind list, "LoginOk" and the door key.
            QTRY_COMPARE(UserInfoHelper::share()->getBindInfo().size(), 1);
            QCOMPARE(UserInfoHelper::share()->getBindInfo().first().toMap().value("hid").toString(),
                     QStringLiteral("6025"));
            // Exactly one, and read without waiting: the notification has to be out by the time
            // the stored list can be seen.
            QCOMPARE(loginOk.count, 1);
            QCOMPARE(defaults->stringForKey(UserDefaultsKeys::LocalDoorMsg), QStringLiteral("0"));
            QCOMPARE(hud.statuses,
                     QStringList{RequestIndicator::kBusyStatus}); // the list's own, while it loads
        } else {
            // Compares the whole record, so a change to any member of it fails the row, not just a
            // new house.
            QCOMPARE(UserInfoHelper::share()->getUserInfoAndBindInfo(), recordBefore);
            QCOMPARE(loginOk.count, 0);
            QCOMPARE(defaults->stringForKey(UserDefaultsKeys::LocalDoorMsg), QStringLiteral("1"));
            QCOMPARE(hud.statuses, QStringList());
        }
        // Holds for both outcomes: the accepted login must leave the flag unset, and a binding
        // must not log the resident out.
        QCOMPARE(defaults->boolForKey(UserDefaultsKeys::IsLogin), loggedInBefore);
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(!alert());
        // An accepted login normally registers an alias with the push service, so an empty list
        // shows that this step did not run either.
        QVERIFY(PushClient::shared()->tagsAliasRequests().isEmpty());
        if (stack) QCOMPARE(stack->top(), top);
        if (login) QVERIFY(!login->isPresented());
    }
};

NW_TEST(LateReplyTest)

#include "LateReplyTest.moc"
