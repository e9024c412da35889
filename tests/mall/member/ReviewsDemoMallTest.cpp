#include "account/HudRecorder.h"
#include "mall/MallRequestsSettled.h"
#include "mall/member/LSEvaluateController.h"
#include "mall/member/LSEvaluateDetailCell.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/member/Mall_MyEvaluateViewController.h"
#include "mall/member/Mall_SubmitCommentFooterView.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "mall/order/DemoDrawer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "sim/http/EnvelopeServerSim.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace OrderTest;

namespace {
using ReviewsPage = Mall_MyEvaluateViewController;

int sectionOf(ReviewsPage* page, const char* key, const QString& id) {
    for (int i = 0; i < page->dataArray().size(); ++i)
        if (page->dataArray().at(i).toMap().value(QLatin1String(key)).toString() == id) return i;
    return -1;
}

TableViewCell* stateRow(ReviewsPage* page, int section) {
    const int last = page->tableView()->numberOfRowsInSection(section) - 1;
    page->tableView()->scrollToRowAtIndexPath({section, last}, TableView::ScrollPosition::Middle, false);
    return page->tableView()->cellForRowAtIndexPath({section, last});
}

QString stateOf(ReviewsPage* page, int section) {
    TableViewCell* row = stateRow(page, section);
    return row ? row->findChild<QLabel*>("stateLabel")->text() : QString();
}

bool settled() {
    return ProgressHUD::kind() != ProgressHUD::Kind::Busy;
}

// demo's 我的评价, opened from the drawer of the sandbox's village tab, its first page of product
// orders in; nullptr (the test failed) when it does not come.
ReviewsPage* openMyReviews(OrderTest::DemoDrawer& demo) {
    demo.start();
    if (QTest::currentTestFailed()) return nullptr;
    demo.open(1, 2);
    if (QTest::currentTestFailed()) return nullptr;
    const auto page = [&demo] { return qobject_cast<ReviewsPage*>(demo.stack->top()); };
    if (!QTest::qWaitFor([&] { return page() && page()->dataArray().size() == 10 && settled(); }))
        QTest::qFail("我的评价 did not load", __FILE__, __LINE__);
    return page();
}

// The writer of the order waiting for its review, opened by its "发表评价" with its rows in;
// nullptr (the test failed) when it does not come.
LSEvaluateDetailControllor* openWriter(OrderTest::DemoDrawer& demo, ReviewsPage* page,
                                       const QString& orderId) {
    const int section = sectionOf(page, "orderId", orderId);
    if (section < 0 || stateOf(page, section) != QStringLiteral("待评价")) {
        QTest::qFail("the order waits for no review", __FILE__, __LINE__);
        return nullptr;
    }
    tap(stateRow(page, section)->findChild<QPushButton*>("evaluateBtn"));
    const auto writer = [&demo] { return qobject_cast<LSEvaluateDetailControllor*>(demo.stack->top()); };
    if (!QTest::qWaitFor([&] { return writer() && writer()->tableView()->cellForRowAtIndexPath({0, 1}); }))
        QTest::qFail("the writer did not come", __FILE__, __LINE__);
    return writer();
}
} // namespace

// demo in the sandbox, from the drawer's 我的评价: reviews a product order item by item and
// comments a finished service order; the demo mall remembers both.
class ReviewsDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoReviewsAndComments() {
        DemoDrawer demo;
        // Product orders received, refunded or reviewed: two pages.
        ReviewsPage* page = openMyReviews(demo);
        if (!page) return;
        Stack& stack = *demo.stack;
        page->tableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(page->dataArray().size(), 12);
        QTRY_VERIFY(settled());

        // The order with two items, one reviewed: the other is reviewed in the writer.
        const QString orderId = QStringLiteral("2026111401201");
        int section = sectionOf(page, "orderId", orderId);
        LSEvaluateDetailControllor* writer = openWriter(demo, page, orderId);
        if (!writer) return;
        writer->changeSelectedIndex({0, 1});
        auto* cell = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 1}));
        QTRY_VERIFY(cell->textfeild()->isVisible());
        cell->textfeild()->setFocus();
        cell->textfeild()->insertPlainText(QStringLiteral("牛奶很新鲜"));
        // The send is stored but its answer is lost: the failure shows, then the writer reads the
        // order's items again and shows the item reviewed, with nothing sent twice.
        SimHttpServer* mall = demo.sandbox.server(EndpointTable::Server::MallApi);
        const QString addPath =
            static_cast<EnvelopeServerSim*>(mall)->fullPath(LSEvaluateDetailControllor::kPath);
        mall->setAfterHandling(addPath, SimResponse::Mode::Drop, 0, 1);
        HudRecorder hud;
        tap(cell->evaluateBtn());
        QTRY_COMPARE(hud.find(LSEvaluateDetailControllor::kNetworkTip).kind, ProgressHUD::Kind::Error);
        QTRY_COMPARE(writer->dataArr().at(1).toMap().value("productAppraisalStatus").toString(),
                     QStringLiteral("Y"));
        QTRY_VERIFY(settled());
        QCOMPARE(mall->requests(addPath).size(), 1);
        QVERIFY(!hud.statuses.contains(LSEvaluateDetailControllor::kDone));
        stack.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(stack.top(), static_cast<ViewController*>(page));
        QTRY_COMPARE(stateOf(page, section), QStringLiteral("已评价"));

        // The mall keeps it: a fresh load shows it reviewed, and the product lists the review.
        page->tableView()->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(settled());
        QTRY_COMPARE(page->dataArray().size(), 10);
        section = sectionOf(page, "orderId", orderId);
        QVERIFY(section >= 0);
        QCOMPARE(stateOf(page, section), QStringLiteral("已评价"));
        QCOMPARE(page->dataArray().at(section).toMap().value("appStatus").toString(), QStringLiteral("C"));
        const QString productId = page->dataArray()
                                      .at(section)
                                      .toMap()
                                      .value("arrAPPProductOrderItem")
                                      .toList()
                                      .at(1)
                                      .toMap()
                                      .value("productId")
                                      .toString();
        auto* reviews = LSEvaluateController::initWithProductID(productId);
        stack.push(reviews);
        QTRY_VERIFY(!reviews->rows(1).isEmpty());
        QTRY_VERIFY(settled());
        QCOMPARE(reviews->rows(1).first().toMap().value("description").toString(),
                 QStringLiteral("牛奶很新鲜"));
        stack.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(stack.top(), static_cast<ViewController*>(page));

        // The service tab: the finished order waiting for its comment gets one.
        tap(page->biaozhunBtn());
        QTRY_VERIFY(settled());
        QTRY_COMPARE(page->dataArray().size(), 5);
        section = sectionOf(page, "orderCode", QStringLiteral("FW202611213113"));
        QVERIFY(section >= 0);
        QCOMPARE(stateOf(page, section), QStringLiteral("待评价"));
        QCOMPARE(stateOf(page, sectionOf(page, "orderCode", QStringLiteral("FW202611214114"))),
                 QStringLiteral("已评价"));
        tap(stateRow(page, section)->findChild<QPushButton*>("evaluateBtn"));
        Mall_SubmitCommentViewController* comment = nullptr;
        QTRY_VERIFY((comment = qobject_cast<Mall_SubmitCommentViewController*>(stack.top())));
        // The page reads the order as it opens; a tap waits for that read.
        QTRY_VERIFY(ActGate::of(comment)->isOpen());
        tap(comment->footerView()->starBtns().at(3));
        comment->footerView()->contentTextView()->insertPlainText(QStringLiteral("准时，干净"));
        tap(comment->footerView()->submitBtn());
        QTRY_COMPARE(stack.top(), static_cast<ViewController*>(page));
        QTRY_COMPARE(stateOf(page, section), QStringLiteral("已评价"));
        page->tableView()->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(settled());
        QTRY_COMPARE(page->dataArray().size(), 5);
        section = sectionOf(page, "orderCode", QStringLiteral("FW202611213113"));
        QCOMPARE(page->dataArray().at(section).toMap().value("orderStatus").toInt(), 6);
        QCOMPARE(stateOf(page, section), QStringLiteral("已评价"));
    }

    // A quick double tap on a product's "发表评论" opens its row and does nothing more: the first
    // tap makes the button "确定发布" under the finger, and the second must not publish a review
    // nobody wrote (a review cannot be taken back).
    void aDoubleTapOnWriteOpensTheRowOnly_data() {
        QTest::addColumn<int>("gapMs");
        QTest::newRow("40 ms") << 40;
        QTest::newRow("80 ms") << 80;
        QTest::newRow("200 ms") << 200;
    }
    void aDoubleTapOnWriteOpensTheRowOnly() {
        QFETCH(int, gapMs);
        DemoDrawer demo;
        ReviewsPage* page = openMyReviews(demo);
        if (!page) return;
        LSEvaluateDetailControllor* writer = openWriter(demo, page, QStringLiteral("2026111401201"));
        if (!writer) return;
        Stack& stack = *demo.stack;
        auto* cell = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(TestSupport::waitUntilStill(cell));
        QCOMPARE(cell->evaluateBtn()->text(), QStringLiteral("发表评论"));

        const QPoint at = cell->evaluateBtn()->mapTo(stack.window, cell->evaluateBtn()->rect().center());
        TestSupport::quickTaps(stack.window->windowHandle(), {at, at}, gapMs);
        cell = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(cell->textfeild()->isVisible());
        QCOMPARE(cell->evaluateBtn()->text(), QStringLiteral("确定发布"));
        SimHttpServer* mall = demo.sandbox.server(EndpointTable::Server::MallApi);
        QVERIFY(mallRequestsSettled());
        QCOMPARE(
            mall->requests(static_cast<EnvelopeServerSim*>(mall)->fullPath(LSEvaluateDetailControllor::kPath))
                .size(),
            0);
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(writer->dataArr().at(1).toMap().value("productAppraisalStatus").toString() !=
                QStringLiteral("Y"));
    }
};

NW_TEST(ReviewsDemoMallTest)
#include "ReviewsDemoMallTest.moc"
