#include "platform/foundation/Pager.h"
#include "support/TestSupport.h"

#include <QTest>

// The page counter of the paged lists: it moves with the pages shown, never with a request.
class PagerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsShowingNothing_data() {
        QTest::addColumn<int>("first");
        QTest::newRow("pages from 1") << 1;
        QTest::newRow("pages from 0") << 0;
    }
    void startsShowingNothing() {
        QFETCH(int, first);
        const Pager pager(first);
        QCOMPARE(pager.firstPage(), first);
        QCOMPARE(pager.shownPage(), first - 1);
        QVERIFY(!pager.showsAny());
        QCOMPARE(pager.nextPage(), first);
        QVERIFY(!pager.hasNext());
    }

    // Asking moves nothing: a load-more that brought no rows asks for the same page again.
    void onlyShownPagesMoveIt() {
        Pager pager;
        pager.showed(1, true);
        QCOMPARE(pager.nextPage(), 2);
        QCOMPARE(pager.nextPage(), 2); // the asked page was cancelled: the same page again
        pager.showed(2, true);
        QCOMPARE(pager.shownPage(), 2);
        QCOMPARE(pager.nextPage(), 3);
        pager.showed(3, false);
        QVERIFY(!pager.hasNext());
        // A first page again (a pull) starts over.
        pager.showed(1, true);
        QCOMPARE(pager.nextPage(), 2);
        QVERIFY(pager.hasNext());
    }

    void clearShowsNone() {
        Pager pager;
        pager.showed(4, true);
        pager.clear();
        QVERIFY(!pager.showsAny());
        QCOMPARE(pager.nextPage(), 1);
        QVERIFY(!pager.hasNext());
        // A page below the first counts as the first.
        pager.showed(-3, true);
        QCOMPARE(pager.shownPage(), 1);
    }

    // A reply beyond the last page tells there is no more, and the page shown stays.
    void noMoreKeepsThePageShown() {
        Pager pager;
        pager.showed(2, true);
        pager.setHasNext(false);
        QCOMPARE(pager.shownPage(), 2);
        QCOMPARE(pager.nextPage(), 3);
        QVERIFY(!pager.hasNext());
    }
};

NW_TEST(PagerTest)

#include "PagerTest.moc"
