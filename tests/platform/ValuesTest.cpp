/*
 * Checks how the Values readers turn loosely typed record members into texts, numbers, booleans,
 * lists and maps. The table-driven tests take a value from each row, wrap it with holding() and
 * compare what the readers return with the row's expected results. Two tests start from JSON text
 * through decoded() instead, so there the kinds are the ones Qt's parser produces. Throughout, a
 * missing or null member gives a neutral result: a null text, zero, false or an empty container.
 */
#include "platform/foundation/Values.h"
#include "platform/foundation/Foundation.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>
#include <limits>

namespace {
// One member, "v", holding the value; an invalid value leaves the member out.
QVariantMap holding(const QVariant& value) {
    // The extra member keeps the record from being empty, so the "missing" rows look up an absent
    // key in a map that does hold something.
    QVariantMap record{{QStringLiteral("other"), 1}};
    // Rows named "missing" pass QVariant(), which is invalid and is left out here.
    // Foundation::null() has to be a valid value for the "null" rows to test a member that is
    // present.
    if (value.isValid()) record.insert(QStringLiteral("v"), value);
    return record;
}

// Text that does not parse gives a null document and so an empty map. A typo in a test's JSON
// therefore shows up as members that read as missing, not as a parse error.
QVariantMap decoded(const char* json) {
    return QJsonDocument::fromJson(json).toVariant().toMap();
}
} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data", so the two
// must agree on column names and types. As the class is declared in a source file with Q_OBJECT,
// the .moc include at the end has to stay.
class ValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row
    // starts with state left by the one before.
    void init() { TestSupport::freshState(); }

    // Texts: the value's "%@" text; missing and null give a null text from text() and "" from
    // textOrEmpty(), never "(null)" or "<null>"; textOnly() gives only what was sent as a text.
    void texts_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text"); // a null QString: nothing
        // Separates textOnly() from text(): the number 12 and the text "12" have the same text,
        // but only the second was sent as one.
        QTest::addColumn<bool>("sentAsText");
        QTest::newRow("missing") << QVariant() << QString() << false;
        QTest::newRow("null") << Foundation::null() << QString() << false;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QStringLiteral("") << true;
        QTest::newRow("text") << QVariant(QStringLiteral(" 暂无 ")) << QStringLiteral(" 暂无 ") << true;
        QTest::newRow("text of a number") << QVariant(QStringLiteral("012")) << QStringLiteral("012") << true;
        // A text that merely looks like a printed null is still a text. Null has to be recognised
        // by the value's kind, not by comparing its characters.
        QTest::newRow("the word null")
            << QVariant(QStringLiteral("<null>")) << QStringLiteral("<null>") << true;
        QTest::newRow("int") << QVariant(12) << QStringLiteral("12") << false;
        QTest::newRow("whole double") << QVariant(12.0) << QStringLiteral("12") << false;
        QTest::newRow("fraction") << QVariant(12.5) << QStringLiteral("12.5") << false;
        QTest::newRow("negative fraction") << QVariant(-0.01) << QStringLiteral("-0.01") << false;
        // This is 2^53 + 1, which a double cannot hold. Formatting it by way of a double would
        // give 9007199254740992.
        QTest::newRow("long long") << QVariant(qlonglong(9007199254740993))
                                   << QStringLiteral("9007199254740993") << false;
        QTest::newRow("very long number") << QVariant(1e300) << QStringLiteral("1e+300") << false;
        // The largest unsigned 64-bit number; read as a signed one it would come out as -1.
        QTest::newRow("unsigned beyond qint64") << QVariant(std::numeric_limits<qulonglong>::max())
                                                << QStringLiteral("18446744073709551615") << false;
        // Booleans have the texts "1" and "0", not "true" and "false".
        QTest::newRow("true") << QVariant(true) << QStringLiteral("1") << false;
        QTest::newRow("false") << QVariant(false) << QStringLiteral("0") << false;
        // Containers are written as compact JSON, with no spaces or line breaks.
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a")}) << QStringLiteral("[1,\"a\"]")
                              << false;
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("k"), 2}}) << QStringLiteral("{\"k\":2}")
                             << false;
    }
    void texts() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(bool, sentAsText);
        const QVariantMap record = holding(value);
        QCOMPARE(Values::text(record, "v"), text);
        QCOMPARE(Values::textOnly(record, "v"), sentAsText ? text : QString());
        // QString's == treats a null and an empty text as equal, so the comparison above cannot
        // tell them apart. Only isNull() shows that a number gives no text at all while a sent ""
        // gives an empty one.
        QCOMPARE(Values::textOnly(record, "v").isNull(), !sentAsText);
        QCOMPARE(Values::text(record, "v").isNull(), text.isNull());
        // The same read is repeated because asking once must not change what the next caller gets.
        QCOMPARE(Values::text(record, "v"), text);
        const QString orEmpty = Values::textOrEmpty(record, "v");
        // Needed besides the comparison below, which a null text would also pass for the rows that
        // expect "".
        QVERIFY(!orEmpty.isNull());
        QCOMPARE(orEmpty, text.isNull() ? QStringLiteral("") : text);
        QCOMPARE(Values::textOrEmpty(record, "v"), orEmpty);
        // The overload that takes the value itself must agree with the lookup by key. For the
        // "missing" row value() returns an invalid QVariant, so that case is covered here too.
        QCOMPARE(Values::textOrEmpty(record.value(QStringLiteral("v"))), orEmpty);
    }

    // Members decoded from a reply keep their kinds: a JSON number's text has no ".0", a JSON
    // null is not the text "<null>", a very long number keeps its digits as a text.
    void decodedReply() {
        // The numbers are chosen for their form: 12.0 is whole but written as a fraction, and the
        // id fits in 64 bits but not in an int. The 20-digit code is quoted, as a JSON number of
        // that length would lose digits in a double.
        const QVariantMap reply = decoded(R"({"price": 12.0, "rate": 0.5, "id": 1234567890123,
            "note": null, "code": "99999999999999999999", "empty": ""})");
        QCOMPARE(Values::text(reply, "price"), QStringLiteral("12"));
        QCOMPARE(Values::text(reply, "rate"), QStringLiteral("0.5"));
        QCOMPARE(Values::text(reply, "id"), QStringLiteral("1234567890123"));
        QVERIFY(Values::text(reply, "note").isNull());
        QCOMPARE(Values::textOrEmpty(reply, "note"), QStringLiteral(""));
        QCOMPARE(Values::text(reply, "code"), QStringLiteral("99999999999999999999"));
        // The code is above the qint64 maximum of 9223372036854775807, so the result stops at that
        // limit instead of wrapping or falling back to 0.
        QCOMPARE(Values::integer(reply, "code"), std::numeric_limits<qint64>::max());
        // 1234567890123 is above 2147483647, so the int reader stops at its own limit although
        // integer() could return the full number.
        QCOMPARE(Values::intValue(reply, "id"), std::numeric_limits<int>::max());
        // An empty text in the reply is something that was sent, so it must stay distinct from the
        // null "note".
        QVERIFY(!Values::text(reply, "empty").isNull());
        QCOMPARE(Values::text(reply, "empty"), QStringLiteral(""));
    }

    void numbers_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<int>("intValue");
        QTest::addColumn<double>("decimal");
        QTest::newRow("missing") << QVariant() << qint64(0) << 0 << 0.0;
        QTest::newRow("null") << Foundation::null() << qint64(0) << 0 << 0.0;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << qint64(0) << 0 << 0.0;
        QTest::newRow("word") << QVariant(QStringLiteral("暂无")) << qint64(0) << 0 << 0.0;
        QTest::newRow("int") << QVariant(7) << qint64(7) << 7 << 7.0;
        // Whole-number readers cut the fraction off towards zero: -2.9 gives -2, where rounding or
        // rounding down would give -3.
        QTest::newRow("fraction") << QVariant(-2.9) << qint64(-2) << -2 << -2.9;
        // Spaces around the number are ignored, and a text with a fraction is still read as a
        // number before being cut to 8, not rejected as a whole number.
        QTest::newRow("number as text") << QVariant(QStringLiteral(" 8.5 ")) << qint64(8) << 8 << 8.5;
        QTest::newRow("whole text") << QVariant(QStringLiteral("42")) << qint64(42) << 42 << 42.0;
        // 4294967496 is 2^32 + 200. Keeping only the low 32 bits would give a believable 200, so
        // this row shows that intValue() limits the value instead.
        QTest::newRow("beyond int") << QVariant(qlonglong(4294967496)) << qint64(4294967496)
                                    << std::numeric_limits<int>::max() << 4294967496.0;
        // A text in exponent form is understood as well. It is far beyond both integer types, so
        // each stops at its maximum while decimal() returns the number itself.
        QTest::newRow("very long text")
            << QVariant(QStringLiteral("1e300")) << std::numeric_limits<qint64>::max()
            << std::numeric_limits<int>::max() << 1e300;
        QTest::newRow("true") << QVariant(true) << qint64(1) << 1 << 0.0;
        // A list is not unwrapped, even when it holds exactly one number.
        QTest::newRow("list") << QVariant(QVariantList{5}) << qint64(0) << 0 << 0.0;
    }
    void numbers() {
        QFETCH(QVariant, value);
        QFETCH(qint64, integer);
        QFETCH(int, intValue);
        QFETCH(double, decimal);
        const QVariantMap record = holding(value);
        QCOMPARE(Values::integer(record, "v"), integer);
        // Each reader is asked twice, as in texts(), so that a first read which altered the result
        // of the second would be caught.
        QCOMPARE(Values::integer(record, "v"), integer);
        QCOMPARE(Values::intValue(record, "v"), intValue);
        QCOMPARE(Values::intValue(record, "v"), intValue);
        QCOMPARE(Values::decimal(record, "v"), decimal);
        QCOMPARE(Values::decimal(record, "v"), decimal);
    }

    void booleans_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("null") << Foundation::null() << false;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        // Any number other than zero is true. Cutting to a whole number first would turn 0.5 into
        // 0 and so into false.
        QTest::newRow("fraction") << QVariant(0.5) << true;
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false;
        // A numeric text is judged by its value, not its spelling: "0.0" is false just as "0" is,
        // and "-2" is true.
        QTest::newRow("text 0.0") << QVariant(QStringLiteral("0.0")) << false;
        QTest::newRow("text -2") << QVariant(QStringLiteral("-2")) << true;
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << true;
        // Words are matched without regard to case or surrounding spaces.
        QTest::newRow("text TRUE spaced") << QVariant(QStringLiteral("  TRUE")) << true;
        QTest::newRow("text Y") << QVariant(QStringLiteral("Y")) << true;
        QTest::newRow("text yes") << QVariant(QStringLiteral("yes")) << true;
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("text N") << QVariant(QStringLiteral("N")) << false;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false;
        // A word outside the accepted ones is false; having some content is not enough.
        QTest::newRow("word") << QVariant(QStringLiteral("on")) << false;
        // Containers are false even when they hold something, unlike in languages where a filled
        // list counts as true.
        QTest::newRow("list") << QVariant(QVariantList{1}) << false;
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}}) << false;
    }
    void booleans() {
        QFETCH(QVariant, value);
        QFETCH(bool, boolean);
        const QVariantMap record = holding(value);
        QCOMPARE(Values::boolean(record, "v"), boolean);
        QCOMPARE(Values::boolean(record, "v"), boolean);
        // Here the "missing" row hands over the invalid QVariant directly, without a record around
        // it.
        QCOMPARE(Values::boolean(value), boolean);
    }

    // Lists and maps: only a member of that kind; anything else (null, a text of JSON, the other
    // container) reads as an empty one. Nested members come back whole.
    void containers() {
        // Each member is there for a kind that a reader must accept or refuse: "text" looks like a
        // list but is a text, while "shop" and "rows" are each the wrong container for the other's
        // reader.
        const QVariantMap reply = decoded(R"({"rows": [{"id": 1, "tags": ["a", null]}, []],
            "shop": {"name": "店", "open": null}, "none": null, "text": "[1]", "words": "x"})");
        const QVariantList rows = Values::list(reply, "rows");
        QCOMPARE(rows.size(), 2);
        const QVariantMap first = rows.at(0).toMap();
        QCOMPARE(Values::integer(first, "id"), qint64(1));
        const QVariantList tags = Values::list(first, "tags");
        QCOMPARE(tags.size(), 2);
        // A null inside a list keeps its place. Dropping it would shift later items and make the
        // size 1.
        QVERIFY(Foundation::isNull(tags.at(1)));
        const QVariantMap shop = Values::map(reply, "shop");
        QCOMPARE(Values::text(shop, "name"), QStringLiteral("店"));
        // A null member is still present in the map, though its text reads the same as that of a
        // missing one.
        QVERIFY(shop.contains(QStringLiteral("open")));
        QVERIFY(Values::text(shop, "open").isNull());

        // The key is also the failure message, so a failing pass of the loop names the member that
        // was misread.
        for (const char* key : {"none", "text", "missing", "shop"})
            QVERIFY2(Values::list(reply, key).isEmpty(), key);
        for (const char* key : {"none", "text", "missing", "rows"})
            QVERIFY2(Values::map(reply, QString::fromLatin1(key)).isEmpty(), key);

        QVariantMap withWords;
        // A QStringList is a different QVariant type from QVariantList. JSON decoding does not
        // produce it, so it is built by hand here.
        withWords.insert(QStringLiteral("w"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(Values::list(withWords, "w"), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // A list is read only from a list or a list of texts; a text or bytes where a list belongs is
    // no list, not one item per character, and neither is any other kind.
    void lists_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariantList>("list");
        // Mixed kinds in one list show that the items are handed back as they are, with no common
        // type forced on them.
        const QVariantList rows{QVariantMap{{QStringLiteral("id"), 1}}, QStringLiteral("a")};
        QTest::newRow("list") << QVariant(rows) << rows;
        QTest::newRow("empty list") << QVariant(QVariantList()) << QVariantList();
        QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                     << QVariantList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << QVariantList();
        QTest::newRow("text of a list") << QVariant(QStringLiteral("[1,2]")) << QVariantList();
        QTest::newRow("bytes") << QVariant(QByteArray("xyz")) << QVariantList();
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("k"), 2}}) << QVariantList();
        QTest::newRow("number") << QVariant(12) << QVariantList();
        QTest::newRow("null") << Foundation::null() << QVariantList();
        QTest::newRow("missing") << QVariant() << QVariantList();
    }
    void lists() {
        QFETCH(QVariant, value);
        QFETCH(QVariantList, list);
        // Both ways in are checked for each row: the bare value, and the same value found by key.
        QCOMPARE(Values::list(value), list);
        QCOMPARE(Values::list(holding(value), "v"), list);
    }
};

NW_TEST(ValuesTest)
#include "ValuesTest.moc"
