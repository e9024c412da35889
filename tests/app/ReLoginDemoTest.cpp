#include "AppActivity.h"
#include "LaunchFixture.h"
#include "account/AccountFixture.h"
#include "door/DoorFixture.h"
#include "door/DoorListViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"
#include "property/PropertyScenes.h"
#include "sim/Sandbox.h"
#include "sim/estate/DemoEstateServer.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"
#include "ui/UIAlertTool.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>

using namespace LaunchTest;

namespace {
// The account logs in on another phone: the app's session ends, and the base server answers the
// app's next requests with code 400.
bool logInOnAnotherPhone(Sandbox& sandbox, const QString& account) {
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("account"), account);
    form.addQueryItem(
        QStringLiteral("password"),
        QString::fromLatin1(QCryptographicHash::hash("123456", QCryptographicHash::Md5).toHex()));
    form.addQueryItem(QStringLiteral("imei"), QStringLiteral("another-phone"));
    QNetworkRequest request(
        sandbox.server(EndpointTable::Server::Base)->url(QStringLiteral("/ci/user/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    return QTest::qWaitFor([&reply] { return reply->isFinished(); }, 10000) &&
           reply->error() == QNetworkReply::NoError;
}

// The names on the door pop-up's keys, in their order.
QStringList doorNames(DoorListViewController* popup) {
    QStringList names;
    for (Rbtn* key : DoorTest::keysOf(popup))
        names.append(key->titleLable()->text());
    return names;
}

// The sandbox started and the app launched with 栖木花园 chosen, demo logged in through the login
// page; nullptr (the test failed) when that does not come about.
AppDelegate* launchWithDemo(Sandbox& sandbox) {
    if (!sandbox.start()) {
        QTest::qFail("the sandbox did not start", __FILE__, __LINE__);
        return nullptr;
    }
    UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
    AppDelegate* delegate = launch();
    if (!QTest::qWaitFor([delegate] { return !delegate->launchImaView(); })) {
        QTest::qFail("the launch image did not go", __FILE__, __LINE__);
        return nullptr;
    }
    logInThroughThePage(delegate, QStringLiteral("demo"));
    if (QTest::currentTestFailed()) return nullptr;
    // At home the gateway's demo alarm follows its first discovery answer, and its status message
    // covers the window for a while: the taps come once it has been and gone.
    if (!QTest::qWaitFor([] { return PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size() == 1; },
                         15000)) {
        QTest::qFail("the gateway's demo alarm did not come", __FILE__, __LINE__);
        return nullptr;
    }
    if (!QTest::qWaitFor([] { return !ProgressHUD::isVisible(); })) {
        QTest::qFail("the busy indicator stayed after the login", __FILE__, __LINE__);
        return nullptr;
    }
    return delegate;
}
} // namespace

// The re-login alert ("您的账号已在其他地方登录") over a form demo has half filled in, and the login
// that follows it, against the demo estate: the same account comes back to its form; another
// account starts from the root of the tab.
class ReLoginDemoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void loginAfterTheReLoginAlert_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("formKept");
        QTest::newRow("demo again") << "demo" << true;
        QTest::newRow("family, another account") << "family" << false;
    }
    void loginAfterTheReLoginAlert() {
        QFETCH(QString, account);
        QFETCH(bool, formKept);
        Sandbox sandbox;
        AppDelegate* delegate = launchWithDemo(sandbox);
        if (!delegate) return;

        // demo's feedback form, half filled in.
        NavigationController* tab = delegate->selectedNavigationController();
        const QPointer<ViewController> form = Storyboard::instantiate(PropertyScenes::kFeedback);
        QVERIFY(form);
        tab->pushViewController(form, false);
        QTRY_COMPARE(form->appearanceState(), ViewController::AppearanceState::Appeared);
        form->view()
            ->findChild<QPlainTextEdit*>(QStringLiteral("mTextView"))
            ->setPlainText(QStringLiteral("楼道灯"));

        // A request of the form was answered with "logged in elsewhere": the alert, then the login.
        UIAlertTool::showLoginOutAlertView(form, {}, {}, false);
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("重新登录")));
        QTRY_VERIFY(qobject_cast<NavigationController*>(delegate->tabbarVC()->presentedViewController()));
        QTRY_VERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
        logInThroughThePage(delegate, account);

        QCOMPARE(UserInfoHelper::share()->getUserName(), account);
        QCOMPARE(delegate->selectedNavigationController(), tab);
        if (formKept) {
            QCOMPARE(tab->topViewController(), form.data());
            QCOMPARE(form->view()->findChild<QPlainTextEdit*>(QStringLiteral("mTextView"))->toPlainText(),
                     QStringLiteral("楼道灯"));
            return;
        }
        QCOMPARE(tab->viewControllers().size(), 1);
        QVERIFY(tab->topViewController() != form.data());
        for (ViewController* stack : delegate->tabbarVC()->viewControllers())
            if (auto* nav = qobject_cast<NavigationController*>(stack)) {
                // The smart-home tab shows its page for the house (family's is demo's).
                const int depth = int(nav->viewControllers().size());
                QVERIFY2(depth == 1 || (depth == 2 && nav->metaObject()->className() ==
                                                          QByteArray("ChangeRootNavigationController")),
                         nav->metaObject()->className());
            }
    }

    // Two answers of "logged in elsewhere" at once (the door pop-up's load, and a tap on a door
    // before it is answered) put up one alert; its "重新登录" logs out once, and after the new login
    // no alert is left to log the resident out again, and the pop-up shows demo's doors.
    void oneAlertForTwoAnswers() {
        Sandbox sandbox;
        AppDelegate* delegate = launchWithDemo(sandbox);
        if (!delegate) return;
        QVERIFY(logInOnAnotherPhone(sandbox, QStringLiteral("demo")));
        AccountTest::NotificationCounter logouts(NotificationNames::LoginOut);

        AppActivity::Activity activity; // the requests the taps start, and their answers
        ShellTest::tapInWindow(delegate->tabbarVC()->tabbarView()->buttonCard());
        DoorListViewController* popup = delegate->doorHandlers()->doorListVC();
        QVERIFY(!DoorTest::keysOf(popup).isEmpty());
        QTest::mouseClick(DoorTest::keysOf(popup).first(), Qt::LeftButton);
        QCOMPARE(AppActivity::settle(activity, delegate->window(), true), QString());
        QCOMPARE(sandbox.demoEstate()->requestsTo(QStringLiteral("user/opendoor/sub")).size(), 1);
        QCOMPARE(AlertController::visibleAlerts().size(), 1);

        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("重新登录")));
        QTRY_VERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
        logInThroughThePage(delegate, QStringLiteral("demo"));
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), 5000);
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(AlertController::visibleAlerts().size(), 0);
        QCOMPARE(logouts.count, 1);
        QVERIFY(UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
        // The pop-up the alert came over shows demo's doors again, not the logged-out state.
        QVERIFY(popup->presentingViewController());
        QTRY_COMPARE(doorNames(popup),
                     (QStringList{"栖木花园东门", "栖木花园南门", "一期1栋1单元", "二期5栋1单元"}));
    }
};

NW_TEST(ReLoginDemoTest)
#include "ReLoginDemoTest.moc"
