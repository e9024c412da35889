#include "Gestures.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>
#include <QtTest/qtestmouse.h>

namespace {
// A list page in miniature: rows of text, a pull-to-refresh header and a load-more footer whose
// callbacks count; the test plays the page's part when a load comes back.
class ListPage final : public TableViewDataSource {
public:
    TableView table;
    QStringList rows;
    int refreshes = 0;
    int loads = 0;

    explicit ListPage(int count, QSize size = QSize(375, 667)) {
        for (int i = 0; i < count; ++i)
            rows << QString::number(i);
        table.resize(size);
        table.setDataSource(this);
        table.setRefreshHeader(new RefreshHeader([this] { ++refreshes; }));
        table.setRefreshFooter(new RefreshFooter([this] { ++loads; }));
        table.show();
        table.reloadData();
    }
    RefreshHeader* header() const { return table.refreshHeader(); }
    RefreshFooter* footer() const { return table.refreshFooter(); }
    // A page came back: its rows are shown and the footer is ready again.
    void loaded(int more) {
        for (int i = 0; i < more; ++i)
            rows << QString::number(rows.size());
        table.reloadData();
        footer()->endRefreshing();
    }

    int numberOfRowsInSection(TableView*, int) override { return int(rows.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* view, const IndexPath& indexPath) override {
        TableViewCell* cell = view->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(rows[indexPath.row]);
        return cell;
    }
};
} // namespace

class RefreshControlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void pullingPastTheThresholdRefreshes_data() {
        QTest::addColumn<int>("finger");
        QTest::addColumn<bool>("refreshes");
        // The content follows the finger at half speed past the top: the pull is half the move.
        QTest::newRow("pulled 30") << 60 << false;
        QTest::newRow("pulled 53, just short") << 106 << false;
        QTest::newRow("pulled 54, the threshold") << 108 << true;
        QTest::newRow("pulled 100") << 200 << true;
    }
    void pullingPastTheThresholdRefreshes() {
        QFETCH(int, finger);
        QFETCH(bool, refreshes);
        ListPage page(30);
        QCOMPARE(page.header()->stateText(), QStringLiteral("下拉刷新"));

        Gestures::pressAndMove(&page.table, QPoint(100, 150), QPoint(100, 150 + finger));
        QCOMPARE(page.table.contentOffset().y(), -finger / 2.0);
        QCOMPARE(page.header()->geometry().bottom() + 1, finger / 2);
        QCOMPARE(page.header()->stateText(),
                 refreshes ? QStringLiteral("松开立即刷新") : QStringLiteral("下拉刷新"));
        Gestures::release(&page.table, QPoint(100, 150 + finger));

        QCOMPARE(page.refreshes, refreshes ? 1 : 0);
        if (!refreshes) {
            QTRY_COMPARE(page.table.contentOffset().y(), 0.0);
            QCOMPARE(page.header()->state(), RefreshComponent::State::Idle);
            return;
        }
        QVERIFY(page.header()->isRefreshing());
        QCOMPARE(page.header()->stateText(), QStringLiteral("正在刷新..."));
        QTRY_COMPARE(page.table.contentOffset().y(), -54.0); // the header stays in view
        QTRY_VERIFY(!page.table.isDecelerating());
        QCOMPARE(page.header()->geometry(), QRect(0, 0, 375, 54));

        // Pulling again while refreshing starts nothing more.
        Gestures::drag(&page.table, QPoint(100, 150), QPoint(100, 350));
        QCOMPARE(page.refreshes, 1);

        page.header()->endRefreshing();
        QCOMPARE(page.header()->state(), RefreshComponent::State::Idle);
        QCOMPARE(page.header()->stateText(), QStringLiteral("下拉刷新"));
        QTRY_COMPARE(page.table.contentOffset().y(), 0.0);
        QCOMPARE(page.table.contentInset().top(), 0.0);
    }

    // A finger pulls the list down from a view in it (a banner's page) that goes while the finger
    // moves: hidden (the banner turned its page), deleted (new pages came) or moved away. The list
    // keeps the finger: the pull ends as the finger lifts, refreshing, and the list comes back.
    void aPullKeepsTheFingerWhenTheViewUnderItGoes_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("hidden") << QStringLiteral("hidden");
        QTest::newRow("deleted") << QStringLiteral("deleted");
        QTest::newRow("taken out") << QStringLiteral("taken out");
    }
    void aPullKeepsTheFingerWhenTheViewUnderItGoes() {
        QFETCH(QString, how);
        QWidget window;
        window.resize(375, 667);
        ListPage page(30);
        page.table.setParent(&window);
        page.table.move(0, 0);
        auto* banner = new QLabel(page.table.contentView());
        banner->setGeometry(0, 0, 375, 150);
        banner->show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow* handle = window.windowHandle();
        const QPoint from(100, 75);
        int time = QTest::lastMouseTimestamp + 1000;
        const auto finger = [&](QEvent::Type type, QPoint at) {
            time += 16;
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), buttons, Qt::LeftButton, type, Qt::NoModifier,
                                time);
            QCoreApplication::processEvents();
        };
        finger(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 12; ++step) {
            finger(QEvent::MouseMove, from + QPoint(0, step * 10));
            if (step == 6) {
                if (how == QLatin1String("hidden"))
                    banner->hide();
                else if (how == QLatin1String("deleted"))
                    delete banner;
                else
                    banner->setParent(nullptr);
            }
        }
        QCOMPARE(page.header()->stateText(), QStringLiteral("松开立即刷新"));
        finger(QEvent::MouseButtonRelease, from + QPoint(0, 120));
        QTest::lastMouseTimestamp = time + 1000;
        QVERIFY(!page.table.isDragging());
        QCOMPARE(page.refreshes, 1);
        QVERIFY(page.header()->isRefreshing());
        page.header()->endRefreshing();
        QTRY_COMPARE(page.table.contentOffset().y(), 0.0);
        if (how == QLatin1String("taken out")) delete banner;
    }

    // The refresh ends and the content slides back up; a tap meanwhile (on its way to a row or a
    // tile) must not leave the strip pulled down with "下拉刷新" in view.
    void tapWhileSlidingBackAfterARefresh() {
        ListPage page(30);
        Gestures::drag(&page.table, QPoint(100, 150), QPoint(100, 350));
        QVERIFY(page.header()->isRefreshing());
        QTRY_COMPARE(page.table.contentOffset().y(), -54.0);
        QTRY_VERIFY(!page.table.isDecelerating());
        page.header()->endRefreshing();
        QTest::mouseClick(&page.table, Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(page.table.contentOffset().y(), -54.0); // stopped by the press
        QTRY_COMPARE(page.table.contentOffset().y(), 0.0);
        QCOMPARE(page.header()->stateText(), QStringLiteral("下拉刷新"));
    }

    void beginRefreshingFromCode() {
        ListPage page(30);
        page.header()->beginRefreshing();
        page.header()->beginRefreshing();
        QCOMPARE(page.refreshes, 1);
        QTRY_COMPARE(page.table.contentOffset().y(), -54.0);
        page.header()->endRefreshing();
        page.header()->endRefreshing();
        QTRY_COMPARE(page.table.contentOffset().y(), 0.0);
        QCOMPARE(page.table.contentInset().top(), 0.0);
        page.header()->beginRefreshing();
        QCOMPARE(page.refreshes, 2);
    }

    void loadsMoreAtTheBottomUntilThereIsNoMore() {
        ListPage page(20); // 880 points of rows in 667; the footer adds 44 below
        QCOMPARE(page.table.contentInset().bottom(), 44.0);
        QCOMPARE(page.footer()->stateText(), QStringLiteral("上拉或点击加载更多"));

        Gestures::wheel(&page.table, 4); // 200: rows end at 867, out of view
        QCOMPARE(page.loads, 0);
        Gestures::wheel(&page.table, 1); // 250: the end of the rows is in view
        QCOMPARE(page.loads, 1);
        QCOMPARE(page.footer()->stateText(), QStringLiteral("正在加载..."));
        QCOMPARE(page.footer()->geometry().top(), 880 - 250);
        Gestures::wheel(&page.table, 1); // on to the end (257): still the same load
        QCOMPARE(page.table.contentOffset().y(), 257.0);
        QCOMPARE(page.loads, 1);

        page.loaded(10); // 1320 points now
        QCOMPARE(page.footer()->state(), RefreshComponent::State::Idle);
        QCOMPARE(page.loads, 1);
        Gestures::drag(&page.table, QPoint(100, 600), QPoint(100, 200)); // to 657: end in view
        QCOMPARE(page.table.contentOffset().y(), 657.0);
        QCOMPARE(page.loads, 2);

        page.footer()->endRefreshingWithNoMoreData();
        QCOMPARE(page.footer()->state(), RefreshComponent::State::NoMoreData);
        QCOMPARE(page.footer()->stateText(), QStringLiteral("没有更多数据了"));
        Gestures::wheel(&page.table, -5);
        Gestures::wheel(&page.table, 20);
        QTest::mouseClick(page.footer(), Qt::LeftButton);
        page.footer()->beginRefreshing();
        page.footer()->endRefreshing(); // ends a load; the lack of data stays
        Gestures::wheel(&page.table, -5);
        Gestures::wheel(&page.table, 20);
        QCOMPARE(page.loads, 2);
        QCOMPARE(page.footer()->stateText(), QStringLiteral("没有更多数据了"));

        page.footer()->resetNoMoreData();
        QCOMPARE(page.footer()->stateText(), QStringLiteral("上拉或点击加载更多"));
        Gestures::wheel(&page.table, -5);
        Gestures::wheel(&page.table, 20);
        QCOMPARE(page.loads, 3);
    }

    void shortListLoadsWhenPulledUpOrTapped() {
        ListPage page(3);
        QTest::mouseClick(&page.table, Qt::LeftButton, {}, QPoint(100, 60)); // a row, not the footer
        QCOMPARE(page.loads, 0);
        Gestures::drag(&page.table, QPoint(100, 400), QPoint(100, 300));
        QCOMPARE(page.loads, 1);
        page.loaded(0);
        QTRY_COMPARE(page.table.contentOffset().y(), 0.0);
        QTest::mouseClick(page.footer(), Qt::LeftButton);
        QCOMPARE(page.loads, 2);
        page.loaded(0);

        // Hidden, it gives its room back and loads nothing.
        page.footer()->hide();
        QCOMPARE(page.table.contentInset().bottom(), 0.0);
        Gestures::drag(&page.table, QPoint(100, 400), QPoint(100, 300));
        QCOMPARE(page.loads, 2);
        page.footer()->show();
        QCOMPARE(page.table.contentInset().bottom(), 44.0);
    }

    // Nothing to load more of below an empty list (a first load, a list without rows), also one
    // with a header strip over its rows (the property lists): the footer stands aside, loads
    // nothing and takes no room, and comes back with the first row. A footer its page hid stays
    // hidden.
    void standsAsideBelowAnEmptyList_data() {
        QTest::addColumn<int>("headerHeight");
        QTest::newRow("no header") << 0;
        QTest::newRow("a 5-point header strip") << 5;
    }
    void standsAsideBelowAnEmptyList() {
        QFETCH(int, headerHeight);
        ListPage page(0);
        if (headerHeight > 0) {
            auto* strip = new QWidget;
            strip->resize(375, headerHeight);
            page.table.setTableHeaderView(strip);
            page.table.reloadData();
            QCOMPARE(page.table.contentSize().height(), qreal(headerHeight));
        }
        QVERIFY(page.footer()->isHidden());
        QCOMPARE(page.table.contentInset().bottom(), 0.0);
        Gestures::drag(&page.table, QPoint(100, 400), QPoint(100, 300));
        QCOMPARE(page.loads, 0);

        page.loaded(4);
        QVERIFY(page.footer()->isVisible());
        QCOMPARE(page.table.contentInset().bottom(), 44.0);
        page.rows.clear();
        page.table.reloadData();
        QVERIFY(page.footer()->isHidden());
        QCOMPARE(page.table.contentInset().bottom(), 0.0);

        page.footer()->hide();
        page.loaded(4);
        QVERIFY(page.footer()->isHidden());
        page.footer()->show();
        QVERIFY(page.footer()->isVisible());
    }

    void worksOnAnyScrollView() {
        CollectionView view(new CollectionViewFlowLayout);
        view.resize(300, 400);
        QVERIFY(!view.alwaysBounceVertical());
        int refreshes = 0;
        view.setRefreshHeader(new RefreshHeader([&] { ++refreshes; }));
        QVERIFY(view.alwaysBounceVertical()); // an empty grid can be pulled
        view.show();
        Gestures::drag(&view, QPoint(100, 50), QPoint(100, 250));
        QCOMPARE(refreshes, 1);
        QTRY_COMPARE(view.contentOffset().y(), -54.0);

        // Replacing the header gives the old one's room back.
        view.setRefreshHeader(new RefreshHeader);
        QCOMPARE(view.contentInset().top(), 0.0);
        QCOMPARE(view.findChildren<RefreshHeader*>().size(), 1);
    }
};

NW_TEST(RefreshControlTest)
#include "RefreshControlTest.moc"
