#include "LaunchFixture.h"
#include "account/LoginFixture.h"
#include "mall/home/LSViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/services/PushClient.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/RequestIndicator.h"

#include <QTest>

using namespace LaunchTest;

namespace {
using AccountTest::kLoginPath;

const QString kPwdHash = QStringLiteral("e10adc3949ba59abbe56e057f20f883e"); // md5("123456")

QVariantMap reloginResult(const QVariantList& binds) {
    return {
        {"user", QVariantMap{{"id", "88"}, {"username", "demo"}, {"phone", "13800000009"}, {"token", "t-1"}}},
        {"bind", binds}};
}

// Waits until the launch image is gone and a re-login the launch started has reached the server
// (a marker sent after the launch has arrived there).
void settle(AppDelegate* delegate, SimHttpServer& base) {
    QTRY_VERIFY(!delegate->launchImaView());
    QVERIFY(sendMarker(base));
}

// A second launch of the app on the same data: every singleton new, the files kept.
AppDelegate* relaunch() {
    SingletonRegistry::resetAll();
    setAppVersion(QStringLiteral("3.0.2"));
    return launch();
}
} // namespace

class SilentReloginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        setAppVersion(QStringLiteral("3.0.2"));
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("dev-0001"),
                                                        UserDefaultsKeys::UserImei);
    }

    // Only a launch of 3.0.2 with a stored user whose re-login has not been made sends one.
    void runsOnlyOnceForThatVersion_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("userStored");
        QTest::addColumn<bool>("alreadyDone");
        QTest::addColumn<int>("requests");
        QTest::newRow("3.0.2, logged in") << "3.0.2" << true << false << 1;
        QTest::newRow("3.0.2, done before") << "3.0.2" << true << true << 0;
        QTest::newRow("3.0.2, no user") << "3.0.2" << false << false << 0;
        QTest::newRow("3.0.3") << "3.0.3" << true << false << 0;
        QTest::newRow("3.0.1") << "3.0.1" << true << false << 0;
        QTest::newRow("3.0.2 with a suffix") << "3.0.2.1" << true << false << 0;
    }
    void runsOnlyOnceForThatVersion() {
        QFETCH(QString, version);
        QFETCH(bool, userStored);
        QFETCH(bool, alreadyDone);
        QFETCH(int, requests);
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        base->setPayload(kLoginPath, reloginResult({}));
        setAppVersion(version);
        if (userStored) storeUser();
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        UserDefaults::standardUserDefaults()->setBool(alreadyDone, UserDefaultsKeys::HasAutoLogin302);

        settle(launch(), base.server());
        QCOMPARE(base->requestsTo(kLoginPath).size(), requests);
        if (requests == 0) return;
        const SimRequest sent = base->requestsTo(kLoginPath).first();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.form.value("account").toString(), QStringLiteral("demo"));
        QCOMPARE(sent.form.value("password").toString(), kPwdHash);
        QCOMPARE(sent.form.value("imei").toString(), QStringLiteral("dev-0001"));
    }

    // A "200" reply: the record, the flags and the current house are stored, the link is chosen
    // again, the home tab reloads, the push alias is set, and the next launch sends nothing.
    void acceptedLoginIsStoredOnce() {
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        base->setPayload(kLoginPath, reloginResult({QVariantMap{{"hid", 501}, {"vid", 33}, {"des", "竹溪苑"}},
                                                    QVariantMap{{"hid", "502"}, {"vid", "34"}}}));
        storeUser();
        PostedNames posted({"MQTTReLogin", "LoginOk"});
        AppDelegate* delegate = launch();
        auto* home = qobject_cast<LSViewController*>(
            qobject_cast<MLNavigationController*>(delegate->tabbarVC()->viewControllers().at(0))
                ->topViewController());
        QVERIFY(home);

        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QTRY_VERIFY(defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QVERIFY(defaults->boolForKey(UserDefaultsKeys::IsLogin));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserName), QStringLiteral("demo"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserPhone), QStringLiteral("13800000009"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID), QStringLiteral("501"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomVID), QStringLiteral("33"));
        const QVariantMap record = UserInfoHelper::share()->getUserInfoAndBindInfo();
        QCOMPARE(record.value("userName").toString(), QStringLiteral("demo"));
        QCOMPARE(record.value("pwd").toString(), kPwdHash);
        QCOMPARE(UserInfoHelper::share()->getToken(), QStringLiteral("t-1"));
        QCOMPARE(UserInfoHelper::share()->getBindInfo().size(), 2);

        QCOMPARE(posted.posted, (QStringList{"MQTTReLogin", "LoginOk"}));
        // The home tab found the login flag set and took it.
        QVERIFY(!delegate->loginFlag());
        QVERIFY(home->isLogin());
        PushClient* push = PushClient::shared();
        QTRY_COMPARE(push->tags(), QSet<QString>{"A_demo"});
        QCOMPARE(push->alias(), QStringLiteral("A_demo"));
        QCOMPARE(push->requestedTypes(), UIApplication::NotificationTypeAlert |
                                             UIApplication::NotificationTypeBadge |
                                             UIApplication::NotificationTypeSound);
        // Nobody asked for this login: its busy indicator does not stay over the window.
        QVERIFY(!ProgressHUD::isVisible());

        base->clearRequests();
        settle(relaunch(), base.server());
        QVERIFY(base->requestsTo(kLoginPath).isEmpty());
    }

    // A wait the person starts while the login is out keeps its busy indicator when the login's
    // reply comes: the login takes down only the indicator it put up.
    void aWaitStartedMeanwhileKeepsItsIndicator() {
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        base->setPayload(kLoginPath, reloginResult({}));
        // The login's answer is held until the launch image has gone (the person can start
        // nothing before: the image takes every touch, and the first tab's page takes down any
        // indicator when it appears).
        base->setAfterHandling(base->fullPath(kLoginPath), SimResponse::Mode::Held);
        storeUser();
        AppDelegate* delegate = launch();
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy); // the login's
        QTRY_VERIFY(!delegate->launchImaView());
        QVERIFY(base->waitForRequests(1));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QVERIFY(!defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        bool cancelled = false;
        ProgressHUD::show({}, RequestIndicator::kBusyStatus, [&cancelled] { cancelled = true; });
        QCOMPARE(base->releaseHeld(), 1);
        QTRY_VERIFY(defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(cancelled);
    }

    void acceptedLoginWithoutHousesKeepsTheCurrentHouse() {
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        base->setPayload(kLoginPath, reloginResult({}));
        storeUser();
        launch();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QTRY_VERIFY(defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID), QStringLiteral("301"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomVID), QStringLiteral("12"));
        QVERIFY(UserInfoHelper::share()->getBindInfo().isEmpty());
    }

    // Any other outcome changes nothing, tells the user nothing, and the next launch tries again;
    // so does a record the app cannot keep.
    void refusedOrFailedLoginChangesNothing_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("code 300") << 0;
        QTest::newRow("code 400") << 1;
        QTest::newRow("200 without a record") << 2;
        QTest::newRow("dropped connection") << 3;
        QTest::newRow("not JSON") << 4;
        QTest::newRow("200 with a record that cannot be kept") << 5;
        QTest::newRow("200 with another account's record") << 6;
    }
    void refusedOrFailedLoginChangesNothing() {
        QFETCH(int, kind);
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        switch (kind) {
        case 0:
            base->setMessage(kLoginPath, 300, QStringLiteral("密码错误"));
            break;
        case 1:
            base->setMessage(kLoginPath, 400, QStringLiteral("账号已在其他设备登录"));
            break;
        case 2:
            base->setPayload(kLoginPath, QVariant::fromValue(nullptr));
            break;
        case 3:
            base->setReply(kLoginPath, SimResponse::drop());
            break;
        case 4:
            base->setReply(kLoginPath, SimResponse::garbage("<html>"));
            break;
        case 5: {
            QVariantMap result = reloginResult({QVariantMap{{"hid", 501}, {"vid", 33}}});
            result.insert("extra", AccountTest::tooDeepToKeep());
            base->setPayload(kLoginPath, result);
            break;
        }
        case 6: // guest's, for demo's re-login
            base->setPayload(kLoginPath,
                             QVariantMap{{"user", QVariantMap{{"id", "10002"},
                                                              {"username", "guest"},
                                                              {"phone", "13800000002"},
                                                              {"token", "t-2"}}},
                                         {"bind", QVariantList{QVariantMap{{"hid", 501}, {"vid", 33}}}}});
            break;
        }
        storeUser();
        PostedNames posted({"MQTTReLogin", "LoginOk", "LoginOut"});
        AppDelegate* delegate = launch();
        QVERIFY(base->waitForRequests(1));
        settle(delegate, base.server());
        QTRY_VERIFY(!ProgressHUD::isVisible());

        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QVERIFY(!defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QVERIFY(defaults->boolForKey(UserDefaultsKeys::IsLogin));
        QCOMPARE(UserInfoHelper::share()->getPhoneNum(), QStringLiteral("13800000001"));
        QCOMPARE(UserInfoHelper::share()->getUserId(), QStringLiteral("88")); // the door module's too
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID), QStringLiteral("301"));
        QVERIFY(posted.posted.isEmpty());
        // The one registration is the home tab's at its appearance (the stored user's name); the
        // failed login adds none.
        QCOMPARE(PushClient::shared()->tagsAliasRequests().size(), 1);
        QCOMPARE(PushClient::shared()->tagsAliasRequests().first().alias, QStringLiteral("A_demo"));

        base->clearRequests();
        base->setPayload(kLoginPath, reloginResult({}));
        relaunch();
        QTRY_VERIFY(UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QVERIFY(!base->requestsTo(kLoginPath).isEmpty());
    }

    // Against the demo estate: the demo account stored by an earlier version is logged in again.
    void demoEstateLogsTheStoredUserInAgain() {
        RoleSimFixture<DemoEstateServer> estate(EndpointTable::Server::Base);
        storeUser();
        launch();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QTRY_VERIFY(defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QCOMPARE(estate->sessions().size(), 1);
        QCOMPARE(estate->sessions().first().imei, QStringLiteral("dev-0001"));
        QCOMPARE(UserInfoHelper::share()->getPhoneNum(), QStringLiteral("13800000001"));
        QVERIFY(!UserInfoHelper::share()->getBindInfo().isEmpty());
        QVERIFY(!defaults->stringForKey(UserDefaultsKeys::ChooseRoomID).isEmpty());
    }
};

NW_TEST(SilentReloginTest)
#include "SilentReloginTest.moc"
