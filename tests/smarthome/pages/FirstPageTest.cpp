/*
 * Drives the home page end to end: a test scripts the gateway's answers, shows the page, waits for
 * the command exchange and then compares the page, the store, the recorded commands and the
 * recorded status messages. A fresh fixture per test or data row holds the gateway, the navigation
 * stack and the message recorder, so rows do not share them. Answers, stored rows, login and
 * chosen link have to be in place before pushHome(), because showing the page starts its first CNT
 * refresh. Functions ending in _data supply the rows for the test of the same name.
 */
#include "SmartHomePageFixture.h"
#include "account/FEPopupMenuController.h"
#include "gateway/PVAPTypeTester.h"
#include "platform/ui/views/Screen.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/devices/InfraredPanel.h"
#include "smarthome/devices/PVCurtainVC.h"
#include "smarthome/devices/PVNewAnFangDeviceListVC.h"
#include "smarthome/pages/PVSHFirstPageTitleView.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/Finger.h"

using namespace SmartHomePageTest;

namespace {
// Builds shortcuts of type 3 in state 1 with ids counting up from 11, so switches(3) gives 11, 12
// and 13. A count of 0 gives an empty list, which stands for a house without shortcuts.
QVariantList switches(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << shortcut(QString::number(11 + i), "3", "1");
    return list;
}
// Collects the DS value of each shortcut in the order the page holds them, so one comparison
// checks both states and order. An entry without DS would appear as an empty string.
QStringList states(const PVNewSmartHomeFirstPageVC* page) {
    QStringList list;
    for (const QVariant& entry : page->shortCutArr())
        list << entry.toMap().value("DS").toString();
    return list;
}
} // namespace

// The smart-home home page against a gateway on the home network: what the grids show after the
// gateway's answer or from the store, the device-state messages, the taps, the title and the pan.
class FirstPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so a row
    // starts with its own gateway script and its own record of messages.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() {
        // The fixture is destroyed here, not left to the next init(), so its page and navigation
        // stack are gone before the screen is reset.
        f.reset();
        Screen::reset();
    }

    // The rows sit on both sides of a row break, with the add tile counted in. Four tiles fit one
    // line: 3 rooms make 4 tiles and a height of 68, 4 rooms make 5 tiles and 136. Likewise 3
    // shortcuts stay at 85 and 4 need 170. Zero rooms still leave the add tile and one line.
    void gridsFollowTheAnswer_data() {
        QTest::addColumn<int>("roomCount");
        QTest::addColumn<int>("roomTiles");
        QTest::addColumn<int>("roomHeight");
        QTest::addColumn<int>("shortCuts");
        QTest::addColumn<int>("shortCutHeight");
        QTest::newRow("3 rooms, no shortcut") << 3 << 4 << 68 << 0 << 85;
        QTest::newRow("4 rooms, 3 shortcuts") << 4 << 5 << 136 << 3 << 85;
        QTest::newRow("9 rooms, 4 shortcuts") << 9 << 8 << 136 << 4 << 170;
        QTest::newRow("0 rooms, 7 shortcuts") << 0 << 1 << 68 << 7 << 170;
    }
    void gridsFollowTheAnswer() {
        QFETCH(int, roomCount);
        QFETCH(int, roomTiles);
        QFETCH(int, roomHeight);
        QFETCH(int, shortCuts);
        QFETCH(int, shortCutHeight);
        // The script is set first because pushHome() triggers the request that this answer serves.
        f->gateway.script().setAnswer("CNT", cntAnswer(rooms(roomCount), switches(shortCuts)));
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        // The shared list carries two entries more than the rooms the page shows, so 3 rooms give
        // 5. Waiting for it to fill also marks the point where the answer has been handled, which
        // lets the checks below run without waiting.
        QTRY_COMPARE(SmartHomePageSupport::sharedRoomArr().size(), roomCount + 2);
        QCOMPARE(page->roomArrMsg().size(), roomCount);
        QCOMPARE(f->commands().first().value("MT"), QVariant("CNT"));
        QCOMPARE(page->networkStateLblOutlet()->text(), PVNewSmartHomeFirstPageVC::kLanOnline);
        // The label counts the rooms of the answer, not the tiles: with 9 rooms it says 9 although
        // the grid shows 7 of them.
        QCOMPARE(page->roomNumLblOutlet()->text(), QStringLiteral("共有%1个房间").arg(roomCount));
        QStringList expected;
        // The grid stops at seven rooms, which with the add tile fills two lines of four. For 9
        // rooms the expected names run from 房间21 to 房间27; 28 and 29 get no tile.
        for (int i = 0; i < qMin(roomCount, 7); ++i)
            expected << QStringLiteral("房间%1").arg(21 + i);
        expected << QStringLiteral("添加");
        QCOMPARE(tileTexts(page->roomCollectionViewOutlet()), expected);
        QCOMPARE(page->roomCollectionViewOutlet()->numberOfItemsInSection(0), roomTiles);
        QCOMPARE(page->roomCollectionViewHeight(), roomHeight);
        // The computed height and the height the widget really has are compared separately, since
        // a right value that is not applied to the layout would otherwise pass.
        QCOMPARE(page->roomCollectionViewOutlet()->height(), roomHeight);
        QCOMPARE(page->shortCutCollectionViewOutlet()->numberOfItemsInSection(0), shortCuts + 1);
        QCOMPARE(page->shortCutColletionViewHeight(), shortCutHeight);
        QCOMPARE(tileTexts(page->shortCutCollectionViewOutlet()).last(), QStringLiteral("添加"));
        // Stored for the next time.
        QCOMPARE(PVDoorShortKeyAPI::share()->getSmartHomeShortCutVidHid().size(), shortCuts);
    }

    // "600" and a missing answer show the stored copy; without a stored room the resident is told
    // to check the gateway; a missing answer marks the link offline.
    void storedCopy_data() {
        // The two flags give three cases. The first two rows share the stored rows and differ in
        // the answer; the last two share the silence and differ in the store.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("answers600");
        QTest::newRow("600") << true << true;
        QTest::newRow("no answer") << true << false;
        QTest::newRow("no answer, nothing stored") << false << false;
    }
    void storedCopy() {
        QFETCH(bool, stored);
        QFETCH(bool, answers600);
        if (stored) {
            // The store is filled before the page is shown, as the page has to find these rows
            // when its refresh brings no new ones.
            PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData(rooms(2), "5");
            PVDoorShortKeyAPI::share()->SaveSmartHomeShortCut(switches(1));
        }
        // Without an answer the wait runs out in real time: at a raised rate its write deadline
        // could end the command before a busy machine had it on the wire.
        if (answers600) f->gateway.script().setAnswer("CNT", GatewayAnswer::reply("CNT", "600"));
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        // The request must have reached the gateway before its fields are read below;
        // commands().first() needs an entry.
        QTRY_COMPARE(f->gateway.commands().size(), 1);
        if (stored) {
            QTRY_COMPARE(page->roomArrMsg().size(), 2);
            QCOMPARE(page->shortCutArr().size(), 1);
            // The value saved beside the rooms travels back to the gateway in UF, so saving "5"
            // above must make the next CNT carry "5".
            QCOMPARE(f->commands().first().value("UF"), QVariant("5"));
        } else {
            QTRY_VERIFY(f->hud.statuses.contains(PVNewSmartHomeFirstPageVC::kCheckGateway));
        }
        // This has to wait even when the rows are already shown: without an answer the text turns
        // to offline only when the wait has run out. A "600" counts as an answer, so the link
        // stays online.
        QTRY_COMPARE(page->networkStateLblOutlet()->text(), answers600 ? PVNewSmartHomeFirstPageVC::kLanOnline
                                                                       : PVNewSmartHomeFirstPageVC::kOffline);
        QCOMPARE(page->networkStateImageName(),
                 answers600 ? QStringLiteral("SH_network_Wifi") : QStringLiteral("SH_netWorkError"));
        QCOMPARE(page->roomNumLblOutlet()->text(), QStringLiteral("共有%1个房间").arg(stored ? 2 : 0));
    }

    // Unlike "600", a refusal such as "300" does not fall back on the store: two rooms are saved,
    // yet the grid shows the add tile alone and the count is 0. The gateway's own text reaches the
    // resident as an error.
    void otherAnswerLeavesNoRooms() {
        PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData(rooms(2), "5");
        f->gateway.script().setAnswer("CNT", GatewayAnswer::reply("CNT", "300", QStringLiteral("网关忙")));
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("网关忙")));
        QCOMPARE(f->hud.find(QStringLiteral("网关忙")).kind, ProgressHUD::Kind::Error);
        QCOMPARE(tileTexts(page->roomCollectionViewOutlet()), QStringList{QStringLiteral("添加")});
        QCOMPARE(page->roomNumLblOutlet()->text(), QStringLiteral("共有0个房间"));
    }

    void serverLinkShowsInternet() {
        // The link is chosen before the page is shown, and the text is compared right after, so
        // the line must come from the chosen link and not from a gateway answer.
        PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkServer);
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QCOMPARE(page->networkStateLblOutlet()->text(), PVNewSmartHomeFirstPageVC::kInternetOnline);
        QCOMPARE(page->networkStateImageName(), QStringLiteral("SH_network_3G"));
    }

    // The link chosen after the page showed its line (the gateway found at home while the broker
    // link was chosen): the line tells the link commands go over now.
    void lineFollowsTheLinkFoundAtHome() {
        GatewayUdpSim home;
        QVERIFY(home.listen());
        // The probe has to be pointed at the simulator's own port before it starts, or it would
        // not find this gateway. The port is known only once listen() has succeeded.
        EndpointTable::setPort(EndpointTable::Port::GatewayDiscovery, home.port());
        home.setDiscovery(kHouseKey, GatewayUdpSim::Discovery::LoggedIn, QStringLiteral("5CCF7F0A0001"),
                          QStringLiteral("88"));
        PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkServer);
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        // Confirms the starting text, so that the change checked at the end is caused by the
        // probe.
        QCOMPARE(page->networkStateLblOutlet()->text(), PVNewSmartHomeFirstPageVC::kInternetOnline);
        // The spy is attached before the probe starts so that an early end of the probe is not
        // missed. Its first argument tells whether the gateway was found.
        QSignalSpy ended(PVAPTypeTester::sharedInstance(), &PVAPTypeTester::probeEnded);
        PVAPTypeTester::sharedInstance()->testApConnectLocal(60);
        QVERIFY(ended.wait());
        QCOMPARE(ended.first().first(), QVariant(true));
        QCOMPARE(PVAppDelegate::shared()->serverOrWifi(), PVAppDelegate::kLinkWifi);
        QTRY_COMPARE(page->networkStateLblOutlet()->text(), PVNewSmartHomeFirstPageVC::kLanOnline);
        QCOMPARE(page->networkStateImageName(), QStringLiteral("SH_network_Wifi"));
    }

    void deviceStates_data() {
        QTest::addColumn<QVariantMap>("da");
        QTest::addColumn<QStringList>("states");
        // Shortcuts in the store's order (by id as text): switch 12, curtain 12, switch 13, sensors 41, 42.
        QTest::newRow("disarmed: every sensor")
            << QVariantMap{{"CT", "35"}, {"DI", "256"}, {"DS", "1"}} << QStringList{"1", "1", "2", "1", "1"};
        QTest::newRow("armed: every sensor")
            << QVariantMap{{"CT", "34"}, {"DI", "999"}, {"DS", "2"}} << QStringList{"1", "1", "2", "2", "2"};
        QTest::newRow("all off: every switch")
            << QVariantMap{{"CT", "37"}, {"DI", "258"}, {"DS", "1"}} << QStringList{"1", "1", "1", "2", "2"};
        QTest::newRow("one switch by id and type")
            << QVariantMap{{"CT", "3"}, {"DI", "12"}, {"DS", "2"}} << QStringList{"2", "1", "2", "2", "2"};
        QTest::newRow("unknown id") << QVariantMap{{"CT", "3"}, {"DI", "99"}, {"DS", "1"}}
                                    << QStringList{"1", "1", "2", "2", "2"};
    }
    void deviceStates() {
        QFETCH(QVariantMap, da);
        QFETCH(QStringList, states);
        f->gateway.script().setAnswer(
            "CNT",
            cntAnswer(rooms(1), {shortcut("12", "3", "1"), shortcut("12", "5", "1"), shortcut("41", "6", "2"),
                                 shortcut("42", "6", "2"), shortcut("13", "3", "2")}));
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QTRY_COMPARE(page->shortCutArr().size(), 5);
        // Taken before the message is posted, as the reference for the last check: a state message
        // changes what the page shows but must not be written to the store.
        const auto stored = PVDoorShortKeyAPI::share()->getSmartHomeShortCutVidHid();
        // The message is posted directly, without the gateway, and checked with no wait, so the
        // page must have applied it by the time post() returns.
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kMQTT, {},
                                                  {{"MT", "DSC"}, {"RS", "200"}, {"DA", da}});
        // The leading colons are needed: the fetched column named states hides the helper function
        // of that name.
        QCOMPARE(::states(page), states);
        // The grid's own data objects are a second copy of the state, so the first one is checked
        // too.
        QCOMPARE(page->shortCutCollectionDataArr().at(0)->dev_status(), states.at(0));
        // The stored rows keep their states.
        QCOMPARE(PVDoorShortKeyAPI::share()->getSmartHomeShortCutVidHid(), stored);
    }

    void taps_data() {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("command"); // the MT sent, or ""
        QTest::addColumn<QString>("field");   // the field checked and its value
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("panel"); // the page opened, or ""
        // A switch is sent the opposite of its state in HN: state 1 sends 2 and state 2 sends 1. A
        // switch with no state is treated like one in state 2 and also sends 1.
        QTest::newRow("switch off") << shortcut("12", "3", "1") << "HDD"
                                    << "HN"
                                    << "2"
                                    << "";
        QTest::newRow("switch on") << shortcut("12", "3", "2") << "HDD"
                                   << "HN"
                                   << "1"
                                   << "";
        QTest::newRow("switch without state") << shortcut("12", "3", "") << "HDD"
                                              << "HN"
                                              << "1"
                                              << "";
        QTest::newRow("all off") << shortcut("258", "37", "1") << "ALN"
                                 << "UI" << kHouseKey << "";
        QTest::newRow("arm") << shortcut("255", "34", "1") << "OKA"
                             << "UI" << kHouseKey << "";
        QTest::newRow("timed scene") << shortcut("3", "17", "2") << "HDT"
                                     << "TI"
                                     << "3"
                                     << "";
        QTest::newRow("common scene") << shortcut("1", "1", "") << "HDS"
                                      << "SI"
                                      << "1"
                                      << "";
        // This row and the next have the same type, 2, and differ in the fourth argument: 1 opens
        // the TV panel, 3 the general infrared panel.
        QTest::newRow("TV") << shortcut("22", "2", "1", "1", "电视") << ""
                            << ""
                            << ""
                            << "PVNewTVControlVC";
        QTest::newRow("other infrared") << shortcut("25", "2", "1", "3", "音响") << ""
                                        << ""
                                        << ""
                                        << "PVNewInfradeDeviceVC";
        QTest::newRow("curtain") << shortcut("31", "5", "1", "0", "窗帘") << ""
                                 << ""
                                 << ""
                                 << "PVCurtainVC";
    }
    void taps() {
        QFETCH(QVariantMap, item);
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, panel);
        f->gateway.script().setAnswer("CNT", cntAnswer(rooms(1), {item}));
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QTRY_COMPARE(page->shortCutArr().size(), 1);
        // The refresh shows the same wait message as a tap does. It has to end before the records
        // are cleared, so that a wait message found later can only come from the tap.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        f->hud.shown.clear();
        f->hud.statuses.clear();
        tapItem(page->shortCutCollectionViewOutlet(), 0);
        if (!panel.isEmpty()) {
            QTRY_COMPARE(f->topScene(), panel);
            ViewController* top = f->nav->topViewController();
            QCOMPARE(top->title(), item.value("DN").toString());
            // A shortcut hands over the device only: the pairing flag stays unset.
            QString flag = QStringLiteral("(not a panel)");
            if (auto* infrared = qobject_cast<InfraredPanel*>(top)) flag = infrared->isDuimaFlag();
            if (auto* curtain = qobject_cast<PVCurtainVC*>(top)) flag = curtain->isDuimaFlag();
            QVERIFY(flag.isNull());
            // Opening a panel sends nothing: the one command is still the refresh.
            QCOMPARE(f->gateway.commands().size(), 1);
            return;
        }
        // The refresh was the first command, so the tap's command is the second and last.
        QTRY_COMPARE(f->gateway.commands().size(), 2);
        // The wait shows while the command is out (it may have closed again by now).
        QVERIFY(f->hud.statuses.contains(SmartHomePageSupport::kWaitStatus));
        const QVariantMap sent = f->commands().last();
        QCOMPARE(sent.value("MT").toString(), command);
        QCOMPARE(sent.value(field).toString(), value);
    }

    // A cancelled wait drops the command's late answer; the next command is heard again.
    void cancelDropsTheLateAnswer() {
        Timer::setAnswerRate(Timer::rate()); // the answer's lateness and the page's timers at one rate
        f->gateway.script().setAnswer("CNT", cntAnswer(rooms(1), {shortcut("12", "3", "1")}));
        // The answer is held back so that the wait is still open when the cancel button is
        // pressed. The same script serves the second tap.
        f->gateway.script().setAnswer("HDD",
                                      GatewayAnswer::reply("HDD", "200", QStringLiteral("已打开")).late(1));
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QTRY_COMPARE(page->shortCutArr().size(), 1);
        tapItem(page->shortCutCollectionViewOutlet(), 0);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        // The cancel does not take back the command: the gateway still receives it and answers.
        QTRY_COMPARE(f->gateway.commands().size(), 2);
        // The late answer reaches the sender and stops its reply timer: dropped by then.
        QVERIFY(TestSupport::waitForTimers(PVSHCommonMSg::share()));
        QVERIFY(!f->hud.statuses.contains(QStringLiteral("已打开")));
        // The second tap gets the same late answer but is not cancelled, so its text must appear.
        // This shows that the cancel dropped one answer and did not stop the page from listening.
        tapItem(page->shortCutCollectionViewOutlet(), 0);
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("已打开")));
    }

    // Shown again, the page refreshes; the gateway stays silent and the resident cancels the wait:
    // no failure, and the rooms, the shortcuts and the link's text it showed stay, also once the
    // command's reply time has run out. Its rooms changed at the gateway meanwhile, the next
    // appearance shows them.
    void cancelledRefreshKeepsWhatItShowed() {
        f->gateway.script().setAnswer("CNT", cntAnswer(rooms(3), switches(2)));
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QTRY_COMPARE(page->roomArrMsg().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        f->hud.shown.clear();
        f->hud.statuses.clear();
        f->gateway.script().setAnswer("CNT", GatewayAnswer::silent());
        // Covering the page with an empty one and removing it makes the page appear again, which
        // starts the refresh.
        f->nav->pushViewController(new ViewController, false);
        f->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QCOMPARE(page->roomArrMsg().size(), 3);
        QCOMPARE(page->roomCollectionViewOutlet()->numberOfItemsInSection(0), 4);
        QCOMPARE(page->shortCutArr().size(), 2);
        // The content is checked both right after the cancel and again here, because a reply timer
        // that runs out later could still report a failure or empty the grids.
        QVERIFY(TestSupport::waitForTimers(PVSHCommonMSg::share()));
        QCOMPARE(page->roomArrMsg().size(), 3);
        QCOMPARE(page->shortCutArr().size(), 2);
        QCOMPARE(page->networkStateLblOutlet()->text(), PVNewSmartHomeFirstPageVC::kLanOnline);
        // The whole list is compared, so any message besides the wait, such as a failure or the
        // hint to check the gateway, fails the test.
        QCOMPARE(f->hud.statuses, QStringList{SmartHomeNames::kWaitStatus});

        // The new answer has more rooms and fewer shortcuts, so both grids must be replaced and
        // not merely added to.
        f->gateway.script().setAnswer("CNT", cntAnswer(rooms(5), switches(1)));
        f->nav->pushViewController(new ViewController, false);
        f->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(page->roomArrMsg().size(), 5);
        QCOMPARE(page->shortCutArr().size(), 1);
    }

    // The house changes while the gateway answers (the bind list stored without it): that answer
    // is the house before's, and neither fills the page nor is stored for the house now; the
    // next refresh asks for the house now and is heard.
    void answerForTheHouseBeforeChangesNothing() {
        // The responder tells the two requests apart by their UI. The first carries the old
        // house's key: the house is changed before the answer is returned, so that answer is
        // outdated on arrival. A later request with another key gets a single room, which cannot
        // be mistaken for the three of the old house.
        f->gateway.script().setResponder([](const QVariantMap& command) -> std::optional<GatewayAnswer> {
            if (command.value("MT") != QLatin1String("CNT")) return std::nullopt;
            if (command.value("UI") != kHouseKey) return cntAnswer(rooms(1), {});
            UserInfoHelper::share()->changeUserInfoOrBindInfoWith(
                QVariantList{bind("302", "青松小区", "3栋302")}, QStringLiteral("bind"));
            return cntAnswer(rooms(3), switches(2));
        });
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QVERIFY(f->gateway.waitForCommands(1));
        // The app has read the answer and closed its connection; its wait has ended.
        QTRY_COMPARE(f->gateway.openConnections(), 0);
        QVERIFY(TestSupport::waitForTimers(PVSHCommonMSg::share()));
        // Proves that the change took effect; without it the empty page below would say nothing
        // about outdated answers.
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ChooseRoomID),
                 QStringLiteral("302"));
        QCOMPARE(page->roomArrMsg().size(), 0);
        QCOMPARE(page->shortCutArr().size(), 0);
        QVERIFY(PVDoorShortKeyAPI::share()->getSmartHomeRoomData().isEmpty());
        QVERIFY(PVDoorShortKeyAPI::share()->getSmartHomeShortCutVidHid().isEmpty());
        // An answer dropped for this reason is not a failure, so the resident gets no hint to
        // check the gateway.
        QVERIFY(!f->hud.statuses.contains(PVNewSmartHomeFirstPageVC::kCheckGateway));
        page->refreshData();
        QTRY_COMPARE(page->roomArrMsg().size(), 1);
        QCOMPARE(f->commands().last().value("UI"), QVariant("00000000000000012302"));
        // The one room shown is stored together with the same two extra entries that the shared
        // list has, hence 3.
        QCOMPARE(PVDoorShortKeyAPI::share()->getSmartHomeRoomData().size(), 3);
    }

    void roomAndButtonsHandOver() {
        f->gateway.script().setAnswer("CNT", cntAnswer(rooms(2), {}));
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QTRY_COMPARE(page->roomArrMsg().size(), 2);
        tapItem(page->roomCollectionViewOutlet(), 1);
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVNewSHRoomDeviceListTVC"));
        // The tapped room is handed over through shared state, not through the opened page. Index
        // 1 is the second room, whose id is 22 because the numbering starts at 21.
        QCOMPARE(SmartHomePageSupport::sharedSelectRoomMsg(),
                 (QVariantMap{{"class_id", "22"}, {"class_name", "房间22"}, {"class_type", "0"}}));
        f->nav->popViewControllerAnimated(false);
        // Back on screen, the page asks the gateway again.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The wait covers the window, so a tap before it has closed would not reach the button.
        Finger::tap(page->view()->findChild<QPushButton*>("anFangButton"));
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVNewAnFangDeviceListVC"));
        auto* list = qobject_cast<PVNewAnFangDeviceListVC*>(f->nav->topViewController());
        QVERIFY(list);
        // The security page gets a fixed entry of its own with id 2, and its idStr repeats that
        // id.
        QCOMPARE(list->selectRoomMsg(),
                 (QVariantMap{{"class_id", "2"}, {"class_name", "安防"}, {"class_type", "2"}}));
        QCOMPARE(list->idStr(), QStringLiteral("2"));
        f->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // With two rooms at index 0 and 1, index 2 is the add tile.
        tapItem(page->roomCollectionViewOutlet(), 2);
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVNewSmartHomeAddRoomVC"));
    }

    void title_data() {
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("houseTitle");
        // The page title shows the first part of the name alone, while houseTitle joins both
        // parts: 青松小区 and 3栋301 become 青松小区3栋301. With no bound house both show the same prompt.
        QTest::newRow("the current house")
            << QVariantList{bind("300", "北苑", "1栋"), bind("301", "青松小区", "3栋301")} << "青松小区"
            << "青松小区3栋301";
        QTest::newRow("no match: the last entry")
            << QVariantList{bind("400", "北苑", "1栋"), bind("401", "南苑", "2栋")} << "南苑"
            << "南苑2栋";
        QTest::newRow("no bound house") << QVariantList{} << "请选择小区"
                                        << "请选择小区";
    }
    void title() {
        QFETCH(QVariantList, binds);
        QFETCH(QString, shown);
        QFETCH(QString, houseTitle);
        // The refresh's answer ends its wait.
        f->gateway.script().setAnswer("CNT", GatewayAnswer::reply("CNT", "600"));
        // The bind list must be in place before the page is shown, since the title is compared
        // right after pushHome() without waiting.
        logIn(binds);
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QCOMPARE(page->customTitleView()->titleLabel()->text(), shown);
        QCOMPARE(page->houseTitleText(), houseTitle);
        // The title view's own view of the layout, inside the name's area; nothing uses it.
        QVERIFY(page->customTitleView()->chooseRoomView());
        QCOMPARE(page->customTitleView()->chooseRoomView()->parentWidget(),
                 page->customTitleView()->titleViewOutlet());
        // The refresh's wait (no answer here) covers the window until it ends.
        QTRY_VERIFY(f->gateway.commands().size() == 1 && !ProgressHUD::isVisible());
        Finger::tap(page->customTitleView()->titleViewOutlet());
        // With no bound house there is nothing to choose from, so the tap gives a hint and the
        // page stays on top.
        if (binds.isEmpty()) {
            QTRY_VERIFY(f->hud.statuses.contains(SmartHomePageSupport::kBindVillageFirst));
            QCOMPARE(f->nav->topViewController(), page);
        } else {
            QTRY_COMPARE(f->topScene(), QStringLiteral("PVChooseRoomVC"));
        }
    }

    void panFromTheEdgeOnly_data() {
        QTest::addColumn<int>("startX");
        QTest::addColumn<bool>("opens");
        // Both rows drag by the same distance and differ only in where the finger goes down. A
        // start at 50 is near enough to the edge, one at 100 is not.
        QTest::newRow("from 50") << 50 << true;
        QTest::newRow("from 100") << 100 << false;
    }
    void panFromTheEdgeOnly() {
        QFETCH(int, startX);
        QFETCH(bool, opens);
        Timer::setAnswerRate(Timer::rate()); // the refresh's unanswered wait runs out
        PVNewSmartHomeFirstPageVC* page = f->pushHome();
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QWidget* view = page->view();
        // The finger moves 150 to the right, yet an opened drawer settles at half the screen
        // width, so the end position does not depend on the length of the drag.
        Finger::drag(view, QPoint(startX, 200), QPoint(150, 0));
        if (opens)
            QTRY_COMPARE(page->drawer()->panelOffset(), Screen::width() / 2);
        else
            QCOMPARE(page->drawer()->panelOffset(), 0);
        // The scroll flag has to be down again after either drag, or it would carry over into the
        // next gesture.
        QTRY_VERIFY(!page->isCanScroll());
    }

    void withoutGatewayGoesToAddPage() {
        // The flag is stored before the page is shown because the page reads it to decide where to
        // go. The resident lands on the add page, and no connection to the gateway is opened.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("0"), UserDefaultsKeys::IsAPExist);
        f->pushHome();
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVMainAddAPVC"));
        QCOMPARE(f->gateway.connectionsBeforeMarker(), 0);
    }
};

NW_TEST(FirstPageTest)
#include "FirstPageTest.moc"
