#include "LoginFixture.h"
#include "PageFixture.h"
#include "account/FEPopView.h"
#include "account/FEPopupMenuController.h"
#include "account/PVMyResidentialViewController.h"
#include "account/PVSettingTVC.h"
#include "account/PVUserInfoTVC.h"
#include "account/UserCenter_1Cell.h"
#include "account/UserCenter_2Cell.h"
#include "account/myVillageViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Screen.h"
#include "shell/PVCustomTitleView.h"
#include "sim/DemoEstateClient.h"
#include "sim/DemoMallClient.h"
#include "sim/estate/AdvertServerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/estate/DemoUserCenter.h"
#include "store/NotificationNames.h"

#include <memory>

using namespace AccountTest;

// The drawer end to end against the demo estate: the demo resident logs in, opens the drawer from
// the title bar, sees the wallet and counters the estate holds for the account, opens the profile
// and the settings from it and switches the village on "小区切换".
class DrawerDemoEstateTest final : public QObject {
    Q_OBJECT

    // The demo estate's base server and the demo mall with its orders.
    std::unique_ptr<DemoMallClient::Mall> m_mall;
    std::unique_ptr<RoleSimFixture<AdvertServerSim>> m_advert;

    static QString counter(FEPopView* panel, int section, int row) {
        auto* cell =
            qobject_cast<UserCenter_2Cell*>(panel->mTableView()->cellForRowAtIndexPath({section, row}));
        if (!cell) return QStringLiteral("(no row)");
        return cell->numberDisBgImageView()->isVisible() ? cell->numberLabel()->text() : QString();
    }
    static QString wallet(FEPopView* panel) {
        auto* cell = qobject_cast<UserCenter_1Cell*>(panel->mTableView()->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->numberLabel()->text() : QStringLiteral("(no row)");
    }
    // The drawer has finished closing: its view takes no touches any more and the title bar's do.
    static bool drawerClosed() {
        FEPopupMenuController* drawer = myVillageViewController::sharedDrawer();
        return QTest::qWaitFor([drawer] { return Animation::currentAlpha(drawer->view()) == 0.0; });
    }
    static bool openDrawer(myVillageViewController* host) {
        if (!drawerClosed()) return false;
        tapInWindow(host->customTitleView()->leftButton());
        FEPopupMenuController* drawer = myVillageViewController::sharedDrawer();
        return QTest::qWaitFor([drawer] { return drawer->panelOffset() == Screen::width() / 2; });
    }

    // Logged in as the account (through the base server), as the login page leaves it.
    static bool logInAs(const QString& account) {
        if (DemoEstateClient::logIn(account, QStringLiteral("123456")).code() != 200) return false;
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(DemoEstateClient::md5(QStringLiteral("123456")),
                                                              QStringLiteral("pwd"));
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        ProgressHUD::dismiss();
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        return true;
    }
    // The servers the drawer asks keep their answers back (on) or answer in time (off).
    void holdAnswers(bool holding) {
        m_mall->mall->setHoldingAnswers(holding);
        m_advert->server().setHoldingAnswers(holding);
    }
    int releaseHeld() { return m_mall->mall->releaseHeld() + m_advert->server().releaseHeld(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerScenes();
        m_mall = std::make_unique<DemoMallClient::Mall>();
        m_advert = std::make_unique<RoleSimFixture<AdvertServerSim>>(EndpointTable::Server::Advert);
        DemoUserCenter::serve(&m_mall->base.server(), m_mall->mall, &m_advert->server(),
                              m_mall->attachCheckout());
    }
    void cleanup() {
        m_advert.reset();
        m_mall.reset();
    }

    void demoResidentWalksTheDrawer() {
        auto* host = new myVillageViewController;
        Stack stack(host);
        QCOMPARE(DemoEstateClient::logIn(QStringLiteral("demo"), QStringLiteral("123456")).code(), 200);
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(DemoEstateClient::md5(QStringLiteral("123456")),
                                                              QStringLiteral("pwd"));
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        ProgressHUD::dismiss(); // the login page dismisses the request's busy indicator
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        host->customTitleView()->setNeedsDisplay();
        QCOMPARE(host->customTitleView()->titleLabel()->text(), QStringLiteral("栖木花园"));

        QVERIFY(openDrawer(host));
        FEPopView* panel = myVillageViewController::sharedDrawer()->templateA();
        QCOMPARE(panel->nickNameLable()->text(), QStringLiteral("演示住户"));
        QTRY_COMPARE(wallet(panel), QStringLiteral("￥128.50"));
        QTRY_COMPARE(counter(panel, 2, 0), QStringLiteral("4")); // base 1,0,2 and 1 message
        // The mall's own figures in 栖木花园: 5 pieces in the cart, 11 product orders in progress.
        QCOMPARE(counter(panel, 1, 1), QStringLiteral("5"));
        QCOMPARE(counter(panel, 1, 0), QStringLiteral("11"));

        tapInWindow(panel->headIconView());
        QTRY_VERIFY(qobject_cast<PVUserInfoTVC*>(stack.top()));
        stack.nav->popViewControllerAnimated(false);

        // Three pieces more in the cart and an unpaid order cancelled: the drawer counts them.
        const QVariantMap added = m_mall->post("shoppingCarts/increment",
                                               {{"userId", "10001"},
                                                {"villageId", "101"},
                                                {"productId", "p1006"},
                                                {"productName", QStringLiteral("黄冠梨")},
                                                {"productQuantity", 3},
                                                {"specificationsCode", ""},
                                                {"activitiesId", ""},
                                                {"shoppingCartId", ""}},
                                               {}, true);
        QCOMPARE(added.value("code").toInt(), 200);
        QCOMPARE(m_mall->post("orders/cancel", {{"orderId", "2026112001000"}}).value("code").toInt(), 200);
        QVERIFY(openDrawer(host));
        QTRY_COMPARE(counter(panel, 1, 1), QStringLiteral("8"));
        QCOMPARE(counter(panel, 1, 0), QStringLiteral("10"));
        tapRow(panel->mTableView(), 1, 2);
        QTRY_VERIFY(qobject_cast<PVSettingTVC*>(stack.top()));
        stack.nav->popViewControllerAnimated(false);

        // "小区切换": a recent village becomes the selected one and the title's.
        UserDefaults::standardUserDefaults()->setObject(
            QVariantList{QVariantMap{
                {"id", 102}, {"des", QStringLiteral("竹溪苑")}, {"pos", QStringLiteral("竹溪路")}}},
            UserDefaultsKeys::UserCommonInfo);
        QVERIFY(drawerClosed());
        tapInWindow(host->customTitleView()->villageButton());
        QTRY_VERIFY(qobject_cast<PVMyResidentialViewController*>(stack.top()));
        auto* villages = qobject_cast<PVMyResidentialViewController*>(stack.top());
        QTRY_VERIFY(villages->tableView()->numberOfSections() > 1 &&
                    villages->tableView()->numberOfRowsInSection(1) > 1);
        tapRow(villages->tableView(), 1, 1);
        QTRY_COMPARE(stack.top(), static_cast<ViewController*>(host));
        QCOMPARE(UserInfoHelper::share()->getSelectVillageId(), QStringLiteral("102"));
        QCOMPARE(host->customTitleView()->titleLabel()->text(), QStringLiteral("竹溪苑"));
    }

    // 切换账号 from demo to another account, or another village chosen: opened again, the drawer
    // shows none of the balance and counters of before while the new answers are on their way,
    // and then the new ones.
    void noFiguresOfTheChoiceBefore_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("village");
        QTest::addColumn<QString>("balanceWhileAsked"); // the balance is the account's
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QStringList>("counters"); // orders, cart, messages
        QTest::newRow("guest") << "guest" << QString() << QString() << QString() << QStringList{"", "", ""};
        QTest::newRow("family") << "family" << QString() << QString() << QStringLiteral("￥36.00")
                                << QStringList{"", "1", "1"};
        // In 竹溪苑 demo has no cart and one order; the messages are the account's.
        QTest::newRow("竹溪苑") << QString() << "102" << QStringLiteral("￥128.50")
                                << QStringLiteral("￥128.50") << QStringList{"1", "", "4"};
    }
    void noFiguresOfTheChoiceBefore() {
        QFETCH(QString, account);
        QFETCH(QString, village);
        QFETCH(QString, balanceWhileAsked);
        QFETCH(QString, balance);
        QFETCH(QStringList, counters);
        auto* host = new myVillageViewController;
        Stack stack(host);
        QVERIFY(logInAs(QStringLiteral("demo")));
        // The title bar selects the village of demo's house, 栖木花园.
        host->customTitleView()->setNeedsDisplay();
        QCOMPARE(UserInfoHelper::share()->getSelectVillageId(), QStringLiteral("101"));
        QVERIFY(openDrawer(host));
        FEPopupMenuController* drawer = myVillageViewController::sharedDrawer();
        FEPopView* panel = drawer->templateA();
        QTRY_COMPARE(wallet(panel), QStringLiteral("￥128.50"));
        QTRY_COMPARE(counter(panel, 2, 0), QStringLiteral("4"));
        QCOMPARE(counter(panel, 1, 1), QStringLiteral("5"));
        QCOMPARE(counter(panel, 1, 0), QStringLiteral("11"));

        if (!account.isEmpty()) {
            // 切换账号 on the profile, then the other account logs in.
            tapInWindow(panel->headIconView());
            QTRY_VERIFY(qobject_cast<PVUserInfoTVC*>(stack.top()));
            auto* profile = qobject_cast<PVUserInfoTVC*>(stack.top());
            auto* button = profile->view()->findChild<QAbstractButton*>(QStringLiteral("loginOutBtn"));
            QVERIFY(button);
            tap(button);
            QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
            if (ViewController* login = profile->presentedViewController())
                login->dismissViewControllerAnimated(false);
            stack.nav->popToRootViewControllerAnimated(false);
            QVERIFY(logInAs(account));
        } else {
            // Another village, as the village picker chooses it.
            drawer->dismiss();
            UserInfoHelper::share()->saveSelectVillageDic(
                {{QStringLiteral("vid"), village}, {QStringLiteral("des"), QStringLiteral("竹溪苑")}});
            NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        }

        QVERIFY(drawerClosed());
        holdAnswers(true);
        const qsizetype asked = m_mall->mall->requests().size() + m_advert->server().requests().size();
        drawer->toucheShow();
        // Its requests for the new choice are out, their answers held.
        QTRY_COMPARE(m_mall->mall->requests().size() + m_advert->server().requests().size(), asked + 2);
        QCOMPARE(wallet(panel), balanceWhileAsked);
        QCOMPARE(counter(panel, 1, 0), QString());
        QCOMPARE(counter(panel, 1, 1), QString());
        QCOMPARE(counter(panel, 2, 0), QString());

        holdAnswers(false);
        QCOMPARE(releaseHeld(), 2);
        QTRY_COMPARE(wallet(panel), balance);
        QTRY_COMPARE(counter(panel, 2, 0), counters.at(2));
        QCOMPARE(counter(panel, 1, 0), counters.at(0));
        QCOMPARE(counter(panel, 1, 1), counters.at(1));
    }
};

NW_TEST(DrawerDemoEstateTest)
#include "DrawerDemoEstateTest.moc"
