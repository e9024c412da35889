/*
 * Drives a real Switch widget with simulated mouse events and listens to its valueChanged signal
 * through a QSignalSpy. The click cases come from a data table that pairs a starting state with
 * the values the signal should carry. The other tests set the state from code, resize the control,
 * and lift the button outside it.
 */
#include "platform/ui/controls/Switch.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

// The switch: a click flips it and tells, setOn() and a disabled switch do not; a scale sizes it.
class SwitchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void clicks_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QList<bool>>("told");
        QTest::newRow("enabled, off") << true << false << QList<bool>{true};
        QTest::newRow("enabled, on") << true << true << QList<bool>{false};
        QTest::newRow("disabled") << false << true << QList<bool>{};
    }
    void clicks() {
        QFETCH(bool, enabled);
        QFETCH(bool, on);
        QFETCH(QList<bool>, told);
        Switch control;
        control.setOn(on);
        control.setEnabled(enabled);
        control.show();
        // The spy is attached after setOn() and setEnabled(), so it records just what the click
        // causes.
        QSignalSpy spy(&control, &Switch::valueChanged);
        QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, control.rect().center());
        QList<bool> seen;
        for (const QList<QVariant>& args : spy)
            seen << args.first().toBool();
        QCOMPARE(seen, told);
        // With no signal expected the state must be the starting one; otherwise it must equal the
        // last value sent. For "enabled, on" told is {false}, so isOn() must be false.
        QCOMPARE(control.isOn(), told.isEmpty() ? on : told.last());
    }

    void setOnSendsNothingAndScaleSizes() {
        Switch control;
        QSignalSpy spy(&control, &Switch::valueChanged);
        control.setOn(true);
        QVERIFY(control.isOn());
        QCOMPARE(spy.count(), 0);
        control.setOnTintColor(QColor(100, 135, 250));
        QCOMPARE(control.onTintColor(), QColor(100, 135, 250));
        control.setScale(0.725, 0.677);
        QCOMPARE(control.size(), QSize(37, 21));
    }

    // A press that leaves the switch before the lift is no click.
    void releaseOutsideIsNoClick() {
        Switch control;
        control.show();
        QSignalSpy spy(&control, &Switch::valueChanged);
        QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, control.rect().center());
        // The point (200, 200) is in the switch's own coordinates and lies beyond its edges.
        QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QCOMPARE(spy.count(), 0);
        QVERIFY(!control.isOn());
    }
};

NW_TEST(SwitchTest)
#include "SwitchTest.moc"
