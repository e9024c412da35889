#include "account/HudRecorder.h"
#include "mall/member/LSEvaluateController.h"
#include "mall/member/LSEvaluateDetailCell.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/member/Mall_MyEvaluateViewController.h"
#include "mall/member/Mall_SubmitCommentFooterView.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "mall/order/DemoDrawer.h"
#include "platform/foundation/Timer.h"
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
        demo.start();
        if (QTest::currentTestFailed()) return;
        Stack& stack = *demo.stack;
        demo.open(1, 2);
        if (QTest::currentTestFailed()) return;
        ReviewsPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<ReviewsPage*>(stack.top())));

        // Product orders received, refunded or reviewed: two pages.
        QTRY_COMPARE(page->dataArray().size(), 10);
        QTRY_VERIFY(settled());
        page->tableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(page->dataArray().size(), 12);
        QTRY_VERIFY(settled());

        // The order with two items, one reviewed: the other is reviewed in the writer.
        const QString orderId = QStringLiteral("2026111401201");
        int section = sectionOf(page, "orderId", orderId);
        QVERIFY(section >= 0);
        QCOMPARE(stateOf(page, section), QStringLiteral("待评价"));
        tap(stateRow(page, section)->findChild<QPushButton*>("evaluateBtn"));
        LSEvaluateDetailControllor* writer = nullptr;
        QTRY_VERIFY((writer = qobject_cast<LSEvaluateDetailControllor*>(stack.top())));
        QTRY_VERIFY(writer->tableView()->cellForRowAtIndexPath({0, 1}));
        writer->changeSelectedIndex({0, 1});
        auto* cell = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 1}));
        QTRY_VERIFY(cell->textfeild()->isVisible());
        cell->textfeild()->setFocus();
        cell->textfeild()->insertPlainText(QStringLiteral("牛奶很新鲜"));
        // The first send is stored but its answer is lost; the second gets "该商品已评价", which
        // means done.
        SimHttpServer* mall = demo.sandbox.server(EndpointTable::Server::MallApi);
        const QString addPath =
            static_cast<EnvelopeServerSim*>(mall)->fullPath(LSEvaluateDetailControllor::kPath);
        mall->setAfterHandling(addPath, SimResponse::Mode::Drop, 0, 1);
        HudRecorder hud;
        tap(cell->evaluateBtn());
        QTRY_COMPARE(hud.find(LSEvaluateDetailControllor::kNetworkTip).kind, ProgressHUD::Kind::Error);
        QVERIFY(writer->dataArr().at(1).toMap().value("productAppraisalStatus").toString() !=
                QStringLiteral("Y"));
        QTRY_VERIFY(settled());
        QCOMPARE(mall->requests(addPath).size(), 1);
        if (!cell->textfeild()->isVisible()) writer->changeSelectedIndex({0, 1});
        cell = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 1}));
        QTRY_VERIFY(cell->textfeild()->isVisible());
        QCOMPARE(cell->textfeild()->toPlainText(), QStringLiteral("牛奶很新鲜"));
        tap(cell->evaluateBtn());
        QTRY_COMPARE(mall->requests(addPath).size(), 2);
        QTRY_COMPARE(writer->dataArr().at(1).toMap().value("productAppraisalStatus").toString(),
                     QStringLiteral("Y"));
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
        QTRY_COMPARE(page->dataArray().size(), 2);
        section = sectionOf(page, "orderCode", QStringLiteral("FW202611213113"));
        QVERIFY(section >= 0);
        QCOMPARE(stateOf(page, section), QStringLiteral("待评价"));
        QCOMPARE(stateOf(page, sectionOf(page, "orderCode", QStringLiteral("FW202611214114"))),
                 QStringLiteral("已评价"));
        tap(stateRow(page, section)->findChild<QPushButton*>("evaluateBtn"));
        Mall_SubmitCommentViewController* comment = nullptr;
        QTRY_VERIFY((comment = qobject_cast<Mall_SubmitCommentViewController*>(stack.top())));
        tap(comment->footerView()->starBtns().at(3));
        comment->footerView()->contentTextView()->insertPlainText(QStringLiteral("准时，干净"));
        tap(comment->footerView()->submitBtn());
        QTRY_COMPARE(stack.top(), static_cast<ViewController*>(page));
        QTRY_COMPARE(stateOf(page, section), QStringLiteral("已评价"));
        page->tableView()->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(settled());
        QTRY_COMPARE(page->dataArray().size(), 2);
        section = sectionOf(page, "orderCode", QStringLiteral("FW202611213113"));
        QCOMPARE(page->dataArray().at(section).toMap().value("orderStatus").toInt(), 6);
        QCOMPARE(stateOf(page, section), QStringLiteral("已评价"));
    }
};

NW_TEST(ReviewsDemoMallTest)
#include "ReviewsDemoMallTest.moc"
