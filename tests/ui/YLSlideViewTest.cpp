#include "ui/YLSlideView.h"
#include "RenderToImage.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/YGPCache.h"
#include "support/TestSupport.h"
#include "tests/platform/Gestures.h"
#include "ui/YLSlideCell.h"
#include "ui/YLSlideTitleView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
constexpr int kWidth = 375; // the screen's
constexpr int kHeight = 600;

QList<YLSlideTitleEntry> months(int count, qint64 type = 0) {
    QList<YLSlideTitleEntry> titles;
    for (int i = 0; i < count; ++i)
        titles.append({2024, i + 1, type});
    return titles;
}

// Fifty rows on every page, so each page can be scrolled down.
class Rows final : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView*, int) override { return 50; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QString::number(indexPath.row));
        return cell;
    }
};

// The page's owner: hands out pages (reused when it can) and records what it is told.
class Owner final : public QObject, public YLSlideViewDelegate {
public:
    qint64 pages = 6;
    int made = 0;
    QList<qint64> asked;
    QList<qint64> placed;
    QList<QPair<qint64, bool>> reports; // page, and whether its page object came along

    std::optional<qint64> columnNumber() override { return pages; }
    YLSlideCell* slideView(YLSlideView* slideView, qint64 index) override {
        asked.append(index);
        YLSlideCell* cell = slideView->dequeueReusableCell();
        if (!cell) {
            cell = new YLSlideCell;
            cell->setDataSource(&m_rows);
            ++made;
        }
        return cell;
    }
    void slideViewInitiatedComplete(YLSlideCell* cell, qint64 index) override {
        QCOMPARE(cell->index(), index);
        placed.append(index);
    }
    void slideVisibleView(YLSlideCell* cell, qint64 index) override {
        reports.append({index, cell != nullptr});
    }

private:
    Rows m_rows;
};

QList<qint64> placedPages(const YLSlideView& view) {
    QList<qint64> pages;
    for (YLSlideCell* cell : view.visibleCells()) {
        if (!cell->isHidden() && cell->parentWidget() == view.mainScrollview()->contentView())
            pages.append(cell->index());
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

// A slide view of six months, its owner set.
struct SixMonths {
    Owner owner; // first: it outlives the view, whose pages use its rows
    YLSlideView view{QRect(0, 0, kWidth, kHeight), months(6)};
    SixMonths() { view.setDelegate(&owner); }
};

QColor textColor(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}
} // namespace

class YLSlideViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void theFirstReportIsPageZero() {
        Owner owner; // outlives the view, whose pages use its rows
        YLSlideView view(QRect(0, 0, kWidth, kHeight), months(6));
        QCOMPARE(view.prePageIndex(), quint64(1000));
        view.setDelegate(&owner);
        QCOMPARE(owner.reports, (QList<QPair<qint64, bool>>{{0, true}}));
        QCOMPARE(view.totaiPageNumber(), 6);
        QCOMPARE(view.mainScrollview()->geometry(), QRect(0, 44, kWidth, kHeight - 44));
        QCOMPARE(view.mainScrollview()->contentSize(), QSizeF(6 * kWidth, kHeight - 44));
        QCOMPARE(view.slideTitleView()->geometry(), QRect(0, 0, kWidth, 44));
        QCOMPARE(placedPages(view), (QList<qint64>{0, 1}));
        QCOMPARE(owner.placed, (QList<qint64>{0, 1}));
        QCOMPARE(view.visibleCellForIndex(1)->geometry(), QRect(kWidth, 0, kWidth, kHeight - 44));
        // Reloading reports page 0 again only when another page was the last one told.
        view.reloadData();
        QCOMPARE(owner.reports.size(), 1);
    }

    // At rest on page k, pages k and k + 1 are placed; on the last page only that one.
    void pagesPlacedAtRest_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<qint64>>("placed");
        QTest::newRow("first") << 0 << QList<qint64>{0, 1};
        QTest::newRow("middle") << 2 << QList<qint64>{2, 3};
        QTest::newRow("last") << 5 << QList<qint64>{5};
    }
    void pagesPlacedAtRest() {
        QFETCH(int, page);
        QFETCH(QList<qint64>, placed);
        SixMonths fixture;
        auto& [owner, view] = fixture;
        view.mainScrollview()->setContentOffset(QPointF(page * kWidth, 0));
        QCOMPARE(placedPages(view), placed);
        QVERIFY(!owner.asked.contains(6));
        QCOMPARE(owner.made, 2); // pages that left were reused
    }

    // Pages keep where they were scrolled to while they are away.
    void offsetsComeBackAfterPageThreeAndBack() {
        SixMonths fixture;
        auto& [owner, view] = fixture;
        view.visibleCellForIndex(0)->setContentOffset(QPointF(0, 120));
        view.visibleCellForIndex(1)->setContentOffset(QPointF(0, 80.5));
        view.mainScrollview()->setContentOffset(QPointF(3 * kWidth, 0));
        QCOMPARE(placedPages(view), (QList<qint64>{3, 4}));

        QMap<QString, QByteArray> stored;
        for (const QString& key : {QStringLiteral("0"), QStringLiteral("1")})
            YGPCache::sharedCache()->dataForKey(
                key, [&](const QByteArray& data, const QString& found) { stored.insert(found, data); });
        QTRY_COMPARE(stored.size(), 2);
        QCOMPARE(stored.value("0"), QByteArray("{0, 120}"));
        QCOMPARE(stored.value("1"), QByteArray("{0, 80.5}"));

        // The reused pages come back with the page 3 and 4 positions until the cache answers.
        view.visibleCellForIndex(3)->setContentOffset(QPointF(0, 300));
        view.mainScrollview()->setContentOffset(QPointF(0, 0));
        QCOMPARE(placedPages(view), (QList<qint64>{0, 1}));
        QTRY_COMPARE(view.visibleCellForIndex(0)->contentOffset(), QPointF(0, 120));
        QTRY_COMPARE(view.visibleCellForIndex(1)->contentOffset(), QPointF(0, 80.5));
        QCOMPARE(owner.made, 2);

        // A reload forgets them.
        view.reloadData();
        QVERIFY(!YGPCache::sharedCache()->containsMemoryObjectForKey(QStringLiteral("0")));
    }

    // A swipe turns one page: the new page is reported and its title takes the scrolling colour.
    void aSwipeTurnsThePage() {
        SixMonths fixture;
        auto& [owner, view] = fixture;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ScrollView* pages = view.mainScrollview();
        Gestures::drag(pages, QPoint(300, 200), QPoint(150, 200), true);
        QTRY_COMPARE(pages->contentOffset(), QPointF(kWidth, 0));
        QTRY_COMPARE(owner.reports.last(), (QPair<qint64, bool>{1, true}));
        YLSlideTitleView* bar = view.slideTitleView();
        QCOMPARE(textColor(bar->monthLabel(1)), YLSlideTitleView::scrollColor());
        QCOMPARE(textColor(bar->monthLabel(0)), QColor(Qt::black));
        QCOMPARE(bar->previousPage(), quint64(1));
    }

    void tappingTitles() {
        SixMonths fixture;
        auto& [owner, view] = fixture;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        YLSlideTitleView* bar = view.slideTitleView();
        auto* first = qobject_cast<QPushButton*>(Tag::find(bar, YLSlideTitleView::kButtonTagBase));
        QVERIFY(first);
        QCOMPARE(textColor(bar->monthLabel(0)), YLSlideTitleView::scrollColor());

        // The current page's title: nothing new to report, the tap colour.
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(owner.reports.size(), 1);
        QCOMPARE(textColor(bar->monthLabel(0)), YLSlideTitleView::tapColor());

        auto* third = qobject_cast<QPushButton*>(Tag::find(bar, YLSlideTitleView::kButtonTagBase + 2));
        QTest::mouseClick(third, Qt::LeftButton);
        QCOMPARE(owner.reports.last(), (QPair<qint64, bool>{2, true}));
        QCOMPARE(view.mainScrollview()->contentOffset(), QPointF(2 * kWidth, 0));
        QCOMPARE(placedPages(view), (QList<qint64>{2, 3}));
        QCOMPARE(textColor(bar->monthLabel(2)), YLSlideTitleView::tapColor());
        QCOMPARE(textColor(bar->monthLabel(0)), QColor(Qt::black));
        QCOMPARE(bar->previousPage(), quint64(2));
    }

    void openingAtAPage() {
        SixMonths fixture;
        auto& [owner, view] = fixture;
        view.initLoadWithIndex(3);
        QCOMPARE(owner.reports, (QList<QPair<qint64, bool>>{{0, true}, {3, false}}));
        QCOMPARE(view.mainScrollview()->contentOffset(), QPointF(3 * kWidth, 0));
        QCOMPARE(placedPages(view), (QList<qint64>{3, 4}));
        QCOMPARE(view.slideTitleView()->previousPage(), quint64(3));
        QCOMPARE(textColor(view.slideTitleView()->monthLabel(3)), YLSlideTitleView::scrollColor());
    }

    // The title bar's two offset callbacks can be replaced: the view runs the ones set, while its
    // pages scroll and when paging comes to rest (and when it opens at a page). The page
    // scroller's horizontal indicator is off until turned on.
    void replacedOffsetCallbacksAndTheIndicator() {
        SixMonths fixture;
        auto& [owner, view] = fixture;
        QList<qreal> scrolled;
        QList<qreal> rested;
        YLSlideTitleView* bar = view.slideTitleView();
        bar->setSlideTitleViewScrollBlock([&scrolled](qreal x) { scrolled << x; });
        bar->setSlideViewWillScrollEndBlock([&rested](qreal x) { rested << x; });
        view.mainScrollview()->setContentOffset(QPointF(2 * kWidth, 0));
        QVERIFY(scrolled.contains(2 * kWidth));
        QVERIFY(rested.isEmpty());
        view.mainScrollview()->delegate()->scrollViewDidEndDecelerating(view.mainScrollview());
        QCOMPARE(rested, QList<qreal>{2 * kWidth});
        view.initLoadWithIndex(4);
        QCOMPARE(rested.last(), 4 * kWidth);
        QCOMPARE(scrolled.last(), 4 * kWidth);
        // The bar's own moves were replaced: its previous page stays where it was.
        QCOMPARE(bar->previousPage(), quint64(0));

        QVERIFY(!view.showsScrollViewHorizontalScrollIndicator());
        view.setShowsScrollViewHorizontalScrollIndicator(true);
        QVERIFY(view.showsScrollViewHorizontalScrollIndicator());
        QVERIFY(view.mainScrollview()->showsHorizontalScrollIndicator());
        view.setShowsScrollViewHorizontalScrollIndicator(false);
        QVERIFY(!view.mainScrollview()->showsHorizontalScrollIndicator());
    }

    void titlesAndMarks_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<qreal>("fontSize");
        QTest::newRow("no mark") << qint64(0) << false << QString() << 9.0;
        QTest::newRow("not fully paid") << qint64(1) << true << "未缴清" << 7.0;
        QTest::newRow("paid") << qint64(2) << true << "已缴" << 9.0;
        QTest::newRow("other") << qint64(3) << true << QString() << 9.0;
    }
    void titlesAndMarks() {
        QFETCH(qint64, type);
        QFETCH(bool, shown);
        QFETCH(QString, mark);
        QFETCH(qreal, fontSize);
        YLSlideTitleView bar(QRect(0, 0, kWidth, 44), months(5, type));
        QCOMPARE(bar.contentSize(), QSizeF(5 * kWidth / 4.0, 44));
        QLabel* label = bar.monthLabel(1);
        QCOMPARE(label->text(), QStringLiteral("2024年2月"));
        QCOMPARE(label->geometry(), QRectF(93.75 + kWidth / 18.0, 10, kWidth / 7.0, 32).toRect());
        QLabel* markLabel = bar.markLabel(1);
        QCOMPARE(markLabel->isVisibleTo(&bar), shown);
        QCOMPARE(markLabel->text(), mark);
        QCOMPARE(Font::pointSize(markLabel->font()), fontSize);
        QCOMPARE(markLabel->geometry(), QRectF(93.75 + 45, 26, 24, 24).toRect());
        QCOMPARE(Layer::existing(markLabel)->backgroundColor(), YLSlideTitleView::markColor());
        QCOMPARE(Layer::existing(markLabel)->cornerRadius(), 12.0);
        if (shown) {
            bar.show();
            const QImage image = renderToImage(&bar);
            const QPoint centre = markLabel->geometry().topLeft() + QPoint(12, 3);
            QVERIFY(nearColor(image.pixelColor(centre), YLSlideTitleView::markColor(), 6));
        }
        // The first title starts in the scrolling colour, the others in black.
        QCOMPARE(textColor(bar.monthLabel(0)), YLSlideTitleView::scrollColor());
        QCOMPARE(textColor(label), QColor(Qt::black));
    }

    // When paging comes to rest the current title is scrolled into view, a quarter screen at a
    // time, the step reckoned in single precision with halves away from zero.
    void theCurrentTitleStaysInView_data() {
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<qreal>("barOffset");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("forward, still in view") << 0 << 0.0 << 3 << 0.0;
        QTest::newRow("forward past the edge") << 0 << 0.0 << 4 << 93.75;
        QTest::newRow("forward far") << 1 << 0.0 << 7 << 375.0;
        QTest::newRow("back out of view") << 4 << 187.5 << 1 << 93.75;
        QTest::newRow("back, half a step") << 1 << 140.625 << 0 << 93.75;
        QTest::newRow("back, in view") << 2 << 93.75 << 1 << 93.75;
    }
    void theCurrentTitleStaysInView() {
        QFETCH(int, fromPage);
        QFETCH(qreal, barOffset);
        QFETCH(int, toPage);
        QFETCH(qreal, expected);
        YLSlideTitleView bar(QRect(0, 0, kWidth, 44), months(8));
        auto end = bar.slideViewWillScrollEndBlock();
        end(fromPage * kWidth);
        bar.setContentOffset(QPointF(barOffset, 0));
        end(toPage * kWidth);
        QTRY_COMPARE(bar.contentOffset(), QPointF(expected, 0));
        QCOMPARE(bar.previousPage(), quint64(toPage));
    }
};

NW_TEST(YLSlideViewTest)

#include "YLSlideViewTest.moc"
