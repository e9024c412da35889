#include "gateway/GatewayAnswerReader.h"
#include "support/TestSupport.h"

#include <QTest>

Q_DECLARE_METATYPE(GatewayAnswerReader::State)

namespace {
using State = GatewayAnswerReader::State;

// The bytes into a fresh reader in the pieces given by the cut points; the state after each piece.
QList<State> feed(GatewayAnswerReader& reader, const QByteArray& bytes, const QList<qsizetype>& cuts) {
    QList<State> states;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        states << reader.append(bytes.sliced(from, cut - from));
        from = cut;
    }
    states << reader.append(bytes.sliced(from));
    return states;
}

// A text of exactly `size` bytes that is one JSON object: {"TT":"xxx…"}.
QByteArray objectOfSize(qsizetype size) {
    return QByteArray(R"({"TT":")") + QByteArray(size - 9, 'x') + QByteArray(R"("})");
}
} // namespace

// The reader of a gateway answer on the home network, piece by piece: where the first value
// ends, what it takes and what it refuses.
class GatewayAnswerReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Fed byte by byte, the reader decides at exactly one byte, the same whatever the pieces.
    void decidesAtTheRightByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<State>("state");
        QTest::addColumn<qsizetype>("decidedAt"); // bytes read when it decided; 0: never
        QTest::addColumn<QVariantMap>("answer");
        const QVariantMap hdd{{"MT", "HDD"}, {"RS", "200"}};
        const QByteArray hddText = R"({"MT":"HDD","RS":"200"})";
        QTest::newRow("an answer") << hddText << State::Whole << hddText.size() << hdd;
        // {"TT":"a}]\"{[\\","DA":{"DL":[{"DI":"1"},{}]}}
        const QByteArray tricky = "{\"TT\":\"a}]\\\"{[\\\\\",\"DA\":{\"DL\":[{\"DI\":\"1\"},{}]}}";
        QTest::newRow("brackets, quotes and backslashes in texts")
            << tricky << State::Whole << tricky.size()
            << QVariantMap{
                   {"TT", "a}]\"{[\\"},
                   {"DA", QVariantMap{{"DL", QVariantList{QVariantMap{{"DI", "1"}}, QVariantMap()}}}}};
        const QByteArray chinese = R"({"MT":"HDD","TT":"开灯成功"})";
        QTest::newRow("UTF-8 text") << chinese << State::Whole << chinese.size()
                                    << QVariantMap{{"MT", "HDD"}, {"TT", "开灯成功"}};
        const QByteArray marked = "\xef\xbb\xbf \r\n\t" + hddText;
        QTest::newRow("byte-order mark and white space") << marked << State::Whole << marked.size() << hdd;
        QTest::newRow("NUL-ended") << hddText + '\0' << State::Whole << hddText.size() << hdd;
        QTest::newRow("two merged") << hddText + R"({"MT":"DSC"})" << State::Whole << hddText.size() << hdd;
        QTest::newRow("never whole") << QByteArray("{\"MT\":\"HDD\",\"RS\":\"2") << State::Reading
                                     << qsizetype(0) << QVariantMap();
        QTest::newRow("white space only")
            << QByteArray(" \r\n ") << State::Reading << qsizetype(0) << QVariantMap();
        QTest::newRow("an array") << QByteArray(R"([{"MT":"HDD"}])") << State::Refused << qsizetype(1)
                                  << QVariantMap();
        QTest::newRow("text before it")
            << QByteArray("SCN " + hddText) << State::Refused << qsizetype(1) << QVariantMap();
        QTest::newRow("a NUL before it")
            << QByteArray('\0' + hddText) << State::Refused << qsizetype(1) << QVariantMap();
        QTest::newRow("half a byte-order mark")
            << QByteArray("\xef\xbb" + hddText) << State::Refused << qsizetype(3) << QVariantMap();
        QTest::newRow("closed, but no JSON")
            << QByteArray(R"({"MT":tru} )") << State::Refused << qsizetype(10) << QVariantMap();
        QTest::newRow("brackets that do not match")
            << QByteArray(R"({"DL":[}]{})") << State::Refused << qsizetype(9) << QVariantMap();
    }
    void decidesAtTheRightByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(State, state);
        QFETCH(qsizetype, decidedAt);
        QFETCH(QVariantMap, answer);
        GatewayAnswerReader byByte;
        QList<qsizetype> everyByte;
        for (qsizetype i = 1; i < bytes.size(); ++i)
            everyByte << i;
        const QList<State> states = feed(byByte, bytes, everyByte);
        for (qsizetype i = 0; i < states.size(); ++i)
            QCOMPARE(states.at(i), decidedAt == 0 || i + 1 < decidedAt ? State::Reading : state);
        QCOMPARE(byByte.answer(), answer);
        // In one piece, and in two cut anywhere.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            GatewayAnswerReader reader;
            const QList<State> twoPieces = feed(reader, bytes, cut == 0 ? QList<qsizetype>{} : QList{cut});
            QCOMPARE(twoPieces.last(), state);
            QCOMPARE(reader.answer(), answer);
        }
    }

    // An answer up to the limit is taken; past it the reader gives up, keeps nothing, and looks at
    // nothing more until it is cleared for the next answer.
    void limit() {
        const qsizetype limit = GatewayAnswerReader::kMaxBytes;
        GatewayAnswerReader reader;
        QCOMPARE(reader.append(objectOfSize(limit)), State::Whole);
        QCOMPARE(reader.answer().value("TT").toString().size(), limit - 9);

        reader.clear();
        QCOMPARE(reader.append(objectOfSize(limit + 1)), State::Refused);
        QCOMPARE(reader.size(), 0);

        // An answer that never ends, in pieces: refused at the first byte past the limit.
        reader.clear();
        const QByteArray start = R"({"MT":"LCD","RS":"200","DA":{"DL":[)";
        const QByteArray item = R"({"DI":"5","DN":"lamp","CT":"3"},)";
        QCOMPARE(reader.append(start), State::Reading);
        qsizetype sent = start.size();
        while (sent + item.size() <= limit) {
            QCOMPARE(reader.append(item), State::Reading);
            sent += item.size();
        }
        QCOMPARE(reader.size(), sent);
        QCOMPARE(reader.append(item), State::Refused);
        QCOMPARE(reader.size(), 0);
        QVERIFY(!reader.refusal().isEmpty());
        QCOMPARE(reader.append(R"(]}})"), State::Refused);
        QCOMPARE(reader.size(), 0);

        reader.clear();
        QCOMPARE(reader.append(R"({"MT":"HDD"})"), State::Whole);
        QCOMPARE(reader.answer(), (QVariantMap{{"MT", "HDD"}}));
        QVERIFY(reader.refusal().isEmpty());
    }
};

NW_TEST(GatewayAnswerReaderTest)
#include "GatewayAnswerReaderTest.moc"
