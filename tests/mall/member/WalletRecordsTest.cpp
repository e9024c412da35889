/*
 * Tests the wallet's record list and its pay button against a simulated server whose answers the
 * tests script. The route set in init first looks for an override of the requested page number and
 * otherwise cuts the page out of m_records by the request's "status". Both maps are filled before
 * open(), because the page asks for its first page as soon as it opens, and they can be changed
 * later since the route reads them at each request. The number of recorded requests then tells a
 * list shown from the cache from one that was loaded. QTRY waits for replies, while a plain
 * QCOMPARE states what must be true without one.
 */
#include "account/AccountFixture.h"
#include "mall/member/PVNewPaymentDetailVC.h"
#include "mall/member/PVNewPaymentVC.h"
#include "mall/member/PVNewPaymnetDetailCell.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/estate/AdvertServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;

namespace {
// The user logged in by init and expected back as "uid" in the requests.
const QString kUid = QStringLiteral("10001");

// The index goes into the event and the balance, so the records differ from each other. `type`
// only sets the field in the record; which filter returns the list depends on its key in
// m_records.
QVariantList walletRecords(int count, const QString& type) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"event", QStringLiteral("开门红包 %1").arg(i)},
                            {"price", 1.5},
                            {"type", type},
                            {"balance", 10 + i},
                            {"time", "2026-12-01 09:00:00"}};
    return list;
}

// The wallet server's answer for one page of a filter's records (null list when it has none).
QJsonObject walletPage(const QVariantList& all, qint64 pageNo) {
    // Rounds up to whole pages of ten: 23 records give 32 / 10 = 3 pages, 20 give 29 / 10 = 2, and
    // none give 9 / 10 = 0.
    const qint64 total = (all.size() + 9) / 10;
    QVariantMap result{{"pageNo", pageNo}, {"totalPage", total}};
    // Page 3 of 23 records starts at index 20 and holds the 3 that are left, as mid() stops at the
    // end of the list. With no records at all the list is a JSON null and not an empty array,
    // which is the case the empty texts are tested with.
    result.insert("result",
                  all.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(all.mid((pageNo - 1) * 10, 10)));
    // "result" appears twice: the outer one is the page with its numbers, the inner one the list
    // of records.
    return {{"code", 200}, {"result", QJsonValue::fromVariant(result)}};
}

} // namespace

// The cash wallet's records: filters and their empty texts, paging and caches, failures, the pay code.
class WalletRecordsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<AdvertServerSim>> m_advert;
    std::unique_ptr<Stack> m_stack;
    // Records per "status"; how each page answers (an override for a page number).
    QHash<QString, QVariantList> m_records;
    // The key is the page number alone, so an override applies to whichever filter asks for that
    // page.
    QHash<qint64, SimResponse> m_pageOverride;

    AdvertServerSim& server() { return m_advert->server(); }
    // Requests are counted as they arrive, including those whose connection is then dropped.
    QList<SimRequest> recordRequests() { return server().requestsTo(PVNewPaymentDetailVC::kRecordPath); }

    PVNewPaymentDetailVC* open() {
        auto* wallet = qobject_cast<PVNewPaymentDetailVC*>(
            Storyboard::instantiate("MainStoryboard", "PVNewPaymentDetailVC"));
        if (wallet) m_stack->push(wallet);
        return wallet;
    }
    QPushButton* filter(PVNewPaymentDetailVC* wallet, const char* name) {
        return button(wallet->view(), name);
    }
    // Ending the refresh first puts the footer back to idle, so the pull that follows counts as a
    // new one.
    void pullUp(PVNewPaymentDetailVC* wallet) {
        RefreshFooter* footer = wallet->tableViewOutlet()->refreshFooter();
        footer->endRefreshing();
        footer->beginRefreshing();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(1); // the busy indicator's messages stay their second
        m_advert = std::make_unique<RoleSimFixture<AdvertServerSim>>(EndpointTable::Server::Advert);
        m_stack = std::make_unique<Stack>();
        logInAs(kUid);
        // Qt Test runs all test functions and data rows on one object, so what the last one put in
        // these maps would still be there.
        m_records.clear();
        m_pageOverride.clear();
        // An override wins over the records, and a "status" without records gets the null list.
        // The lambda holds `this`, not copies of the maps, so changes made while the page is open
        // count from the next request.
        server().route("POST", server().fullPath(PVNewPaymentDetailVC::kRecordPath),
                       [this](const SimRequest& r) {
                           const qint64 pageNo = r.form.value("pageNo").toLongLong();
                           if (m_pageOverride.contains(pageNo)) return m_pageOverride.value(pageNo);
                           return SimResponse::json(
                               walletPage(m_records.value(r.form.value("status").toString()), pageNo));
                       });
    }
    void cleanup() {
        // The pages are destroyed before the server they send their requests to.
        m_stack.reset();
        m_advert.reset();
        ProgressHUD::dismiss();
    }

    // Each filter asks with its "status" and shows its own text when the server has no list.
    void filterWithoutListShowsItsText_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        const QString redPacket =
            QStringLiteral("      对不起，您还没有获得现金红包！\n\n使用手机开门，就有机会获得现金红包哦！");
        QTest::newRow("all") << "paymentAllBtnOutlet"
                             << "-1" << redPacket;
        QTest::newRow("expenses") << "paymentOutComeBtnOutlet"
                                  << "0" << QStringLiteral("    您还没有消费记录。");
        QTest::newRow("income") << "paymentIncomeBtnOutlet"
                                << "1" << redPacket;
    }
    void filterWithoutListShowsItsText() {
        // This local hides the button() helper of the same name, so the buttons are looked up
        // through filter() here.
        QFETCH(QString, button);
        QFETCH(QString, status);
        QFETCH(QString, text);
        PVNewPaymentDetailVC* wallet = open();
        QCOMPARE(wallet->title(), QStringLiteral("收支明细"));
        // Opening the page already loads "all", so its text and the enabled buttons are waited for
        // first; a tap on a button that is still disabled would do nothing.
        QTRY_VERIFY(failureTip(wallet).startsWith(QStringLiteral("      对不起")));
        QTRY_VERIFY(filter(wallet, "paymentAllBtnOutlet")->isEnabled());
        QCOMPARE(wallet->lastButton(), static_cast<QAbstractButton*>(filter(wallet, "paymentAllBtnOutlet")));
        tap(filter(wallet, qPrintable(button)));
        QCOMPARE(wallet->lastButton(), static_cast<QAbstractButton*>(filter(wallet, qPrintable(button))));
        // One request from opening and one from the tap. That holds for the "all" row too: a
        // filter that got no list has nothing to show from a cache, so tapping it asks again.
        QTRY_COMPARE(recordRequests().size(), 2);
        const SimRequest request = recordRequests().last();
        QCOMPARE(request.form.value("status").toString(), status);
        QCOMPARE(request.form.value("uid").toString(), kUid);
        QCOMPARE(request.form.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(request.form.value("pageSize").toString(), QStringLiteral("10"));
        QTRY_COMPARE(failureTip(wallet), text);
        // The view lies from 2 below the "all" button to the bottom of the page.
        QCOMPARE(wallet->loadFaildView()->y(),
                 filter(wallet, "paymentAllBtnOutlet")->geometry().bottom() + 1 + 2);
        QVERIFY(!wallet->tableViewOutlet()->numberOfRowsInSection(0));
    }

    // Pages of ten up to the last; a further pull-up asks nothing and says so. The filter buttons
    // are disabled while a request runs.
    void pagesToTheLastThenSaysNoMore() {
        m_records.insert("-1", walletRecords(23, "1"));
        // The delay of 200 ms keeps the third request running long enough to see the disabled
        // buttons and the waiting text.
        m_pageOverride.insert(3, SimResponse::json(walletPage(m_records.value("-1"), 3)).withDelay(200));
        PVNewPaymentDetailVC* wallet = open();
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 10);
        QVERIFY(wallet->hasNext());
        pullUp(wallet);
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 20);
        pullUp(wallet);
        // Buttons turning disabled show that the third request has started, so the text read next
        // belongs to it.
        QTRY_VERIFY(!filter(wallet, "paymentIncomeBtnOutlet")->isEnabled());
        QCOMPARE(hudText(), QStringLiteral("请稍后..."));
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 23);
        // No wait here: the buttons have to be usable again by the time the rows are in.
        QVERIFY(filter(wallet, "paymentIncomeBtnOutlet")->isEnabled());
        QCOMPARE(recordRequests().last().form.value("pageNo").toString(), QStringLiteral("3"));
        QVERIFY(!wallet->hasNext());
        // Page 3 was the last of 3, so the text has to be up at once and the request count below
        // stays at 3.
        pullUp(wallet);
        QCOMPARE(hudText(), QStringLiteral("暂无更多数据"));
        QCOMPARE(wallet->tableViewOutlet()->refreshFooter()->state(), RefreshComponent::State::Idle);
        QCOMPARE(recordRequests().size(), 3);
    }

    // A filter loaded before is shown from its cache at once, on the page it had reached; a pull
    // reloads page 1 and the next page after it is 2.
    void cachedFilterShownAtOnce() {
        m_records.insert("-1", walletRecords(23, "1"));
        m_records.insert("0", walletRecords(4, "0"));
        PVNewPaymentDetailVC* wallet = open();
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 10);
        pullUp(wallet);
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 20);
        tap(filter(wallet, "paymentOutComeBtnOutlet"));
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 4);
        QCOMPARE(wallet->comeTypeStr(), QStringLiteral("0"));
        // The colour's name is "#ffc000", as 0.753 of 255 is 192, or c0; the selected filter
        // carries it in its style sheet.
        QVERIFY(filter(wallet, "paymentOutComeBtnOutlet")
                    ->styleSheet()
                    .contains(QColor::fromRgbF(1, 0.753f, 0).name()));
        // Three requests so far: two pages of "all" and one of the expenses.
        const int asked = int(recordRequests().size());
        tap(filter(wallet, "paymentAllBtnOutlet"));
        // Both loaded pages are back without a wait and without a request, and the page number is
        // that of "all", not the 1 the expenses had reached.
        QCOMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 20);
        QCOMPARE(wallet->pageNum(), 2);
        QVERIFY(wallet->hasNext());
        QCOMPARE(recordRequests().size(), asked);
        // The label's position is waited for, unlike the rows, which must be there at once.
        QTRY_COMPARE(wallet->view()->findChild<QWidget*>("paymentLblOutlet")->x(), 0);

        // The reload drops the list from 20 rows to the 10 of page 1. It is the first request
        // after `asked` and the pull-up the second; a page number left at 2 by the cache would
        // make that pull-up ask for page 3.
        wallet->tableViewOutlet()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 10);
        pullUp(wallet);
        QTRY_COMPARE(recordRequests().size(), asked + 2);
        QCOMPARE(recordRequests().last().form.value("pageNo").toString(), QStringLiteral("2"));
    }

    // Opened from a page with the see-through bar look, the page sits under an opaque bar.
    void sitsUnderAnOpaqueBar() {
        // Set before opening, so that an opaque bar afterwards can only be the work of the opened
        // page.
        m_stack->nav->navigationBar()->setTranslucent(true);
        PVNewPaymentDetailVC* wallet = open();
        QVERIFY(!m_stack->nav->navigationBar()->isTranslucent());
        // In Qt bottom() is y + height - 1, so 1 is added to get the first row of pixels below the
        // bar. The view gets its place in a later layout pass, hence the wait.
        QTRY_COMPARE(wallet->view()->y(), m_stack->nav->navigationBar()->geometry().bottom() + 1);
    }

    // Amounts: "-" for an expense, "+" otherwise, "%.2f" of the value as a double: every cent of
    // large amounts too (a 32-bit float has no cents left from 131,072 yuan up).
    void recordRowShowsSignedAmount_data() {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("expense") << QVariant("0") << QVariant(5) << "-5.00";
        QTest::newRow("income") << QVariant("1") << QVariant(5) << "+5.00";
        QTest::newRow("other type") << QVariant("2") << QVariant("5") << "+5.00";
        // An invalid variant stands for a record that has no "type" key at all.
        QTest::newRow("no type") << QVariant() << QVariant(5) << "+5.00";
        QTest::newRow("float rounding") << QVariant("0") << QVariant(1.115) << "-1.12";
        // A single-precision reading has no room for the fen past 131,072 yuan (131072.02).
        QTest::newRow("past 131072 yuan") << QVariant("1") << QVariant(131072.01) << "+131072.01";
        // The amount may come as a number or as text, and both have to give the same format.
        QTest::newRow("yuan as text") << QVariant("0") << QVariant("99999.99") << "-99999.99";
        QTest::newRow("cents") << QVariant("0") << QVariant(1.12) << "-1.12";
        QTest::newRow("millions with cents") << QVariant("0") << QVariant("1234567.89") << "-1234567.89";
        QTest::newRow("just under a hundred million")
            << QVariant("1") << QVariant(99999999.99) << "+99999999.99";
        // A null price counts as zero and keeps the sign of its type.
        QTest::newRow("null price") << QVariant("1") << QVariant::fromValue(nullptr) << "+0.00";
    }
    void recordRowShowsSignedAmount() {
        QFETCH(QVariant, type);
        QFETCH(QVariant, price);
        QFETCH(QString, amount);
        QVariantMap record{
            {"event", "开门红包"}, {"price", price}, {"balance", 128.5}, {"time", "2026-12-01 09:00"}};
        // The key is left out instead of being set to an empty value, so the cell is tested with a
        // field that is really absent.
        if (type.isValid()) record.insert("type", type);
        // The cell is filled directly, with no page or server involved.
        PVNewPaymnetDetailCell cell;
        cell.setRecord(record);
        QCOMPARE(cell.paymentMoneyLblOutlet()->text(), amount);
        QCOMPARE(cell.paymentYuELblOuglet()->text(), QStringLiteral("余额：128.50"));
        QCOMPARE(cell.paymentMsgLblOutlet()->text(), QStringLiteral("开门红包"));
        // The colour is the same in all rows: an expense differs from an income by its sign only.
        QCOMPARE(cell.paymentMoneyLblOutlet()->palette().color(QPalette::WindowText),
                 QColor::fromRgbF(1, 0.753f, 0));
    }

    // Failures of page 1 cover the list; failures of a later page only say so and step back.
    void failuresShowTheirText_data() {
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<SimResponse>("reply");
        QTest::addColumn<QString>("tip");   // on the load-failure view
        // Compared for page 2 only; the rows for page 1 leave it empty.
        QTest::addColumn<QString>("shown"); // by the busy indicator
        const SimResponse other = SimResponse::json(QJsonObject{{"code", 500}, {"ErrorInfo", "服务异常"}});
        const SimResponse refused = SimResponse::json(QJsonObject{{"code", 300}, {"ErrorInfo", "没有了"}});
        QTest::newRow("page 1 dropped") << 1 << SimResponse::drop() << "网络异常，请稍后再试"
                                        << "";
        QTest::newRow("page 1 other code") << 1 << other << "数据异常"
                                           << "";
        QTest::newRow("page 2 dropped") << 2 << SimResponse::drop() << ""
                                        << "获取失败";
        QTest::newRow("page 2 code 300") << 2 << refused << ""
                                         << "暂无更多数据";
        QTest::newRow("page 2 other code") << 2 << other << ""
                                           << "获取失败";
    }
    void failuresShowTheirText() {
        QFETCH(int, pageNo);
        QFETCH(SimResponse, reply);
        QFETCH(QString, tip);
        QFETCH(QString, shown);
        // 15 records make two pages, (15 + 9) / 10 = 2, so there is a second page to fail while
        // the first loads as usual.
        m_records.insert("-1", walletRecords(15, "1"));
        m_pageOverride.insert(pageNo, reply);
        // ignoreMessage() fails a test whose message never comes, so it is set only for replies
        // that carry an "ErrorInfo"; a dropped connection has no body to log. It has to be in
        // place before the page opens, as the first reply may already log it.
        if (reply.body.contains("ErrorInfo"))
            QTest::ignoreMessage(QtInfoMsg,
                                 QRegularExpression(QStringLiteral("^ErrorInfo: (服务异常|没有了)$")));
        PVNewPaymentDetailVC* wallet = open();
        if (pageNo == 2) {
            QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 10);
            pullUp(wallet);
            QTRY_COMPARE(hudText(), shown);
            // The page number goes back from 2 to 1, so the next pull-up asks for page 2 again and
            // no records are skipped. The 10 rows already loaded stay.
            QCOMPARE(wallet->pageNum(), 1);
            QCOMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 10);
        }
        // For page 2 the expected tip is empty: the failure must not cover the rows that are
        // there.
        QTRY_COMPARE(failureTip(wallet), tip);
        QVERIFY(filter(wallet, "paymentAllBtnOutlet")->isEnabled());
        // An idle footer can be pulled again after the failure.
        QCOMPARE(wallet->tableViewOutlet()->refreshFooter()->state(), RefreshComponent::State::Idle);
    }

    // "重新加载" loads page 1 of the current filter again.
    void reloadLoadsPageOneAgain() {
        m_records.insert("1", walletRecords(3, "1"));
        // The override hits page 1 of any filter, so the "all" list loaded on opening fails as
        // well.
        m_pageOverride.insert(1, SimResponse::drop());
        PVNewPaymentDetailVC* wallet = open();
        QTRY_COMPARE(failureTip(wallet), QStringLiteral("网络异常，请稍后再试"));
        m_pageOverride.clear();
        // Income was never loaded, so its first load fails too; then "重新加载" brings its rows.
        m_pageOverride.insert(1, SimResponse::drop());
        tap(filter(wallet, "paymentIncomeBtnOutlet"));
        // The second request is waited for before the tip, because both failures show the same
        // text and the old one would satisfy the next check at once.
        QTRY_COMPARE(recordRequests().size(), 2);
        QTRY_COMPARE(failureTip(wallet), QStringLiteral("网络异常，请稍后再试"));
        // The override has to go before the tap, so that the reload is answered from the three
        // income records.
        m_pageOverride.clear();
        QPushButton* reload = wallet->loadFaildView()->reloadBtn();
        QCOMPARE(reload->text(), QStringLiteral("重新加载"));
        tap(reload);
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 3);
        // "1" shows that the reload kept the income filter and did not return to the "all" the
        // page opened with.
        QCOMPARE(recordRequests().last().form.value("status").toString(), QStringLiteral("1"));
        QCOMPARE(recordRequests().last().form.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(failureTip(wallet), QString());
    }

    // "我要付款": the button waits for the reply, then the pay-code page opens with its result; a
    // failure says so and the page stays.
    void payButtonOpensThePayCode_data() {
        // An empty `shown` marks the row that succeeds; the others name the text of their failure.
        QTest::addColumn<SimResponse>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code")
            << SimResponse::json(QJsonObject{{"code", 200}, {"result", QJsonObject{{"pwd", "123456789012"}}}})
                   .withDelay(200)
            << "";
        // The server's own "msg" is not what the user sees for this code; the page shows its fixed
        // text.
        QTest::newRow("other code") << SimResponse::json(QJsonObject{{"code", 300}, {"msg", "x"}})
                                    << "获取失败";
        QTest::newRow("dropped") << SimResponse::drop() << "网络异常，请稍后再试";
    }
    void payButtonOpensThePayCode() {
        QFETCH(SimResponse, reply);
        QFETCH(QString, shown);
        // The pay code has a path of its own, so this reply does not disturb the record route set
        // in init.
        server().setReply(PVNewPaymentDetailVC::kPayCodePath, reply);
        m_records.insert("-1", walletRecords(2, "1"));
        PVNewPaymentDetailVC* wallet = open();
        QTRY_COMPARE(wallet->tableViewOutlet()->numberOfRowsInSection(0), 2);
        QPushButton* pay = wallet->paymentBtn();
        QCOMPARE(pay->text(), QStringLiteral("我要付款"));
        QCOMPARE(pay->size(), QSize(65, 25));
        tap(pay);
        // Checked right after the tap, before a reply can be handled, so a second tap cannot send
        // another request meanwhile.
        QVERIFY(!pay->isEnabled());
        QTRY_VERIFY(pay->isEnabled());
        QCOMPARE(server().requestsTo(PVNewPaymentDetailVC::kPayCodePath).first().form.value("uid").toString(),
                 kUid);
        // The page is pushed once the reply is in, so it is waited for. Its label shows the 12
        // digits of "pwd" in groups of four.
        if (shown.isEmpty()) {
            QTRY_VERIFY(qobject_cast<PVNewPaymentVC*>(m_stack->top()));
            auto* code = static_cast<PVNewPaymentVC*>(m_stack->top());
            QCOMPARE(code->dataDic().value("pwd").toString(), QStringLiteral("123456789012"));
            QCOMPARE(code->barcodeLblOutlet()->text(), QStringLiteral("付款码：1234   5678   9012"));
        } else {
            // Read without a wait: the text has to be up by the time the button is enabled again,
            // and at timer rate 1 it stays long enough to be read.
            QCOMPARE(hudText(), shown);
            QCOMPARE(m_stack->top(), static_cast<ViewController*>(wallet));
        }
    }
};

NW_TEST(WalletRecordsTest)
#include "WalletRecordsTest.moc"
