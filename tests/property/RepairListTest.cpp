/*
 * Runs the repair list page against a simulated base server and checks what it shows, sends and
 * stores. A test first sets the server's reply for kRepairListPath and then calls open(), because
 * pushing the page starts its first load. It then waits for rows, a tip, the progress display or a
 * logged request before it looks at results, as replies arrive through the event loop. Later loads
 * come from the refresh header and footer, the failure view's button, reloadData or a login
 * notification. The server's request log shows which page was asked for and whether anything was
 * sent at all.
 */
#include "RepairFixture.h"
#include "account/PVBindingHouseVC.h"
#include "net/EndpointTable.h"
#include "net/UserAPI.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/services/NamedImageCache.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "property/PropertyLook.h"
#include "property/RepairListCell.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

using namespace RepairTest;

namespace {
// Builds records that differ from each other: the type cycles through 1 to 3 and the status
// through 0 to 3. The fourth one (i = 3) has type 1, status 3 and the text "第4条". The image value
// is an empty string, which is still a valid QVariant, so record() keeps the "img" key. A count of
// 0 gives an empty list.
QVariantList records(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(record(1 + i % 3, i % 4, QString(), QStringLiteral("第%1条").arg(i + 1)));
    return list;
}

} // namespace

// The repair list: its replies, pages, cells, thumbnails and the unread counters.
class RepairListTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Declared after the server fixture, so it is also destroyed first if cleanup() has not run.
    std::unique_ptr<Stack> m_stack;

    // Usable between init() and cleanup(), while m_base holds a fixture.
    BaseServerSim& server() { return m_base->server(); }

    // Returns nullptr when the storyboard gives a page of another type. The reply must be set
    // before this call, since the page asks for page 1 once it is pushed. The pointer is used
    // after the call while the page stays on m_stack.
    PVRepairVC* open() {
        auto* list = qobject_cast<PVRepairVC*>(Storyboard::instantiate("MainStoryboard", "RepairVC"));
        if (!list) return nullptr;
        m_stack->push(list);
        return list;
    }

    // Gives the load-failure view when the user can see it. A view that was made earlier and is
    // now hidden counts as no failure, so tests can use the result as a yes or no.
    QWidget* failure(PVRepairVC* list) {
        LoadFailView* view = list->loadFaildView();
        return view && view->isVisible() ? view : nullptr;
    }

    bool hasAddButton(PVRepairVC* list) { return list->navigationItem()->rightBarButtonItem() != nullptr; }

private Q_SLOTS:
    // Runs before each test function and again before each data row. The state is reset first, so
    // that the login and village set below are what the test finds. The bound house has vid "101",
    // the same as the selected village.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"), {house()});
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    // The pages go before the server they talk to, so no page outlives it.
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // Every reply that is not a transport error clears the repair counter and the repair messages
    // (300 and 400 too); then each reply shows what it says.
    void replies_data() {
        // Each row pairs one kind of reply with the page's expected state; replies() turns the
        // kind into a server setting by comparing strings.
        QTest::addColumn<QString>("reply"); // payload kind
        QTest::addColumn<QString>("tip");   // the load-failure view's tip; empty: none shows
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("addButton");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("cleared");
        // A null list on page 1 is not the same as an empty array: it brings up the empty state,
        // whose own button leads to the form, and this is the one row without the add button in
        // the bar.
        QTest::newRow("first page null")
            << "null" << PVRepairVC::kEmptyTip << "立即添加" << false << 0 << true;
        QTest::newRow("empty array") << "empty"
                                     << ""
                                     << "" << true << 0 << true;
        // A list that arrives as plain text counts as no rows; it raises no failure view.
        QTest::newRow("a text for the list") << "text"
                                             << ""
                                             << "" << true << 0 << true;
        QTest::newRow("two records") << "two"
                                     << ""
                                     << "" << true << 2 << true;
        // The tip is the page's own text, not the "x" that the server sends along.
        QTest::newRow("300") << "300"
                             << "数据异常"
                             << "重新加载" << true << 0 << true;
        QTest::newRow("400") << "400"
                             << ""
                             << "" << true << 0 << true;
        // The one row where counters and messages must stay as they were, because no answer came
        // from the server.
        QTest::newRow("transport error") << "drop"
                                         << "网络异常，请稍后再试"
                                         << "重新加载" << true << 0 << false;
    }
    void replies() {
        QFETCH(QString, reply);
        QFETCH(QString, tip);
        QFETCH(QString, button);
        QFETCH(bool, addButton);
        QFETCH(int, rows);
        QFETCH(bool, cleared);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject("4", UserDefaultsKeys::UnReadBaoXiuMsgNum);
        defaults->setObject("2", UserDefaultsKeys::UnReadGongGaoMsgNum);
        // Works out the stored total from the counters just set: 4 + 2 = 6. The transport error
        // row still expects this 6 at the end.
        UserAPI::setNoSeeNum();
        // The repair type is given once as the text "2" and once as the number 2. Both entries
        // must go when the messages are cleared, leaving the "0" entry in the middle.
        PVAppDelegate::shared()->writeFirstPageMsg({QVariantMap{{"msg", "报修已受理"}, {"type", "2"}},
                                                    QVariantMap{{"msg", "停水通知"}, {"type", "0"}},
                                                    QVariantMap{{"msg", "报修完成"}, {"type", 2}}});
        // The reply kinds exclude each other, so exactly one of these settings applies to a row.
        // They must come before open(), which triggers the request.
        if (reply == "null")
            server().setPayload(kRepairListPath, listPage(1, 0, QVariant::fromValue(nullptr)));
        if (reply == "empty") server().setPayload(kRepairListPath, listPage(1, 1, QVariantList()));
        if (reply == "text") server().setPayload(kRepairListPath, listPage(1, 1, QStringLiteral("abc")));
        if (reply == "two") server().setPayload(kRepairListPath, listPage(1, 1, records(2)));
        if (reply == "300") server().setMessage(kRepairListPath, 300, "x");
        if (reply == "400") server().setMessage(kRepairListPath, 400, "taken over");
        if (reply == "drop") server().setReply(kRepairListPath, SimResponse::drop());
        // Created before the page opens, so that a notification posted during the load is counted.
        NotificationCounter scrolls(NotificationNames::ScrollDisplay);

        PVRepairVC* list = open();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("报修列表"));
        // The request goes out asynchronously; without this wait first() could be called on an
        // empty list.
        QTRY_VERIFY(!server().requestsTo(kRepairListPath).isEmpty());
        const SimRequest request = server().requestsTo(kRepairListPath).first();
        // The list is asked for by user: the uid is the one from init()'s login, and the selected
        // village is not sent.
        QCOMPARE(request.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(request.queryItems.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(request.queryItems.value("pageSize").toString(), QStringLiteral("10"));
        QVERIFY(request.queryItems.contains("imei"));
        QVERIFY(!request.queryItems.contains("vid"));
        // What marks the end of the load depends on the row: the login alert for 400, the failure
        // view where a tip is expected, and otherwise just the progress display going away.
        if (reply == "400")
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        else if (!tip.isEmpty())
            QTRY_VERIFY(failure(list));
        else
            QTRY_VERIFY(!ProgressHUD::isVisible());
        // Also waits after the alert and failure branches, so that the checks below see the page
        // with its load finished.
        QTRY_VERIFY(!ProgressHUD::isVisible());

        if (tip.isEmpty()) {
            QVERIFY(!failure(list));
        } else {
            QCOMPARE(list->loadFaildView()->loadFailTipLabel()->text(), tip);
            QCOMPARE(list->loadFaildView()->reloadBtn()->text(), button);
            // The view sits one point lower after a transport error than after the other failures,
            // while its height is the same. On a screen 568 high that height is 504.
            QCOMPARE(list->loadFaildView()->y(), reply == "drop" ? 1 : 0);
            QCOMPARE(list->loadFaildView()->height(), Screen::height() - 64);
        }
        QCOMPARE(hasAddButton(list), addButton);
        QCOMPARE(list->repairTabelview()->numberOfRowsInSection(0), rows);
        // Clearing takes the 4 repair messages off the total, 6 - 4 = 2, and leaves the notice
        // counter's share. The first page is told about it once.
        if (cleared) {
            QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadBaoXiuMsgNum), QStringLiteral("0"));
            QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("2"));
            QCOMPARE(messageTypes(), QVariantList{"0"});
            QCOMPARE(scrolls.count, 1);
        } else {
            // Nothing was answered, so the total is still 4 + 2 = 6, the three messages remain and
            // no notification was posted.
            QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("6"));
            QCOMPARE(messageTypes().size(), 3);
            QCOMPARE(scrolls.count, 0);
        }
    }

    // The empty state's buttons: "立即添加" opens the form; "重新加载" loads page 1 again.
    void failureButtonsAct() {
        // A null first page puts "立即添加" on the failure view's button; the same button carries
        // "重新加载" in the second half.
        server().setPayload(kRepairListPath, listPage(1, 0, QVariant::fromValue(nullptr)));
        PVRepairVC* list = open();
        QTRY_VERIFY(failure(list));
        tap(list->loadFaildView()->reloadBtn());
        QTRY_VERIFY(qobject_cast<PVAddRepairVC*>(m_stack->top()));
        m_stack->nav->popViewControllerAnimated(false);

        server().setMessage(kRepairListPath, 300, "x");
        list->reloadData(nullptr);
        // Waits for the text and not for the view, because the view can still be showing from the
        // null reply.
        QTRY_COMPARE(list->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("数据异常"));
        server().setPayload(kRepairListPath, listPage(1, 1, records(3)));
        // Moves the page number away from 1. Otherwise the check for "pageNo" 1 below would pass
        // even if the button did not reset it.
        list->setPageNum(4);
        tap(list->loadFaildView()->reloadBtn());
        QTRY_COMPARE(list->repairTabelview()->numberOfRowsInSection(0), 3);
        QCOMPARE(server().requestsTo(kRepairListPath).last().queryItems.value("pageNo").toString(),
                 QStringLiteral("1"));
        QVERIFY(!failure(list));
        QVERIFY(hasAddButton(list));
    }

    // Without a bound house: the binding invitation, nothing sent; "去绑定" and "添加" open the
    // binding of the selected village.
    void withoutHouseInvitesToBind() {
        // Replaces the login made by init() with a user who has no houses. The village selected
        // there, "101", stays selected, and the binding page is expected to receive it.
        logInAs(QStringLiteral("10002"), {});
        PVRepairVC* list = open();
        // Checked without waiting: the invitation depends on no reply, so it has to be there as
        // soon as the page is open.
        QVERIFY(failure(list));
        QCOMPARE(list->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("你还没有绑定任何小区"));
        QCOMPARE(list->loadFaildView()->reloadBtn()->text(), QStringLiteral("去绑定"));
        tap(list->loadFaildView()->reloadBtn());
        QTRY_VERIFY(qobject_cast<PVBindingHouseVC*>(m_stack->top()));
        QCOMPARE(qobject_cast<PVBindingHouseVC*>(m_stack->top())->villageId(), QStringLiteral("101"));
        m_stack->nav->popViewControllerAnimated(false);
        // Calls the add action directly; without a house it must lead to the binding page and not
        // to the form.
        list->addRepair();
        QTRY_VERIFY(qobject_cast<PVBindingHouseVC*>(m_stack->top()));
        // A request that must not happen cannot be waited for, so this step comes before the look
        // at the log.
        QVERIFY(baseMarkerAnswered());
        QVERIFY(server().requestsTo(kRepairListPath).isEmpty());
    }

    // Pages: a later page appends, a later null page adds nothing; pulling up after the last page
    // (or before any reply) shows "没有更多" and sends nothing.
    void pagesAndTheirEnd() {
        // The request is logged but never answered, which leaves the page without any knowledge of
        // how many pages there are.
        server().setReply(kRepairListPath, SimResponse::silent());
        PVRepairVC* list = open();
        QTRY_COMPARE(server().requestsTo(kRepairListPath).size(), 1);
        // Takes away the display of the unanswered load, so that the text read next belongs to the
        // refused pull-up.
        ProgressHUD::dismiss();
        list->repairTabelview()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(hudText(), PVRepairVC::kNoMore);
        QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
        // A refused pull must end the footer's refreshing as well, although no reply will come to
        // do it.
        QVERIFY(!list->repairTabelview()->refreshFooter()->isRefreshing());

        server().setPayload(kRepairListPath, listPage(1, 3, records(10)));
        list->reloadData(nullptr);
        QTRY_COMPARE(list->repairTabelview()->numberOfRowsInSection(0), 10);
        QVERIFY(list->hasNextPage());
        server().setPayload(kRepairListPath, listPage(2, 3, records(4)));
        list->repairTabelview()->refreshFooter()->beginRefreshing();
        // The second page is added to the first: 10 + 4 = 14 rows.
        QTRY_COMPARE(list->repairTabelview()->numberOfRowsInSection(0), 14);
        QCOMPARE(server().requestsTo(kRepairListPath).last().queryItems.value("pageNo").toString(),
                 QStringLiteral("2"));
        // On page 1 a null list shows the empty state; on a later page it must leave the 14 rows
        // and show no failure view.
        server().setPayload(kRepairListPath, listPage(3, 3, QVariant::fromValue(nullptr)));
        list->repairTabelview()->refreshFooter()->beginRefreshing();
        // The row count does not change with this reply, so the end of paging is what can be
        // waited for.
        QTRY_VERIFY(!list->hasNextPage());
        QTRY_VERIFY(!list->repairTabelview()->refreshFooter()->isRefreshing());
        QCOMPARE(list->repairTabelview()->numberOfRowsInSection(0), 14);
        QVERIFY(!failure(list));
        // Taken before the refused pull. The later check for sent + 1 therefore covers both steps:
        // the pull-up adds nothing and the refresh adds one request.
        const int sent = int(server().requestsTo(kRepairListPath).size());
        list->repairTabelview()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(hudText(), PVRepairVC::kNoMore);

        // Pull to refresh: page 1 replaces the rows, the only request after the refused pull.
        server().setPayload(kRepairListPath, listPage(1, 1, records(2)));
        list->repairTabelview()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(list->repairTabelview()->numberOfRowsInSection(0), 2);
        QCOMPARE(server().requestsTo(kRepairListPath).size(), sent + 1);
    }

    // 取消 on a load-more's wait: nothing of page 2 shows, so the next pull-up asks for page 2 again
    // and its rows follow page 1's.
    void cancelledLoadMoreAsksTheSamePage() {
        server().setPayload(kRepairListPath, listPage(1, 3, records(10)));
        PVRepairVC* list = open();
        TableView* table = list->repairTabelview();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 10);
        // The first load's display must be gone, or the cancel below could hit that one instead of
        // the load-more's.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Lets the next request reach the server and its log but sends no answer, so the wait
        // lasts until it is cancelled.
        server().setAfterHandling(server().fullPath(kRepairListPath), SimResponse::Mode::Silent, 0, 1);
        table->refreshFooter()->beginRefreshing();
        // The request must be in the log before the cancel, since its page number is checked at
        // the end.
        QTRY_COMPARE(server().requestsTo(kRepairListPath).size(), 2);
        QVERIFY(ProgressHUD::pressCancel());
        // The cancel has to end the footer's refreshing before the next pull can count as a new
        // one.
        QTRY_VERIFY(!table->refreshFooter()->isRefreshing());
        server().setPayload(kRepairListPath, listPage(2, 3, records(4)));
        table->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 14);
        const QList<SimRequest> asked = server().requestsTo(kRepairListPath);
        // The expected pages are 1, 2, 2. If the cancelled request had moved the page number on,
        // the third would ask for 3 and the second page's records would be skipped.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1).queryItems.value("pageNo").toString(), QStringLiteral("2"));
        QCOMPARE(asked.at(2).queryItems.value("pageNo").toString(), QStringLiteral("2"));
        QCOMPARE(list->pageNum(), 2);
    }

    // During the first load there is nothing to load more of: no "上拉或点击加载更多" over the
    // empty list (its header strip aside); it comes with the first rows.
    void noLoadMoreDuringTheFirstLoad() {
        server().setPayload(kRepairListPath, listPage(1, 2, records(3)));
        // The reply is kept back until releaseHeld(), which holds the page in its first load while
        // the footer is checked.
        server().setAfterHandling(server().fullPath(kRepairListPath), SimResponse::Mode::Held, 0, 1);
        PVRepairVC* list = open();
        QTRY_COMPARE(server().requestsTo(kRepairListPath).size(), 1);
        RefreshFooter* footer = list->repairTabelview()->refreshFooter();
        // A widget on a hidden page is never visible, so the footer check below says something
        // only if the page itself is showing.
        QVERIFY(list->isViewLoaded() && list->view()->isVisible());
        QVERIFY(!footer->isVisible());
        // The return value confirms that exactly one request was being held.
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_COMPARE(list->repairTabelview()->numberOfRowsInSection(0), 3);
        QVERIFY(footer->isVisible());
        QCOMPARE(footer->stateText(), QStringLiteral("上拉或点击加载更多"));
    }

    // 报修列表 opened behind the re-login alert: its footer asks for page 1 again (nothing was read),
    // and once logged in again the list reads page 1 by itself.
    void refusedForTheLoginReadsAfterTheLogin() {
        server().setMessage(kRepairListPath, 400, "taken over");
        PVRepairVC* list = open();
        QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Unlike a pull before any reply, which is refused with "没有更多", a pull after this refusal
        // sends a request, and it is for page 1.
        list->repairTabelview()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(server().requestsTo(kRepairListPath).size(), 2);
        QCOMPARE(server().requestsTo(kRepairListPath).last().queryItems.value("pageNo").toString(),
                 QStringLiteral("1"));
        QTRY_VERIFY(!list->repairTabelview()->refreshFooter()->isRefreshing());

        // Set before the notification is posted, because the post makes the page load by itself.
        server().setPayload(kRepairListPath, listPage(1, 1, records(2)));
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QTRY_COMPARE(list->repairTabelview()->numberOfRowsInSection(0), 2);
        // The three requests are the opening, the pull-up and the load after the login.
        QCOMPARE(server().requestsTo(kRepairListPath).size(), 3);
        // Read once: a later login reads nothing more.
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(server().requestsTo(kRepairListPath).size(), 3);
    }

    // The cells: prototypes, tags, colours and row heights by screen width.
    void cells_data() {
        QTest::addColumn<QSize>("screen");
        // The height of a row of the photo kind. It grows with the screen width, while a row
        // without photos is 114 high on all three profiles.
        QTest::addColumn<int>("photoHeight");
        QTest::newRow("320") << Screen::kProfile320x568 << 218;
        QTest::newRow("375") << Screen::kProfile375x667 << 234;
        QTest::newRow("414") << Screen::kProfile414x736 << 247;
    }
    void cells() {
        QFETCH(QSize, screen);
        QFETCH(int, photoHeight);
        // The stack from init() was made before this profile was set, so a new one is built
        // afterwards for the page to open in.
        Screen::setProfile(screen);
        m_stack = std::make_unique<Stack>();
        // Without photos; with (missing) photos; without "img"; a type and a status outside the tables.
        server().setPayload(kRepairListPath,
                            listPage(1, 1,
                                     QVariantList{record(3, 3, QString()), record(2, 0, QStringLiteral(",")),
                                                  record(1, 2, QVariant()),
                                                  record(4, 7, QString(), QStringLiteral("其他"))}));
        PVRepairVC* list = open();
        TableView* table = list->repairTabelview();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 4);
        // An empty "img" gives the low row. A lone comma and a missing "img" both give the photo
        // height, though neither names a photo.
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), 114.0);
        QCOMPARE(table->rectForRowAtIndexPath({0, 1}).height(), qreal(photoHeight));
        QCOMPARE(table->rectForRowAtIndexPath({0, 2}).height(), qreal(photoHeight));

        TableViewCell* done = table->cellForRowAtIndexPath({0, 0});
        QCOMPARE(done->reuseIdentifier(), QStringLiteral("repairCell_noImg"));
        // Reads a label by its tag. The tag must belong to a QLabel inside the cell, as the result
        // is used without a check.
        auto text = [](TableViewCell* cell, int tag) {
            return qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag))->text();
        };
        // A QLabel draws plain text in the WindowText colour of its palette, so this is the colour
        // the user sees.
        auto colour = [](TableViewCell* cell, int tag) {
            return Tag::find(cell->contentView(), tag)->palette().color(QPalette::WindowText);
        };
        QCOMPARE(text(done, 1001), QStringLiteral("水管漏水"));
        QCOMPARE(text(done, 1002), QStringLiteral("房屋维修"));
        // QColor compares components of 16 bits, so the expected value is given as fractions. For
        // example 0.451 is stored as 29556, while 115 out of 255 is stored as 29555 and would not
        // be equal.
        QCOMPARE(colour(done, 1002), QColor::fromRgbF(1.0f, 0.451f, 0.604f));
        QCOMPARE(text(done, 1003), QStringLiteral("2024-09-02 08:15"));
        QCOMPARE(text(done, 1051), QStringLiteral("栖木花园 一期1栋1单元101室"));
        QCOMPARE(text(done, 1004), QStringLiteral("完成"));
        QCOMPARE(colour(done, 1004), QColor::fromRgbF(0.6f, 0.6f, 0.6f));
        QVERIFY(!Tag::find(done->contentView(), 2000));

        TableViewCell* applied = table->cellForRowAtIndexPath({0, 1});
        QCOMPARE(applied->reuseIdentifier(), QStringLiteral("repairCell"));
        QCOMPARE(text(applied, 1002), QStringLiteral("水电燃气"));
        QCOMPARE(text(applied, 1004), QStringLiteral("申请中"));
        QCOMPARE(colour(applied, 1004), QColor::fromRgbF(0.976f, 0.384f, 0.125f));
        // The record without an "img" key uses the photo prototype; "repairCell_noImg" is for the
        // one whose "img" is empty.
        TableViewCell* noImg = table->cellForRowAtIndexPath({0, 2});
        QCOMPARE(noImg->reuseIdentifier(), QStringLiteral("repairCell"));
        // The photo views exist in both cells and must be hidden, since there is no name to load
        // for them.
        for (TableViewCell* cell : {applied, noImg})
            for (int tag = 3001; tag <= 3003; ++tag)
                QVERIFY(!Tag::find(cell->contentView(), tag)->isVisible());
        // The fourth row lies below the screen on the smallest profile: its cell straight from the list.
        // The list makes it for the table, which would own it; here the test does.
        const std::unique_ptr<TableViewCell> owned(list->cellForRowAtIndexPath(table, {0, 3}));
        TableViewCell* other = owned.get();
        QVERIFY(other);
        // Type 4 and status 7 have no entry, so the texts stay blank and the type picture is
        // empty.
        QCOMPARE(text(other, 1002), QString());
        QCOMPARE(text(other, 1004), QString());
        QVERIFY(qobject_cast<QLabel*>(Tag::find(other->contentView(), 1005))->pixmap().isNull());

        // A cell that showed a finished request shows the next one's status in orange again.
        static_cast<RepairListCell*>(done)->setRecord(record(1, 1, QString()));
        QCOMPARE(text(done, 1004), QStringLiteral("拒绝"));
        QCOMPARE(colour(done, 1004), QColor::fromRgbF(0.976f, 0.384f, 0.125f));
    }

    // Thumbnails: "a,,b" fills the first and third views; a cached small file is read, a missing one
    // downloaded with "&type=1" and cached at 89 by 89; what is no picture shows the default.
    void thumbnails() {
        // A thumbnail is cached under its name followed by "Small", so this is the file for the
        // photo "a". It is green because the server below sends blue: the colour tells where a
        // picture came from.
        NamedImageCache::cacheImageIntoFileWithName(QStringLiteral("aSmall"),
                                                    picture(Qt::green, QSize(89, 89)));
        server().route("GET", "/ci/user/img/dl", [](const SimRequest& request) {
            const QString path = request.queryItems.value("path").toString();
            if (path == QLatin1String("bad")) return SimResponse::text("no picture");
            return SimResponse::bytes(png(Qt::blue, QSize(300, 200)), "image/png");
        });
        // A cached file that exists but cannot be decoded. The server would answer "broken" with a
        // blue picture, so the default picture expected for it later tells the two apart.
        QFile broken(NamedImageCache::getCacheImagePathWithName(QStringLiteral("brokenSmall")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        // Closing writes the buffered bytes out before the page reads the file.
        broken.close();
        server().setPayload(kRepairListPath,
                            listPage(1, 1,
                                     QVariantList{record(1, 0, QStringLiteral("a,,b/2024/09/b.jpg")),
                                                  record(2, 0, QStringLiteral("broken,bad,../../escape"))}));
        PVRepairVC* list = open();
        TableView* table = list->repairTabelview();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 2);

        QWidget* first = table->cellForRowAtIndexPath({0, 0})->contentView();
        QTRY_COMPARE(shownColour(Tag::find(first, 3001)), QColor(Qt::green));
        QVERIFY(!Tag::find(first, 3002)->isVisible());
        QTRY_COMPARE(shownColour(Tag::find(first, 3003)), QColor(Qt::blue));
        // "a" came from the cache; "b/2024/09/b.jpg" was downloaded as a thumbnail and cached small.
        QList<SimRequest> downloads = server().requests("/ci/user/img/dl");
        QStringList paths;
        // The log may already hold downloads of the second row too, so the paths are collected and
        // searched, not compared with a fixed list.
        for (const SimRequest& request : downloads) {
            QCOMPARE(request.queryItems.value("type").toString(), QStringLiteral("1"));
            paths.append(request.queryItems.value("path").toString());
        }
        QVERIFY(!paths.contains("a"));
        QVERIFY(paths.contains("b/2024/09/b.jpg"));
        // The server sent 300 by 200; the cached copy is square whatever the shape of the
        // original.
        const QImage cached =
            NamedImageCache::getImageFromCacheWithName(QStringLiteral("b/2024/09/b.jpgSmall"));
        QCOMPARE(cached.size(), QSize(89, 89));

        QWidget* second = table->cellForRowAtIndexPath({0, 1})->contentView();
        // Taken from the default picture at the same pixel that shownColour() reads from a label,
        // so that the two can be compared.
        const QColor fallback = shownColourOf(RepairListCell::kDefaultImage);
        QTRY_COMPARE(shownColour(Tag::find(second, 3001)), fallback);
        QTRY_COMPARE(shownColour(Tag::find(second, 3002)), fallback);
        QTRY_COMPARE(shownColour(Tag::find(second, 3003)), QColor(Qt::blue));
        // A name from the server that climbs up stays a file inside the cache folder.
        QTRY_VERIFY(QFileInfo::exists(
            NamedImageCache::getCacheImagePathWithName(QStringLiteral("../../escapeSmall"))));
        // absolutePath() drops the last part of a path, so the made-up name "x", which need not
        // exist, leaves the cache folder itself to compare with.
        QCOMPARE(QFileInfo(NamedImageCache::getCacheImagePathWithName(QStringLiteral("../../escapeSmall")))
                     .absolutePath(),
                 QFileInfo(NamedImageCache::imageCacheFolder() + "/x").absolutePath());
    }

    // A tap on a row opens the detail of that record.
    void rowOpensItsDetail() {
        server().setPayload(kRepairListPath, listPage(1, 1, records(3)));
        PVRepairVC* list = open();
        QTRY_COMPARE(list->repairTabelview()->numberOfRowsInSection(0), 3);
        // Taps the second of three records. Their texts differ, so a detail opened with a
        // neighbour's data would fail the comparison.
        tapRow(list->repairTabelview(), 1);
        QTRY_VERIFY(qobject_cast<PVAddRepairDetailVC*>(m_stack->top()));
        QCOMPARE(qobject_cast<PVAddRepairDetailVC*>(m_stack->top())->data(), list->arryData().at(1).toMap());
    }

private:
    // Reads pixel (3, 3) as shownColour() does, so the picture must be at least 4 by 4.
    static QColor shownColourOf(const QString& imageName) {
        return Image::named(imageName).toImage().pixelColor(3, 3);
    }
};

NW_TEST(RepairListTest)

#include "RepairListTest.moc"
