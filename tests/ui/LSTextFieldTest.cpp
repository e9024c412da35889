#include "ui/LSTextField.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {
const QString kEmoji = QStringLiteral("\U0001F600");

// A field on screen with the keyboard, holding "ab" with the cursor between the letters.
struct FieldScreen {
    QWidget window;
    LSTextField* field = new LSTextField(&window);
    explicit FieldScreen(bool decoded) {
        window.resize(375, 100);
        field->setGeometry(10, 10, 300, 30);
        if (decoded) field->awakeFromNib();
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        field->setText(QStringLiteral("ab"));
        field->setCursorPosition(1);
    }
};
} // namespace

// The text field that refuses emoji once decoded.
class LSTextFieldTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // A change is typed (one key press with its text) or pasted; one that brings an emoji is undone
    // whole, so a paste does not cost the field an innocent character.
    void changesThatBringEmojiAreUndone_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::newRow("typed letter") << false << "c"
                                      << "acb" << 2;
        QTest::newRow("typed emoji") << false << kEmoji << "ab" << 1;
        QTest::newRow("pasted text") << true << "xy"
                                     << "axyb" << 3;
        QTest::newRow("pasted emoji among letters") << true << "x" + kEmoji + "y"
                                                    << "ab" << 1;
    }
    void changesThatBringEmojiAreUndone() {
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        FieldScreen screen(true);
        if (paste) {
            QApplication::clipboard()->setText(input);
            screen.field->paste();
        } else {
            QTest::sendKeyEvent(QTest::Click, screen.field, Qt::Key_unknown, input, Qt::NoModifier);
        }
        QCOMPARE(screen.field->text(), text);
        QCOMPARE(screen.field->cursorPosition(), cursor);
    }

    // A field made in code, not decoded, takes emoji as any other text.
    void aFieldMadeInCodeDoesNotFilter() {
        FieldScreen screen(false);
        QTest::sendKeyEvent(QTest::Click, screen.field, Qt::Key_unknown, kEmoji, Qt::NoModifier);
        QCOMPARE(screen.field->text(), "a" + kEmoji + "b");
    }
};

NW_TEST(LSTextFieldTest)
#include "LSTextFieldTest.moc"
