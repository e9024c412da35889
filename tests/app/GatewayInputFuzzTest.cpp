#include "LaunchFixture.h"
#include "gateway/PVAPTypeTester.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Timer.h"
#include "sim/gateway/GatewayScript.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/pages/SmartHomePageFixture.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

using namespace LaunchTest;

namespace {
using SmartHomePageTest::kHouseKey;

const QHostAddress kGatewayAddress(QHostAddress::LocalHost);

// What the gateway sends that the app reads: answers, messages, broadcasts, discovery answers.
QList<QByteArray> validInputs() {
    const QVariantMap house{{"UI", kHouseKey}, {"DI", "5"}, {"CT", "3"}, {"DS", "2"}};
    return {
        GatewayUdpSim::message("DSC", "200", {}, house),
        GatewayUdpSim::message("CRE", "200", {}, house),
        GatewayUdpSim::message("NTC", "200", "网关已布防", {{"UI", kHouseKey}}),
        GatewayUdpSim::message("ABS", "200", "网关已撤防", {{"UI", kHouseKey}}),
        GatewayUdpSim::alarm("BCM", kHouseKey, "2024-06-01 08:30:00", "a===b===17===Smoke===6===30",
                             "烟感报警"),
        GatewayUdpSim::alarm("BJM", kHouseKey, "2024-06-01 08:31:00", "a===b===18===Door===5===0",
                             "门磁报警"),
        GatewayUdpSim::message("SCN", "200", {}, {{"UI", kHouseKey}, {"MC", "5CCF7F0A0001"}, {"ID", "88"}}),
        GatewayUdpSim::message("HDD", "200", "开灯成功", {{"DI", "5"}})};
}

// A JSON value of any type, deep or long at times.
QJsonValue randomValue(QRandomGenerator& random, int depth = 0) {
    switch (random.bounded(depth > 3 ? 6 : 8)) {
    case 0:
        return QJsonValue::Null;
    case 1:
        return random.bounded(2) == 1;
    case 2:
        return double(qint64(random.generate64())) / (random.bounded(2) ? 1.0 : 1e-300);
    case 3:
        return QString(int(random.bounded(200000)), QChar(u'报'));
    case 4:
        return QStringLiteral("===").repeated(int(random.bounded(12)));
    case 5:
        return QString::number(random.bounded(1000));
    case 6:
        return QJsonArray{randomValue(random, depth + 1), randomValue(random, depth + 1)};
    default:
        return QJsonObject{{QStringLiteral("UI"), randomValue(random, depth + 1)},
                           {QStringLiteral("DT"), randomValue(random, depth + 1)}};
    }
}

// A valid input changed: cut, bytes flipped or inserted (bad UTF-8 among them), a member given a
// value of another type, wrapped in deep nesting, or a huge text.
QByteArray mutated(QRandomGenerator& random, QByteArray input) {
    switch (random.bounded(7)) {
    case 0:
        input.truncate(qsizetype(random.bounded(quint32(input.size()))));
        break;
    case 1:
        for (quint32 i = random.bounded(1, 5); i > 0; --i)
            input[qsizetype(random.bounded(quint32(input.size())))] ^= char(1 << random.bounded(8));
        break;
    case 2: {
        static const QList<QByteArray> bad = {"\xff",    "\xc3\x28",         "\xed\xa0\x80",
                                              "\\ud800", "\xf4\x90\x80\x80", "\0"};
        input.insert(qsizetype(random.bounded(quint32(input.size()))), bad.at(random.bounded(bad.size())));
        break;
    }
    case 3: {
        QJsonObject object = QJsonDocument::fromJson(input).object();
        const QStringList keys = object.keys();
        const QString key = keys.at(random.bounded(keys.size()));
        if (key == QLatin1String("DA") && object.value(key).isObject() && random.bounded(2)) {
            QJsonObject details = object.value(key).toObject();
            const QStringList inner = details.keys();
            details.insert(inner.at(random.bounded(inner.size())), randomValue(random));
            object.insert(key, details);
        } else {
            object.insert(key, randomValue(random));
        }
        input = QJsonDocument(object).toJson(QJsonDocument::Compact);
        break;
    }
    case 4: {
        const int depth = int(random.bounded(1, 3000));
        input = QByteArray(depth, '[') + input + QByteArray(random.bounded(2) ? depth : depth / 2, ']');
        break;
    }
    case 5:
        input =
            QJsonDocument(QJsonArray{QJsonDocument::fromJson(input).object()}).toJson(QJsonDocument::Compact);
        break;
    default:
        input.append(QByteArray(int(random.bounded(300000)), 'x'));
        break;
    }
    return input;
}

QByteArray randomBytes(QRandomGenerator& random) {
    QByteArray bytes(int(random.bounded(64)), Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    // Now and then the words the probe looks for, so its decoding is reached too.
    if (random.bounded(2)) bytes.insert(qsizetype(random.bounded(quint32(bytes.size() + 1))), "MC SCN");
    return bytes;
}

int storedAlarms() {
    return int(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 1000000).size());
}

// Everything the readers may leave behind, to compare before and after one input.
struct Trace {
    int local = 0;
    int mqtt = 0;
    int scrolls = 0;
    int alarms = 0;
    QString unread;
    QString host;
    QString mode;
    bool operator==(const Trace&) const = default;
};

// The readers of what the gateway sends, under random input: the sender's accumulation of an
// answer, the MQTT message handler, the broadcast handler and the probe's answer handler get
// random bytes and valid inputs mutated (cut, bytes flipped, bad UTF-8, values of other types,
// deep nesting, huge texts). Nothing crashes; input that does not start with a whole JSON object
// posts, stores and changes nothing; valid answers split anywhere, alone or followed by a NUL byte
// or the next answer, are posted once, and valid alarms among the noise are still stored and
// counted. The seed is printed; NESTWICK_FUZZ_SEED replays it.
class GatewayInputFuzzTest : public QObject {
    Q_OBJECT
    static constexpr int kRounds = 2000;
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // At the real rate no probe runs out while its input is read.
        Timer::setRate(1);
        storeUser();
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("0"), UserDefaultsKeys::UnReadMsgNum);
    }

    void randomInputChangesNothing() {
        bool seeded = false;
        const quint32 seed = qEnvironmentVariable("NESTWICK_FUZZ_SEED").toUInt(&seeded);
        const quint32 used = seeded ? seed : QRandomGenerator::system()->generate();
        qInfo("GatewayInputFuzzTest seed: %u (NESTWICK_FUZZ_SEED=%u replays it)", used, used);
        QRandomGenerator random(used);
        // The readers log what they drop, garbage included: not shown while the inputs run.
        const QtMessageHandler shown =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const auto restore = qScopeGuard([shown] { qInstallMessageHandler(shown); });

        AppDelegate* app = AppDelegate::shared();
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        PVAPTypeTester* tester = PVAPTypeTester::sharedInstance();
        Trace trace;
        NotificationCenter* centre = NotificationCenter::defaultCenter();
        centre->addObserver(this, PVSHCommonMSg::kLocal, [&](const Notification&) { ++trace.local; });
        centre->addObserver(this, PVSHCommonMSg::kMQTT, [&](const Notification&) { ++trace.mqtt; });
        centre->addObserver(this, QStringLiteral("SCROLLDISPLAY"),
                            [&](const Notification&) { ++trace.scrolls; });
        auto now = [&] {
            QCoreApplication::processEvents(); // the sender posts an answer on the next turn
            Trace t = trace;
            t.alarms = storedAlarms();
            t.unread = UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UnReadMsgNum);
            t.host = PVSHAPHelper::getHost();
            t.mode = app->serverOrWifi();
            return t;
        };
        auto fail = [&](int round, const QByteArray& input, const char* what) {
            QFAIL(qPrintable(QStringLiteral("seed %1, round %2, %3: %4")
                                 .arg(used)
                                 .arg(round)
                                 .arg(QLatin1String(what), QString::fromLatin1(input.left(120).toHex(' ')))));
        };

        const QList<QByteArray> valid = validInputs();
        // What may follow an answer on its connection: nothing, a NUL byte, the next answer.
        const QList<QByteArray> tails = {{}, QByteArray(1, '\0'), valid.first()};
        int validAlarms = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QByteArray input = round % 3 == 0 ? randomBytes(random)
                                                    : mutated(random, valid.at(random.bounded(valid.size())));
            const bool object = GatewayAnswer::startsWithObject(input);
            const bool probing = round % 4 == 0;
            if (probing) {
                PVSHAPHelper::saveHost(QString());
                app->setServerOrWifi(QStringLiteral("before"));
                UserDefaults::standardUserDefaults()->setObject(QStringLiteral("0"),
                                                                UserDefaultsKeys::IsAPExist);
                tester->testApConnectLocal();
            }
            // A fresh local send empties the answer buffer (no gateway listens at the empty host).
            codec->sender()->sendAsyncWithMsg(QString(), GatewaySender::kCommandTag,
                                              GatewaySender::kWifiTimeout);
            const Trace before = now();

            app->broadcastListener()->udpSocketDidReceiveData(input, kGatewayAddress);
            codec->listener()->takeBrokerMessage(input, codec->getSHUserID());
            codec->sender()->socketDidReadData(codec->sender()->asyncSocket(), input,
                                               GatewaySender::kCommandTag);
            if (probing) tester->udpSocketDidReceiveData(input, kGatewayAddress);
            const Trace after = now();
            if (!object && !(after == before))
                fail(round, input, "no leading JSON object, yet something changed");
            if (probing && object && QString::fromUtf8(input).contains(QLatin1String("MC")) &&
                QString::fromUtf8(input).contains(QLatin1String("SCN")) &&
                after.host != QLatin1String("127.0.0.1"))
                fail(round, input, "a discovery answer stored no address");
            if (tester->socket()) tester->didFindApWithMacAddress({}); // ends a probe that still waits

            // Valid input among the noise is still read: an answer split anywhere is posted once,
            // a new alarm is stored, listed and counted.
            if (round % 10 == 5) {
                const QByteArray first = valid.last();
                const QByteArray answer = first + tails.at(random.bounded(tails.size()));
                codec->sender()->sendAsyncWithMsg(QString(), GatewaySender::kCommandTag,
                                                  GatewaySender::kWifiTimeout);
                const Trace start = now();
                const qsizetype cut = qsizetype(random.bounded(quint32(1), quint32(first.size())));
                codec->sender()->socketDidReadData(codec->sender()->asyncSocket(), answer.left(cut),
                                                   GatewaySender::kCommandTag);
                codec->sender()->socketDidReadData(codec->sender()->asyncSocket(), answer.mid(cut),
                                                   GatewaySender::kCommandTag);
                const QByteArray alarm =
                    GatewayUdpSim::alarm("BCM", kHouseKey, QStringLiteral("fuzz %1").arg(round),
                                         "a===b===17===Smoke===6===30", "烟感报警");
                app->broadcastListener()->udpSocketDidReceiveData(alarm, kGatewayAddress);
                ++validAlarms;
                const Trace end = now();
                if (end.local != start.local + 1) fail(round, answer, "a split answer was not posted once");
                if (end.alarms != start.alarms + 1 || end.scrolls != start.scrolls + 1 ||
                    end.unread.toLongLong() != start.unread.toLongLong() + 1)
                    fail(round, alarm, "a valid alarm was not stored, listed and counted");
            }
        }
        QVERIFY(validAlarms > 0);
        // The message list holds at least the valid alarms, and is still a list.
        QVERIFY(app->getFirstPsgeNotificationMsg().value_or(QVariantList()).size() >= validAlarms);
    }
};
} // namespace

NW_TEST(GatewayInputFuzzTest)
#include "GatewayInputFuzzTest.moc"
