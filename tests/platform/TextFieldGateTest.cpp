/*
 * Installs a decision callback on a line edit and drives the field with simulated mouse presses
 * and keys. The data rows run the same body with the callback refusing and allowing; the allowed
 * row stops after the first press.
 */
#include "platform/ui/controls/TextFieldGate.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

// A field that asks before editing begins: refused, a press leaves it without the keyboard and
// typing changes nothing; allowed, the press gives it the keyboard.
class TextFieldGateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void pressAsksTheDecision_data() {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("refused") << false;
        QTest::newRow("allowed") << true;
    }
    void pressAsksTheDecision() {
        QFETCH(bool, allowed);
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setText(QStringLiteral("苹果"));
        int asked = 0;
        TextFieldGate::install(field, [&](QLineEdit* asking) {
            ++asked;
            return asking == field && allowed;
        });
        window.show();
        // Keyboard focus needs an active window; without this wait hasFocus() could be false even
        // when the press was allowed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(field->hasFocus(), allowed);
        if (allowed) return;
        // A second press must ask again, so a refusal is not remembered.
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(asked, 2);
        // With no focus widget after the refusals, the keys go to the window itself.
        QTest::keyClicks(window.focusWidget() ? window.focusWidget() : &window, QStringLiteral("x"));
        QCOMPARE(field->text(), QStringLiteral("苹果"));
    }
};

NW_TEST(TextFieldGateTest)
#include "TextFieldGateTest.moc"
