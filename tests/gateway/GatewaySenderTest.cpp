#include "account/HudRecorder.h"
#include "gateway/GatewayAnswerReader.h"
#include "gateway/PVAPSetHelper.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "platform/foundation/ActRule.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"
#include "shell/PVAppDelegate.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The test runs the app's timers this much faster: 2 s of the app are 0.2 s.

// A timer never fires early; a little slack for the clocks' rounding.
constexpr qint64 kSlackMs = 5;

// The "Local" notifications posted while it lives, in order, with the real milliseconds since it
// was made.
class TimedLocalAnswers final : public QObject {
public:
    TimedLocalAnswers() {
        clock.start();
        NotificationCenter::defaultCenter()->addObserver(this, PVSHCommonMSg::kLocal,
                                                         [this](const Notification& n) {
                                                             posted << n.userInfo;
                                                             at << clock.elapsed();
                                                         });
    }
    QElapsedTimer clock;
    QList<QVariantMap> posted;
    QList<qint64> at;
};

// At least `seconds` of app time.
bool atLeast(qint64 ms, double seconds) {
    return ms >= Timer::answerMilliseconds(seconds) - kSlackMs;
}

void switchLampOn() {
    PVSHCommonMSg::share()->handleAllDevice(QStringLiteral("5"), QStringLiteral("2"));
}

// The sender's timers (the reply timer, a notice's) have all fired or stopped and what they
// queued ran: nothing of the command can still be posted.
bool senderSettled() {
    return TestSupport::waitForTimers(PVSHCommonMSg::share());
}
} // namespace

// A page that sends gateway commands, with a gate of its own or none.
class CommandingPage final : public ViewController {
    Q_OBJECT
};

// The sender on the home network against the gateway's command server: one connection per
// command to the stored address, the answer posted as "Local" once it is whole, the one reply
// timer and what ends it.
class GatewaySenderTest : public QObject {
    Q_OBJECT
    static constexpr double kRate = 10;
    static inline const QVariantMap kNoAPReply{{"MT", "NoAPReply"}};
    static inline const QByteArray kSwitchOn =
        R"({"MT":"HDD","UI":"00000000000000012301","DI":"5","HN":"2"})";
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(kRate);
        Timer::setAnswerRate(kRate); // the sender's waits are what these tests time
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("301"),
                                                        UserDefaultsKeys::ChooseRoomID);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("12"),
                                                        UserDefaultsKeys::ChooseRoomVID);
        PVAppDelegate::shared()->setServerOrWifi(QStringLiteral("wifi"));
        PVSHAPHelper::saveHost(QStringLiteral("127.0.0.1"));
        m_gateway = std::make_unique<GatewayCommandSim>();
        QVERIFY(m_gateway->listen());
        EndpointTable::setPort(EndpointTable::Port::GatewayCommand, m_gateway->port());
    }
    void cleanup() { m_gateway.reset(); }

    // Each answer is posted once, as the gateway sent it, and ends the wait.
    void answers_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QVariantMap>("posted");
        const QVariantMap da{{"DI", "5"}, {"DS", "2"}};
        QTest::newRow("200 with TT and DA")
            << GatewayAnswer::reply("HDD", "200", "开灯成功", da)
            << QVariantMap{{"MT", "HDD"}, {"RS", "200"}, {"TT", "开灯成功"}, {"DA", da}};
        QTest::newRow("201") << GatewayAnswer::reply("HDD", "201", "已添加")
                             << QVariantMap{{"MT", "HDD"}, {"RS", "201"}, {"TT", "已添加"}};
        QTest::newRow("300") << GatewayAnswer::reply("HDD", "300", "设备离线")
                             << QVariantMap{{"MT", "HDD"}, {"RS", "300"}, {"TT", "设备离线"}};
        QTest::newRow("600") << GatewayAnswer::reply("CNT", "600")
                             << QVariantMap{{"MT", "CNT"}, {"RS", "600"}};
        QTest::newRow("null TT") << GatewayAnswer::raw(R"({"MT":"HDD","RS":"200","TT":null})")
                                 << QVariantMap{
                                        {"MT", "HDD"}, {"RS", "200"}, {"TT", QVariant::fromValue(nullptr)}};
        QTest::newRow("late, below 2 s")
            << GatewayAnswer::reply("HDD", "200").late(1.5) << QVariantMap{{"MT", "HDD"}, {"RS", "200"}};
        QTest::newRow("in three pieces")
            << GatewayAnswer::reply("HDD", "200", "开灯成功", da).split(3, 0.5)
            << QVariantMap{{"MT", "HDD"}, {"RS", "200"}, {"TT", "开灯成功"}, {"DA", da}};
        // More after the answer: the first whole object is the answer.
        QTest::newRow("NUL-ended") << GatewayAnswer::reply("HDD", "200", "开灯成功").nulEnded()
                                   << QVariantMap{{"MT", "HDD"}, {"RS", "200"}, {"TT", "开灯成功"}};
        QTest::newRow("NUL-ended, in two pieces")
            << GatewayAnswer::reply("HDD", "200").nulEnded().split(2, 0.5)
            << QVariantMap{{"MT", "HDD"}, {"RS", "200"}};
        QTest::newRow("two merged") << GatewayAnswer::reply("HDD", "200", "开灯成功")
                                           .mergedWith(GatewayAnswer::reply("DSC", "200", {}, da))
                                    << QVariantMap{{"MT", "HDD"}, {"RS", "200"}, {"TT", "开灯成功"}};
    }
    void answers() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(QVariantMap, posted);
        // No wait runs out here: the answers come in real time, so that a busy machine cannot
        // make a late or split answer miss its wait.
        Timer::setAnswerRate(1);
        m_gateway->script().setAnswer("HDD", answer);
        m_gateway->script().setAnswer("CNT", answer);
        TimedLocalAnswers local;
        switchLampOn();
        QVERIFY(m_gateway->waitForCommands(1));
        QCOMPARE(m_gateway->commands(), QList<QByteArray>{kSwitchOn});
        QTRY_COMPARE(local.posted.size(), 1);
        QCOMPARE(local.posted.first(), posted);
        // The answer ended the wait, and the app closed the connection.
        QVERIFY(!PVAppDelegate::shared()->reSendMsgTimer());
        QTRY_COMPARE(m_gateway->openConnections(), 0);
        QVERIFY(senderSettled());
        QCOMPARE(local.posted.size(), 1);
    }

    // Without a whole answer in 2 s the pages hear NoAPReply, once; the connection goes with the
    // wait, so a late answer is not heard.
    void noAnswerInTime_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QString>("port"); // "refusing", "hanging" (its connects never complete) or ""
        QTest::addColumn<QList<QVariantMap>>("posted");
        const QList<QVariantMap> none{kNoAPReply};
        QTest::newRow("silent") << GatewayAnswer::silent() << "" << none;
        QTest::newRow("closed without answer") << GatewayAnswer::closed() << "" << none;
        QTest::newRow("never valid JSON") << GatewayAnswer::neverValid() << "" << none;
        QTest::newRow("valid JSON, no object") << GatewayAnswer::raw("[1,2]") << "" << none;
        QTest::newRow("connection refused") << GatewayAnswer() << "refusing" << none;
        QTest::newRow("a connect that hangs") << GatewayAnswer() << "hanging" << none;
        QTest::newRow("late, beyond 2 s") << GatewayAnswer::reply("HDD", "200").late(3) << "" << none;
        QTest::newRow("endless") << GatewayAnswer::endless("HDD") << "" << none;
    }
    void noAnswerInTime() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(QString, port);
        QFETCH(QList<QVariantMap>, posted);
        m_gateway->script().setAnswer("HDD", answer);
        if (port == QLatin1String("refusing")) QVERIFY(m_gateway->setRefusing(true));
        if (port == QLatin1String("hanging")) QVERIFY(m_gateway->setNeverAccepting());
        TimedLocalAnswers local;
        switchLampOn();
        QTRY_COMPARE(local.posted.size(), 1);
        QCOMPARE(local.posted.first(), kNoAPReply);
        QVERIFY(atLeast(local.at.first(), 2.0));
        QTRY_COMPARE(m_gateway->openConnections(), 0);
        QVERIFY(senderSettled());
        QCOMPARE(local.posted, posted);
    }

    // The link changes under a command's wait (the link choice found the gateway at home, or lost
    // it): a command that only reads, or one still kept pending for the MQTT link, goes again on
    // the new link and its answer ends the wait; one that changed something at the gateway, a
    // cancelled wait and another house's command do not go again. This fixture has no broker: a
    // command for it stays pending ("toBroker") until its wait runs out.
    void linkChangesUnderAWait_data() {
        QTest::addColumn<QString>("command"); // "CNT" or "HDD"
        QTest::addColumn<QString>("linkBefore");
        QTest::addColumn<QString>("change"); // "", "cancel", "house"
        QTest::addColumn<int>("sentAtHome");
        QTest::addColumn<QString>("toBroker"); // the "MT" kept for the broker once the link changed
        QTest::addColumn<QString>("posted");   // the one "MT" the pages hear
        QTest::newRow("a read kept for the broker") << "CNT"
                                                    << "server"
                                                    << "" << 1 << ""
                                                    << "CNT";
        QTest::newRow("a change kept for the broker") << "HDD"
                                                      << "server"
                                                      << "" << 1 << ""
                                                      << "HDD";
        QTest::newRow("a read sent at home") << "CNT"
                                             << "wifi"
                                             << "" << 1 << "CNT"
                                             << "NoAPReply";
        QTest::newRow("a change sent at home") << "HDD"
                                               << "wifi"
                                               << "" << 1 << ""
                                               << "NoAPReply";
        QTest::newRow("a cancelled read") << "CNT"
                                          << "server"
                                          << "cancel" << 0 << "CNT"
                                          << "NoAPReply";
        QTest::newRow("a read of the house before") << "CNT"
                                                    << "server"
                                                    << "house" << 0 << "CNT"
                                                    << "NoAPReply";
    }
    void linkChangesUnderAWait() {
        QFETCH(QString, command);
        QFETCH(QString, linkBefore);
        QFETCH(QString, change);
        QFETCH(int, sentAtHome);
        QFETCH(QString, toBroker);
        QFETCH(QString, posted);
        // A command sent at home goes unanswered until the link changes; then the gateway answers.
        m_gateway->script().setAnswer(command, GatewayAnswer::silent());
        PVAppDelegate* app = PVAppDelegate::shared();
        app->setServerOrWifi(linkBefore);
        TimedLocalAnswers local;
        if (command == QLatin1String("CNT"))
            PVSHCommonMSg::share()->getSmartHomeFirstPageData(QString(), QString());
        else
            switchLampOn();
        if (linkBefore == QLatin1String("wifi")) QVERIFY(m_gateway->waitForCommands(1));
        m_gateway->script().setAnswer(command, GatewayAnswer::reply(command, "200"));
        if (change == QLatin1String("cancel")) PVSHCommonMSg::share()->setRequestTimeOut(true);
        if (change == QLatin1String("house"))
            UserDefaults::standardUserDefaults()->setObject(QStringLiteral("302"),
                                                            UserDefaultsKeys::ChooseRoomID);
        bool told = false;
        NotificationCenter::defaultCenter()->addObserver(&local, NotificationNames::CurrentHouseChanged,
                                                         [&told](const Notification&) { told = true; });
        app->setServerOrWifi(linkBefore == QLatin1String("wifi") ? QStringLiteral("server")
                                                                 : QStringLiteral("wifi"));
        // Once the change is told (the sender heard it first), a command goes where the link is now.
        QTRY_VERIFY(told);
        QCOMPARE(QJsonDocument::fromJson(app->sendData().toUtf8()).object().value("MT").toString(), toBroker);
        QTRY_COMPARE(local.posted.size(), 1);
        QCOMPARE(local.posted.first().value("MT").toString(), posted);
        QVERIFY(senderSettled());
        QCOMPARE(local.posted.size(), 1);
        QCOMPARE(m_gateway->commands().size(), sentAtHome);
        // Nothing is left for the broker to send later.
        QCOMPARE(app->sendData(), QString());
    }

    // No gateway listens at the stored address at all.
    void noGatewayAtTheAddress() {
        m_gateway.reset();
        TimedLocalAnswers local;
        switchLampOn();
        QTRY_COMPARE(local.posted, QList<QVariantMap>{kNoAPReply});
    }

    // Without a network nothing is sent: the status message, and NoAPReply on the next turn.
    void noNetwork() {
        Window window;
        window.makeKeyAndVisible();
        PVAppDelegate::shared()->setNoNetWork(true);
        TimedLocalAnswers local;
        switchLampOn();
        QVERIFY(local.posted.isEmpty());
        QCOMPARE(ProgressHUD::status(), QStringLiteral("网络异常，请稍后再试"));
        QTRY_COMPARE(local.posted, QList<QVariantMap>{kNoAPReply});
        QVERIFY(senderSettled());
        QCOMPARE(local.posted.size(), 1);
        QCOMPARE(m_gateway->connectionsBeforeMarker(), 0);
    }

    // The second command replaces the first's connection and wait: one NoAPReply, 2 s after it.
    void secondCommandReplacesTheFirst() {
        m_gateway->script().setDefaultAnswer(GatewayAnswer::silent());
        TimedLocalAnswers local;
        switchLampOn();
        // The second command goes once the gateway has the first and part of the first wait has
        // passed, so that its wait is seen timed from its own send: a timer on the same clock as
        // that wait, due well before it ends, runs first however late both are.
        bool partOfTheWaitPassed = false;
        qint64 second = -1;
        bool firstWaitRanOn = false;
        const auto sendTheSecond = [&, &posted = local.posted, &clock = local.clock] {
            if (!partOfTheWaitPassed || m_gateway->commands().isEmpty() || second >= 0) return;
            firstWaitRanOn = posted.isEmpty();
            second = clock.elapsed();
            PVSHCommonMSg::share()->handleAllDevice(QStringLiteral("6"), QStringLiteral("1"));
        };
        connect(m_gateway.get(), &GatewayCommandSim::commandReceived, &local, sendTheSecond);
        Timer::afterAnswerTime(0.5, &local, [&] {
            partOfTheWaitPassed = true;
            sendTheSecond();
        });
        QTRY_VERIFY(second >= 0);
        QVERIFY(firstWaitRanOn);
        QVERIFY(m_gateway->waitForCommands(2));
        QTRY_COMPARE(m_gateway->openConnections(), 1);
        QTRY_COMPARE(local.posted, QList<QVariantMap>{kNoAPReply});
        QVERIFY(atLeast(local.at.first() - second, 2.0));
        // The second's connection lasted as long as its own wait.
        QTRY_COMPARE(m_gateway->openConnections(), 0);
        QVERIFY(senderSettled());
        QCOMPARE(local.posted.size(), 1);
    }

    // A command's connection goes when its wait ends, however the wait ends.
    void connectionClosesWithItsWait_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<QVariantMap>>("posted");
        QTest::newRow("its time runs out") << "time" << QList<QVariantMap>{kNoAPReply};
        // The answer to a cancelled wait is dropped, and ends the wait.
        QTest::newRow("cancelled, then answered") << "cancel" << QList<QVariantMap>{};
        QTest::newRow("the next command, without a network")
            << "no network" << QList<QVariantMap>{kNoAPReply};
        QTest::newRow("the next command, over the MQTT link") << "mqtt" << QList<QVariantMap>{kNoAPReply};
        QTest::newRow("given up for another house") << "house" << QList<QVariantMap>{};
    }
    void connectionClosesWithItsWait() {
        QFETCH(QString, end);
        QFETCH(QList<QVariantMap>, posted);
        // Real time: the wait is still on when the test ends it.
        Timer::setAnswerRate(1);
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        PVAppDelegate* app = PVAppDelegate::shared();
        codec->setServerTimeOut(0);
        m_gateway->script().setAnswer("HDD", end == QLatin1String("cancel")
                                                 ? GatewayAnswer::reply("HDD", "200").late(1)
                                                 : GatewayAnswer::silent());
        TimedLocalAnswers local;
        switchLampOn();
        if (end == QLatin1String("cancel")) codec->setRequestTimeOut(true);
        QVERIFY(m_gateway->waitForCommands(1));
        QVERIFY(local.posted.isEmpty());
        if (end == QLatin1String("no network")) {
            app->setNoNetWork(true);
            switchLampOn();
        } else if (end == QLatin1String("mqtt")) {
            app->setServerOrWifi(PVAppDelegate::kLinkServer);
            switchLampOn();
        } else if (end == QLatin1String("house")) {
            codec->stopReplyTimer(false);
        }
        QTRY_COMPARE(m_gateway->openConnections(), 0);
        QVERIFY(senderSettled());
        QCOMPARE(local.posted, posted);
    }

    // An answer that never ends is cut off once it is longer than any answer taken, while its
    // wait still runs; the wait then ends as if nothing had come.
    void endlessAnswerIsCutOff() {
        Timer::setAnswerRate(1);
        m_gateway->script().setAnswer("HDD", GatewayAnswer::endless("HDD"));
        LogCapture log;
        TimedLocalAnswers local;
        switchLampOn();
        QVERIFY(m_gateway->waitForCommands(1));
        QTRY_COMPARE(m_gateway->openConnections(), 0);
        QVERIFY(local.posted.isEmpty());
        QVERIFY(log.text().contains(QStringLiteral("gateway answer dropped: longer than %1 bytes")
                                        .arg(GatewayAnswerReader::kMaxBytes)));
        QTRY_COMPARE(local.posted, QList<QVariantMap>{kNoAPReply});
        QVERIFY(atLeast(local.at.first(), 2.0));
        QVERIFY(senderSettled());
        QCOMPARE(local.posted.size(), 1);
    }

    // "NTC" is posted and its text shown 1.5 s later; "ABS" only shown; without a text the busy
    // indicator goes.
    void notices_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<bool>("isPosted");
        QTest::newRow("NTC") << "NTC" << QVariant("网关已布防") << true;
        QTest::newRow("ABS") << "ABS" << QVariant("网关已撤防") << false;
        QTest::newRow("NTC without text") << "NTC" << QVariant() << true;
        QTest::newRow("ABS without text") << "ABS" << QVariant() << false;
    }
    void notices() {
        QFETCH(QString, type);
        QFETCH(QVariant, text);
        QFETCH(bool, isPosted);
        Window window;
        window.makeKeyAndVisible();
        m_gateway->script().setAnswer("HDD", GatewayAnswer::reply(type, "200", text));
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        TimedLocalAnswers local;
        HudRecorder hud; // what the indicator shows, also briefly
        switchLampOn();
        // The text shows (or the indicator goes) at least 1.5 s after the command reached the
        // gateway, which answered at once.
        QVERIFY(m_gateway->waitForCommands(1));
        const qint64 answered = hud.clock.elapsed();
        if (text.isValid()) {
            QTRY_VERIFY2(hud.statuses.contains(text.toString()), qPrintable(hud.statuses.join(u'|')));
            const HudRecorder::Shown shown = hud.find(text.toString());
            QCOMPARE(shown.image, QStringLiteral("public_showInfo"));
            QVERIFY(atLeast(shown.at - answered, 1.5));
        } else {
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QVERIFY(atLeast(hud.clock.elapsed() - answered, 1.5));
        }
        QCOMPARE(local.posted.size(), isPosted ? 1 : 0);
        if (isPosted) QCOMPARE(local.posted.first().value("MT").toString(), type);
    }

    // After the user cancelled the wait, a late answer reaches no page and starts nothing; the
    // next command clears the flag and its answer is posted.
    void cancelledWait() {
        m_gateway->script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200").late(1));
        TimedLocalAnswers local;
        switchLampOn();
        PVSHCommonMSg::share()->setRequestTimeOut(true);
        QVERIFY(m_gateway->waitForCommands(1));
        // The late answer stops the reply timer and is dropped: no answer, no NoAPReply.
        QVERIFY(senderSettled());
        QVERIFY(local.posted.isEmpty());

        m_gateway->script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200"));
        switchLampOn();
        QVERIFY(!PVSHCommonMSg::share()->getRequestTimeOut());
        QTRY_COMPARE(local.posted, (QList<QVariantMap>{{{"MT", "HDD"}, {"RS", "200"}}}));
    }

    // A wait the person cancelled and that no answer ends: the pages still hear its NoAPReply (to
    // stop waiting), as a cancel, whose failure path tells nothing; another wait's NoAPReply is a
    // failure as ever.
    void cancelledWaitEndsAsNoFailure() {
        m_gateway->script().setAnswer("HDD", GatewayAnswer::silent());
        QObject page;
        int heard = 0;
        NotificationCenter::defaultCenter()->addObserver(
            &page, PVSHCommonMSg::kLocal, [&heard](const Notification& n) {
                if (n.userInfo.value("MT").toString() != QLatin1String("NoAPReply")) return;
                ++heard;
                ProgressHUD::showError(QStringLiteral("网络异常，请稍后再试"));
            });
        HudRecorder hud;
        PVSHCommonMSg::showCommandWait();
        switchLampOn();
        QVERIFY(m_gateway->waitForCommands(1));
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_COMPARE(heard, 1);
        QVERIFY(senderSettled());
        QCOMPARE(hud.find(QStringLiteral("网络异常，请稍后再试")).kind, ProgressHUD::Kind::Hidden);

        switchLampOn();
        QTRY_COMPARE(heard, 2);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
    }

    // An answer reaches the log once, however many pieces it came in, with its passwords and
    // Wi-Fi key masked (the secret members the gateway registers with the log) and cut to its
    // first thousand characters.
    void answerLoggedOnce() {
        const QString longText(3000, u'长');
        const QVariantMap settings{{"PW", "gw-secret-1"},
                                   {"NP", "gw-secret-2"},
                                   {"WF", QVariantList{QVariantMap{{"KY", "gw-secret-3"}, {"SD", "home"}}}}};
        m_gateway->script().setAnswer("HDD",
                                      GatewayAnswer::reply("HDD", "200", longText, settings).split(4, 0.2));
        LogCapture log;
        TimedLocalAnswers local;
        switchLampOn();
        QTRY_COMPARE(local.posted.size(), 1);
        const QStringList logged = log.lines().filter(QStringLiteral("gateway answer: "));
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.first().contains(
            QStringLiteral("{\"DA\":{\"NP\":\"***\",\"PW\":\"***\",\"WF\":[{\"KY\":\"***\",\"SD\":"
                           "\"home\"}]},\"MT\":\"HDD\",\"RS\":\"200\",\"TT\":\"长长")));
        QVERIFY(logged.first().size() <= 1020);
        QVERIFY(!log.text().contains(QStringLiteral("gw-secret")));
    }

    // A command the table calls an act, sent from the page in front, goes out as that page's
    // begun act: sent while the page has none begun at its gate (or has no gate), it is logged as
    // an ungated act, on the codec's link and on the settings' channel alike. A read, and an act
    // begun at the gate, are not; the command goes out either way.
    void actsAreCheckedAgainstTheirPagesGate_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("gate"); // "none", "idle" or "begun"
        QTest::addColumn<bool>("logged");
        QTest::newRow("HDD, no gate") << "HDD"
                                      << "none" << true;
        QTest::newRow("HDD, no act begun") << "HDD"
                                           << "idle" << true;
        QTest::newRow("HDD, begun") << "HDD"
                                    << "begun" << false;
        QTest::newRow("CNT (a read), no gate") << "CNT"
                                               << "none" << false;
        QTest::newRow("MRC on the settings channel, no gate") << "MRC"
                                                              << "none" << true;
        QTest::newRow("MRC on the settings channel, begun") << "MRC"
                                                            << "begun" << false;
        QTest::newRow("GRC (a read) on the settings channel, no gate") << "GRC"
                                                                       << "none" << false;
    }
    void actsAreCheckedAgainstTheirPagesGate() {
        QFETCH(QString, command);
        QFETCH(QString, gate);
        QFETCH(bool, logged);
        m_gateway->script().setDefaultAnswer(GatewayAnswer::reply(command, "200"));
        Window window;
        auto* page = new CommandingPage;
        window.setRootViewController(page);
        window.makeKeyAndVisible();
        if (gate != QLatin1String("none")) {
            auto* pageGate = new ActGate(page, [](const ActGate::Settled& settled) { settled(true); });
            if (gate == QLatin1String("begun")) QVERIFY(pageGate->begin());
        }
        LogCapture log;
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        if (command == QLatin1String("HDD"))
            switchLampOn();
        else if (command == QLatin1String("CNT"))
            codec->getSmartHomeFirstPageData(QString(), QString());
        else
            PVAPSetHelper::installShared()->apsetRestart(command, QStringLiteral("888888"),
                                                         codec->getSHUserID(), QStringLiteral("127.0.0.1"));
        const QStringList warned = log.lines().filter(QString::fromLatin1(ActRule::kUngatedAct));
        QCOMPARE(warned, logged ? QStringList{QStringLiteral("%1 CommandingPage gateway %2")
                                                  .arg(QString::fromLatin1(ActRule::kUngatedAct), command)}
                                : QStringList());
        QVERIFY(m_gateway->waitForCommands(1));
        QCOMPARE(QJsonDocument::fromJson(m_gateway->commands().first()).object().value("MT").toString(),
                 command);
    }

    // A scene of an unknown type sends an empty text and still waits.
    void emptyCommandStillWaits() {
        TimedLocalAnswers local;
        PVSHCommonMSg::share()->deleteScene(QStringLiteral("9"), QStringLiteral("2"));
        QTRY_COMPARE(local.posted, QList<QVariantMap>{kNoAPReply});
        QCOMPARE(m_gateway->commands(), QList<QByteArray>{});
    }

private:
    std::unique_ptr<GatewayCommandSim> m_gateway;
};

NW_TEST(GatewaySenderTest)
#include "GatewaySenderTest.moc"
