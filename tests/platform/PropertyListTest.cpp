/*
 * Exercises PropertyList both on bytes in memory and on files below the DataRoot folders.
 * Hand-written XML checks reading alone, while the later tests write values and read them back, so
 * the writer and the reader are held to each other. Refusals matter as much as results: bad input
 * must give an invalid QVariant, and a refused write or append must leave the earlier bytes in
 * place. The larger tests are table driven, each _data slot supplying rows that the slot of the
 * same name fetches by column name.
 */
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Foundation.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

class PropertyListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before every test function and again before every data row, so no row sees
    // a file left by the one before. The _data slots run ahead of it, which suits them because
    // they only build values and bytes and touch no file.
    void init() { TestSupport::freshState(); }

    void readsAHandWrittenFile() {
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n"
                               "<array>\n"
                               "    <dict>\n"
                               "        <key>msg</key>\n"
                               "        <string>门禁报警 &amp; 通知</string>\n"
                               "        <key>type</key>\n"
                               "        <string>9</string>\n"
                               "        <key>count</key>\n"
                               "        <integer>-3</integer>\n"
                               "        <key>ok</key>\n"
                               "        <true/>\n"
                               "        <key>when</key>\n"
                               "        <date>2015-06-01T08:00:00Z</date>\n"
                               "        <key>blob</key>\n"
                               "        <data>\n"
                               "        AAEC\n"
                               "        </data>\n"
                               "    </dict>\n"
                               "</array>\n"
                               "</plist>\n";
        // Starts as the opposite of the expected result, so a reader that never sets the flag
        // fails the test.
        bool ok = false;
        const QVariantList list = PropertyList::fromXml(xml, &ok).toList();
        QVERIFY(ok);
        // Checked before first() is called, which must not be used on an empty list. QCOMPARE
        // leaves the function when it fails.
        QCOMPARE(list.size(), 1);
        const QVariantMap item = list.first().toMap();
        QCOMPARE(item.value(QStringLiteral("msg")).toString(), QStringLiteral("门禁报警 & 通知"));
        // Compared as a QVariant without converting first: a text "-3" would not equal the number.
        QCOMPARE(item.value(QStringLiteral("count")), QVariant(qlonglong(-3)));
        QCOMPARE(item.value(QStringLiteral("ok")), QVariant(true));
        // The Z in the file means UTC, so the expected value names that zone; local time would
        // shift the instant on most machines.
        QCOMPARE(item.value(QStringLiteral("when")).toDateTime(),
                 QDateTime(QDate(2015, 6, 1), QTime(8, 0), QTimeZone::utc()));
        // The base64 text AAEC decodes to the bytes 00 01 02, and the line breaks and indent
        // around it must not count. The length 3 is given because the first byte is zero and would
        // otherwise end the literal at once.
        QCOMPARE(item.value(QStringLiteral("blob")).toByteArray(), QByteArray("\x00\x01\x02", 3));
    }

    void malformedReadsAsEmpty_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no plist element") << QByteArray("<dict><key>a</key><string>b</string></dict>");
        // The dictionary is complete but the plist element never closes, as in a file cut short.
        // What was read so far must not be returned.
        QTest::newRow("unclosed") << QByteArray("<plist><dict><key>a</key><string>b</string>");
        QTest::newRow("key without value") << QByteArray("<plist><dict><key>a</key></dict></plist>");
        QTest::newRow("value without key") << QByteArray("<plist><dict><string>b</string></dict></plist>");
        // The leading digits alone would make 12; the whole text has to be a number.
        QTest::newRow("bad integer") << QByteArray("<plist><integer>12x</integer></plist>");
        QTest::newRow("bad date") << QByteArray("<plist><date>yesterday</date></plist>");
        QTest::newRow("unknown element") << QByteArray("<plist><thing>1</thing></plist>");
        QTest::newRow("two roots") << QByteArray("<plist><string>a</string><string>b</string></plist>");
        // A damaged file that nests deeper than any the app writes: refused, not read until the
        // stack runs out.
        QTest::newRow("10,000 nested arrays")
            << QByteArray("<plist>" + QByteArray("<array>").repeated(10000) +
                          QByteArray("</array>").repeated(10000) + "</plist>");
        QTest::newRow("escape cut short")
            << QByteArray("<plist><string escaped=\"1\">a\\u12</string></plist>");
        QTest::newRow("unknown escape") << QByteArray("<plist><string escaped=\"1\">a\\q</string></plist>");
        QTest::newRow("unknown escape mark") << QByteArray("<plist><string escaped=\"2\">a</string></plist>");
        // 23:00 at five hours behind UTC is 04:00 on 1 January of the year 10000, so the date
        // passes the limit only after conversion.
        QTest::newRow("date beyond 9999 in UTC")
            << QByteArray("<plist><date>9999-12-31T23:00:00-05:00</date></plist>");
    }
    void malformedReadsAsEmpty() {
        QFETCH(QByteArray, xml);
        // Starts true so that the reader has to clear it itself.
        bool ok = true;
        QVERIFY(!PropertyList::fromXml(xml, &ok).isValid());
        QVERIFY(!ok);

        // The same bytes go through a file next, since readFile() has no ok flag and reports the
        // failure by its invalid result and a log message.
        const QString path = DataRoot::filePath(QStringLiteral("bad.plist"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        // Must be set up before the call. QtTest also fails the row if the expected message never
        // comes, so this checks that the damage is logged.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("malformed")));
        QVERIFY(!PropertyList::readFile(path).isValid());
    }

    void missingFileReadsAsEmptyQuietly() {
        // The result is the same invalid QVariant as for a malformed file, so a caller cannot tell
        // the two apart by the value.
        QVERIFY(!PropertyList::readFile(DataRoot::filePath(QStringLiteral("none.plist"))).isValid());
    }

    void writeThenRead() {
        const QVariantList messages{QVariantMap{{QStringLiteral("msg"), QStringLiteral("<b>")},
                                                {QStringLiteral("type"), QStringLiteral("9")},
                                                {QStringLiteral("n"), Foundation::null()}}};
        const QString path = DataRoot::documents() + QStringLiteral("/firstPageNotificationMsg.plist");
        QVERIFY(PropertyList::writeFile(path, messages));
        // The whole list is compared, so the null entry has to come back under its key and not be
        // dropped.
        QCOMPARE(PropertyList::readFile(path), QVariant(messages));
    }

    // Texts from a server or a push message may hold anything: each comes back exactly, as a
    // value and as a key, the file stays readable and the other keys survive. A tree nested
    // deeper than a reader takes is not written at all, and the previous file stays.
    void everyTextRoundTripsAndTheFileStaysReadable_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("written");
        // A high surrogate with no low one after it is not a valid character, and XML cannot hold
        // it as it stands.
        const QString lone = QStringLiteral("栖木") + QChar(0xD800) + QStringLiteral("花园");
        QTest::newRow("lone high surrogate") << QVariant(lone) << true;
        QTest::newRow("lone low surrogate at the end")
            << QVariant(QStringLiteral("a") + QChar(0xDC00)) << true;
        QTest::newRow("U+0001") << QVariant(QStringLiteral("a") + QChar(0x01) + QStringLiteral("b")) << true;
        // XML readers turn both \r\n and a single \r into \n, so carriage returns written plainly
        // would be lost.
        QTest::newRow("carriage returns") << QVariant(QStringLiteral("a\r\nb\r")) << true;
        QTest::newRow("U+FFFE and U+FFFF") << QVariant(QString(QChar(0xFFFE)) + QChar(0xFFFF)) << true;
        QTest::newRow("backslashes beside a bad character")
            << QVariant(QStringLiteral("\\u0041 \\\\ ") + QChar(0x1F)) << true;
        QTest::newRow("escape look-alike alone") << QVariant(QStringLiteral("\\u0041")) << true;
        // The emoji is two UTF-16 units that belong together. Escaping the U+0002 beside it must
        // not split or change them.
        QTest::newRow("emoji pair kept") << QVariant(QStringLiteral("😀") + QChar(0x02)) << true;
        // Empty but not null. QString treats the two as equal, so the comparison of the maps
        // cannot tell them apart and the test checks isNull() separately.
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << true;
        QTest::newRow("in a nested list") << QVariant(QVariantList{QVariantMap{{lone, lone}}}) << true;
        // The text, the MaxDepth - 2 lists around it and the dictionary the test puts it in make
        // MaxDepth levels, the deepest that is accepted. One more list goes over the limit.
        QVariant deep = QStringLiteral("bottom");
        for (int i = 0; i < PropertyList::MaxDepth - 2; ++i)
            deep = QVariantList{deep};
        QTest::newRow("as deep as a reader takes") << deep << true;
        QTest::newRow("one level deeper") << QVariant(QVariantList{deep}) << false;
    }
    void everyTextRoundTripsAndTheFileStaysReadable() {
        QFETCH(QVariant, value);
        QFETCH(bool, written);
        const QString path = DataRoot::filePath(QStringLiteral("Library/Preferences/nestwick.plist"));
        const QVariantMap before{{QStringLiteral("isLogin"), true},
                                 {QStringLiteral("userImei"), QStringLiteral("9f2c")}};
        // Gives the refused row a previous file to keep, and the other rows neighbouring keys that
        // must survive.
        QVERIFY(PropertyList::writeFile(path, before));

        QVariantMap after = before;
        after.insert(QStringLiteral("village"), value);
        // A text row is used as a key as well as a value, the empty text included. Other values
        // cannot be keys, so they get a plain one.
        const QString key = value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("k");
        after.insert(key, QStringLiteral("under a key of its own"));
        if (!written)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("nestwick.plist not written")));
        QCOMPARE(PropertyList::writeFile(path, after), written);
        const QVariant read = PropertyList::readFile(path);
        // Equality of the maps covers the odd key, the value and the untouched keys together.
        QCOMPARE(read, QVariant(written ? after : before));
        // A text, the empty one too, comes back as a text: a null string would read as a missing
        // value in the records.
        if (written && value.typeId() == QMetaType::QString)
            QVERIFY(!read.toMap().value(QStringLiteral("village")).toString().isNull());
    }

    // An item appended to the bytes of a list gives the bytes of the whole list, as toXml()
    // writes them; bytes that toXml() did not make of a list, and an item that cannot be written,
    // are left as they were.
    void appendingGivesTheWholeListsBytes_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QVariant>("item");
        QTest::addColumn<QByteArray>("after"); // empty: refused, the bytes unchanged
        const QVariantMap entry{{QStringLiteral("msg"), QStringLiteral("烟雾报警 <3 & \"x\"")},
                                {QStringLiteral("type"), QStringLiteral("9")}};
        const QVariantMap other{{QStringLiteral("msg"), QStringLiteral("停水通知")},
                                {QStringLiteral("type"), QStringLiteral("0")}};
        // The item arrives as a QVariant, so a list is added as one element and not joined to the
        // outer list: appending [] to [a] gives [a, []].
        const auto appended = [](const QVariantList& list, const QVariant& item) {
            return QVariantList(list) << item;
        };
        // The expected bytes come from writing the longer list in one go, which ties appending to
        // the exact layout and escapes of toXml().
        const auto row = [&](const char* name, const QVariantList& list, const QVariant& item) {
            QTest::newRow(name) << PropertyList::toXml(list) << item
                                << PropertyList::toXml(appended(list, item));
        };
        row("to an empty list", {}, entry);
        row("to one entry", {other}, entry);
        row("to several entries", {other, entry, other}, entry);
        // The new entry has to land after the inner list, not inside it.
        row("to a list ending in an empty list", {other, QVariantList()}, entry);
        row("a text written with escapes", {other},
            QVariantMap{{QStringLiteral("msg"),
                         QString(QStringLiteral("门磁\r报警") + QChar(0xD800) + QChar(0x01))}});
        row("an item holding lists and dictionaries", {other},
            QVariantList{QVariantList(), QVariantMap(), QVariantList{entry, 7, true}});
        row("an empty list", {other}, QVariantList());
        // Here the outer list takes the place of the dictionary in the depth count, so the same
        // number of wraps reaches MaxDepth.
        QVariant deep = QStringLiteral("bottom");
        for (int i = 0; i < PropertyList::MaxDepth - 2; ++i)
            deep = QVariantList{deep};
        row("as deep as a reader takes", {other}, deep);
        QTest::newRow("one level deeper")
            << PropertyList::toXml(QVariantList{other}) << QVariant(QVariantList{deep}) << QByteArray();
        QTest::newRow("a dictionary") << PropertyList::toXml(other) << QVariant(entry) << QByteArray();
        // The same list by value, but indented with spaces where toXml() uses tabs. Appending goes
        // by the bytes, so it is refused.
        QByteArray otherWriter = PropertyList::toXml(QVariantList{other});
        otherWriter.replace('\t', "    ");
        QTest::newRow("a list another writer made") << otherWriter << QVariant(entry) << QByteArray();
    }
    void appendingGivesTheWholeListsBytes() {
        QFETCH(QByteArray, before);
        QFETCH(QVariant, item);
        QFETCH(QByteArray, after);
        // A working copy, because appending changes the array in place and before is still needed
        // for the comparison.
        QByteArray xml = before;
        // The result must be true exactly when the row expects new bytes.
        QCOMPARE(PropertyList::appendToArrayXml(xml, item), !after.isEmpty());
        QCOMPARE(xml, after.isEmpty() ? before : after);
    }
};

NW_TEST(PropertyListTest)
#include "PropertyListTest.moc"
