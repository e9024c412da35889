#include "DoorFixture.h"
#include "account/HudRecorder.h"
#include "door/DoorListViewController.h"
#include "door/DoorScenes.h"
#include "door/DoorView.h"
#include "net/EndpointTable.h"
#include "platform/Gestures.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "shell/PVAppDelegate.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/Rbtn.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
using DoorTest::defaults;
using DoorTest::kOpenPath;

using DoorTest::openTimeOf;
} // namespace

// The door-key pop-up shown over a page: openings over the network and over a door module's
// Wi-Fi, a door module's answer to its probe, and the logout it listens to.
class DoorKeyPopupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    std::unique_ptr<ViewController> m_host;
    std::unique_ptr<DoorListViewController> m_popup;

    // Shows the pop-up with village 12's stored doors (no fetch: the record is fresh).
    DoorListViewController* show() {
        m_popup->setDoorListArr(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("12"));
        m_popup->showInViewController(m_host.get());
        return m_popup.get();
    }
    // The doors of the openings the base server received, in order.
    QStringList doorsAsked() const {
        QStringList doors;
        for (const SimRequest& request : m_base->server().requestsTo(kOpenPath))
            doors << request.form.value("did").toString();
        return doors;
    }
    Rbtn* key(int tag) {
        for (Rbtn* k : m_popup->templateA()->findChildren<Rbtn*>(QStringLiteral("doorKey")))
            if (Tag::of(k) == tag) return k;
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerDoorScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", 10001}}}, {"bind", QVariantList()}});
        defaults()->setBool(true, UserDefaultsKeys::IsLogin);
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}});
        DoorListViewController::saveGetDeviceMessWithVillageId("12", "200");
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg(
            {QVariantMap{{"did", 9001}, {"des", "东门"}, {"species", 0}},
             QVariantMap{{"did", 9002}, {"des", "南门"}, {"species", 0}}},
            "12");
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({QVariantMap{{"did", 9011}, {"des", "正门"}}},
                                                          "13");
        m_host = std::make_unique<ViewController>();
        // Owned as the app delegate owns it: presenting must not adopt it.
        m_popup = std::make_unique<DoorListViewController>(this);
    }
    void cleanup() {
        m_popup.reset();
        m_host.reset();
        m_base.reset();
    }

    // Key 2 opens door 9002 over the network; what the person sees and what is stored.
    void networkOpening_data() {
        QTest::addColumn<int>("code"); // 0: the connection drops
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("shown"); // "" the busy indicator closed
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("redPacket");
        const QVariant null = Foundation::null();
        QTest::newRow("nothing won") << 200 << QVariant(QVariantMap{{"card", null}, {"cash", null}})
                                     << "开锁信息已发送！" << true << false;
        QTest::newRow("cash won") << 200
                                  << QVariant(
                                         QVariantMap{{"card", null}, {"cash", QVariantMap{{"price", 5}}}})
                                  << "" << true << true;
        QTest::newRow("refused") << 300 << QVariant() << "门禁离线" << false << false;
        QTest::newRow("unknown code") << 500 << QVariant() << "开锁信息发送失败！" << false << false;
        QTest::newRow("dropped") << 0 << QVariant() << "亲，网络不好哦！" << false << false;
    }
    void networkOpening() {
        QFETCH(int, code);
        QFETCH(QVariant, result);
        QFETCH(QString, shown);
        QFETCH(bool, opened);
        QFETCH(bool, redPacket);
        if (code == 200)
            m_base->server().setPayload(kOpenPath, result);
        else if (code == 0)
            m_base->server().setReply(kOpenPath, SimResponse::drop());
        else
            m_base->server().setMessage(kOpenPath, code, QStringLiteral("门禁离线"));
        QVariantMap packet;
        int packets = 0;
        NotificationCenter::defaultCenter()->addObserver(this, "OpenOpenDoorRed", [&](const Notification& n) {
            packet = n.userInfo;
            ++packets;
        });
        show();
        QCOMPARE(m_popup->choosedPageNumber(), 0);
        QTest::mouseClick(key(2), Qt::LeftButton);
        QCOMPARE(m_popup->choosedPageNumber(), 2); // the key tapped last
        QVERIFY(m_base->server().waitForRequests(1));
        QTRY_VERIFY(m_popup->isClickOpenDoor());
        QCOMPARE(m_base->server().requestsTo(kOpenPath).first().form.value("did").toString(),
                 QStringLiteral("9002"));
        if (shown.isEmpty()) {
            QTRY_VERIFY(!ProgressHUD::isVisible());
        } else {
            QCOMPARE(ProgressHUD::status(), shown);
        }
        QCOMPARE(openTimeOf("9002").isEmpty(), !opened);
        QVERIFY(openTimeOf("9001").isEmpty());
        QCOMPARE(defaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg),
                 opened ? QStringLiteral("2") : QString());
        QTRY_COMPARE(m_popup->presentingViewController() != nullptr, !redPacket);
        QCOMPARE(packets, redPacket ? 1 : 0);
        if (redPacket) QCOMPARE(QVariant(packet), result);
        NotificationCenter::defaultCenter()->removeObserver(this);
    }

    // 取消 on a network opening's wait while the server opens the door: the wait ends, and the
    // answer, once it comes, still shows what the door did (the red packet even when the pop-up
    // was closed meanwhile); a key tapped meanwhile shows the wait again and sends nothing; a
    // refusal or a lost answer after the cancel tells nothing.
    void cancelledOpeningShowsItsResult_data() {
        QTest::addColumn<QString>("answer"); // "nothing won", "cash won", "refused", "lost"
        QTest::addColumn<bool>("closedMeanwhile");
        QTest::newRow("nothing won") << "nothing won" << false;
        QTest::newRow("cash won") << "cash won" << false;
        QTest::newRow("cash won, pop-up closed meanwhile") << "cash won" << true;
        QTest::newRow("refused") << "refused" << false;
        QTest::newRow("answer lost") << "lost" << false;
    }
    void cancelledOpeningShowsItsResult() {
        QFETCH(QString, answer);
        QFETCH(bool, closedMeanwhile);
        const QVariant null = Foundation::null();
        const QVariantMap cash{{"card", null}, {"cash", QVariantMap{{"price", 1.88}}}};
        BaseServerSim& server = m_base->server();
        if (answer == QLatin1String("refused"))
            server.setMessage(kOpenPath, 300, QStringLiteral("门禁离线"));
        else
            server.setPayload(kOpenPath, answer == QLatin1String("cash won")
                                             ? QVariant(cash)
                                             : QVariant(QVariantMap{{"card", null}, {"cash", null}}));
        server.setAfterHandling(server.fullPath(kOpenPath),
                                answer == QLatin1String("lost") ? SimResponse::Mode::Silent
                                                                : SimResponse::Mode::Held,
                                0, 1);
        int packets = 0;
        NotificationCenter::defaultCenter()->addObserver(this, "OpenOpenDoorRed",
                                                         [&](const Notification&) { ++packets; });
        show();
        QVERIFY(key(1) && key(2));
        QTest::mouseClick(key(2), Qt::LeftButton);
        QTest::mouseClick(key(2), Qt::LeftButton); // a double tap opens once
        QVERIFY(server.waitForRequests(1));
        QTRY_VERIFY(ProgressHUD::hasCancel());
        HudRecorder hud;
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(!ProgressHUD::isVisible());

        // A key meanwhile: the opening's wait again, nothing sent.
        QTest::mouseClick(key(1), Qt::LeftButton);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QVERIFY(ProgressHUD::pressCancel());
        if (closedMeanwhile) {
            m_popup->dismiss();
            QTRY_VERIFY(!m_popup->presentingViewController());
        }
        QCOMPARE(doorsAsked(), QStringList{"9002"});
        if (answer == QLatin1String("lost"))
            m_base.reset(); // the server goes: its connection closes unanswered
        else
            QCOMPARE(server.releaseHeld(), 1);
        QTRY_VERIFY(m_popup->isClickOpenDoor());
        const bool opened = answer == QLatin1String("nothing won") || answer == QLatin1String("cash won");
        QCOMPARE(openTimeOf("9002").isEmpty(), !opened);
        QCOMPARE(defaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg),
                 opened ? QStringLiteral("2") : QString()); // the key that opened it
        if (answer == QLatin1String("nothing won"))
            QTRY_COMPARE(hud.find(QStringLiteral("开锁信息已发送！")).kind, ProgressHUD::Kind::Success);
        if (answer == QLatin1String("cash won")) {
            QTRY_COMPARE(packets, 1);
            QVERIFY(!m_popup->presentingViewController());
        } else {
            QCOMPARE(packets, 0);
        }
        if (!opened)
            QVERIFY(std::none_of(hud.shown.cbegin(), hud.shown.cend(), [](const HudRecorder::Shown& shown) {
                return shown.kind == ProgressHUD::Kind::Error;
            }));
        NotificationCenter::defaultCenter()->removeObserver(this);
    }

    // A second tap while the first opening waits for its reply sends nothing.
    void twoQuickTapsSendOneRequest() {
        m_base->server().setReply(
            kOpenPath,
            SimResponse::json(QVariantMap{{"code", 200}, {"result", QVariantMap()}}).withDelay(300));
        show();
        QTest::mouseClick(key(1), Qt::LeftButton);
        QTest::mouseClick(key(1), Qt::LeftButton);
        QTRY_VERIFY(m_popup->isClickOpenDoor());
        // A later opening of the other door marks the moment: once it is in, a second request
        // sent by the second tap would have been in long before.
        QTest::mouseClick(key(2), Qt::LeftButton);
        QTRY_COMPARE(m_base->server().requestsTo(kOpenPath).constLast().form.value("did").toString(),
                     QStringLiteral("9002"));
        QCOMPARE(doorsAsked(), (QStringList{"9001", "9002"}));
    }

    // On a door module's Wi-Fi (door 9001 met) a key opens its own door over the module: the
    // result stamps that door, not the one met, and only it shows success; silence, or a
    // connection that never completes, reports after 6 s and the pop-up stays.
    void wifiOpening_data() {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("connects");
        QTest::newRow("module opens") << true << true;
        QTest::newRow("module silent") << false << true;
        QTest::newRow("connection never completes") << false << false;
    }
    void wifiOpening() {
        QFETCH(bool, answers);
        QFETCH(bool, connects);
        if (!answers) Timer::setAnswerRate(Timer::rate()); // the 6 s wait runs out in this row
        DoorModuleSim module;
        QVERIFY(module.listen());
        module.setDoorId(9002);
        if (!answers) module.setBehaviour(DoorModuleSim::Behaviour::Silent);
        if (!connects) QVERIFY(module.setNeverAccepting());
        EndpointTable::setPort(EndpointTable::Port::DoorModule, module.port());
        PVAppDelegate::shared()->setDoorData(PVDoorShortKeyAPI::share()->chickDoorMsg("9001").first());
        show();
        // The grid shows the door met; the list behind it is the village's.
        m_popup->setDoorListArr(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("12"));
        m_popup->templateA()->setDataWith(m_popup->doorListArr());
        HudRecorder hud; // what the indicator shows, also briefly
        QTest::mouseClick(key(2), Qt::LeftButton);
        // The pop-up's own 6 s timer waits for the result.
        QPointer<QTimer> timeOut;
        for (QTimer* timer : m_popup->findChildren<QTimer*>())
            if (timer->isActive() &&
                timer->interval() == Timer::answerMilliseconds(DoorListViewController::kWifiOpenTimeout))
                timeOut = timer;
        QVERIFY(timeOut);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        if (connects) {
            QVERIFY(module.waitForFrames(1));
            QCOMPARE(module.frames().first().doorId, std::optional<quint32>(9002));
        }
        QCOMPARE(m_base->server().requestsTo(kOpenPath).size(), 0);
        if (answers) {
            QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("开锁成功！")),
                         qPrintable(hud.statuses.join(u'|')));
            QVERIFY(!openTimeOf("9002").isEmpty());
            QVERIFY(openTimeOf("9001").isEmpty());
            QCOMPARE(defaults()->stringForKey(UserDefaultsKeys::DoorID), QStringLiteral("9002"));
            QCOMPARE(defaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg), QStringLiteral("1"));
            QVERIFY(timeOut && !timeOut->isActive()); // the result ended it: it cannot report
        } else {
            QSignalSpy timedOut(timeOut, &QTimer::timeout);
            QVERIFY(
                timedOut.wait(Timer::answerMilliseconds(DoorListViewController::kWifiOpenTimeout) + 10000));
            QCOMPARE(ProgressHUD::status(), QStringLiteral("WiFi开门超时!"));
            QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
            QVERIFY(openTimeOf("9002").isEmpty());
            QVERIFY(m_popup->presentingViewController());
            if (!connects) QCOMPARE(module.connectionsAccepted(), 0);
        }
    }

    // A result from the module with no opening of ours pending changes nothing.
    void resultWithoutRequestIgnored() {
        PVAppDelegate::shared()->setDoorData(PVDoorShortKeyAPI::share()->chickDoorMsg("9001").first());
        show();
        m_popup->didWiFiReturnWith(QByteArray::fromHex("00 07 67 c5 40 e2 01 00 01"));
        QVERIFY(openTimeOf("9001").isEmpty());
        QVERIFY(defaults()->stringForKey(UserDefaultsKeys::DoorID).isEmpty());
    }

    // After a change of network the pop-up asks the module in reach; its door, stored under
    // another village, becomes the door met and the grid shows it, as one key also where that
    // village's list named it twice.
    void doorOfAnotherVillage_data() {
        QTest::addColumn<bool>("listedTwice");
        QTest::newRow("listed once") << false;
        QTest::newRow("listed twice") << true;
    }
    void doorOfAnotherVillage() {
        QFETCH(bool, listedTwice);
        if (listedTwice) {
            // The village's list as first stored.
            const QVariantMap door{{"did", 9011}, {"des", "正门"}, {"species", 0}};
            PVDoorShortKeyAPI::share()->deleteOneVidDoorMsg("13");
            PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({door, door}, "13");
        }
        DoorModuleSim module;
        QVERIFY(module.listen());
        module.setDoorId(9011);
        EndpointTable::setPort(EndpointTable::Port::DoorModule, module.port());
        show();
        NotificationCenter::defaultCenter()->post("changeNetWork");
        QVERIFY(module.waitForFrames(1));
        QCOMPARE(module.frames().first().command, quint8(0xC1));
        QTRY_COMPARE(PVAppDelegate::shared()->doorData().value("devId").toString(), QStringLiteral("9011"));
        QCOMPARE(defaults()->stringForKey(UserDefaultsKeys::DoorID), QStringLiteral("9011"));
        const QList<Rbtn*> keys = m_popup->templateA()->findChildren<Rbtn*>(QStringLiteral("doorKey"));
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.first()->findChild<QLabel*>(QStringLiteral("titleLable"))->text(),
                 QStringLiteral("正门"));
    }

    // "LoginOut" reaches the pop-up only once it has been shown; then it empties the grid and
    // clears the login state.
    // The pop-up's copy of "isLogin": taken when it loads and at each login.
    void copiesTheLoginFlag() {
        defaults()->setBool(false, UserDefaultsKeys::IsLogin);
        m_popup->loadViewIfNeeded();
        QVERIFY(!m_popup->isLogin());
        defaults()->setBool(true, UserDefaultsKeys::IsLogin);
        QVERIFY(!m_popup->isLogin()); // a copy
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QVERIFY(m_popup->isLogin());
    }

    void loginOutFromTheFirstShowOn() {
        NotificationCenter::defaultCenter()->post("LoginOut");
        QVERIFY(defaults()->boolForKey(UserDefaultsKeys::IsLogin));
        QCOMPARE(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("12").size(), 2);
        show();
        QCOMPARE(m_popup->templateA()->findChildren<Rbtn*>(QStringLiteral("doorKey")).size(), 2);
        m_popup->dismissWifiOpen();
        NotificationCenter::defaultCenter()->post("LoginOut");
        QVERIFY(!defaults()->boolForKey(UserDefaultsKeys::IsLogin));
        QVERIFY(m_popup->doorListArr().isEmpty());
        QVERIFY(m_popup->templateA()->findChildren<Rbtn*>(QStringLiteral("doorKey")).isEmpty());
        QVERIFY(m_popup->templateA()->findChild<QPushButton*>(QStringLiteral("emptyStateButton")));
        QCOMPARE(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("12").size(), 0);
    }

    // The list refused for a login taken over (the re-login alert, answered 取消): the keys shown
    // are those of the list, each answering a tap; once logged in again the next show reads the
    // list again, though the record of the last read is fresh.
    void aListRefusedForTheLoginIsReadAfterTheNextLogin() {
        m_base->server().setMessage("user/village/devs", 400, QStringLiteral("您的账号已在其他地方登录"));
        show();
        QCOMPARE(DoorTest::keysOf(m_popup.get()).size(), 2);
        QTRY_COMPARE(m_popup->contentView()->geometry(), QRect(QPoint(0, 0), Screen::size()));
        Gestures::drag(m_popup->contentView(), QPoint(100, 150), QPoint(100, 350));
        AlertController* alert = nullptr;
        QTRY_VERIFY((alert = qobject_cast<AlertController*>(m_popup->presentedViewController())));
        // 取消 only closes it (the pop-up stays).
        alert->withdraw();
        QTRY_VERIFY(!m_popup->presentedViewController());
        QCOMPARE(DoorTest::keysOf(m_popup.get()).size(), m_popup->doorListArr().size());
        // The empty grid's reload answers a tap: the list is asked for again.
        auto* reload = m_popup->templateA()->findChild<QPushButton*>(QStringLiteral("emptyStateButton"));
        QVERIFY(reload);
        m_popup->dismissWifiOpen();
        QTRY_VERIFY(!m_popup->presentingViewController());

        // Logged in again: the next show reads the list.
        m_base->server().setPayload(
            "user/village/devs", QVariantList{QVariantMap{{"did", 9003}, {"des", "北门"}, {"species", 0}}});
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        const qsizetype asked = m_base->server().requestsTo("user/village/devs").size();
        show();
        QTRY_COMPARE(m_base->server().requestsTo("user/village/devs").size(), asked + 1);
        QTRY_COMPARE(DoorTest::keysOf(m_popup.get()).size(), 1);
        QCOMPARE(key(1)->findChild<QLabel*>(QStringLiteral("titleLable"))->text(), QStringLiteral("北门"));
    }

    // Pulling the panel down fetches the list even while the record is fresh; the keys show what
    // came.
    void pullDownRefetches() {
        m_base->server().setPayload(
            "user/village/devs", QVariantList{QVariantMap{{"did", 9003}, {"des", "北门"}, {"species", 0}}});
        show();
        QTRY_COMPARE(m_popup->contentView()->geometry(), QRect(QPoint(0, 0), Screen::size()));
        QCOMPARE(m_base->server().requestsTo("user/village/devs").size(), 0);
        Gestures::drag(m_popup->contentView(), QPoint(100, 150), QPoint(100, 350));
        QVERIFY(m_base->server().waitForRequests(1));
        QCOMPARE(m_base->server().requestsTo("user/village/devs").size(), 1);
        QTRY_COMPARE(key(1)->findChild<QLabel*>(QStringLiteral("titleLable"))->text(),
                     QStringLiteral("北门"));
        QVERIFY(!key(2));
        QTRY_VERIFY(!m_popup->contentView()->refreshHeader()->isRefreshing());
    }

    // A fetch of the doors still out when the pop-up goes (the page under it dismisses it, as
    // leaving the tab does) ends with it: cancelled at once, it tells nothing and records nothing,
    // and the next show fetches the list again and shows it.
    void fetchEndsWithThePopup() {
        BaseServerSim& base = m_base->server();
        base.setPayload("user/village/devs",
                        QVariantList{QVariantMap{{"did", 9003}, {"des", "北门"}, {"species", 0}}});
        base.setAfterHandling(base.fullPath("user/village/devs"), SimResponse::Mode::Held, 0, 1);
        defaults()->setObject(QVariantMap(), UserDefaultsKeys::DidGetDeviceMess);
        Window window;
        auto* host = new ViewController;
        window.setRootViewController(host);
        window.show();
        QTRY_COMPARE(host->appearanceState(), ViewController::AppearanceState::Appeared);
        HudRecorder hud;
        TestSupport::StartedRequests started;
        m_popup->showInViewController(host);
        QVERIFY(base.waitForRequests(1));
        QCOMPARE(started.count(), 1);

        host->dismissViewControllerAnimated(false);
        QTRY_VERIFY(!m_popup->presentingViewController());
        // Ended well before its time-out (15 s), which the held reply would otherwise wait for.
        QVERIFY(started.waitUntilEnded(2000));
        QTRY_COMPARE(base.openConnections(), 0);
        QCOMPARE(hud.statuses, QStringList());
        QVERIFY(defaults()->dictionaryForKey(UserDefaultsKeys::DidGetDeviceMess).isEmpty());

        m_popup->showInViewController(host);
        QTRY_COMPARE(base.requestsTo("user/village/devs").size(), 2);
        QTRY_COMPARE(DoorTest::keysOf(m_popup.get()).size(), 1);
        QCOMPARE(key(1)->findChild<QLabel*>(QStringLiteral("titleLable"))->text(), QStringLiteral("北门"));
        host->dismissViewControllerAnimated(false);
        QTRY_VERIFY(!m_popup->presentingViewController());
    }

    // The panel slides in over the whole screen; the return button takes taps once it is in and
    // slides it out.
    void slideInAndReturn() {
        show();
        QWidget* panel = m_popup->contentView();
        QCOMPARE(panel->geometry(), QRect(0, -Screen::height(), Screen::width(), Screen::height()));
        QTRY_COMPARE(panel->geometry(), QRect(QPoint(0, 0), Screen::size()));
        auto* back = m_popup->view()->findChild<QPushButton*>(QStringLiteral("returnButton"));
        QCOMPARE(Tag::of(back), 5556);
        QTRY_VERIFY(!back->testAttribute(Qt::WA_TransparentForMouseEvents));
        back->click();
        QTRY_VERIFY(!m_popup->presentingViewController());
        QCOMPARE(panel->geometry().top(), Screen::height());
    }
};

NW_TEST(DoorKeyPopupTest)
#include "DoorKeyPopupTest.moc"
