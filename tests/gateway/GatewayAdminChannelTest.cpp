#include "GatewaySettingsFixture.h"
#include "gateway/GatewayAnswerReader.h"
#include "gateway/GatewayCodec.h"
#include "gateway/PVAPSetHelper.h"
#include "gateway/PVSHAPHelper.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "shell/PVAppDelegate.h"
#include "support/LogCapture.h"

#include <QTcpSocket>

using namespace GatewaySettingsTest;

namespace {
const QString kWanStatic = QStringLiteral(
    "WS\":[{\"DN\":\"8.8.8.8\",\"GW\":\"10.0.0.1\",\"IP\":\"10.0.0.9\",\"MK\":\"255.0.0.0\",\"PT\":\"ST\"}]");

void sendLogin(const QString& password = kPassword, const QString& address = QStringLiteral("127.0.0.1")) {
    PVAPSetHelper* channel =
        PVAPSetHelper::shared() ? PVAPSetHelper::shared() : PVAPSetHelper::installShared();
    channel->apsetRestart(PVAPSetHelper::kLogin, password, kSettingsHouseKey, address);
}
} // namespace

// The gateway's administration channel: its message texts and fragments, and what it shows and
// posts for each way the gateway answers or does not.
class GatewayAdminChannelTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<GatewayFixture> m_f;

private Q_SLOTS:
    void init() { m_f = std::make_unique<GatewayFixture>(); }
    void cleanup() { m_f.reset(); }

    // GRC with an empty password, and typed text written as JSON strings, byte for byte on the
    // wire.
    void loginTexts_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("empty") << ""
                               << QByteArray("{\"MT\":\"GRC\",\"PW\":\"\",\"UI\":\"00000000000000012101\"}");
        QTest::newRow("typed")
            << "88 8\"\\x"
            << QByteArray("{\"MT\":\"GRC\",\"PW\":\"88 8\\\"\\\\x\",\"UI\":\"00000000000000012101\"}");
        QTest::newRow("chinese") << "网关"
                                 << QByteArray(
                                        "{\"MT\":\"GRC\",\"PW\":\"网关\",\"UI\":\"00000000000000012101\"}");
    }
    void loginTexts() {
        QFETCH(QString, password);
        QFETCH(QByteArray, sent);
        sendLogin(password);
        QVERIFY(m_f->gateway.waitForCommands(1));
        QCOMPARE(m_f->gateway.commands().first(), sent);
    }

    // The fragments: members in their fixed order whatever the order of the settings (a QVariantMap
    // is sorted, so "DN" before "PT" only by the builder), a missing value as "", another WAN type
    // none at all.
    void fragments() {
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        QCOMPARE(codec->setAPGetWanData({{"PT", "ST"},
                                         {"MK", "255.0.0.0"},
                                         {"IP", "10.0.0.9"},
                                         {"GW", "10.0.0.1"},
                                         {"DN", "8.8.8.8"}}),
                 kWanStatic);
        QCOMPARE(codec->setAPGetWanData({{"PW", "p\"w"}, {"UN", "dial"}, {"PT", "PP"}, {"IP", "dropped"}}),
                 QStringLiteral("WS\":[{\"UN\":\"dial\",\"PW\":\"p\\\"w\",\"PT\":\"PP\"}]"));
        QCOMPARE(codec->setAPGetWanData({{"PT", "DH"}, {"IP", "dropped"}}),
                 QStringLiteral("WS\":[{\"PT\":\"DH\"}]"));
        QVERIFY(codec->setAPGetWanData({{"PT", "L2TP"}}).isEmpty());
        QVERIFY(codec->setAPGetWanData({}).isEmpty());
        QCOMPARE(codec->setAPGetLanData({{"MK", "255.255.255.0"}, {"IP", "192.168.10.1"}}),
                 QStringLiteral("LS\":[{\"IP\":\"192.168.10.1\",\"MK\":\"255.255.255.0\"}]"));
        QCOMPARE(codec->setAPGetWLanData({{"SD", "家 1"}, {"KY", QVariant::fromValue(nullptr)}}),
                 QStringLiteral("WF\":[{\"KY\":\"\",\"SD\":\"家 1\"}]"));
        Clock::setNow(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
        QCOMPARE(codec->setApGetTime(), QStringLiteral("DT\":[{\"DT\":\"2026-03-07\",\"TM\":\"09:05:03\"}]"));
    }

    // MRC for each WAN type, with the date at a set clock, byte for byte.
    void settingsText_data() {
        QTest::addColumn<QVariantMap>("wan");
        QTest::addColumn<QString>("members");
        QTest::newRow("static") << QVariantMap{{"DN", "8.8.8.8"},
                                               {"GW", "10.0.0.1"},
                                               {"IP", "10.0.0.9"},
                                               {"MK", "255.0.0.0"},
                                               {"PT", "ST"}}
                                << "[{\"DN\":\"8.8.8.8\",\"GW\":\"10.0.0.1\",\"IP\":\"10.0.0.9\",\"MK\":"
                                   "\"255.0.0.0\",\"PT\":\"ST\"}]";
        QTest::newRow("dial-up") << QVariantMap{{"UN", "u"}, {"PW", "p"}, {"PT", "PP"}}
                                 << "[{\"UN\":\"u\",\"PW\":\"p\",\"PT\":\"PP\"}]";
        QTest::newRow("dhcp") << QVariantMap{{"PT", "DH"}} << "[{\"PT\":\"DH\"}]";
    }
    void settingsText() {
        QFETCH(QVariantMap, wan);
        QFETCH(QString, members);
        Clock::setNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        PVAPSetHelper::installShared()->apsetNetWork(
            kSettingsHouseKey, kPassword, codec->setAPGetWanData(wan),
            codec->setAPGetLanData({{"IP", "1.2.3.4"}, {"MK", "m"}}),
            codec->setAPGetWLanData({{"KY", "12345678"}, {"SD", "Home"}}), QStringLiteral("999999"),
            codec->setApGetTime(), QStringLiteral("127.0.0.1"));
        QVERIFY(m_f->gateway.waitForCommands(1));
        const QString expected =
            QStringLiteral("{\"MT\":\"MRC\",\"UI\":\"00000000000000012101\",\"PW\":\"888888\",\"WS\":") +
            members +
            QStringLiteral(
                ",\"LS\":[{\"IP\":\"1.2.3.4\",\"MK\":\"m\"}],\"WF\":[{\"KY\":\"12345678\",\"SD\":\"Home\"}],"
                "\"NP\":\"999999\",\"DT\":[{\"DT\":\"2026-12-31\",\"TM\":\"23:59:58\"}]}");
        QCOMPARE(QString::fromUtf8(m_f->gateway.commands().first()), expected);
    }

    // Settings of another WAN type cannot go back to the gateway: nothing is sent, and the busy
    // indicator ends with the network message.
    void settingsWithoutWan() {
        PVAPSetHelper::installShared()->apsetNetWork(
            kSettingsHouseKey, kPassword, {}, QStringLiteral("LS\":[{}]"), QStringLiteral("WF\":[{}]"),
            kPassword, PVSHCommonMSg::share()->setApGetTime(), QStringLiteral("127.0.0.1"));
        QTRY_VERIFY(m_f->told(AppHTTPClient::kFailureText));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        QCOMPARE(m_f->gateway.connectionsBeforeMarker(), 0);
    }

    // The answer table: what is shown, and whether "Local" carries the whole answer.
    void answers_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<int>("look"); // ProgressHUD::Kind after the answer
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("posted");
        using Kind = ProgressHUD::Kind;
        QTest::newRow("200 without text")
            << GatewayAnswer::reply("RBT", "200") << int(Kind::Hidden) << "" << true;
        QTest::newRow("200 with empty text")
            << GatewayAnswer::reply("RBT", "200", "") << int(Kind::Hidden) << "" << true;
        QTest::newRow("201 without text")
            << GatewayAnswer::reply("RBT", "201") << int(Kind::Hidden) << "" << false;
        QTest::newRow("300 without text")
            << GatewayAnswer::reply("RBT", "300") << int(Kind::Hidden) << "" << false;
        QTest::newRow("201 with text")
            << GatewayAnswer::reply("RBT", "201", "重启中") << int(Kind::Success) << "重启中" << true;
        QTest::newRow("200 with text")
            << GatewayAnswer::reply("RBT", "200", "重启中") << int(Kind::Error) << "重启中" << false;
        QTest::newRow("300 with text")
            << GatewayAnswer::reply("RBT", "300", "密码错误") << int(Kind::Error) << "密码错误" << false;
        QTest::newRow("split in three") << GatewayAnswer::reply("RBT", "201", "重启中").split(3, 0.2)
                                        << int(Kind::Success) << "重启中" << true;
        QTest::newRow("no object") << GatewayAnswer::raw("[\"RS\",\"200\"]") << int(Kind::Hidden) << ""
                                   << false;
    }
    void answers() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(int, look);
        QFETCH(QString, shown);
        QFETCH(bool, posted);
        m_f->gateway.script().setAnswer(QStringLiteral("RBT"), answer);
        LocalAnswers local;
        PVSHAPHelper::saveAPConnectStatus(true);
        QVERIFY(PVSHAPHelper::getApConnectStatus());
        PVAPSetHelper::installShared()->apsetRestart(PVAPSetHelper::kReboot, kPassword, kSettingsHouseKey,
                                                     QStringLiteral("127.0.0.1"));
        QTRY_VERIFY(ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        // The channel, closed, stores "not connected".
        QTRY_VERIFY(!PVSHAPHelper::getApConnectStatus());
        // The text's second ends, and the message has ended on both sides: no second posting.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(m_f->messageEnded());
        // The busy indicator, then the answer's text, if any.
        const QList<HudRecorder::Shown> seen = m_f->hud->shown;
        QCOMPARE(seen.size(), shown.isEmpty() ? 1 : 2);
        QCOMPARE(int(seen.last().kind), shown.isEmpty() ? int(ProgressHUD::Kind::Busy) : look);
        QCOMPARE(seen.last().status, shown.isEmpty() ? QStringLiteral("请稍后...") : shown);
        QCOMPARE(local.posted.size(), posted ? 1 : 0);
        if (posted) QCOMPARE(local.posted.first(), GatewayCodec::decode(answer.bytes).value());
        QVERIFY(!m_f->told(AppHTTPClient::kFailureText));
    }

    // Every end before a whole answer tells the network message in the error look, the 5 s counted
    // from the send; an answer the gateway closes before it makes JSON only ends the busy indicator.
    void failures_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("told");
        QTest::newRow("refused") << "refused" << true;
        QTest::newRow("closed unanswered") << "closed" << true;
        QTest::newRow("silent past 5 s") << "silent" << true;
        QTest::newRow("a connect that hangs past 5 s") << "hanging" << true;
        QTest::newRow("answer after 5 s") << "late" << true;
        QTest::newRow("no address") << "no address" << true;
        QTest::newRow("part of an answer, then closed") << "garbage" << false;
    }
    void failures() {
        QFETCH(QString, how);
        QFETCH(bool, told);
        Timer::setAnswerRate(GatewayFixture::kRate); // the 5 s wait in 0.1 s
        QString address = QStringLiteral("127.0.0.1");
        if (how == QLatin1String("refused")) QVERIFY(m_f->gateway.setRefusing(true));
        if (how == QLatin1String("hanging")) QVERIFY(m_f->gateway.setNeverAccepting());
        if (how == QLatin1String("closed"))
            m_f->gateway.script().setAnswer(QStringLiteral("RBT"), GatewayAnswer::closed());
        if (how == QLatin1String("silent"))
            m_f->gateway.script().setAnswer(QStringLiteral("RBT"), GatewayAnswer::silent());
        if (how == QLatin1String("late"))
            m_f->gateway.script().setAnswer(QStringLiteral("RBT"),
                                            GatewayAnswer::reply("RBT", "200").late(5.5));
        if (how == QLatin1String("no address")) address.clear();
        if (how == QLatin1String("garbage"))
            m_f->gateway.script().setAnswer(QStringLiteral("RBT"),
                                            GatewayAnswer::neverValid().split(2, 0.5).thenClosed());
        LocalAnswers local;
        PVAPSetHelper* helper = PVAPSetHelper::installShared();
        helper->apsetRestart(PVAPSetHelper::kReboot, kPassword, kSettingsHouseKey, address);
        // What the busy indicator is each time the channel has read a part of the answer (its
        // connection's handler runs before this one).
        QList<ProgressHUD::Kind> kindsAtRead;
        if (how == QLatin1String("garbage")) {
            // The gateway's close ends the wait, however slowly the machine runs: the wait's 5 s
            // (0.1 s at this rate) stand still, as they would outlast the answer's parts.
            int paused = 0;
            for (QTimer* wait : helper->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
                if (wait->isActive()) {
                    Timer::pauseTimer(wait);
                    ++paused;
                }
            QCOMPARE(paused, 1);
            QTcpSocket* socket = PVAPSetHelper::connection()->findChild<QTcpSocket*>();
            QVERIFY(socket);
            connect(socket, &QTcpSocket::readyRead, this,
                    [&kindsAtRead] { kindsAtRead << ProgressHUD::kind(); });
        }
        if (told) {
            QTRY_VERIFY(m_f->told(AppHTTPClient::kFailureText));
            QCOMPARE(m_f->shown(AppHTTPClient::kFailureText).kind, ProgressHUD::Kind::Error);
        }
        QVERIFY(m_f->messageEnded());
        if (how == QLatin1String("garbage")) {
            QVERIFY(!kindsAtRead.isEmpty());
            QCOMPARE(kindsAtRead.first(), ProgressHUD::Kind::Busy); // still collecting
        }
        QCOMPARE(local.posted.size(), 0);
        QCOMPARE(m_f->told(AppHTTPClient::kFailureText), told);
        if (!told) QVERIFY(!ProgressHUD::isVisible());
    }

    // An answer that never ends is cut off once it is longer than any answer taken, well before
    // the 5 s are up: its connection closes and the busy indicator ends, as for any answer that
    // makes no object.
    void endlessAnswerIsCutOff() {
        Timer::setAnswerRate(1);
        m_f->gateway.script().setAnswer(QStringLiteral("RBT"), GatewayAnswer::endless("RBT"));
        LogCapture log;
        LocalAnswers local;
        PVAPSetHelper::installShared()->apsetRestart(PVAPSetHelper::kReboot, kPassword, kSettingsHouseKey,
                                                     QStringLiteral("127.0.0.1"));
        QVERIFY(m_f->gateway.waitForCommands(1));
        QTRY_COMPARE(m_f->gateway.openConnections(), 0);
        QVERIFY(log.text().contains(
            QStringLiteral("gateway settings: the answer is refused: longer than %1 bytes")
                .arg(GatewayAnswerReader::kMaxBytes)));
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(m_f->messageEnded());
        QCOMPARE(local.posted.size(), 0);
        QVERIFY(!m_f->told(AppHTTPClient::kFailureText));
    }

    // Cancelling the busy indicator ends the message it was shown for, and only that: the
    // message's connection closes and its answer is neither shown nor posted, while a command of
    // the codec that waits at the same time still takes its answer to the pages.
    void cancelEndsItsOwnMessageOnly() {
        Timer::setAnswerRate(1); // real time: both waits are still on when the person cancels
        PVAppDelegate::shared()->setServerOrWifi(QStringLiteral("wifi"));
        PVSHAPHelper::saveHost(QStringLiteral("127.0.0.1"));
        m_f->gateway.script().setAnswer(QStringLiteral("HDD"), GatewayAnswer::reply("HDD", "200").late(1));
        m_f->gateway.script().setAnswer(QStringLiteral("RBT"),
                                        GatewayAnswer::reply("RBT", "201", "重启中").late(0.5));
        LocalAnswers local;
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        codec->handleAllDevice(QStringLiteral("5"), QStringLiteral("1"));
        QVERIFY(m_f->gateway.waitForCommands(1));
        PVAPSetHelper* channel = PVAPSetHelper::installShared();
        channel->apsetRestart(PVAPSetHelper::kReboot, kPassword, kSettingsHouseKey,
                              QStringLiteral("127.0.0.1"));
        QVERIFY(m_f->gateway.waitForCommands(2));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(!channel->isWaiting());
        QVERIFY(codec->isWaiting());
        QVERIFY(!codec->getRequestTimeOut());
        // The codec's answer comes after the one the channel no longer waits for would have.
        QTRY_COMPARE(local.posted.size(), 1);
        QCOMPARE(local.posted.first(), (QVariantMap{{"MT", "HDD"}, {"RS", "200"}}));
        QVERIFY(m_f->messageEnded());
        QCOMPARE(local.posted.size(), 1);
        QVERIFY(!m_f->told(QStringLiteral("重启中")));
        QVERIFY(!m_f->told(AppHTTPClient::kFailureText));
        QVERIFY(!ProgressHUD::isVisible());
    }

    // A message cancelled before its failure is told tells none: a connect that cannot start, an
    // unreachable gateway.
    void cancelledFailureIsNotTold_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("no address") << "";
        QTest::newRow("refused") << "127.0.0.1";
    }
    void cancelledFailureIsNotTold() {
        QFETCH(QString, address);
        QVERIFY(m_f->gateway.setRefusing(true));
        PVAPSetHelper* channel = PVAPSetHelper::installShared();
        channel->apsetRestart(PVAPSetHelper::kReboot, kPassword, kSettingsHouseKey, address);
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(m_f->messageEnded());
        QVERIFY(TestSupport::runQueued());
        QVERIFY(!m_f->told(AppHTTPClient::kFailureText));
        QVERIFY(!ProgressHUD::isVisible());
    }

    // Two messages in quick succession: the first connection goes, and only the second answer
    // can arrive.
    void secondMessageReplacesFirst() {
        int count = 0;
        m_f->gateway.script().setResponder([&count](const QVariantMap&) {
            ++count;
            return std::optional<GatewayAnswer>(count == 1
                                                    ? GatewayAnswer::reply("RBT", "201", "一").late(0.3)
                                                    : GatewayAnswer::reply("RBT", "201", "二"));
        });
        LocalAnswers local;
        PVAPSetHelper* channel = PVAPSetHelper::installShared();
        channel->apsetRestart(PVAPSetHelper::kReboot, kPassword, kSettingsHouseKey,
                              QStringLiteral("127.0.0.1"));
        QVERIFY(m_f->gateway.waitForCommands(1));
        channel->apsetRestart(PVAPSetHelper::kReboot, kPassword, kSettingsHouseKey,
                              QStringLiteral("127.0.0.1"));
        QTRY_COMPARE(local.posted.size(), 1);
        QVERIFY(m_f->messageEnded());
        QCOMPARE(local.posted.size(), 1);
        QCOMPARE(local.posted.first().value("TT").toString(), QStringLiteral("二"));
        QVERIFY(!m_f->told(QStringLiteral("一")));
        QVERIFY(!m_f->told(AppHTTPClient::kFailureText));
    }
};

NW_TEST(GatewayAdminChannelTest)
#include "GatewayAdminChannelTest.moc"
