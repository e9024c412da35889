#include "HudRecorder.h"
#include "LoginFixture.h"
#include "door/DoorFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/services/PushClient.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/RequestIndicator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <memory>

using namespace AccountTest;

namespace {
using DoorTest::kDoorsPath;

QVariantMap loginResult(const QVariant& binds) {
    return {
        {"user", QVariantMap{{"id", 88}, {"username", "demo"}, {"phone", "13800000001"}, {"token", "t-1"}}},
        {"bind", binds}};
}

const QVariantList kTwoHouses{QVariantMap{{"hid", 501}, {"vid", 33}, {"des", "竹溪苑"}, {"det", "1幢101"}},
                              QVariantMap{{"hid", "502"}, {"vid", "34"}, {"des", "栖木花园"}}};

// A login result the app cannot keep.
QJsonObject resultThatCannotBeKept() {
    return QJsonObject{{"user", QJsonObject{{"id", 88}, {"username", "demo"}, {"phone", "13800000001"}}},
                       {"bind", QJsonArray()},
                       {"extra", QJsonValue::fromVariant(tooDeepToKeep())}};
}

qint64 nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QString localTimeWithMicros(qint64 micros) {
    return QDateTime::fromSecsSinceEpoch(micros / 1000000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.")) +
           QStringLiteral("%1").arg(micros % 1000000, 6, 10, QLatin1Char('0'));
}

// What a person sees in a field's background.
bool showsImage(QLabel* background, const QString& imageName) {
    return background && background->pixmap().cacheKey() == Image::named(imageName).cacheKey();
}

QLabel* backgroundOf(QLineEdit* field) {
    return qobject_cast<QLabel*>(Tag::find(field->parentWidget(), PVNewLoginVC::kFieldBackgroundTag));
}

// The login state, as a login writes it.
struct StoredState {
    bool isLogin = false;
    QVariant userImei;
    QVariant userName;
    QVariant chooseRoomID;
    QVariant chooseRoomVID;
    QVariant hasAutoLogin302;
    QVariant userPhone;
    QVariant userInfo;

    static StoredState now() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        return {defaults->boolForKey(UserDefaultsKeys::IsLogin),
                defaults->objectForKey(UserDefaultsKeys::UserImei),
                defaults->objectForKey(UserDefaultsKeys::UserName),
                defaults->objectForKey(UserDefaultsKeys::ChooseRoomID),
                defaults->objectForKey(UserDefaultsKeys::ChooseRoomVID),
                defaults->objectForKey(UserDefaultsKeys::HasAutoLogin302),
                defaults->objectForKey(UserDefaultsKeys::UserPhone),
                defaults->objectForKey(UserDefaultsKeys::UserInfo)};
    }
    bool operator==(const StoredState&) const = default;
};
} // namespace

// The login page: its input checks, the request it sends, what a "200" stores and sets off in
// which order, and how refusals and failures are told.
class LoginPageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    BaseServerSim& base() { return m_base->server(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
    }
    void cleanup() { m_base.reset(); }

    // Each input fault is told with the status message and nothing is sent; a good account goes
    // out as typed, with the password's MD5.
    void inputChecks_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal"); // empty: the login is sent
        QTest::newRow("no account") << ""
                                    << "123456"
                                    << "请输入手机号码";
        QTest::newRow("no password") << "13800000001"
                                     << ""
                                     << "请输入密码";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "请输入手机号码和密码";
        QTest::newRow("phone with spaces") << "138 0000 0001"
                                           << "123456"
                                           << "输入的手机号码有错";
        QTest::newRow("leading space") << " demo"
                                       << "123456"
                                       << "输入的手机号码有错";
        QTest::newRow("punctuation") << "demo_1"
                                     << "123456"
                                     << "输入的手机号码有错";
        QTest::newRow("Chinese") << "张三"
                                 << "123456"
                                 << "输入的手机号码有错";
        QTest::newRow("full-width digits") << "１３８００００００01"
                                           << "123456"
                                           << "输入的手机号码有错";
        QTest::newRow("phone number") << "13800000001"
                                      << "123456"
                                      << "";
        QTest::newRow("user name") << "Demo2024"
                                   << "pass word"
                                   << "";
    }
    void inputChecks() {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        base().setMessage(kLoginPath, 300, QStringLiteral("密码错误"));
        LoginPages login;
        HudRecorder hud;
        login.logIn(account, password);
        if (!refusal.isEmpty()) {
            QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Image);
            QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
            QCOMPARE(ProgressHUD::status(), refusal);
            QVERIFY(!hud.statuses.contains(RequestIndicator::kBusyStatus)); // no request was started
            QTRY_VERIFY(!ProgressHUD::isVisible());                         // gone after 1 s
            QVERIFY(base().requests().isEmpty());
            return;
        }
        QCOMPARE(ProgressHUD::status(), RequestIndicator::kBusyStatus);
        QVERIFY(base().waitForRequests(1));
        const SimRequest sent = base().requestsTo(kLoginPath).value(0);
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.form.value("account").toString(), account);
        QCOMPARE(sent.form.value("password").toString(), md5(password));
    }

    // An account of exactly 11 decimal digits logs in by phone; anything else by user name.
    void phoneOrUserName_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("phone");
        QTest::newRow("11 digits") << "13800000001" << true;
        QTest::newRow("12 digits") << "138000000012" << false;
        QTest::newRow("10 digits") << "1380000000" << false;
        QTest::newRow("letter and 10 digits") << "a3800000001" << false;
        QTest::newRow("user name") << "demo" << false;
    }
    void phoneOrUserName() {
        QFETCH(QString, account);
        QFETCH(bool, phone);
        QVERIFY(PVNewLoginVC::isValidAccount(account));
        QCOMPARE(PVNewLoginVC::isPhoneAccount(account), phone);
    }

    // A "200": the state is stored before the app hears of it, "MQTTReLogin" comes before the login
    // flag is set and "LoginOk" after it, the alias follows, and only once the login pages have
    // gone are the intercom numbers fetched and the push service started again.
    void acceptedLoginInOrder() {
        base().setPayload(kLoginPath, loginResult(kTwoHouses));
        base().setPayload(kDoorsPath, QVariantList());
        LoginPages login;
        PVAppDelegate* delegate = PVAppDelegate::shared();
        delegate->setNotificationLaunchOptions({{"launched", "by a message"}});
        PushClient* push = PushClient::shared();
        QStringList trace;
        QObject observer;
        NotificationCenter* center = NotificationCenter::defaultCenter();
        center->addObserver(&observer, NotificationNames::MQTTReLogin, [&](const Notification&) {
            const StoredState state = StoredState::now();
            QVERIFY(state.isLogin);
            QCOMPARE(state.chooseRoomID.toString(), QStringLiteral("501"));
            QCOMPARE(state.chooseRoomVID.toString(), QStringLiteral("33"));
            QCOMPARE(UserInfoHelper::share()->getUserId(), QStringLiteral("88"));
            trace << QStringLiteral("MQTTReLogin flag=%1").arg(delegate->loginFlag());
        });
        center->addObserver(&observer, NotificationNames::LoginOk, [&](const Notification&) {
            trace << QStringLiteral("LoginOk flag=%1 aliases=%2 presented=%3 push setups=%4")
                         .arg(delegate->loginFlag())
                         .arg(push->tagsAliasRequests().size())
                         .arg(login.isPresented())
                         .arg(push->setups().size());
        });

        login.logIn(QStringLiteral("13800000001"), QStringLiteral("123456"));
        QTRY_COMPARE(trace.size(), 2);
        QCOMPARE(trace,
                 (QStringList{"MQTTReLogin flag=0", "LoginOk flag=1 aliases=0 presented=1 push setups=0"}));
        QVERIFY(!ProgressHUD::isVisible());

        // The alias is the server's user name, not the phone number typed.
        QCOMPARE(push->tagsAliasRequests().size(), 1);
        QCOMPARE(push->tagsAliasRequests().first().alias, QStringLiteral("A_demo"));
        QCOMPARE(push->tagsAliasRequests().first().tags, QSet<QString>{"A_demo"});

        QTRY_VERIFY(!login.isPresented());
        QTRY_COMPARE(push->setups().size(), 1);
        QCOMPARE(push->setups().first().launchOptions, delegate->notificationLaunchOptions());
        QTRY_COMPARE(base().requestsTo(kDoorsPath).size(), 2);
        QStringList villages;
        for (const SimRequest& request : base().requestsTo(kDoorsPath))
            villages << request.queryItems.value("vid").toString();
        villages.sort();
        QCOMPARE(villages, (QStringList{"33", "34"}));

        // What stays.
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        const QString imei = base().requestsTo(kLoginPath).first().form.value("imei").toString();
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserImei), imei);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserName), QStringLiteral("13800000001"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserPhone), QStringLiteral("13800000001"));
        QVERIFY(defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        const QVariantMap record = UserInfoHelper::share()->getUserInfoAndBindInfo();
        QCOMPARE(record.value("userName").toString(), QStringLiteral("13800000001"));
        QCOMPARE(record.value("pwd").toString(), md5(QStringLiteral("123456")));
        QCOMPARE(UserInfoHelper::share()->getToken(), QStringLiteral("t-1"));
        QCOMPARE(UserInfoHelper::share()->getBindInfo().size(), 2);
    }

    // A second tap on 登录 while the reply is awaited or while the accepted login's pages close
    // sends no second login (each login makes a new device id and a new session).
    void secondTapSendsNothing_data() {
        QTest::addColumn<bool>("whileClosing");
        QTest::newRow("while the reply is awaited") << false;
        QTest::newRow("while the pages close") << true;
    }
    void secondTapSendsNothing() {
        QFETCH(bool, whileClosing);
        base().setPayload(kLoginPath, loginResult(kTwoHouses));
        base().setPayload(kDoorsPath, QVariantList());
        LoginPages login;
        QPushButton* loginButton = login.control(QStringLiteral("loginBtn"));
        const QPointer<PVNewLoginVC> page(login.page);
        bool tappedWhileShown = false;
        QObject observer;
        NotificationCenter::defaultCenter()->addObserver(
            &observer, NotificationNames::LoginOk, [&](const Notification&) {
                if (!whileClosing) return;
                QTimer::singleShot(0, &observer, [&] {
                    if (tappedWhileShown || !page || !page->view()->isVisible()) return;
                    tappedWhileShown = true;
                    // While the pages still move away: no waiting for them to come to rest.
                    QTest::mouseClick(loginButton, Qt::LeftButton);
                });
            });
        login.logIn(QStringLiteral("13800000001"), QStringLiteral("123456"));
        if (!whileClosing) tap(loginButton);
        QTRY_VERIFY(!login.isPresented());
        QTRY_COMPARE(base().requestsTo(kDoorsPath).size(), 2); // what follows the login has run
        QCOMPARE(tappedWhileShown, whileClosing);
        QCOMPARE(base().requestsTo(kLoginPath).size(), 1);
    }

    // Without a bound house (a text where the list belongs is none) the current house stays what
    // it was; a login by user name with its own user name as alias and the reply's phone.
    void loginWithoutHousesKeepsTheCurrentHouse_data() {
        QTest::addColumn<QVariant>("binds");
        QTest::newRow("no houses") << QVariant(QVariantList());
        QTest::newRow("a text for the houses") << QVariant(QStringLiteral("501"));
    }
    void loginWithoutHousesKeepsTheCurrentHouse() {
        QFETCH(QVariant, binds);
        base().setPayload(kLoginPath, loginResult(binds));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
        LoginPages login;
        login.logIn(QStringLiteral("demo"), QStringLiteral("123456"));
        QTRY_VERIFY(!login.isPresented());
        QVERIFY(defaults->boolForKey(UserDefaultsKeys::IsLogin));
        // The phone is the reply's, not the account typed.
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserPhone), QStringLiteral("13800000001"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID), QStringLiteral("301"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomVID), QStringLiteral("12"));
        QVERIFY(UserInfoHelper::share()->getBindInfo().isEmpty());
        QCOMPARE(PushClient::shared()->tagsAliasRequests().value(0).alias, QStringLiteral("A_demo"));
        // Nothing to write to the contacts, and nothing asked for.
        QTRY_COMPARE(PushClient::shared()->setups().size(), 1);
        QVERIFY(base().requestsTo(kDoorsPath).isEmpty());
    }

    // Refusals and failures, on a double tap of 登录: one request, the text for 1 s (or nothing),
    // nothing stored, the page stays and takes the next try. A record the app cannot keep would
    // log nobody in: a failure too.
    void refusalsAndFailures_data() {
        QTest::addColumn<int>("mode"); // 0 scripted reply, 1 silence (time-out), 2 refused connection
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("shown"); // empty: the indicator closes without a text
        QTest::newRow("300 with msg") << 0 << QJsonObject{{"code", 300}, {"msg", "密码错误"}} << "密码错误";
        QTest::newRow("400 with msg") << 0 << QJsonObject{{"code", 400}, {"msg", "您的账号已在其他地方登录"}}
                                      << "您的账号已在其他地方登录";
        QTest::newRow("300, msg null") << 0 << QJsonObject{{"code", 300}, {"msg", QJsonValue::Null}} << "";
        QTest::newRow("300 without msg") << 0 << QJsonObject{{"code", 300}} << "";
        QTest::newRow("200 without a record") << 0 << QJsonObject{{"code", 200}, {"result", "ok"}} << "";
        QTest::newRow("200 with a record that cannot be kept")
            << 0 << QJsonObject{{"code", 200}, {"result", resultThatCannotBeKept()}}
            << "出错了！请稍后再试！";
        // Another account's record, answered for the phone typed (guest's for demo's): a wrong answer.
        QTest::newRow("200 with another account's record")
            << 0
            << QJsonObject{{"code", 200},
                           {"result", QJsonObject{{"user", QJsonObject{{"id", 10002},
                                                                       {"username", "guest"},
                                                                       {"phone", "13800000002"}}},
                                                  {"bind", QJsonArray()}}}}
            << "网络不给力，请稍后再试!";
        QTest::newRow("time-out") << 1 << QJsonObject() << "网络连接超时，请稍后再试!";
        QTest::newRow("refused connection") << 2 << QJsonObject() << "网络不给力，请稍后再试!";
    }
    void refusalsAndFailures() {
        QFETCH(int, mode);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, shown);
        if (mode == 0) base().setReply(kLoginPath, SimResponse::json(reply));
        if (mode == 1) {
            Timer::setAnswerRate(Timer::rate()); // the request's time-out runs out
            base().setReply(kLoginPath, SimResponse::silent());
        }
        std::unique_ptr<QTcpServer> closed;
        if (mode == 2) {
            closed = std::make_unique<QTcpServer>();
            QVERIFY(closed->listen(QHostAddress::LocalHost));
            EndpointTable::setServer(EndpointTable::Server::Base, QStringLiteral("127.0.0.1"),
                                     closed->serverPort());
            closed->close();
        }
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("301"),
                                                        UserDefaultsKeys::ChooseRoomID);
        const StoredState before = StoredState::now();
        NotificationCounter loginOk(NotificationNames::LoginOk);
        LoginPages login;
        HudRecorder hud;

        login.account()->setText(QStringLiteral("13800000001"));
        login.password()->setText(QStringLiteral("123456"));
        // Both taps before the reply can come in.
        TestSupport::doubleTap(login.control(QStringLiteral("loginBtn")), [] {});
        QCOMPARE(ProgressHUD::status(), RequestIndicator::kBusyStatus);
        QTRY_VERIFY_WITH_TIMEOUT(hud.shown.size() > 1 || !ProgressHUD::isVisible(), 5000);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        if (shown.isEmpty()) {
            QCOMPARE(hud.statuses, QStringList{RequestIndicator::kBusyStatus});
        } else {
            QCOMPARE(hud.statuses, (QStringList{RequestIndicator::kBusyStatus, shown}));
            QCOMPARE(hud.find(shown).kind, ProgressHUD::Kind::Error);
        }
        QVERIFY(StoredState::now() == before);
        QCOMPARE(loginOk.count, 0);
        QVERIFY(PushClient::shared()->tagsAliasRequests().isEmpty());
        QVERIFY(login.isPresented());
        QVERIFY(!alert()); // not even code 400 brings the re-login alert here
        QVERIFY(login.control(QStringLiteral("loginBtn"))->isEnabled());
        if (mode != 2) QCOMPARE(base().requestsTo(kLoginPath).size(), 1);

        // The next try, answered with a record, logs in.
        EndpointTable::setServer(EndpointTable::Server::Base, QStringLiteral("127.0.0.1"), base().port());
        base().setPayload(kLoginPath, loginResult(QVariantList()));
        tap(login.control(QStringLiteral("loginBtn")));
        QTRY_VERIFY(!login.isPresented());
        QCOMPARE(loginOk.count, 1);
        QCOMPARE(UserInfoHelper::share()->getToken(), QStringLiteral("t-1"));
    }

    // The device id: the MD5 of the account followed by the local time to the microsecond, new for
    // every login.
    void deviceIdIsMadeForEachLogin() {
        base().setMessage(kLoginPath, 300, QStringLiteral("密码错误"));
        LoginPages login;
        const QString account = QStringLiteral("demo");
        QStringList imeis;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const qint64 before = nowMicros();
            login.logIn(account, QStringLiteral("123456"));
            const qint64 after = nowMicros();
            QVERIFY(base().waitForRequests(attempt + 1));
            const QString imei = base().requestsTo(kLoginPath).value(attempt).form.value("imei").toString();
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(imei).hasMatch(),
                     qPrintable(imei));
            bool found = false;
            for (qint64 t = before; t <= after && !found; ++t)
                found = md5(account + localTimeWithMicros(t)) == imei;
            QVERIFY2(found, "the device id is no MD5 of the account and a time of the login");
            imeis << imei;
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        QVERIFY(imeis.at(0) != imeis.at(1));
    }

    // The skip button closes the login pages; only "isAPExist" changes.
    void skipLeavesTheLoginAsItWas_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged out") << false;
        QTest::newRow("logged in") << true;
    }
    void skipLeavesTheLoginAsItWas() {
        QFETCH(bool, loggedIn);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setBool(loggedIn, UserDefaultsKeys::IsLogin);
        defaults->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        LoginPages login;
        tap(login.control(QStringLiteral("notLoginButton")));
        QTRY_VERIFY(!login.isPresented());
        QCOMPARE(defaults->objectForKey(UserDefaultsKeys::IsAPExist), QVariant(QStringLiteral("0")));
        QCOMPARE(defaults->boolForKey(UserDefaultsKeys::IsLogin), loggedIn);
        QVERIFY(base().requests().isEmpty());
    }

    // Each time it shows: the last account, an empty password, no navigation bar, the keyboard
    // manager on; wider screens lay the logo and the account block out lower.
    void appearance_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("accountTop");
        QTest::addColumn<int>("logoTop");
        QTest::newRow("375") << Screen::kProfile375x667 << 50 << 60;
        QTest::newRow("320") << Screen::kProfile320x568 << 50 << 60;
        QTest::newRow("414") << Screen::kProfile414x736 << 100 << 90;
    }
    void appearance() {
        QFETCH(QSize, screen);
        QFETCH(int, accountTop);
        QFETCH(int, logoTop);
        Screen::setProfile(screen);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("demo"), UserDefaultsKeys::UserName);
        KeyboardManager::shared()->setEnabled(false);
        LoginPages login;
        QCOMPARE(login.account()->text(), QStringLiteral("demo"));
        QCOMPARE(login.password()->text(), QString());
        QCOMPARE(login.password()->echoMode(), QLineEdit::Password);
        QVERIFY(login.navi->isNavigationBarHidden());
        QVERIFY(KeyboardManager::shared()->isEnabled());
        QCOMPARE(login.page->accountViewTopLocation(), accountTop);
        QCOMPARE(login.page->loginImgTopLocation(), logoTop);
        auto* logo = label(login.page->view(), QStringLiteral("loginLogo"));
        QCOMPARE(logo->y(), logoTop);
        QVERIFY(!logo->pixmap().isNull());
        QWidget* accountView = login.page->view()->findChild<QWidget*>(QStringLiteral("accountView"));
        QCOMPARE(accountView->y(), logo->geometry().bottom() + 1 + accountTop);
        QVERIFY(login.page->view()->rect().contains(login.control(QStringLiteral("regisBtn"))->geometry()));
        QVERIFY(showsImage(backgroundOf(login.account()), PVNewLoginVC::kDefaultFieldImage));

        // Back from another page: refilled and emptied again.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("13800000002"),
                                                        UserDefaultsKeys::UserName);
        login.password()->setText(QStringLiteral("secret"));
        tap(login.control(QStringLiteral("forgotPwdBtn")));
        QTRY_COMPARE(login.navi->viewControllers().size(), 2);
        QVERIFY(!KeyboardManager::shared()->isEnabled());
        login.navi->popViewControllerAnimated(false);
        QCOMPARE(login.account()->text(), QStringLiteral("13800000002"));
        QCOMPARE(login.password()->text(), QString());
        QVERIFY(login.navi->isNavigationBarHidden());
    }

    // The field being edited shows the highlighted background, the one before the plain one again;
    // the return key goes from the account to the password.
    void fieldHighlightAndReturnKey() {
        LoginPages login;
        login.stack.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login.stack.window));
        QLabel* accountBackground = backgroundOf(login.account());
        QLabel* passwordBackground = backgroundOf(login.password());
        QVERIFY(accountBackground && passwordBackground && accountBackground != passwordBackground);
        QCOMPARE(login.page->lastImageView(), nullptr);

        tap(login.account());
        QTRY_VERIFY(login.account()->hasFocus());
        QVERIFY(showsImage(accountBackground, PVNewLoginVC::kSelectedFieldImage));
        QVERIFY(showsImage(passwordBackground, PVNewLoginVC::kDefaultFieldImage));
        QCOMPARE(login.page->lastImageView(), accountBackground);

        QTest::keyClick(login.account(), Qt::Key_Return);
        QTRY_VERIFY(login.password()->hasFocus());
        QVERIFY(showsImage(accountBackground, PVNewLoginVC::kDefaultFieldImage));
        QVERIFY(showsImage(passwordBackground, PVNewLoginVC::kSelectedFieldImage));
        QCOMPARE(login.page->lastImageView(), passwordBackground);

        // The same field again changes nothing; return on the password only ends editing.
        QVERIFY(login.page->textFieldShouldBeginEditing(login.password()));
        QVERIFY(showsImage(passwordBackground, PVNewLoginVC::kSelectedFieldImage));
        QTest::keyClick(login.password(), Qt::Key_Return);
        QTRY_VERIFY(!login.password()->hasFocus());
        QVERIFY(!login.account()->hasFocus());
    }

    // The register and forgotten-password buttons push their page once, however often tapped,
    // until the login page shows again.
    void registerAndForgotPushOnce_data() {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("title");
        QTest::newRow("register") << "regisBtn"
                                  << "注册";
        QTest::newRow("forgotten password") << "forgotPwdBtn"
                                            << "忘记密码";
    }
    void registerAndForgotPushOnce() {
        QFETCH(QString, buttonName);
        QFETCH(QString, title);
        LoginPages login;
        QPushButton* control = login.control(buttonName);
        tapInWindow(control);
        tapInWindow(control);
        QCOMPARE(login.navi->viewControllers().size(), 2);
        QCOMPARE(login.navi->topViewController()->title(), title);
        QVERIFY(!login.navi->isNavigationBarHidden()); // a way back
        login.navi->popViewControllerAnimated(false);
        tapInWindow(control);
        QCOMPARE(login.navi->viewControllers().size(), 2);
    }
};

NW_TEST(LoginPageTest)

#include "LoginPageTest.moc"
