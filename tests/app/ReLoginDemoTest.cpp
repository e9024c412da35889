#include "LaunchFixture.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"
#include "property/PropertyScenes.h"
#include "sim/Sandbox.h"
#include "support/TestSupport.h"
#include "ui/UIAlertTool.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace LaunchTest;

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
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        logInThroughThePage(delegate, QStringLiteral("demo"));
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), 5000);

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
};

NW_TEST(ReLoginDemoTest)
#include "ReLoginDemoTest.moc"
