#include "gateway/GatewayCodec.h"
#include "gateway/GatewayAnswerReader.h"
#include "gateway/GatewayCommand.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
const QString kCodecHouse = QStringLiteral("00000000000000012301"); // village 12, house 301

QByteArray codecBytes(const GatewayCommand& command) {
    return GatewayCodec::encode(command.toString());
}

// An answer to the room list: "RS" and its "DA" with a list inside.
const QByteArray kRoomAnswer = R"({"MT":"LCD","RS":"200","DA":{"RI":"3","DL":[{"DI":"5","DN":"客厅灯"}]}})";
const QVariantMap kRoomMessage{
    {"MT", "LCD"},
    {"RS", "200"},
    {"DA", QVariantMap{{"RI", "3"}, {"DL", QVariantList{QVariantMap{{"DI", "5"}, {"DN", "客厅灯"}}}}}}};
} // namespace

// A gateway message to bytes and back: what a command's builder writes goes on the wire as it
// is, the reader of a connection takes the first whole message however the reads cut it, the
// same bytes decode alike as one broker payload, and the log form hides the secrets.
class GatewayCodecTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void roundTrip_data() {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QList<int>>("reads");    // where the connection's reads end, before the last
        QTest::addColumn<QVariantMap>("message"); // none: no message can be read
        QTest::addColumn<QStringList>("logShows");
        QTest::addColumn<QStringList>("logHides");

        // A name with a quote and a brace stays one member: it adds none and ends nothing.
        const QString name = QStringLiteral("客厅\"灯\",\"RI\":\"9\"}");
        QTest::newRow("a command with its members")
            << codecBytes(GatewayCommand("MDD")
                              .text("UI", kCodecHouse)
                              .text("DN", name)
                              .text("RI", "3")
                              .raw("DL", ""))
            << QList<int>{}
            << QVariantMap{{"MT", "MDD"}, {"UI", kCodecHouse}, {"DN", name}, {"RI", "3"}, {"DL", ""}}
            << QStringList{"MDD", "客厅"} << QStringList{};
        QTest::newRow("an answer with RS and DA")
            << kRoomAnswer << QList<int>{} << kRoomMessage << QStringList{"200", "客厅灯"} << QStringList{};
        // Cut inside the UTF-8 bytes of a character, and inside the list.
        QTest::newRow("an answer over two reads")
            << kRoomAnswer << QList<int>{int(kRoomAnswer.indexOf("DN") + 6)} << kRoomMessage
            << QStringList{"客厅灯"} << QStringList{};
        QTest::newRow("an answer over three reads, cut after a backslash")
            << QByteArray("{\"MT\":\"NTC\",\"TT\":\"a\\\"}b\"}") << QList<int>{1, 20}
            << QVariantMap{{"MT", "NTC"}, {"TT", "a\"}b"}} << QStringList{"NTC"} << QStringList{};
        // The first is the answer; the second is not read.
        QTest::newRow("two messages in one read")
            << QByteArray(kRoomAnswer + R"({"MT":"DSC","RS":"200"})") << QList<int>{} << kRoomMessage
            << QStringList{"LCD"} << QStringList{"DSC"};
        QTest::newRow("a malformed frame") << QByteArray(R"({"MT":"HDD","RS":200,})") << QList<int>{}
                                           << QVariantMap() << QStringList{} << QStringList{};
        QTest::newRow("no object") << QByteArray(R"(["MT","HDD"])") << QList<int>{} << QVariantMap()
                                   << QStringList{} << QStringList{};
        QTest::newRow("a password masked in the log form")
            << codecBytes(GatewayCommand("GAC")
                              .text("PW", "s3cret!")
                              .text("AI", "13800000001")
                              .text("UI", kCodecHouse))
            << QList<int>{9}
            << QVariantMap{{"MT", "GAC"}, {"PW", "s3cret!"}, {"AI", "13800000001"}, {"UI", kCodecHouse}}
            << QStringList{"***", "13800000001"} << QStringList{"s3cret"};
        const QString wifi = GatewayCommand::array(
            {GatewayCommand::object().text("KY", "wlan-key-7").text("SD", "home").toString()});
        QTest::newRow("a Wi-Fi key inside a list masked in the log form")
            << codecBytes(GatewayCommand("MRC").text("UI", kCodecHouse).raw("WF", wifi)) << QList<int>{}
            << QVariantMap{{"MT", "MRC"},
                           {"UI", kCodecHouse},
                           {"WF", QVariantList{QVariantMap{{"KY", "wlan-key-7"}, {"SD", "home"}}}}}
            << QStringList{"***", "home"} << QStringList{"wlan-key-7"};
        const QString longText =
            QString(2 * GatewayCodec::kLoggedLength, QLatin1Char('x')) + QStringLiteral("END");
        QTest::newRow("a long answer cut short in the log form")
            << codecBytes(GatewayCommand("NTC").text("TT", longText)) << QList<int>{}
            << QVariantMap{{"MT", "NTC"}, {"TT", longText}} << QStringList{"…"} << QStringList{"END"};
    }
    void roundTrip() {
        QFETCH(QByteArray, wire);
        QFETCH(QList<int>, reads);
        QFETCH(QVariantMap, message);
        QFETCH(QStringList, logShows);
        QFETCH(QStringList, logHides);

        // Over a connection: every read but the last asks for more.
        GatewayAnswerReader reader;
        qsizetype from = 0;
        for (const int cut : reads) {
            QCOMPARE(reader.append(wire.sliced(from, cut - from)), GatewayAnswerReader::State::Reading);
            from = cut;
        }
        QCOMPARE(reader.append(wire.sliced(from)),
                 message.isEmpty() ? GatewayAnswerReader::State::Refused : GatewayAnswerReader::State::Whole);
        QCOMPARE(reader.answer(), message);
        // As one payload of the broker or one broadcast.
        QCOMPARE(GatewayCodec::decode(wire).value_or(QVariantMap()), message);

        const QString logged = GatewayCodec::logForm(message);
        QVERIFY(logged.size() <= GatewayCodec::kLoggedLength + 1);
        for (const QString& shown : logShows)
            QVERIFY2(logged.contains(shown), qPrintable(shown + QStringLiteral(" not in ") + logged));
        for (const QString& hidden : logHides)
            QVERIFY2(!logged.contains(hidden), qPrintable(hidden + QStringLiteral(" in ") + logged));
    }
};

NW_TEST(GatewayCodecTest)
#include "GatewayCodecTest.moc"
