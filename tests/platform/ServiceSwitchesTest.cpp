/*
 * Flips the switches of two shared objects and counts the signals they send. Each test starts from
 * the defaults, which is why init() resets the state first, and a setter that changes nothing must
 * not add to the count.
 */
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/views/StatusBar.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

// The switches that pages and the start-up flip: the keyboard manager and the status bar.
class ServiceSwitchesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void keyboardManagerSwitchesOnAndOff() {
        KeyboardManager* keyboard = KeyboardManager::shared();
        QSignalSpy changed(keyboard, &KeyboardManager::changed);
        QVERIFY(keyboard->isEnabled());
        QVERIFY(keyboard->isAutoToolbarEnabled());
        // The launch switches both off; a page with text fields switches them on while it shows.
        keyboard->setEnabled(false);
        keyboard->setAutoToolbarEnabled(false);
        QVERIFY(!keyboard->isEnabled());
        QVERIFY(!keyboard->isAutoToolbarEnabled());
        // Already off, so this call sends nothing: the count stays at two, one for each switch
        // turned off above.
        keyboard->setEnabled(false);
        QCOMPARE(changed.size(), 2);
        keyboard->setEnabled(true);
        QVERIFY(keyboard->isEnabled());
        // The two switches are independent: turning the manager on again leaves the toolbar off.
        QVERIFY(!keyboard->isAutoToolbarEnabled());
        QCOMPARE(changed.size(), 3);

        // The reset brings the default back. shared() is asked again afterwards instead of using
        // the pointer taken before the reset.
        TestSupport::freshState();
        QVERIFY(KeyboardManager::shared()->isEnabled());
    }

    void statusBarKeepsItsStateAndStyle() {
        StatusBar* bar = StatusBar::shared();
        QSignalSpy changed(bar, &StatusBar::changed);
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->style(), StatusBar::Style::Default);
        bar->setStyle(StatusBar::Style::LightContent, true);
        bar->setHidden(true);
        QCOMPARE(bar->style(), StatusBar::Style::LightContent);
        QVERIFY(bar->isHidden());
        bar->setHidden(true);
        // One signal for the style and one for hiding; the repeated setHidden(true) adds none.
        QCOMPARE(changed.size(), 2);
        bar->setHidden(false);
        bar->setStyle(StatusBar::Style::Default);
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->style(), StatusBar::Style::Default);
        // Showing the bar and restoring the style are two real changes, so 2 + 2 = 4.
        QCOMPARE(changed.size(), 4);
    }
};

NW_TEST(ServiceSwitchesTest)

#include "ServiceSwitchesTest.moc"
