#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/PickerViewDataSource.h"
#include "platform/ui/controls/PickerViewDelegate.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

namespace {
// Two wheels: 3 rows of titles and 5 rows of the delegate's own labels; records every choice.
struct Wheels : PickerViewDataSource, PickerViewDelegate {
    QStringList chosen;
    int madeViews = 0;
    int numberOfComponentsInPickerView(PickerView*) override { return 2; }
    int numberOfRowsInComponent(PickerView*, int component) override { return component == 0 ? 3 : 5; }
    QString titleForRow(PickerView*, int row, int component) override {
        return QStringLiteral("t%1-%2").arg(component).arg(row);
    }
    QWidget* viewForRow(PickerView*, int row, int component, QWidget* reusingView) override {
        if (component == 0) return nullptr;
        auto* label = qobject_cast<QLabel*>(reusingView);
        if (!label) {
            label = new QLabel;
            ++madeViews;
        }
        label->setText(QStringLiteral("v%1").arg(row));
        return label;
    }
    void didSelectRow(PickerView*, int row, int component) override {
        chosen << QStringLiteral("%1:%2").arg(component).arg(row);
    }
};
// The two wheels in a picker on a window of their own, shown.
struct PickerOnWindow {
    Wheels wheels;
    QWidget window;
    PickerView* picker = new PickerView(&window);
    PickerOnWindow() {
        window.resize(300, 180);
        picker->setGeometry(window.rect());
        picker->setDataSource(&wheels);
        picker->setDelegate(&wheels);
        window.show();
    }
};
} // namespace

// The wheel picker: its rows from the delegate, a person's taps and wheel turns, selectRow.
class PickerViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void rowsTapsAndWheel() {
        PickerOnWindow shown;
        PickerView* picker = shown.picker;
        Wheels& wheels = shown.wheels;
        QCOMPARE(picker->numberOfComponents(), 2);
        QCOMPARE(picker->numberOfRowsInComponent(1), 5);
        QCOMPARE(qobject_cast<QLabel*>(picker->viewForRow(2, 0))->text(), QStringLiteral("t0-2"));
        QCOMPARE(qobject_cast<QLabel*>(picker->viewForRow(4, 1))->text(), QStringLiteral("v4"));
        QVERIFY(!picker->viewForRow(5, 1));
        QCOMPARE(picker->selectedRowInComponent(1), 0);
        QCOMPARE(picker->selectedRowInComponent(2), -1);

        // selectRow moves the wheel without telling the delegate.
        picker->selectRow(2, 0, false);
        QCOMPARE(picker->selectedRowInComponent(0), 2);
        QVERIFY(wheels.chosen.isEmpty());
        picker->selectRow(9, 0, false); // no such row
        QCOMPARE(picker->selectedRowInComponent(0), 2);

        // A tap on a visible row chooses it.
        QWidget* row = picker->viewForRow(1, 1);
        QTest::mouseClick(row->parentWidget(), Qt::LeftButton, {}, row->geometry().center());
        QCOMPARE(wheels.chosen, QStringList{"1:1"});
        QCOMPARE(picker->selectedRowInComponent(1), 1);
        // The chosen row sits in the middle band.
        QWidget* band = picker->findChild<QWidget*>("PickerViewSelectionBand");
        QCOMPARE(row->mapTo(picker, QPoint(0, 0)).y(), band->y());

        // The wheel turns one row a step and stops at the ends.
        auto turn = [&](int column, int delta) {
            QWidget* viewport =
                picker->findChild<QWidget*>(QStringLiteral("PickerViewComponent%1").arg(column));
            QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, delta),
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(picker->viewForRow(0, column)->parentWidget(), &wheel);
        };
        turn(1, -120);
        turn(0, -120);
        turn(0, 120);
        QCOMPARE(wheels.chosen, (QStringList{"1:1", "1:2", "0:1"}));

        // A reload asks again and hands each row its view back.
        const int made = wheels.madeViews;
        picker->reloadAllComponents();
        QCOMPARE(wheels.madeViews, made);
        QCOMPARE(picker->selectedRowInComponent(1), 2);
    }

    // A finger turns a column: where the drag ends, the row nearest the band is chosen and sits in
    // it; the drag clicks nothing on its way.
    void dragTurnsAColumn() {
        PickerOnWindow shown;
        PickerView* picker = shown.picker;
        Wheels& wheels = shown.wheels;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        QWindow* screen = shown.window.windowHandle();
        const QPoint from(225, 90);
        // Two rows and a little more up: the third row is nearest the band.
        const QPoint to = from - QPoint(0, 2 * PickerView::kRowHeight + 10);
        QTest::mousePress(screen, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(screen, from + (to - from) * i / 4);
        QTest::mouseRelease(screen, Qt::LeftButton, {}, to, 200);
        QCOMPARE(wheels.chosen, QStringList{"1:2"});
        QCOMPARE(picker->selectedRowInComponent(1), 2);
        QCOMPARE(picker->selectedRowInComponent(0), 0);
        QWidget* band = picker->findChild<QWidget*>("PickerViewSelectionBand");
        QTRY_COMPARE(picker->viewForRow(2, 1)->mapTo(picker, QPoint(0, 0)).y(), band->y());
    }
};

NW_TEST(PickerViewTest)
#include "PickerViewTest.moc"
