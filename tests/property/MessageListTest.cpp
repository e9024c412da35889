/*
 * Checks the page that lists notices, system messages or alarms, chosen by its type "0", "1" or
 * "2". A test scripts the simulated base server, pushes a list through open(), waits for rows or
 * for the progress display to go, and compares rows, requests, stored alarms and unread counters.
 * The counts behind the dots and the pages of rows come from two separate requests, so tests that
 * need both wait for both. init() logs in with a bound house, without which the list asks for
 * nothing. Held, silent and dropped replies produce the late, cancelled and failed cases.
 */
#include "RepairFixture.h"
#include "account/HudRecorder.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Screen.h"
#include "property/AlarmRecord.h"
#include "property/DetailNoticeVC.h"
#include "property/PVGongGaoViewController.h"
#include "property/PVXQTableViewCell.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/RequestIndicator.h"

using namespace RepairTest;

namespace {
const QString kMessageListPath = QStringLiteral("user/msg/load");
const QString kUnread = QStringLiteral("msg/check/news");

// Numbers the rows upwards from the second argument, so that a further page can carry on from the
// first: notices(3, 11) gives 公告11 to 公告13.
QVariantList notices(int count, int from = 1) {
    QVariantList rows;
    for (int i = from; i < from + count; ++i)
        rows.append(QVariantMap{{"title", QStringLiteral("公告%1").arg(i)},
                                {"des", QStringLiteral("栖木花园")},
                                {"time", QStringLiteral("2026-12-0%1 09:00").arg(i % 10)},
                                {"content", QStringLiteral("内容%1").arg(i)},
                                {"adj", ""}});
    return rows;
}

// A row in the server's form. A usable content has six parts joined by "===": in
// "gw===1===12===厨房烟感===1===17" the third is the device's id, the fourth its name and the last the
// kind, which picks the ending of the title.
QVariantMap alarmRow(const QString& houseNo, const QString& content,
                     const QString& time = "2026-12-11 21:05") {
    return {{"time", time},
            {"villageName", QStringLiteral("栖木花园")},
            {"houseNo", houseNo},
            {"content", content}};
}

// An alarm in the stored form, with its fields already under AlarmRecord's keys. It fills the
// store before a list opens, where alarmRow() is what the server would send.
QVariantMap storedAlarm(const QString& name) {
    return {{AlarmRecord::AlarmTime, "2026-11-01 08:00"},
            {AlarmRecord::AlarmRoomId, "栖木花园"},
            {AlarmRecord::AlarmRoom, "01期01栋01单元01层01号"},
            {AlarmRecord::AlarmDevId, "7"},
            {AlarmRecord::AlarmDevName, name},
            {AlarmRecord::AlarmDevType, "0"},
            {AlarmRecord::AlarmLateTime, "17"}};
}

// Gives an empty string when the row has no cell or the tag has no label, so a retrying comparison
// can wait for a row that is not drawn yet.
QString text(TableView* table, int row, int tag) {
    TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
    auto* label = cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag)) : nullptr;
    return label ? label->text() : QString();
}

// False can mean a hidden dot or a missing cell, so a test that expects no dot should first know
// that the cell exists. isHidden() asks for the dot's own state, whether or not its parents are on
// screen.
bool dotShown(TableView* table, int row) {
    TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
    return cell && !Tag::find(cell->contentView(), PVXQTableViewCell::kDotTag)->isHidden();
}
} // namespace

// The notice, system-message and alarm lists: the alarm builder, the dots, pages, the stored
// alarms, the failure views and the unread counters.
class MessageListTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    std::unique_ptr<Stack> m_stack;

    BaseServerSim& server() { return m_base->server(); }

    // Sets the type before the push, because the title, the request and the use of the alarm store
    // all depend on it. Replies have to be scripted before this call, as the first request follows
    // from it.
    PVGongGaoViewController* open(const QString& typeNum) {
        auto* list = new PVGongGaoViewController;
        list->setTypeNum(typeNum);
        return m_stack->push(list);
    }

    // Treats a failure view that does not exist and one that is not on screen alike: both give
    // null.
    QWidget* failure(PVGongGaoViewController* list) {
        LoadFailView* view = list->loadFaildView();
        return view && view->isVisible() ? view : nullptr;
    }
    // Empty when no failure view shows, which is how the data tables below express that none is
    // expected.
    QString failureTip(PVGongGaoViewController* list) {
        return failure(list) ? list->loadFaildView()->loadFailTipLabel()->text() : QString();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"), {house()});
        // No unread messages by default, so dots appear only where a test sets its own counts.
        server().setPayload(kUnread, QStringLiteral("0,0,0"));
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    void alarmBuilder_data() {
        QTest::addColumn<QString>("houseNo");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("built");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("roomOk");
        QTest::addColumn<QString>("title");
        // Ten digits are read as five pairs: 01, 02, 03, 04 and 05 become 01期02栋03单元04层05号. The
        // last part, 17, gives the ending 防拆报警.
        QTest::newRow("ten digits") << "0102030405"
                                    << "gw===1===12===厨房烟感===1===17" << true << "01期02栋03单元04层05号"
                                    << true << "厨房烟感探头防拆报警";
        // One digit short of five pairs: the number is kept as it came and the flag turns false,
        // but the alarm is still built and has its title.
        QTest::newRow("nine digits") << "010203040"
                                     << "gw===1===12===门磁===0===19" << true << "010203040" << false
                                     << "门磁探头低压报警";
        // Kind 20 reports a recovery, and its title ends in 恢复报告 instead of an alarm's wording.
        QTest::newRow("restored") << "0101010101"
                                  << "gw===1===3===门磁===0===20" << true << "01期01栋01单元01层01号" << true
                                  << "门磁探头恢复报告";
        QTest::newRow("kind 18") << "0101010101"
                                 << "gw===1===3===红外===3===18" << true << "01期01栋01单元01层01号" << true
                                 << "红外探头触发报警";
        // A content with five parts, or with seven as in the next row, gives no alarm. The room,
        // flag and title columns are not read for these two rows.
        QTest::newRow("five parts") << "0101010101"
                                    << "gw===1===3===红外===3" << false << "" << true << "";
        QTest::newRow("seven parts") << "0101010101"
                                     << "gw===1===3===红外===3===18===x" << false << "" << true << "";
    }
    void alarmBuilder() {
        QFETCH(QString, houseNo);
        QFETCH(QString, content);
        QFETCH(bool, built);
        QFETCH(QString, room);
        QFETCH(bool, roomOk);
        QFETCH(QString, title);
        // Starts as true, so the false expected for the nine-digit row must have been written by
        // the builder.
        bool ok = true;
        const std::optional<QVariantMap> alarm = AlarmRecord::fromServerRow(alarmRow(houseNo, content), &ok);
        QCOMPARE(alarm.has_value(), built);
        // The checks below reach into the optional, which is empty for these rows.
        if (!built) return;
        QCOMPARE(ok, roomOk);
        QCOMPARE(alarm->value(AlarmRecord::AlarmRoom).toString(), room);
        QCOMPARE(alarm->value(AlarmRecord::AlarmRoomId).toString(), QStringLiteral("栖木花园"));
        // The id is the third part of the content, for example "12" in the first row.
        QCOMPARE(alarm->value(AlarmRecord::AlarmDevId).toString(), content.split("===").at(2));
        QCOMPARE(AlarmRecord::titleOf(*alarm), title);
    }

    // "2,0,5" dots the first two notices, no system message and the first five alarms; a count
    // text with fewer parts counts 0 for the missing ones.
    void dotsFollowTheCounts_data() {
        QTest::addColumn<QString>("typeNum");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<int>("dots");
        QTest::newRow("notices") << "0"
                                 << "2,0,5" << 2;
        QTest::newRow("system") << "1"
                                << "2,0,5" << 0;
        QTest::newRow("alarms") << "2"
                                << "2,0,5" << 5;
        QTest::newRow("alarms, two parts") << "2"
                                           << "2,1" << 0;
    }
    void dotsFollowTheCounts() {
        QFETCH(QString, typeNum);
        QFETCH(QString, counts);
        QFETCH(int, dots);
        server().setPayload(kUnread, counts);
        // Six rows are one more than the largest number of dots, so each case has at least one row
        // that must stay without one.
        QVariantList rows = notices(6);
        if (typeNum == "2") {
            rows.clear();
            // Alarms need contents that the builder accepts, so notice rows will not do. The kind
            // is 18 throughout, and the index goes into both the id and the name.
            for (int i = 0; i < 6; ++i)
                rows.append(alarmRow("0101010101", QStringLiteral("gw===1===%1===探头%1===0===18").arg(i)));
        }
        server().setPayload(kMessageListPath, listPage(1, 1, rows));
        PVGongGaoViewController* list = open(typeNum);
        QTRY_COMPARE(list->coutArry(), counts.split(','));
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 6);
        // The rows may have been drawn before the counts arrived. Drawing them again with both at
        // hand makes the dots depend on the counts alone.
        list->mTableView()->reloadData();
        for (int row = 0; row < 6; ++row)
            QTRY_COMPARE(dotShown(list->mTableView(), row), row < dots);
        const SimRequest unread = server().requestsTo(kUnread).first();
        QCOMPARE(unread.queryItems.value("uid").toString(), QStringLiteral("10001"));
        // No village is selected in this test, so vid has no value. The comparison accepts an
        // empty vid and an absent one alike.
        QCOMPARE(unread.queryItems.value("vid").toString(), QString(""));
    }

    // A tap on a dotted row opens its detail, hides the dot and lowers the count, so the dot stays
    // hidden when the row is drawn again.
    void tapLowersTheCount() {
        // One unread notice among three rows: only the first has a dot, and one tap brings the
        // count to 0.
        server().setPayload(kUnread, QStringLiteral("1,0,0"));
        server().setPayload(kMessageListPath, listPage(1, 1, notices(3)));
        PVGongGaoViewController* list = open("0");
        QTRY_COMPARE(list->coutArry().value(0), QStringLiteral("1"));
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 3);
        list->mTableView()->reloadData();
        QTRY_VERIFY(dotShown(list->mTableView(), 0));
        tapRow(list->mTableView(), 0);
        auto* detail = qobject_cast<DetailNoticeVC*>(m_stack->top());
        // The cast is repeated inside the retry, and the assignment keeps its result, so detail is
        // set once the page is on top. The cast above may come too early and give null.
        QTRY_VERIFY((detail = qobject_cast<DetailNoticeVC*>(m_stack->top())));
        QCOMPARE(detail->messageType(), QStringLiteral("gongGaoMessage"));
        QCOMPARE(detail->dic().value("title").toString(), QStringLiteral("公告1"));
        // Already lowered while the detail is open. The dot's state after going back follows from
        // this count.
        QCOMPARE(list->coutArry().value(0), QStringLiteral("0"));
        m_stack->nav->popViewControllerAnimated(false);
        // Draws the row anew, so that the dot is worked out from the lowered count and is not just
        // left hidden by the tap.
        list->mTableView()->reloadData();
        // dotShown() is false for a missing cell too. Waiting for the cell makes the next check
        // mean a hidden dot.
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(!dotShown(list->mTableView(), 0));
    }

    // The rows: the notice's village line, the system message without one, the alarm's title,
    // place and time; the request's fields.
    void rowsAndRequest() {
        server().setPayload(kMessageListPath, listPage(1, 1, notices(1)));
        PVGongGaoViewController* list = open("0");
        QCOMPARE(list->title(), QStringLiteral("小区公告"));
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 1);
        QTRY_COMPARE(text(list->mTableView(), 0, PVXQTableViewCell::kSecondLineTag),
                     QStringLiteral("小区:栖木花园"));
        QCOMPARE(text(list->mTableView(), 0, PVXQTableViewCell::kTitleTag), QStringLiteral("公告1"));
        const SimRequest request = server().requestsTo(kMessageListPath).first();
        QCOMPARE(request.queryItems.value("type").toString(), QStringLiteral("0"));
        QCOMPARE(request.queryItems.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(request.queryItems.value("pageSize").toString(), QStringLiteral("10"));
        // Unlike an empty value, an absent key is required here: the list request does not name a
        // village at all.
        QVERIFY(!request.queryItems.contains("vid"));

        server().setPayload(
            kMessageListPath,
            listPage(1, 1, QVariantList{alarmRow("0102030405", "gw===1===9===阳台红外===3===17")}));
        // Pushed over the notice list on the same stack. The new payload was set first, so this
        // list's request gets the alarm row.
        PVGongGaoViewController* alarms = open("2");
        QCOMPARE(alarms->title(), QStringLiteral("设备报警"));
        // Waiting for the title covers the arrival of the row as well, since text() is empty until
        // the cell is there.
        QTRY_COMPARE(text(alarms->mTableView(), 0, PVXQTableViewCell::kTitleTag),
                     QStringLiteral("阳台红外探头防拆报警"));
        QCOMPARE(text(alarms->mTableView(), 0, PVXQTableViewCell::kSecondLineTag),
                 QStringLiteral("位置:栖木花园的01期02栋03单元04层05号"));
        QCOMPARE(text(alarms->mTableView(), 0, PVXQTableViewCell::kTimeTag),
                 QStringLiteral("2026-12-11 21:05"));
    }

    // Load-more: a further page is appended; after the last page ("pageNo" equal to "totalPage")
    // it shows "没有更多" and asks for nothing.
    void loadMoreStopsAtTheLastPage() {
        // Page 1 of 2 with ten rows, a full page for the page size of 10, which leaves one more
        // page to ask for.
        server().setPayload(kMessageListPath, listPage(1, 2, notices(10)));
        PVGongGaoViewController* list = open("1");
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 10);
        QVERIFY(list->hasNext());
        // Scripted before the footer starts. Rows 11 to 13 join the ten already shown, which makes
        // 13.
        server().setPayload(kMessageListPath, listPage(2, 2, notices(3, 11)));
        list->mTableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 13);
        QCOMPARE(server().requestsTo(kMessageListPath).last().queryItems.value("pageNo").toString(),
                 QStringLiteral("2"));
        QVERIFY(!list->hasNext());
        // Lets the wait display of page 2 go first, so that the message read below belongs to the
        // load-more that finds no further page.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        list->mTableView()->refreshFooter()->beginRefreshing();
        // Compared without a retry: there is no request, so the message has to be there as soon as
        // the footer has started.
        QCOMPARE(hudText(), PVGongGaoViewController::kNoMore);
        // The attempt past the end leaves the page number at the last page and does not raise it
        // to 3.
        QCOMPARE(list->pageNum(), 2);
        QVERIFY(!list->mTableView()->refreshFooter()->isRefreshing());
    }

    // 小区公告: no load-more over the empty list of the first load; a load-more cancelled on its
    // wait asks for the same page next time.
    void cancelledLoadMoreAsksTheSamePage() {
        server().setPayload(kMessageListPath, listPage(1, 3, notices(10)));
        // Holds the first list reply, so that the page can be examined while it is shown but has
        // no rows.
        server().setAfterHandling(server().fullPath(kMessageListPath), SimResponse::Mode::Held, 0, 1);
        PVGongGaoViewController* list = open("1");
        QTRY_COMPARE(server().requestsTo(kMessageListPath).size(), 1);
        RefreshFooter* footer = list->mTableView()->refreshFooter();
        // A footer on a page that is not visible would be invisible in any case. This makes the
        // next check say something about the footer itself.
        QVERIFY(list->view()->isVisible());
        QVERIFY(!footer->isVisible());
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 10);
        QVERIFY(footer->isVisible());
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // The next list request gets no answer at all, so its wait is ended by the cancel and not
        // by a reply.
        server().setAfterHandling(server().fullPath(kMessageListPath), SimResponse::Mode::Silent, 0, 1);
        footer->beginRefreshing();
        QTRY_COMPARE(server().requestsTo(kMessageListPath).size(), 2);
        QVERIFY(ProgressHUD::pressCancel());
        // The footer has to be idle again before it is started for the second try.
        QTRY_VERIFY(!footer->isRefreshing());
        server().setPayload(kMessageListPath, listPage(2, 3, notices(3, 11)));
        footer->beginRefreshing();
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 13);
        // Three requests by now: page 1, the cancelled page 2 and page 2 again. The last two name
        // the same page, so the cancelled try did not move the page number on.
        const QList<SimRequest> asked = server().requestsTo(kMessageListPath);
        QCOMPARE(asked.last().queryItems.value("pageNo").toString(), QStringLiteral("2"));
        QCOMPARE(asked.at(1).queryItems.value("pageNo").toString(), QStringLiteral("2"));
    }

    // A page-2 reply that comes after a refresh answered belongs to a superseded request: it is
    // dropped, so the list (and the alarm store) hold page 1 alone, without duplicates.
    void latePageAfterRefresh_data() {
        QTest::addColumn<QString>("typeNum");
        QTest::addColumn<QString>("counter");
        QTest::newRow("notices") << "0" << UserDefaultsKeys::UnReadGongGaoMsgNum;
        QTest::newRow("alarms") << "2" << UserDefaultsKeys::UnReadDeviceMsgNum;
    }
    void latePageAfterRefresh() {
        QFETCH(QString, typeNum);
        QFETCH(QString, counter);
        // The name carries the page and then the row: 探头2-3 is the third row of page 2. A row thus
        // shows which reply it came from.
        auto rowsOf = [](int page) {
            QVariantList rows;
            for (int i = 1; i <= 10; ++i)
                rows.append(alarmRow("0101010101",
                                     QStringLiteral("gw===1===%1===探头%2-%1===0===18").arg(i).arg(page)));
            return rows;
        };
        int refreshes = 0;
        // A handler instead of a fixed payload, because the answer depends on the page asked for
        // and on whether page 1 has been served before.
        server().route("*", server().fullPath(kMessageListPath), [&](const SimRequest& request) {
            const int page = request.queryItems.value("pageNo").toInt();
            QVariantList rows = rowsOf(page);
            // The first load gets ten rows and each later page 1 gets five, so the row count alone
            // tells that the refresh has been taken in.
            if (page == 1 && refreshes++ > 0) rows = rows.mid(0, 5); // the refresh's page 1
            for (QVariant& row : rows) {
                QVariantMap map = row.toMap();
                // One set of rows serves both kinds: alarms are built from the content, while
                // notices show a title, so the content is copied there.
                map.insert("title", map.value("content"));
                // toMap() gave a copy, so the changed map has to be written back into the row.
                row = map;
            }
            // Page 2 is held, to answer after the refresh that follows it.
            SimResponse reply = SimResponse::json(server().successEnvelope(listPage(page, 3, rows)));
            return page == 2 ? reply.held() : reply;
        });
        PVGongGaoViewController* list = open(typeNum);
        TableView* table = list->mTableView();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 10);
        table->refreshFooter()->beginRefreshing();
        // Page 2 must be at the server, and held there, before the refresh starts; otherwise it
        // would not be the older request.
        QTRY_COMPARE(server().requestsTo(kMessageListPath).size(), 2);
        table->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 5);
        // Every reply marks the kind read: the counter going back to "0" shows the late one came.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("3"), counter);
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_COMPARE(UserDefaults::standardUserDefaults()->stringForKey(counter), QStringLiteral("0"));
        // Appending the late page would make 15 rows.
        QCOMPARE(table->numberOfRowsInSection(0), 5);
        // Alarms are also kept in the store, which must hold the refresh's five rows and none of
        // page 2. For notices the first title must still be that of row 1 of page 1.
        if (typeNum == "2")
            QCOMPARE(PVDoorShortKeyAPI::share()->getAllAlarmData("1", "10").size(), 5);
        else
            QCOMPARE(text(table, 0, PVXQTableViewCell::kTitleTag),
                     QStringLiteral("gw===1===1===探头1-1===0===18"));
    }

    // Offline, the alarm list shows the stored alarms of page 1; the failure view only when none
    // is stored.
    void alarmsOffline_data() {
        QTest::addColumn<int>("stored");
        QTest::newRow("three stored") << 3;
        QTest::newRow("none stored") << 0;
    }
    void alarmsOffline() {
        QFETCH(int, stored);
        for (int i = 0; i < stored; ++i)
            PVDoorShortKeyAPI::share()->saveOneAlarmMsg(storedAlarm(QStringLiteral("探头%1").arg(i)));
        server().setReply(kMessageListPath, SimResponse::drop());
        PVGongGaoViewController* list = open("2");
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), stored); // before the reply
        // Seen once here, so that its absence further down can be taken as the end of the request.
        QVERIFY(ProgressHUD::isVisible());
        QTRY_VERIFY(!server().requestsTo(kMessageListPath).isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible()); // the reply came
        // A lost connection brings up the failure view only when there are no stored alarms to
        // show in its place.
        QCOMPARE(failureTip(list), stored ? QString() : PVGongGaoViewController::kNetworkTip);
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), stored);
        // Stored rows leave load-more open although the server gave no page numbers; an empty list
        // does not.
        QCOMPARE(list->hasNext(), stored > 0);
    }

    // A failed read over stored alarms: the list shows them, and a status message tells the
    // failure (the failure view would hide them); a wait the resident cancelled tells nothing.
    void failureOverStoredAlarmsIsTold_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("connection lost") << "dropped" << QStringList{PVGongGaoViewController::kNetworkTip};
        QTest::newRow("refused") << "500" << QStringList{PVGongGaoViewController::kBadDataTip};
        QTest::newRow("cancelled") << "cancelled" << QStringList();
    }
    void failureOverStoredAlarmsIsTold() {
        QFETCH(QString, how);
        QFETCH(QStringList, told);
        for (int i = 0; i < 3; ++i)
            PVDoorShortKeyAPI::share()->saveOneAlarmMsg(storedAlarm(QStringLiteral("探头%1").arg(i)));
        if (how == "dropped")
            server().setReply(kMessageListPath, SimResponse::drop());
        else if (how == "500")
            server().setMessage(kMessageListPath, 500, QStringLiteral("服务繁忙"));
        else {
            // A good page is scripted and then silenced, so the wait lasts until the cancel. Had
            // its reply been taken in, one row would have replaced the three stored ones.
            server().setPayload(
                kMessageListPath,
                listPage(1, 1, QVariantList{alarmRow("0101010101", "gw===1===1===门磁===1===18")}));
            server().setAfterHandling(server().fullPath(kMessageListPath), SimResponse::Mode::Silent);
        }
        // Set up before the list opens, so that the statuses of the first request are recorded
        // too.
        HudRecorder hud;
        PVGongGaoViewController* list = open("2");
        QTRY_VERIFY(!server().requestsTo(kMessageListPath).isEmpty());
        if (how == "cancelled") QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), 3);
        QCOMPARE(failureTip(list), QString());
        QStringList messages = hud.statuses;
        // The busy text goes with the wait itself. Once it is removed, what remains is what the
        // resident was told about the outcome.
        messages.removeAll(RequestIndicator::kBusyStatus);
        QCOMPARE(messages, told);
    }

    // A null page: the stored alarms; with none, the empty view. The notices show the empty view.
    void nullPage_data() {
        QTest::addColumn<QString>("typeNum");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("tip");
        QTest::newRow("alarms, two stored") << "2" << 2 << "";
        QTest::newRow("alarms, none") << "2" << 0 << "亲，还没有你要的数据哦";
        // Two alarms are stored for this row as well, to show that a notice list does not fall
        // back on the alarm store.
        QTest::newRow("notices") << "0" << 2 << "亲，还没有你要的数据哦";
    }
    void nullPage() {
        QFETCH(QString, typeNum);
        QFETCH(int, stored);
        QFETCH(QString, tip);
        for (int i = 0; i < stored; ++i)
            PVDoorShortKeyAPI::share()->saveOneAlarmMsg(storedAlarm(QStringLiteral("探头%1").arg(i)));
        // A successful reply whose rows are null, which is not the same as an empty list.
        server().setPayload(kMessageListPath, listPage(1, 0, QVariant::fromValue(nullptr)));
        PVGongGaoViewController* list = open(typeNum);
        QVERIFY(ProgressHUD::isVisible());
        QTRY_VERIFY(!server().requestsTo(kMessageListPath).isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible()); // the reply came
        QCOMPARE(failureTip(list), tip);
        // Stored alarms fill the alarm list only; the notice list stays empty although the store
        // is not.
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), typeNum == "2" ? stored : 0);
    }

    // Page 1 of the server's alarms replaces the store: a five-part row is left out, a nine-digit
    // house keeps its digits and shows the toast.
    void serverAlarmsReplaceTheStore() {
        // Its name is in none of the server's rows, and the store would hold three alarms instead
        // of two if it survived.
        PVDoorShortKeyAPI::share()->saveOneAlarmMsg(storedAlarm(QStringLiteral("旧探头")));
        server().setPayload(kMessageListPath,
                            listPage(1, 1,
                                     QVariantList{alarmRow("0101010101", "gw===1===1===厨房烟感===1===18"),
                                                  alarmRow("0101010101", "gw===1===2===坏行===1"),
                                                  alarmRow("010101010", "gw===1===3===门磁===0===19")}));
        PVGongGaoViewController* list = open("2");
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 2);
        // The store is read back directly, because the rows on the page could be right while an
        // old alarm was still kept.
        const QList<QVariantMap> stored = PVDoorShortKeyAPI::share()->getAllAlarmData("1", "10");
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).value(AlarmRecord::AlarmDevName).toString(), QStringLiteral("厨房烟感"));
        // The nine-digit alarm is at index 1: the rejected row before it leaves no gap, in the
        // store or in the page's data.
        QCOMPARE(stored.at(1).value(AlarmRecord::AlarmRoom).toString(), QStringLiteral("010101010"));
        QCOMPARE(list->warnMsgData().value(1).toMap().value(AlarmRecord::AlarmRoom).toString(),
                 QStringLiteral("010101010"));
        QCOMPARE(hudText(), AlarmRecord::kBadHouseNumber);
    }

    // Every reply to the list, a failure too, sets the kind's counter to "0", drops the kind's
    // entries from the message list file and posts "SCROLLDISPLAY".
    void messageFileAfterEachList_data() {
        QTest::addColumn<QString>("typeNum");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QVariantList>("kept");
        QTest::newRow("notices") << "0"
                                 << "page" << UserDefaultsKeys::UnReadGongGaoMsgNum
                                 << QVariantList{"8", "9", "10"};
        // The file numbers its kinds differently from the page: the system list, type "1", drops
        // entries of type "8", and the alarm list, type "2", those of type "9". Only the notices
        // are "0" in both.
        QTest::newRow("system, dropped")
            << "1"
            << "drop" << UserDefaultsKeys::UnReadSystemMsgNum << QVariantList{"0", "9", "10"};
        QTest::newRow("alarms, 300") << "2"
                                     << "300" << UserDefaultsKeys::UnReadDeviceMsgNum
                                     << QVariantList{"0", "8", "10"};
    }
    void messageFileAfterEachList() {
        QFETCH(QString, typeNum);
        QFETCH(QString, reply);
        QFETCH(QString, counter);
        QFETCH(QVariantList, kept);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        for (const QString& key :
             {UserDefaultsKeys::UnReadGongGaoMsgNum, UserDefaultsKeys::UnReadSystemMsgNum,
              UserDefaultsKeys::UnReadDeviceMsgNum, UserDefaultsKeys::UnReadMallMsgNum})
            defaults->setObject("2", key);
        UserAPI::setNoSeeNum();
        QVariantList entries;
        // One entry for each of the three lists and a "10", which none of them may drop.
        for (const char* type : {"0", "8", "9", "10"})
            entries.append(QVariantMap{{"msg", QStringLiteral("消息")}, {"type", type}});
        PVAppDelegate::shared()->writeFirstPageMsg(entries);
        if (reply == "page") server().setPayload(kMessageListPath, listPage(1, 1, notices(1)));
        if (reply == "drop") server().setReply(kMessageListPath, SimResponse::drop());
        if (reply == "300") server().setMessage(kMessageListPath, 300, "x");
        // Set up before the list opens, so that the notification after the first reply is counted.
        NotificationCounter scrolls(NotificationNames::ScrollDisplay);
        open(typeNum);
        QTRY_COMPARE(defaults->stringForKey(counter), QStringLiteral("0"));
        // Four counters of 2 make 8. The opened list brings its own to 0, which leaves 6.
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("6"));
        QCOMPARE(messageTypes(), kept);
        // Requires at least one post and leaves open how many there are.
        QVERIFY(scrolls.count >= 1);
    }

    // A list whose wait the resident cancels marks nothing read: the counter, the message list
    // file and the rows that showed stay; its next reply marks the kind read.
    void cancelledListMarksNothingRead() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        server().setPayload(kMessageListPath, listPage(1, 1, notices(2)));
        PVGongGaoViewController* list = open("0");
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The first load has already marked the notices read, so the counter and the file are
        // filled again. Anything cleared by mistake would then show.
        defaults->setObject("3", UserDefaultsKeys::UnReadGongGaoMsgNum);
        PVAppDelegate::shared()->writeFirstPageMsg(
            {QVariantMap{{"msg", QStringLiteral("公告")}, {"type", "0"}}});
        // Created only now, after the first load has posted its notification, so that a count of 0
        // can be expected for the cancelled refresh.
        NotificationCounter scrolls(NotificationNames::ScrollDisplay);

        // A pull-down, cancelled: the header ends when the cancelled list's completion has run.
        server().setReply(kMessageListPath, SimResponse::silent());
        // Counted from here, so that the check for one more request does not depend on how many
        // the first load needed.
        const qsizetype sent = server().requestsTo(kMessageListPath).size();
        TableView* table = list->mTableView();
        table->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(server().requestsTo(kMessageListPath).size(), sent + 1);
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(!table->refreshHeader()->isRefreshing());
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadGongGaoMsgNum), QStringLiteral("3"));
        QCOMPARE(messageTypes(), QVariantList{"0"});
        QCOMPARE(scrolls.count, 0);
        QCOMPARE(table->numberOfRowsInSection(0), 2);
        QVERIFY(!failure(list));

        // An ordinary reply for the same list: the counter and the file are now cleared, so the
        // cancel held back the marking for that one request only.
        server().setPayload(kMessageListPath, listPage(1, 1, notices(2)));
        table->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadGongGaoMsgNum), QStringLiteral("0"));
        QCOMPARE(messageTypes(), QVariantList());
    }

    // Without a message list file a reply writes an empty one; without a bound house nothing is
    // asked and the binding is suggested.
    void noFileAndNoHouse() {
        server().setPayload(kMessageListPath, listPage(1, 1, notices(1)));
        open("1");
        // A value means that the file exists now, even though it lists nothing.
        QTRY_VERIFY(PVAppDelegate::shared()->getFirstPsgeNotificationMsg().has_value());
        QCOMPARE(messageTypes(), QVariantList());

        // A second resident with no house bound, in place of the one from init().
        logInAs(QStringLiteral("10002"), {});
        // Taken after the login and before the list opens, so that any list request from this page
        // would raise it.
        const qsizetype sent = server().requestsTo(kMessageListPath).size();
        PVGongGaoViewController* list = open("0");
        // Compared without a retry: nothing is asked, so there is no reply to wait for and the
        // hint has to be there at once.
        QCOMPARE(failureTip(list), PVGongGaoViewController::kNoHouse);
        QCOMPARE(server().requestsTo(kMessageListPath).size(), sent);
    }

    // The notices' failure table: no connection, refused, taken over.
    void noticeFailures_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tip");
        QTest::newRow("dropped") << "drop"
                                 << "网络异常，请稍后再试";
        QTest::newRow("300") << "300"
                             << "数据异常";
        // An empty tip stands for the alert about a login elsewhere, which takes the place of the
        // failure view.
        QTest::newRow("400") << "400"
                             << "";
    }
    void noticeFailures() {
        QFETCH(QString, reply);
        QFETCH(QString, tip);
        if (reply == "drop") server().setReply(kMessageListPath, SimResponse::drop());
        if (reply == "300") server().setMessage(kMessageListPath, 300, "x");
        if (reply == "400") server().setMessage(kMessageListPath, 400, "taken over");
        PVGongGaoViewController* list = open("0");
        if (tip.isEmpty()) {
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
            QVERIFY(!failure(list));
            // No failure view shows after a 400, so there is no reload button to try and the case
            // ends here.
            return;
        }
        QTRY_COMPARE(failureTip(list), tip);
        QCOMPARE(list->loadFaildView()->height(), Screen::height() - 104);
        // The server is put right before the tap, so that the reload button's request succeeds.
        // Its two rows must also take the failure view away.
        server().setPayload(kMessageListPath, listPage(1, 1, notices(2)));
        tap(list->loadFaildView()->reloadBtn());
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 2);
        QVERIFY(!failure(list));
    }
};

NW_TEST(MessageListTest)
#include "MessageListTest.moc"
