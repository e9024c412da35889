#include "mall/catalog/countdown/CountTimerView.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>
#include <memory>

namespace {
QList<QLabel*> digitBoxes(const CountTimerView* view) {
    return {view->hLabel1(), view->hLabel2(), view->mLabel1(),
            view->mLabel2(), view->sLabel1(), view->sLabel2()};
}

QString boxDigits(const CountTimerView* view) {
    QString text;
    for (QLabel* box : digitBoxes(view))
        text += box->text();
    return text;
}

// The boxes' left edges from the day box's right edge d: the digit boxes, then the dots.
QList<int> offsets(const CountTimerView* view) {
    const int d = view->dayLabel()->x() + view->dayLabel()->width();
    QList<int> result;
    for (QLabel* box : digitBoxes(view))
        result << box->x() - d;
    QList<int> dots;
    for (QLabel* dot : view->findChildren<QLabel*>(QStringLiteral("dot")))
        dots << dot->x() - d;
    std::sort(dots.begin(), dots.end());
    return result + dots;
}

const QList<int> kOffsets{12, 27, 52, 67, 92, 107, 5, 5, 45, 45, 85, 85};
} // namespace

// The group-buy count: its boxes placed after the day box, days capped at 99 when built only, a
// day box that widens and never narrows, and counts below zero.
class CountTimerViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void splitsACount_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QVariantMap>("parts");
        QTest::newRow("a day, an hour, a minute, a second")
            << qint64(90061) << QVariantMap{{"D", 1}, {"H", 1}, {"M", 1}, {"S", 1}};
        QTest::newRow("under a minute") << qint64(59) << QVariantMap{{"D", 0}, {"H", 0}, {"M", 0}, {"S", 59}};
        QTest::newRow("23:59:59") << qint64(86399) << QVariantMap{{"D", 0}, {"H", 23}, {"M", 59}, {"S", 59}};
    }
    void splitsACount() {
        QFETCH(qint64, count);
        QFETCH(QVariantMap, parts);
        const QVariantMap got = CountTimerView::getDaysAndHoursWithCount(count);
        for (auto it = parts.cbegin(); it != parts.cend(); ++it)
            QCOMPARE(got.value(it.key()).toLongLong(), it.value().toLongLong());
    }

    void buildsAndGrows() {
        const qint64 day = 86400;
        std::unique_ptr<CountTimerView> view(
            CountTimerView::countTimerViewWithFrame(QRect(0, 0, 260, 40), 100 * day + 3723, nullptr));
        QCOMPARE(view->dayLabel()->text(), QStringLiteral("99天"));
        QCOMPARE(boxDigits(view.get()), QStringLiteral("010203"));
        QCOMPARE(view->dayLabel()->geometry(), QRect(5, 8, CountTimerView::dayWidth("99天"), 25));
        QCOMPARE(view->hLabel1()->geometry().size(), QSize(13, 25));
        QCOMPARE(offsets(view.get()), kOffsets);
        const QList<QLabel*> dots = view->findChildren<QLabel*>(QStringLiteral("dot"));
        QCOMPARE(dots.size(), 6);
        QCOMPARE(dots.first()->size(), QSize(2, 2));

        // 120 days: shown in full, the day box wider and every other box moved by as much.
        const int width99 = view->dayLabel()->width();
        const int hoursAt = view->hLabel1()->x();
        view->showWithCount(120 * day + 59);
        QCOMPARE(view->dayLabel()->text(), QStringLiteral("120天"));
        const int grown = view->dayLabel()->width() - width99;
        QVERIFY(grown > 0);
        QCOMPARE(view->dayLabel()->width(), CountTimerView::dayWidth("120天"));
        QCOMPARE(view->hLabel1()->x(), hoursAt + grown);
        QCOMPARE(offsets(view.get()), kOffsets);
        QCOMPARE(boxDigits(view.get()), QStringLiteral("000059"));

        // 2 days: the text changes, the widths and places do not.
        const QRect wide = view->dayLabel()->geometry();
        view->showWithCount(2 * day);
        QCOMPARE(view->dayLabel()->text(), QStringLiteral("2天"));
        QCOMPARE(view->dayLabel()->geometry(), wide);
        QCOMPARE(offsets(view.get()), kOffsets);
    }

    // A view from a layout starts at 0; a count set before it is built is what the build shows.
    void countSetBeforeTheBuild() {
        CountTimerView view;
        view.resize(260, 40);
        QCOMPARE(view.count(), qint64(0));
        view.setCount(100 * 86400 + 3723);
        QCOMPARE(view.count(), qint64(100 * 86400 + 3723));
        view.awakeFromNib();
        QCOMPARE(view.dayLabel()->text(), QStringLiteral("99天"));
        QCOMPARE(boxDigits(&view), QStringLiteral("010203"));
    }

    void belowZeroShowsZero() {
        CountTimerView view;
        view.resize(200, 30);
        view.awakeFromNib();
        view.showWithCount(3 * 86400 + 7);
        view.showWithCount(-5);
        QCOMPARE(view.dayLabel()->text(), QStringLiteral("0天"));
        QCOMPARE(boxDigits(&view), QStringLiteral("000000"));
    }
};

NW_TEST(CountTimerViewTest)
#include "CountTimerViewTest.moc"
