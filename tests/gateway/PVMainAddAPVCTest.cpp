/*
 * Drives the add-gateway page by taps and drags and checks where each action leads: the page
 * opened or message shown, the link mode, the stored gateway flag, and the traffic that reached
 * the simulated cloud and gateway. A test sets the network, login, stored flag and simulated
 * answers first, then pushes the page and acts on it, so that the page meets a finished setup. The
 * fixture holds the navigation stack, message recorder and simulators, and is built anew for each
 * test row. Checks that something did not happen come after the page's timers or requests have
 * settled, since an earlier check would pass without proving anything.
 */
#include "gateway/PVMainAddAPVC.h"
#include "AddGatewayFixture.h"
#include "account/FEPopupMenuController.h"
#include "gateway/PVAPTypeTester.h"
#include "gateway/PVFirstApPwdVC.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/views/Screen.h"
#include "smarthome/pages/PVChooseRoomVC.h"
#include "ui/Finger.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace AddGatewayTest;

namespace {
using Discovery = GatewayUdpSim::Discovery;

// The network states of the link: Wi-Fi with internet, Wi-Fi without, mobile data, none.
enum class Net { Wifi, LocalWifi, Mobile, None };
// Both Wi-Fi cases report the same reachability. What sets them apart for the page is the trailing
// false of LocalWifi, which marks a Wi-Fi without internet; in the table below such a network
// brings a probe but no cloud query.
void simulateNetwork(Net net) {
    switch (net) {
    case Net::Wifi:
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("home"), "b0");
        break;
    case Net::LocalWifi:
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("gateway"), "b1",
                                          false);
        break;
    case Net::Mobile:
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        break;
    case Net::None:
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        break;
    }
}

// Removing the stored user is what makes the app count as logged out. This differs from logIn({}),
// which leaves a user logged in with an empty list of houses.
void logOut() {
    UserDefaults::standardUserDefaults()->removeObjectForKey(UserDefaultsKeys::UserInfo);
}
// Compared with the class name of the top page, so it has to match the name of the class exactly.
const QString kFirstLogin = QStringLiteral("PVFirstApPwdVC");
} // namespace

// The add-gateway page against the cloud and the gateway's discovery responder on loopback: every
// outcome of the add button, the title and its tap, the drawer's gestures and "MQTT".
class PVMainAddAPVCTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AddGatewayFixture> f;

    // Pushes the page onto the fixture's navigation stack. Login, network and screen size are set
    // before this call in the tests that need them.
    PVMainAddAPVC* showPage() {
        auto* page = f->push<PVMainAddAPVC>();
        return page;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<AddGatewayFixture>(); }
    // The fixture goes first, taking its pages with it, and the screen profile is put back
    // afterwards. Without the reset, a size chosen by the content height test would carry over to
    // the tests that follow.
    void cleanup() {
        f.reset();
        Screen::reset();
    }

    // The outcomes by network, cloud answer and probe answer. Cloud: "" not asked, "200", "300",
    // "500" (an HTTP failure), "silent" (no answer within its 8 s).
    void addAction_data() {
        // The two enums travel through the table as int and are cast back in addAction(), which
        // spares them a metatype registration.
        QTest::addColumn<int>("net");
        QTest::addColumn<QString>("apBefore");
        QTest::addColumn<QString>("cloud");
        QTest::addColumn<int>("discovery");
        // Serves two purposes: addAction() waits for a page when the value is one of the two page
        // names and for a message otherwise.
        QTest::addColumn<QString>("next"); // the page opened, or the message shown
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("apAfter");
        QTest::addColumn<int>("mqttLogins");
        QTest::addColumn<bool>("probed");
        const int silent = int(Discovery::Silent);
        const int loggedIn = int(Discovery::LoggedIn);
        const int nullId = int(Discovery::NullId);
        const QString failure = PVMainAddAPVC::kNetworkFailure;
        const QString join = PVMainAddAPVC::kJoinGateway;
        // With no network neither the cloud nor the gateway is asked, and the stored flag keeps
        // its "0".
        QTest::newRow("no network") << int(Net::None) << "0"
                                    << "" << silent << failure << "server"
                                    << "0" << 0 << false;
        // A stored flag of "1" is enough on mobile data: the cloud query is skipped, the MQTT
        // login is made and the home page opens.
        QTest::newRow("mobile, gateway known") << int(Net::Mobile) << "1"
                                               << "" << silent << kHomeScene << "server"
                                               << "1" << 1 << false;
        // Same network, but the flag is "0", so the cloud is asked. Its 200 turns the flag to "1"
        // and leads to one MQTT login.
        QTest::newRow("mobile, cloud knows it") << int(Net::Mobile) << "0"
                                                << "200" << silent << kHomeScene << "server"
                                                << "1" << 1 << false;
        QTest::newRow("mobile, cloud does not") << int(Net::Mobile) << "0"
                                                << "300" << silent << join << "server"
                                                << "0" << 0 << false;
        // An HTTP failure tells nothing about the gateway, so the resident sees the network
        // failure here and not the request to join the gateway's network, as after a 300.
        QTest::newRow("mobile, cloud fails") << int(Net::Mobile) << "0"
                                             << "500" << silent << failure << "server"
                                             << "0" << 0 << false;
        // The probe outweighs the cloud: the 300 says the house has no gateway, yet the answer at
        // home sets the flag to "1", the mode to "wifi" and opens the home page without an MQTT
        // login.
        QTest::newRow("wifi, gateway at home") << int(Net::Wifi) << "0"
                                               << "300" << loggedIn << kHomeScene << "wifi"
                                               << "1" << 0 << true;
        QTest::newRow("local wifi, gateway at home") << int(Net::LocalWifi) << "0"
                                                     << "" << loggedIn << kHomeScene << "wifi"
                                                     << "1" << 0 << true;
        // The cloud's 200 brings an MQTT login, but the probe finds a gateway without a first
        // login. Its answer decides the result: the flag ends at "0" and the login page opens in
        // place of the home page.
        QTest::newRow("wifi, cloud 200, ID NULL") << int(Net::Wifi) << "0"
                                                  << "200" << nullId << kFirstLogin << "nullAP"
                                                  << "0" << 1 << true;
        // Starts from "1" to show that an answer with an empty ID takes a known gateway back to
        // "0".
        QTest::newRow("local wifi, ID empty") << int(Net::LocalWifi) << "1"
                                              << "" << int(Discovery::EmptyId) << kFirstLogin << "nullAP"
                                              << "0" << 0 << true;
        // Nothing answers at home, so the cloud's 200 decides: the home page opens in "server"
        // mode after one MQTT login.
        QTest::newRow("wifi, cloud 200, silent") << int(Net::Wifi) << "0"
                                                 << "200" << silent << kHomeScene << "server"
                                                 << "1" << 1 << true;
        // Starts from "1" so that the final "0" proves the stored flag was cleared. The next row
        // expects the same when the cloud stays silent.
        QTest::newRow("wifi, cloud 300, silent") << int(Net::Wifi) << "1"
                                                 << "300" << silent << join << "server"
                                                 << "0" << 0 << true;
        QTest::newRow("wifi, cloud silent, silent") << int(Net::Wifi) << "1"
                                                    << "silent" << silent << join << "server"
                                                    << "0" << 0 << true;
        // Without internet the cloud is not asked and cannot clear the flag. The known gateway
        // stays known, and the probe's time-out moves the mode to "server" and opens the home page
        // without an MQTT login.
        QTest::newRow("local wifi, known, silent") << int(Net::LocalWifi) << "1"
                                                   << "" << silent << kHomeScene << "server"
                                                   << "1" << 0 << true;
        // Here the time-out finds no known gateway, so the mode remains "wifi" where the row above
        // ends at "server".
        QTest::newRow("local wifi, unknown, silent") << int(Net::LocalWifi) << "0"
                                                     << "" << silent << join << "wifi"
                                                     << "0" << 0 << true;
        // The page's own broadcast, sent back: "SCN" without "MC" is not an answer.
        QTest::newRow("local wifi, own broadcast") << int(Net::LocalWifi) << "0"
                                                   << "" << int(Discovery::WithoutMac) << join << "wifi"
                                                   << "0" << 0 << true;
    }
    void addAction() {
        QFETCH(int, net);
        QFETCH(QString, apBefore);
        QFETCH(QString, cloud);
        QFETCH(int, discovery);
        QFETCH(QString, next);
        QFETCH(QString, mode);
        QFETCH(QString, apAfter);
        QFETCH(int, mqttLogins);
        QFETCH(bool, probed);
        const int loggedIn = int(Discovery::LoggedIn);
        const int nullId = int(Discovery::NullId);
        const int emptyId = int(Discovery::EmptyId);
        simulateNetwork(Net(net));
        UserDefaults::standardUserDefaults()->setObject(apBefore, UserDefaultsKeys::IsAPExist);
        // "300" has no branch of its own: it is what the simulated cloud answers for a house that
        // was not added to it. An empty value needs no setup either, as no query is expected.
        if (cloud == QLatin1String("200")) f->cloud.addGatewayHouse(kHouseKey);
        if (cloud == QLatin1String("500"))
            f->cloud.setReply(CloudServerSim::kQueryPath, SimResponse::text(QStringLiteral("error"), 500));
        if (cloud == QLatin1String("silent"))
            f->cloud.setReply(CloudServerSim::kQueryPath, SimResponse::silent());
        f->udp.setDiscovery(kHouseKey, Discovery(discovery), QStringLiteral("5CCF7F0A0001"),
                            QStringLiteral("88"));
        // A probe that answers ends its wait by its answer: the wait counts in real time then, so
        // that a busy machine cannot make the answer late; a wait that nothing answers ends at the
        // test's rate.
        const bool answered = discovery == loggedIn || discovery == nullId || discovery == emptyId;
        // The rate has to be set before the tap, which starts the wait.
        if (answered && cloud != QLatin1String("silent")) Timer::setAnswerRate(1);

        PVMainAddAPVC* page = showPage();
        Finger::tap(page->addButton());
        // Checked straight after the tap without a retry, so the page has to show the busy message
        // while it handles the tap, before any answer can arrive.
        QCOMPARE(f->hud.find(QStringLiteral("请稍后...")).kind, ProgressHUD::Kind::Busy);
        const bool opens = next == kHomeScene || next == kFirstLogin;
        if (opens) {
            QTRY_COMPARE(f->topScene(), next);
        } else {
            QTRY_VERIFY(f->hud.statuses.contains(next));
            // A message alone is not enough: the add page must also still be on top, with nothing
            // opened over it.
            QCOMPARE(f->nav->topViewController(), page);
        }
        // These values are compared without retries, so the page must have stored them by the time
        // it shows the message or opens the next page.
        QCOMPARE(f->delegate->serverOrWifi(), mode);
        QCOMPARE(apExists(), apAfter);
        QCOMPARE(f->delegate->mqttLogins, mqttLogins);
        const auto queries = f->cloud.requestsTo(CloudServerSim::kQueryPath);
        // The count is exact: a second query for the same tap fails the row as surely as a missing
        // one.
        QCOMPARE(queries.size(), cloud.isEmpty() ? 0 : 1);
        if (!queries.isEmpty())
            QCOMPARE(queries.first().json.toMap(),
                     (QVariantMap{{"method", "query_ap"}, {"house_id", kHouseKey}}));
        QCOMPARE(f->udp.discoveries().isEmpty(), !probed);
        if (probed) {
            QCOMPARE(f->udp.discoveries().first().datagram,
                     QByteArray(R"({"MT":"SCN","UI":"00000000000000012301"})"));
        }
        // The gateway's answer carries 5CCF7F0A0001, yet the login page is expected to get the
        // address the answer came from. The same address must be stored as host, because the login
        // page sends its command there.
        if (next == kFirstLogin) {
            auto* login = qobject_cast<PVFirstApPwdVC*>(f->nav->topViewController());
            QVERIFY(login);
            QCOMPARE(login->macStr(), QStringLiteral("127.0.0.1"));
            QCOMPARE(PVSHAPHelper::getHost(), QStringLiteral("127.0.0.1"));
        }
    }

    // Logged out or without a bound house, the add button only says so.
    void addActionNeedsAHouse_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("message");
        QTest::newRow("logged out") << false << PVMainAddAPVC::kLoginFirst;
        QTest::newRow("no house") << true << QStringLiteral("请先绑定小区");
    }
    void addActionNeedsAHouse() {
        QFETCH(bool, loggedIn);
        QFETCH(QString, message);
        // The login state is replaced before the page is made. An empty list gives a logged-in
        // user without a house, which leads to a different message than no user at all.
        if (loggedIn)
            logIn({});
        else
            logOut();
        PVMainAddAPVC* page = showPage();
        Finger::tap(page->addButton());
        QTRY_VERIFY(f->hud.statuses.contains(message));
        // The busy message stands for work under way. Its absence shows that the tap was turned
        // down before a query or probe began.
        QVERIFY(!f->hud.statuses.contains(QStringLiteral("请稍后...")));
        // A probe would run on the page's timers, a cloud query on its client.
        QVERIFY(TestSupport::waitForTimers(page));
        // Both waits come before the checks for silence. A request still on its way would
        // otherwise leave the simulators empty and the test green.
        QVERIFY(TestSupport::requestsSettled({AppHTTPClient::shareSmartHomeBindAP()}));
        QVERIFY(f->udp.discoveries().isEmpty());
        QVERIFY(f->cloud.requests().isEmpty());
    }

    // Cancelling the wait cancels the cloud query; on mobile data that ends in the network failure.
    void cancelStopsTheCloudQuery() {
        // On mobile data with no gateway known, the cloud query is the one thing the tap starts;
        // no probe runs beside it that could affect the result.
        simulateNetwork(Net::Mobile);
        f->cloud.setReply(CloudServerSim::kQueryPath, SimResponse::silent());
        PVMainAddAPVC* page = showPage();
        Finger::tap(page->addButton());
        // The query must have reached the cloud before the cancel, or there would be nothing under
        // way to stop. The silent reply keeps it open until then.
        QVERIFY(f->cloud.waitForRequests(1));
        QVERIFY(ProgressHUD::pressCancel());
        // A cancel is no failure: the query ends and nothing is told of it.
        QTRY_VERIFY(AppHTTPClient::shareSmartHomeBindAP()->isSettled());
        QVERIFY(!f->hud.statuses.contains(PVMainAddAPVC::kNetworkFailure));
        QCOMPARE(f->nav->topViewController(), page);
    }

    // The current house is 301. In the first row the first entry matches although 302 comes last;
    // in the second neither 400 nor 401 matches, so the last entry gives the title. The chooser
    // text joins both names of an entry: "南苑" and "2栋" become "南苑2栋".
    void title_data() {
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chooserText");
        QTest::newRow("the current house")
            << QVariantList{bind("301", "青松小区", "3栋301"), bind("302", "北苑", "1栋")} << "青松小区"
            << "青松小区3栋301";
        QTest::newRow("no match: the last entry")
            << QVariantList{bind("400", "北苑", "1栋"), bind("401", "南苑", "2栋")} << "南苑"
            << "南苑2栋";
    }
    void title() {
        QFETCH(QVariantList, binds);
        QFETCH(QString, shown);
        QFETCH(QString, chooserText);
        logIn(binds);
        PVMainAddAPVC* page = showPage();
        QCOMPARE(page->customTitleView()->titleLabel()->text(), shown);
        QCOMPARE(page->isChooseRoomIDStr(), chooserText); // what the house chooser is handed
        Finger::tap(page->customTitleView()->titleViewOutlet());
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVChooseRoomVC"));
        auto* chooser = qobject_cast<PVChooseRoomVC*>(f->nav->topViewController());
        // The chooser must receive the joined text, not the shorter one shown in the title.
        QCOMPARE(chooser->isChooseRoomStr(), chooserText);
        QCOMPARE(chooser->isFisrtPage(), QStringLiteral("0"));
    }

    // Without a house the title asks to choose one; its tap asks to bind, or to log in.
    void titleWithoutHouse_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("no bound house") << true;
        QTest::newRow("logged out") << false;
    }
    // The title reads the same in both rows; the difference shows at the tap, which gives a
    // message to a logged-in user and presents the login to others.
    void titleWithoutHouse() {
        QFETCH(bool, loggedIn);
        if (loggedIn)
            logIn({});
        else
            logOut();
        PVMainAddAPVC* page = showPage();
        QCOMPARE(page->customTitleView()->titleLabel()->text(), QStringLiteral("请选择小区"));
        QCOMPARE(page->isChooseRoomIDStr(), QStringLiteral("请选择小区"));
        Finger::tap(page->customTitleView()->titleViewOutlet());
        if (loggedIn) {
            QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("请先绑定小区")));
            QCOMPARE(f->nav->topViewController(), page);
        } else {
            QTRY_VERIFY(page->presentedViewController());
            // The login is presented inside a navigation controller, so the class name checked is
            // that of the container.
            QCOMPARE(QByteArray(page->presentedViewController()->metaObject()->className()),
                     QByteArray("MLNavigationController"));
        }
    }

    void contentHeightFollowsTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("375 x 667") << Screen::kProfile375x667;
        QTest::newRow("414 x 736") << Screen::kProfile414x736;
    }
    // The expected height is half of what remains after 126 and 215 points are taken off. A height
    // of 667 gives 326 * 0.5 = 163, and 736 gives 395 * 0.5 = 197.5, so the second profile also
    // shows that the half point is kept. The profile is set before the page is built.
    void contentHeightFollowsTheScreen() {
        QFETCH(QSize, screen);
        Screen::setProfile(screen);
        PVMainAddAPVC* page = showPage();
        QCOMPARE(page->contentViewHeight(), (screen.height() - 126 - 215) * 0.5);
    }

    // A pan from x 50 is handed to the drawer, also beyond 80 points; one from x 100 is not.
    void panFromTheEdgeOnly_data() {
        QTest::addColumn<int>("startX");
        QTest::addColumn<bool>("opens");
        QTest::newRow("from 50") << 50 << true;
        QTest::newRow("from 100") << 100 << false;
    }
    // Both drags cover 150 points to the right, so the starting point alone decides. From 50 the
    // finger ends at 200, well past 80, and the drawer must still follow it.
    void panFromTheEdgeOnly() {
        QFETCH(int, startX);
        QFETCH(bool, opens);
        PVMainAddAPVC* page = showPage();
        auto* drawer = qobject_cast<FEPopupMenuController*>(PVMainAddAPVC::drawer());
        // The cast gives null if the drawer is of another class; the check ends the test there
        // instead of letting the next use crash.
        QVERIFY(drawer);
        Finger::drag(page->view(), QPoint(startX, 300), QPoint(150, 0));
        if (opens)
            QTRY_COMPARE(drawer->panelOffset(), Screen::width() / 2);
        else
            QCOMPARE(drawer->panelOffset(), 0);
    }

    // A tap must open the drawer to the same half screen width as the pan does.
    void leftAreaOpensTheDrawer() {
        PVMainAddAPVC* page = showPage();
        auto* drawer = qobject_cast<FEPopupMenuController*>(PVMainAddAPVC::drawer());
        QVERIFY(drawer);
        Finger::tap(page->customTitleView()->backViewOutlet());
        QTRY_COMPARE(drawer->panelOffset(), Screen::width() / 2);
    }

    // Any "MQTT" message while the page is on screen opens the home page; none after it left.
    void mqttOpensTheHomePage() {
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        // A guarded pointer, because the page is used again after another page has opened; it
        // turns null if the page is destroyed meanwhile.
        const QPointer<PVMainAddAPVC> page(showPage());
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kMQTT, QVariant(),
                                                  QVariantMap{{"MT", "DSC"}});
        QTRY_COMPARE(f->topScene(), kHomeScene);
        // Kept so that the check after the second message compares the object itself. A second
        // home page would have the same class name and pass a check by name.
        ViewController* home = f->nav->topViewController();
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kMQTT, QVariant(),
                                                  QVariantMap{{"MT", "DSC"}});
        QVERIFY(TestSupport::waitForTimers(page.data()));
        QCOMPARE(f->nav->topViewController(), home);
    }

    // An "MQTT" message during the probe opens the home page; the probe's end, which comes once
    // that page is on top, opens no second one.
    void mqttDuringTheProbeOpensOneHomePage() {
        // On this network no cloud query is made, and the silent gateway keeps the probe open
        // until its time-out. That leaves room for the message to arrive while the probe is under
        // way.
        simulateNetwork(Net::LocalWifi);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        f->udp.setDiscovery(kHouseKey, Discovery::Silent, QStringLiteral("5CCF7F0A0001"),
                            QStringLiteral("88"));
        PVMainAddAPVC* page = showPage();
        Finger::tap(page->addButton());
        // The page has a tester of its own as a child, so the signal is watched on that object and
        // not on the shared instance.
        auto* tester = page->findChild<PVAPTypeTester*>();
        QVERIFY(tester);
        QSignalSpy probeEnded(tester, &PVAPTypeTester::probeEnded);
        // Waiting for the datagram makes sure the probe has really begun before the message is
        // posted.
        QTRY_COMPARE(f->udp.discoveries().size(), 1);
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kMQTT, QVariant(),
                                                  QVariantMap{{"MT", "DSC"}});
        QTRY_COMPARE(f->topScene(), kHomeScene);
        // With a known gateway and no answer, the end of the probe opens the home page by itself,
        // as the "local wifi, known, silent" row shows. The count has to wait for that moment,
        // since it is when a second page would appear.
        QVERIFY(probeEnded.wait());
        // Counts through the whole stack, because a duplicate on top would look the same as the
        // first home page to a check of the top page.
        int homePages = 0;
        for (ViewController* shown : f->nav->viewControllers())
            homePages += QLatin1String(shown->metaObject()->className()) == kHomeScene;
        QCOMPARE(homePages, 1);
    }
};

NW_TEST(PVMainAddAPVCTest)
#include "PVMainAddAPVCTest.moc"
