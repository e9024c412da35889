#include "LoginFixture.h"
#include "PageFixture.h"
#include "account/PVSettingTVC.h"
#include "gateway/PVAPSetingVC.h"
#include "net/EndpointTable.h"
#include "platform/net/Reachability.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"
#include "ui/RequestIndicator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <memory>

using namespace AccountTest;

namespace {
void writeCacheFile(qint64 bytes) {
    QDir().mkpath(RemoteImageLoader::diskCacheFolder());
    QFile file(QDir(RemoteImageLoader::diskCacheFolder()).filePath(QStringLiteral("picture")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(bytes));
}

// The settings page pushed over the drawer's page.
struct SettingsPage {
    Stack stack{rootPage()};
    QPointer<PVSettingTVC> page;

    SettingsPage() {
        page = qobject_cast<PVSettingTVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("SettingTVC")));
        stack.push(page.data());
        QTRY_VERIFY(page->settingTableView()->cellForRowAtIndexPath({0, 0})); // laid out
    }
    TableView* table() const { return page->settingTableView(); }
    QString cacheSize() const {
        auto* label = qobject_cast<QLabel*>(Tag::find(table(), PVSettingTVC::kCacheSizeTag));
        return label ? label->text() : QStringLiteral("(no label)");
    }
    void tap(int section, int row) {
        table()->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::Middle, false);
        QTRY_VERIFY(table()->cellForRowAtIndexPath({section, row}));
        tapRow(table(), row, section);
    }
};

// The home gateway on the discovery port of 127.0.0.1: it answers each scan with `answers`
// datagrams (one from each of its sockets) and records what came and from which port.
struct Gateway : QObject {
    QUdpSocket socket;
    QUdpSocket second;
    int answers = 1;
    QList<QByteArray> scans;
    QList<quint16> fromPorts;

    Gateway() {
        QVERIFY(
            socket.bind(QHostAddress::LocalHost, EndpointTable::port(EndpointTable::Port::GatewayDiscovery)));
        QVERIFY(second.bind(QHostAddress::LocalHost, 0));
        connect(&socket, &QUdpSocket::readyRead, this, [this] {
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram scan = socket.receiveDatagram();
                scans.append(scan.data());
                fromPorts.append(quint16(scan.senderPort()));
                if (answers >= 1) socket.writeDatagram(scan.makeReply("{\"RS\":\"200\"}"));
                if (answers >= 2) second.writeDatagram(scan.makeReply("{\"RS\":\"200\"}"));
            }
        });
    }
    // A late answer to the latest scan.
    void answerNow() { socket.writeDatagram("{\"RS\":\"200\"}", QHostAddress::LocalHost, fromPorts.last()); }
};
} // namespace

// The settings page: its rows and gates, the image cache and the gateway scan.
class SettingTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<PageFixture> m_f;

    static QString shownPage(ViewController* page) {
        return QString::fromLatin1(page->metaObject()->className());
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<PageFixture>();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("101"), QStringLiteral("chooseRoomVID"));
        defaults->setObject(QStringLiteral("6001"), QStringLiteral("chooseRoomID"));
    }
    void cleanup() { m_f.reset(); }

    // What each row opens logged in and logged out. A gate that presents the login pages ends the
    // tap: the list is not shown again (the cache grown meanwhile is not shown).
    void rows_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("gated");
        QTest::newRow("family accounts") << 1 << 0 << "PVAccountManageTVC" << true;
        QTest::newRow("village management") << 1 << 1 << "PVVillageManagerVC" << true;
        QTest::newRow("password") << 2 << 0 << "PVResurePwdVC" << true;
        QTest::newRow("phone") << 2 << 1 << "ChangePhoneNumberVC" << true;
        QTest::newRow("about") << 3 << 1 << "PVAboutPelvarnViewController" << false;
        QTest::newRow("feedback") << 4 << 0 << "PVFeedbackListViewController" << true;
        QTest::newRow("about again") << 4 << 1 << "PVAboutPelvarnViewController" << false;
        QTest::newRow("owner verification") << 4 << 2 << "PVSendBindingListViewController" << true;
    }
    void rows() {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, opened);
        QFETCH(bool, gated);
        for (const bool loggedIn : {true, false}) {
            if (loggedIn)
                logInAs(QStringLiteral("42"));
            else
                UserDefaults::standardUserDefaults()->setBool(false, UserDefaultsKeys::IsLogin);
            SettingsPage settings;
            QCOMPARE(settings.page->title(), QStringLiteral("设置"));
            QCOMPARE(settings.cacheSize(), QStringLiteral("0.00M"));
            writeCacheFile(1024 * 1024);
            settings.tap(section, row);
            if (gated && !loggedIn) {
                QTRY_VERIFY(qobject_cast<NavigationController*>(settings.page->presentedViewController()));
                QCOMPARE(settings.stack.top(), settings.page.data());
                QCOMPARE(settings.cacheSize(), QStringLiteral("0.00M"));
            } else {
                QTRY_VERIFY(settings.stack.top() != settings.page.data());
                QCOMPARE(shownPage(settings.stack.top()), opened);
                QCOMPARE(settings.cacheSize(), QStringLiteral("1.00M"));
            }
            RemoteImageLoader::shared()->clearDisk();
        }
    }

    void cacheSizeText_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << qint64(0) << "0.00M";
        QTest::newRow("one and a half") << qint64(1572864) << "1.50M";
    }
    void cacheSizeText() {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        if (bytes) writeCacheFile(bytes);
        SettingsPage settings;
        QCOMPARE(settings.cacheSize(), shown);
    }

    // A tap on the cache row, logged out too, clears the image cache and the alarms.
    void clearingTheCache() {
        writeCacheFile(1572864);
        PVDoorShortKeyAPI::share()->saveOneAlarmMsg({{"alarmTime", "2026-01-01 10:00:00"}});
        QVERIFY(!PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).isEmpty());
        SettingsPage settings;
        QCOMPARE(settings.cacheSize(), QStringLiteral("1.50M"));
        settings.tap(0, 0);
        QCOMPARE(ProgressHUD::status(), PVSettingTVC::kCleared);
        QCOMPARE(settings.cacheSize(), QStringLiteral("0.00M"));
        QCOMPARE(RemoteImageLoader::shared()->getSize(), 0);
        QVERIFY(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).isEmpty());
    }

    // A page opened from settings keeps the busy indicator it showed while it loads: the settings
    // page, covered by it, leaves the indicator alone; leaving the opened page closes it.
    void openedPageKeepsItsBusyIndicator() {
        logInAs(QStringLiteral("42"));
        m_f->base().script("POST", "/ci/feedback/list", SimResponse::silent());
        SettingsPage settings;
        settings.tap(4, 0);
        QTRY_COMPARE(m_f->base().requests("/ci/feedback/list").size(), 1);
        ViewController* feedback = settings.stack.top();
        QCOMPARE(shownPage(feedback), QStringLiteral("PVFeedbackListViewController"));
        QTRY_COMPARE(feedback->appearanceState(), ViewController::AppearanceState::Appeared);
        QCOMPARE(hudText(), RequestIndicator::kBusyStatus);

        tap(feedback->navigationItem()->leftBarButtonItem()->customView());
        QTRY_COMPARE(settings.stack.top(), settings.page.data());
        QVERIFY(!ProgressHUD::isVisible());
    }

    // One answer opens the gateway's settings login page with its address; with two, the first
    // wins and the second stays unread.
    void scanAnswered_data() {
        QTest::addColumn<int>("answers");
        QTest::newRow("one gateway") << 1;
        QTest::newRow("two gateways") << 2;
    }
    void scanAnswered() {
        QFETCH(int, answers);
        logInAs(QStringLiteral("42"));
        Gateway gateway;
        gateway.answers = answers;
        SettingsPage settings;
        settings.tap(3, 0);
        QCOMPARE(ProgressHUD::status(), RequestIndicator::kBusyStatus);
        QTRY_VERIFY(qobject_cast<PVAPSetingVC*>(settings.stack.top()));
        QCOMPARE(settings.stack.top()->property("serverIP").toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(settings.page->serverIP(), QStringLiteral("127.0.0.1"));
        QCOMPARE(QJsonDocument::fromJson(gateway.scans.value(0)).toVariant(),
                 QVariant(QVariantMap{{"MT", "SCN"}, {"UI", "00000000000001016001"}}));
        QVERIFY(!ProgressHUD::isVisible());
        // The settings page, covered, listens no more: a second answer is heard by nobody.
        QVERIFY(!PVSettingTVC::scanSocket());
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(settings.stack.nav->viewControllers().size(), 3);
    }

    // The scan's indicator cancelled (which only hides it), another page opened over the settings
    // with a wait of its own: the gateway's late answer pushes nothing over that page and leaves
    // its indicator up.
    void aLateAnswerLeavesTheCoveringPageAlone() {
        logInAs(QStringLiteral("42"));
        m_f->base().script("POST", "/ci/feedback/list", SimResponse::silent());
        Gateway gateway;
        gateway.answers = 0;
        SettingsPage settings;
        settings.tap(3, 0);
        QTRY_COMPARE(gateway.scans.size(), 1);
        QVERIFY(ProgressHUD::pressCancel());
        settings.tap(4, 0);
        QTRY_COMPARE(m_f->base().requests("/ci/feedback/list").size(), 1);
        ViewController* feedback = settings.stack.top();
        QTRY_COMPARE(feedback->appearanceState(), ViewController::AppearanceState::Appeared);
        QCOMPARE(hudText(), RequestIndicator::kBusyStatus);

        // The answer, and after it one to a probe: once the probe has it, the scan's socket, had it
        // still listened, would have had its answer too.
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
        gateway.answerNow();
        gateway.socket.writeDatagram("{}", QHostAddress::LocalHost, probe.localPort());
        QTRY_VERIFY(probe.hasPendingDatagrams());
        QVERIFY(TestSupport::runQueued());
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(settings.stack.top(), feedback);
        QCOMPARE(settings.stack.nav->viewControllers().size(), 3);
        QCOMPARE(hudText(), RequestIndicator::kBusyStatus);
    }

    // A quick double tap on "家庭网关设置" scans once and opens one login page.
    void aDoubleTapScansOnce() {
        const TestSupport::IndicatorAsInTheApp indicator;
        logInAs(QStringLiteral("42"));
        Gateway gateway;
        SettingsPage settings;
        settings.table()->scrollToRowAtIndexPath({3, 0}, TableView::ScrollPosition::Middle, false);
        TableViewCell* cell = nullptr;
        QTRY_VERIFY((cell = settings.table()->cellForRowAtIndexPath({3, 0})));
        QVERIFY(TestSupport::waitUntilStill(cell));
        TestSupport::doubleTap(cell);
        QTRY_VERIFY(qobject_cast<PVAPSetingVC*>(settings.stack.top()));
        QVERIFY(TestSupport::waitUntilStill(settings.stack.top()->view()));
        // A second scan would have reached the gateway's socket by now, and its answer the page.
        QVERIFY(TestSupport::runQueued());
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(gateway.scans.size(), 1);
        QCOMPARE(settings.stack.nav->viewControllers().size(), 3);
    }

    // Silence: after 5 s the gateway-missing message; an answer that comes later still opens the
    // gateway's page while the settings page is there, and does nothing once it has gone.
    void scanUnanswered() {
        Timer::setAnswerRate(Timer::rate()); // the scan's 5 s run out
        logInAs(QStringLiteral("42"));
        Gateway gateway;
        gateway.answers = 0;
        auto settings = std::make_unique<SettingsPage>();
        settings->tap(3, 0);
        QTRY_COMPARE(gateway.scans.size(), 1);
        QTRY_VERIFY(m_f->told(PVSettingTVC::kNoGateway));
        QCOMPARE(settings->stack.top(), settings->page.data());
        gateway.answerNow();
        QTRY_VERIFY(qobject_cast<PVAPSetingVC*>(settings->stack.top()));

        settings = std::make_unique<SettingsPage>();
        settings->tap(3, 0);
        QTRY_COMPARE(gateway.scans.size(), 2);
        settings->stack.nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!settings->page);
        QVERIFY(!PVSettingTVC::scanSocket()); // the scan went with the page
        gateway.answerNow();
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(settings->stack.nav->viewControllers().size(), 1);
    }

    // A scan port another program holds is no failure: the scan goes out from a port the system
    // picks, an answer to it opens the gateway's page, and silence ends in the 5 s message alone.
    void scanWithThePortTaken_data() {
        QTest::addColumn<int>("answers");
        QTest::newRow("answering") << 1;
        QTest::newRow("silent") << 0;
    }
    void scanWithThePortTaken() {
        QFETCH(int, answers);
        if (answers == 0) Timer::setAnswerRate(Timer::rate()); // the scan's 5 s run out
        logInAs(QStringLiteral("42"));
        Gateway gateway;
        gateway.answers = answers;
        QUdpSocket holder;
        QVERIFY(
            holder.bind(QHostAddress(EndpointTable::listenAddress()), 0, QAbstractSocket::DontShareAddress));
        EndpointTable::setPort(EndpointTable::Port::GatewayScanLocal, holder.localPort());
        SettingsPage settings;
        settings.tap(3, 0);
        QTRY_COMPARE(gateway.scans.size(), 1);
        QVERIFY(gateway.fromPorts.first() != holder.localPort());
        if (answers > 0)
            QTRY_VERIFY(qobject_cast<PVAPSetingVC*>(settings.stack.top()));
        else
            QTRY_VERIFY(m_f->told(PVSettingTVC::kNoGateway));
        QVERIFY(!m_f->told(PVSettingTVC::kConnectGatewayWifi));
    }

    // On mobile data nothing is sent; a scan started twice uses a fresh socket on the scan port each
    // time and starts its 5 s again.
    void scanNetworksAndRepeats() {
        Timer::setRate(10);
        Timer::setAnswerRate(10); // the scans' 5 s, and the time between the two, at one rate
        logInAs(QStringLiteral("42"));
        Gateway gateway;
        gateway.answers = 0;
        {
            QUdpSocket reserve;
            QVERIFY(reserve.bind(QHostAddress::LocalHost, 0));
            EndpointTable::setPort(EndpointTable::Port::GatewayScanLocal, reserve.localPort());
        }
        const quint16 scanPort = EndpointTable::port(EndpointTable::Port::GatewayScanLocal);
        SettingsPage settings;
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        const QUdpSocket* before = PVSettingTVC::scanSocket();
        settings.tap(3, 0);
        QCOMPARE(ProgressHUD::status(), PVSettingTVC::kNoGateway);
        QCOMPARE(PVSettingTVC::scanSocket(), before);

        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("home"));
        m_f->hud.statuses.clear();
        settings.tap(3, 0);
        const QPointer<QUdpSocket> first = PVSettingTVC::scanSocket();
        QVERIFY(first);
        // A good part of the first scan's 5 s later, the scan starts again: the length of the wait
        // is what is tested. The timer on the same clock is due before the scan's own, so it runs
        // first however late both are.
        bool toldBeforeTheSecond = true;
        QElapsedTimer sinceSecond;
        Timer::afterAnswerTime(2, settings.page, [&, table = settings.table()] {
            toldBeforeTheSecond = m_f->told(PVSettingTVC::kNoGateway);
            m_f->hud.statuses.clear();
            sinceSecond.start();
            tapRow(table, 0, 3); // the row the first tap brought into view
        });
        QTRY_VERIFY(sinceSecond.isValid());
        QVERIFY(!toldBeforeTheSecond);
        QTRY_COMPARE(gateway.scans.size(), 2);
        QVERIFY(!first); // replaced by a new one
        QVERIFY(PVSettingTVC::scanSocket());
        QCOMPARE(gateway.fromPorts, (QList<quint16>{scanPort, scanPort}));
        // Told only when the second scan's own 5 s are over (a timer never fires early; a busy
        // machine only makes it later), not 5 s after the first.
        QTRY_VERIFY(m_f->told(PVSettingTVC::kNoGateway));
        QVERIFY2(sinceSecond.elapsed() * Timer::answerRate() >= 4900,
                 qPrintable(QString::number(sinceSecond.elapsed())));
    }
};

NW_TEST(SettingTest)
#include "SettingTest.moc"
