/*
 * Runs the operation record list against a simulated base server on loopback and checks its
 * paging, its failure views and the text and icon of its rows. init() starts the server and points
 * the endpoint table at it, so a page pushed by showPage() sends its request there. A test sets
 * the server's reply first, shows the page, then waits for rows, requests or the end of the busy
 * indicator. The server's request log, read through requests() and pageNoOf(), shows which page
 * number each load asked for.
 */
#include "smarthome/pages/PVNewSHHandleMsgVC.h"
#include "SmartHomePageFixture.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayRecords.h"
#include "ui/Finger.h"

#include <QPushButton>

using namespace SmartHomePageTest;

namespace {
const QString kRecordsPath = DemoGatewayRecords::kPath;

// Device name, room and time are fixed, so the texts expected in the rows can be constants; the
// arguments are the fields that decide a row's title, action and icon.
QVariantMap handleRecord(const QString& type, int handleType, const QString& referencedId,
                         const QString& deviceType = "2", const QString& picId = "1") {
    return {{"handleType", handleType},      {"type", type},
            {"deviceName", "吸顶灯"},        {"roomName", "客厅"},
            {"time", "2026-12-01 08:00:00"}, {"deviceType", deviceType},
            {"referencedId", referencedId},  {"picId", picId}};
}

// Page 1 of 1: the envelope tells the list that nothing follows these records.
QVariantMap onePage(const QVariantList& records) {
    return {{"pageNo", 1}, {"totalPage", 1}, {"result", records}};
}
} // namespace

// The operation records against the smart-home branch of a base server on loopback: paging,
// refresh and load-more, every kind of failure, and the rows.
class PVNewSHHandleMsgVCTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    std::unique_ptr<BaseServerSim> server;

    // Returns without waiting, as some tests look at the page while its first request is still
    // open.
    PVNewSHHandleMsgVC* showPage() {
        auto* page = new PVNewSHHandleMsgVC;
        f->nav->pushViewController(page, false);
        return page;
    }
    // Counts requests for the records path alone, so other traffic to the server does not shift
    // the indexes.
    QList<SimRequest> requests() const { return server->requests(kRecordsPath); }
    // The index is zero-based in order of arrival. value() yields an empty request when there are
    // fewer, so a missing request shows up as an empty page number instead of a crash.
    QString pageNoOf(int request) const { return requests().value(request).form.value("pageNo").toString(); }
    // "(none)" stands for a missing cell or label and so stays distinct from an empty text, which
    // the row with an unknown action expects.
    static QString tagged(PVNewSHHandleMsgVC* page, int row, int tag) {
        TableViewCell* cell = page->tableViewOutlet()->cellForRowAtIndexPath({0, row});
        auto* label = cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag)) : nullptr;
        return label ? label->text() : QStringLiteral("(none)");
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<Fixture>();
        server = std::make_unique<BaseServerSim>();
        // Listening comes first because the next line needs the port. If it fails, Qt Test does
        // not run the test function.
        QVERIFY(server->listen());
        EndpointTable::setServer(EndpointTable::Server::Base, QStringLiteral("127.0.0.1"), server->port());
    }
    void cleanup() {
        // The fixture with its pages goes first, so no page outlives the server it talks to.
        f.reset();
        server.reset();
        // rowHeights() changes the screen profile, which is global state the next test would
        // otherwise inherit.
        Screen::reset();
    }

    // The demo house's 23 records: 10, then 20, then 23; a further load-more only says so. A pull
    // then shows page 1 alone, and the next load-more asks for page 2.
    void pagesThroughTheDemoRecords() {
        const auto gateways = DemoGateway::load(DemoEstate::kResourcePath);
        QVERIFY(gateways && !gateways->isEmpty());
        DemoGatewayRecords records(*gateways, *gateways);
        records.serve(server.get());
        const QString house = QString::number(gateways->first().houseId());
        // The chosen house has to be stored before the page is shown: its first request carries it
        // as houseId.
        UserDefaults::standardUserDefaults()->setObject(house, UserDefaultsKeys::ChooseRoomID);

        PVNewSHHandleMsgVC* page = showPage();
        QTRY_COMPARE(page->userHanlerMsgArr().size(), 10);
        QCOMPARE(page->title(), QStringLiteral("操作记录"));
        // The form's values arrive as strings, so page number and size are compared as text.
        QCOMPARE(requests().first().form,
                 (QVariantMap{{"houseId", house}, {"pageNo", "1"}, {"pageSize", "10"}}));
        QCOMPARE(page->tableViewOutlet()->numberOfRowsInSection(0), 10);
        // Each load-more appends a page: 10 + 10 = 20, then the last 3 of the 23 records.
        for (int expected : {20, 23}) {
            page->tableViewOutlet()->refreshFooter()->beginRefreshing();
            QTRY_COMPARE(page->userHanlerMsgArr().size(), expected);
            // The next load-more starts only after the footer has finished this one.
            QTRY_VERIFY(!page->tableViewOutlet()->refreshFooter()->isRefreshing());
        }
        // Request indexes start at 0, so index 2 is the third request, for page 3.
        QCOMPARE(pageNoOf(2), QStringLiteral("3"));
        QVERIFY(!PVNewSHHandleMsgVC::hasMoreRecords());
        page->tableViewOutlet()->refreshFooter()->beginRefreshing();
        QTRY_VERIFY(f->hud.statuses.contains(PVNewSHHandleMsgVC::kNoMore));
        // The load-more past the end shows its message without asking the server: there are still
        // three requests.
        QCOMPARE(requests().size(), 3);

        page->tableViewOutlet()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(requests().size(), 4);
        // The pull replaces the 23 rows by the first 10 instead of appending to them.
        QTRY_COMPARE(page->userHanlerMsgArr().size(), 10);
        QCOMPARE(pageNoOf(3), QStringLiteral("1"));
        page->tableViewOutlet()->refreshFooter()->beginRefreshing();
        // A fifth request shows that the pull also undid the "no more" state; page 2 in it shows
        // that the page count started over.
        QTRY_COMPARE(requests().size(), 5);
        QCOMPARE(pageNoOf(4), QStringLiteral("2"));
        QTRY_COMPARE(page->userHanlerMsgArr().size(), 20);
    }

    // The load-more strip is for a list with records: during the first load (the busy indicator
    // up) it is not there above the empty list; with the records it is.
    void noLoadMoreAboveTheFirstLoad() {
        // The server takes the request but does not answer, which holds the page in its first
        // load.
        server->setSilent(true);
        PVNewSHHandleMsgVC* page = showPage();
        QTRY_COMPARE(requests().size(), 1);
        QTRY_COMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        RefreshFooter* footer = page->tableViewOutlet()->refreshFooter();
        QVERIFY(footer);
        QVERIFY(!footer->isVisible());
        // The hidden strip reserves no room at the bottom of the list either.
        QCOMPARE(page->tableViewOutlet()->contentInset().bottom(), 0.0);

        server->setSilent(false);
        server->setPayload(kRecordsPath, onePage({handleRecord("3", 15, "11")}));
        // The silenced request stays unanswered, so a pull sends a new one, which now gets a
        // record.
        page->tableViewOutlet()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(page->userHanlerMsgArr().size(), 1);
        QTRY_VERIFY(footer->isVisible());
    }

    // Every way a load can go wrong: what the resident sees, and the busy indicator closed.
    void failures_data() {
        // The reply column is a key that failures() turns into a server setting. With 300 and 400
        // the message is also the text the server sends; the text for a dropped connection is the
        // page's own.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tip");     // the load-failure view's tip, "" when hidden
        QTest::addColumn<QString>("message"); // the status shown, "" for none
        QTest::newRow("300") << "300" << PVNewSHHandleMsgVC::kNoRecordTip << "暂无操作记录";
        // A 400 shows the server's message but no load-failure view, unlike a 300.
        QTest::newRow("400") << "400"
                             << ""
                             << "您的账号已在其他地方登录";
        QTest::newRow("dropped") << "drop" << PVNewSHHandleMsgVC::kNetworkTip << "网络异常，请稍后再试";
        QTest::newRow("no record") << "empty" << PVNewSHHandleMsgVC::kNoRecordTip << "";
        QTest::newRow("late") << "late"
                              << ""
                              << "";
    }
    void failures() {
        QFETCH(QString, reply);
        QFETCH(QString, tip);
        QFETCH(QString, message);
        if (reply == "300") server->setMessage(kRecordsPath, 300, message);
        if (reply == "400") server->setMessage(kRecordsPath, 400, message);
        if (reply == "drop") server->setReply(kRecordsPath, SimResponse::drop());
        if (reply == "empty") server->setPayload(kRecordsPath, onePage({}));
        // The answer is a good one, held back 300 ms so that the busy indicator can be seen before
        // it closes.
        if (reply == "late")
            server->setReply(kRecordsPath, SimResponse::json(server->successEnvelope(
                                                                 onePage({handleRecord("3", 15, "11")})))
                                               .withDelay(300));
        PVNewSHHandleMsgVC* page = showPage();
        QVERIFY(server->waitForRequests(1));
        if (reply == "late") QVERIFY(ProgressHUD::isVisible());
        // A status text counts as visible too, so this waits until it has gone. The message is
        // therefore looked up in the recorded statuses afterwards, not on the screen.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        if (!message.isEmpty()) QVERIFY(f->hud.statuses.contains(message));
        if (reply == "drop") QCOMPARE(f->hud.find(message).kind, ProgressHUD::Kind::Error);
        // The view may be null when no load has failed, which counts as not shown.
        LoadFailView* failure = page->loadFaildView();
        const bool shown = failure && failure->isVisible();
        QCOMPARE(shown, !tip.isEmpty());
        if (shown) {
            QCOMPARE(failure->loadFailTipLabel()->text(), tip);
            QCOMPARE(failure->reloadBtn()->text(), QStringLiteral("重新加载"));
            QVERIFY(failure->reloadBtn()->isVisible());
            QCOMPARE(failure->geometry(), QRect(0, 0, Screen::width(), Screen::height()));
        }
        // Only the late answer brings a record; each failure leaves the list empty.
        QCOMPARE(page->userHanlerMsgArr().size(), reply == "late" ? 1 : 0);
    }

    // The reload button asks for the last page requested again.
    void reloadAsksAgain() {
        server->setReply(kRecordsPath, SimResponse::drop());
        PVNewSHHandleMsgVC* page = showPage();
        QTRY_VERIFY(page->loadFaildView() && page->loadFaildView()->isVisible());
        // The error's text covers the window for 1 s.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        server->setPayload(kRecordsPath, onePage({handleRecord("3", 15, "11")}));
        // The number of requests so far is the index of the one the tap is about to cause.
        const int before = int(requests().size());
        Finger::tap(page->loadFaildView()->reloadBtn());
        QTRY_COMPARE(page->userHanlerMsgArr().size(), 1);
        QCOMPARE(pageNoOf(before), QStringLiteral("1"));
        QVERIFY(!page->loadFaildView()->isVisible());
    }

    // Room actions put 房间 before the name, device actions read "room中的device", and house-wide ones
    // use the action's own name as title.
    void rows_data() {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("icon");
        QTest::newRow("a room deleted") << handleRecord("0", 33, "5", "0", "2") << "房间吸顶灯"
                                        << "删除房间"
                                        << "SH_Class_HandleRoom2.png";
        QTest::newRow("a switch") << handleRecord("3", 15, "11") << "客厅中的吸顶灯"
                                  << "设备打开"
                                  << "SH_Dev_Switch_d_1_on.png";
        QTest::newRow("arm all") << handleRecord("34", 11, "255") << "一键布防"
                                 << "一键布防"
                                 << "SH_allOpenOrAllClose2.png";
        // The picId is "1" here as in the row above, yet the icon ends in 1 and not 2: the number
        // in the file name does not come from picId alone.
        QTest::newRow("all off, its own icon") << handleRecord("37", 42, "258", "0", "1") << "全关"
                                               << "全关"
                                               << "SH_allOpenOrAllClose1.png";
        // An action code without a text leaves the action label empty, while title and icon are
        // still formed.
        QTest::newRow("an unknown action") << handleRecord("3", 20, "11") << "客厅中的吸顶灯"
                                           << ""
                                           << "SH_Dev_Switch_d_1_on.png";
    }
    void rows() {
        QFETCH(QVariantMap, record);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(QString, icon);
        server->setPayload(kRecordsPath, onePage({record}));
        PVNewSHHandleMsgVC* page = showPage();
        QTRY_COMPARE(page->userHanlerMsgArr().size(), 1);
        QCOMPARE(tagged(page, 0, PVNewSHHandleMsgVC::kTitleTag), title);
        QCOMPARE(tagged(page, 0, PVNewSHHandleMsgVC::kActionTag), action);
        QCOMPARE(tagged(page, 0, PVNewSHHandleMsgVC::kTimeTag),
                 QStringLiteral("操作时间:2026-12-01 08:00:00"));
        QCOMPARE(PVNewSHHandleMsgVC::iconNameFor(record), icon);
    }

    // The height grows with the screen's width: 50 x 414 / 375 = 55.2.
    void rowHeights_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("height");
        QTest::newRow("375") << Screen::kProfile375x667 << 50.0;
        QTest::newRow("414") << Screen::kProfile414x736 << 55.2;
    }
    void rowHeights() {
        QFETCH(QSize, screen);
        QFETCH(qreal, height);
        // The profile is set before the page is made, so the page sees this width from the start.
        Screen::setProfile(screen);
        PVNewSHHandleMsgVC page;
        // The height can be asked of a page that was not pushed and without a table. value_or(0)
        // makes a missing height fail the comparison.
        QCOMPARE(page.heightForRowAtIndexPath(nullptr, {0, 0}).value_or(0), height);
    }
};

NW_TEST(PVNewSHHandleMsgVCTest)
#include "PVNewSHHandleMsgVCTest.moc"
