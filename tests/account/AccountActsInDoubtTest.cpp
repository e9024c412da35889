#include "AccountFixture.h"
#include "ActInDoubt.h"
#include "BindFixture.h"
#include "account/ChangePhoneNumberVC.h"
#include "account/PVBindingHouseVC.h"
#include "account/PVBindingVertify.h"
#include "account/PVInviteBindVC.h"
#include "account/PVNickNameChangVC.h"
#include "account/PVResurePwdVC.h"
#include "account/PVUnbindVillageVC.h"
#include "account/PVUserInfoTVC.h"
#include "platform/ui/navigation/Storyboard.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"

#include <functional>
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

// What the demo estate holds of demo's account.
DemoEstate::Account demoAccount(const DemoEstateServer& server) {
    return server.estate().account(kDemo).value_or(DemoEstate::Account());
}

} // namespace AccountActsInDoubt

using namespace AccountActsInDoubt;

// The acts of the account pages whose wait the resident cancels (取消) while the demo estate acts:
// the page reads the server again, what the app stores (the houses and the current house, the
// account's profile) follows what it holds, the page shows the act as done when it was, and
// nothing is sent twice. When the server did not act, the page takes the act again.
class AccountActsInDoubtTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<ActInDoubt::World> m_world;
    DemoEstateServer& server() { return m_world->server(); }
    Stack& stack() { return m_world->stack(); }

private Q_SLOTS:
    void init() {
        m_world = std::make_unique<ActInDoubt::World>(5); // replies well within the base server's time-out
        QVERIFY(ActInDoubt::World::logIn());
    }
    void cleanup() { m_world.reset(); }

    // Binding by invite code: bound by the server, the page says so and the stored houses and
    // the current house have it; not bound, a second tap binds it, once.
    void inviteBinding_data() {
        QTest::addColumn<bool>("acted");
        QTest::newRow("bound by the server") << true;
        QTest::newRow("not handled") << false;
    }
    void inviteBinding() {
        QFETCH(bool, acted);
        const DemoEstateClient::Reply invite = DemoEstateClient::ask(
            [](UserAPI::Block block) { UserAPI::createInviteCodeWithHouserId(kHouse101, kDemo, block); });
        const QString code = invite.resultMap().value("code").toString();
        QCOMPARE(code.size(), 4);
        // The guest, with the password hash the binding sends.
        QVERIFY(ActInDoubt::World::logIn(kGuestPhone));
        QVERIFY(storedHouses().isEmpty());
        QCOMPARE(CurrentHouse::houseId(), QString());

        auto* page = stack().push(new PVInviteBindVC);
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
        QTRY_COMPARE(stack().top(), stack().nav->viewControllers().first());
        QCOMPARE(server().requestsTo(path).size(), acted ? 1 : 2);
    }

    // Binding by SMS code, bound by the server: the page says so, the stored houses hold the room
    // and no second binding goes ("您已绑定该房间" is never shown). The waiting 201室, and a room
    // picked through the village's structure.
    void smsBinding_data() {
        QTest::addColumn<bool>("throughStructure");
        QTest::addColumn<QString>("room");
        QTest::newRow("the waiting 201室") << false << QString::number(kWaiting201);
        QTest::newRow("a room of the structure") << true << QString::number(kFirstRoom);
    }
    void smsBinding() {
        QFETCH(bool, throughStructure);
        QFETCH(QString, room);
        ViewController* page = nullptr;
        std::function<QString()> sessionId;
        if (throughStructure) {
            auto* form = openBindPage<PVBindingHouseVC>(stack(), server(), "102", QStringLiteral("竹溪苑"));
            chooseRoom(form);
            page = form;
            sessionId = [form] { return form->sessionId(); };
        } else {
            auto* form = new PVBindingVertify;
            form->setHouseDic(server().estate().houseRecord(kWaiting201));
            stack().push(form);
            page = form;
            sessionId = [form] { return form->sessionId(); };
        }
        field(page->view(), "phoneNumTf")->setText(kDemoPhone);
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(!sessionId().isEmpty());
        field(page->view(), "vertifyCodeTf")->setText(kDemoSmsCode);
        const QString path = QStringLiteral("user/bind");
        ActInDoubt::hold(server(), path, true);
        HudRecorder hud;
        tap(button(page->view(), "bindBtn"));
        ActInDoubt::cancel(server(), path, 1);
        QVERIFY(server().estate().isBound(kDemo, room.toLongLong()));
        QTRY_COMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定该房间"));
        QTRY_VERIFY(storedHouses().contains(room));
        QVERIFY(!ActInDoubt::toldFailure(hud));
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_COMPARE(stack().top(), stack().nav->viewControllers().first());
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
        const QVariantMap house = UserInfoHelper::share()->getBindInfo().value(0).toMap();
        QCOMPARE(house.value("hid").toLongLong(), kHouse101);
        CurrentHouse::choose(house);
        qint64 memberBid = 0;
        for (const DemoEstate::Binding& binding : server().estate().bindingsOn(kHouse101))
            if (binding.uid == kFamily) memberBid = binding.bid;
        QVERIFY(memberBid);

        auto* page = new PVUnbindVillageVC;
        page->setVcId(ownHouse ? PVUnbindVillageVC::kVillageManage : PVUnbindVillageVC::kAccountManage);
        page->setUnBindInfo(ownHouse ? house
                                     : QVariantMap{{"bid", memberBid},
                                                   {"des", house.value("des")},
                                                   {"det", house.value("det")},
                                                   {"alias", QStringLiteral("家人")},
                                                   {"hid", kHouse101}});
        stack().push(page);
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
        QTRY_COMPARE(stack().top(), stack().nav->viewControllers().first());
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

    // 修改昵称 over 我的资料: changed by the server, the account is read again (its login), the
    // stored record and the profile show the new nickname and the editor goes, with no second
    // change; not handled, the editor stays and a second 确定 changes it, once.
    void nicknameChange_data() {
        QTest::addColumn<bool>("acted");
        QTest::newRow("changed by the server") << true;
        QTest::newRow("not handled") << false;
    }
    void nicknameChange() {
        QFETCH(bool, acted);
        const QString nickname = QStringLiteral("栖木住户");
        auto* profile =
            qobject_cast<PVUserInfoTVC*>(Storyboard::instantiate("MainStoryboard", "UserInfoTVC"));
        QVERIFY(profile);
        stack().push(profile);
        tapRow(profile->view()->findChild<TableView*>("userInfoTableView"), 0);
        QTRY_VERIFY(qobject_cast<PVNickNameChangVC*>(stack().top()));
        ViewController* editor = stack().top();
        field(editor->view(), "nickName")->setText(nickname);
        const QString path = QStringLiteral("user/alias/update");
        ActInDoubt::hold(server(), path, acted);
        const qsizetype logins = server().requestsTo("user/login").size();
        HudRecorder hud;
        tap(button(editor->view(), "submitBtn"));
        ActInDoubt::cancel(server(), path, 1);
        QCOMPARE(demoAccount(server()).alias, acted ? nickname : QStringLiteral("演示住户"));
        QTRY_COMPARE(server().requestsTo("user/login").size(), logins + 1);
        if (!acted) {
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(stack().top(), editor);
            QCOMPARE(label(profile->view(), "nickNameLbl")->text(), QStringLiteral("演示住户"));
            tap(button(editor->view(), "submitBtn"));
            QTRY_COMPARE(server().requestsTo(path).size(), 2);
        }
        QTRY_COMPARE(stack().top(), static_cast<ViewController*>(profile));
        QCOMPARE(label(profile->view(), "nickNameLbl")->text(), nickname);
        QCOMPARE(UserInfoHelper::share()->getUserInfo().value("alias").toString(), nickname);
        QCOMPARE(demoAccount(server()).alias, nickname);
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(path).size(), acted ? 1 : 2);
    }

    // 我的资料's other sex, changed by the server: the profile read again shows it chosen and
    // stored, "修改性别成功" is told, and no second change goes.
    void sexChange() {
        auto* profile =
            qobject_cast<PVUserInfoTVC*>(Storyboard::instantiate("MainStoryboard", "UserInfoTVC"));
        QVERIFY(profile);
        stack().push(profile);
        QCOMPARE(UserInfoHelper::share()->getUserSex(), QStringLiteral("0"));
        QTRY_VERIFY(button(profile->view(), "girlBtn")); // its row is laid out
        QPushButton* girl = button(profile->view(), "girlBtn");
        const QString path = PVUserInfoTVC::kSexPath;
        ActInDoubt::hold(server(), path, true);
        HudRecorder hud;
        tap(girl);
        ActInDoubt::cancel(server(), path, 1);
        QCOMPARE(demoAccount(server()).sex, QStringLiteral("1"));
        QTRY_COMPARE(profile->lastBtn(), girl);
        QCOMPARE(UserInfoHelper::share()->getUserSex(), QStringLiteral("1"));
        QTRY_VERIFY(hud.statuses.contains(PVUserInfoTVC::kSexChanged));
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(path).size(), 1);
    }

    // 修改绑定手机号, changed by the server: the account read again holds the new number, the
    // page says "修改成功!" and goes, and no second change goes.
    void phoneChange() {
        const QString newPhone = QStringLiteral("13912345678");
        auto* page = stack().push(new ChangePhoneNumberVC);
        field(page->view(), "phoneNumTfd")->setText(newPhone);
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(page->sessionId().isValid());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        field(page->view(), "verifyCode")->setText(kDemoSmsCode);
        field(page->view(), "pwdTfd")->setText(kDemoPassword);
        const QString path = QStringLiteral("user/phone/update");
        ActInDoubt::hold(server(), path, true);
        HudRecorder hud;
        tap(button(page->view(), "sureBtn"));
        ActInDoubt::cancel(server(), path, 1);
        QCOMPARE(demoAccount(server()).phone, newPhone);
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("修改成功!")));
        QCOMPARE(UserInfoHelper::share()->getPhoneNum(), newPhone);
        QTRY_COMPARE(stack().top(), stack().nav->viewControllers().first());
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(path).size(), 1);
    }

    // 修改密码, changed by the server: the page checks the new password, which holds, says
    // "密码修改成功，请重新登录" and logs out; no second change goes.
    void passwordChange() {
        const QString password = QStringLiteral("abc123");
        auto* page = stack().push(new PVResurePwdVC);
        field(page->view(), "oldPwdTfd")->setText(kDemoPassword);
        field(page->view(), "pwdTfd")->setText(password);
        field(page->view(), "resurePwdTfd")->setText(password);
        const QString path = QStringLiteral("user/update/pwd");
        ActInDoubt::hold(server(), path, true);
        NotificationCounter loggedOut(NotificationNames::LoginOut);
        HudRecorder hud;
        tap(button(page->view(), "sureBtn"));
        ActInDoubt::cancel(server(), path, 1);
        QCOMPARE(demoAccount(server()).passwordMd5, DemoEstateClient::md5(password));
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("密码修改成功，请重新登录")));
        QTRY_COMPARE(loggedOut.count, 1);
        QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
        QCOMPARE(server().requestsTo("user/check/pwd").last().form.value("password").toString(),
                 DemoEstateClient::md5(password));
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(path).size(), 1);
    }
};

NW_TEST(AccountActsInDoubtTest)
#include "AccountActsInDoubtTest.moc"
