/*
 * Checks the tool that shows alerts with callbacks, and the special alert that asks the user to
 * log in again. Most tests build a window with two stacked pages, show alerts from one of them,
 * press buttons by title and wait for the callback to run. The re-login tests also follow the
 * effects outside the alert: the stored login flag, the posted notifications, the presented login
 * page and the depth of the page stack.
 */
#include "ui/UIAlertTool.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Window.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QTest>

namespace {
// A window whose root is a navigation controller with two pages, the second on top.
struct TwoPageStack {
    Window window;
    NavigationController* navigation;
    ViewController* first;
    ViewController* second;
    TwoPageStack() {
        first = new ViewController;
        second = new ViewController;
        navigation = new NavigationController(first);
        window.setRootViewController(navigation);
        window.show();
        // Pushed without animation, so that the stack holds two pages before a test begins; the
        // expected depths 2 and 1 count from there.
        navigation->pushViewController(second, false);
    }
};

// Returns null for several alerts as well as for none, so a plain null check in a test also
// catches duplicates.
AlertController* onlyAlert() {
    const QList<AlertController*> alerts = AlertController::visibleAlerts();
    return alerts.size() == 1 ? alerts.first() : nullptr;
}

class UIAlertToolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Registers a stand-alone login scene once for all tests. Its title is what reloginAlert()
    // later recognises it by.
    void initTestCase() {
        Storyboard::registerScene(QStringLiteral("MainStoryboard"), QStringLiteral("LoginNavi"), [] {
            auto* page = new ViewController;
            page->setTitle(QStringLiteral("登录"));
            return new NavigationController(page);
        });
    }
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void buttonsAndCallbacks_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("ran");
        QTest::newRow("confirm") << "确定"
                                 << "确定" << QStringList{"取消", "确定"} << "confirm";
        QTest::newRow("cancel") << "确定"
                                << "取消" << QStringList{"取消", "确定"} << "cancel";
        // An empty second title means a single button, and pressing that button runs the cancel
        // callback, not the confirm one.
        QTest::newRow("cancel only") << ""
                                     << "知道了" << QStringList{"知道了"} << "cancel";
    }
    void buttonsAndCallbacks() {
        QFETCH(QString, other);
        QFETCH(QString, press);
        QFETCH(QStringList, buttons);
        QFETCH(QString, ran);
        TwoPageStack stack;
        QStringList calls;
        const QString cancelTitle = other.isEmpty() ? QStringLiteral("知道了") : QStringLiteral("取消");
        UIAlertTool::shared()->showAlertView(
            stack.second, QStringLiteral("提示"), QStringLiteral("确定删除吗？"), cancelTitle, other,
            [&] { calls << QStringLiteral("confirm"); }, [&] { calls << QStringLiteral("cancel"); });
        AlertController* alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("确定删除吗？"));
        QCOMPARE(alert->buttonTitles(), buttons);
        QVERIFY(alert->pressButton(press));
        // Compares the whole list, so it fails if the other callback ran as well. The wait allows
        // for a callback that runs only after the press has returned.
        QTRY_COMPARE(calls, QStringList{ran});
        QTRY_VERIFY(AlertController::visibleAlerts().isEmpty());
    }

    // Two alerts are open at once and answered differently. If the buttons looked up their
    // callbacks in the shared tool, the first alert would run those of the second.
    void eachAlertKeepsItsOwnCallbacks() {
        TwoPageStack stack;
        QStringList calls;
        UIAlertTool* tool = UIAlertTool::shared();
        tool->showAlertView(
            stack.second, QStringLiteral("一"), QString(), QStringLiteral("取消"), QStringLiteral("好"),
            [&] { calls << QStringLiteral("first confirm"); },
            [&] { calls << QStringLiteral("first cancel"); });
        tool->showAlertView(
            stack.second, QStringLiteral("二"), QString(), QStringLiteral("取消"), QStringLiteral("好"),
            [&] { calls << QStringLiteral("second confirm"); },
            [&] { calls << QStringLiteral("second cancel"); });
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 2);
        // The list runs from the oldest alert to the newest, which the title check confirms.
        AlertController* first = AlertController::visibleAlerts().first();
        QCOMPARE(first->title(), QStringLiteral("一"));
        QVERIFY(first->pressButton(QStringLiteral("好")));
        QTRY_COMPARE(calls, QStringList{QStringLiteral("first confirm")});
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("取消")));
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        QTRY_COMPARE(calls, (QStringList{QStringLiteral("first confirm"), QStringLiteral("second cancel")}));
    }

    // The tool keeps the callbacks of the newest alert it was asked for (the buttons run their own).
    void theToolKeepsTheNewestCallbacks() {
        TwoPageStack stack;
        QStringList calls;
        UIAlertTool* tool = UIAlertTool::shared();
        // The tool is shared between tests, so this also shows that init() has cleared the
        // callbacks of earlier ones.
        QVERIFY(!tool->confirmParam() && !tool->cancleParam());
        // The lambdas copy the name, since they run after the loop, when the referenced string is
        // gone; the list is captured by reference to collect the results.
        for (const QString& name : {QStringLiteral("一"), QStringLiteral("二")})
            tool->showAlertView(
                stack.second, name, QString(), QStringLiteral("取消"), QStringLiteral("好"),
                [&calls, name] { calls << name + QStringLiteral(" confirm"); },
                [&calls, name] { calls << name + QStringLiteral(" cancel"); });
        // Runs the stored callbacks directly, without pressing a button, so both alerts stay up
        // and are still counted at the end.
        tool->confirmParam()();
        tool->cancleParam()();
        QCOMPARE(calls, (QStringList{QStringLiteral("二 confirm"), QStringLiteral("二 cancel")}));
        // No page: no alert, the callbacks still kept.
        tool->showAlertView(nullptr, QStringLiteral("三"), QString(), QStringLiteral("取消"), QString(),
                            [&calls] { calls << QStringLiteral("三 confirm"); }, {});
        // The empty cancel callback replaces the one kept from the second alert, so nothing stale
        // can run.
        QVERIFY(!tool->cancleParam());
        tool->confirmParam()();
        QCOMPARE(calls.last(), QStringLiteral("三 confirm"));
        // Two alerts come from the loop; the call without a page added none.
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 2);
    }

    // The two choices are independent: the button decides about the logout, and the flag decides
    // whether the top page is popped. With the flag set, the depth goes from 2 to 1 even after
    // cancel.
    void reloginAlert_data() {
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("loggedOut");
        QTest::addColumn<int>("stackDepth");
        QTest::newRow("cancel, stay") << false << "取消" << false << 2;
        QTest::newRow("cancel, back") << true << "取消" << false << 1;
        QTest::newRow("relogin, stay") << false << "重新登录" << true << 2;
        QTest::newRow("relogin, back") << true << "重新登录" << true << 1;
    }
    void reloginAlert() {
        QFETCH(bool, back);
        QFETCH(QString, press);
        QFETCH(bool, loggedOut);
        QFETCH(int, stackDepth);
        TwoPageStack stack;
        // Starts from a logged-in state, so that the flag has something to lose.
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        int loginOuts = 0;
        bool loginShownAtLogout = false;
        QObject observer;
        NotificationCenter::defaultCenter()->addObserver(
            &observer, QStringLiteral("LoginOut"), [&](const Notification&) {
                ++loginOuts;
                // The login page is on screen before the login ends.
                ViewController* presented = stack.navigation->presentedViewController();
                // Evaluated inside the notification, because a check after the test's wait could
                // not tell which came first. The conditions run from left to right, so a missing
                // page gives false and is not dereferenced.
                loginShownAtLogout = presented && presented->isViewLoaded() && presented->view()->isVisible();
            });

        // Both callbacks are empty here, so the effects checked below come from the tool itself.
        UIAlertTool::showLoginOutAlertView(stack.second, {}, {}, back);
        AlertController* alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("异常提示"));
        QCOMPARE(alert->message(), QStringLiteral("您的账号已在其他地方登录"));
        QCOMPARE(alert->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("重新登录")}));
        QVERIFY(alert->pressButton(press));

        QTRY_COMPARE(stack.navigation->viewControllers().size(), stackDepth);
        // For cancel the expected count is 0, which holds at once, so this waits only in the
        // logout rows.
        QTRY_COMPARE(loginOuts, loggedOut ? 1 : 0);
        QCOMPARE(UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin), !loggedOut);
        if (loggedOut) {
            QVERIFY(loginShownAtLogout);
            QVERIFY(stack.navigation->presentedViewController());
            // The registered scene is a navigation controller, so the titled login page is its
            // first child.
            QCOMPARE(stack.navigation->presentedViewController()->childViewControllers().value(0)->title(),
                     QStringLiteral("登录"));
        } else {
            QVERIFY(!stack.navigation->presentedViewController());
        }
    }

    // One re-login alert at a time: another call while it is up (from any page) adds nothing; a
    // login or a logout takes it away unanswered, and the next call puts up a new one.
    void oneReloginAlertAtATime_data() {
        QTest::addColumn<QString>("notification");
        QTest::newRow("logged in") << "LoginOk";
        QTest::newRow("logged out") << "LoginOut";
    }
    void oneReloginAlertAtATime() {
        QFETCH(QString, notification);
        TwoPageStack stack;
        int answers = 0;
        // The same counter serves as confirm and cancel callback, so a total of zero means that
        // neither ran.
        const auto answered = [&answers] { ++answers; };
        UIAlertTool::showLoginOutAlertView(stack.second, answered, answered, false);
        UIAlertTool::showLoginOutAlertView(stack.second, answered, answered, false);
        // Differs from the earlier calls in its page and in asking to go back; neither may open an
        // alert or change the stack.
        UIAlertTool::showLoginOutAlertView(stack.first, answered, answered, true);
        // The alert may be deleted when it is withdrawn; QPointer then turns null and does not
        // dangle.
        QPointer<AlertController> alert = onlyAlert();
        QVERIFY(alert);
        // Other alerts are not re-login alerts: they come as asked.
        UIAlertTool::shared()->showAlertView(stack.second, QStringLiteral("提示"), QStringLiteral("已保存"),
                                             QStringLiteral("确定"), {}, {}, {});
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 2);

        NotificationCenter::defaultCenter()->post(notification);
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        // Shows which alert went: the one left must be the ordinary one. If the withdrawn alert is
        // already deleted, the pointer is null, which is not in the list either.
        QVERIFY(!AlertController::visibleAlerts().contains(alert.data()));
        // Lets queued work run first, so that a late callback would still be counted.
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(answers, 0);
        // Withdrawing the alert must not trigger the page change that goes with answering it.
        QCOMPARE(stack.navigation->viewControllers().size(), 2);

        UIAlertTool::showLoginOutAlertView(stack.second, answered, answered, false);
        // The ordinary alert is still open, so a new re-login alert brings the count back to two.
        // Had the tool still thought its old one was up, the count would stay at one.
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 2);
        QCOMPARE(AlertController::visibleAlerts().last()->message(),
                 QStringLiteral("您的账号已在其他地方登录"));
    }
};
} // namespace

NW_TEST(UIAlertToolTest)
#include "UIAlertToolTest.moc"
