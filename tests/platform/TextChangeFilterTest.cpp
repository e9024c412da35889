#include "platform/ui/controls/TextChangeFilter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using Change = TextChangeFilter::Change;
Q_DECLARE_METATYPE(Change)

// A text field asks before each change, with the range it replaces and the new text.
class TextChangeFilterTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void changeIsPlacedAtTheCursor_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::newRow("typed at the end") << "138"
                                          << "1381" << 4 << 3 << 0 << "1";
        QTest::newRow("typed in front") << "38"
                                        << "138" << 1 << 0 << 0 << "1";
        // The same character as its neighbour: placed where the cursor says it was typed.
        QTest::newRow("repeat before the last") << "aa"
                                                << "aaa" << 2 << 1 << 0 << "a";
        QTest::newRow("repeat at the end") << "aa"
                                           << "aaa" << 3 << 2 << 0 << "a";
        QTest::newRow("backspace") << "abc"
                                   << "ab" << 2 << 2 << 1 << "";
        QTest::newRow("selection replaced") << "abcdef"
                                            << "aXf" << 2 << 1 << 4 << "X";
        QTest::newRow("pasted in the middle") << "ad"
                                              << "abcd" << 3 << 1 << 0 << "bc";
        QTest::newRow("everything deleted") << "abc"
                                            << "" << 0 << 0 << 3 << "";
        QTest::newRow("emoji typed") << "a"
                                     << "a😀" << 3 << 1 << 0 << "😀";
        // A cursor that does not fit the texts falls back to the longest common ends.
        QTest::newRow("cursor off") << "abc"
                                    << "abXc" << 0 << 2 << 0 << "X";
    }
    void changeIsPlacedAtTheCursor() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        const Change change = TextChangeFilter::changeBetween(before, after, cursor);
        QCOMPARE(change.location, location);
        QCOMPARE(change.length, length);
        QCOMPARE(change.replacement, replacement);
        // The change applied to the former text gives the new one.
        QCOMPARE(QString(before).replace(change.location, change.length, change.replacement), after);
    }

    // Typing, deleting and pasting ask; a refused change leaves the text; setText() does not ask.
    void refusedChangesLeaveTheField() {
        QLineEdit field;
        QList<Change> asked;
        TextChangeFilter::install(&field, [&asked](QLineEdit*, const Change& change) {
            asked.append(change);
            return !(change.location == 3 && change.length == 0); // nothing typed at position 3
        });
        field.setText(QStringLiteral("abc"));
        QVERIFY(asked.isEmpty());
        field.setCursorPosition(3);
        QTest::keyClick(&field, Qt::Key_D);
        QCOMPARE(field.text(), QStringLiteral("abc"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().replacement, QStringLiteral("d"));
        QCOMPARE(asked.first().text, QStringLiteral("abc"));

        field.setCursorPosition(1);
        QTest::keyClick(&field, Qt::Key_X);
        QCOMPARE(field.text(), QStringLiteral("axbc"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("abc"));
        QCOMPARE(asked.last().length, 1);

        QApplication::clipboard()->setText(QStringLiteral("zz"));
        field.setCursorPosition(3);
        field.paste();
        QCOMPARE(field.text(), QStringLiteral("abc"));
        field.setCursorPosition(0);
        field.paste();
        QCOMPARE(field.text(), QStringLiteral("zzabc"));
        QCOMPARE(asked.last().replacement, QStringLiteral("zz"));

        // The program's text is never refused, and the next change starts from it.
        const qsizetype askedBefore = asked.size();
        field.setText(QStringLiteral("abcd"));
        QCOMPARE(field.text(), QStringLiteral("abcd"));
        QCOMPARE(asked.size(), askedBefore);
        field.setCursorPosition(4);
        QTest::keyClick(&field, Qt::Key_E);
        QCOMPARE(field.text(), QStringLiteral("abcde"));
        QCOMPARE(asked.last().location, 4);
        QCOMPARE(asked.last().text, QStringLiteral("abcd"));
    }
};

NW_TEST(TextChangeFilterTest)

#include "TextChangeFilterTest.moc"
