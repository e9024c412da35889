/*
 * Drives a horizontally paged scroll view without user input and checks which pages it builds,
 * where it puts them and what becomes of them afterwards. The delegate classes stand in for the
 * owner: the view asks for a page count and then for the widget of a page, and the recorded
 * questions are compared with the expected ones. Most tests set a content offset and call
 * drawRect, loadView or overloadedViews directly, so the layout runs at a known moment. Two tests
 * show the window, because they are about drawing passes. The keys of showViews and reuseViews are
 * slot numbers as text, which in endless mode run past the page count.
 */
#include "ui/ReuseScrollView.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>
#include <cmath>
#include <memory>

namespace {
// Gives `count` pages (none when negative: it does not answer) and labels naming the page.
class Pages final : public QObject, public ReuseScrollViewDelegate {
public:
    qint64 count = 5;
    bool reuse = false;
    int counted = 0;
    // Pages in the order they were asked for, repeats included, so a needless second request shows
    // up in a comparison.
    QList<qint64> asked;

    std::optional<qint64> numberOfViewInReuseScrollView(ReuseScrollView*) override {
        ++counted;
        return count < 0 ? std::nullopt : std::optional<qint64>(count);
    }
    QWidget* reuseScrollView(ReuseScrollView* scrollView, qint64 page) override {
        asked.append(page);
        // Takes a view back only when reuse is on; an empty store gives null, the cast passes that
        // on, and a new label is made. The label has no parent here, as the scroll view is
        // expected to place it in its content view.
        auto* label = qobject_cast<QLabel*>(reuse ? scrollView->getReusableView() : nullptr);
        if (!label) label = new QLabel;
        label->setText(QString::number(page));
        return label;
    }
};

// Answers neither question.
class Silent final : public ReuseScrollViewDelegate {};

QStringList shownKeys(const ReuseScrollView& view) {
    QStringList keys = view.showViews().keys();
    // Sorted as numbers, since text order would put "10" before "2".
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return keys;
}
} // namespace

class ReuseScrollViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void slotsInView_data() {
        QTest::addColumn<float>("pageWidth");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<qint64>>("asked");
        QTest::addColumn<qreal>("contentWidth");
        // The visible range is 0 to 320, and slot 1 begins exactly at 320: touching the edge is
        // not enough to build it. An offset of 1, in the next row, is.
        QTest::newRow("offset 0") << 0.0f << qint64(5) << false << 0.0 << QStringList{"0"} << QList<qint64>{0}
                                  << 1600.0;
        QTest::newRow("offset 1") << 0.0f << qint64(5) << false << 1.0 << QStringList{"0", "1"}
                                  << QList<qint64>{0, 1} << 1600.0;
        // From 50 to 370 with pages 100 wide, slots 0 to 3 are in sight, the first and last of
        // them in part.
        QTest::newRow("narrow pages")
            << 100.0f << qint64(5) << false << 50.0 << QStringList{"0", "1", "2", "3"}
            << QList<qint64>{0, 1, 2, 3} << 500.0;
        // 700 lies in slot 2 (640 to 960). The range reaches on to 1020, but there is no page 3 to
        // ask for.
        QTest::newRow("past the end of 3 pages")
            << 0.0f << qint64(3) << false << 700.0 << QStringList{"2"} << QList<qint64>{2} << 960.0;
        QTest::newRow("far past the end")
            << 0.0f << qint64(3) << false << 5000.0 << QStringList{} << QList<qint64>{} << 960.0;
        QTest::newRow("before the start")
            << 0.0f << qint64(3) << false << -100.0 << QStringList{"0"} << QList<qint64>{0} << 960.0;
        // Slot 1280 / 320 = 4 shows page 4 % 3 = 1. The width is 667 rounds of 3 pages, 2001 slots
        // in all.
        QTest::newRow("endless, slot 4")
            << 0.0f << qint64(3) << true << 1280.0 << QStringList{"4"} << QList<qint64>{1} << 320.0 * 3 * 667;
        QTest::newRow("endless, slots 5 and 6")
            << 0.0f << qint64(3) << true << 1700.0 << QStringList{"5", "6"} << QList<qint64>{2, 0}
            << 320.0 * 3 * 667;
        // Without a count, page 0 is still asked for and shown, while the content width stays 0.
        QTest::newRow("no count") << 0.0f << qint64(-1) << false << 0.0 << QStringList{"0"}
                                  << QList<qint64>{0} << 0.0;
    }
    void slotsInView() {
        QFETCH(float, pageWidth);
        QFETCH(qint64, pages);
        QFETCH(bool, endless);
        QFETCH(qreal, offset);
        QFETCH(QStringList, shown);
        QFETCH(QList<qint64>, asked);
        QFETCH(qreal, contentWidth);
        Pages owner;
        owner.count = pages;
        ReuseScrollView view(QRect(0, 0, 320, 200));
        view.setReuseDelegate(&owner);
        view.setPageWidth(pageWidth);
        view.setCycleSlip(endless);
        view.setContentOffset(QPointF(offset, 0));
        // Offset, page width and cycle mode must be set before this pass, as the lists below
        // describe its result. They are compared exactly, so a page asked for twice or out of
        // order fails.
        view.drawRect(view.rect());
        QCOMPARE(view.contentSize().width(), contentWidth);
        QCOMPARE(shownKeys(view), shown);
        QCOMPARE(owner.asked, asked);
        // A page width of 0 means pages as wide as the view.
        const qreal w = pageWidth > 0 ? pageWidth : 320;
        for (const QString& key : shown) {
            QWidget* page = view.showViews().value(key);
            QCOMPARE(page->parentWidget(), view.contentView());
            QCOMPARE(page->geometry(), QRectF(w * key.toInt(), 0, w, 200).toRect());
            QVERIFY(view.isDisplayingPageForIndex(key.toInt()));
        }
        // The slot after the last one shown must not count as displayed; with nothing shown, slot
        // 0 is tried.
        QVERIFY(!view.isDisplayingPageForIndex(shown.isEmpty() ? 0 : shown.last().toInt() + 1));
    }

    void aDelegateThatAnswersNothingLeavesItEmpty() {
        Silent owner;
        ReuseScrollView view(QRect(0, 0, 320, 200));
        view.setReuseDelegate(&owner);
        // Both ways in are tried, the drawing pass and the full reload, as neither may build a
        // page from the delegate's default answers.
        view.drawRect(view.rect());
        view.overloadedViews();
        QVERIFY(view.showViews().isEmpty());
        QVERIFY(view.contentView()->findChildren<QWidget*>().isEmpty());
        QCOMPARE(view.contentSize().width(), 0.0);
    }

    // The delegate is held, not owned: once it is gone the view has none and lays out nothing.
    void delegateIsHeldNotOwned() {
        auto owner = std::make_unique<Pages>();
        ReuseScrollView view(QRect(0, 0, 320, 200));
        QVERIFY(!view.reuseDelegate());
        view.setReuseDelegate(owner.get());
        QCOMPARE(view.reuseDelegate(), owner.get());
        owner.reset();
        QVERIFY(!view.reuseDelegate());
        view.drawRect(view.rect());
        QVERIFY(view.showViews().isEmpty());
    }

    // A slot that leaves the view puts its view aside under its number, once.
    void viewsPutAsideAreTakenBackOnce() {
        Pages owner;
        ReuseScrollView view(QRect(0, 0, 320, 200));
        view.setReuseDelegate(&owner);
        view.drawRect(view.rect());
        // A QPointer turns null when its widget is deleted, so the later checks also prove that
        // the view put aside is still the same living one.
        QPointer<QWidget> first = view.showViews().value("0");
        QVERIFY(first);
        // Nine passes in steps of 40: slots 0 and 1 share the view from 40 to 280, and only at 320
        // does slot 0 leave.
        for (int x = 0; x <= 320; x += 40) {
            view.setContentOffset(QPointF(x, 0));
            view.loadView();
        }
        QCOMPARE(shownKeys(view), QStringList{"1"});
        QCOMPARE(view.reuseViews().keys(), QStringList{"0"});
        QVERIFY(first->parentWidget() != view.contentView());
        QVERIFY(!first->isVisible());
        // Taking a view removes it from the store, so the second call finds nothing.
        QCOMPARE(view.getReusableView(), first.data());
        QVERIFY(!view.getReusableView());

        // A delegate that takes views back builds no new ones while scrolling on.
        owner.reuse = true;
        QPointer<QWidget> second = view.showViews().value("1");
        // The store is empty at this point, so the label of slot 1 can serve slot 2 only if the
        // view puts leaving pages aside before it asks for new ones.
        view.setContentOffset(QPointF(640, 0));
        view.loadView();
        QCOMPARE(view.showViews().value("2"), second.data());
        QCOMPARE(qobject_cast<QLabel*>(second.data())->text(), QStringLiteral("2"));
        QVERIFY(view.reuseViews().isEmpty());
        // With reuse off, slot 3 gets a new label and the old one stays in the store, now under
        // "2", the slot it last filled.
        owner.reuse = false;
        view.setContentOffset(QPointF(960, 0));
        view.loadView();
        QCOMPARE(view.reuseViews().keys(), QStringList{"2"});
        view.removeReusableView();
        QVERIFY(view.reuseViews().isEmpty());
        QTRY_VERIFY(!second); // emptied out, deleted
    }

    // The endless view keeps a finite size however often it is drawn, and a full reload puts page 0
    // in the middle, with far to go both ways.
    void anEndlessViewDrawnManyTimes() {
        Pages owner;
        owner.count = 7;
        ReuseScrollView view(QRect(0, 0, 320, 200));
        view.setReuseDelegate(&owner);
        view.setCycleSlip(true);
        view.overloadedViews();
        const qreal width = view.contentSize().width();
        QVERIFY(std::isfinite(width));
        QVERIFY(width <= ReuseScrollView::kEndlessMaxWidth);
        QVERIFY(width >= 320.0 * 2000);
        const qreal x = view.contentOffset().x();
        // A whole number of rounds of 7 slots, so the slot at the offset shows page 0; the next
        // check allows one round of distance from the exact middle.
        QCOMPARE(std::fmod(x, 320.0 * 7), 0.0);
        QVERIFY(qAbs(x - width / 2) <= 320.0 * 7);
        QCOMPARE(qobject_cast<QLabel*>(view.showViews().value(QString::number(qint64(x / 320))))->text(),
                 QStringLiteral("0"));

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Read after the window is exposed, so that questions asked while showing it do not count.
        const int countedBefore = owner.counted;
        for (int pass = 0; pass < 50; ++pass) {
            view.repaint();
            QCoreApplication::processEvents();
        }
        QVERIFY(owner.counted > countedBefore); // each drawing pass asks again
        QCOMPARE(view.contentSize().width(), width);

        // Scrolling far either way still finds pages, taken modulo the count.
        for (const qreal to : {x - 320.0 * 500, x + 320.0 * 500 + 320 * 3}) {
            view.setContentOffset(QPointF(to, 0));
            view.loadView();
            // The start slot is a multiple of 7, so 500 slots back gives page 4 (-500 = -72 * 7 +
            // 4) and 503 slots on gives page 6 (503 = 71 * 7 + 6).
            const QString key = QString::number(qint64(to / 320));
            QCOMPARE(shownKeys(view), QStringList{key});
            QCOMPARE(qobject_cast<QLabel*>(view.showViews().value(key))->text(),
                     QString::number(key.toLongLong() % 7));
        }
    }

    // A full reload drops every view it had and asks again.
    void aFullReloadStartsAfresh() {
        Pages owner;
        ReuseScrollView view(QRect(0, 0, 320, 200));
        view.setReuseDelegate(&owner);
        view.drawRect(view.rect());
        // The range 400 to 720 covers slots 1 and 2 and leaves slot 0, so there is one view in
        // sight and one aside to follow through the reload.
        view.setContentOffset(QPointF(400, 0));
        view.loadView();
        QPointer<QWidget> shown = view.showViews().value("1");
        QPointer<QWidget> aside = view.reuseViews().value("0");
        QVERIFY(shown && aside);
        owner.count = 2;
        owner.asked.clear();
        view.overloadedViews();
        QCOMPARE(view.contentSize().width(), 640.0);
        // The reload does not go back to the start: page 1 is asked for again, and page 2, in
        // sight before, is gone with the smaller count.
        QCOMPARE(owner.asked, (QList<qint64>{1}));
        QVERIFY(view.reuseViews().isEmpty());
        QTRY_VERIFY(!shown && !aside);
        QCOMPARE(view.contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    }

    // Without a view loaded by the owner, the first drawing pass fills the view.
    void theFirstDrawingPassLoads() {
        Pages owner;
        ReuseScrollView view(QRect(0, 0, 320, 200));
        view.setReuseDelegate(&owner);
        view.show();
        // Nothing here calls a layout method; the drawing pass comes through the event loop, so
        // the check has to wait for it.
        QTRY_COMPARE(shownKeys(view), QStringList{"0"});
        QCOMPARE(view.contentSize().width(), 1600.0);
    }
};

NW_TEST(ReuseScrollViewTest)

#include "ReuseScrollViewTest.moc"
