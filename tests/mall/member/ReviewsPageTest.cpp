/*
 * Drives the product reviews page against a simulated mall server and checks its requests, tab
 * titles, row counts, load-more footer and failure views. Most page tests fill m_pages first, then
 * call open(), which installs a route that uses up one size from m_pages per request and answers
 * with that many made-up rows. Waiting is based on the server's request log together with
 * ProgressHUD, because the replies come asynchronously. The time and height tests call static
 * functions of the row cell and need no page. The last test drops the scripted server and loads
 * the page from the demo mall instead.
 */
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/LSAllEvaluatesCell.h"
#include "mall/member/LSEvaluateController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/views/Screen.h"
#include "sim/mall/DemoMallServer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;

namespace {
QVariantMap review(int index, const QVariantMap& extra = {}) {
    // A complete, unanswered review; index shows up only in the user name and the description.
    QVariantMap record{{"userName", QStringLiteral("买家%1").arg(index)},
                       {"headImg", "/none.png"},
                       {"appraisalTime", "2026-12-01 10:00:00"},
                       {"description", QStringLiteral("第%1条评价").arg(index)},
                       {"skuName", "5kg装"},
                       {"rowAddTime", "2026-11-28 09:00:00"},
                       {"isReply", "N"}};
    // Inserted after the defaults, so a key in extra replaces the default of the same name.
    // Removing a key altogether has to be done on the returned map, as rowHeightsAndLabels does
    // with "skuName".
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

QVariantList reviews(int count) {
    QVariantList list;
    // Numbering starts at 0 on each call, so two pages of 20 hold the same twenty records. Tests
    // built on these pages can tell them apart by row totals and by the "start" of the request,
    // not by row content.
    for (int i = 0; i < count; ++i)
        list << review(i);
    return list;
}

} // namespace

// The product reviews page: tabs with their counts, pages of twenty per tab, the outcomes of a
// load, the row and its relative time.
class ReviewsPageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after m_mall, so it is also destroyed before it should the test object go away
    // without cleanup().
    std::unique_ptr<Stack> m_stack;
    // What the server answers next, per grade: the sizes of the pages in turn (then empty).
    QHash<QString, QList<int>> m_pages;
    // Sent unchanged with each reply of the route, whatever the grade or page size, so the titles
    // need not agree with the rows served. The middle count is a real null, to exercise a count
    // that is present but has no value.
    QVariantMap m_counts{{"GOOD", 45}, {"middleNum", QVariant::fromValue(nullptr)}, {"BAD", 3}};

    MallApiServerSim& server() { return m_mall->server(); }
    QList<SimRequest> requests() { return server().requests(server().fullPath(LSEvaluateController::kPath)); }

    void servePages() {
        server().route(
            "POST", server().fullPath(LSEvaluateController::kPath), [this](const SimRequest& request) {
                // A reference, so takeFirst() below uses up the stored list. A grade no test has
                // set gets an empty list here and is answered with no rows. Sizes are read when
                // the request arrives, not when the route is installed.
                QList<int>& sizes = m_pages[request.json.toMap().value("appraisalStatus").toString()];
                // With {20, 19} the first request of that grade gets 20 rows, the second 19, and
                // further ones 0.
                const int size = sizes.isEmpty() ? 0 : sizes.takeFirst();
                QVariantMap data = m_counts;
                // The counts sit at the top of the data, while the rows are nested under page and
                // content.
                data.insert("page", QVariantMap{{"content", reviews(size)}});
                return SimResponse::json(server().successEnvelope(data));
            });
    }

    // Opens the page for p1 and waits for the good tab's first reply.
    LSEvaluateController* open() {
        // The route has to stand before the push, since opening the page already sends the first
        // request.
        servePages();
        auto* page = LSEvaluateController::initWithProductID("p1");
        m_stack->push(page);
        // Both conditions are needed: before the request goes out no HUD may be showing yet, so
        // the HUD test alone could pass too early. On a timeout the caller gets nullptr and must
        // check it with QVERIFY, which ends only the function it is written in.
        if (!QTest::qWaitFor([&] { return !requests().isEmpty() && !ProgressHUD::isVisible(); }))
            return nullptr;
        return page;
    }

    static bool footerShown(LSEvaluateController* page) {
        return page->tableView()->refreshFooter()->isVisible();
    }

    // Taps a tab and waits until its reply has been handled.
    bool choose(LSEvaluateController* page, int tag) {
        // Taken before the tap, so that an earlier request is not mistaken for the one this tap
        // causes. Choosing the tab that is already selected sends nothing, so this helper would
        // time out and return false for it.
        const qsizetype before = requests().size();
        tap(page->tabButton(tag));
        return QTest::qWaitFor([&] { return requests().size() > before && !ProgressHUD::isVisible(); });
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        // Qt Test runs all test functions and data rows on one object, so sizes left over from an
        // earlier run would otherwise be served to the next.
        m_pages.clear();
    }
    void cleanup() {
        // The stack goes first, so that pages pushed on it are gone before the scripted server is.
        m_stack.reset();
        m_mall.reset();
        // Runs after a failed test too, so a time fixed with Clock::setNow does not leak into
        // later tests.
        Clock::reset();
    }

    void tabTitles_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        // 999 is the last count written out; from 1000 on the title stops at 999+. Tags 1, 2 and 3
        // are the good, middle and bad tabs.
        QTest::newRow("999") << 1 << qint64(999) << "好评(999)";
        QTest::newRow("1000") << 1 << qint64(1000) << "好评(999+)";
        QTest::newRow("middle 1000") << 2 << qint64(1000) << "中评(999+)";
        QTest::newRow("bad 3") << 3 << qint64(3) << "差评(3)";
    }
    void tabTitles() {
        QFETCH(int, tag);
        QFETCH(qint64, count);
        QFETCH(QString, title);
        QCOMPARE(LSEvaluateController::tabTitle(tag, count), title);
    }

    // The first load asks for the good tab from 0; every reply sets all three titles, a null count
    // reading 0, and the underline fits the chosen title.
    void firstLoadAndTitles() {
        // Exactly as many rows as the page asks for, so more may follow and the load-more must
        // stay.
        m_pages["GOOD"] = {20};
        LSEvaluateController* page = open();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("评价"));
        const QVariantMap body = requests().first().json.toMap();
        QCOMPARE(body.value("productId").toString(), QStringLiteral("p1"));
        QCOMPARE(body.value("appraisalStatus").toString(), QStringLiteral("GOOD"));
        // start is a row offset, not a page number: a further page asks from the number of rows
        // already held.
        QCOMPARE(body.value("start").toInt(), 0);
        QCOMPARE(body.value("count").toInt(), 20);
        QCOMPARE(page->tabButton(1)->text(), QStringLiteral("好评(45)"));
        QCOMPARE(page->tabButton(2)->text(), QStringLiteral("中评(0)"));
        QCOMPARE(page->tabButton(3)->text(), QStringLiteral("差评(3)"));
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 20);
        // Polled rather than compared once, so the underline may reach its place after the reply
        // has been handled.
        QTRY_COMPARE(page->scrollerLaber()->geometry().center().x(),
                     page->tabButton(1)->geometry().center().x());
        QVERIFY(footerShown(page));
    }

    // Further pages: 20 rows keep the load-more, 19 hide it for that tab only; the chosen tab
    // tapped again asks nothing; an empty tab says so below the tabs, which stay usable; coming
    // back to a tab with rows appends its next page.
    void pagesPerTab() {
        // Running totals for the good tab are 20, 40, 59 and 63. The 19 is the first short page,
        // and the 4 is served only on the return to the tab.
        m_pages["GOOD"] = {20, 20, 19, 4};
        m_pages["BAD"] = {3};
        LSEvaluateController* page = open();
        QVERIFY(page);
        // false asks for the page after the rows already held; true, used in outcomes(), loads
        // afresh.
        page->requestDataFromNetIfGetNew(false);
        QTRY_COMPARE(page->rows(1).size(), 40);
        QCOMPARE(requests().last().json.toMap().value("start").toInt(), 20);
        QVERIFY(footerShown(page));
        page->requestDataFromNetIfGetNew(false);
        QTRY_COMPARE(page->rows(1).size(), 59);
        // Mind the sense of the value: "N" goes with a footer that is not shown, although the name
        // of the map suggests the reverse.
        QCOMPARE(page->dicForFooterHidden().value("GOOD"), QStringLiteral("N"));
        QVERIFY(!footerShown(page));

        const qsizetype asked = requests().size();
        tap(page->tabButton(1));
        QCOMPARE(requests().size(), asked);

        // m_pages has no entry for this grade, so the server answers with success and no rows.
        QVERIFY(choose(page, 2));
        QCOMPARE(requests().last().json.toMap().value("appraisalStatus").toString(),
                 QStringLiteral("MIDDLE"));
        QCOMPARE(requests().last().json.toMap().value("start").toInt(), 0);
        QCOMPARE(failureTip(page), LSEvaluateController::kNoData);
        // The view starts below the header, which leaves the tabs uncovered for the next tap.
        QCOMPARE(page->loadFaildView()->y(), LSEvaluateController::kHeaderHeight);
        QCOMPARE(page->dicForFooterHidden().value("MIDDLE"), QStringLiteral("Y"));

        QVERIFY(choose(page, 3));
        // The message of the empty tab must be gone once a tab with rows is chosen.
        QCOMPARE(failureTip(page), QString());
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 3);

        QVERIFY(choose(page, 1));
        // Coming back asks from row 59, although the short page had already hidden this tab's
        // load-more. The 4 rows of the reply make 63.
        QCOMPARE(requests().last().json.toMap().value("start").toInt(), 59);
        QCOMPARE(page->rows(1).size(), 63);
        // Rows are kept per tab, so loading more good reviews leaves the 3 bad ones alone.
        QCOMPARE(page->rows(3).size(), 3);
    }

    // The outcomes other than success: a first load shows its view, a further page only says so
    // and keeps its rows and load-more.
    void outcomes_data() {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("viewY");
        QTest::addColumn<QString>("error");
        // A fresh load shows a general text for a refusal, while a further page passes on the
        // server's own statusMsg. The view starts at 40 after a refusal and at 0 when no reply
        // came. An empty error column means that the view is expected, otherwise the HUD message.
        QTest::newRow("fresh, other code") << true << true << "数据异常" << 40 << QString();
        QTest::newRow("fresh, no reply") << true << false << "网络异常，请稍后再试" << 0 << QString();
        QTest::newRow("further, other code") << false << true << QString() << 0 << "商品不存在";
        QTest::newRow("further, no reply") << false << false << QString() << 0 << "网络异常，请稍后再试";
    }
    void outcomes() {
        HudRecorder hud;
        QFETCH(bool, fresh);
        QFETCH(bool, refused);
        QFETCH(QString, view);
        QFETCH(int, viewY);
        QFETCH(QString, error);
        m_pages["GOOD"] = {20};
        LSEvaluateController* page = open();
        QVERIFY(page);
        const SimResponse answer =
            refused ? SimResponse::json(QVariantMap{{"code", 500}, {"statusMsg", "商品不存在"}})
                    : SimResponse::drop();
        // Has to take the place of the standing route for this request. The route would report
        // success with no rows, as the single size in m_pages was used up by open().
        server().script("POST", server().fullPath(LSEvaluateController::kPath), answer);
        const qsizetype before = requests().size();
        page->requestDataFromNetIfGetNew(fresh);
        QTRY_VERIFY(requests().size() > before);
        if (error.isEmpty()) {
            QTRY_COMPARE(failureTip(page), view);
            QCOMPARE(page->loadFaildView()->y(), viewY);
        } else {
            QTRY_COMPARE(hud.find(error).kind, ProgressHUD::Kind::Error);
            QCOMPARE(failureTip(page), QString());
        }
        // Holds for the fresh rows as well: a failed reload does not throw away the 20 rows loaded
        // before.
        QCOMPARE(page->rows(1).size(), 20);
        QVERIFY(footerShown(page));
        QVERIFY(!page->tableView()->refreshFooter()->isRefreshing());
    }

    void relativeTimes_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        const QDateTime noon(QDate(2026, 12, 13), QTime(12, 0));
        QTest::newRow("today") << noon << "2026-12-13 09:05:00"
                               << "今天 09:05";
        QTest::newRow("yesterday") << noon << "2026-12-12 21:30:00"
                                   << "昨天 21:30";
        QTest::newRow("two days ago") << noon << "2026-12-11 21:30:00"
                                      << "2026-12-11";
        // One calendar day apart, but across the end of a month: the expected text is the plain
        // date, not "昨天".
        QTest::newRow("last of the month on the 1st")
            << QDateTime(QDate(2026, 12, 1), QTime(8, 0)) << "2026-11-30 20:00:00"
            << "2026-11-30";
        // Text that does not follow the pattern gives an empty string.
        QTest::newRow("unreadable") << noon << "昨天" << QString();
    }
    void relativeTimes() {
        QFETCH(QDateTime, now);
        QFETCH(QString, time);
        QFETCH(QString, shown);
        Clock::setNow(now);
        QCOMPARE(LSAllEvaluatesCell::stringForEvaluateTimeLabel(time), shown);
    }

    // In any time zone every time that follows the pattern shows: one the clocks skip when
    // daylight-saving time begins reads as the moment after the gap.
    void relativeTimesInZones_data() {
        QTest::addColumn<QByteArray>("zone");
        // now is kept as text because data rows are built before the test switches the zone; a
        // QDateTime made here would be read in the wrong one.
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        const QByteArray newfoundland("America/St_Johns"); // 02:00 to 03:00 on 2026-03-08
        const QByteArray berlin("Europe/Berlin");          // 02:00 to 03:00 on 2026-03-29
        // The clock jumps from 02:00 to 03:00, so 02:30 does not exist and reads as 03:30, one
        // hour on.
        QTest::newRow("in the gap, today") << newfoundland << "2026-03-08 12:00:00"
                                           << "2026-03-08 02:30:00"
                                           << "今天 03:30";
        QTest::newRow("in the gap, yesterday") << newfoundland << "2026-03-09 08:00:00"
                                               << "2026-03-08 02:30:00"
                                               << "昨天 03:30";
        QTest::newRow("in the gap, a week on") << newfoundland << "2026-03-15 08:00:00"
                                               << "2026-03-08 02:59:59"
                                               << "2026-03-08";
        QTest::newRow("just before the gap") << newfoundland << "2026-03-08 12:00:00"
                                             << "2026-03-08 01:59:00"
                                             << "今天 01:59";
        // 01:30 occurs both before and after the clocks go back; either reading gives the same
        // text.
        QTest::newRow("the hour that comes twice") << newfoundland << "2026-11-01 12:00:00"
                                                   << "2026-11-01 01:30:00"
                                                   << "今天 01:30";
        QTest::newRow("Berlin's gap, days on") << berlin << "2026-04-02 10:00:00"
                                               << "2026-03-29 02:15:00"
                                               << "2026-03-29";
        // Here now itself falls in the gap: 02:45 reads as 03:45, still on 29 March, so 00:10
        // counts as today.
        QTest::newRow("now in the gap's day") << berlin << "2026-03-29 02:45:00"
                                              << "2026-03-29 00:10:00"
                                              << "今天 00:10";
    }
    void relativeTimesInZones() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, time);
        QFETCH(QString, shown);
        // Must be in force before the next line parses now, and stay in scope until the cell has
        // parsed time.
        const TestSupport::TimeZone local(zone);
        Clock::setNow(DateFormatter::parse(now, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(LSAllEvaluatesCell::stringForEvaluateTimeLabel(time), shown);
    }

    // Heights: 85 without text and reply; the text adds its height; a reply adds 28, its own
    // height and shows "客服回复". A missing kind ("skuName") shows one space.
    void rowHeightsAndLabels() {
        const QVariantMap bare = review(0, {{"description", ""}});
        QCOMPARE(LSAllEvaluatesCell::rowHeightWithContentDict(bare), 85.0);
        // Sixty full-width characters, enough to wrap on the screen's width.
        const QVariantMap text = review(1, {{"description", QString(60, QChar(u'好'))}});
        const qreal withText = LSAllEvaluatesCell::rowHeightWithContentDict(text);
        QVERIFY(withText > 85 + 14); // two lines or more at 14 points
        QVariantMap answered = text;
        answered.insert("isReply", "Y");
        answered.insert("comment", "谢谢");
        const qreal withReply = LSAllEvaluatesCell::rowHeightWithContentDict(answered);
        QVERIFY(withReply > withText + 28);
        // Bounds instead of an exact height: the 28 is fixed, and the short answer may add more
        // than 0 but less than 30.
        QVERIFY(withReply < withText + 28 + 30);

        LSAllEvaluatesCell cell;
        cell.resize(Screen::width(), int(withReply));
        // The key is removed rather than emptied, to cover a record that lacks it.
        QVariantMap noSku = answered;
        noSku.remove("skuName");
        cell.setContentDict(noSku);
        QCOMPARE(cell.skuLabel()->text(), QStringLiteral(" "));
        QCOMPARE(cell.orderTimeLabel()->text(), QStringLiteral("下单时间:2026-11-28 09:00:00"));
        QCOMPARE(cell.staffNameLabel()->text(), QStringLiteral("客服回复"));
        // isHidden() is asked because the cell is never shown in this test, and isVisible() would
        // be false for any child of it.
        QVERIFY(!cell.staffNameLabel()->isHidden());
        QCOMPARE(cell.staffAnswerLabel()->text(), QStringLiteral("谢谢"));
        // The same cell is filled again with an unanswered review, as a table does when it reuses
        // rows: labels left from the previous review must be hidden again.
        cell.setContentDict(review(2));
        QCOMPARE(cell.skuLabel()->text(), QStringLiteral("规格:5kg装"));
        QVERIFY(cell.staffNameLabel()->isHidden());
        QVERIFY(cell.staffAnswerLabel()->isHidden());
    }

    // Against the demo mall: 红富士苹果 has 23 good reviews (two pages), none middle, 3 bad, one of
    // them answered by staff; today's and yesterday's show as such.
    void demoMallReviews() {
        // Gives up the scripted server before the demo one is set up for the same endpoint. m_mall
        // is null from here on, so server() and requests() must not be called in this test.
        m_mall.reset();
        SimFixture demo(EndpointTable::Server::MallApi, std::make_unique<DemoMallServer>(nullptr));
        auto* page = LSEvaluateController::initWithProductID("p1001");
        m_stack->push(page);
        QTRY_COMPARE(page->rows(1).size(), 20);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->tabButton(1)->text(), QStringLiteral("好评(23)"));
        QCOMPARE(page->tabButton(2)->text(), QStringLiteral("中评(0)"));
        QCOMPARE(page->tabButton(3)->text(), QStringLiteral("差评(3)"));
        auto* first = qobject_cast<LSAllEvaluatesCell*>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(first);
        QCOMPARE(first->timeLabel()->text(), QStringLiteral("今天 09:05"));
        QCOMPARE(qobject_cast<LSAllEvaluatesCell*>(page->tableView()->cellForRowAtIndexPath({0, 1}))
                     ->timeLabel()
                     ->text(),
                 QStringLiteral("昨天 21:30"));

        tap(page->tabButton(3));
        QTRY_COMPARE(page->rows(3).size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        auto* answered = qobject_cast<LSAllEvaluatesCell*>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(answered && !answered->staffNameLabel()->isHidden());

        // Returning to the good tab loads its second page: 23 less the 20 held leaves 3 rows, a
        // short page, so the footer value becomes "N".
        tap(page->tabButton(1));
        QTRY_COMPARE(page->rows(1).size(), 23);
        QTRY_COMPARE(page->dicForFooterHidden().value("GOOD"), QStringLiteral("N"));
    }
};

NW_TEST(ReviewsPageTest)
#include "ReviewsPageTest.moc"
