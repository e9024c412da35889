#include "DrawerFixture.h"
#include "LoginFixture.h"
#include "account/PVChooseVillageViewController.h"
#include "account/PVSettingTVC.h"
#include "account/PVUserInfoTVC.h"
#include "account/UserCenterHost.h"
#include "account/UserCenterLook.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "store/NotificationNames.h"

#include <memory>

using namespace AccountTest;

namespace {
const QString kUserId = QStringLiteral("10001");

QVariantMap counters(const QVariant& proCount, const QVariant& orderCount, const QString& base,
                     const QVariant& messageCount) {
    return {{QStringLiteral("o2o"), QVariantMap{{QStringLiteral("proCount"), proCount},
                                                {QStringLiteral("orderCount"), orderCount},
                                                {QStringLiteral("messageCount"), messageCount}}},
            {QStringLiteral("base"), base}};
}

// The class name of the page a stack or a presentation shows.
QString pageName(ViewController* page) {
    if (!page) return QString();
    return QString::fromLatin1(page->metaObject()->className());
}
} // namespace

// The user-centre drawer on the village tab's page: what it fetches when it opens, its counters,
// its gates and its gestures.
class UserCenterDrawerTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DrawerFixture> f;

private Q_SLOTS:
    void init() { freshDrawerState(); }
    void cleanup() { f.reset(); }

    void openingLoggedOutSendsNothing() {
        f = std::make_unique<DrawerFixture>();
        f->open();
        QVERIFY(!f->drawer()->isLogin());
        QCOMPARE(f->panel()->nickNameLable()->text(), QString());
        QVERIFY(!f->panel()->headIconView()->image().isNull()); // the default head
        QCOMPARE(f->counter(1, 0), QString());
        QCOMPARE(f->wallet(), QString());
        // A logged-in opening on the same servers is seen at once: the logged-out one sent nothing.
        logInAs(kUserId);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QVERIFY(f->drawer()->isLogin());
        f->drawer()->toucheShow();
        QVERIFY(f->mallApi->waitForRequests(1));
        QVERIFY(f->advert->waitForRequests(1));
        QCOMPARE(f->mallApi->requests().size(), 1);
        QCOMPARE(f->advert->requests().size(), 1);
    }

    void countersFollowTheReply_data() {
        QTest::addColumn<QVariant>("reply"); // the payload, or a code (int) for a message envelope
        QTest::addColumn<QString>("cart");
        QTest::addColumn<QString>("orders");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("unread"); // "UnReadMsgNum" after the reply
        QTest::newRow("zero hides the badge") << QVariant(counters(0, 12, "0", 0)) << ""
                                              << "12"
                                              << ""
                                              << "0";
        QTest::newRow("base plus messageCount") << QVariant(counters(12, 0, "1,2,3", 4)) << "12"
                                                << ""
                                                << "10"
                                                << "10";
        QTest::newRow("code 300 empties them") << QVariant(300) << ""
                                               << ""
                                               << ""
                                               << "5";
        QTest::newRow("null data empties them") << QVariant(QVariantMap{{"data", Foundation::null()}}) << ""
                                                << ""
                                                << ""
                                                << "5";
        QTest::newRow("no o2o empties them") << QVariant(QVariantMap{{"base", "1"}}) << ""
                                             << ""
                                             << ""
                                             << "5";
    }
    void countersFollowTheReply() {
        QFETCH(QVariant, reply);
        QFETCH(QString, cart);
        QFETCH(QString, orders);
        QFETCH(QString, messages);
        QFETCH(QString, unread);
        logInAs(kUserId);
        selectVillage(QStringLiteral("3001"), QStringLiteral("栖木花园"));
        f = std::make_unique<DrawerFixture>();
        const QString path = QStringLiteral("member/userCenterData");
        // Every row starts from counters on show, so an emptying reply has something to empty.
        f->mallApi->setPayload(path, counters(7, 8, "5", 0));
        f->open();
        QTRY_COMPARE(f->counter(2, 0), QStringLiteral("5"));
        QCOMPARE(f->counter(1, 1), QStringLiteral("7"));
        QCOMPARE(f->counter(1, 0), QStringLiteral("8"));
        if (reply.typeId() == QMetaType::Int)
            f->mallApi->setMessage(path, reply.toInt(), QStringLiteral("出错了"));
        else if (reply.toMap().contains("data"))
            f->mallApi->setReply(path, SimResponse::json(QVariantMap{{"code", 200}, {"data", QVariant()}}));
        else
            f->mallApi->setPayload(path, reply);
        f->mallApi->clearRequests();
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("5"), UserDefaultsKeys::UnReadMsgNum);
        f->drawer()->dismiss();
        QTRY_VERIFY(f->isClosed());
        f->open();
        QVERIFY(f->mallApi->waitForRequests(1));
        const SimRequest request = f->mallApi->requests().first();
        QCOMPARE(request.form.value("userId").toString(), kUserId);
        QCOMPARE(request.form.value("villageId").toString(), QStringLiteral("3001"));
        QTRY_COMPARE(f->counter(2, 0), messages);
        QTRY_COMPARE(f->counter(1, 1), cart);
        QCOMPARE(f->counter(1, 0), orders);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UnReadMsgNum), unread);
    }

    void walletShowsTheBalance_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << 200 << QVariant(0) << QStringLiteral("￥0.00");
        QTest::newRow("fraction") << 200 << QVariant(12.5) << QStringLiteral("￥12.50");
        QTest::newRow("code 300") << 300 << QVariant() << QString();
    }
    void walletShowsTheBalance() {
        QFETCH(int, code);
        QFETCH(QVariant, result);
        QFETCH(QString, shown);
        logInAs(kUserId);
        f = std::make_unique<DrawerFixture>();
        const QString path = QStringLiteral("cash/total");
        // Each row starts from a balance on show, so an emptying reply has something to empty.
        f->advert->setPayload(path, 5);
        f->open();
        QTRY_COMPARE(f->wallet(), QStringLiteral("￥5.00"));
        QCOMPARE(f->advert->requests().first().form.value("uid").toString(), kUserId);
        if (code == 200)
            f->advert->setPayload(path, result);
        else
            f->advert->setMessage(path, code, QStringLiteral("用户不存在"));
        f->drawer()->dismiss();
        QTRY_VERIFY(f->isClosed());
        f->open();
        QTRY_COMPARE(f->wallet(), shown);
    }

    // Counters and balance asked before the resident chose another village, or another account
    // logged in, answer after it: nothing of the counters shows and "UnReadMsgNum" keeps its
    // value; the balance, the account's, shows only while that account is the one logged in.
    void answersAfterASwitchAreDropped_data() {
        QTest::addColumn<bool>("account");
        QTest::newRow("another village") << false;
        QTest::newRow("another account") << true;
    }
    void answersAfterASwitchAreDropped() {
        QFETCH(bool, account);
        logInAs(kUserId);
        selectVillage(QStringLiteral("3001"), QStringLiteral("栖木花园"));
        f = std::make_unique<DrawerFixture>();
        const QString countersPath = FEPopupMenuController::kCountersPath;
        const QString walletPath = FEPopupMenuController::kWalletPath;
        f->mallApi->setPayload(countersPath, counters(7, 8, "5", 0));
        f->mallApi->setAfterHandling(f->mallApi->fullPath(countersPath), SimResponse::Mode::Held, 0, 1);
        f->advert->setPayload(walletPath, 5);
        f->advert->setAfterHandling(f->advert->fullPath(walletPath), SimResponse::Mode::Held, 0, 1);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("2"), UserDefaultsKeys::UnReadMsgNum);
        TestSupport::StartedRequests started;
        f->open();
        QVERIFY(f->mallApi->waitForRequests(1));
        QVERIFY(f->advert->waitForRequests(1));

        if (account)
            logInAs(QStringLiteral("10002"));
        else
            selectVillage(QStringLiteral("3002"), QStringLiteral("竹溪苑"));
        QCOMPARE(f->mallApi->releaseHeld(), 1);
        QCOMPARE(f->advert->releaseHeld(), 1);
        QVERIFY(started.waitUntilEnded());
        QCOMPARE(f->counter(2, 0), QString());
        QCOMPARE(f->counter(1, 1), QString());
        QCOMPARE(f->counter(1, 0), QString());
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UnReadMsgNum),
                 QStringLiteral("2"));
        QCOMPARE(f->wallet(), account ? QString() : QStringLiteral("￥5.00"));
    }

    // Each menu row and the head, logged out and in: the page pushed on the host's stack, or the
    // login pages presented (and nothing pushed).
    void rowsPassTheirGate_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row"); // -1: the head
        QTest::addColumn<QString>("loggedOut");
        QTest::addColumn<QString>("loggedIn");
        const QString login = QStringLiteral("login");
        QTest::newRow("wallet") << 0 << 0 << login << "PVNewPaymentDetailVC";
        QTest::newRow("orders") << 1 << 0 << login << "Mall_orderListViewController";
        QTest::newRow("cart") << 1 << 1 << login << "Mall_ShopCarViewController";
        QTest::newRow("reviews") << 1 << 2 << login << "Mall_MyEvaluateViewController";
        QTest::newRow("cards") << 1 << 3 << login << "PVKatableViewController";
        QTest::newRow("addresses") << 1 << 4 << login << "O2O_addressListViewController";
        QTest::newRow("messages") << 2 << 0 << login << "PVMyMessageViewController";
        QTest::newRow("settings") << 2 << 1 << "PVSettingTVC"
                                  << "PVSettingTVC";
        QTest::newRow("invite") << 2 << 2 << login << "PVChooseVillageViewController";
        QTest::newRow("head") << 0 << -1 << login << "PVUserInfoTVC";
    }
    void rowsPassTheirGate() {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, loggedOut);
        QFETCH(QString, loggedIn);
        for (const bool in : {false, true}) {
            freshDrawerState();
            if (in) logInAs(kUserId);
            f = std::make_unique<DrawerFixture>();
            f->open();
            if (row < 0) {
                tapInWindow(f->panel()->headIconView());
            } else {
                f->menu()->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::Middle, false);
                QTRY_VERIFY(f->menu()->cellForRowAtIndexPath({section, row}));
                tapRow(f->menu(), row, section);
            }
            QTRY_VERIFY(f->isClosed());
            const QString expected = in ? loggedIn : loggedOut;
            if (expected == QLatin1String("login")) {
                QTRY_VERIFY(qobject_cast<NavigationController*>(f->host->presentedViewController()));
                QCOMPARE(f->stack.top(), static_cast<ViewController*>(f->host.data()));
            } else {
                QTRY_COMPARE(pageName(f->stack.top()), expected);
                QVERIFY(!f->host->presentedViewController());
            }
            if (auto* picker = qobject_cast<PVChooseVillageViewController*>(f->stack.top()))
                QCOMPARE(picker->toVcName(), QStringLiteral("inviteVC"));
            f.reset();
        }
    }

    // Drags from the page's left edge: released past a quarter of the screen the drawer opens and
    // the page may no longer scroll; short of it the drawer closes again.
    void edgeDragSettles_data() {
        QTest::addColumn<int>("divisor");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a third") << 3 << true;
        QTest::newRow("a fifth") << 5 << false;
    }
    void edgeDragSettles() {
        QFETCH(int, divisor);
        QFETCH(bool, opens);
        f = std::make_unique<DrawerFixture>();
        // The page forwards its edge pans as the home tab does.
        UserCenterHost::forwardEdgePans(f->host, &myVillageViewController::sharedDrawer,
                                        UserCenterHost::kTabEdge);
        QWidget* page = f->host->view();
        Finger::drag(page, QPoint(5, page->height() / 2), QPoint(Screen::width() / divisor, 0));
        QCOMPARE(f->host->property("isCanScroll").toBool(), false);
        if (opens)
            QTRY_VERIFY(f->isOpen());
        else
            QTRY_VERIFY(f->isClosed());
        QTRY_VERIFY(!f->animating());
        // A drag that starts away from the edge does nothing (a forwarded move would have moved
        // the panel at once).
        if (!opens) {
            Finger::drag(page, QPoint(100, page->height() / 2), QPoint(Screen::width() / 3, 0));
            QVERIFY(f->isClosed());
            QVERIFY(!f->animating());
        }
    }

    // The open panel is the menu's dark from its rows down to the foot of the screen, and the
    // dimming covers the whole screen, the bottom bar's height too.
    void panelAndDimmingCoverTheWholeHeight() {
        f = std::make_unique<DrawerFixture>();
        f->open();
        QWidget* drawerView = f->drawer()->view();
        QCOMPARE(drawerView->geometry(), Screen::bounds());
        const QImage shown = drawerView->grab().toImage();
        const int foot = Screen::height() - 5;
        QCOMPARE(shown.pixelColor(10, foot).rgb(), UserCenterLook::kOddRow.rgb());
    }

    // Open, a tap in the panel (its head area) leaves it open; a tap on the dimmed rest closes it.
    void tapsInAndOutsideThePanel() {
        f = std::make_unique<DrawerFixture>();
        f->open();
        QWidget* panel = f->panel();
        Finger::tap(panel, QPoint(panel->width() / 2, 10));
        QVERIFY(!f->animating()); // a dismiss would have started its animation at once
        QVERIFY(f->isOpen());
        QWidget* drawerView = f->drawer()->view();
        Finger::tap(drawerView, QPoint(drawerView->width() * 3 / 4, drawerView->height() / 2));
        QTRY_VERIFY(f->isClosed());
    }

    // A drag on the open drawer closes it whatever its length, and lets the page scroll again.
    void anyDragOnTheOpenDrawerClosesIt() {
        f = std::make_unique<DrawerFixture>();
        f->open();
        QWidget* drawerView = f->drawer()->view();
        Finger::drag(drawerView, QPoint(drawerView->width() * 3 / 4, 300), QPoint(-20, 0));
        QTRY_VERIFY(f->isClosed());
        QCOMPARE(f->host->property("isCanScroll").toBool(), true);
    }

    void drawerSpeedFollowsTheScreen() {
        Screen::setProfile(Screen::kProfile320x480);
        f = std::make_unique<DrawerFixture>();
        QCOMPARE(f->drawer()->drawer_speed(), 600.0);
        QCOMPARE(FEPopView::rowHeight(), 30.0);
    }
};

NW_TEST(UserCenterDrawerTest)
#include "UserCenterDrawerTest.moc"
