/*
 * Checks the estate loader from both sides: the shipped data must load and hang together, and
 * copies of it broken in one place must be refused with a message naming that place. The table of
 * faults drives the second half: a row holds a path and an edit, which `changed` applies to the
 * parsed shipped JSON before the result goes back through DemoEstate::fromJson. No estate is
 * shared between tests. The rows address the shipped data by index and id, so reordering or
 * renumbering that data means going through the rows too.
 */
#include "sim/estate/DemoEstate.h"
#include "DemoEstateClient.h"
#include "SimTestSupport.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

using DemoEstateClient::md5;
using Level = DemoEstate::Level;

using namespace SimTest;

namespace {

// `value` with the map at `path` ("villages/2": member, then index) changed by `change`.
QVariant changed(const QVariant& value, QStringList path, const std::function<void(QVariantMap&)>& change) {
    // The path is used up, so `value` itself is the target. toMap gives a copy, so the edit
    // reaches the result only through the return values: each level above stores the new child in
    // its own copy.
    if (path.isEmpty()) {
        QVariantMap map = value.toMap();
        change(map);
        return map;
    }
    // `path` is passed by value, so this shortens only the call's own list. With "accounts/1",
    // "accounts" is no number and selects a member, then "1" selects the second list entry.
    const QString step = path.takeFirst();
    bool isIndex = false;
    const int i = step.toInt(&isIndex);
    if (isIndex) {
        QVariantList list = value.toList();
        // The index has to exist already: neither at() nor operator[] extends the list.
        list[i] = changed(list.at(i), path, change);
        return list;
    }
    QVariantMap map = value.toMap();
    // A missing member reads as an invalid value, which toMap turns into an empty map. A misspelt
    // last step therefore adds a new member and leaves the intended one as it was.
    map[step] = changed(map.value(step), path, change);
    return map;
}

// One row of the table: where to break the shipped data, how, and what the loader must then say.
struct Fault {
    const char* name;
    // Steps separated by '/', numbers being list indexes; empty for the root object.
    QString path;
    std::function<void(QVariantMap&)> change;
    // Only the start of the expected message, so the loader may word the rest freely.
    QString error;
};

// Faults of the file, each with the start of the line that names it.
const QList<Fault>& faults() {
    // Built once, on the first call. The data function passes only an index into this list, which
    // spares making std::function known to the meta-type system.
    static const QList<Fault> list = {
        {"bound house missing", "accounts/0", [](QVariantMap& a) { a["binds"] = QVariantList{7777}; },
         "accounts[0].binds: no house 7777"},
        {"waiting house missing", "accounts/0", [](QVariantMap& a) { a["waiting"] = QVariantList{1}; },
         "accounts[0].waiting: no house 1"},
        {"house bound and waiting", "accounts/0", [](QVariantMap& a) { a["waiting"] = a.value("binds"); },
         "accounts[0]: house"},
        {"phone of two accounts", "accounts/1", [](QVariantMap& a) { a["phone"] = "13800000001"; },
         "accounts[1]: \"13800000001\" names two accounts"},
        {"user name that is another's phone", "accounts/1",
         [](QVariantMap& a) { a["username"] = "13800000001"; },
         "accounts[1]: \"13800000001\" names two accounts"},
        {"password not hashed", "accounts/0", [](QVariantMap& a) { a["passwordMd5"] = "123456"; },
         "accounts[0]: \"passwordMd5\""},
        {"demo password differs", "accounts/0", [](QVariantMap& a) { a["demoPassword"] = "654321"; },
         "accounts[0]: \"demoPassword\" does not match"},
        {"sex not 0 or 1", "accounts/0", [](QVariantMap& a) { a["sex"] = "male"; }, "accounts[0]: \"sex\""},
        {"phases and buildings", "villages/0", [](QVariantMap& v) { v["buildings"] = QVariantList(); },
         "villages[0]: needs either"},
        {"neither phases nor buildings", "villages/1", [](QVariantMap& v) { v.remove("buildings"); },
         "villages[1]: needs either"},
        {"house id twice", "villages/1/buildings/0/units/0/floors/0/houses/1",
         [](QVariantMap& h) { h["id"] = 6025; },
         "villages[1].buildings[0].units[0].floors[0].houses[1]: id 6025"},
        {"door id twice", "villages/1/doors/0", [](QVariantMap& d) { d["did"] = 9001; },
         "villages[1].doors[0]: door 9001"},
        {"door without intercom number", "villages/0/doors/1", [](QVariantMap& d) { d.remove("phone"); },
         "villages[0].doors[1]: \"phone\""},
        {"prize without its packets", "villages/0/doors/1/prize", [](QVariantMap& p) { p.remove("packets"); },
         "villages[0].doors[1].prize: \"packets\""},
        {"prize of no packets", "villages/0/doors/2/prize", [](QVariantMap& p) { p["packets"] = 0; },
         "villages[0].doors[2].prize: \"packets\""},
        {"owner phone not a number", "villages/0/phases/0/buildings/0/units/0/floors/0/houses/0",
         [](QVariantMap& h) { h["ownerPhone"] = "138-0000"; }, "villages[0].phases[0]"},
        {"fractional id", "villages/2", [](QVariantMap& v) { v["id"] = 103.5; }, "villages[2]: \"id\""},
        {"no SMS code", "", [](QVariantMap& e) { e.remove("smsCode"); }, "estate: \"smsCode\""},
        {"no location", "", [](QVariantMap& e) { e.remove("location"); }, "location: must be an object"},
        {"repair of a house not bound", "accounts/0/repairs/0", [](QVariantMap& r) { r["house"] = 6002; },
         "accounts[0].repairs[0]: house 6002 is not bound"},
        {"repair of type 4", "accounts/0/repairs/1", [](QVariantMap& r) { r["type"] = 4; },
         "accounts[0].repairs[1]: \"type\""},
        {"complaint of no account", "complaints/0", [](QVariantMap& c) { c["uid"] = 1; },
         "complaints[0]: \"uid\""},
        {"complaint of kind 2", "complaints/1", [](QVariantMap& c) { c["type"] = 2; },
         "complaints[1]: \"type\""},
        {"poll counts an option less", "polls/0",
         [](QVariantMap& p) {
             // Two counts are given here, so the row depends on polls/0 having some other number
             // of options.
             p["res"] = QVariantList{1, 2};
         },
         "polls[0]: \"res\""},
        {"poll with one option", "polls/1", [](QVariantMap& p) { p["options"] = QVariantList{"a"}; },
         "polls[1]: \"options\""},
        {"poll id twice", "polls/2", [](QVariantMap& p) { p["id"] = 1; }, "polls[2]: id 1"},
        {"poll voter of no account", "polls/3", [](QVariantMap& p) { p["voters"] = QVariantList{4}; },
         "polls[3]: \"voters\""},
    };
    return list;
}

} // namespace

// The estate's data file: it loads, and what it says holds together.
class DemoEstateTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so every fault starts
    // from fresh state.
    void init() { TestSupport::freshState(); }

    void shippedFileLoads() {
        QString error;
        const std::optional<DemoEstate> estate = DemoEstate::load(DemoEstate::kResourcePath, &error);
        QVERIFY2(estate, qPrintable(error));
        // Success must also leave the message empty, not just return an estate.
        QVERIFY(error.isEmpty());
        QVERIFY(!estate->accounts().isEmpty());
        QVERIFY(!estate->villages().isEmpty());
    }

    // The README's demo credentials: the demo account with a bound house, a second without, one
    // fixed SMS code.
    void documentedCredentialsHold() {
        // The dereference needs a file that loads; shippedFileLoads runs earlier and prints the
        // loader's reason when it does not.
        const DemoEstate estate = *DemoEstate::load();
        QCOMPARE(estate.smsCode(), QStringLiteral("123456"));
        const std::optional<DemoEstate::Account> demo = estate.accountNamed(QStringLiteral("demo"));
        QVERIFY(demo);
        QCOMPARE(demo->phone, QStringLiteral("13800000001"));
        QCOMPARE(demo->passwordMd5, md5(QStringLiteral("123456")));
        QVERIFY(!estate.bindingsOf(demo->id).isEmpty());
        QVERIFY(!demo->waiting.isEmpty());
        // The same lookup takes a phone here and a user name above. That is why the fault table
        // wants a user name equal to another account's phone refused: the name would fit two
        // accounts.
        const std::optional<DemoEstate::Account> guest = estate.accountNamed(QStringLiteral("13800000002"));
        QVERIFY(guest);
        QCOMPARE(guest->passwordMd5, md5(QStringLiteral("123456")));
        QVERIFY(estate.bindingsOf(guest->id).isEmpty());
        QVERIFY(guest->waiting.isEmpty());
    }

    // Every bound and waiting house lies in a village, reached level by level; the levels are
    // complete; each village has door units with intercom numbers; one village has no phases.
    void shippedFileHoldsTogether() {
        const DemoEstate estate = *DemoEstate::load();
        // Filled only from the walk down the villages, so finding an account's house in it proves
        // that the house can be reached, not merely that its id occurs somewhere.
        QSet<qint64> houses;
        for (const DemoEstate::Village& village : estate.villages()) {
            QVERIFY(!village.doors.isEmpty());
            // toLongLong gives 0 for text that is not a number, so "138-0000" would pass the
            // length check but fail the second one.
            for (const DemoEstate::Door& door : village.doors)
                QVERIFY2(door.phone.size() >= 7 && door.phone.toLongLong() > 0, qPrintable(door.des));
            // Walk down: every level below the village, in order, ends in houses.
            QList<DemoEstate::Node> level{*estate.node(Level::Village, village.id)};
            // Gets one entry for each step down, taken from the first child. A village with phases
            // takes five steps: Phase, Building, Unit, Floor, House.
            QList<Level> levels;
            while (!level.isEmpty() && level.first().level != Level::House) {
                // The children of all nodes on the level are pooled, and the check below is on the
                // pool as a whole.
                QList<DemoEstate::Node> next;
                for (const DemoEstate::Node& node : level)
                    next += estate.children(node);
                QVERIFY2(!next.isEmpty(), qPrintable(village.des));
                levels.append(next.first().level);
                for (const DemoEstate::Node& node : next)
                    QCOMPARE(node.villageId, village.id);
                level = next;
            }
            const QList<Level> expected =
                village.hasPhases
                    ? QList<Level>{Level::Phase, Level::Building, Level::Unit, Level::Floor, Level::House}
                    : QList<Level>{Level::Building, Level::Unit, Level::Floor, Level::House};
            QCOMPARE(levels, expected);
            // The walk stopped at House, so `level` now holds every house found in this village.
            for (const DemoEstate::Node& house : level)
                houses.insert(house.id);
        }
        for (const DemoEstate::Account& account : estate.accounts()) {
            for (const DemoEstate::Binding& binding : estate.bindingsOf(account.id))
                QVERIFY2(houses.contains(binding.hid), qPrintable(account.username));
            for (qint64 hid : account.waiting) {
                QVERIFY2(houses.contains(hid), qPrintable(account.username));
                QVERIFY(!estate.isBound(account.id, hid));
            }
        }
        // The named copy makes cbegin and cend belong to the same list, whatever villages()
        // returns.
        const auto villages = estate.villages();
        // Both shapes must occur in the data, or one branch of `expected` above would go unused.
        QVERIFY(std::any_of(villages.cbegin(), villages.cend(), [](const auto& v) { return !v.hasPhases; }));
        QVERIFY(std::any_of(villages.cbegin(), villages.cend(), [](const auto& v) { return v.hasPhases; }));
    }

    void houseRecordNamesTheHouse() {
        const DemoEstate estate = *DemoEstate::load();
        const DemoEstate::Account demo = *estate.accountNamed(QStringLiteral("demo"));
        // first() needs at least one binding, which documentedCredentialsHold checks for this
        // account.
        const qint64 hid = estate.bindingsOf(demo.id).first().hid;
        const QVariantMap record = estate.houseRecord(hid);
        // The village is looked up by the record's own "vid", so the comparisons below check that
        // the record agrees with itself as well as with the estate.
        const DemoEstate::Village village = *estate.village(record.value("vid").toLongLong());
        QCOMPARE(record.value("hid").toLongLong(), hid);
        QCOMPARE(record.value("des").toString(), village.des);
        QCOMPARE(record.value("pos").toString(), village.pos);
        QCOMPARE(record.value("lat").toDouble(), village.lat);
        QCOMPARE(record.value("lng").toDouble(), village.lng);
        // Phase, building, unit and house names; the floor shows in the house number.
        QCOMPARE(record.value("det").toString(), QStringLiteral("一期1栋1单元101室"));
        // This text has building, unit and house, with no phase name in front.
        QCOMPARE(estate.houseText(*demo.waiting.begin()), QStringLiteral("1幢2单元201室"));
    }

    void faultsAreNamed_data() {
        QTest::addColumn<int>("fault");
        for (qsizetype i = 0; i < faults().size(); ++i)
            QTest::newRow(faults().at(i).name) << int(i);
    }
    void faultsAreNamed() {
        QFETCH(int, fault);
        const Fault& f = faults().at(fault);
        const QVariant root = QJsonDocument::fromJson(shippedEstateJson()).toVariant();
        // Splitting an empty string gives a list with one empty string, not an empty list. Without
        // the special case, `changed` would edit a member named "" instead of the root.
        const QStringList path = f.path.isEmpty() ? QStringList() : f.path.split(u'/');
        const QByteArray json = QJsonDocument::fromVariant(changed(root, path, f.change)).toJson();
        QString error;
        // Refusal shows as an empty optional; the message is then compared by its start.
        QVERIFY(!DemoEstate::fromJson(json, &error));
        QVERIFY2(error.startsWith(f.error), qPrintable(error));
    }

    // Three ways to fail before any content is looked at: text that breaks off, valid JSON whose
    // root is an array, and a path with no file.
    void notJsonIsRefused() {
        QString error;
        QVERIFY(!DemoEstate::fromJson("{\"accounts\": [", &error));
        QVERIFY2(error.startsWith(QStringLiteral("not JSON")), qPrintable(error));
        // `error` still holds the previous message, so this also checks that a new failure
        // overwrites it.
        QVERIFY(!DemoEstate::fromJson("[]", &error));
        QCOMPARE(error, QStringLiteral("not a JSON object"));
        QVERIFY(!DemoEstate::load(QStringLiteral(":/sim/no-such-file.json"), &error));
        QVERIFY(error.startsWith(QStringLiteral(":/sim/no-such-file.json: ")));
    }
};

// The class uses Q_OBJECT inside a .cpp, so moc's output has to be included after its definition.
NW_TEST(DemoEstateTest)
#include "DemoEstateTest.moc"
