/*
 * Drives the reviews page, its two tabs and the two pages that write a review, against a simulated
 * mall server. serve() gives each tab's path its own reply queue, open() loads the product tab,
 * and load() runs one further load and waits until it has been handled. Checks read the rows
 * through row(), stateOf() and evaluateButton(), and the page numbers from the recorded requests.
 * Several tests compare request counts to prove that a change on screen came from the page's own
 * data and not from a new load. The order rule and the price text are also tested alone.
 */
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/LSEvaluateDetailCell.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/member/LSEvaluateForProductCell.h"
#include "mall/member/Mall_MyEvaluateViewController.h"
#include "mall/member/Mall_SubmitCommentFooterView.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Screen.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;

namespace {
using ReviewsPage = Mall_MyEvaluateViewController;

// The amount is in fen, so the default 1990 shows as ￥19.90. "productAppraisalStatus" is what
// decides whether the item counts as reviewed.
QVariantMap productItem(const QString& id, bool reviewed, int amount = 1990) {
    return {{"orderItemId", id},
            {"productId", QString("p" + id)},
            {"productName", QString("苹果" + id)},
            {"productImg", "/none.png"},
            {"skuCodeName", "2.5kg装"},
            {"amount", amount},
            {"unit", "件"},
            {"buyNumber", 2},
            {"productAppraisalStatus", reviewed ? "Y" : "N"}};
}

// Type "01" is a goods order; the tests use "02" for the other kind, whose rows and writer titles
// differ. The time sits on the order and is shown on its item rows.
QVariantMap reviewedOrder(const QString& id, const QVariantList& items,
                          const QString& type = QStringLiteral("01")) {
    return {{"orderId", id},
            {"orderType", type},
            {"rowAddTime", "2026-11-20 10:00:00"},
            {"arrAPPProductOrderItem", items}};
}

// Has no review flag on its items: the order's status decides, with 5 waiting and 6 reviewed. The
// id and the code differ on purpose, so a test can tell which of them is shown and which is sent.
// The time is on the item here.
QVariantMap serviceOrder(const QString& id, int status) {
    return {{"orderId", id},
            {"orderCode", QString("FW" + id)},
            {"orderStatus", status},
            {"merchantName", "安心家政"},
            {"items", QVariantList{QVariantMap{{"productName", "保洁"},
                                               {"unit", "小时"},
                                               {"buyNumber", "2"},
                                               {"amount", 12400},
                                               {"rawTime", "2026-11-15 11:30:00"}}}}};
}

// The ids run from "from" to from + count - 1, so productOrders(10, 10) gives orders 10 to 19 and
// pages put together hold no duplicates. Each order has one item, not yet reviewed.
QVariantList productOrders(int count, int from = 0) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << reviewedOrder(QString::number(from + i), {productItem(QString::number(from + i), false)});
    return list;
}

} // namespace

// My reviews: two tabs of reviewable orders, their rows and states, the replies' outcomes and
// the writers whose results come back without a reload.
class MyReviewsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;
    // The pages the server gives next per path (then empty pages); totalPage for the service tab.
    QHash<QString, QList<QVariant>> m_replies;
    // Read when a reply is built, so a test may change it between loads.
    int m_totalPage = 1;

    MallApiServerSim& server() { return m_mall->server(); }
    QList<SimRequest> requests(const QString& path) { return server().requestsTo(path); }
    // Sums both tabs, so that open() and load() can wait without knowing which tab is loading.
    int allRequests() {
        return int(requests(ReviewsPage::kProductPath).size() + requests(ReviewsPage::kServicePath).size());
    }

    void serve() {
        for (const QString& path : {ReviewsPage::kProductPath, ReviewsPage::kServicePath}) {
            // The path is captured by value because the handler outlives the loop. m_replies is
            // read on each request, so replies set after this call still count.
            server().route("POST", server().fullPath(path), [this, path](const SimRequest&) {
                QList<QVariant>& queue = m_replies[path];
                const QVariant next = queue.isEmpty() ? QVariant(QVariantList()) : queue.takeFirst();
                // A map with its own "code" is sent as the whole reply, which lets a test play a
                // refusal or a success without data. Everything else is wrapped as a success, with
                // the list under "resultList" for products and under "result" beside "totalPage"
                // for services.
                if (next.typeId() == QMetaType::QVariantMap && next.toMap().contains("code"))
                    return SimResponse::json(next);
                if (path == ReviewsPage::kProductPath)
                    return SimResponse::json(server().successEnvelope(QVariantMap{{"resultList", next}}));
                return SimResponse::json(
                    server().successEnvelope(QVariantMap{{"result", next}, {"totalPage", m_totalPage}}));
            });
        }
    }

    // Opens the page and waits for its first reply to be handled.
    ReviewsPage* open() {
        serve();
        auto* page = new ReviewsPage;
        m_stack->push(page);
        page->view();
        // Exactly one request is expected, since opening loads the product tab alone. A second one
        // would run into the timeout and give nullptr.
        if (!QTest::qWaitFor([&] { return allRequests() == 1 && !ProgressHUD::isVisible(); })) return nullptr;
        return page;
    }
    // Runs a load and waits until its reply has been handled.
    bool load(const std::function<void()>& start) {
        // Taken before start(), which may send the request at once. The wait ends when the
        // indicator is no longer busy, not when it is hidden, because some loads end with a status
        // text that is still showing.
        const int before = allRequests();
        start();
        return QTest::qWaitFor(
            [&] { return allRequests() > before && ProgressHUD::kind() != ProgressHUD::Kind::Busy; });
    }
    static TableViewCell* row(ReviewsPage* page, int section, int rowIndex) {
        // Brings the row into view without animation, so that its cell can be asked for straight
        // away even when the table is longer than the screen.
        page->tableView()->scrollToRowAtIndexPath({section, rowIndex}, TableView::ScrollPosition::Middle,
                                                  false);
        return page->tableView()->cellForRowAtIndexPath({section, rowIndex});
    }
    static QString stateOf(ReviewsPage* page, int section) {
        // The state row is the last of its section, after the number row and the items, so its
        // index follows from the row count.
        TableViewCell* footer = row(page, section, page->tableView()->numberOfRowsInSection(section) - 1);
        return footer ? footer->findChild<QLabel*>("stateLabel")->text() : QString();
    }
    static QPushButton* evaluateButton(ReviewsPage* page, int section) {
        TableViewCell* footer = row(page, section, page->tableView()->numberOfRowsInSection(section) - 1);
        return footer ? footer->findChild<QPushButton*>("evaluateBtn") : nullptr;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        // The object is shared by all tests, so pages queued but never asked for must not reach
        // the next one.
        m_replies.clear();
        m_totalPage = 1;
        logInAs("10001");
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // A product order is waiting as soon as one item is unreviewed, so an order without items
    // counts as reviewed. A service order goes by its status alone: 5 means waiting, as a number
    // or as text, and 6 means reviewed.
    void reviewedRule_data() {
        QTest::addColumn<QVariantMap>("order");
        QTest::addColumn<bool>("productTab");
        QTest::addColumn<bool>("reviewed");
        QTest::newRow("all items reviewed")
            << reviewedOrder("1", {productItem("a", true), productItem("b", true)}) << true << true;
        QTest::newRow("one of two") << reviewedOrder("1", {productItem("a", true), productItem("b", false)})
                                    << true << false;
        QTest::newRow("no items") << reviewedOrder("1", {}) << true << true;
        QTest::newRow("service 5") << serviceOrder("1", 5) << false << false;
        QTest::newRow("service \"5\"") << QVariantMap{{"orderStatus", "5"}} << false << false;
        QTest::newRow("service 6") << serviceOrder("1", 6) << false << true;
    }
    void reviewedRule() {
        QFETCH(QVariantMap, order);
        QFETCH(bool, productTab);
        QFETCH(bool, reviewed);
        QCOMPARE(ReviewsPage::isReviewed(order, productTab), reviewed);
    }

    // The product tab's rows: the number row, the items (goods or other type) and the state row.
    void productRows() {
        // Two orders of different types in one reply: A1 is goods with one item still open, A2 is
        // of the other type.
        m_replies[ReviewsPage::kProductPath] = {
            QVariantList{reviewedOrder("A1", {productItem("a", true), productItem("b", false)}),
                         reviewedOrder("A2", {productItem("c", false)}, QStringLiteral("02"))}};
        ReviewsPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("我的评价"));
        const SimRequest first = requests(ReviewsPage::kProductPath).first();
        QCOMPARE(first.form.value("userId").toString(), QStringLiteral("10001"));
        QCOMPARE(first.form.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(first.form.value("pageSize").toString(), QStringLiteral("10"));
        QCOMPARE(page->tableView()->numberOfSections(), 2);
        // One number row, two items and one state row.
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 4);
        QCOMPARE(row(page, 0, 0)->findChild<QLabel*>("orderNoLabel")->text(), QStringLiteral("订单编号:A1"));
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({0, 1}).height(), 134.0);
        TableViewCell* goods = row(page, 0, 1);
        QCOMPARE(goods->findChild<QLabel*>("specLabel")->text(), QStringLiteral("2.5kg装"));
        QCOMPARE(goods->findChild<QLabel*>("priceLabel")->text(), QStringLiteral("￥19.90"));
        // The time of the order; the item itself carries none.
        QCOMPARE(goods->findChild<QLabel*>("timeLabel")->text(), QStringLiteral("2026-11-20 10:00:00"));
        // Item "a" is reviewed but "b" is not, which keeps the whole order waiting.
        QCOMPARE(stateOf(page, 0), QStringLiteral("待评价"));
        QVERIFY(evaluateButton(page, 0)->isVisible());
        QCOMPARE(evaluateButton(page, 0)->size(), QSize(64, 24));
        // For a type other than goods this label is put together from "unit" and "buyNumber", and
        // "skuCodeName" is not used.
        QCOMPARE(row(page, 1, 1)->findChild<QLabel*>("specLabel")->text(),
                 QStringLiteral("单位：件   数量：2"));
    }

    // Two items, one reviewed: the writer gets the other and, once it is accepted, the order shows
    // "已评价" without the button and without a reload. A non-goods order opens a "服务类" writer.
    void productWriterComesBack_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("writerName");
        QTest::newRow("goods") << "01"
                               << "苹果b";
        QTest::newRow("other type") << "02"
                                    << "居家服务[苹果b]";
    }
    void productWriterComesBack() {
        QFETCH(QString, type);
        QFETCH(QString, writerName);
        // Makes the server accept the review without returning data, so what the list shows
        // afterwards can't come from this reply.
        server().setPayload(LSEvaluateDetailControllor::kPath, QVariant());
        m_replies[ReviewsPage::kProductPath] = {
            QVariantList{reviewedOrder("A1", {productItem("a", true), productItem("b", false)}, type)}};
        ReviewsPage* page = open();
        QVERIFY(page);
        tap(evaluateButton(page, 0));
        auto* writer = qobject_cast<LSEvaluateDetailControllor*>(m_stack->top());
        // The assignment sits inside the check, so each attempt looks at the top of the stack anew
        // until the writer has been pushed.
        QTRY_VERIFY((writer = qobject_cast<LSEvaluateDetailControllor*>(m_stack->top())));
        QCOMPARE(writer->orderId(), QStringLiteral("A1"));
        // The writer lists both items of the order, so the open one, "b", is in row 1.
        QTRY_VERIFY(writer->tableView()->cellForRowAtIndexPath({0, 1}));
        auto* cell = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 1}));
        QCOMPARE(cell->findChild<QLabel*>("productDescLabel")->text(), writerName);
        writer->changeSelectedIndex({0, 1});
        // Selecting the row changes its button's title. The cell is looked up again on each
        // attempt, as the table may have replaced the one found before.
        QTRY_COMPARE(
            (cell = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 1})))
                ->evaluateBtn()
                ->text(),
            LSEvaluateDetailCell::kOpenTitle);
        tap(cell->evaluateBtn());
        QTRY_COMPARE(stateOf(page, 0), QStringLiteral("已评价"));
        QVERIFY(!evaluateButton(page, 0)->isVisible());
        // "appraisalStatus" was not in the order the server sent: the page adds it to its own
        // record when the review comes back.
        QCOMPARE(page->dataArray().first().toMap().value("appraisalStatus").toString(), QStringLiteral("Y"));
        // Still the one request from open(), so the new state did not come from a reload.
        QCOMPARE(requests(ReviewsPage::kProductPath).size(), 1);
    }

    // One of two items reviewed in the writer: back on the list, "发表评价" opens a writer in which
    // that item is reviewed (inert), not offered again.
    void aReviewedItemIsNotOfferedAgain() {
        server().setPayload(LSEvaluateDetailControllor::kPath, QVariant());
        // Both items start unreviewed, so reviewing the first leaves the order waiting and its
        // button in place.
        m_replies[ReviewsPage::kProductPath] = {
            QVariantList{reviewedOrder("A1", {productItem("a", false), productItem("b", false)})}};
        ReviewsPage* page = open();
        QVERIFY(page);
        tap(evaluateButton(page, 0));
        LSEvaluateDetailControllor* writer = nullptr;
        QTRY_VERIFY((writer = qobject_cast<LSEvaluateDetailControllor*>(m_stack->top())));
        QTRY_VERIFY(writer->tableView()->cellForRowAtIndexPath({0, 0}));
        writer->changeSelectedIndex({0, 0});
        LSEvaluateDetailCell* cell = nullptr;
        QTRY_COMPARE(
            (cell = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 0})))
                ->evaluateBtn()
                ->text(),
            LSEvaluateDetailCell::kOpenTitle);
        tap(cell->evaluateBtn());
        // Waits until the review has been accepted and marked in the writer's own data; leaving
        // earlier could miss the result.
        QTRY_COMPARE(writer->dataArr().first().toMap().value("productAppraisalStatus").toString(),
                     QStringLiteral("Y"));
        // The writer stays open because the second item is still to be done, so the test leaves it
        // by hand.
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), static_cast<ViewController*>(page));
        // The next tap should not meet an indicator that is still up.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(stateOf(page, 0), QStringLiteral("待评价"));
        tap(evaluateButton(page, 0));
        LSEvaluateDetailControllor* again = nullptr;
        QTRY_VERIFY((again = qobject_cast<LSEvaluateDetailControllor*>(m_stack->top())));
        // The second writer takes its items from the list page's records, so a "Y" here proves
        // that the first writer's result was stored there.
        QCOMPARE(again->dataArr().first().toMap().value("productAppraisalStatus").toString(),
                 QStringLiteral("Y"));
        QCOMPARE(again->dataArr().at(1).toMap().value("productAppraisalStatus").toString(),
                 QStringLiteral("N"));
        // One review was sent in all; opening the second writer must not send another.
        QCOMPARE(requests(LSEvaluateDetailControllor::kPath).size(), 1);
    }

    // A service order waiting (5) opens the comment page with its "orderId"; the record with
    // "orderStatus" 6 comes back and the order shows "已评价", without a reload.
    void serviceCommentComesBack() {
        server().setPayload(Mall_SubmitCommentViewController::kPath, QVariant());
        // S1 is already reviewed and serves as a contrast: the comment on S2, in section 1, must
        // change that order.
        m_replies[ReviewsPage::kServicePath] = {QVariantList{serviceOrder("S1", 6), serviceOrder("S2", 5)}};
        ReviewsPage* page = open();
        QVERIFY(page);
        QVERIFY(load([&] { tap(page->biaozhunBtn()); }));
        QVERIFY(!page->isShangPin());
        // The row shows "orderCode", while the comment further down is sent with the plain
        // "orderId", S2.
        QCOMPARE(row(page, 1, 0)->findChild<QLabel*>("orderNoLabel")->text(),
                 QStringLiteral("订单编号:FWS2"));
        // Taken from the item's "rawTime", as a service order has no time of its own here.
        QCOMPARE(row(page, 1, 1)->findChild<QLabel*>("timeLabel")->text(),
                 QStringLiteral("2026-11-15 11:30:00"));
        QCOMPARE(row(page, 1, 1)->findChild<QLabel*>("specLabel")->text(),
                 QStringLiteral("单位：小时   数量：2"));
        QCOMPARE(stateOf(page, 0), QStringLiteral("已评价"));
        QCOMPARE(stateOf(page, 1), QStringLiteral("待评价"));
        tap(evaluateButton(page, 1));
        Mall_SubmitCommentViewController* comment = nullptr;
        QTRY_VERIFY((comment = qobject_cast<Mall_SubmitCommentViewController*>(m_stack->top())));
        QVERIFY(comment->isFromEvaluate());
        // The page reads the order as it opens; a tap waits for that read.
        QTRY_VERIFY(ActGate::of(comment)->isOpen());
        tap(comment->footerView()->submitBtn());
        QTRY_COMPARE(m_stack->top(), static_cast<ViewController*>(page));
        // The comment is sent as a JSON body, so the id is read from there and not from the form
        // fields.
        QCOMPARE(requests(Mall_SubmitCommentViewController::kPath)
                     .first()
                     .json.toMap()
                     .value("orderId")
                     .toString(),
                 QStringLiteral("S2"));
        QTRY_COMPARE(stateOf(page, 1), QStringLiteral("已评价"));
        // The server accepted the comment without returning any data, so the 6 was written on this
        // side. It is also what isReviewed() needs for "已评价".
        QCOMPARE(page->dataArray().at(1).toMap().value("orderStatus").toInt(), 6);
        QCOMPARE(requests(ReviewsPage::kServicePath).size(), 1);
    }

    // Beyond "totalPage" the service tab says so and asks the same page number next time.
    void servicePagesEnd() {
        m_totalPage = 1;
        // One reply within the total and two beyond it. The extra ones hold an order, S9, so the
        // test can show that such a page is not added to the list.
        m_replies[ReviewsPage::kServicePath] = {QVariantList{serviceOrder("S1", 5)},
                                                QVariantList{serviceOrder("S9", 5)},
                                                QVariantList{serviceOrder("S9", 5)}};
        ReviewsPage* page = open();
        QVERIFY(page);
        QVERIFY(load([&] { tap(page->biaozhunBtn()); }));
        // Set up only after the tab has loaded, so it records just what the pull-ups show.
        HudRecorder hud;
        QVERIFY(load([&] { page->tableView()->refreshFooter()->beginRefreshing(); }));
        QTRY_VERIFY(hud.statuses.contains(ReviewsPage::kNoMore));
        // The pull-up asked for page 2, found it past the total of 1 and went back. Otherwise the
        // next pull-up would ask for page 3.
        QCOMPARE(page->currPage(), 1);
        QCOMPARE(page->dataArray().size(), 1);
        QVERIFY(load([&] { page->tableView()->refreshFooter()->beginRefreshing(); }));
        const QList<SimRequest> asked = requests(ReviewsPage::kServicePath);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1).form.value("pageNo").toString(), QStringLiteral("2"));
        QCOMPARE(asked.at(2).form.value("pageNo").toString(), QStringLiteral("2"));
    }

    // Three pages of products, then the service tab: its page 1.
    void tabSwitchStartsAtPageOne() {
        m_replies[ReviewsPage::kProductPath] = {productOrders(10), productOrders(10, 10),
                                                productOrders(3, 20)};
        ReviewsPage* page = open();
        QVERIFY(page);
        QVERIFY(load([&] { page->tableView()->refreshFooter()->beginRefreshing(); }));
        QVERIFY(load([&] { page->tableView()->refreshFooter()->beginRefreshing(); }));
        QCOMPARE(page->currPage(), 3);
        // 10 + 10 + 3 orders, with ids 0 to 22.
        QCOMPARE(page->dataArray().size(), 23);
        QCOMPARE(requests(ReviewsPage::kProductPath).last().form.value("pageNo").toString(),
                 QStringLiteral("3"));
        // Nothing is queued for the service tab, so it gets an empty list; only the page number it
        // asks for matters here.
        QVERIFY(load([&] { tap(page->biaozhunBtn()); }));
        QCOMPARE(requests(ReviewsPage::kServicePath).first().form.value("pageNo").toString(),
                 QStringLiteral("1"));
        QVERIFY(page->biaozhunBtn()->isChecked());
        QVERIFY(!page->shangpinBtn()->isChecked());
        // The line must stand under the chosen tab. Centres are compared, so its width may differ
        // from the button's.
        QCOMPARE(page->view()->findChild<QWidget*>("lineLable")->geometry().center().x(),
                 page->biaozhunBtn()->geometry().center().x());
    }

    // 服务评价 tapped while the server is slow, then 取消: none of the product orders stays under
    // the service tab (their buttons would open nothing); the tab's pull-down then loads it.
    void tabSwitchCancelledShowsNoOldOrders() {
        m_replies[ReviewsPage::kProductPath] = {productOrders(2)};
        // The first is handled but never answered.
        m_replies[ReviewsPage::kServicePath] = {QVariantList{serviceOrder("S1", 5)},
                                                QVariantList{serviceOrder("S1", 5)}};
        ReviewsPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->tableView()->numberOfSections(), 2);
        server().setAfterHandling(server().fullPath(ReviewsPage::kServicePath), SimResponse::Mode::Silent, 0,
                                  1);
        // Not wrapped in load(), which would wait for the busy indicator to go, and that happens
        // only after the cancel below.
        tap(page->biaozhunBtn());
        // Cancelling makes sense only once the server has the request, which uses up the first
        // queued reply.
        QTRY_COMPARE(requests(ReviewsPage::kServicePath).size(), 1);
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(!page->isShangPin());
        // The records and the table are checked separately: cleared records with a table that was
        // not reloaded would leave the old rows on screen.
        QCOMPARE(page->dataArray().size(), 0);
        QCOMPARE(page->tableView()->numberOfSections(), 0);
        QVERIFY(load([&] { page->tableView()->refreshHeader()->beginRefreshing(); }));
        QTRY_COMPARE(page->tableView()->numberOfSections(), 1);
        QCOMPARE(stateOf(page, 0), QStringLiteral("待评价"));
    }

    // A load-more cancelled on its wait asks for the same page the next time.
    void cancelledLoadMoreAsksTheSamePage() {
        // The second list is taken by the request that never gets an answer, so the repeated one
        // receives an empty list. The page number must be 2 all the same.
        m_replies[ReviewsPage::kProductPath] = {productOrders(10), productOrders(10, 10)};
        ReviewsPage* page = open();
        QVERIFY(page);
        server().setAfterHandling(server().fullPath(ReviewsPage::kProductPath), SimResponse::Mode::Silent, 0,
                                  1);
        page->tableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(requests(ReviewsPage::kProductPath).size(), 2);
        QVERIFY(ProgressHUD::pressCancel());
        // The footer must have finished before the next pull, so that this starts a new load and
        // is not part of the cancelled one.
        QTRY_VERIFY(!page->tableView()->refreshFooter()->isRefreshing());
        QVERIFY(load([&] { page->tableView()->refreshFooter()->beginRefreshing(); }));
        const QList<SimRequest> asked = requests(ReviewsPage::kProductPath);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1).form.value("pageNo").toString(), QStringLiteral("2"));
        QCOMPARE(asked.at(2).form.value("pageNo").toString(), QStringLiteral("2"));
        // Only the answered request moved the page on; had the cancelled one counted as well, this
        // would be 3.
        QCOMPARE(page->currPage(), 2);
    }

    // A first load's outcomes: the text and where it shows.
    void firstLoadOutcomes_data() {
        QTest::addColumn<QVariant>("reply"); // a bare list is the "resultList"; "drop" drops
        QTest::addColumn<QString>("tip");    // the load-failure view's text
        QTest::addColumn<int>("tipTop");
        QTest::addColumn<QString>("status"); // the indicator's text
        QTest::newRow("empty") << QVariant(QVariantList()) << "亲，还没有你要的数据哦" << 44 << "";
        QTest::newRow("code 300") << QVariant(QVariantMap{{"code", 300}, {"msg", "x"}}) << "数据异常" << 44
                                  << "";
        // Success without any data: serve() passes this map on unchanged because it has a "code".
        // The text appears on the indicator and no panel shows, so this row's top position is not
        // compared.
        QTest::newRow("no data") << QVariant(QVariantMap{{"code", 200}}) << "" << 0 << "业务更新中";
        QTest::newRow("no reply") << QVariant("drop") << "网络异常，请稍后再试" << 0 << "";
    }
    void firstLoadOutcomes() {
        QFETCH(QVariant, reply);
        QFETCH(QString, tip);
        QFETCH(int, tipTop);
        QFETCH(QString, status);
        // Must exist before the page loads, since the status text may be gone again when it is
        // checked.
        HudRecorder hud;
        if (reply == QVariant("drop"))
            server().setReply(ReviewsPage::kProductPath, SimResponse::drop());
        else
            m_replies[ReviewsPage::kProductPath] = {reply};
        auto* page = new ReviewsPage;
        // The dropped reply and serve() are alternatives for the same path, so the routes are set
        // up only when the reply comes from the queue. This is also why open() is not used: it
        // calls serve() in every case and waits for the indicator to vanish.
        if (reply != QVariant("drop")) serve();
        m_stack->push(page);
        page->view();
        // Before the request has gone out the indicator may not be busy yet, so testing it alone
        // could pass too early.
        QTRY_VERIFY(!requests(ReviewsPage::kProductPath).isEmpty());
        QTRY_VERIFY(ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QTRY_COMPARE(failureTip(page), tip);
        if (!tip.isEmpty()) {
            QCOMPARE(page->loadFaildView()->y(), tipTop);
            QCOMPARE(page->loadFaildView()->width(), Screen::width());
        }
        if (!status.isEmpty()) QVERIFY(hud.statuses.contains(status));
        QCOMPARE(page->tableView()->numberOfSections(), 0);
    }

    // Code 400: the re-login alert, the list kept.
    void loginTakenOver() {
        // The first reply fills the list with two orders; the second refuses the refresh.
        m_replies[ReviewsPage::kProductPath] = {productOrders(2), QVariantMap{{"code", 400}, {"msg", "x"}}};
        ReviewsPage* page = open();
        QVERIFY(page);
        QVERIFY(load([&] { page->tableView()->refreshHeader()->beginRefreshing(); }));
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // The refresh must not empty the list before its answer is known, or the two orders would
        // be lost here.
        QCOMPARE(page->dataArray().size(), 2);
    }

    // The amount is divided by 100 and shown with two decimals: 1990 gives 19.90, and the text "5"
    // is read as a number and gives 0.05. A missing amount counts as zero instead of leaving the
    // label blank.
    void priceText_data() {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("1990") << QVariant(1990) << "￥19.90";
        QTest::newRow("text") << QVariant("5") << "￥0.05";
        QTest::newRow("missing") << QVariant() << "￥0.00";
    }
    // The goods row shows the line's "amount", in fen.
    void priceText() {
        QFETCH(QVariant, amount);
        QFETCH(QString, text);
        // The cell is filled directly, without a page or a request, so only its own formatting is
        // tested.
        LSEvaluateForProductCell cell;
        QVariantMap item{{"productName", "苹果"}};
        // For the "missing" row the key is left out altogether instead of being set to an invalid
        // value.
        if (amount.isValid()) item.insert("amount", amount);
        cell.setcontentDic(item, LSEvaluateForProductCell::kGoodsType, QStringLiteral("2026-12-01"));
        auto* price = cell.findChild<QLabel*>(QStringLiteral("priceLabel"));
        QVERIFY(price);
        QCOMPARE(price->text(), text);
    }
};

NW_TEST(MyReviewsTest)
#include "MyReviewsTest.moc"
