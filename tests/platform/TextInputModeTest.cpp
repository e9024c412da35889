#include "platform/ui/controls/TextInputMode.h"
#include "support/TestSupport.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The keyboard language, the marked text of a composition and the keyboard asked for, as forms
// read and set them.
class TextInputModeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void languageIsSetOrFollowsTheInputMethod() {
        const QString fromInputMethod = TextInputMode::primaryLanguage();
        QVERIFY(!fromInputMethod.isEmpty());
        TextInputMode::setPrimaryLanguage(QStringLiteral("zh-Hans"));
        QCOMPARE(TextInputMode::primaryLanguage(), QStringLiteral("zh-Hans"));
        TextInputMode::setPrimaryLanguage({});
        QCOMPARE(TextInputMode::primaryLanguage(), fromInputMethod);
        TextInputMode::setPrimaryLanguage(QStringLiteral("en-US"));
        TestSupport::freshState();
        QCOMPARE(TextInputMode::primaryLanguage(), fromInputMethod);
    }

    // The preedit is the marked text from before the field sees the event (so a change the same
    // event commits finds it) until the composition ends or the field loses the focus.
    void markedTextFollowsTheComposition() {
        QLineEdit field;
        QLineEdit other;
        field.show();
        other.show();
        QVERIFY(!TextInputMode::hasMarkedText(&field));
        QInputMethodEvent unwatched(QStringLiteral("ke"), {});
        QCoreApplication::sendEvent(&field, &unwatched);
        QCOMPARE(TextInputMode::markedText(&field), QString()); // not watched yet
        TextInputMode::watch(&field);
        TextInputMode::watch(&field);

        QString markedAtChange;
        QObject::connect(&field, &QLineEdit::textEdited, &field,
                         [&] { markedAtChange = TextInputMode::markedText(&field); });
        QInputMethodEvent composing(QStringLiteral("ting"), {});
        composing.setCommitString(QStringLiteral("客"));
        QCoreApplication::sendEvent(&field, &composing);
        QCOMPARE(field.text(), QStringLiteral("客"));
        QCOMPARE(markedAtChange, QStringLiteral("ting"));
        QVERIFY(TextInputMode::hasMarkedText(&field));

        QInputMethodEvent done(QString(), {});
        done.setCommitString(QStringLiteral("厅"));
        QCoreApplication::sendEvent(&field, &done);
        QCOMPARE(field.text(), QStringLiteral("客厅"));
        QCOMPARE(markedAtChange, QString());

        QInputMethodEvent again(QStringLiteral("a"), {});
        QCoreApplication::sendEvent(&field, &again);
        QVERIFY(TextInputMode::hasMarkedText(&field));
        QFocusEvent focusOut(QEvent::FocusOut);
        QCoreApplication::sendEvent(&field, &focusOut);
        QVERIFY(!TextInputMode::hasMarkedText(&field));
    }

    // The number pad reaches the input method as the digits-only hint, beside the field's other
    // hints, and goes again without them.
    void numberPadIsAHintBesideTheOthers() {
        QLineEdit field;
        field.setInputMethodHints(Qt::ImhNoPredictiveText);
        TextInputMode::setKeyboardType(&field, TextInputMode::KeyboardType::NumberPad);
        QCOMPARE(field.inputMethodHints(), Qt::ImhNoPredictiveText | Qt::ImhDigitsOnly);
        QCOMPARE(TextInputMode::keyboardType(&field), TextInputMode::KeyboardType::NumberPad);
        TextInputMode::setKeyboardType(&field, TextInputMode::KeyboardType::Default);
        QCOMPARE(field.inputMethodHints(), Qt::InputMethodHints(Qt::ImhNoPredictiveText));
        QCOMPARE(TextInputMode::keyboardType(&field), TextInputMode::KeyboardType::Default);
    }
};

NW_TEST(TextInputModeTest)
#include "TextInputModeTest.moc"
