/*
 * Checks that the standard user defaults survive a restart, save themselves, convert values on
 * reading and cope with damaged files and values that cannot be stored. Tests of persistence set
 * values, call synchronize(), drop the live object through relaunch() and read the file back
 * through a new one. PropertyList is used directly to look into the file and to build good and bad
 * input for it. The last tests cover KeyedArchiver, whose archives can themselves be stored in the
 * defaults as data.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {
// Holds values that a careless text format would spoil. 9007199254740993 is 2^53 + 1, which a
// double cannot hold, so a detour through floating point would return a number ending in 992. The
// date carries milliseconds, the text has characters that XML must escape, and the data starts
// with a zero byte, which is why its length of 3 is given. The null object and the empty string
// must come back as themselves and not as missing keys.
QVariantMap sampleTree() {
    return {
        {QStringLiteral("text"), QStringLiteral("栖澜 <&> \"quoted\"")},
        {QStringLiteral("int"), qlonglong(1024)},
        {QStringLiteral("big"), qlonglong(9007199254740993LL)},
        {QStringLiteral("real"), 0.1},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("date"), QDateTime(QDate(2026, 12, 12), QTime(11, 15, 21, 345), QTimeZone::utc())},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("null"), Foundation::null()},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("nested"),
         QVariantMap{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), Foundation::null(),
                                                           QVariantMap{{QStringLiteral("deep"), 3.5}}}}}},
    };
}

// Reopens the defaults as a new launch would.
UserDefaults* relaunch() {
    // Dropping the singletons makes the next call build a new object, which has to take its values
    // from the file. Callers synchronize() first and use only the returned pointer afterwards.
    SingletonRegistry::resetAll();
    return UserDefaults::standardUserDefaults();
}
} // namespace

class UserDefaultsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void valuesSurviveARelaunch() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        const QVariantMap tree = sampleTree();
        for (auto it = tree.cbegin(); it != tree.cend(); ++it)
            defaults->setObject(it.value(), it.key());
        QVERIFY(defaults->synchronize());

        const QVariantMap reread = relaunch()->dictionaryRepresentation();
        // Numeric variants compare by value, so the plain int 1 inside the nested list equals the
        // 64-bit 1 that may come back. That same leniency would hide a changed type, hence the
        // explicit type checks below.
        QCOMPARE(reread, tree);
        QVERIFY(Foundation::isNull(reread.value(QStringLiteral("null"))));
        QCOMPARE(reread.value(QStringLiteral("int")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(reread.value(QStringLiteral("yes")).typeId(), int(QMetaType::Bool));
    }

    void changesAreWrittenWithoutAnExplicitSave() {
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), QStringLiteral("isAPExist"));
        // Polling runs the event loop, which is where the queued save gets its chance;
        // synchronize() is deliberately not called.
        QTRY_VERIFY(QFile::exists(UserDefaults::standardUserDefaults()->filePath()));
        // The file's existence says nothing about its content, so the stored value is polled as
        // well.
        QTRY_COMPARE(PropertyList::readFile(UserDefaults::standardUserDefaults()->filePath())
                         .toMap()
                         .value(QStringLiteral("isAPExist")),
                     QVariant(QStringLiteral("1")));
    }

    void removingAndSettingNothing() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("x"), QStringLiteral("a"));
        defaults->setObject(QStringLiteral("y"), QStringLiteral("b"));
        // Setting an invalid variant removes the key, with the same result as removeObjectForKey()
        // on the next line.
        defaults->setObject(QVariant(), QStringLiteral("a"));
        defaults->removeObjectForKey(QStringLiteral("b"));
        QVERIFY(defaults->synchronize());
        QVERIFY(relaunch()->dictionaryRepresentation().isEmpty());
    }

    void typedReaders_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<qlonglong>("integer");
        QTest::newRow("text number") << QVariant(QStringLiteral("42")) << "42" << true << 42LL;
        // The flag and the integer are read by different rules: "YES" is true, but as it is not a
        // number it gives 0.
        QTest::newRow("text YES") << QVariant(QStringLiteral("YES")) << "YES" << true << 0LL;
        QTest::newRow("text zero") << QVariant(QStringLiteral("0")) << "0" << false << 0LL;
        QTest::newRow("number") << QVariant(qlonglong(7)) << "7" << true << 7LL;
        QTest::newRow("bool") << QVariant(true) << "1" << true << 1LL;
        // A dictionary has no scalar reading, so each scalar reader gives its empty answer instead
        // of a conversion.
        QTest::newRow("dictionary") << QVariant(QVariantMap{{QStringLiteral("a"), 1}}) << "" << false << 0LL;
        // Numbers beyond the integer range stop at its ends.
        constexpr qlonglong max = std::numeric_limits<qlonglong>::max();
        constexpr qlonglong min = std::numeric_limits<qlonglong>::min();
        QTest::newRow("text beyond the range") << QVariant(QStringLiteral("1e300")) << "1e300" << true << max;
        QTest::newRow("text below the range")
            << QVariant(QStringLiteral("-1e300")) << "-1e300" << true << min;
        // The text comes back with its blanks; the integer reader skips them and cuts the
        // fraction, so " 2.9 " gives 2 and not 3.
        QTest::newRow("text with a fraction") << QVariant(QStringLiteral(" 2.9 ")) << " 2.9 " << true << 2LL;
        QTest::newRow("real beyond the range") << QVariant(1e300) << "1e+300" << true << max;
        // A plain cast to a signed 64-bit integer would turn this value into -1; the reader stops
        // at the maximum instead.
        QTest::newRow("unsigned beyond the range")
            << QVariant(std::numeric_limits<qulonglong>::max()) << "18446744073709551615" << true << max;
        // Storing an invalid variant leaves the key absent, so this row shows what the readers
        // return for an unknown key.
        QTest::newRow("missing") << QVariant() << "" << false << 0LL;
    }
    void typedReaders() {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(bool, flag);
        QFETCH(qlonglong, integer);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(stored, QStringLiteral("k"));
        QCOMPARE(defaults->stringForKey(QStringLiteral("k")), text);
        QCOMPARE(defaults->boolForKey(QStringLiteral("k")), flag);
        QCOMPARE(defaults->integerForKey(QStringLiteral("k")), integer);
        // Only the dictionary row may give a non-empty dictionary; for any other stored type, or
        // none, the reader returns an empty one.
        QCOMPARE(defaults->dictionaryForKey(QStringLiteral("k")).isEmpty(),
                 stored.typeId() != QMetaType::QVariantMap);
    }

    // A save waits for the disk, so only a change is written: synchronize() with nothing changed
    // since the last write, or after setting a key to the value it holds, leaves the file alone
    // (a marker put into it stays); a real change, or a file that has gone, is written again.
    void onlyChangesAreWritten() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setBool(false, QStringLiteral("isLogin"));
        defaults->setObject(QStringLiteral("0"), QStringLiteral("isAPExist"));
        QVERIFY(defaults->synchronize());
        const QString path = defaults->filePath();
        // Overwrites the file behind the object's back. Any later save would replace the marker,
        // so finding it intact proves that nothing was written.
        auto putMarker = [&path] {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("marker");
        };
        auto fileBytes = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        putMarker();
        QVERIFY(defaults->synchronize());
        // The same values as before, so these calls must not mark the defaults as changed.
        defaults->setBool(false, QStringLiteral("isLogin"));
        defaults->setObject(QStringLiteral("0"), QStringLiteral("isAPExist"));
        QVERIFY(defaults->synchronize());
        QCoreApplication::processEvents(); // the save a change would have queued
        QCOMPARE(fileBytes(), QByteArray("marker"));

        defaults->setObject(qlonglong(0), QStringLiteral("isAPExist")); // another type is a change
        QVERIFY(defaults->synchronize());
        // The file held only the marker until now, so a readable property list here shows that it
        // was written anew from memory.
        QCOMPARE(PropertyList::readFile(path).toMap().value(QStringLiteral("isAPExist")),
                 QVariant(qlonglong(0)));

        // Nothing has changed since the last write, so the missing file is the only reason for
        // synchronize() to write again.
        QVERIFY(QFile::remove(path));
        QVERIFY(defaults->synchronize());
        QCOMPARE(
            relaunch()->dictionaryRepresentation(),
            (QVariantMap{{QStringLiteral("isLogin"), false}, {QStringLiteral("isAPExist"), qlonglong(0)}}));
    }

    void damagedFileGivesEmptyDefaults_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The explicit length keeps the leading zero byte; read as a C string, the literal would
        // end there and give an empty array.
        QTest::newRow("not xml") << QByteArray("\x00\x01garbage", 9);
        QTest::newRow("truncated") << QByteArray(PropertyList::toXml(sampleTree()).left(200));
        // This is a well-formed property list, refused only because its root is not a dictionary.
        QTest::newRow("array root") << PropertyList::toXml(QVariantList{1, 2});
    }
    void damagedFileGivesEmptyDefaults() {
        QFETCH(QByteArray, bytes);
        // The path is asked for before the reset, because the damaged bytes must be in place
        // before the new object is created and reads them.
        const QString path = UserDefaults::standardUserDefaults()->filePath();
        SingletonRegistry::resetAll();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to the file; the defaults opened below might otherwise read it
        // while it is still empty.
        file.close();
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("user defaults .* cannot be read")));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QVERIFY(defaults->dictionaryRepresentation().isEmpty());
        // And it works on from there.
        defaults->setObject(QStringLiteral("v"), QStringLiteral("k"));
        QVERIFY(defaults->synchronize());
        QCOMPARE(relaunch()->stringForKey(QStringLiteral("k")), QStringLiteral("v"));
    }

    // One odd character in a saved server text (a JSON "\ud800" decodes to a lone surrogate) costs
    // nothing at the next launch; a value the file cannot hold is refused, and the rest is saved.
    void oddValuesNeverCostTheOtherKeys() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setBool(true, QStringLiteral("isLogin"));
        // The raw string leaves the escapes to the JSON parser. Besides the lone surrogate, the
        // note holds U+0001, which XML 1.0 does not allow, and a carriage return, which an XML
        // parser turns into a line feed when it stands unescaped.
        const QVariant village =
            QJsonDocument::fromJson(R"({"des": "栖木\ud800花园", "vid": 12, "note": "a\r\u0001b"})")
                .toVariant();
        // Two characters, the lone surrogate and two more make 5, which confirms that the JSON
        // parser kept the surrogate and the test really covers it.
        QCOMPARE(village.toMap().value(QStringLiteral("des")).toString().size(), 5);
        defaults->setObject(village, QStringLiteral("selectVillage"));
        QVariant deep = 1;
        // MaxDepth lists around the number make MaxDepth + 1 levels, and the root dictionary adds
        // one more, so the value is two levels past the limit.
        for (int i = 0; i < PropertyList::MaxDepth; ++i)
            deep = QVariantList{deep};
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("the value for deep cannot be stored")));
        defaults->setObject(deep, QStringLiteral("deep"));
        // Saving succeeds because the refused value never entered the defaults.
        QVERIFY(defaults->synchronize());

        UserDefaults* next = relaunch();
        QVERIFY(next->boolForKey(QStringLiteral("isLogin")));
        QCOMPARE(next->objectForKey(QStringLiteral("selectVillage")), village);
        // The key had no earlier value to fall back on, so it is simply absent.
        QVERIFY(!next->objectForKey(QStringLiteral("deep")).isValid());
    }

    // The file's nesting counts its root dictionary as the first level and the innermost value
    // as the last. A value that would nest the file deeper than a reader takes is refused when it
    // is set (logged, the value of before stays); the file a fresh launch reads holds every other
    // key, and a value at the limit comes back whole.
    void nestingAtTheReadersLimit_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("kept");
        for (const int levels :
             {PropertyList::MaxDepth - 1, PropertyList::MaxDepth, PropertyList::MaxDepth + 1}) {
            // Both values start as the innermost text and gain one container per round. For 4
            // levels the loop runs twice and gives [["bottom"]]: the root dictionary, two lists
            // and the text.
            QVariant list = QStringLiteral("bottom");
            QVariant map = QStringLiteral("bottom");
            // The root dictionary and the innermost text are two of the levels.
            for (int i = 0; i < levels - 2; ++i) {
                list = QVariantList{list};
                map = QVariantMap{{QStringLiteral("k"), map}};
            }
            const bool kept = levels <= PropertyList::MaxDepth;
            QTest::addRow("list, %d levels", levels) << list << kept;
            QTest::addRow("map, %d levels", levels) << map << kept;
        }
    }
    void nestingAtTheReadersLimit() {
        QFETCH(QVariant, value);
        QFETCH(bool, kept);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setBool(true, QStringLiteral("isLogin"));
        defaults->setObject(QStringLiteral("before"), QStringLiteral("deep"));
        // The message is expected only in the refused rows, since ignoreMessage() fails a test in
        // which the announced message never comes.
        if (!kept)
            QTest::ignoreMessage(QtInfoMsg,
                                 QRegularExpression(QStringLiteral("the value for deep cannot be stored")));
        defaults->setObject(value, QStringLiteral("deep"));
        QCOMPARE(defaults->objectForKey(QStringLiteral("deep")),
                 kept ? value : QVariant(QStringLiteral("before")));
        QVERIFY(defaults->synchronize());

        UserDefaults* next = relaunch();
        QVERIFY(next->boolForKey(QStringLiteral("isLogin")));
        QCOMPARE(next->objectForKey(QStringLiteral("deep")),
                 kept ? value : QVariant(QStringLiteral("before")));

        // The reader takes exactly what the writer writes: the same tree, written by hand one
        // level deeper or not, reads as the writer decided.
        bool written = false;
        // Calls the writer directly with the dictionary that the defaults would save, to show that
        // the limit applies there too and is reported through the flag.
        const QByteArray xml = PropertyList::toXml(QVariantMap{{QStringLiteral("deep"), value}}, &written);
        QCOMPARE(written, kept);
        QByteArray byHand = "<plist><dict><key>deep</key>";
        QByteArray closing = "</dict></plist>";
        // Walks down from the outermost container to the text. Opening tags are appended and
        // closing tags prepended, so they mirror each other: for [["bottom"]] the text stands
        // between two "<array>" and two "</array>". Every container built by the data function has
        // exactly one element, so first() always has something to return.
        for (QVariant level = value; level.typeId() != QMetaType::QString;) {
            const bool isList = level.typeId() == QMetaType::QVariantList;
            byHand += isList ? "<array>" : "<dict><key>k</key>";
            closing.prepend(isList ? "</array>" : "</dict>");
            level = isList ? level.toList().first() : level.toMap().first();
        }
        byHand += "<string>bottom</string>" + closing;
        bool read = false;
        // Only the flag matters here: the reader must refuse the same depth that the writer
        // refused.
        PropertyList::fromXml(byHand, &read);
        QCOMPARE(read, kept);
        // Compared only for kept values, since the writer reported failure for the others.
        if (kept) QCOMPARE(PropertyList::fromXml(xml), PropertyList::fromXml(byHand));
    }

    void keyedArchiveRoundTrips() {
        const QVariantMap tree = sampleTree();
        const QByteArray archive = KeyedArchiver::archivedDataWithRootObject(tree);
        QCOMPARE(KeyedArchiver::unarchiveObjectWithData(archive), QVariant(tree));
        // An archive stored as data in the defaults survives a relaunch too.
        UserDefaults::standardUserDefaults()->setObject(archive, QStringLiteral("UserInfo"));
        QVERIFY(UserDefaults::standardUserDefaults()->synchronize());
        // The archive is read back as raw bytes and only then decoded, so the property list has to
        // keep every byte of it.
        QCOMPARE(KeyedArchiver::unarchiveObjectWithData(relaunch()->dataForKey(QStringLiteral("UserInfo"))),
                 QVariant(tree));
    }

    void notAnArchive_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("bplist00\x01\x02", 10);
        // Parsing alone is not enough: a valid property list that is no keyed archive must be
        // refused as well.
        QTest::newRow("plain property list") << PropertyList::toXml(sampleTree());
        QTest::newRow("cut archive") << KeyedArchiver::archivedDataWithRootObject(sampleTree()).left(300);
    }
    void notAnArchive() {
        QFETCH(QByteArray, bytes);
        // Failure shows as an invalid variant, which callers can tell apart from an archived null
        // object.
        QVERIFY(!KeyedArchiver::unarchiveObjectWithData(bytes).isValid());
    }
};

NW_TEST(UserDefaultsTest)
#include "UserDefaultsTest.moc"
