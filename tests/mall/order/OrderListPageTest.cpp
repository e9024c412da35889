/*
 * Runs the order list page against a simulated mall server and checks what it asks for, what it
 * shows and where it navigates. A test usually installs its answers with serve, pushes the page
 * with open, which sets off the first request, then polls the request count or the list size.
 * Tests wait for the progress HUD to go before the next tap or pull, so that one load is over
 * before another starts. Kinds 0, 1 and 2 stand for product, standard service and custom service
 * orders, and they differ in request format, reply shape and table layout. Each test function and
 * data row gets its own server and navigation stack from init.
 */
#include "OrderFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/order/Mall_orderLastCell.h"
#include "mall/order/Mall_orderListViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

using namespace OrderTest;

namespace {
// How the server answers a page.
enum class PageAnswer { Relogin, Orders, Empty, NoData, NotArray, OtherCode, Failure };

// The index keeps orders apart: a product order gets the text "p100" for index 100, a service
// order the number itself. A kind other than 0 or 1 yields a custom order.
QVariantMap orderOfKind(int kind, int index) {
    if (kind == 0) return productOrder(QStringLiteral("p%1").arg(index), "W");
    if (kind == 1) return standardOrder(index, 0);
    return customOrder(index, 1);
}
} // namespace
// Must stand at global scope, outside the unnamed namespace. It lets the test data table hold a
// PageAnswer, which addColumn and QFETCH in the replies test need.
Q_DECLARE_METATYPE(PageAnswer)

// The order list page: its requests per kind and filter, its answer to every kind of reply, its
// paging, kinds panel and way back.
class OrderListPageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after m_mall, so if both are still set when the test object goes, the pages are
    // destroyed before the server they talk to.
    std::unique_ptr<Stack> m_stack;

    // Dereferences m_mall, so it may be used only between init and cleanup.
    MallApiServerSim& server() { return m_mall->server(); }

    // The page number a request asks for (from "start" for product orders).
    static int pageOf(int kind, const SimRequest& request) {
        // "start" is a zero-based offset with ten orders to a page: 0 gives page 1, 10 gives page
        // 2. The division rounds down, so 9 still counts as page 1.
        if (kind == 0) return request.json.toMap().value("start").toInt() / 10 + 1;
        // A missing pageNo reads as 0, which serve treats like a later page, not as page 1.
        return request.form.value("pageNo").toInt();
    }

    // Page 1 of `first` orders (ten or fewer, two pages in all) and `later` for every other page.
    void serve(int kind, int first, PageAnswer later = PageAnswer::Empty,
               PageAnswer firstAnswer = PageAnswer::Orders) {
        // Calling serve again for the same kind replaces the earlier answers; reloadAndPullDown
        // relies on this to turn a failing server into a working one.
        server().route("POST", server().fullPath(kOrderListPaths.at(kind)),
                       [=, this](const SimRequest& request) {
                           const int page = pageOf(kind, request);
                           const PageAnswer answer = page == 1 ? firstAnswer : later;
                           // Order numbers are page * 100 + i, so pages cannot share an order:
                           // page 1 starts at 100, page 2 at 200. A later page holds three orders
                           // whatever `first` is, which is where totals such as 10 + 3 = 13 come
                           // from.
                           QVariantList orders;
                           if (answer == PageAnswer::Orders)
                               for (int i = 0; i < (page == 1 ? first : 3); ++i)
                                   orders << orderOfKind(kind, page * 100 + i);
                           switch (answer) {
                           case PageAnswer::Relogin:
                               return SimResponse::json(server().messageEnvelope(400, "登录失效"));
                           case PageAnswer::OtherCode:
                               return SimResponse::json(server().messageEnvelope(300, "服务繁忙"));
                           case PageAnswer::Failure:
                               return SimResponse::drop();
                           case PageAnswer::NoData:
                               // A success code with no data at all, unlike Empty, which sends a
                               // list with nothing in it.
                               return SimResponse::json(QVariantMap{{"code", 200}});
                           case PageAnswer::NotArray:
                               // Product orders get text where the list itself belongs. Service
                               // orders keep a proper map with its totalPage, and only "result"
                               // has the wrong type.
                               return SimResponse::json(server().successEnvelope(
                                   kind == 0 ? QVariant("x")
                                             : QVariant(QVariantMap{{"result", "x"}, {"totalPage", 2}})));
                           // Orders and Empty leave the switch here and share the replies below;
                           // for Empty the list has simply stayed empty.
                           default:
                               break;
                           }
                           // Product orders are the bare list with no page total. Service orders
                           // come wrapped with totalPage 2, even when empty, so a pull-up from
                           // page 1 still sends a request.
                           if (kind == 0) return SimResponse::json(server().successEnvelope(orders));
                           return SimResponse::json(
                               server().successEnvelope(QVariantMap{{"result", orders}, {"totalPage", 2}}));
                       });
    }

    Mall_orderListViewController* open(int kind) {
        auto* page = qobject_cast<Mall_orderListViewController*>(
            Storyboard::instantiate("MainStoryboard", "Mall_orderListViewController"));
        // Set before the push, so that the kind is in place when the page appears and sends its
        // first request.
        page->setType_order(kind);
        m_stack->push(page);
        return page;
    }

    // A view that was not created and one that is hidden both give an empty string, so comparing
    // with QString() means no failure view is showing.
    static QString failureTip(Mall_orderListViewController* page) {
        LoadFailView* view = page->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }

    // Counts every request to this list since the test began, answered or not, so the numbers
    // expected in a test add up from step to step. requestsTo takes the short path, while routes
    // are installed under fullPath.
    int requestCount(int kind) { return int(server().requestsTo(kOrderListPaths.at(kind)).size()); }

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each data row as well as each plain test, so no
    // request count or route carries over.
    void init() { openMall(m_mall, m_stack); }
    void cleanup() { closeMall(m_mall, m_stack); }

    // Another village chosen while a page covers the list, before the old village's orders came:
    // that answer is dropped, and shown again the list reads the new village's orders.
    void villageChangedWhileCovered() {
        const QString path = kOrderListPaths.at(0);
        serve(0, 4);
        // Keeps the first answer back until releaseHeld, so the village can change while the
        // request is under way. The second request is answered without another release.
        server().setAfterHandling(server().fullPath(path), SimResponse::Mode::Held, 0, 1);
        Mall_orderListViewController* page = open(0);
        QTRY_COMPARE(requestCount(0), 1);
        m_stack->push(new ViewController);
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        // The count of 1 proves the old village's answer was still outstanding. Without it the
        // empty list checked next could just mean that nothing had been sent.
        QCOMPARE(server().releaseHeld(), 1);
        QVERIFY(mallRequestsSettled());
        QVERIFY(page->orderList().isEmpty());

        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(requestCount(0), 2);
        QCOMPARE(server().requestsTo(path).last().json.toMap().value("villageId").toString(),
                 QStringLiteral("102"));
        QTRY_COMPARE(page->orderList().size(), 4);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Waits for stray requests before counting again: the notification and the return to the
        // page together must cause one reload, not two.
        QVERIFY(mallRequestsSettled());
        QCOMPARE(requestCount(0), 2);
    }

    // Another filter tapped while the server is slow, then 取消: none of the last filter's orders
    // stays under the new one.
    void filterCancelledShowsNoOldOrders_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("product orders") << 0;
        QTest::newRow("service orders") << 1;
    }
    void filterCancelledShowsNoOldOrders() {
        QFETCH(int, kind);
        serve(kind, 4);
        Mall_orderListViewController* page = open(kind);
        QTRY_COMPARE(page->orderList().size(), 4);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The server takes the next request but does not reply, so the HUD stays up long enough
        // for its cancel button to be pressed.
        server().setAfterHandling(server().fullPath(kOrderListPaths.at(kind)), SimResponse::Mode::Silent, 0,
                                  1);
        QPushButton* other = page->filterButton(2);
        // The tapped button has to differ from the one chosen at the start, because a tap on the
        // chosen filter sends nothing and the wait for a second request would time out.
        QVERIFY(other && other != page->ingTypeBtn());
        tap(other);
        QTRY_COMPARE(requestCount(kind), 2);
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(page->orderList().isEmpty());
        // Standard service orders are sections of their own; the other kinds rows of one section.
        TableView* table = page->mTableView();
        QCOMPARE(kind == 1 ? table->numberOfSections() : table->numberOfRowsInSection(0), 0);
    }

    // The first request follows 进行中; each filter button asks again with its own field.
    void requestFields_data() {
        QTest::addColumn<int>("kind");
        // Tags 5, 6 and 7 map to the filter buttons by tag - 5, so 7 is filterButton(2).
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("filterField");
        QTest::addColumn<QString>("value");
        // The empty value is still sent as a field: the check of the exact key list in
        // requestFields fails if isHistory is left out.
        QTest::newRow("product 全部") << 0 << 5 << "isHistory"
                                      << "";
        QTest::newRow("product 进行中") << 0 << 6 << "isHistory"
                                        << "false";
        QTest::newRow("product 已完成") << 0 << 7 << "isHistory"
                                        << "true";
        QTest::newRow("standard 全部") << 1 << 5 << "listType"
                                       << "0";
        QTest::newRow("standard 进行中") << 1 << 6 << "listType"
                                         << "1";
        QTest::newRow("standard 已完成") << 1 << 7 << "listType"
                                         << "2";
        QTest::newRow("custom 全部 is sent as 1") << 2 << 5 << "type"
                                                  << "1";
        QTest::newRow("custom 进行中") << 2 << 6 << "type"
                                       << "1";
        QTest::newRow("custom 已完成") << 2 << 7 << "type"
                                       << "2";
    }
    void requestFields() {
        QFETCH(int, kind);
        QFETCH(int, tag);
        QFETCH(QString, filterField);
        QFETCH(QString, value);
        serve(kind, 3);
        Mall_orderListViewController* page = open(kind);
        QTRY_COMPARE(requestCount(kind), 1);
        QCOMPARE(page->titleLabel()->text(), Mall_orderListViewController::titleOfKind(kind));
        QCOMPARE(page->lastBtn(), page->ingTypeBtn());
        QPushButton* filter = page->filterButton(tag - 5);
        // The page opens with 进行中 chosen, so the rows with tag 6 examine the opening request. The
        // other rows need a tap and examine the second one.
        if (filter != page->ingTypeBtn()) {
            QTRY_VERIFY(!ProgressHUD::isVisible());
            tap(filter);
            QTRY_COMPARE(requestCount(kind), 2);
        }
        const SimRequest request = server().requestsTo(kOrderListPaths.at(kind)).last();
        // Product orders are posted as a JSON body, service orders as form fields. Both become one
        // map here so that the filter check can be shared.
        const QVariantMap fields = kind == 0 ? request.json.toMap() : request.form;
        // toString makes a JSON false and the text "false" equal, and turns a missing field into
        // "". The key lists below are what tell a missing field from an empty one.
        QCOMPARE(fields.value(filterField).toString(), value);
        if (kind == 0) {
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json;charset=UTF-8"));
            // A QVariantMap returns its keys in sorted order, so the expected names are written
            // alphabetically.
            QCOMPARE(fields.keys(), (QStringList{"buyerUserId", "count", "isHistory", "start", "villageId"}));
            QCOMPARE(fields.value("buyerUserId").toString(), QStringLiteral("10001"));
            QCOMPARE(fields.value("villageId").toString(), QStringLiteral("101"));
            QCOMPARE(fields.value("start").toString(), QStringLiteral("0"));
            QCOMPARE(fields.value("count").toString(), QStringLiteral("10"));
        } else {
            QStringList keys{"pageNo", "pageSize", filterField, "userId"};
            // The filter field's place depends on its name: listType sorts before pageNo, type
            // between pageSize and userId. Sorting puts the expected list in the map's order for
            // both.
            keys.sort();
            QCOMPARE(fields.keys(), keys);
            QCOMPARE(fields.value("userId").toString(), QStringLiteral("10001"));
            QCOMPARE(fields.value("pageNo").toString(), QStringLiteral("1"));
            QCOMPARE(fields.value("pageSize").toString(), QStringLiteral("10"));
        }
        // The chosen filter turns orange and the underline moves under it.
        QVERIFY(filter->styleSheet().contains(QColor::fromRgbF(1, 0.753f, 0).name()));
        // The underline is animated, so its centre is polled until it arrives under the button;
        // its height stays at 36.
        QTRY_COMPARE(Animation::currentCenter(page->smbleLable()),
                     QPoint(filter->geometry().center().x(), 36));
        // The chosen button again asks nothing.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const int asked = requestCount(kind);
        tap(filter);
        // Letting requests settle first means that one wrongly sent by the tap would be in the
        // count compared next.
        QVERIFY(mallRequestsSettled());
        QCOMPARE(requestCount(kind), asked);
    }

    void replies_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::addColumn<PageAnswer>("answer");
        QTest::addColumn<int>("orders");      // in the list afterwards
        QTest::addColumn<QString>("view");    // the failure view's tip, "" when none shows
        QTest::addColumn<QString>("message"); // a status or error text shown, "" for none
        // The page number rises only when a later page brings orders, so an empty or failed page 2
        // leaves it at 1 and can be asked for again. The exception is a service reply without
        // data, which leaves it at 2.
        QTest::addColumn<int>("currPage");
        // A null QString compares equal to "", so it serves for both "no view" and "no message".
        const QString none;
        const QString noOrders = QStringLiteral("该分类暂无订单");
        const QString network = QStringLiteral("网络异常，请稍后再试");
        const QString noMore = QStringLiteral("暂无更多数据");
        const QString updating = QStringLiteral("业务更新中");
        for (int kind = 0; kind < 3; ++kind) {
            const QByteArray k = QByteArray::number(kind);
            const bool product = kind == 0;
            QTest::newRow(QByteArray(k + " 400").constData())
                << kind << 1 << PageAnswer::Relogin << 0 << none << none << 1;
            QTest::newRow(QByteArray(k + " orders").constData())
                << kind << 1 << PageAnswer::Orders << 3 << none << none << 1;
            // Ten orders of page 1 plus the three that serve gives for a later page.
            QTest::newRow(QByteArray(k + " next page").constData())
                << kind << 2 << PageAnswer::Orders << 13 << none << none << 2;
            QTest::newRow(QByteArray(k + " empty first page").constData())
                << kind << 1 << PageAnswer::Empty << 0 << noOrders << none << 1;
            QTest::newRow(QByteArray(k + " empty later page").constData())
                << kind << 2 << PageAnswer::Empty << 10 << none << noMore << 1;
            // All kinds show 业务更新中 here, but only product orders also show the empty-list view.
            QTest::newRow(QByteArray(k + " no data first page").constData())
                << kind << 1 << PageAnswer::NoData << 0 << (product ? noOrders : none) << updating << 1;
            // Product orders treat missing data on a later page like an empty page: 暂无更多数据 and
            // page 1 kept. Service orders show 业务更新中 instead.
            QTest::newRow(QByteArray(k + " no data later page").constData())
                << kind << 2 << PageAnswer::NoData << 10 << none << (product ? noMore : updating)
                << (product ? 1 : 2);
            QTest::newRow(QByteArray(k + " other code first page").constData())
                << kind << 1 << PageAnswer::OtherCode << 0 << noOrders << none << 1;
            // Product orders pass on the server's own text, while service orders report that there
            // is no more data.
            QTest::newRow(QByteArray(k + " other code later page").constData())
                << kind << 2 << PageAnswer::OtherCode << 10 << none
                << (product ? QStringLiteral("服务繁忙") : noMore) << 1;
            QTest::newRow(QByteArray(k + " failed first page").constData())
                << kind << 1 << PageAnswer::Failure << 0 << network << none << 1;
            // With ten orders already in the list, a failure is told by a passing message and the
            // orders stay; on page 1 the same text fills the failure view instead.
            QTest::newRow(QByteArray(k + " failed later page").constData())
                << kind << 2 << PageAnswer::Failure << 10 << none << network << 1;
        }
        // A value that is no list counts as an empty one: 暂无更多数据 on a later page, the empty-list
        // view on the first.
        QTest::newRow("0 not an array, later page")
            << 0 << 2 << PageAnswer::NotArray << 10 << none << noMore << 1;
        QTest::newRow("2 result not an array")
            << 2 << 1 << PageAnswer::NotArray << 0 << noOrders << none << 1;
        QTest::newRow("2 result not an array, later page")
            << 2 << 2 << PageAnswer::NotArray << 10 << none << noMore << 1;
    }
    void replies() {
        QFETCH(int, kind);
        QFETCH(int, page);
        QFETCH(PageAnswer, answer);
        QFETCH(int, orders);
        QFETCH(QString, view);
        QFETCH(QString, message);
        QFETCH(int, currPage);
        // For page 1 the answer under test goes to the first request. For page 2 the first request
        // gets ten orders, and the answer under test waits for the pull-up.
        if (page == 1)
            serve(kind, 3, PageAnswer::Empty, answer);
        else
            serve(kind, 10, answer);
        Mall_orderListViewController* list = open(kind);
        if (page == 2) {
            QTRY_COMPARE(list->orderList().size(), 10);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            list->mTableView()->refreshFooter()->beginRefreshing();
        }
        // Recording starts before the waits below let the reply in, so a message that soon
        // disappears is still found. For page 2 it also leaves out the texts of the first load.
        HudRecorder hud;
        QTRY_VERIFY(requestCount(kind) >= page);
        if (answer == PageAnswer::Relogin) {
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
            // The alert about the login appears over the list; the page itself must not be popped.
            QCOMPARE(m_stack->top(), static_cast<ViewController*>(list));
        }
        if (!message.isEmpty())
            QTRY_VERIFY2(hud.statuses.contains(message), qPrintable(hud.statuses.join(',')));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(list->orderList().size(), orders);
        QCOMPARE(list->currPage(), currPage);
        QCOMPARE(failureTip(list), view);
        // The failure view leaves the top 37 points free and fills the rest of the 375 by 667
        // screen, 630 points high.
        if (!view.isEmpty()) QCOMPARE(list->loadFaildView()->geometry(), QRect(0, 37, 375, 667 - 37));
        // Only a network failure offers a titled reload button; an empty list shows the tip alone.
        if (view == QStringLiteral("网络异常，请稍后再试"))
            QCOMPARE(shownTitle(list->loadFaildView(), "reloadBtn"), QStringLiteral("重新加载"));
        else if (!view.isEmpty())
            QCOMPARE(shownTitle(list->loadFaildView(), "reloadBtn"), QString());
        QVERIFY(!list->mTableView()->refreshFooter()->isRefreshing());
        // Kind 1: a section of title, goods and footer rows per order.
        if (kind == 1 && orders > 0) {
            QCOMPARE(list->mTableView()->numberOfSections(), orders);
            QCOMPARE(list->mTableView()->numberOfRowsInSection(0), 3);
        } else if (orders > 0) {
            QCOMPARE(list->mTableView()->numberOfRowsInSection(0), orders);
        }
    }

    // A pull-up past the last service page asks nothing.
    void lastServicePage() {
        serve(1, 10, PageAnswer::Orders);
        Mall_orderListViewController* list = open(1);
        QTRY_COMPARE(list->orderList().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        list->mTableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(list->orderList().size(), 13);
        // Taken from totalPage in the reply. With currPage also at 2, the next pull-up has nothing
        // left to ask for.
        QCOMPARE(list->allPage(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        HudRecorder hud;
        list->mTableView()->refreshFooter()->beginRefreshing();
        // Compared without waiting: the page answers this pull-up itself, at once. Matching the
        // whole list of texts also rules out a loading text, which would mean that a request had
        // started.
        QCOMPARE(hud.statuses, QStringList{QStringLiteral("暂无更多数据")});
        QVERIFY(!list->mTableView()->refreshFooter()->isRefreshing());
        QCOMPARE(list->currPage(), 2);
        QVERIFY(mallRequestsSettled());
        QCOMPARE(requestCount(1), 2);
    }

    // An order deleted from its row leaves the list and the server's list: the next page is asked
    // from what the list holds, so the order behind the first page still shows, and none twice.
    void furtherPageAfterARemoval_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        // Nine orders remain after the removal. Product orders can go on from offset 9, but
        // service orders ask by whole pages, so page 1 is read again and its nine known orders
        // must not appear twice.
        QTest::addColumn<int>("asked"); // "start" of product orders, "pageNo" of service orders
        QTest::newRow("product") << 0 << "orders/id" << 9;
        QTest::newRow("standard") << 1 << "ci/order/standard/delete" << 1;
        QTest::newRow("custom") << 2 << "ci/order/delete" << 1;
    }
    void furtherPageAfterARemoval() {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(int, asked);
        OrderBook book{server(), kind};
        // Eleven orders are one more than a page, so exactly one waits behind the first page: ten
        // are shown, nine after the removal, ten again after the pull-up.
        for (int i = 0; i < 11; ++i)
            book.orders->append(kind == 0   ? productOrder(QStringLiteral("p%1").arg(i), "C")
                                : kind == 1 ? standardOrder(100 + i, 12)
                                            : customOrder(100 + i, 4));
        book.serveList();
        book.serveCall(path, [](QVariantMap) { return std::nullopt; });
        Mall_orderListViewController* list = open(kind);
        QTRY_COMPARE(list->orderList().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        callFromRow(list->mTableView()->cellForRowAtIndexPath({0, 0}), kind == 0   ? kProductDelete
                                                                       : kind == 1 ? kStandardDelete
                                                                                   : kCustomDelete);
        QTRY_COMPARE(list->orderList().size(), 9);
        // The server's list has shrunk as well, 11 - 1 = 10. This shift is what would make an
        // order slip past a request for the plain next page.
        QCOMPARE(book.orders->size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        list->mTableView()->refreshFooter()->beginRefreshing();
        // The second request is the pull-up's, so the deletion took the row out without loading
        // the list again.
        QTRY_COMPARE(requestCount(kind), 2);
        const SimRequest more = server().requestsTo(kOrderListPaths.at(kind)).last();
        QCOMPARE(kind == 0 ? more.json.toMap().value("start").toInt() : more.form.value("pageNo").toInt(),
                 asked);
        QTRY_COMPARE(list->orderList().size(), 10);
        // Compares the ids in order, so a skipped, doubled or misplaced order fails even though
        // the count is right.
        QCOMPARE(idsOf(list->orderList(), book.idKey()), book.ids());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(!list->mTableView()->refreshFooter()->isRefreshing());
    }

    // A service order whose status is no number has no status: its row shows no text and offers
    // neither paying nor cancelling.
    void serviceStatusThatIsNoNumber() {
        const QVariantList statuses{QString(), QStringLiteral(" "), QStringLiteral("abc")};
        server().route("POST", server().fullPath(kOrderListPaths.at(1)), [this, statuses](const SimRequest&) {
            QVariantList orders;
            for (int i = 0; i < statuses.size(); ++i) {
                QVariantMap order = standardOrder(100 + i, 0);
                // Overwrites the numeric status set by standardOrder with an empty, a blank or a
                // lettered text.
                order.insert("status", statuses.at(i));
                orders << order;
            }
            return SimResponse::json(
                server().successEnvelope(QVariantMap{{"result", orders}, {"totalPage", 1}}));
        });
        Mall_orderListViewController* list = open(1);
        QTRY_COMPARE(list->orderList().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        for (int section = 0; section < 3; ++section) {
            // Row 2 is the footer, after the title and goods rows. It is scrolled into view
            // without animation so that its cell can be fetched straight away.
            list->mTableView()->scrollToRowAtIndexPath({section, 2}, TableView::ScrollPosition::Middle,
                                                       false);
            auto* footer =
                qobject_cast<Mall_orderLastCell*>(list->mTableView()->cellForRowAtIndexPath({section, 2}));
            QVERIFY(footer);
            QCOMPARE(labelText(footer, "orderStateLable"), QString());
            QCOMPARE(shownTitle(footer, "btn1"), QString());
            QCOMPARE(shownTitle(footer, "btn2"), QString());
        }
    }

    // A failed first page offers "重新加载", which loads page 1 again; orders take the view away.
    // A pull-down ends its control 1.5 s after the pull, answered or not.
    void reloadAndPullDown() {
        serve(0, 3, PageAnswer::Empty, PageAnswer::Failure);
        Mall_orderListViewController* list = open(0);
        QTRY_COMPARE(failureTip(list), QStringLiteral("网络异常，请稍后再试"));
        // Must come before the tap, since the reload is answered by whatever route is installed
        // when its request arrives.
        serve(0, 4);
        tap(list->loadFaildView()->reloadBtn());
        QTRY_COMPARE(list->orderList().size(), 4);
        QCOMPARE(failureTip(list), QString());
        QCOMPARE(list->currPage(), 1);

        // The third request gets no answer. The route has to go too, or it would still supply the
        // orders served above.
        server().setReply("productOrders", SimResponse::silent());
        server().removeRoute("POST", server().fullPath("productOrders"));
        list->mTableView()->refreshHeader()->beginRefreshing();
        QVERIFY(list->mTableView()->refreshHeader()->isRefreshing());
        QTRY_COMPARE(requestCount(0), 3);
        // No reply comes, so only the page's own timer can end the control; QTRY's default limit
        // of five seconds leaves room for the 1.5.
        QTRY_VERIFY(!list->mTableView()->refreshHeader()->isRefreshing());
        QCOMPARE(list->orderList().size(), 4);

        // "LoginOk" loads page 1 again.
        serve(0, 2);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QTRY_COMPARE(list->orderList().size(), 2);
    }

    // A load the resident cancels is no failure: no failure view, no message; the list stays as
    // it was, and the next load is shown.
    void cancelledLoadSaysNothing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::newRow("product orders, first page") << 0 << 1;
        QTest::newRow("service orders, first page") << 1 << 1;
        QTest::newRow("product orders, later page") << 0 << 2;
    }
    void cancelledLoadSaysNothing() {
        QFETCH(int, kind);
        QFETCH(int, page);
        const QString path = kOrderListPaths.at(kind);
        // The first request leaves as soon as the page opens, so for page 1 the server must be
        // silent beforehand. For page 2 it falls silent only once the first ten orders are in.
        if (page == 1) {
            server().setReply(path, SimResponse::silent());
            server().removeRoute("POST", server().fullPath(path));
        } else {
            serve(kind, 10);
        }
        Mall_orderListViewController* list = open(kind);
        if (page == 2) {
            QTRY_COMPARE(list->orderList().size(), 10);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            server().setReply(path, SimResponse::silent());
            server().removeRoute("POST", server().fullPath(path));
            list->mTableView()->refreshFooter()->beginRefreshing();
        }
        HudRecorder hud;
        // The silent request is counted too: one for page 1, two when a first page was answered
        // before it.
        QTRY_COMPARE(requestCount(kind), page);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(mallRequestsSettled());
        QCOMPARE(failureTip(list), QString());
        QVERIFY2(hud.statuses.filter(QStringLiteral("网络异常")).isEmpty(),
                 qPrintable(hud.statuses.join(',')));
        QCOMPARE(list->orderList().size(), page == 1 ? 0 : 10);
        // The cancelled page 2 does not count as loaded, so a later pull-up would ask for it
        // again.
        QCOMPARE(list->currPage(), 1);
        QVERIFY(!list->mTableView()->refreshFooter()->isRefreshing());
        serve(kind, 4);
        list->mTableView()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(list->orderList().size(), 4);
    }

    // The kind panel on the navigation controller's view; the kind shown only closes it.
    void kindPanel() {
        for (int kind = 0; kind < 3; ++kind)
            serve(kind, 2);
        Mall_orderListViewController* list = open(0);
        QTRY_COMPARE(list->orderList().size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(list->titleBtn());
        QWidget* panel = list->typeView();
        QVERIFY(panel && panel->isVisible());
        // The panel is not a child of the list page, so it does not vanish with it; the page has
        // to close it when left, as checked at the end.
        QCOMPARE(panel->parentWidget(), m_stack->nav->view());
        QCOMPARE(panel->geometry(), QRect(0, 63, 375, 667));
        QVERIFY(list->titleBtn()->isChecked());
        QCOMPARE(Animation::currentCenter(list->imageViewSeleted()).y(), 22);
        // The buttons are named 1000 plus the kind, so this is the kind already shown and 1002
        // below is custom orders.
        tap(panel->findChild<QPushButton*>("typeButton1000"));
        QVERIFY(!panel->isVisible());
        QVERIFY(!list->titleBtn()->isChecked());
        QVERIFY(mallRequestsSettled());
        QCOMPARE(requestCount(0), 1);

        tap(list->titleBtn());
        QPushButton* custom = panel->findChild<QPushButton*>("typeButton1002");
        tap(custom);
        QVERIFY(!panel->isVisible());
        // The product orders go at once; the custom ones come with their reply.
        QVERIFY(list->orderList().isEmpty());
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(list->titleLabel()->text(), QStringLiteral("定制服务类"));
        QTRY_COMPARE(requestCount(2), 1);
        QCOMPARE(server().requestsTo(kOrderListPaths.at(2)).first().form.value("type").toString(),
                 QStringLiteral("1"));
        QTRY_COMPARE(list->orderList().size(), 2);
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), 2);
        tap(list->titleBtn());
        QCOMPARE(Animation::currentCenter(list->imageViewSeleted()),
                 QPoint(custom->geometry().center().x() - 58, 112));
        // Leaving the page closes the panel.
        m_stack->push(rootPage(QStringLiteral("详情")));
        // The panel pointer is still used here, so closing hides the widget and does not delete
        // it.
        QTRY_VERIFY(!panel->isVisible());
    }

    // Back returns to the root page, past the pages between.
    void backToRoot() {
        serve(0, 1);
        // Puts a page between the root and the list, making three in the stack. A plain pop would
        // leave two, so the count of one below proves the jump to the root.
        m_stack->push(rootPage(QStringLiteral("支付")));
        Mall_orderListViewController* list = open(0);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        list->back(nullptr);
        QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
        QCOMPARE(m_stack->top()->title(), QStringLiteral("首页"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after it for its
// slots to be found and run.
NW_TEST(OrderListPageTest)
#include "OrderListPageTest.moc"
