#include "GatewaySettingsFixture.h"
#include "account/AccountFixture.h"
#include "account/PVSettingTVC.h"
#include "gateway/GatewayConfigPage.h"
#include "gateway/PVAPSearchVC.h"
#include "gateway/PVAPSetHelper.h"
#include "gateway/PVAPSetingVC.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "gateway/PVNewChangeAPLoginPassWdVC.h"
#include "gateway/PVNewChangeAPSetWiFiVC.h"
#include "gateway/PVSHAPHelper.h"
#include "net/AppHTTPClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"
#include "shell/PVAppDelegate.h"
#include "sim/gateway/GatewayUdpSim.h"

using namespace GatewaySettingsTest;

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");

void enterText(ViewController* page, const char* field, const QString& text) {
    auto* edit = page->view()->findChild<QLineEdit*>(QLatin1String(field));
    QVERIFY2(edit, field);
    edit->setText(text);
}

void clickButton(ViewController* page, const char* button) {
    auto* pushButton = page->view()->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(pushButton, button);
    QTest::mouseClick(pushButton, Qt::LeftButton);
}

AlertController* shownAlert() {
    const QList<AlertController*> alerts = AlertController::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// The settings table over a root page, and the gateway's settings login over it.
struct Flow {
    AccountTest::Stack stack{AccountTest::rootPage()};
    QPointer<ViewController> settings;
    QPointer<PVAPSetingVC> login;

    Flow() {
        settings = Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("SettingTVC"));
        stack.push(settings.data());
        login = qobject_cast<PVAPSetingVC*>(Storyboard::instantiate(QStringLiteral("NewSmartHomeStoryboard"),
                                                                    QStringLiteral("PVAPSetingVC")));
        login->setProperty("serverIP", kLoopback);
        stack.push(login.data());
    }
    template <class Page> Page* top() const { return qobject_cast<Page*>(stack.top()); }

    // Logs in with the password and waits for the menu.
    PVNewAPSetHomePageVC* openMenu(const QString& password = kPassword) {
        enterText(login, "apPasswdText", password);
        clickButton(login, "saveBtnOutlet");
        if (!QTest::qWaitFor([this] { return top<PVNewAPSetHomePageVC>() != nullptr; })) return nullptr;
        return top<PVNewAPSetHomePageVC>();
    }
    void tapRow(int row) { AccountTest::tapRow(top<PVNewAPSetHomePageVC>()->tableViewOutlet(), row, 0); }

    // Logs in, opens the menu's row and waits for its page.
    template <class Page> Page* openConfigPage(int row) {
        if (!openMenu()) return nullptr;
        tapRow(row);
        if (!QTest::qWaitFor([this] { return top<Page>() != nullptr; })) return nullptr;
        return top<Page>();
    }
    // The menu's change page of the row: 0 the password page, 1 the Wi-Fi page.
    ViewController* openChangePage(int row) {
        return row == 0 ? static_cast<ViewController*>(openConfigPage<PVNewChangeAPLoginPassWdVC>(row))
                        : openConfigPage<PVNewChangeAPSetWiFiVC>(row);
    }
};

// Types the three fields (top to bottom) and confirms.
void fillAndConfirm(ViewController* page, const QStringList& fields, const QStringList& texts) {
    for (int i = 0; i < fields.size(); ++i)
        enterText(page, fields.at(i).toLatin1().constData(), texts.value(i));
    clickButton(page, "sureBtnOutlet");
}

const QStringList kPasswordFields{"oldPassWdTextFieldOutlet", "oneNewPassWdOutlet", "twoNewPassWdOutlet"};
const QStringList kWifiFields{"wifiNameTextFieldOutlet", "oneNewPassWdOutlet", "twoNewPassWdOutlet"};

// Sends a change from the change page of the row (Flow::openChangePage): the password changed from
// kPassword to `newPassword`, or the Wi-Fi named "Home" with the key "12345678".
void confirmChange(ViewController* page, int row, const QString& newPassword) {
    if (row == 0)
        fillAndConfirm(page, kPasswordFields, {kPassword, newPassword, newPassword});
    else
        fillAndConfirm(page, kWifiFields,
                       {QStringLiteral("Home"), QStringLiteral("12345678"), QStringLiteral("12345678")});
}

// The gateway settings pages: the settings login, the menu and its confirmations, the password
// and Wi-Fi pages with their rules, and the way from the settings table and back to it.
class GatewaySettingsPagesTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<GatewayFixture> m_f;

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<GatewayFixture>();
        AccountTest::registerScenes();
        AccountTest::logInAs(QStringLiteral("42"));
    }
    void cleanup() { m_f.reset(); }

    // The accepted login opens the menu with the gateway's settings, its password and address.
    void loginOpensMenu() {
        m_f->install();
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        Flow flow;
        QCOMPARE(flow.login->title(), QStringLiteral("家庭网关设置"));
        QCOMPARE(flow.login->apNameLbl()->text(), PVAPSetingVC::kNoWifiName);
        PVNewAPSetHomePageVC* menu = flow.openMenu();
        QVERIFY(menu);
        QCOMPARE(m_f->command(0), (QVariantMap{{"MT", "GRC"}, {"PW", kPassword}, {"UI", kSettingsHouseKey}}));
        QCOMPARE(menu->title(), QStringLiteral("家庭网关设置"));
        QCOMPARE(menu->netWorkPasswd(), kPassword);
        QCOMPARE(menu->tcpServerIP(), kLoopback);
        QCOMPARE(menu->daDic().value("WF").toMap().value("SD").toString(), QStringLiteral("QIMU-101"));
        QCOMPARE(menu->daDic().value("WS").toMap(), m_f->settings->wan());
        QCOMPARE(menu->daDic().value("LS").toMap(), m_f->settings->lan());
        // Five rows of 50 points, their texts and pictures by tag, the line on the last only.
        TableView* table = menu->tableViewOutlet();
        QCOMPARE(table->numberOfRowsInSection(0), 5);
        const QStringList texts{"网关设置登录密码修改", "WIFI设置", "手动上传用户配置", "恢复出厂设置",
                                "重启"};
        QCOMPARE(menu->talbeViewContentArr(), texts);
        QCOMPARE(menu->talbeViewImgArr().size(), 5);
        for (int row = 0; row < 5; ++row) {
            TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
            QVERIFY(cell);
            QCOMPARE(cell->height(), 50);
            QCOMPARE(qobject_cast<QLabel*>(Tag::find(cell, PVNewAPSetHomePageVC::kTextTag))->text(),
                     texts.at(row));
            auto* picture = qobject_cast<QLabel*>(Tag::find(cell, PVNewAPSetHomePageVC::kImageTag));
            QVERIFY(!picture->pixmap().isNull());
            QCOMPARE(picture->pixmap().toImage(), Image::named(menu->talbeViewImgArr().at(row)).toImage());
            QCOMPARE(Tag::find(cell, PVNewAPSetHomePageVC::kLineTag)->isVisibleTo(cell), row == 4);
        }
    }

    // A refused login (an empty password too) shows the gateway's text and stays; the Wi-Fi label
    // names the phone's Wi-Fi.
    void loginRefused_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong") << "888889";
        QTest::newRow("empty") << "";
    }
    void loginRefused() {
        QFETCH(QString, password);
        m_f->install();
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("home"));
        Flow flow;
        QCOMPARE(flow.login->apNameLbl()->text(), QStringLiteral("home"));
        enterText(flow.login, "apPasswdText", password);
        clickButton(flow.login, "saveBtnOutlet");
        QTRY_VERIFY(m_f->told(GatewaySettings::kWrongPassword));
        QCOMPARE(m_f->shown(GatewaySettings::kWrongPassword).kind, ProgressHUD::Kind::Error);
        QCOMPARE(m_f->command(0).value("PW").toString(), password);
        QVERIFY(m_f->messageEnded());
        QCOMPARE(flow.stack.top(), flow.login.data());
        QVERIFY(!m_f->told(PVAPSetingVC::kLoginFailed));
    }

    // The login's wait for the gateway shows the busy indicator until its time runs out, and then
    // the failure.
    void loginWaitShowsBusy() {
        Timer::setAnswerRate(10); // the 5 s wait runs out
        m_f->gateway.script().setAnswer(QStringLiteral("GRC"), GatewayAnswer::silent());
        Flow flow;
        clickButton(flow.login, "saveBtnOutlet");
        QVERIFY(m_f->gateway.waitForCommands(1));
        QCOMPARE(m_f->shown(QStringLiteral("请稍后...")).kind, ProgressHUD::Kind::Busy);
        QTRY_VERIFY(m_f->told(AppHTTPClient::kFailureText));
        QCOMPARE(m_f->shown(AppHTTPClient::kFailureText).kind, ProgressHUD::Kind::Error);
        QCOMPARE(flow.stack.top(), flow.login.data());
    }

    // Another answer while the login is shown is a failed login; a second tap while the login is
    // on its way sends nothing.
    void otherAnswersAndRepeatedTaps() {
        m_f->gateway.script().setAnswer(QStringLiteral("GRC"), GatewayAnswer::silent());
        Flow flow;
        clickButton(flow.login, "saveBtnOutlet");
        QVERIFY(m_f->gateway.waitForCommands(1));
        clickButton(flow.login, "saveBtnOutlet");
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kLocal, {}, {{"MT", "NoAPReply"}});
        QTRY_VERIFY(m_f->told(PVAPSetingVC::kLoginFailed));
        QCOMPARE(m_f->shown(PVAPSetingVC::kLoginFailed).kind, ProgressHUD::Kind::Error);
        QCOMPARE(m_f->gateway.connectionsAccepted(), 1);
        QCOMPARE(flow.stack.top(), flow.login.data());
    }

    // Cancelling the login's busy indicator ends that login: the gateway's answer, coming after,
    // opens no menu and shows nothing, and the login button sends again at once.
    void cancelledLogin() {
        Timer::setAnswerRate(1); // real time: the login still waits when the person cancels
        const QVariantMap settings{{"PW", kPassword}};
        m_f->gateway.script().setAnswer(QStringLiteral("GRC"),
                                        GatewayAnswer::reply("GRC", "200", {}, settings).late(0.5));
        Flow flow;
        enterText(flow.login, "apPasswdText", kPassword);
        clickButton(flow.login, "saveBtnOutlet");
        QVERIFY(m_f->gateway.waitForCommands(1));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QVERIFY(ProgressHUD::pressCancel());
        auto* button = flow.login->view()->findChild<QPushButton*>(QStringLiteral("saveBtnOutlet"));
        QTRY_VERIFY(!ActivationGuard::isHeld(button));
        // The second login is refused, later than the first would have been answered.
        m_f->gateway.script().setAnswer(
            QStringLiteral("GRC"),
            GatewayAnswer::reply("GRC", "300", GatewaySettings::kWrongPassword).late(1));
        clickButton(flow.login, "saveBtnOutlet");
        QVERIFY(m_f->gateway.waitForCommands(2));
        QTRY_VERIFY(m_f->told(GatewaySettings::kWrongPassword));
        QVERIFY(m_f->messageEnded());
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(flow.stack.top(), flow.login.data());
        QVERIFY(!m_f->told(PVAPSetingVC::kLoginFailed));
        QVERIFY(!m_f->told(AppHTTPClient::kFailureText));
    }

    // A quick double tap on the login, or on the password or Wi-Fi page's "确定", sends its
    // message once, however soon the gateway answers: here before the second tap lands.
    void aDoubleTapSendsOnce_data() {
        QTest::addColumn<int>("page"); // -1 the login, else the menu's row of the page
        QTest::addColumn<int>("gapMs");
        QTest::newRow("login 40 ms") << -1 << 40;
        QTest::newRow("login 80 ms") << -1 << 80;
        QTest::newRow("login 200 ms") << -1 << 200;
        QTest::newRow("password page 40 ms") << 0 << 40;
        QTest::newRow("Wi-Fi page 40 ms") << 1 << 40;
    }
    void aDoubleTapSendsOnce() {
        QFETCH(int, page);
        QFETCH(int, gapMs);
        m_f->install();
        Flow flow;
        ViewController* shown = flow.login;
        QString button = QStringLiteral("saveBtnOutlet");
        QString refusal = GatewaySettings::kWrongPassword;
        if (page >= 0) {
            shown = flow.openChangePage(page);
            QVERIFY(shown);
            QVERIFY(m_f->messageEnded());
            m_f->gateway.script().setAdministration({});
            refusal = QStringLiteral("参数错误");
            m_f->gateway.script().setAnswer(QStringLiteral("MRC"),
                                            GatewayAnswer::reply("MRC", "300", refusal));
            const QStringList fields = page == 0 ? kPasswordFields : kWifiFields;
            const QStringList texts = page == 0 ? QStringList{kPassword, "12345678", "12345678"}
                                                : QStringList{"Home", "12345678", "12345678"};
            for (int i = 0; i < fields.size(); ++i)
                enterText(shown, fields.at(i).toLatin1().constData(), texts.at(i));
            button = QStringLiteral("sureBtnOutlet");
        } else {
            enterText(flow.login, "apPasswdText", QStringLiteral("888889"));
        }
        const int before = int(m_f->gateway.commands().size());
        auto* target = shown->view()->findChild<QPushButton*>(button);
        QVERIFY(target);
        QVERIFY(TestSupport::waitUntilStill(target));
        Window* window = flow.stack.window;
        const QPoint at = target->mapTo(window, target->rect().center());
        TestSupport::quickTaps(window->windowHandle(), {at, at}, gapMs, [&] {
            QTRY_VERIFY(m_f->told(refusal));
            QVERIFY(m_f->messageEnded());
        });
        QVERIFY(m_f->messageEnded());
        QCOMPARE(m_f->gateway.commands().size(), before + 1);
        QCOMPARE(m_f->hud->statuses.count(refusal), 1);
        QCOMPARE(flow.stack.top(), shown);
    }

    // The Wi-Fi page's "确定" takes no tap while its message waits for the gateway.
    void aConfirmWaitingForTheGatewayTakesNoTap() {
        m_f->install();
        Flow flow;
        auto* page = flow.openConfigPage<PVNewChangeAPSetWiFiVC>(1);
        QVERIFY(page);
        QVERIFY(m_f->messageEnded());
        m_f->gateway.script().setAdministration({});
        m_f->gateway.script().setAnswer(QStringLiteral("MRC"), GatewayAnswer::silent());
        const int before = int(m_f->gateway.commands().size());
        const int connections = m_f->gateway.connectionsAccepted();
        fillAndConfirm(page, kWifiFields,
                       {QStringLiteral("Home"), QStringLiteral("12345678"), QStringLiteral("12345678")});
        QVERIFY(m_f->gateway.waitForCommands(before + 1));
        clickButton(page, "sureBtnOutlet");
        QVERIFY(TestSupport::runQueued()); // a connection asked for is on its way
        QCOMPARE(m_f->gateway.connectionsBeforeMarker(), connections + 1);
        QCOMPARE(m_f->gateway.commands().size(), before + 1);
    }

    // Each confirmation: "取消" sends nothing; "确定" shows the busy indicator and sends its message
    // with the gateway's password; the answer decides whether the menu stays or the settings table
    // comes back.
    void confirmations_data() {
        QTest::addColumn<int>("row"); // -1: the unbind button
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("type");
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("stays");
        QTest::newRow("upload, 200 with text")
            << 2 << "您是否确定手动上传用户配置"
            << "MSD" << GatewayAnswer::reply("MSD", "200", "已上传") << "已上传" << true;
        QTest::newRow("factory reset, 201 with text")
            << 3 << "您是否确定恢复出厂设置"
            << "RTF" << GatewayAnswer::reply("RTF", "201", "已恢复") << "已恢复" << false;
        QTest::newRow("reboot, 201 with text")
            << 4 << "您是否确定重启设备"
            << "RBT" << GatewayAnswer::reply("RBT", "201", "重启中") << "重启中" << false;
        QTest::newRow("reboot refused")
            << 4 << "您是否确定重启设备"
            << "RBT" << GatewayAnswer::reply("RBT", "300", "密码错误") << "密码错误" << true;
        QTest::newRow("unbind, 200") << -1 << "您是否确定解除绑定"
                                     << "UNB" << GatewayAnswer::reply("UNB", "200") << "" << false;
    }
    void confirmations() {
        QFETCH(int, row);
        QFETCH(QString, message);
        QFETCH(QString, type);
        QFETCH(GatewayAnswer, answer);
        QFETCH(QString, shown);
        QFETCH(bool, stays);
        m_f->install();
        // MSD goes through the codec on the home network to the same gateway.
        PVAppDelegate::shared()->setServerOrWifi(QStringLiteral("wifi"));
        PVSHAPHelper::saveHost(kLoopback);
        Flow flow;
        PVNewAPSetHomePageVC* menu = flow.openMenu();
        QVERIFY(menu);
        m_f->gateway.script().setAdministration({});
        m_f->gateway.script().setAnswer(type, answer);
        m_f->gateway.clearCommands();
        const auto ask = [&] {
            if (row < 0)
                clickButton(menu, "clearUserMsgOutlet");
            else
                flow.tapRow(row);
            QTRY_VERIFY(shownAlert());
            QCOMPARE(shownAlert()->title(), QStringLiteral("温馨提示"));
            QCOMPARE(shownAlert()->message(), message);
        };
        const int accepted = m_f->gateway.connectionsAccepted();
        ask();
        QVERIFY(shownAlert()->pressButton(QStringLiteral("取消")));
        QTRY_VERIFY(!shownAlert());
        QCOMPARE(m_f->gateway.connectionsBeforeMarker(), accepted);
        QVERIFY(m_f->gateway.commands().isEmpty());
        QVERIFY(!ProgressHUD::isVisible());

        ask();
        QVERIFY(shownAlert()->pressButton(QStringLiteral("确定")));
        QVERIFY(m_f->gateway.waitForCommands(1));
        QCOMPARE(m_f->shown(QStringLiteral("请稍后...")).kind, ProgressHUD::Kind::Busy);
        QCOMPARE(m_f->command(0).value("MT").toString(), type);
        QCOMPARE(m_f->command(0).value("PW").toString(), kPassword);
        QCOMPARE(m_f->command(0).value("UI").toString(), kSettingsHouseKey);
        if (!shown.isEmpty()) QTRY_VERIFY(m_f->told(shown));
        if (stays) {
            QVERIFY(m_f->messageEnded());
            QCOMPARE(flow.stack.top(), menu);
        } else {
            QTRY_COMPARE(flow.stack.top(), flow.settings.data());
            QTRY_VERIFY(!flow.login);
        }
    }

    // The busy indicator of an upload without answer, cancelled: its wait ends with nothing told (a
    // cancel is no failure); the menu's back button returns to the settings table.
    void uploadUnansweredAndBack() {
        m_f->install();
        PVAppDelegate::shared()->setServerOrWifi(QStringLiteral("wifi"));
        PVSHAPHelper::saveHost(kLoopback);
        Flow flow;
        PVNewAPSetHomePageVC* menu = flow.openMenu();
        QVERIFY(menu);
        m_f->gateway.script().setAdministration({});
        m_f->gateway.script().setAnswer(QStringLiteral("MSD"), GatewayAnswer::silent());
        menu->alertViewClickedButtonAtIndex(PVNewAPSetHomePageVC::UploadUserMsg, 1);
        QVERIFY(m_f->gateway.waitForCommands(2));
        // Its cancel stops the codec from listening; the missing answer is not told.
        QVERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(PVSHCommonMSg::share()->getRequestTimeOut());
        QTRY_VERIFY(!PVSHCommonMSg::share()->isWaiting());
        QVERIFY(TestSupport::waitForTimers(menu));
        QVERIFY(!m_f->told(PVNewAPSetHomePageVC::kCheckNetwork));
        QCOMPARE(flow.stack.top(), menu);
        auto* backButton =
            qobject_cast<QPushButton*>(menu->navigationItem()->leftBarButtonItem()->customView());
        QVERIFY(backButton && backButton->isVisible());
        QTest::mouseClick(backButton, Qt::LeftButton);
        QTRY_COMPARE(flow.stack.top(), flow.settings.data());
    }

    // The password page's rules in their order; a change that passes keeps the network settings
    // and lands on the settings table, where the next login takes the new password.
    void passwordRules_data() {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("five") << "12345"
                              << "12345" << kPassword << PVNewChangeAPLoginPassWdVC::kShort;
        QTest::newRow("six") << "123456"
                             << "123456" << kPassword << "";
        QTest::newRow("blank, short too") << "1 2"
                                          << "1 2" << kPassword << PVNewChangeAPLoginPassWdVC::kBlank;
        QTest::newRow("blank") << "1234 5678"
                               << "1234 5678" << kPassword << PVNewChangeAPLoginPassWdVC::kBlank;
        QTest::newRow("mismatch before current") << "123456"
                                                 << "123457"
                                                 << "wrong" << PVNewChangeAPLoginPassWdVC::kMismatch;
        QTest::newRow("wrong current") << "123456"
                                       << "123456"
                                       << "wrong" << PVNewChangeAPLoginPassWdVC::kWrongCurrent;
        QTest::newRow("long, with a quote") << "abc\"defghijklmnopqrstu"
                                            << "abc\"defghijklmnopqrstu" << kPassword << "";
    }
    void passwordRules() {
        QFETCH(QString, newPassword);
        QFETCH(QString, again);
        QFETCH(QString, current);
        QFETCH(QString, refusal);
        m_f->install();
        m_f->settings->setWan(
            {{"PT", "ST"}, {"DN", "8.8.8.8"}, {"GW", "10.0.0.1"}, {"IP", "10.0.0.9"}, {"MK", "m"}});
        Flow flow;
        auto* page = flow.openConfigPage<PVNewChangeAPLoginPassWdVC>(0);
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("登录密码修改"));
        m_f->gateway.clearCommands();
        const int accepted = m_f->gateway.connectionsAccepted();
        fillAndConfirm(page, kPasswordFields, {current, newPassword, again});
        if (!refusal.isEmpty()) {
            QCOMPARE(ProgressHUD::status(), refusal);
            QCOMPARE(m_f->gateway.connectionsBeforeMarker(), accepted);
            QVERIFY(m_f->gateway.commands().isEmpty());
            QCOMPARE(flow.stack.top(), page);
            return;
        }
        QVERIFY(m_f->gateway.waitForCommands(1));
        const QVariantMap sent = m_f->command(0);
        QCOMPARE(sent.value("MT").toString(), QStringLiteral("MRC"));
        QCOMPARE(sent.value("PW").toString(), kPassword);
        QCOMPARE(sent.value("NP").toString(), newPassword);
        QCOMPARE(sent.value("WS").toList(), QVariantList{m_f->settings->wan()});
        QTRY_VERIFY(m_f->told(GatewaySettings::kChanged));
        QCOMPARE(m_f->shown(GatewaySettings::kChanged).kind, ProgressHUD::Kind::Success);
        QTRY_COMPARE(flow.stack.top(), flow.settings.data());
        QCOMPARE(m_f->settings->password(), newPassword);
        QCOMPARE(m_f->settings->wan().value("DN").toString(), QStringLiteral("8.8.8.8"));
    }

    // The Wi-Fi page's rules in their order (lengths in UTF-16 units; blanks allowed); a change
    // keeps the login password ("NP" is "PW").
    void wifiRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("refusal");
        const QString fifteen = QStringLiteral("123456789012345");
        QTest::newRow("password of 7") << "Home"
                                       << "1234567"
                                       << "1234567" << PVNewChangeAPSetWiFiVC::kPasswordLength;
        QTest::newRow("password of 8") << "Home"
                                       << "12345678"
                                       << "12345678"
                                       << "";
        QTest::newRow("password of 15") << "Home" << fifteen << fifteen << "";
        QTest::newRow("password of 16")
            << "Home" << fifteen + "6" << fifteen + "6" << PVNewChangeAPSetWiFiVC::kPasswordLength;
        QTest::newRow("mismatch before the name") << ""
                                                  << "12345678"
                                                  << "12345679" << PVNewChangeAPSetWiFiVC::kMismatch;
        QTest::newRow("empty name") << ""
                                    << "12345678"
                                    << "12345678" << PVNewChangeAPSetWiFiVC::kNameLength;
        QTest::newRow("name of 15") << "ABCDEFGHIJKLMNO"
                                    << "12345678"
                                    << "12345678"
                                    << "";
        QTest::newRow("name of 16") << "ABCDEFGHIJKLMNOP"
                                    << "12345678"
                                    << "12345678" << PVNewChangeAPSetWiFiVC::kNameLength;
        QTest::newRow("blanks") << "My Home 5G"
                                << "1234 678"
                                << "1234 678"
                                << "";
        // Each emoji is two UTF-16 units: 8 of them make 16.
        QTest::newRow("emoji name of 16 units") << QString("🏠").repeated(8) << "12345678"
                                                << "12345678" << PVNewChangeAPSetWiFiVC::kNameLength;
    }
    void wifiRules() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, refusal);
        m_f->install();
        Flow flow;
        auto* page = flow.openConfigPage<PVNewChangeAPSetWiFiVC>(1);
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("WIFI设置"));
        m_f->gateway.clearCommands();
        const int accepted = m_f->gateway.connectionsAccepted();
        fillAndConfirm(page, kWifiFields, {name, password, again});
        if (!refusal.isEmpty()) {
            QCOMPARE(ProgressHUD::status(), refusal);
            QCOMPARE(m_f->gateway.connectionsBeforeMarker(), accepted);
            QVERIFY(m_f->gateway.commands().isEmpty());
            return;
        }
        QVERIFY(m_f->gateway.waitForCommands(1));
        const QVariantMap sent = m_f->command(0);
        QCOMPARE(sent.value("NP").toString(), kPassword);
        QCOMPARE(sent.value("PW").toString(), kPassword);
        QCOMPARE(sent.value("WF").toList(), (QVariantList{QVariantMap{{"KY", password}, {"SD", name}}}));
        QTRY_COMPARE(flow.stack.top(), flow.settings.data());
        QCOMPARE(m_f->settings->wifiName(), name);
        QCOMPARE(m_f->settings->wifiPassword(), password);
    }

    // A refused change shows the gateway's text as an error and the page stays.
    void changeRefused() {
        m_f->install();
        Flow flow;
        auto* page = flow.openConfigPage<PVNewChangeAPSetWiFiVC>(1);
        QVERIFY(page);
        m_f->gateway.script().setAdministration({});
        m_f->gateway.script().setAnswer(QStringLiteral("MRC"),
                                        GatewayAnswer::reply("MRC", "300", "参数错误"));
        fillAndConfirm(page, kWifiFields,
                       {QStringLiteral("Home"), QStringLiteral("12345678"), QStringLiteral("12345678")});
        QTRY_VERIFY(ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QCOMPARE(m_f->shown(QStringLiteral("参数错误")).kind, ProgressHUD::Kind::Error);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(m_f->messageEnded());
        QCOMPARE(flow.stack.top(), page);
    }

    // A change the gateway accepts without a text ("RS" "200") says so as any accepted change does
    // and returns to the settings table: the password page is not left to check a second change
    // against the password the first one replaced.
    void changeAcceptedWithoutText_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("password page") << 0;
        QTest::newRow("Wi-Fi page") << 1;
    }
    void changeAcceptedWithoutText() {
        QFETCH(int, row);
        m_f->install();
        Flow flow;
        ViewController* page = flow.openChangePage(row);
        QVERIFY(page);
        // The page keeps the gateway's LAN and WAN settings of the menu's answer, which a change
        // sends back as they came.
        auto* config = dynamic_cast<GatewayConfigPage*>(page);
        QVERIFY(config);
        QCOMPARE(config->lanApMsg(), m_f->settings->lan());
        QCOMPARE(config->wanApMsg(), m_f->settings->wan());
        m_f->gateway.script().setAdministration({});
        m_f->gateway.script().setAnswer(QStringLiteral("MRC"), GatewayAnswer::reply("MRC", "200"));
        m_f->gateway.clearCommands();
        confirmChange(page, row, QStringLiteral("654321"));
        QTRY_VERIFY(m_f->told(GatewayConfigPage::kAccepted));
        QCOMPARE(m_f->shown(GatewayConfigPage::kAccepted).kind, ProgressHUD::Kind::Success);
        QTRY_COMPARE(flow.stack.top(), flow.settings.data());
        QCOMPARE(m_f->gateway.commands().size(), 1);
    }

    // A change whose answer did not come (the gateway closed on it, or the person cancelled its
    // wait) has the page read the gateway's settings again with the settings login, before any
    // next change: the password sent, then the one before. Settings that hold what was sent go on
    // as an accepted change; else the page stays with the settings read, and its next "确定" sends
    // the change again.
    void changeWhoseAnswerDidNotCome_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("password page, made, closed") << 0 << true << false;
        QTest::newRow("password page, not made, closed") << 0 << false << false;
        QTest::newRow("Wi-Fi page, made, closed") << 1 << true << false;
        QTest::newRow("Wi-Fi page, not made, closed") << 1 << false << false;
        QTest::newRow("Wi-Fi page, made, cancelled") << 1 << true << true;
        QTest::newRow("password page, not made, cancelled") << 0 << false << true;
    }
    void changeWhoseAnswerDidNotCome() {
        QFETCH(int, row);
        QFETCH(bool, made);
        QFETCH(bool, cancelled);
        m_f->install();
        Flow flow;
        ViewController* page = flow.openChangePage(row);
        QVERIFY(page);
        QVERIFY(m_f->messageEnded());
        // The gateway takes the change (or not) and its answer does not come.
        const std::shared_ptr<GatewaySettings> settings = m_f->settings;
        m_f->gateway.script().setAdministration({});
        m_f->gateway.script().setResponder([settings, made, cancelled](const QVariantMap& command) {
            if (command.value("MT").toString() != QLatin1String("MRC")) return settings->answer(command);
            if (made) settings->answer(command);
            return std::optional(cancelled ? GatewayAnswer::silent() : GatewayAnswer::closed());
        });
        m_f->gateway.clearCommands();
        const QString newPassword = row == 0 ? QStringLiteral("654321") : kPassword;
        confirmChange(page, row, newPassword);
        QVERIFY(m_f->gateway.waitForCommands(1));
        if (cancelled) {
            QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
            QVERIFY(ProgressHUD::pressCancel());
        }
        // The settings login with the password sent, then (not made) with the one before.
        QStringList logins{newPassword};
        if (!made && newPassword != kPassword) logins << kPassword;
        QVERIFY(m_f->gateway.waitForCommands(1 + int(logins.size())));
        QVERIFY(m_f->messageEnded());
        for (int i = 0; i < logins.size(); ++i)
            QCOMPARE(m_f->command(1 + i),
                     (QVariantMap{{"MT", "GRC"}, {"PW", logins.at(i)}, {"UI", kSettingsHouseKey}}));
        if (made) {
            QTRY_COMPARE(flow.stack.top(), flow.settings.data());
            QCOMPARE(m_f->shown(GatewayConfigPage::kAccepted).kind, ProgressHUD::Kind::Success);
            QCOMPARE(m_f->gateway.commands().size(), 1 + logins.size());
            return;
        }
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(flow.stack.top(), page);
        QVERIFY(!m_f->told(GatewayConfigPage::kAccepted));
        // The login refused with the new password showed nothing of its own.
        QVERIFY(!m_f->told(GatewaySettings::kWrongPassword));
        // The settings are known again: "确定" sends the change once more.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        m_f->gateway.script().setResponder({});
        m_f->gateway.script().setAdministration(settings);
        clickButton(page, "sureBtnOutlet");
        QTRY_VERIFY(m_f->told(GatewaySettings::kChanged));
        QCOMPARE(m_f->gateway.commands().size(), 2 + logins.size());
        QCOMPARE(m_f->command(1 + int(logins.size())).value("MT").toString(), QStringLiteral("MRC"));
        QTRY_COMPARE(flow.stack.top(), flow.settings.data());
        QCOMPARE(settings->password(), newPassword);
    }

    // The search page leads to the settings login without an address, whose login then cannot
    // be delivered; its cancel button pops it.
    void searchPage() {
        AccountTest::Stack stack;
        auto* search = qobject_cast<PVAPSearchVC*>(Storyboard::instantiate(
            QStringLiteral("NewSmartHomeStoryboard"), QStringLiteral("PVAPSearchVC")));
        stack.push(search);
        QCOMPARE(search->title(), QStringLiteral("无线家庭网关设置"));
        clickButton(search, "searchBtn");
        QTRY_VERIFY(qobject_cast<PVAPSetingVC*>(stack.top()));
        auto* login = qobject_cast<PVAPSetingVC*>(stack.top());
        QVERIFY(login->serverIP().isEmpty());
        clickButton(login, "saveBtnOutlet");
        QTRY_VERIFY(m_f->told(AppHTTPClient::kFailureText));
        stack.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(stack.top(), search);
        clickButton(search, "cancelBtn");
        QTRY_VERIFY(stack.top() != search);
    }

    // From the settings table's gateway row: the scan finds the gateway, the login opens the menu,
    // the Wi-Fi page changes the name, and the settings table is back; the next login shows the
    // new name.
    void fromTheSettingsTable() {
        m_f->install();
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("home"));
        GatewayUdpSim udp;
        QVERIFY(udp.listen(EndpointTable::port(EndpointTable::Port::GatewayDiscovery)));
        udp.setDiscovery(kSettingsHouseKey, GatewayUdpSim::Discovery::LoggedIn,
                         QStringLiteral("5CCF7F0A6001"), QStringLiteral("42"));
        AccountTest::Stack stack;
        auto* settings = qobject_cast<PVSettingTVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("SettingTVC")));
        stack.push(settings);
        QTRY_VERIFY(settings->settingTableView()->cellForRowAtIndexPath({3, 0}));
        AccountTest::tapRow(settings->settingTableView(), 0, 3);
        QTRY_VERIFY(qobject_cast<PVAPSetingVC*>(stack.top()));
        auto* login = qobject_cast<PVAPSetingVC*>(stack.top());
        QCOMPARE(login->serverIP(), kLoopback);
        enterText(login, "apPasswdText", kPassword);
        clickButton(login, "saveBtnOutlet");
        QTRY_VERIFY(qobject_cast<PVNewAPSetHomePageVC*>(stack.top()));
        AccountTest::tapRow(qobject_cast<PVNewAPSetHomePageVC*>(stack.top())->tableViewOutlet(), 1, 0);
        QTRY_VERIFY(qobject_cast<PVNewChangeAPSetWiFiVC*>(stack.top()));
        fillAndConfirm(stack.top(), kWifiFields,
                       {QStringLiteral("栖木新网"), QStringLiteral("newpass1"), QStringLiteral("newpass1")});
        QTRY_COMPARE(stack.top(), settings);
        QCOMPARE(stack.nav->viewControllers().size(), 2);
        QCOMPARE(m_f->settings->wifiName(), QStringLiteral("栖木新网"));

        LocalAnswers local;
        PVAPSetHelper::installShared()->apsetRestart(PVAPSetHelper::kLogin, kPassword, kSettingsHouseKey,
                                                     kLoopback);
        QTRY_COMPARE(local.posted.size(), 1);
        QCOMPARE(local.posted.first().value("DA").toMap().value("WF").toMap().value("SD").toString(),
                 QStringLiteral("栖木新网"));
    }
};
} // namespace

NW_TEST(GatewaySettingsPagesTest)
#include "GatewaySettingsPagesTest.moc"
