#include "store/ObjectStore.h"
#include "StoreFixture.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Singleton.h"
#include "store/StoreModel.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace StoreTest;

namespace {
QString storeFile() {
    return store()->storePath();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList alarmTimes(const ObjectStore::Rows& rows) {
    QStringList out;
    for (const QVariantMap& row : rows)
        out << row.value(QStringLiteral("alarmTime")).toString();
    return out;
}

ObjectStore::Rows alarms(const QStringList& times) {
    ObjectStore::Rows rows;
    for (const QString& time : times)
        rows.append(
            {{QStringLiteral("alarmTime"), time}, {QStringLiteral("alarmRoom"), QStringLiteral("1栋101")}});
    return rows;
}

QStringList damagedCopies() {
    const QFileInfo info(storeFile());
    return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

const int kCommittedRows = 3;
// The child ends itself (killed at the moment its write reaches the file); this only bounds a child
// that hangs, with room for the sanitizers on a loaded machine.
const int kChildBudgetMs = 100000;
} // namespace

// Saves three alarms, then dies by SIGKILL in the middle of a write, as soon as part of that write
// has reached the file itself (the cache spilt its pages): the rows are written in small steps and
// the file checked after each, so the child dies at that moment however slowly it runs (a loaded
// machine, the sanitizers).
NW_TEST_CHILD(killedDuringWrite) {
    ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName);
    ObjectStore* store = ObjectStore::defaultStore();
    store->insert(StoreModel::AlarmMsg,
                  alarms({QStringLiteral("kept-1"), QStringLiteral("kept-2"), QStringLiteral("kept-3")}));
    const qint64 committedSize = QFileInfo(store->storePath()).size();
    store->perform([&] {
        store->truncate(StoreModel::AlarmMsg);
        const QString filler(400, QLatin1Char('x'));
        // Far more rows than the store's page cache holds, so the pages spill long before the end.
        for (int i = 0; i < 200000; ++i) {
            store->insert(StoreModel::AlarmMsg, {{{QStringLiteral("alarmTime"), QString::number(i)},
                                                  {QStringLiteral("alarmDevName"), filler}}});
            if (i % 50 == 0 && QFileInfo(store->storePath()).size() > committedSize)
                ::kill(::getpid(), SIGKILL);
        }
        qWarning("the write never reached the file");
        return false;
    });
}

class ObjectStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Every attribute that the door, alarm, property-office and smart-home code reads or writes
    // is kept, with texts of every kind, across a relaunch.
    void everyEntityRoundTrips_data() {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QStringList>("attributes");
        QTest::newRow("doors") << StoreModel::NewDoorData
                               << QStringList{"commId",   "devId",   "devDes",  "devType",
                                              "phoneNum", "species", "openTime"};
        QTest::newRow("property-office phones") << StoreModel::NewManageCenter << QStringList{"vid", "phone"};
        QTest::newRow("alarms") << StoreModel::AlarmMsg
                                << QStringList{"alarmTime",    "alarmRoomId",  "alarmRoom",    "alarmDevId",
                                               "alarmDevName", "alarmDevType", "alarmLateTime"};
        QTest::newRow("rooms") << StoreModel::ClassTable
                               << QStringList{"vidHid",        "ri", "rn", "rt", "ii", "firstPageUpdateFlag",
                                              "roomRpdateFlag"};
        QTest::newRow("devices") << StoreModel::DeviceTable
                                 << QStringList{"vidHid", "ri", "di",      "dn",      "ct",      "ds", "dt",
                                                "ii",     "mc", "other01", "other02", "other03", "ht"};
        QTest::newRow("scenes") << StoreModel::SceneTable
                                << QStringList{"vidHid",        "sceneId",         "sceneName",
                                               "sceneIcon",     "sceneType",       "sceneState",
                                               "sceneMac",      "sceneRoomId",     "sceneTimeDelay",
                                               "timerTime",     "timerPriod",      "handleTime",
                                               "alarmDeviceId", "alarmDeviceName", "updateFlag"};
        QTest::newRow("shortcuts") << StoreModel::SmartHomeShortCut
                                   << QStringList{"vidHid", "di", "dn", "ct", "ds", "dt", "ii"};
    }
    void everyEntityRoundTrips() {
        QFETCH(QString, entity);
        QFETCH(QStringList, attributes);
        const QStringList texts = {QStringLiteral("栖澜苑 3期"), QStringLiteral("O'Brien \"east\" gate"),
                                   QStringLiteral(""), QStringLiteral("2024-03-14 08:05:09"),
                                   QStringLiteral(" padded ")};
        ObjectStore::Row full;
        for (int i = 0; i < attributes.size(); ++i)
            full.insert(attributes.at(i), QString(texts.at(i % texts.size()) + QString::number(i)));
        full.insert(attributes.last(), QStringLiteral("")); // an empty text is a value
        ObjectStore::Row sparse{{attributes.first(), QStringLiteral("only")}};
        QVERIFY(store()->insert(entity, {full, sparse}));

        SingletonRegistry::resetAll(); // a new launch
        QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        QVERIFY(QFileInfo::exists(DataRoot::path() +
                                  QStringLiteral("/Library/Application Support/pravo2tvm.sqlite")));
        const ObjectStore::Rows rows = store()->fetch(entity);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), full);
        QCOMPARE(rows.at(1), sparse); // attributes never given stay absent
    }

    // Values are stored as their text; a missing or null value stores none and matches nothing.
    void valuesAreStoredAsText() {
        QVERIFY(store()->insert(StoreModel::NewDoorData, {{{"commId", 12},
                                                           {"devId", 1.0},
                                                           {"species", true},
                                                           {"phoneNum", Foundation::null()},
                                                           {"devDes", QVariant()}}}));
        const ObjectStore::Rows rows = store()->fetch(StoreModel::NewDoorData);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first(), (ObjectStore::Row{{"commId", "12"}, {"devId", "1"}, {"species", "1"}}));
        QCOMPARE(store()->count(StoreModel::NewDoorData, {{"commId", 12}}), 1);
        QCOMPARE(store()->count(StoreModel::NewDoorData, {{"commId", "12"}}), 1);
        QCOMPARE(store()->count(StoreModel::NewDoorData, {{"phoneNum", Foundation::null()}}), 0);
        QCOMPARE(store()->count(StoreModel::NewDoorData, {{"devDes", QVariant()}}), 0);
    }

    // A text with a lone surrogate (a reply's "\ud800" escape) is kept as UTF-8 writes it, a "?" in
    // its place, and the character after it stays; the same text matches its row.
    void loneSurrogatesKeepTheNextCharacter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("high, then a colon") << QStringLiteral("13:1\xD800:47") << QStringLiteral("13:1?:47");
        QTest::newRow("low") << QStringLiteral("a\xDC00"
                                               "b")
                             << QStringLiteral("a?b");
        QTest::newRow("at the end") << QStringLiteral("a\xD800") << QStringLiteral("a?");
        QTest::newRow("a pair") << QStringLiteral("a\xD83D\xDE00"
                                                  "b")
                                << QStringLiteral("a\xD83D\xDE00"
                                                  "b");
    }
    void loneSurrogatesKeepTheNextCharacter() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QVERIFY(store()->insert(StoreModel::AlarmMsg, {{{"alarmTime", text}, {"alarmRoom", "x"}}}));
        const ObjectStore::Rows rows = store()->fetch(StoreModel::AlarmMsg);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("alarmTime").toString(), kept);
        QCOMPARE(store()->count(StoreModel::AlarmMsg, {{"alarmTime", text}}), 1);
    }

    // Values with quotes, wildcards and SQL in them select exactly their own rows.
    void matchValuesAreBound_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien");
        QTest::newRow("always-true") << QStringLiteral("x' OR '1'='1");
        QTest::newRow("double quotes") << QStringLiteral("\"vid\"");
        QTest::newRow("statement") << QStringLiteral("1'; DROP TABLE \"NewManageCenter\"; --");
        QTest::newRow("wildcards") << QStringLiteral("%_*");
        QTest::newRow("question mark") << QStringLiteral("?");
    }
    void matchValuesAreBound() {
        QFETCH(QString, value);
        const QString entity = StoreModel::NewManageCenter;
        ObjectStore::Rows rows{{{"vid", "12"}, {"phone", "1"}}, {{"vid", value}, {"phone", "2"}}};
        const QString escaped = QString(value).replace(QLatin1Char('\''), QLatin1String("''"));
        if (escaped != value)
            rows.append({{"vid", escaped}, {"phone", "3"}}); // what quoting by hand would match
        QVERIFY(store()->insert(entity, rows));
        const ObjectStore::Rows found = store()->fetch(entity, {{"vid", value}});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value("phone").toString(), QStringLiteral("2"));

        QVERIFY(store()->update(entity, {{"vid", value}}, {{"phone", value}}));
        QCOMPARE(store()->fetch(entity, {{"phone", value}}).size(), 1);
        QVERIFY(store()->remove(entity, {{"vid", value}}));
        QCOMPARE(store()->count(entity), rows.size() - 1); // the table and the other rows are still there
        QCOMPARE(store()->count(entity, {{"vid", value}}), 0);
    }

    void readsInTextOrderOrSavingOrder() {
        const QString entity = StoreModel::AlarmMsg;
        QVERIFY(store()->insert(entity, alarms({"9", "10", "2", "b", "10"})));
        QVERIFY(store()->update(entity, {{"alarmTime", "2"}}, {{"alarmRoom", "second 2"}}));
        // Ascending as text ("10" before "2"); rows with equal values keep their saving order.
        const ObjectStore::Rows sorted = store()->fetch(entity, {}, QStringLiteral("alarmTime"));
        QCOMPARE(alarmTimes(sorted), (QStringList{"10", "10", "2", "9", "b"}));
        QCOMPARE(sorted.at(2).value("alarmRoom").toString(), QStringLiteral("second 2"));

        // Unsorted reads follow the saving order, also after deletions in the middle.
        QVERIFY(store()->remove(entity, {{"alarmTime", "2"}}));
        QVERIFY(store()->insert(entity, alarms({"a"})));
        QCOMPARE(alarmTimes(store()->fetch(entity)), (QStringList{"9", "10", "b", "10", "a"}));
        QCOMPARE(alarmTimes(store()->fetch(entity, {}, {}, 2, 3)), (QStringList{"10", "a"}));
        QCOMPARE(alarmTimes(store()->fetch(entity, {}, {}, 2, 5)), QStringList());
    }

    // An update limited to the first matching rows takes them in saving order.
    void updateOfTheFirstRows() {
        const QString entity = StoreModel::AlarmMsg;
        QVERIFY(store()->insert(entity, alarms({"b", "a", "b", "b"})));
        QVERIFY(store()->update(entity, {{"alarmTime", "b"}}, {{"alarmRoom", "first"}}, 1));
        QVERIFY(store()->update(entity, {{"alarmTime", "b"}}, {{"alarmDevId", "x"}}, 2));
        QStringList rooms;
        QStringList devices;
        for (const ObjectStore::Row& row : store()->fetch(entity)) {
            rooms << row.value("alarmRoom").toString();
            devices << row.value("alarmDevId").toString();
        }
        QCOMPARE(rooms, (QStringList{"first", "1栋101", "1栋101", "1栋101"}));
        QCOMPARE(devices, (QStringList{"x", "", "x", ""}));
    }

    // A write with a step that fails leaves nothing of itself; the entities it touched are
    // announced once, after the commit.
    void writesAreAllOrNothing() {
        const QString entity = StoreModel::AlarmMsg;
        QVERIFY(store()->insert(entity, alarms({"a"})));
        QSignalSpy changed(store(), &ObjectStore::changed);

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("AlarmMsg has no attribute bogus"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("write undone"));
        QVERIFY(!store()->perform([&] {
            store()->truncate(entity);
            store()->insert(entity, alarms({"b", "c"}));
            store()->update(entity, {{"bogus", "x"}}, {{"alarmRoom", "y"}}); // fails; the block goes on
            return true;
        }));
        QCOMPARE(alarmTimes(store()->fetch(entity)), QStringList{"a"});
        QCOMPARE(changed.count(), 0);

        // A batch with one bad row stores none of them.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("AlarmMsg has no attribute phone"));
        QVERIFY(!store()->insert(entity, {alarms({"d"}).first(), {{"phone", "1"}}}));
        QCOMPARE(store()->count(entity), 1);

        QVERIFY(store()->perform([&] {
            return store()->insert(entity, alarms({"b"})) &&
                   store()->insert(StoreModel::NewManageCenter, {{{"vid", "1"}, {"phone", "2"}}}) &&
                   store()->insert(entity, alarms({"c"}));
        }));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).first().toString(), StoreModel::AlarmMsg);
        QCOMPARE(changed.at(1).first().toString(), StoreModel::NewManageCenter);
        QCOMPARE(alarmTimes(store()->fetch(entity)), (QStringList{"a", "b", "c"}));
    }

    void deletionAndUpdateNeedAMatch() {
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"a"})));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("deletion from AlarmMsg needs rows to match"));
        QVERIFY(!store()->remove(StoreModel::AlarmMsg, {}));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("update of AlarmMsg needs rows to match"));
        QVERIFY(!store()->update(StoreModel::AlarmMsg, {}, {{"alarmRoom", "x"}}));
        QCOMPARE(store()->fetch(StoreModel::AlarmMsg), alarms({"a"}));
    }

    // Tests (and the sandbox) move the data root; the store follows it.
    void followsTheDataRoot() {
        const QString first = DataRoot::path();
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"first"})));
        QTemporaryDir second;
        DataRoot::setPath(second.path());
        QCOMPARE(store()->count(StoreModel::AlarmMsg), 0);
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"second"})));
        DataRoot::setPath(first);
        QCOMPARE(alarmTimes(store()->fetch(StoreModel::AlarmMsg)), QStringList{"first"});
        QVERIFY(QFileInfo::exists(second.path() +
                                  QStringLiteral("/Library/Application Support/pravo2tvm.sqlite")));
    }

    void cleanUpClosesAndTheStoreOpensAgain() {
        QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"a"})));
        ObjectStore::cleanUp();
        // Closed: the next use opens whatever file is there now.
        QVERIFY(QFile::rename(storeFile(), storeFile() + QStringLiteral(".old")));
        QCOMPARE(store()->count(StoreModel::AlarmMsg), 0);
        QVERIFY(QFile::remove(storeFile()));
        QVERIFY(QFile::rename(storeFile() + QStringLiteral(".old"), storeFile()));
        ObjectStore::cleanUp();
        QCOMPARE(alarmTimes(store()->fetch(StoreModel::AlarmMsg)), QStringList{"a"});
    }

    // The process dies in the middle of a write: the next launch finds the rows of before.
    void killDuringAWriteKeepsThePreviousRows() {
        const TestSupport::ChildResult child =
            TestSupport::runChild("killedDuringWrite", TestSupport::dataRoot(), kChildBudgetMs);
        QVERIFY(child.started && child.finished);
        QVERIFY2(child.crashed, child.output.constData());                    // killed, not ended by itself
        QVERIFY(QFileInfo::exists(storeFile() + QStringLiteral("-journal"))); // the write was under way
        const qint64 sizeAtKill = QFileInfo(storeFile()).size();

        const ObjectStore::Rows rows = store()->fetch(StoreModel::AlarmMsg);
        QCOMPARE(rows.size(), kCommittedRows);
        QCOMPARE(alarmTimes(rows), (QStringList{"kept-1", "kept-2", "kept-3"}));
        QVERIFY(QFileInfo(storeFile()).size() < sizeAtKill); // the partial pages were rolled back
        QVERIFY(damagedCopies().isEmpty());
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"after"})));
        QCOMPARE(store()->count(StoreModel::AlarmMsg), kCommittedRows + 1);
    }

    // A full disk (writes taken only in part, as a file size limit makes them) fails the write that
    // meets it: the caller hears false, the log says why, the rows of before stay, and the file is
    // no damaged one: it stays in use, and the next launch finds the same rows. So too at an
    // opening, whose first write meets the full disk: the session goes on in memory, the file stays.
    void aFullDiskKeepsTheRowsOfBefore() {
        const QStringList kept{"kept-1", "kept-2", "kept-3"};
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms(kept)));
        ObjectStore::Rows many;
        for (int i = 0; i < 300; ++i)
            many.append(
                {{"alarmTime", QString::number(i)}, {"alarmDevName", QString(200, QLatin1Char('n'))}});
        {
            LogCapture log;
            const FileSizeLimit full(QFileInfo(storeFile()).size());
            QVERIFY(full.active());
            QVERIFY(!store()->insert(StoreModel::AlarmMsg, many));
            QVERIFY2(log.text().contains(QStringLiteral("object store: saving a write failed: ")),
                     qPrintable(log.text()));
        }
        QCOMPARE(alarmTimes(store()->fetch(StoreModel::AlarmMsg)), kept);
        QVERIFY(!QFileInfo::exists(storeFile() + QStringLiteral("-damaged")));

        SingletonRegistry::resetAll();
        const QByteArray before = fileBytes(storeFile());
        {
            LogCapture log;
            const FileSizeLimit full(0);
            QVERIFY(full.active());
            QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
            QVERIFY2(log.text().contains(QStringLiteral("rows are kept in memory for this session only")),
                     qPrintable(log.text()));
        }
        QCOMPARE(fileBytes(storeFile()), before);

        SingletonRegistry::resetAll();
        QCOMPARE(alarmTimes(store()->fetch(StoreModel::AlarmMsg)), kept);
        QVERIFY(damagedCopies().isEmpty());
        QVERIFY(store()->insert(StoreModel::AlarmMsg, many));
        QCOMPARE(store()->count(StoreModel::AlarmMsg), kept.size() + many.size());
    }

    // A file that is not a usable database is kept aside for inspection, and the app goes on with
    // an empty store.
    void damagedFileIsMovedAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("these are not the rows you are looking for\n").repeated(200);
        QTest::newRow("bad header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff');
        QTest::newRow("damaged pages") << QByteArray(); // made from a real store below
    }
    void damagedFileIsMovedAside() {
        QFETCH(QByteArray, content);
        if (content.isEmpty()) {
            // A real store whose pages after the first are overwritten.
            QTemporaryDir dir;
            DataRoot::setPath(dir.path());
            ObjectStore::Rows many;
            for (int i = 0; i < 500; ++i)
                many.append(
                    {{"alarmTime", QString::number(i)}, {"alarmDevName", QString(100, QLatin1Char('n'))}});
            QVERIFY(store()->insert(StoreModel::AlarmMsg, many));
            ObjectStore::cleanUp();
            content = fileBytes(storeFile());
            QVERIFY(content.size() > 16384);
            for (qsizetype i = 4096; i < content.size(); i += 7)
                content[i] = char(0xa5);
            DataRoot::setPath(TestSupport::dataRoot());
        }
        writeFile(storeFile(), content);

        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("pravo2tvm\\.sqlite is not a usable database; moved it to "
                                                ".*pravo2tvm\\.sqlite\\.damaged-"));
        QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        const QStringList copies = damagedCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(fileBytes(QFileInfo(storeFile()).absolutePath() + QLatin1Char('/') + copies.first()),
                 content);

        QCOMPARE(store()->count(StoreModel::AlarmMsg), 0);
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"fresh"})));
        SingletonRegistry::resetAll();
        QCOMPARE(alarmTimes(store()->fetch(StoreModel::AlarmMsg)), QStringList{"fresh"});
        QCOMPARE(damagedCopies(), copies); // the fresh store is not moved again
    }

    // An empty file is an empty database, not a damaged one.
    void emptyFileIsUsed() {
        writeFile(storeFile(), QByteArray());
        QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        QVERIFY(damagedCopies().isEmpty());
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"a"})));
        QCOMPARE(store()->count(StoreModel::AlarmMsg), 1);
    }

    // Where no file can be opened at all, the session keeps its rows in memory, and says so.
    void unusableLocationRunsInMemory() {
        writeFile(DataRoot::path() + QStringLiteral("/Library/Application Support"), "a file, not a folder");
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("cannot open .*pravo2tvm\\.sqlite; rows are kept in memory"));
        QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        QVERIFY(store()->isInMemory());
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"a"})));
        QCOMPARE(alarmTimes(store()->fetch(StoreModel::AlarmMsg)), QStringList{"a"});
        QCOMPARE(store()->count(StoreModel::AlarmMsg, {{"alarmTime", "a"}}), 1);

        SingletonRegistry::resetAll(); // the next launch starts empty again
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("rows are kept in memory"));
        QCOMPARE(store()->count(StoreModel::AlarmMsg), 0);
        QVERIFY(store()->isInMemory());
    }

    // Stores that SQLite opens but that cannot serve as the app's store (another format, a file
    // it may only read, an index out of step with its table) are moved aside for an empty one;
    // a table whose column names differ from the model's only in case is the model's table (as
    // SQLite compares names) and keeps its rows. Either way the store then reads and writes.
    void damagedStoresOpenAndWork_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("movedAside");
        QTest::newRow("schema format 15") << "format" << true;
        QTest::newRow("write version 3") << "write version" << true;
        QTest::newRow("index out of step") << "index" << true;
        QTest::newRow("columns differing in case") << "case" << false;
    }
    void damagedStoresOpenAndWork() {
        QFETCH(QString, damage);
        QFETCH(bool, movedAside);
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"a", "b"})));
        ObjectStore::cleanUp();
        QByteArray bytes = fileBytes(storeFile());
        if (damage == QLatin1String("format")) {
            bytes.replace(44, 4, QByteArray("\x00\x00\x00\x0f", 4));
        } else if (damage == QLatin1String("write version")) {
            bytes[18] = 3;
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(storeFile());
            QVERIFY(db.open());
            QSqlQuery query(db);
            if (damage == QLatin1String("index")) {
                // The index keeps its entries for "alarmTime" but is declared on "alarmRoom": a
                // count by room finds nothing where a read finds the rows.
                QVERIFY(query.exec("PRAGMA writable_schema = ON"));
                QVERIFY(query.exec(
                    "UPDATE sqlite_master SET sql = replace(sql, '\"alarmTime\"', '\"alarmRoom\"') "
                    "WHERE name = 'AlarmMsg_lookup'"));
                QCOMPARE(query.numRowsAffected(), 1);
            } else {
                QVERIFY(query.exec("DROP TABLE \"AlarmMsg\""));
                QVERIFY(
                    query.exec("CREATE TABLE \"AlarmMsg\" (\"_PK\" INTEGER PRIMARY KEY, \"ALARMTIME\" TEXT, "
                               "\"AlarmRoom\" TEXT)"));
                QVERIFY(query.exec(
                    "INSERT INTO \"AlarmMsg\" (\"ALARMTIME\", \"AlarmRoom\") VALUES ('a', '1栋101'), "
                    "('b', '1栋101')"));
            }
            query.finish();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("damage"));
            bytes = fileBytes(storeFile());
        }
        writeFile(storeFile(), bytes);

        if (movedAside)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("is not a usable database; moved it to"));
        QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        QVERIFY(!store()->isInMemory());
        QCOMPARE(damagedCopies().size(), movedAside ? 1 : 0);
        const QStringList kept = movedAside ? QStringList() : QStringList{"a", "b"};
        QCOMPARE(alarmTimes(store()->fetch(StoreModel::AlarmMsg)), kept);
        QCOMPARE(store()->count(StoreModel::AlarmMsg, {{"alarmRoom", "1栋101"}}), kept.size());
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"c"})));
        QVERIFY(store()->update(StoreModel::AlarmMsg, {{"alarmTime", "c"}}, {{"alarmDevName", "门磁"}}));
        QCOMPARE(store()->count(StoreModel::AlarmMsg, {{"alarmTime", "c"}, {"alarmDevName", "门磁"}}), 1);
        SingletonRegistry::resetAll();
        QCOMPARE(alarmTimes(store()->fetch(StoreModel::AlarmMsg)), kept + QStringList{"c"});
    }

    // Damage that comes after the opening is found by the statement that meets it: the file is
    // marked, and the next opening moves it aside and starts an empty store.
    void damageFoundLaterIsMovedAsideAtTheNextOpening() {
        ObjectStore::Rows many;
        for (int i = 0; i < 300; ++i)
            many.append(
                {{"alarmTime", QString::number(i)}, {"alarmDevName", QString(200, QLatin1Char('n'))}});
        QVERIFY(store()->insert(StoreModel::AlarmMsg, many));
        QByteArray bytes = fileBytes(storeFile());
        for (qsizetype i = 4096; i < bytes.size(); i += 5)
            bytes[i] = char(0xa5);
        bytes[27] = char(bytes[27] ^ 1); // a new change counter: the store reads the pages again
        writeFile(storeFile(), bytes);   // behind the open store's back

        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("is damaged; it is moved aside at the next opening"));
        QVERIFY(!store()->insert(StoreModel::AlarmMsg, alarms({"late"})));
        QVERIFY(QFileInfo::exists(storeFile() + QStringLiteral("-damaged")));

        SingletonRegistry::resetAll();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("was found damaged by a write; moved it to"));
        QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        QCOMPARE(damagedCopies().size(), 1);
        QVERIFY(!QFileInfo::exists(storeFile() + QStringLiteral("-damaged")));
        QCOMPARE(store()->count(StoreModel::AlarmMsg), 0);
        QVERIFY(store()->insert(StoreModel::AlarmMsg, alarms({"fresh"})));
        QCOMPARE(store()->count(StoreModel::AlarmMsg), 1);
    }

    // A store from an older model gains the attributes added since and keeps its rows.
    void olderTableGainsNewAttributes() {
        {
            QDir().mkpath(QFileInfo(storeFile()).absolutePath());
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(storeFile());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec("CREATE TABLE \"NewDoorData\" (\"_pk\" INTEGER PRIMARY KEY, \"commId\" TEXT, "
                               "\"devId\" TEXT)"));
            QVERIFY(query.exec("INSERT INTO \"NewDoorData\" (\"commId\", \"devId\") VALUES ('12', '9')"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        QVERIFY(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        QVERIFY(
            store()->update(StoreModel::NewDoorData, {{"devId", "9"}}, {{"openTime", "08:05:09 - 03/14"}}));
        QCOMPARE(store()->fetch(StoreModel::NewDoorData),
                 (ObjectStore::Rows{{{"commId", "12"}, {"devId", "9"}, {"openTime", "08:05:09 - 03/14"}}}));
    }
};

NW_TEST(ObjectStoreTest)
#include "ObjectStoreTest.moc"
