#include "AccountFixture.h"
#include "ActInDoubt.h"
#include "BindFixture.h"
#include "account/PVBindingHouseVC.h"
#include "account/PVBindingVertify.h"
#include "account/PVInviteBindVC.h"
#include "account/PVUnbindVillageVC.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/DemoEstateClient.h"
#include "store/CurrentHouse.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <memory>

using namespace AccountTest;

namespace AccountActsInDoubt {

using DemoEstateClient::kDemoPassword;
using DemoEstateClient::kDemoPhone;
using DemoEstateClient::kDemoSmsCode;
using DemoEstateClient::kGuestPhone;

constexpr qint64 kDemo = 10001;
constexpr qint64 kGuest = 10002;
constexpr qint64 kFamily = 10003;
constexpr qint64 kHouse101 = 6001;   // 栖木花园 101室: demo's, with the family member
constexpr qint64 kWaiting201 = 6031; // 竹溪苑 201室: demo waits to bind it
constexpr qint64 kFirstRoom = 6025;  // 竹溪苑 1幢1单元1层101室, the first room of its structure

QStringList storedHouses() {
    return DemoEstateClient::houseIds(UserInfoHelper::share()->getBindInfo());
}

} // namespace AccountActsInDoubt

using namespace AccountActsInDoubt;

// The binding acts of the account pages whose wait the resident cancels (取消) while the demo
// estate acts: the page reads the server again, the stored houses and the current house follow
// what it holds, the page shows the act as done when it was, and nothing is sent twice. When the
// server did not act, the page takes the act again.
class AccountActsInDoubtTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    DemoEstateServer& server() { return m_base->server(); }

    static void logIn(const QString& phone) {
        QCOMPARE(DemoEstateClient::logIn(phone, kDemoPassword).code(), 200);
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5); // replies well within the base server's time-out
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    void cleanup() {
        m_base.reset();
        ProgressHUD::dismiss();
    }

    // Binding by invite code: bound by the server, the page says so and the stored houses and
    // the current house have it; not bound, a second tap binds it, once.
    void inviteBinding_data() {
        QTest::addColumn<bool>("acted");
        QTest::newRow("bound by the server") << true;
        QTest::newRow("not handled") << false;
    }
    void inviteBinding() {
        QFETCH(bool, acted);
        logIn(kDemoPhone);
        const DemoEstateClient::Reply invite = DemoEstateClient::ask(
            [](UserAPI::Block block) { UserAPI::createInviteCodeWithHouserId(kHouse101, kDemo, block); });
        const QString code = invite.resultMap().value("code").toString();
        QCOMPARE(code.size(), 4);
        logIn(kGuestPhone);
        // The password hash, as the login page keeps it: the binding sends it.
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(DemoEstateClient::md5(kDemoPassword),
                                                              QStringLiteral("pwd"));
        QVERIFY(storedHouses().isEmpty());
        QCOMPARE(CurrentHouse::houseId(), QString());

        Stack stack;
        auto* page = stack.push(new PVInviteBindVC);
        field(page->view(), "inviteCodeTfd")->setText(code);
        const QString path = QStringLiteral("invite/bind");
        ActInDoubt::hold(server(), path, acted);
        HudRecorder hud;
        tap(button(page->view(), "bingBtn"));
        ActInDoubt::cancel(server(), path, 1);
        QCOMPARE(server().estate().isBound(kGuest, kHouse101), acted);
        if (!acted) {
            // The page reads the bind list again.
            QTRY_COMPARE(server().requestsTo("user/req/binds").size(), 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QVERIFY(!alert());
            tap(button(page->view(), "bingBtn"));
            QTRY_COMPARE(server().requestsTo(path).size(), 2);
        }
        QTRY_COMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定邀请房间"));
        QVERIFY(server().estate().isBound(kGuest, kHouse101));
        QTRY_COMPARE(storedHouses(), QStringList{QStringLiteral("6001")});
        QTRY_COMPARE(CurrentHouse::houseId(), QStringLiteral("6001"));
        QVERIFY(!ActInDoubt::toldFailure(hud));
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_COMPARE(stack.top(), stack.nav->viewControllers().first());
        QCOMPARE(server().requestsTo(path).size(), acted ? 1 : 2);
    }

    // Binding the waiting 201室 by SMS code: bound by the server, the page says so, the stored
    // houses hold it and no second binding goes ("您已绑定该房间" is never shown).
    void smsBinding() {
        logIn(kDemoPhone);
        Stack stack;
        auto* page = new PVBindingVertify;
        page->setHouseDic(server().estate().houseRecord(kWaiting201));
        stack.push(page);
        field(page->view(), "phoneNumTf")->setText(kDemoPhone);
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(!page->sessionId().isEmpty());
        field(page->view(), "vertifyCodeTf")->setText(kDemoSmsCode);
        const QString path = QStringLiteral("user/bind");
        ActInDoubt::hold(server(), path, true);
        HudRecorder hud;
        tap(button(page->view(), "bindBtn"));
        ActInDoubt::cancel(server(), path, 1);
        QVERIFY(server().estate().isBound(kDemo, kWaiting201));
        QTRY_COMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定该房间"));
        QTRY_VERIFY(storedHouses().contains(QStringLiteral("6031")));
        QVERIFY(!ActInDoubt::toldFailure(hud));
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_COMPARE(stack.top(), stack.nav->viewControllers().first());
        QCOMPARE(server().requestsTo(path).size(), 1);
    }

    // Binding a room picked through the village's structure: bound by the server, the page says
    // so and the stored houses hold it; no second binding goes.
    void houseBinding() {
        logIn(kDemoPhone);
        Stack stack;
        auto* page = openBindPage<PVBindingHouseVC>(stack, server(), "102", QStringLiteral("竹溪苑"));
        chooseRoom(page);
        field(page->view(), "phoneNumTf")->setText(kDemoPhone);
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(!page->sessionId().isEmpty());
        field(page->view(), "vertifyCodeTf")->setText(kDemoSmsCode);
        const QString path = QStringLiteral("user/bind");
        ActInDoubt::hold(server(), path, true);
        HudRecorder hud;
        tap(button(page->view(), "bindBtn"));
        ActInDoubt::cancel(server(), path, 1);
        QVERIFY(server().estate().isBound(kDemo, kFirstRoom));
        QTRY_COMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定该房间"));
        QTRY_VERIFY(storedHouses().contains(QStringLiteral("6025")));
        QVERIFY(!ActInDoubt::toldFailure(hud));
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_COMPARE(stack.top(), stack.nav->viewControllers().first());
        QCOMPARE(server().requestsTo(path).size(), 1);
    }

    // Unbinding an own house and a family member: ended by the server, the page says so and
    // leaves; the own house leaves the stored houses and stops being the current one. No second
    // unbinding goes ("该绑定关系不存在" is never shown).
    void unbinding_data() {
        QTest::addColumn<bool>("ownHouse");
        QTest::newRow("own house") << true;
        QTest::newRow("family member") << false;
    }
    void unbinding() {
        QFETCH(bool, ownHouse);
        logIn(kDemoPhone);
        const QVariantMap house = UserInfoHelper::share()->getBindInfo().value(0).toMap();
        QCOMPARE(house.value("hid").toLongLong(), kHouse101);
        CurrentHouse::choose(house);
        qint64 memberBid = 0;
        for (const DemoEstate::Binding& binding : server().estate().bindingsOn(kHouse101))
            if (binding.uid == kFamily) memberBid = binding.bid;
        QVERIFY(memberBid);

        Stack stack;
        auto* page = new PVUnbindVillageVC;
        page->setVcId(ownHouse ? PVUnbindVillageVC::kVillageManage : PVUnbindVillageVC::kAccountManage);
        page->setUnBindInfo(ownHouse ? house
                                     : QVariantMap{{"bid", memberBid},
                                                   {"des", house.value("des")},
                                                   {"det", house.value("det")},
                                                   {"alias", QStringLiteral("家人")},
                                                   {"hid", kHouse101}});
        stack.push(page);
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(!page->sessionId().isEmpty());
        field(page->view(), "verifyTextField")->setText(kDemoSmsCode);
        const QString path = QStringLiteral("user/unbind");
        ActInDoubt::hold(server(), path, true);
        HudRecorder hud;
        tap(button(page->view(), "unbindBtn"));
        ActInDoubt::cancel(server(), path, 1);
        QCOMPARE(server().estate().isBound(ownHouse ? kDemo : kFamily, kHouse101), false);
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("解绑成功！")));
        QTRY_COMPARE(stack.top(), stack.nav->viewControllers().first());
        if (ownHouse) {
            QVERIFY(storedHouses().isEmpty());
            QCOMPARE(CurrentHouse::houseId(), QString());
        } else {
            QCOMPARE(storedHouses(), QStringList{QStringLiteral("6001")});
            QCOMPARE(CurrentHouse::houseId(), QStringLiteral("6001"));
        }
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(path).size(), 1);
    }
};

NW_TEST(AccountActsInDoubtTest)
#include "AccountActsInDoubtTest.moc"
