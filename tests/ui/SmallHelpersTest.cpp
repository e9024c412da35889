/*
 * Checks four small helpers that share nothing with each other: a header model, a key lookup, an
 * ordering of dictionaries and the hand-over of a phone number to the dialer. The lookup and the
 * ordering are table-driven, each `_data` function feeding the test of the same name row by row.
 * The dialer is a shared object, so its test reads the result from there and from its signal.
 */
#include "platform/app/Dialer.h"
#include "platform/foundation/Foundation.h"
#include "support/TestSupport.h"
#include "ui/DictionaryCompare.h"
#include "ui/PVDictionaryHelper.h"
#include "ui/headerDataM.h"
#include "ui/tellObject.h"

#include <QSignalSpy>
#include <QTest>

class SmallHelpersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row.
    void init() { TestSupport::freshState(); }

    // The section header's model: empty when made, then what was set.
    void headerModelHoldsWhatIsSet() {
        headerDataM header;
        QVERIFY(header.year().isEmpty() && header.month().isEmpty());
        QCOMPARE(header.type(), 0L);
        header.setYear(QStringLiteral("2026"));
        header.setMonth(QStringLiteral("12"));
        header.setType(2);
        QCOMPARE(header.year(), QStringLiteral("2026"));
        QCOMPARE(header.month(), QStringLiteral("12"));
        QCOMPARE(header.type(), 2L);
    }

    void checkHasKey_data() {
        QTest::addColumn<QVariantMap>("dic");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expected");
        // One key holds an ordinary value and one the null object: a key counts by being there,
        // whatever its value.
        const QVariantMap dic{{QStringLiteral("hid"), 12}, {QStringLiteral("vid"), Foundation::null()}};
        QTest::newRow("present") << dic << QStringLiteral("hid") << true;
        QTest::newRow("present with null value") << dic << QStringLiteral("vid") << true;
        QTest::newRow("absent") << dic << QStringLiteral("des") << false;
        QTest::newRow("other case") << dic << QStringLiteral("HID") << false;
        QTest::newRow("empty dictionary") << QVariantMap() << QStringLiteral("hid") << false;
    }
    void checkHasKey() {
        QFETCH(QVariantMap, dic);
        QFETCH(QString, key);
        QFETCH(bool, expected);
        QCOMPARE(PVDictionaryHelper::checkHasKey(dic, key), expected);
    }

    void compare_data() {
        QTest::addColumn<QVariantMap>("a");
        QTest::addColumn<QVariantMap>("b");
        QTest::addColumn<bool>("expected");
        // Gives each key the same value 1, so only the keys can decide the result.
        const auto map = [](std::initializer_list<const char*> keys) {
            QVariantMap m;
            for (const char* k : keys)
                m.insert(QString::fromLatin1(k), 1);
            return m;
        };
        QTest::newRow("first key before") << map({"b"}) << map({"c"}) << true;
        QTest::newRow("first key after") << map({"d"}) << map({"c"}) << false;
        // Equal first keys give false, and the later keys "x" and "y" do not break the tie.
        QTest::newRow("same first key") << map({"c", "x"}) << map({"c", "y"}) << false;
        // The first key of a dictionary is its smallest, whatever order the keys went in.
        QTest::newRow("smallest key counts") << map({"z", "b"}) << map({"c"}) << true;
        QTest::newRow("smallest key of the argument") << map({"b"}) << map({"z", "a"}) << false;
        // Keys compare by character code: "Z" is 90 and "a" is 97.
        QTest::newRow("upper case sorts before lower") << map({"Z"}) << map({"a"}) << true;
        // An empty dictionary has no first key, and the answer is false on whichever side it
        // stands.
        QTest::newRow("empty receiver") << QVariantMap() << map({"a"}) << false;
        QTest::newRow("empty argument") << map({"a"}) << QVariantMap() << false;
    }
    void compare() {
        QFETCH(QVariantMap, a);
        QFETCH(QVariantMap, b);
        QFETCH(bool, expected);
        QCOMPARE(DictionaryCompare::compare(a, b), expected);
    }

    void tellActionHandsTheNumberToTheDialer() {
        // The spy must exist before the call, as it records only signals sent after it is
        // connected.
        QSignalSpy dialed(Dialer::shared(), &Dialer::dialed);
        tellObject::tellActionWithPhoneNum(QStringLiteral("0755-86001234"));
        // The number arrives unchanged, hyphen included, and is the only one in the list.
        QCOMPARE(Dialer::shared()->dialedNumbers(), QStringList{QStringLiteral("0755-86001234")});
        QCOMPARE(dialed.size(), 1);
    }
};

NW_TEST(SmallHelpersTest)
#include "SmallHelpersTest.moc"
