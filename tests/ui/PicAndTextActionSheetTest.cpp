/*
 * Tests a sheet that slides up from the bottom of the window with a table of picture-and-text
 * entries, an optional title row and a cancel row. Shown opens the window and the sheet and waits
 * until the panel rests at the bottom, so taps land on settled geometry. The tests then measure
 * the parts or tap them with Finger, and compare what the delegate was told and whether the sheet
 * went away. A closed sheet deletes itself, which the tests see as a QPointer turned null.
 */
#include "ui/PicAndTextActionSheet.h"
#include "Finger.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"
#include "ui/DownSheetDelegate.h"
#include "ui/ItemCell.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
class Recorder final : public QObject, public DownSheetDelegate {
public:
    void didSelectIndex(qint64 index) override { indexes << index; }
    QList<qint64> indexes;
};

QList<Item> items(int count) {
    QList<Item> list;
    for (int i = 0; i < count; ++i) {
        Item item;
        item.setIcon(QStringLiteral("shopDetail_phone"));
        item.setTitle(QStringLiteral("0571-8800%1").arg(i));
        list << item;
    }
    return list;
}

// The app's window (375 × 667) with an opened sheet, its panel at rest.
struct Shown {
    Window window;
    // A QPointer, because the sheet is destroyed when it closes and the tests wait for exactly
    // that.
    QPointer<PicAndTextActionSheet> sheet;
    Shown(int count, const QString& title, QObject* delegate = nullptr) {
        window.show();
        sheet = new PicAndTextActionSheet(items(count), title);
        sheet->setDelegate(delegate);
        // No view is given, and the sheet then covers the window shown above.
        sheet->showInView(nullptr);
        // The panel is at rest when its lower edge meets the window's: its y is 667 minus its own
        // height.
        QTRY_COMPARE(sheet->customerView()->y(), 667 - sheet->customerView()->height());
    }
    void tapRow(int row) {
        TableView* table = sheet->tableview();
        // The row's rectangle is in the table's coordinates, so the tap is sent to the table and
        // not to the sheet.
        Finger::tap(table, table->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).center().toPoint());
    }
};
} // namespace

class PicAndTextActionSheetTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void rowsAndGeometry_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::newRow("two entries") << 2 << QString() << 2;
        QTest::newRow("two entries under a title") << 2 << QStringLiteral("联系商家") << 3;
        // An empty title that is not null must count as no title as well.
        QTest::newRow("zero-length title: no title row") << 1 << QStringLiteral("") << 1;
        QTest::newRow("empty list: only the cancel row") << 0 << QString() << 0;
    }
    void rowsAndGeometry() {
        QFETCH(int, count);
        QFETCH(QString, title);
        QFETCH(int, rows);
        Shown s(count, title);
        TableView* table = s.sheet->tableview();
        QCOMPARE(table->numberOfRowsInSection(0), rows);
        // 10 points are left free on both sides: 10 + 355 + 10 = 375.
        QCOMPARE(table->geometry(), QRect(10, 0, 355, 48 * rows));
        auto* cancel = s.sheet->findChild<QLabel*>(QStringLiteral("sheetCancel"));
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        QCOMPARE(cancel->geometry(), QRect(10, 48 * rows + 20, 355, 48));
        // The 79 points below the rows are a gap of 20, the cancel row of 48 and 11 under it. With
        // two rows the panel is 96 + 79 = 175 high and starts at 492.
        QCOMPARE(s.sheet->customerView()->geometry(), QRect(0, 667 - 48 * rows - 79, 375, 48 * rows + 79));
        QCOMPARE(s.sheet->geometry(), QRect(0, 0, 375, 667));
        QTRY_COMPARE(Animation::currentBackgroundColor(s.sheet), QColor(0, 0, 0, 89));
        if (!title.isEmpty())
            QCOMPARE(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0))->textLabel()->text(), title);
        // An empty list has no entry cell to look at.
        if (count == 0) return;
        // rows - count is 1 under a title and 0 without one, which makes it the row of the first
        // entry.
        auto* cell =
            dynamic_cast<ItemCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(rows - count, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel()->text(), QStringLiteral("0571-88000"));
        // Icon, gap and text are placed together, but the icon's own width is left out of the sum.
        // For a text 101 wide, iconX = (355 - 101 - 35) / 2 = 109 and the text starts at 109 + 18
        // + 35 = 162.
        const int iconX = (355 - cell->titleLabel()->width() - 35) / 2;
        QCOMPARE(cell->leftView()->geometry(), QRect(iconX, 15, 18, 18));
        QCOMPARE(cell->titleLabel()->x(), iconX + 18 + 35);
        QVERIFY(!cell->leftView()->pixmap().isNull());
    }

    // A tap that must leave the sheet open is followed by a tap on the first entry, which is
    // then still reported (a closing sheet reports nothing).
    void taps_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QList<qint64>>("reported");
        const QString none;
        const QString title = QStringLiteral("联系商家");
        QTest::newRow("second entry") << none << "row 1" << true << QList<qint64>{1};
        // The delegate is told the table's row, title row included: the second entry is 1 without
        // a title and 2 under one.
        QTest::newRow("second entry under a title") << title << "row 2" << true << QList<qint64>{2};
        QTest::newRow("title row") << title << "row 0" << false << QList<qint64>{1};
        QTest::newRow("cancel row") << none << "cancel" << true << QList<qint64>{};
        QTest::newRow("dimmed area") << none << "dim" << true << QList<qint64>{};
        QTest::newRow("strip between table and cancel") << none << "strip" << false << QList<qint64>{0};
    }
    void taps() {
        QFETCH(QString, title);
        QFETCH(QString, where);
        QFETCH(bool, closes);
        QFETCH(QList<qint64>, reported);
        // Declared before the sheet's holder, so the delegate outlives the window and the sheet.
        Recorder delegate;
        Shown s(2, title, &delegate);
        QWidget* panel = s.sheet->customerView();
        if (where.startsWith(QLatin1String("row")))
            s.tapRow(where.mid(4).toInt());
        else if (where == QLatin1String("cancel"))
            Finger::tap(s.sheet->findChild<QLabel*>(QStringLiteral("sheetCancel")));
        else if (where == QLatin1String("dim"))
            Finger::tap(s.sheet, QPoint(180, 100));
        else
            Finger::tap(panel, QPoint(180, s.sheet->tableview()->height() + 10));
        // Without a title the first entry is row 0, under a title it is row 1.
        if (!closes) s.tapRow(title.isEmpty() ? 0 : 1);
        // Compared without waiting: the report must have been made by the time the tap returns,
        // while the sheet may still be closing.
        QCOMPARE(delegate.indexes, reported);
        QTRY_VERIFY(!s.sheet);
    }

    // A person's quick double tap on the button that opens the sheet opens it once: its second
    // tap, on the dimmed area that has come under the finger, does not close it.
    void aDoubleTapOnItsOpenerLeavesItOpen() {
        Window window;
        auto* button = new QPushButton(QStringLiteral("电话"), &window);
        // The button lies at y 100 to 144, well above the panel's resting top at 492, so the
        // second tap falls on the dimmed area.
        button->setGeometry(20, 100, 120, 44);
        window.show();
        QPointer<PicAndTextActionSheet> sheet;
        connect(button, &QPushButton::clicked, this, [&sheet] {
            sheet = new PicAndTextActionSheet(items(2), QString());
            sheet->showInView(nullptr);
        });
        TestSupport::doubleTap(button);
        QVERIFY(sheet);
        // The first condition ends the wait when the sheet has closed and keeps a null pointer
        // from being followed. The check after it then tells the two outcomes apart.
        QTRY_VERIFY(!sheet || sheet->customerView()->y() == 667 - sheet->customerView()->height());
        QVERIFY(sheet);
        // Full opacity shows that the sheet has not begun to fade out either.
        QCOMPARE(Animation::currentAlpha(sheet), 1.0);
    }

    void aDelegateWithoutTheCallIsNotToldButTheSheetCloses() {
        // setDelegate takes any QObject, so whether the delegate has the call can only be found
        // out at run time.
        QObject plain;
        Shown s(1, QString(), &plain);
        s.tapRow(0);
        QTRY_VERIFY(!s.sheet);
    }
};

NW_TEST(PicAndTextActionSheetTest)
#include "PicAndTextActionSheetTest.moc"
