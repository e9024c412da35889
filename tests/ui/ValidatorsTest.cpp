/*
 * Checks the phone, postcode, password, landline, emoji and device-name rules of PVValidatieTool
 * and NSStringEncrypto against tables of accepted and rejected text. Qt Test pairs each function
 * with the one of the same name ending in _data: the latter fills a table, then the former runs
 * once per row and compares the result with the row's expected value. Many rejected rows differ
 * from an accepted one in a single respect, so a failing row points to the part of the rule that
 * changed. The last test has no table, since its input is the name of the machine it runs on.
 */
#include "support/TestSupport.h"
#include "ui/NSStringEncrypto.h"
#include "ui/PVValidatieTool.h"

#include <QTest>
#include <sys/utsname.h>

class ValidatorsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt calls this before every data row, not just once per test function, so whatever
    // freshState() resets is reset between rows too.
    void init() { TestSupport::freshState(); }

    void isPhone_data() {
        // Columns must be declared before the first row, and their names and types must match the
        // QFETCH lines in isPhone(). Each row streams its values in column order.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("139, 11 digits") << QStringLiteral("13912345678") << true;
        QTest::newRow("188, 11 digits") << QStringLiteral("18812345678") << true;
        QTest::newRow("177, 11 digits") << QStringLiteral("17712345678") << true;
        // 113 is followed by nine digits here, one more than after 139, so a blanket limit of
        // eleven characters would fail this row.
        QTest::newRow("113, 12 digits") << QStringLiteral("113123456789") << true;
        // Eleven digits, like the accepted numbers above, so only the prefix can be the reason for
        // rejection.
        QTest::newRow("129, 11 digits") << QStringLiteral("12912345678") << false;
        QTest::newRow("146, 11 digits") << QStringLiteral("14612345678") << false;
        QTest::newRow("139, 10 digits") << QStringLiteral("1391234567") << false;
        QTest::newRow("inner space") << QStringLiteral("139 1234 5678") << false;
        QTest::newRow("trailing space") << QStringLiteral("13912345678 ") << false;
        // In Perl-style patterns "$" also matches just before a final newline. This row therefore
        // needs a match that reaches the true end of the text.
        QTest::newRow("trailing newline") << QStringLiteral("13912345678\n") << false;
        QTest::newRow("embedded in longer text") << QStringLiteral("tel13912345678") << false;
        // "\d" of the pattern is any Unicode decimal digit, as in the original regex engine.
        QTest::newRow("full-width digits after 13") << QStringLiteral("13９１２３４５６７８") << true;
        QTest::newRow("empty") << QStringLiteral("") << false;
        // A null QString compares equal to an empty one but isNull() tells them apart, so both get
        // a row.
        QTest::newRow("null") << QString() << false;
    }
    // Both classes offer this check, and running every row through both keeps them in agreement.
    // QCOMPARE returns on failure, so the second comparison is skipped when the first fails.
    void isPhone() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(PVValidatieTool::isPhone(text), expected);
        QCOMPARE(NSStringEncrypto::isPhone(text), expected);
    }

    void isYouBian_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("six digits") << QStringLiteral("518057") << true;
        // Zeros are refused only in first place, as the next row shows.
        QTest::newRow("six digits, zeros after 1") << QStringLiteral("100000") << true;
        QTest::newRow("leading 0") << QStringLiteral("012345") << false;
        QTest::newRow("seven digits") << QStringLiteral("5180571") << false;
        QTest::newRow("five digits") << QStringLiteral("51805") << false;
        QTest::newRow("letter") << QStringLiteral("51805a") << false;
        QTest::newRow("leading space") << QStringLiteral(" 518057") << false;
        QTest::newRow("null") << QString() << false;
    }
    void isYouBian() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(PVValidatieTool::isYouBian(text), expected);
    }

    void validatePassword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("6 mixed") << QStringLiteral("abC123") << true;
        // Six and sixteen characters are the inclusive limits. The rows with five and seventeen
        // sit just outside them.
        QTest::newRow("16 mixed") << QStringLiteral("Abc123Def456Ghi7") << true;
        // No mix of letters and digits is demanded; digits alone pass.
        QTest::newRow("6 digits") << QStringLiteral("123456") << true;
        QTest::newRow("5 characters") << QStringLiteral("abc12") << false;
        QTest::newRow("17 characters") << QStringLiteral("Abc123Def456Ghi78") << false;
        QTest::newRow("underscore") << QStringLiteral("abc_123") << false;
        QTest::newRow("exclamation mark") << QStringLiteral("abc123!") << false;
        QTest::newRow("space") << QStringLiteral("abc 123") << false;
        // Eight characters, well within the length limits, so the two Chinese ones cause the
        // rejection.
        QTest::newRow("non-ASCII letters") << QStringLiteral("mima密码12") << false;
        QTest::newRow("null") << QString() << false;
    }
    void validatePassword() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(PVValidatieTool::validatePassword(text), expected);
    }

    void validateTelphone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("local, 8 digits") << QStringLiteral("23456789") << true;
        QTest::newRow("local, 7 digits") << QStringLiteral("2345678") << true;
        QTest::newRow("local, 6 digits") << QStringLiteral("234567") << false;
        QTest::newRow("local beginning 1") << QStringLiteral("12345678") << false;
        // 010 followed by the eight-digit local number. The next row puts the four digits 0755
        // before the same number.
        QTest::newRow("3-digit area code") << QStringLiteral("01023456789") << true;
        QTest::newRow("4-digit area code") << QStringLiteral("075523456789") << true;
        // A dash is refused here but accepted before an extension in the next row.
        QTest::newRow("dash after area code") << QStringLiteral("010-23456789") << false;
        QTest::newRow("extension") << QStringLiteral("23456789-1234") << true;
        QTest::newRow("5-digit extension") << QStringLiteral("23456789-12345") << false;
        // The same eight digits twice: the local part may repeat, so sixteen digits still pass.
        QTest::newRow("repeated local number") << QStringLiteral("2345678923456789") << true;
        QTest::newRow("mobile 139") << QStringLiteral("13912345678") << true;
        QTest::newRow("mobile 153") << QStringLiteral("15312345678") << true;
        QTest::newRow("mobile 189") << QStringLiteral("18912345678") << true;
        QTest::newRow("mobile 151") << QStringLiteral("15112345678") << false;
        QTest::newRow("mobile 187") << QStringLiteral("18712345678") << false;
        QTest::newRow("mobile 139, 12 digits") << QStringLiteral("139123456789") << false;
        // The "|" in "15[0|3|6|7|8|9]" is a member of the character class.
        QTest::newRow("literal | in the prefix") << QStringLiteral("15|12345678") << true;
        QTest::newRow("empty") << QStringLiteral("") << false;
    }
    void validateTelphone() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(NSStringEncrypto::validateTelphone(text), expected);
    }

    void stringContainsEmoji_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // Each emoji is placed between two Chinese characters, so it has to be found in the middle
        // of text and not only when it stands alone.
        for (const auto& [name, emoji] : TestSupport::commonEmoji())
            QTest::newRow(qPrintable(name)) << QStringLiteral("好") + emoji + QStringLiteral("的") << true;
        QTest::newRow("U+00A9 copyright") << QStringLiteral("版权©所有") << true;
        QTest::newRow("U+2122 trade mark") << QStringLiteral("brand™") << true;
        QTest::newRow("U+303D") << QStringLiteral("〽") << true;
        QTest::newRow("U+2B50 star") << QStringLiteral("\u2B50") << true;
        // Stored in UTF-16 as the pair D83C DFFD, so the two units have to be read together.
        QTest::newRow("skin tone alone") << QStringLiteral("\U0001F3FD") << true;
        QTest::newRow("reserved pictograph U+1FAF9") << QStringLiteral("\U0001FAF9") << true;
        // Ordinary characters, CJK ones included, stay whatever block they come from.
        QTest::newRow("U+2192 arrow") << QStringLiteral("a→b") << false;
        QTest::newRow("degrees Celsius") << QStringLiteral("室温26℃") << false;
        QTest::newRow("circled digit") << QStringLiteral("①号楼") << false;
        QTest::newRow("white star") << QStringLiteral("☆") << false;
        // Also a surrogate pair (D834 DD1E), yet no emoji: treating every pair as one would fail
        // here and on the next row.
        QTest::newRow("U+1D11E musical symbol") << QStringLiteral("\U0001D11E") << false;
        QTest::newRow("CJK extension B") << QStringLiteral("\U00020BB7野家") << false;
        QTest::newRow("full-width forms") << QStringLiteral("ＡＢＣ１２３！") << false;
        // Unicode gives digits and # the Emoji property because they start keycap sequences, so
        // testing that property alone would wrongly accept this text.
        QTest::newRow("digits and #") << QStringLiteral("#1 2号") << false;
        QTest::newRow("e + combining acute") << QStringLiteral("cafe\u0301") << false;
        QTest::newRow("Chinese") << QStringLiteral("中文汉字，测试。") << false;
        QTest::newRow("Latin") << QStringLiteral("Hello, world! 123") << false;
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("null") << QString() << false;
    }
    void stringContainsEmoji() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(PVValidatieTool::stringContainsEmoji(text), expected);
    }

    // An iPhone 4's machine names are "iPhone3,1" to "iPhone3,3".
    void isDevese4_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("expected");
        QTest::newRow("iPhone 4") << QStringLiteral("iPhone3,1") << true;
        QTest::newRow("iPhone 4, CDMA") << QStringLiteral("iPhone3,3") << true;
        QTest::newRow("iPhone 4S") << QStringLiteral("iPhone4,1") << false;
        // Contains "3," but not "iPhone3,", which catches a search for the number alone.
        QTest::newRow("iPhone 12") << QStringLiteral("iPhone13,2") << false;
        QTest::newRow("other case") << QStringLiteral("iphone3,1") << false;
        QTest::newRow("a computer") << QStringLiteral("x86_64") << false;
        QTest::newRow("unknown") << QString() << false;
    }
    void isDevese4() {
        QFETCH(QString, machine);
        QFETCH(bool, expected);
        QCOMPARE(PVValidatieTool::isDevese4(machine), expected);
    }

    // The device's own answer: its machine name (from the system) is logged, and the rule decides.
    void isDevese4LogsTheMachineName() {
        utsname info{};
        QCOMPARE(uname(&info), 0);
        const QString machine = QString::fromLocal8Bit(info.machine);
        QVERIFY(!machine.isEmpty());
        // Must come before the call that logs. The test fails if this exact text, such as
        // "x86_64---", never arrives as an info message.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(machine + QStringLiteral("---")));
        // The right answer depends on the host, so the overload without arguments is held to the
        // result for the same name passed in.
        QCOMPARE(PVValidatieTool::isDevese4(), PVValidatieTool::isDevese4(machine));
    }
};

NW_TEST(ValidatorsTest)
#include "ValidatorsTest.moc"
