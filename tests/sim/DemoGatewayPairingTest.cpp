/*
 * Sends commands to a simulated gateway and checks both the reply that comes at once and the
 * follow-up messages attached to it. Each command passes through ask(), which hands it to the
 * houses object, and decoded() turns the returned bytes back into a map for comparison. The houses
 * object is rebuilt before every test function and every data row, but within one function it
 * keeps its state, so later commands there depend on earlier ones. Nothing waits for a delay: the
 * tests read it from the answer as a number.
 */
#include "SimTestSupport.h"
#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayHouses.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace SimTest;

// The demo gateway pairs devices and scene keys, reporting each pairing later (or not), and sends,
// learns and clears infrared keys.
class DemoGatewayPairingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoGatewayHouses> houses;

    // A command that gets no answer becomes GatewayAnswer::silent(), so the callers can read bytes
    // and followUps without testing an optional first.
    GatewayAnswer ask(const QVariantMap& fields) {
        std::optional<GatewayAnswer> answer = houses->answer(command(fields));
        return answer ? *answer : GatewayAnswer::silent();
    }

private Q_SLOTS:
    // QTest calls this before each data row too, so a pairing made by one row is gone in the next.
    // If the QVERIFY fails, QTest skips the test function, which would otherwise use a null
    // pointer.
    void init() {
        TestSupport::freshState();
        houses = demoGatewayHouses();
        QVERIFY(houses);
    }

    // An accepted pairing is reported as set: "CRE" or "NTC" after the delay, or never (and then
    // the device stays unpaired).
    void pairingReports_data() {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("report"); // "" none
        QTest::addColumn<QString>("id");
        const QVariantMap curtain{{"MT", "HDD"}, {"DI", "32"}, {"HN", "1"}};
        const QVariantMap tv{{"MT", "HDD"}, {"DI", "26"}, {"HN", "40"}};
        const QVariantMap scene{{"MT", "SNC"}, {"SI", "2"}};
        using Kind = DemoGatewayHouses::PairingReport::Kind;
        // The kind travels as int, which a QTest column holds without further declaration, and is
        // cast back in the test. The last column repeats the id from "DI", or from "SI" for the
        // scene key.
        QTest::newRow("curtain, CRE") << curtain << int(Kind::Created) << "CRE"
                                      << "32";
        QTest::newRow("infrared key, NTC") << tv << int(Kind::Notice) << "NTC"
                                           << "26";
        QTest::newRow("infrared key, never") << tv << int(Kind::Never) << ""
                                             << "26";
        QTest::newRow("scene key, CRE") << scene << int(Kind::Created) << "CRE"
                                        << "2";
    }
    void pairingReports() {
        QFETCH(QVariantMap, fields);
        QFETCH(int, kind);
        QFETCH(QString, report);
        QFETCH(QString, id);
        // Has to come before the command, because the answer already carries the follow-up and its
        // delay. The 4 set here is the 4.0 expected in followUpDelay.
        houses->setPairingReport({DemoGatewayHouses::PairingReport::Kind(kind), 4});
        const GatewayAnswer answer = ask(fields);
        const QVariantMap reply = decoded(answer.bytes);
        QCOMPARE(reply.value("MT"), fields.value("MT"));
        // All rows expect "200" here, even the one that is never reported: it says the command was
        // accepted, not that the pairing succeeded.
        QCOMPARE(reply.value("RS").toString(), QStringLiteral("200"));
        QVERIFY(!reply.value("TT").toString().isEmpty());
        if (report.isEmpty()) {
            QVERIFY(answer.followUps.isEmpty());
            QVERIFY(!houses->isPaired(kDemoHouseKey, id));
            return;
        }
        // QCOMPARE leaves the function when it fails, so first() below is not reached with an
        // empty list.
        QCOMPARE(answer.followUps.size(), 1);
        QCOMPARE(answer.followUpDelay, 4.0);
        const QVariantMap message = decoded(answer.followUps.first());
        QCOMPARE(message.value("MT").toString(), report);
        QCOMPARE(message.value("RS").toString(), QStringLiteral("200"));
        QCOMPARE(message.value("TT").toString(), QStringLiteral("对码成功"));
        QCOMPARE(message.value("DA").toMap().value("UI").toString(), kDemoHouseKey);
        QCOMPARE(message.value("DA").toMap().value("DI").toString(), id);
        // The scene row is left out, since its id is a scene number from "SI" and not a device id.
        if (fields.value("MT") == QLatin1String("HDD")) QVERIFY(houses->isPaired(kDemoHouseKey, id));
    }

    // A paired curtain is driven as before; a learnt key is sent without a state message; a
    // cleared key ("HN" + 32) is learnt again at its next press; refusals name what is wrong.
    void keysAndRefusals() {
        // Key 40 of device 21 counts as learnt from the start, so this press brings no follow-up.
        // The same press further down, after the clearing, does.
        GatewayAnswer sent = ask({{"MT", "HDD"}, {"DI", "21"}, {"HN", "40"}});
        QCOMPARE(decoded(sent.bytes).value("TT").toString(), QStringLiteral("操作成功"));
        QVERIFY(sent.followUps.isEmpty());
        QVERIFY(houses->hasLearnt(kDemoHouseKey, "21", "40"));
        // 72 is 40 + 32, so this clears key 40 alone; key 41 must still be learnt afterwards.
        const GatewayAnswer cleared = ask({{"MT", "DIC"}, {"DI", "21"}, {"HN", "72"}});
        QCOMPARE(decoded(cleared.bytes).value("RS").toString(), QStringLiteral("200"));
        QCOMPARE(decoded(cleared.bytes).value("TT").toString(), QStringLiteral("清码成功"));
        QVERIFY(!houses->hasLearnt(kDemoHouseKey, "21", "40"));
        QVERIFY(houses->hasLearnt(kDemoHouseKey, "21", "41"));
        const GatewayAnswer learnt = ask({{"MT", "HDD"}, {"DI", "21"}, {"HN", "40"}});
        // value(0) yields an empty default when there is no follow-up, so a missing message shows
        // up as a failed comparison rather than an access out of range.
        QCOMPARE(decoded(learnt.followUps.value(0)).value("MT").toString(), QStringLiteral("CRE"));
        QVERIFY(houses->hasLearnt(kDemoHouseKey, "21", "40"));
        // The paired curtain moves and says so in a state message.
        const GatewayAnswer moved = ask({{"MT", "HDD"}, {"DI", "31"}, {"HN", "25"}});
        QCOMPARE(decoded(moved.followUps.value(0)).value("MT").toString(), QStringLiteral("DSC"));
        QCOMPARE(houses->state(kDemoHouseKey, "31"), QStringLiteral("25"));
        for (const QVariantMap& wrong :
             {QVariantMap{{"MT", "DIC"}, {"DI", "11"}, {"HN", "72"}},
              QVariantMap{{"MT", "DIC"}, {"DI", "99"}, {"HN", "72"}}, QVariantMap{{"MT", "SNC"}, {"SI", "3"}},
              QVariantMap{{"MT", "HDD"}, {"DI", "99"}, {"HN", "40"}}})
            QCOMPARE(decoded(ask(wrong).bytes).value("RS").toString(), QStringLiteral("300"));
    }

    // A pairing makes the room's list current again: the app's stored copy is no longer taken.
    void pairingChangesTheRoomsFlag() {
        // Asks with "UF" 0 and returns the flag found in the reply. It is called before and after
        // the pairing, so the only command between the two readings is the pairing itself.
        const auto flag = [this] {
            return decoded(ask({{"MT", "LCD"}, {"RI", "4"}, {"UF", "0"}}).bytes)
                .value("DA")
                .toMap()
                .value("UF");
        };
        const QVariant before = flag();
        ask({{"MT", "HDD"}, {"DI", "24"}, {"HN", "33"}});
        QVERIFY(flag() != before);
        // Collecting the matches in a list catches more than a wrong value: a missing device 24
        // gives an empty list and a device listed twice gives two entries, and both differ from
        // the single "1".
        QVariantList macs;
        for (const QVariant& device : decoded(ask({{"MT", "LCD"}, {"RI", "4"}, {"UF", "0"}}).bytes)
                                          .value("DA")
                                          .toMap()
                                          .value("DL")
                                          .toList())
            if (device.toMap().value("DI") == QLatin1String("24")) macs << device.toMap().value("MC");
        QCOMPARE(macs, QVariantList{QStringLiteral("1")});
    }
};

// As the Q_OBJECT class is defined in a .cpp, the moc output has to be included after it.
NW_TEST(DemoGatewayPairingTest)
#include "DemoGatewayPairingTest.moc"
