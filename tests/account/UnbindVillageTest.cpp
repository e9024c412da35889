#include "AccountFixture.h"
#include "HudRecorder.h"
#include "account/PVAccountManageTVC.h"
#include "account/PVUnbindVillageVC.h"
#include "account/PVVillageManagerVC.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <memory>

using namespace AccountTest;
using UnbindPage = PVUnbindVillageVC;

namespace {
const QVariantMap kOwnHouse{{"hid", 6001},         {"vid", 101},
                            {"des", "栖木花园"},   {"det", "一期1栋1单元101室"},
                            {"pos", "文三路88号"}, {"bid", 1}};
const QVariantMap kFamilyMember{
    {"bid", 2}, {"des", "栖木花园"}, {"det", "一期1栋1单元101室"}, {"alias", "家人"}, {"hid", 6001}};

void logInWithPhone() {
    UserInfoHelper::share()->saveUserInfoWith(
        {{"user", QVariantMap{{"id", "10001"}, {"phone", "13800000001"}}},
         {"bind", QVariantList{kOwnHouse}}});
    UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
}

// An alarm row and the office phones of the two villages.
void storeLocalData() {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->saveOneAlarmMsg({{"alarmTime", "2024-01-01 08:00:00"}, {"alarmDevName", "门磁"}});
    selectVillage("102", QStringLiteral("竹溪苑"));
    store->saveManageCenterData({"0571-2"});
    selectVillage("101", QStringLiteral("栖木花园"));
    store->saveManageCenterData({"0571-1"});
}

QLineEdit* codeField(UnbindPage* page) {
    return field(page->view(), "verifyTextField");
}
} // namespace

// The unbind page: the code to the account's own phone, the unbinding and what follows it for
// each opener, and its refusals.
class UnbindVillageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    BaseServerSim& base() { return m_base->server(); }

    UnbindPage* openPage(Stack& stack, const QString& vcId, const QVariantMap& info) {
        auto* page = new UnbindPage;
        page->setVcId(vcId);
        page->setUnBindInfo(info);
        return stack.push(page);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5); // replies well within the base server's time-out (3 s)
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        logInWithPhone();
        base().setPayload("user/bind/verify", QVariantMap{{"session_id", "sms-9"}});
    }
    void cleanup() { m_base.reset(); }

    // The captions and the record's texts, the same for both openers.
    void look() {
        Stack stack;
        UnbindPage* page = openPage(stack, UnbindPage::kAccountManage, kFamilyMember);
        QCOMPARE(page->title(), QStringLiteral("解除绑定"));
        QCOMPARE(label(page->view(), "firstNameLabel")->text(), QStringLiteral("小区:"));
        QCOMPARE(label(page->view(), "secondNameLabel")->text(), QStringLiteral("房间:"));
        QCOMPARE(label(page->view(), "firstLabel")->text(), QStringLiteral("栖木花园"));
        QCOMPARE(label(page->view(), "secondLabel")->text(), QStringLiteral("一期1栋1单元101室"));
        QCOMPARE(codeField(page)->placeholderText(), QStringLiteral("请输入验证码"));
        QCOMPARE(page->unbindType(), QStringLiteral("2"));
    }

    void success_data() {
        QTest::addColumn<QString>("vcId");
        QTest::newRow("own house (小区管理)") << UnbindPage::kVillageManage;
        QTest::newRow("family member (账户管理)") << UnbindPage::kAccountManage;
    }
    // The code goes to the account's phone (type "1"); the unbinding (type "2") with it. Then:
    // every alarm row gone; the village's office phones gone (none for a record without "vid");
    // "localDoorMsg" "0"; for an own house the village among the recent ones and the bind list
    // fetched, stored and announced; "解绑成功！"; the page pops and the family page below loads
    // again. The selected village stays. The current house, the own house unbound, goes with it
    // (none is left: no house, its gateway not known, the link chosen again); a family member's
    // unbinding leaves it.
    void success() {
        QFETCH(QString, vcId);
        const bool ownHouse = vcId == UnbindPage::kVillageManage;
        base().setPayload("user/req/binds", QVariantList());
        base().setPayload("owner/bind/info", QVariantList());
        storeLocalData();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("5"), UserDefaultsKeys::LocalDoorMsg);
        defaults->setObject(QStringLiteral("6001"), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QStringLiteral("101"), UserDefaultsKeys::ChooseRoomVID);
        defaults->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        NotificationCounter loginOk(NotificationNames::LoginOk);
        NotificationCounter linkChosen(NotificationNames::MQTTReLogin);
        HudRecorder hud;

        Stack stack;
        auto* family = stack.push(new PVAccountManageTVC);
        QTRY_COMPARE(base().requestsTo("owner/bind/info").size(), 1);
        UnbindPage* page = openPage(stack, vcId, ownHouse ? kOwnHouse : kFamilyMember);
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(page->countdown()->isRunning());
        const SimRequest code = base().requestsTo("user/bind/verify").first();
        QCOMPARE(code.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(code.queryItems.value("hid").toString(), QStringLiteral("6001"));
        QCOMPARE(code.queryItems.value("phone").toString(), QStringLiteral("13800000001"));
        QCOMPARE(code.queryItems.value("type").toString(), QStringLiteral("1"));
        QVERIFY(hud.statuses.contains(QStringLiteral("验证码已发送成功！")));

        base().setPayload("user/unbind", QVariantMap());
        codeField(page)->setText(QStringLiteral("123456"));
        tap(button(page->view(), "unbindBtn"));
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("解绑成功！")));
        QCOMPARE(hud.find(QStringLiteral("解绑成功！")).kind, ProgressHUD::Kind::Success);
        const SimRequest unbind = base().requestsTo("user/unbind").first();
        QCOMPARE(unbind.method, QStringLiteral("GET"));
        const QVariantMap expected{{"uid", "10001"},
                                   {"unid", ownHouse ? "1" : "2"},
                                   {"code", "123456"},
                                   {"type", "2"},
                                   {"sessionId", "sms-9"}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(unbind.queryItems.value(it.key()).toString(), it.value().toString());

        PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
        QVERIFY(store->getAllAlarmData(1, 10).isEmpty());
        QCOMPARE(store->getManageCenterData("101").isEmpty(), ownHouse);
        QCOMPARE(store->getManageCenterData("102").size(), 1);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::LocalDoorMsg), QStringLiteral("0"));
        const QVariantList recent = defaults->arrayForKey(UserDefaultsKeys::UserCommonInfo);
        if (ownHouse) {
            QCOMPARE(recent,
                     (QVariantList{QVariantMap{{"id", 101}, {"des", "栖木花园"}, {"pos", "文三路88号"}}}));
            QTRY_COMPARE(loginOk.count, 1);
            QCOMPARE(base().requestsTo("user/req/binds").size(), 1);
            QCOMPARE(UserInfoHelper::share()->getBindInfo(), QVariantList());
        } else {
            QVERIFY(recent.isEmpty());
        }

        QTRY_COMPARE(stack.top(), family);
        QTRY_COMPARE(base().requestsTo("owner/bind/info").size(), ownHouse ? 1 : 2);
        // A marker after the pop: a bind list asked or announced again would have come before it.
        QVERIFY(baseMarkerAnswered());
        QCOMPARE(loginOk.count, ownHouse ? 1 : 0);
        QCOMPARE(base().requestsTo("user/req/binds").size(), ownHouse ? 1 : 0);
        QCOMPARE(UserInfoHelper::share()->getSelectVillageId(), QStringLiteral("101"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID), ownHouse ? QString() : "6001");
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomVID), ownHouse ? QString() : "101");
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::IsAPExist), ownHouse ? "0" : "1");
        QCOMPARE(linkChosen.count, ownHouse ? 1 : 0);
    }

    // "解绑成功！" of an own house shows its whole second: neither the bind list's refresh, which
    // answers at once, nor 小区管理's read as it shows again after the pop takes it down early.
    void successShowsItsSecond() {
        base().setPayload("user/req/binds", QVariantList());
        base().setPayload("user/unbind", QVariantMap());
        Stack stack;
        auto* manager = stack.push(new PVVillageManagerVC);
        QTRY_COMPARE(base().requestsTo("user/req/binds").size(), 1);
        QTRY_VERIFY(!ProgressHUD::waiting());
        UnbindPage* page = openPage(stack, UnbindPage::kVillageManage, kOwnHouse);
        codeField(page)->setText(QStringLiteral("123456"));
        // When the success went, and whether its second (less a little) had passed by then.
        bool successShown = false, secondPassed = false, wentEarly = false;
        QObject clock;
        const QMetaObject::Connection watch =
            connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [&] {
                const bool success = ProgressHUD::kind() == ProgressHUD::Kind::Success &&
                                     ProgressHUD::status() == QStringLiteral("解绑成功！");
                if (success && !successShown) {
                    successShown = true;
                    Timer::after(0.9, &clock, [&secondPassed] { secondPassed = true; });
                } else if (!success && successShown && !secondPassed) {
                    wentEarly = true;
                }
            });
        tap(button(page->view(), "unbindBtn"));
        QTRY_VERIFY(successShown);
        QTRY_COMPARE(stack.top(), manager);
        QTRY_COMPARE(base().requestsTo("user/req/binds").size(), 3);
        QTRY_VERIFY(secondPassed);
        disconnect(watch);
        QVERIFY2(!wentEarly, "the success went before its second");
    }

    // Back on 小区管理 after "解绑成功！", the house unbound is no longer offered for unbinding, also
    // while the server's list is still read (its answer held): the stored list, which the
    // unbinding left at once, is what the page shows until then.
    void managerShowsTheStoredListAtOnce() {
        const QVariantMap otherHouse{
            {"hid", 6002}, {"vid", 102}, {"des", "竹溪苑"}, {"det", "1幢2单元201室"}, {"bid", 3}};
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(QVariantList{kOwnHouse, otherHouse},
                                                              QStringLiteral("bind"));
        const auto bound = std::make_shared<QVariantList>(QVariantList{kOwnHouse, otherHouse});
        base().route("GET", base().fullPath("user/req/binds"), [this, bound](const SimRequest& request) {
            // The page's list (version "1") or the unbinding's refresh of the bind list.
            const QVariant payload = request.queryItems.value("version").toString() == QLatin1String("1")
                                         ? QVariant(QVariantMap{{"bind", *bound}, {"unbind", QVariantList()}})
                                         : QVariant(*bound);
            return SimResponse::json(base().successEnvelope(payload));
        });
        base().setPayload("user/unbind", QVariantMap());
        Stack stack;
        auto* manager = stack.push(new PVVillageManagerVC);
        QTRY_COMPARE(manager->bindArry().size(), 2);
        QTRY_VERIFY(!ProgressHUD::waiting());

        UnbindPage* page = openPage(stack, UnbindPage::kVillageManage, kOwnHouse);
        codeField(page)->setText(QStringLiteral("123456"));
        *bound = {otherHouse};
        base().setAfterHandling(base().fullPath("user/req/binds"), SimResponse::Mode::Held);
        HudRecorder hud;
        tap(button(page->view(), "unbindBtn"));
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("解绑成功！")));
        QTRY_COMPARE(stack.top(), manager);
        // The bound houses as stored: the unbound one gone, its row's 解除绑定 with it.
        QCOMPARE(UserInfoHelper::share()->getBindInfo(), QVariantList{otherHouse});
        QCOMPARE(manager->bindArry(), QVariantList{otherHouse});
        QCOMPARE(manager->villageTableView()->numberOfRowsInSection(PVVillageManagerVC::kBound), 1);

        base().setAfterHandling(base().fullPath("user/req/binds"), SimResponse::Mode::Normal, 0, 0);
        QVERIFY(base().releaseHeld() >= 1);
        QTRY_VERIFY(!ProgressHUD::waiting());
        QCOMPARE(manager->bindArry(), QVariantList{otherHouse});
    }

    // An empty code field: "请输入验证码", nothing sent.
    void emptyCode() {
        HudRecorder hud;
        Stack stack;
        UnbindPage* page = openPage(stack, UnbindPage::kAccountManage, kFamilyMember);
        tap(button(page->view(), "unbindBtn"));
        QCOMPARE(hud.find(QStringLiteral("请输入验证码")).image, QStringLiteral("public_showInfo"));
        QVERIFY(baseMarkerAnswered());
        QCOMPARE(base().requestsTo("user/unbind").size(), 0);
    }

    void refusals_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("msg");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code, without a message")
            << "user/bind/verify" << Foundation::null() << "出错了，请稍后再试";
        QTest::newRow("unbinding, without a message")
            << "user/unbind" << Foundation::null() << "出错了！请稍后再试！";
        QTest::newRow("unbinding, with a message") << "user/unbind" << QVariant("验证码错误") << "验证码错误";
        QTest::newRow("unbinding, dropped") << "user/unbind" << QVariant() << "网络不给力，请稍后再试!";
    }
    // Each shown as an error for 1 s; nothing local changes and the page stays.
    void refusals() {
        QFETCH(QString, path);
        QFETCH(QVariant, msg);
        QFETCH(QString, shown);
        if (msg.isValid())
            base().setReply(path, SimResponse::json(QVariantMap{{"code", 300}, {"msg", msg}}));
        else
            base().setReply(path, SimResponse::drop());
        storeLocalData();
        HudRecorder hud;
        Stack stack;
        UnbindPage* page = openPage(stack, UnbindPage::kVillageManage, kOwnHouse);
        if (path == QLatin1String("user/bind/verify")) {
            tap(button(page->view(), "sendMsgBtn"));
        } else {
            codeField(page)->setText(QStringLiteral("123456"));
            tap(button(page->view(), "unbindBtn"));
        }
        QTRY_VERIFY(hud.statuses.contains(shown));
        QCOMPARE(hud.find(shown).kind, ProgressHUD::Kind::Error);
        QVERIFY(!page->countdown()->isRunning());
        // The error's second is over: later than the success's pop 0.5 s after its text.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(stack.top(), page);
        QCOMPARE(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size(), 1);
        QCOMPARE(PVDoorShortKeyAPI::share()->getManageCenterData("101").size(), 1);
        QVERIFY(button(page->view(), "unbindBtn")->isEnabled());
    }

    // The login taken over: the re-login alert; "取消" keeps the page.
    void loginTakenOver() {
        base().setMessage("user/unbind", 400, QStringLiteral("您的账号已在其他地方登录"));
        Stack stack;
        UnbindPage* page = openPage(stack, UnbindPage::kAccountManage, kFamilyMember);
        codeField(page)->setText(QStringLiteral("123456"));
        tap(button(page->view(), "unbindBtn"));
        QTRY_VERIFY(alert());
        QVERIFY(!ProgressHUD::isVisible());
        alert()->pressButton(QStringLiteral("取消"));
        QTRY_VERIFY(!alert());
        QCOMPARE(stack.top(), page);
    }
};

NW_TEST(UnbindVillageTest)
#include "UnbindVillageTest.moc"
