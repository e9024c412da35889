/*
 * Checks the complaints list page against a simulated base server: what it shows for each kind of
 * reply, how it pages, and where its buttons lead. Each test scripts the server's answer first and
 * then opens the page on a fresh navigation stack, because the page sends its request as it
 * appears. The outcome is read from four places: the page's widgets, the requests the server
 * recorded, the stored unread counters and the stored message list. A logged-in user with a bound
 * house and a chosen village is set up before every test, and addAndBind later swaps that user for
 * one without a house.
 */
#include "RepairFixture.h"
#include "account/PVBindingHouseVC.h"
#include "net/EndpointTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "property/ComplaintCell.h"
#include "property/PVAddCompaintViewController.h"
#include "property/PVComplaintDetailViewController.h"
#include "property/PVComplaintViewController.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace RepairTest;

namespace {
// Builds the paged payload from values that need not agree with each other. That lets a test send
// total 0 beside two records, or total 4 beside an empty list, and so find out which of them the
// page goes by.
QVariantMap countedPage(int pageNo, int totalPage, int total, const QVariant& list) {
    return {{"pageNo", pageNo}, {"totalPage", totalPage}, {"total", total}, {"result", list}};
}

// An invalid QVariant leaves its key out of the record altogether, which is how a test gets a
// record without "type" or "replyStatus". A valid value goes in with the type it has, so 1 and "1"
// stay different on the wire.
QVariantMap complaint(const QVariant& type, const QVariant& replyStatus, const QString& message) {
    QVariantMap record{{"message", message},
                       {"des", QStringLiteral("栖木花园")},
                       {"time", QStringLiteral("2024-08-20 08:05")}};
    if (type.isValid()) record.insert("type", type);
    if (replyStatus.isValid()) record.insert("replyStatus", replyStatus);
    return record;
}

// Kind and reply state alternate together: complaints(2) gives "第1条" with type 0 and replyStatus
// 0, then "第2条" with type 1 and replyStatus 1.
QVariantList complaints(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(complaint(i % 2, i % 2, QStringLiteral("第%1条").arg(i + 1)));
    return list;
}

// Reads back the stored messages' "msg" values in stored order. A missing list counts as an empty
// one, so a comparison then fails on its contents instead of on an empty optional.
QVariantList messageNames() {
    QVariantList types;
    for (const QVariant& entry :
         PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList()))
        types.append(entry.toMap().value("msg"));
    return types;
}
} // namespace

// The complaints and suggestions list: its replies, cells, pages and the unread counter.
class ComplaintListTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Holds the window and the pages in it. cleanup() resets it before m_base, so the pages are
    // gone before the server they talk to.
    std::unique_ptr<Stack> m_stack;

    BaseServerSim& server() { return m_base->server(); }

    // Builds the page from the storyboard and pushes it, which starts its first request. The reply
    // has not been handled on return, so callers wait with the QTRY macros. The result is null if
    // the storyboard yields another class.
    PVComplaintViewController* open() {
        auto* list = qobject_cast<PVComplaintViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVComplaintViewController"));
        if (list) m_stack->push(list);
        return list;
    }

    // Treats a failure view that was never made and one that is hidden alike: both give null.
    // Callers can therefore use the result as a plain yes or no.
    static QWidget* failure(PVComplaintViewController* list) {
        LoadFailView* view = list->loadFaildView();
        return view && view->isVisible() ? view : nullptr;
    }

    static bool hasAddButton(PVComplaintViewController* list) {
        return list->navigationItem()->rightBarButtonItem() != nullptr;
    }

private Q_SLOTS:
    // State is reset before anything is stored in it, and the server exists before the login and
    // the first page. The user id 10001 and village 101 set here are what the tests later look for
    // in requests and in the binding page.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"), {house()});
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // Every reply but a transport error clears the complaint counter and the complaint messages
    // (300 and 400 too), posting nothing; then each reply shows what it says.
    void replies_data() {
        // An empty tip means that no failure view may show, and "cleared" says whether the unread
        // state must be gone afterwards. The transport error is the one row where it must stay.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tip"); // the load-failure view's tip; empty: none shows
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("addButton");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("total 0 with records")
            << "total0" << PVComplaintViewController::kEmptyTip << "立即添加" << false << 0 << true;
        QTest::newRow("total above 0, empty list") << "empty"
                                                   << ""
                                                   << "" << true << 0 << true;
        QTest::newRow("null list") << "null"
                                   << ""
                                   << "" << true << 0 << true;
        QTest::newRow("two records") << "two"
                                     << ""
                                     << "" << true << 2 << true;
        QTest::newRow("300") << "300"
                             << "数据异常"
                             << "重新加载" << true << 0 << true;
        QTest::newRow("400") << "400"
                             << ""
                             << "" << true << 0 << true;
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
        // The two counters add up to a total of 5. Once the complaint part drops from 3 to 0 the
        // total must read 2, which shows that the repair part was left alone and the sum was
        // worked out again.
        defaults->setObject("3", UserDefaultsKeys::UnReadTouSuMsgNum);
        defaults->setObject("2", UserDefaultsKeys::UnReadBaoXiuMsgNum);
        UserAPI::setNoSeeNum();
        // Type 3 appears both as text ("b") and as a number ("d"), and both must be removed. The
        // entries of types 2, 0 and 1 stay in their order, which leaves a, c, e.
        PVAppDelegate::shared()->writeFirstPageMsg(
            {QVariantMap{{"msg", "a"}, {"type", "2"}}, QVariantMap{{"msg", "b"}, {"type", "3"}},
             QVariantMap{{"msg", "c"}, {"type", "0"}}, QVariantMap{{"msg", "d"}, {"type", 3}},
             QVariantMap{{"msg", "e"}, {"type", "1"}}});
        // Two records come with a total of 0, and the expected row count is 0: the total decides
        // for the empty state, whatever the list holds.
        if (reply == "total0") server().setPayload(kAdviceListPath, countedPage(1, 1, 0, complaints(2)));
        if (reply == "empty") server().setPayload(kAdviceListPath, countedPage(1, 1, 4, QVariantList()));
        if (reply == "null")
            server().setPayload(kAdviceListPath, countedPage(1, 1, 4, QVariant::fromValue(nullptr)));
        if (reply == "two") server().setPayload(kAdviceListPath, countedPage(1, 1, 2, complaints(2)));
        if (reply == "300") server().setMessage(kAdviceListPath, 300, "x");
        if (reply == "400") server().setMessage(kAdviceListPath, 400, "taken over");
        if (reply == "drop") server().setReply(kAdviceListPath, SimResponse::drop());
        NotificationCounter scrolls(NotificationNames::ScrollDisplay);

        // The reply, the counters and the notification counter have to be in place before this
        // line, since opening the page sends the request and its handling touches all of them.
        PVComplaintViewController* list = open();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("投诉建议"));
        QTRY_VERIFY(!server().requestsTo(kAdviceListPath).isEmpty());
        const SimRequest request = server().requestsTo(kAdviceListPath).first();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(request.queryItems.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(request.queryItems.value("pageSize").toString(), QStringLiteral("10"));
        QVERIFY(request.queryItems.contains("imei"));
        QVERIFY(!request.queryItems.contains("vid"));
        // A 400 raises the re-login alert, and its cancel button takes the page off the stack. The
        // checks on the page's own widgets further down are skipped for this row, while those on
        // the counters still apply.
        if (reply == "400") {
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
            // Its "取消" leaves the list.
            QVERIFY(alert()->pressButton("取消"));
            QTRY_VERIFY(m_stack->top() != list);
        } else if (!tip.isEmpty()) {
            QTRY_VERIFY(failure(list));
        }
        // The progress mark goes once loading is over. Without this wait, the checks that no
        // failure view shows could pass simply because the reply had not arrived yet.
        QTRY_VERIFY(!ProgressHUD::isVisible());

        if (reply != "400") {
            if (tip.isEmpty()) {
                QVERIFY(!failure(list));
            } else {
                QCOMPARE(list->loadFaildView()->loadFailTipLabel()->text(), tip);
                QCOMPARE(list->loadFaildView()->reloadBtn()->text(), button);
                QCOMPARE(list->loadFaildView()->geometry(),
                         QRect(0, 0, Screen::width(), Screen::height() - 64));
            }
            QCOMPARE(hasAddButton(list), addButton);
            QCOMPARE(list->mTableView()->numberOfRowsInSection(0), rows);
        }
        if (cleared) {
            QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadTouSuMsgNum), QStringLiteral("0"));
            QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("2"));
            QCOMPARE(messageNames(), (QVariantList{"a", "c", "e"}));
        } else {
            QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("5"));
            QCOMPARE(messageNames().size(), 5);
        }
        QCOMPARE(scrolls.count, 0);
    }

    // The cells: kinds by "type" (a missing one is a complaint, "2" a suggestion), reply states
    // (a missing "replyStatus" is not replied), colours and icons.
    void cells() {
        // The three records mix absent, text and numeric values: no type and no status, then "2"
        // with 1, then 0 with "1". The cell has to read a number and its text form alike.
        server().setPayload(
            kAdviceListPath,
            countedPage(1, 1, 3,
                        QVariantList{complaint(QVariant(), QVariant(), "噪音"), complaint("2", 1, "加装长椅"),
                                     complaint(0, "1", "电梯")}));
        PVComplaintViewController* list = open();
        TableView* table = list->mTableView();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 3);
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), 100.0);
        // Looks a label up by its tag in the row's cell. Neither the cell nor the label is checked
        // for null, so the row must have a cell and the tag must belong to a QLabel.
        auto text = [table](int row, int tag) {
            return qobject_cast<QLabel*>(
                       Tag::find(table->cellForRowAtIndexPath({0, row})->contentView(), tag))
                ->text();
        };
        auto colour = [table](int row, int tag) {
            return Tag::find(table->cellForRowAtIndexPath({0, row})->contentView(), tag)
                ->palette()
                .color(QPalette::WindowText);
        };
        // The expected colours are built from fractions on purpose. QColor keeps 16 bits per
        // channel and compares them all, so 0.98 becomes about 64224, while the 8-bit value 250
        // would become 64250 and compare unequal.
        const QColor red = QColor::fromRgbF(0.98f, 0.4f, 0.345f);
        const QColor blue = QColor::fromRgbF(0.322f, 0.706f, 1.0f);
        QCOMPARE(table->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), QStringLiteral("CompaintCell"));
        QCOMPARE(text(0, 1001), QStringLiteral("投诉"));
        QCOMPARE(colour(0, 1001), red);
        QCOMPARE(colour(0, 1005), red);
        QCOMPARE(text(0, 2000), QStringLiteral("未回复"));
        QCOMPARE(colour(0, 2000), QColor::fromRgbF(0.6f, 0.6f, 0.6f));
        QCOMPARE(text(0, 1002), QStringLiteral("噪音"));
        QCOMPARE(text(0, 1051), QStringLiteral("栖木花园"));
        QCOMPARE(text(0, 1003), QStringLiteral("2024-08-20 08:05"));
        // isHidden() asks whether this widget itself was hidden. A test with isVisible() would
        // also be satisfied by a hidden parent.
        QVERIFY(Tag::find(table->cellForRowAtIndexPath({0, 0})->contentView(), 1006)->isHidden());
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(table->cellForRowAtIndexPath({0, 0})->contentView(), 1004))
                     ->pixmap()
                     .toImage(),
                 Image::named("complaint_complaintAdd").toImage());
        QCOMPARE(text(1, 1001), QStringLiteral("建议"));
        QCOMPARE(colour(1, 1001), blue);
        QCOMPARE(text(1, 2000), QStringLiteral("已回复"));
        QCOMPARE(text(2, 1001), QStringLiteral("投诉"));
        QCOMPARE(text(2, 2000), QStringLiteral("已回复"));

        // A row opens its detail with its record.
        tapRow(table, 1);
        // The detail page must hold the same record that the list keeps at index 1, so the row
        // number has to lead to the matching entry of mData.
        QTRY_VERIFY(qobject_cast<PVComplaintDetailViewController*>(m_stack->top()));
        QCOMPARE(qobject_cast<PVComplaintDetailViewController*>(m_stack->top())->data(),
                 list->mData().at(1).toMap());
    }

    // Pages: a later page appends; pulling up after the last sends nothing and says "没有更多"; the
    // first page is loaded again whenever the list shows again.
    void pagesAndReappearance() {
        // Page 1 of 2 arrives with 10 of 12 records, so hasNext() must be true. The second page
        // brings the other 2, which are added to the first ones: 10 + 2 = 12 rows.
        server().setPayload(kAdviceListPath, countedPage(1, 2, 12, complaints(10)));
        PVComplaintViewController* list = open();
        TableView* table = list->mTableView();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 10);
        QVERIFY(list->hasNext());
        // The scripted payload is sent whatever page number is asked for, so it has to be replaced
        // before the footer starts the next request.
        server().setPayload(kAdviceListPath, countedPage(2, 2, 12, complaints(2)));
        table->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 12);
        QCOMPARE(server().requestsTo(kAdviceListPath).last().queryItems.value("pageNo").toString(),
                 QStringLiteral("2"));
        QVERIFY(!list->hasNext());
        // Taken before the refused pull. The later comparison with sent + 1 then covers two things
        // at once: the pull sent nothing, and the return to the page sent exactly one request.
        const int sent = int(server().requestsTo(kAdviceListPath).size());
        table->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(hudText(), PVComplaintViewController::kNoMore);

        // Back from a pushed page: page 1 again, the only request after the refused pull.
        server().setPayload(kAdviceListPath, countedPage(1, 1, 3, complaints(3)));
        // Covering the list and uncovering it again makes it appear anew. The row count falls from
        // 12 to 3, which shows that a reloaded first page replaces the old rows and is not
        // appended to them.
        m_stack->push(rootPage("next"));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(table->numberOfRowsInSection(0), 3);
        QCOMPARE(server().requestsTo(kAdviceListPath).size(), sent + 1);
        QCOMPARE(server().requestsTo(kAdviceListPath).last().queryItems.value("pageNo").toString(),
                 QStringLiteral("1"));
        QCOMPARE(list->pageNum(), 1);
    }

    // The empty state's "立即添加" and the bar's "添加" open the form; without a bound house the
    // binding invitation shows, nothing is sent, and "去绑定" opens the binding.
    void addAndBind() {
        // A total of 0 brings up the empty state. Its button is the failure view's reloadBtn,
        // whose action depends on the state shown: here it opens the form, further down the
        // binding page.
        server().setPayload(kAdviceListPath, countedPage(1, 0, 0, QVariantList()));
        PVComplaintViewController* list = open();
        QTRY_VERIFY(failure(list));
        tap(list->loadFaildView()->reloadBtn());
        QTRY_VERIFY(qobject_cast<PVAddCompaintViewController*>(m_stack->top()));
        // Three requests are expected after this return: one from opening the list, one from the
        // form and one from the list showing again.
        m_stack->nav->popToViewController(list, false);
        // The form read the list as it opened (what it holds before a submit); shown again, the list
        // loads its first page again.
        QTRY_COMPARE(server().requestsTo(kAdviceListPath).size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // The new user has no house, so loadData() decides without asking the server. That is why
        // the failure view is checked at once, with no waiting, and why the request count must
        // still be 3 at the end.
        logInAs(QStringLiteral("10002"), {});
        list->loadData();
        QVERIFY(failure(list));
        QCOMPARE(list->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("你还没有绑定任何小区"));
        tap(list->loadFaildView()->reloadBtn());
        QTRY_VERIFY(qobject_cast<PVBindingHouseVC*>(m_stack->top()));
        // Logging in as another user leaves the chosen village in place, so the binding page
        // receives the 101 selected in init().
        QCOMPARE(qobject_cast<PVBindingHouseVC*>(m_stack->top())->villageId(), QStringLiteral("101"));
        QVERIFY(baseMarkerAnswered());
        QCOMPARE(server().requestsTo(kAdviceListPath).size(), 3);
    }
};

NW_TEST(ComplaintListTest)

#include "ComplaintListTest.moc"
