/*
 * Runs the custom order's detail page in a navigation stack against a simulated mall API. A test
 * builds an order map, pushes the page through open(), finds labels and buttons by object name,
 * and compares what is shown. The cancel and delete tests also answer the page's alert, then
 * compare the form the server received with the map handed to the result callback. Server, stack
 * and collected results are members shared by the tests, so init() has to rebuild them before each
 * data row.
 */
#include "OrderFixture.h"
#include "mall/order/Mall_customizeOrderMessViewController.h"
#include "net/EndpointTable.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace OrderTest;

namespace {
// Lays the fields the page shows over the fixture's base record; insert replaces, so these values
// win over equal keys from customOrder().
QVariantMap detailOrder(int status) {
    QVariantMap order = customOrder(7001, status);
    order.insert("extraMsg", "厨房水龙头漏水");
    order.insert("serviceWorker", "王师傅");
    order.insert("servicePhone", "13900000002");
    order.insert("merchantPhone", "0571-88001103");
    order.insert("serviceTime", "2026-11-28 15:00:00");
    return order;
}
} // namespace

// The custom service order detail: what it shows of the list's record per status, its calls, and
// the cancel and delete with what the list hears.
class CustomOrderDetailTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after m_mall, so it is also destroyed first if cleanup() did not run.
    std::unique_ptr<Stack> m_stack;
    // Maps the page handed to its callback, in order; stays empty when open() is told to set none.
    QList<QVariantMap> m_results;

    // Dereferences m_mall, so it is valid only between init() and cleanup().
    MallApiServerSim& server() { return m_mall->server(); }

    // Order, index and callback are set before the push, so the page has them when it first
    // appears. The index 3 is arbitrary but comes back in the result of a delete, where actions()
    // expects it.
    Mall_customizeOrderMessViewController* open(const QVariantMap& order, bool callback = true) {
        auto* page = new Mall_customizeOrderMessViewController;
        page->setOrderDic(order);
        page->setIndex(3);
        if (callback) page->setChangeResult([this](const QVariantMap& result) { m_results << result; });
        m_stack->push(page);
        return page;
    }

private Q_SLOTS:
    // Qt Test uses one object for all functions and data rows, so the results of the row before
    // must be cleared; otherwise the size of 1 awaited in actions() could be met by an old entry.
    // The simulated server stands before the stack and the login that may need it.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        m_results.clear();
        logInAs(QStringLiteral("10001"));
    }
    // The stack goes first, so its pages are gone while the server they talk to still exists.
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // The status table: text, the second time line, the time block's height and the button.
    void status_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption"); // "" : the second line hidden
        QTest::addColumn<QString>("endTime");
        // 31 goes with a single time line and 62, twice that, with two, so the height has to
        // follow the caption column.
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("action"); // "" : the button hidden
        QTest::newRow("1 waiting") << 1 << "待处理"
                                   << ""
                                   << "" << 31 << "取消订单";
        // The second line stays visible with an empty time, although detailOrder() fills
        // serviceTime: this status does not fall back to that field.
        QTest::newRow("2 in service, null time") << 2 << "待服务"
                                                 << "处理时间:"
                                                 << "" << 62 << "";
        QTest::newRow("3 done") << 3 << "已完成"
                                << "完成时间:"
                                << "2026-11-29 17:00:00" << 62 << "删除订单";
        QTest::newRow("4 closed") << 4 << "关闭"
                                  << "完成时间:"
                                  << "2026-11-30 12:00:00" << 62 << "删除订单";
        // An unlisted status gets no text and no button, yet keeps the completion caption; the
        // time expected beside it equals detailOrder()'s serviceTime.
        QTest::newRow("0 unknown") << 0 << ""
                                   << "完成时间:"
                                   << "2026-11-28 15:00:00" << 62 << "";
    }
    void status() {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QString, endTime);
        QFETCH(int, height);
        QFETCH(QString, action);
        Mall_customizeOrderMessViewController* page = open(detailOrder(status));
        QWidget* view = page->view();
        QCOMPARE(page->title(), QStringLiteral("订单详情"));
        QCOMPARE(labelText(view, "orderNumLable"), QStringLiteral("DZ7001"));
        QCOMPARE(labelText(view, "storeNameLable"), QStringLiteral("邻家维修"));
        QCOMPARE(labelText(view, "qusetionLable"), QStringLiteral("厨房水龙头漏水"));
        QCOMPARE(labelText(view, "severUserNameLable"), QStringLiteral("王师傅"));
        QCOMPARE(labelText(view, "workerPhone"), QStringLiteral("服务电话:13900000002"));
        QCOMPARE(labelText(view, "orderStatusLable"), text);
        QCOMPARE(labelText(view, "creatTimeLable"), QStringLiteral("2026-11-28 09:10:00"));
        // An empty caption stands for "hidden", so the caption and its time must appear or vanish
        // together; their texts are compared only when shown.
        QCOMPARE(shows(view, "secondTimeNameLabel"), !caption.isEmpty());
        QCOMPARE(shows(view, "endTimeLable"), !caption.isEmpty());
        if (!caption.isEmpty()) {
            QCOMPARE(labelText(view, "secondTimeNameLabel"), caption);
            QCOMPARE(labelText(view, "endTimeLable"), endTime);
        }
        QCOMPARE(page->timeViewHeight(), height);
        // Here too an empty expected title means that the button is hidden.
        QCOMPARE(shownTitle(view, "useBtn"), action);
        QVERIFY(button(view, "phoneBtn")->styleSheet().contains("border-radius: 4px"));
    }

    // Missing or null worker, phone and time fields show empty.
    void missingFields() {
        // Starts from the bare fixture record and gives one field as null and the other as an
        // empty string, since both forms must end in the same empty label. For the phone that
        // means the "服务电话:" prefix has to go too.
        QVariantMap order = customOrder(7002, 2);
        order.insert("serviceWorker", QVariant::fromValue(nullptr));
        order.insert("servicePhone", "");
        Mall_customizeOrderMessViewController* page = open(order);
        QCOMPARE(labelText(page->view(), "severUserNameLable"), QString());
        QCOMPARE(labelText(page->view(), "workerPhone"), QString());
        QCOMPARE(labelText(page->view(), "endTimeLable"), QString());
    }

    // The phone buttons call through the dialer; without a worker's phone the page says so, without
    // a merchant's nothing happens.
    void calls_data() {
        QTest::addColumn<bool>("phones");
        QTest::newRow("with phones") << true;
        QTest::newRow("without phones") << false;
    }
    void calls() {
        QFETCH(bool, phones);
        QVariantMap order = detailOrder(1);
        if (!phones) {
            // One number is absent and the other null, which covers both ways a record can lack a
            // phone.
            order.remove("merchantPhone");
            order.insert("servicePhone", QVariant::fromValue(nullptr));
        }
        Mall_customizeOrderMessViewController* page = open(order);
        // Created after the page has opened and before the taps, so it notes what the taps cause.
        HudRecorder hud;
        tap(button(page->view(), "phoneBtn"));
        tap(button(page->view(), "workerPhoneBtn"));
        if (phones) {
            // The whole list is compared in tap order, which ties phoneBtn to the merchant's
            // number and workerPhoneBtn to the worker's. It relies on init() leaving no numbers
            // from the row before.
            QCOMPARE(Dialer::shared()->dialedNumbers(), (QStringList{"0571-88001103", "13900000002"}));
            QVERIFY(!hud.statuses.contains(QStringLiteral("商家没有预留电话")));
        } else {
            QVERIFY(Dialer::shared()->dialedNumbers().isEmpty());
            QTRY_VERIFY(hud.statuses.contains(QStringLiteral("商家没有预留电话")));
        }
    }

    // Cancel and delete ask first; "返回" sends nothing; a confirmed call tells the list and leaves.
    void actions_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("success");
        QTest::newRow("cancel") << 1 << "确认取消此订单？"
                                << "ci/order/cancel"
                                << "取消成功";
        QTest::newRow("delete done") << 3 << "确认删除此订单？"
                                     << "ci/order/delete"
                                     << "删除成功";
        QTest::newRow("delete closed") << 4 << "确认删除此订单？"
                                       << "ci/order/delete"
                                       << "删除成功";
    }
    void actions() {
        QFETCH(int, status);
        QFETCH(QString, question);
        QFETCH(QString, path);
        QFETCH(QString, success);
        // A fixed success answer with null data replaces the server's own handling, so the outcome
        // does not depend on order 7001 being in its data.
        server().route("POST", server().fullPath(path), [this](const SimRequest&) {
            return SimResponse::json(server().successEnvelope(QVariant()));
        });
        const QVariantMap order = detailOrder(status);
        Mall_customizeOrderMessViewController* page = open(order);
        // First round: the question is declined, and the count of 0 shows that the tap alone sends
        // nothing. The button must then work a second time.
        tap(button(page->view(), "useBtn"));
        QTRY_COMPARE(alertMessage(), question);
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QVERIFY(alert()->pressButton(QStringLiteral("返回")));
        QCOMPARE(server().requestsTo(path).size(), 0);

        HudRecorder hud;
        tap(button(page->view(), "useBtn"));
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(m_results.size(), 1);
        // The whole form is compared, so an additional parameter would fail; the numeric id 7001
        // arrives as text.
        QCOMPARE(server().requestsTo(path).first().form, (QVariantMap{{"orderId", "7001"}}));
        QVERIFY(hud.statuses.contains(success));
        // The two results differ in shape. A cancel hands back the complete order with only
        // orderStatus changed, here 1 to 4, while a delete sends just the row index and a marker,
        // so the receiver must tell them apart by their keys.
        if (status == 1) {
            QVariantMap cancelled = order;
            cancelled.insert("orderStatus", 4);
            QCOMPARE(m_results.first(), cancelled);
        } else {
            QCOMPARE(m_results.first(), (QVariantMap{{"index", 3}, {"useStatus", "deleted"}}));
        }
        // One controller left is the stack's root: the page has removed itself.
        QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
    }

    // A refused or failed call leaves page and order as they were; without a callback an accepted
    // one keeps the page.
    void refused_data() {
        // The code doubles as a switch: 0 makes the connection drop, 200 answers with success, and
        // other values become a message envelope carrying the shown text.
        QTest::addColumn<int>("code"); // 0: the connection drops
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("callback");
        QTest::newRow("300") << 300 << "订单当前状态不能进行此操作" << true;
        QTest::newRow("400") << 400 << "您的账号已在其他地方登录" << true;
        QTest::newRow("dropped") << 0 << "网络异常，请稍后再试" << true;
        QTest::newRow("accepted, no callback") << 200 << "取消成功" << false;
    }
    void refused() {
        QFETCH(int, code);
        QFETCH(QString, shown);
        QFETCH(bool, callback);
        const QString path = QStringLiteral("ci/order/cancel");
        // A dropped connection is scripted as a response, whereas the coded answers need a handler
        // that builds the envelope.
        if (code == 0)
            server().script("POST", server().fullPath(path), SimResponse::drop());
        else
            server().route("POST", server().fullPath(path), [this, code, shown](const SimRequest&) {
                return SimResponse::json(code == 200 ? server().successEnvelope(QVariant())
                                                     : server().messageEnvelope(code, shown));
            });
        Mall_customizeOrderMessViewController* page = open(detailOrder(1), callback);
        HudRecorder hud;
        tap(button(page->view(), "useBtn"));
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        // Code 400 is reported in an alert that has to be answered, the other outcomes in the
        // passing status display, so each is awaited in its own place.
        if (code == 400)
            QTRY_COMPARE(alertMessage(), shown);
        else
            QTRY_VERIFY(hud.statuses.contains(shown));
        // The checks below expect that nothing changed, which would also hold before the answer is
        // handled; waiting for the busy display to end makes them meaningful. kind() is asked only
        // while something is visible.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QCOMPARE(m_results.size(), 0);
        QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
        // The button still offers the cancel, so the page keeps treating the order as status 1.
        QCOMPARE(shownTitle(page->view(), "useBtn"), QStringLiteral("取消订单"));
    }
};

NW_TEST(CustomOrderDetailTest)
#include "CustomOrderDetailTest.moc"
