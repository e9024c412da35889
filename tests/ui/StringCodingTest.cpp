/*
 * Checks the string helpers that produce digests, percent-encoded URLs and JSON text. Digests are
 * compared with fixed hex strings, and encoded URLs are also decoded again to recover the input.
 * The JSON text is built by chained calls, method name first, then one call per key, then the
 * tail. It is compared literally where the layout matters and parsed by Qt where the escaping
 * matters.
 */
#include "platform/foundation/Foundation.h"
#include "support/TestSupport.h"
#include "ui/EntityClass.h"
#include "ui/NSStringEncrypto.h"
#include "ui/PVStringMD5.h"
#include "ui/PVStringMethodCombiner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class StringCodingTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void md5_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("sentence") << QStringLiteral("The quick brown fox jumps over the lazy dog")
                                  << QStringLiteral("9e107d9d372bb6826bd81d3542a419d6");
        // Fixes the encoding that is hashed: in UTF-8 the two Chinese characters take three bytes
        // each, so nine bytes go into the digest.
        QTest::newRow("Chinese, as UTF-8")
            << QStringLiteral("密码123") << QStringLiteral("d18902dd4cc8df459a9e769dc749888d");
    }
    void md5() {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        // Two implementations must agree on the same lowercase hex text, since QCOMPARE is
        // case-sensitive.
        QCOMPARE(PVStringMD5::MD5(text), digest);
        QCOMPARE(EntityClass::md5HexDigest(text), digest);
        const QByteArray raw = PVStringMD5::MD5CharData(text);
        // The raw form has 16 bytes, which toHex() turns into the 32 hex digits of the expected
        // value.
        QCOMPARE(raw.size(), 16);
        QCOMPARE(QString::fromLatin1(raw.toHex()), digest);
    }

    void md5HexDigestStopsAtTheFirstZeroByte() {
        // The explicit length of 7 keeps the zero byte and "def" in the string. Without it
        // fromUtf8() would stop after "abc" and the test would compare equal inputs.
        const QString text = QString::fromUtf8("abc\0def", 7);
        QCOMPARE(EntityClass::md5HexDigest(text), PVStringMD5::MD5(QStringLiteral("abc")));
        // The other function does not stop at the zero, so the two are interchangeable only for
        // text without one.
        QVERIFY(PVStringMD5::MD5(text) != PVStringMD5::MD5(QStringLiteral("abc")));
    }

    void sha1_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QStringLiteral("")
                               << QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709");
        QTest::newRow("abc") << QStringLiteral("abc")
                             << QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
        QTest::newRow("Chinese, as UTF-8")
            << QStringLiteral("中文") << QStringLiteral("7be2d2d20c106eee0836c9bc2b939890a78e8fb3");
    }
    void sha1() {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(NSStringEncrypto::sha1(text), digest);
    }

    void percentEncoding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("imageUrl");
        // The two encoders differ in the slash alone: encodeURL() writes %2F, encodeImageURL()
        // keeps it so that a path stays a path. The é becomes two escapes, %C3%A9, because its
        // UTF-8 form has two bytes.
        QTest::newRow("space, slash, query, non-ASCII")
            << QStringLiteral("a b/c?d=é") << QStringLiteral("a%20b%2Fc%3Fd%3D%C3%A9")
            << QStringLiteral("a%20b/c%3Fd%3D%C3%A9");
        // The percent sign itself becomes %25; otherwise decoding could take it for the start of
        // an escape.
        QTest::newRow("every listed character")
            << QStringLiteral("!*'();:@&=+$,/?%#[]")
            << QStringLiteral("%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D")
            << QStringLiteral("%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C/%3F%25%23%5B%5D");
        QTest::newRow("characters never allowed in a URL")
            << QStringLiteral("\"<>\\^`{|}") << QStringLiteral("%22%3C%3E%5C%5E%60%7B%7C%7D")
            << QStringLiteral("%22%3C%3E%5C%5E%60%7B%7C%7D");
        QTest::newRow("unreserved characters stay")
            << QStringLiteral("img/2016/a-b_c.~X9.png") << QStringLiteral("img%2F2016%2Fa-b_c.~X9.png")
            << QStringLiteral("img/2016/a-b_c.~X9.png");
    }
    void percentEncoding() {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QFETCH(QString, imageUrl);
        QCOMPARE(NSStringEncrypto::encodeURL(text), url);
        QCOMPARE(NSStringEncrypto::encodeImageURL(text), imageUrl);
        // One decoding pass must restore the input from either form; the bare slashes in the image
        // form simply stay.
        QCOMPARE(Foundation::percentDecode(url), text);
        QCOMPARE(Foundation::percentDecode(imageUrl), text);
    }

    void combinerBuildsCompactJson() {
        using C = PVStringMethodCombiner;
        // The calls nest from the inside out: the method name opens the object, the key is looked
        // up in the map and appended, and the tail closes it. The number 1 comes out as the string
        // "1".
        const QString text = C::pvApendTail(C::pvApendParaKey(
            C::pvMethodName(QStringLiteral("login")), QStringLiteral("a"), {{QStringLiteral("a"), 1}}));
        QCOMPARE(text, QStringLiteral(R"({"method":"login","a":"1"})"));
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject equality ignores the order of members, so only the literal comparison above
        // fixes the order.
        QCOMPARE(object, QJsonObject({{QStringLiteral("method"), QStringLiteral("login")},
                                      {QStringLiteral("a"), QStringLiteral("1")}}));
    }

    void combinerKeepsCallOrderAndMissingValues() {
        using C = PVStringMethodCombiner;
        // QVariantMap sorts its keys, so it holds n before z. The calls below ask for z, a, n, and
        // the output must follow the calls and not the map.
        const QVariantMap dic{{QStringLiteral("z"), 2.5}, {QStringLiteral("n"), Foundation::null()}};
        QString text = C::pvMethodName(QStringLiteral("m"));
        text = C::pvApendParaKey(text, QStringLiteral("z"), dic);
        // The map has no "a". A missing key is written as "(null)", while a stored null object is
        // written as "<null>"; neither drops the member.
        text = C::pvApendParaKey(text, QStringLiteral("a"), dic);
        text = C::pvApendParaKey(text, QStringLiteral("n"), dic);
        QCOMPARE(C::pvApendTail(text),
                 QStringLiteral("{\"method\":\"m\",\"z\":\"2.5\",\"a\":\"(null)\",\"n\":\"<null>\"}"));
    }

    void combinerEscapes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("quote, backslash, newline")
            << QStringLiteral("note") << QStringLiteral("say \"hi\" C:\\dir\\\nnext line");
        QTest::newRow("tab, return, form feed, backspace")
            << QStringLiteral("k") << QStringLiteral("a\tb\rc\fd\be");
        // Covers both ends of the control range, 0x00 and 0x1F. The "b" after the zero shows
        // whether the value was cut there.
        QTest::newRow("other control characters")
            << QStringLiteral("k")
            << QString(QStringLiteral("a") + QChar(0x01) + QChar(0x1F) + QChar(0x00) + QLatin1Char('b'));
        // The emoji lies beyond U+FFFF and so takes two QChars, a surrogate pair that must arrive
        // unbroken.
        QTest::newRow("Chinese, emoji and slash")
            << QStringLiteral("k") << QStringLiteral("房间/客厅\U0001F600");
        // Keys need escaping as well as values: the final backslash of this key would otherwise
        // escape its closing quote.
        QTest::newRow("quote in the key") << QStringLiteral("ke\"y\\") << QStringLiteral("v");
    }
    void combinerEscapes() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        using C = PVStringMethodCombiner;
        const QString text =
            C::pvApendTail(C::pvApendParaKey(C::pvMethodName(QStringLiteral("do\"it")), key, {{key, value}}));
        // JSON allows no raw control character inside a string.
        for (const QChar c : text)
            QVERIFY2(c.unicode() >= 0x20, qPrintable(text));
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8(), &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError,
                 qPrintable(QString(error.errorString() + QLatin1Char(' ') + text)));
        // Exactly the method and the one key: a quote that ended a string early must not produce
        // further members.
        QCOMPARE(object.size(), 2);
        QCOMPARE(object.value(QStringLiteral("method")).toString(), QStringLiteral("do\"it"));
        QCOMPARE(object.value(key).toString(), value);
    }

    void pvApendTail_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing comma") << QStringLiteral(R"({"a":"1",)") << QStringLiteral(R"({"a":"1"})");
        QTest::newRow("no trailing comma") << QStringLiteral(R"({"a":"1")") << QStringLiteral(R"({"a":"1"})");
        // Just the last character goes: "{,," becomes "{," and then "{,}".
        QTest::newRow("only one comma dropped") << QStringLiteral("{,,") << QStringLiteral("{,}");
        // With no last character to look at, the result is the closing brace alone.
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("}");
    }
    void pvApendTail() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PVStringMethodCombiner::pvApendTail(text), expected);
    }
};

NW_TEST(StringCodingTest)
#include "StringCodingTest.moc"
