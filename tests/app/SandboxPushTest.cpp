#include "LaunchFixture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/services/PushClient.h"
#include "platform/services/PushServiceLink.h"
#include "sim/push/PushServiceSim.h"
#include "support/TestSupport.h"

#include <QChildEvent>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>

using namespace LaunchTest;

namespace {
// Watches the top banners of a window: how many were made, how many were on screen at once at the
// most (from the moment one is added until it hides or goes), and the restackings of the window's
// child widgets.
class BannerWatch final : public QObject {
public:
    explicit BannerWatch(QWidget* window)
        : m_window(window) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (watched == m_window &&
                static_cast<QChildEvent*>(event)->child()->objectName() == QLatin1String("topBanner")) {
                ++made;
                m_shown.insert(static_cast<QChildEvent*>(event)->child());
                mostAtOnce = std::max(mostAtOnce, int(m_shown.size()));
            }
            break;
        case QEvent::ChildRemoved:
            if (watched == m_window) m_shown.remove(static_cast<QChildEvent*>(event)->child());
            break;
        case QEvent::Hide:
            m_shown.remove(watched);
            break;
        case QEvent::ZOrderChange:
            if (watched->parent() == m_window) ++restacked;
            break;
        default:
            break;
        }
        return false;
    }

    int made = 0;
    int mostAtOnce = 0;
    int restacked = 0;

private:
    QWidget* m_window;
    QSet<QObject*> m_shown;
};
} // namespace

// The sandbox's push service reaches the launched app as a real push: tools/push.sh's command
// over a socket, the service's line to the app's push client, the app's router.
class SandboxPushTest : public QObject {
    Q_OBJECT

    // Sends "push KIND" as tools/push.sh does; the service's one-line answer.
    QString pushCommand(const QString& kind) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_service->port());
        if (!socket.waitForConnected(5000)) return QStringLiteral("not connected");
        socket.write("push " + kind.toUtf8() + '\n');
        QSignalSpy answered(&socket, &QTcpSocket::readyRead);
        while (!socket.canReadLine())
            if (!answered.wait(5000)) return QStringLiteral("no answer");
        return QString::fromUtf8(socket.readLine().trimmed());
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_service = std::make_unique<PushServiceSim>();
        QVERIFY(m_service->listen());
        qputenv(PushServiceLink::EnvironmentVariable, m_service->address().toUtf8());
        m_delegate = launch();
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        QTRY_VERIFY(!m_delegate->launchImaView());
        QTRY_VERIFY(PushClient::shared()->canReceive());
        QTRY_COMPARE(m_service->listeners(), 1);
        m_home = selectedNav(m_delegate);
        QVERIFY(m_home);
    }
    void cleanup() {
        qunsetenv(PushServiceLink::EnvironmentVariable);
        m_service.reset();
    }

    // In front, each kind is counted and listed with its text; a device alarm shows the banner.
    void eachKindInFront_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("banner");
        QTest::newRow("notice") << "notice"
                                << "0" << false;
        QTest::newRow("poll") << "poll"
                              << "1" << false;
        QTest::newRow("repair") << "repair"
                                << "2" << false;
        QTest::newRow("complaint") << "complaint"
                                   << "3" << false;
        QTest::newRow("feedback") << "feedback"
                                  << "4" << false;
        QTest::newRow("system") << "system"
                                << "8" << false;
        QTest::newRow("alarm") << "alarm"
                               << "9" << true;
        QTest::newRow("mall") << "mall"
                              << "10" << false;
    }
    void eachKindInFront() {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(bool, banner);
        QCOMPARE(pushCommand(kind), QStringLiteral("pushed %1 to 1 app(s)").arg(kind));
        QTRY_COMPARE(PushClient::shared()->presentationAnswers().size(), 1);
        const QString alert = PushServiceSim::demoMessage(kind)
                                  ->value(QStringLiteral("aps"))
                                  .toMap()
                                  .value(QStringLiteral("alert"))
                                  .toString();
        QVERIFY(!alert.isEmpty());
        QCOMPARE(PropertyList::readFile(AppDelegate::messageListFilePath()).toList(),
                 (QVariantList{QVariantMap{{"msg", alert}, {"type", type}}}));
        QCOMPARE(defaultsText(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("1"));
        QCOMPARE(m_delegate->window()->findChildren<QWidget*>("topBanner").size(), banner ? 1 : 0);
    }

    // In the background the message counts as tapped there: its page opens on the selected tab.
    void tappedInTheBackgroundOpensItsPage_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("page");
        QTest::newRow("notice") << "notice"
                                << "list 0";
        QTest::newRow("repair") << "repair"
                                << "PVRepairVC";
        QTest::newRow("alarm") << "alarm"
                               << "list 2";
        QTest::newRow("mall") << "mall"
                              << "LSMyMessageViewController";
    }
    void tappedInTheBackgroundOpensItsPage() {
        QFETCH(QString, kind);
        QFETCH(QString, page);
        UIApplication::shared()->transitionTo(UIApplication::State::Background);
        QCOMPARE(pushCommand(kind), QStringLiteral("pushed %1 to 1 app(s)").arg(kind));
        QTRY_COMPARE(PushClient::shared()->responseCompletions(), 1);
        QTRY_COMPARE(m_home->viewControllers().size(), 2);
        QCOMPARE(describePage(m_home->topViewController()), page);
    }

    // A kind the service does not know is refused by name and reaches no app.
    void unknownKindIsRefused() {
        const QString answer = pushCommand(QStringLiteral("parcel"));
        QVERIFY2(answer.startsWith(QStringLiteral("unknown kind parcel; kinds: notice poll repair")),
                 qPrintable(answer));
        // The service answers only after it handled the line: a refused kind sent nothing.
        QCOMPARE(pushCommand(QStringLiteral("system")), QStringLiteral("pushed system to 1 app(s)"));
        QTRY_COMPARE(PushClient::shared()->presentationAnswers().size(), 1);
        QCOMPARE(PushClient::shared()->handledRemoteNotifications().size(), 1);
        QCOMPARE(PushClient::shared()->handledRemoteNotifications().first().value("type"), QVariant("8"));
    }

    // A flood of alarms in front shows one banner at a time, whose text each alarm takes: there is
    // no banner per alarm, and the window's children are restacked a few times per banner shown,
    // not once more for every banner still there at each alarm (a cost that grew with the square
    // of the alarms and held the main thread for as long). How many banners come and go in turn
    // depends on how fast the machine handles the flood; never more than one is on screen.
    void alarmFloodShowsOneBannerAtATime() {
        constexpr int kAlarms = 200;
        Window* window = m_delegate->window();
        BannerWatch watched(window);
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_service->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(QByteArray("push alarm\n").repeated(kAlarms));
        QTRY_COMPARE_WITH_TIMEOUT(PushClient::shared()->presentationAnswers().size(), kAlarms, 30000);
        // The last of them reach the file within the list's save interval.
        QTRY_COMPARE(PropertyList::readFile(AppDelegate::messageListFilePath()).toList().size(), kAlarms);
        QVERIFY(watched.made >= 1);
        QCOMPARE(watched.mostAtOnce, 1);
        QVERIFY2(
            watched.restacked <= 2 * watched.made,
            qPrintable(
                QStringLiteral("%1 restackings for %2 banners").arg(watched.restacked).arg(watched.made)));
        for (const QLabel* label : window->findChildren<QLabel*>(QStringLiteral("topBannerLabel")))
            QCOMPARE(label->text(), QStringLiteral("门磁报警：入户门被打开"));
    }

    // Only a service on loopback is used.
    void serviceOffLoopbackIsNotUsed() {
        qputenv(PushServiceLink::EnvironmentVariable, "192.0.2.1:4000");
        PushServiceLink link;
        QTest::ignoreMessage(
            QtInfoMsg, "push service: NESTWICK_PUSH names no service on loopback; no push messages arrive");
        QVERIFY(!link.open());
        QVERIFY(!link.isConnected());
    }

private:
    std::unique_ptr<PushServiceSim> m_service;
    AppDelegate* m_delegate = nullptr;
    MLNavigationController* m_home = nullptr;
};

NW_TEST(SandboxPushTest)
#include "SandboxPushTest.moc"
