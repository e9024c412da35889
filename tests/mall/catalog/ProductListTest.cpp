/*
 * Runs the product list page against a simulated mall server and checks what it sends and what it
 * shows, in category mode and in keyword mode. A test sets the shared request helper, installs a
 * paged route with serve(), opens the page with openList() and waits for rows before it acts. An
 * optional callback replaces the reply to single pages, which is how failures, empty pages and
 * late replies are produced. Routes and shared values have to be in place before the page opens,
 * because opening it starts the first load.
 */
#include "CatalogFixture.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "shell/LSRequestObj.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <functional>
#include <optional>

using namespace CatalogTest;

namespace {
// Paths relative to the mall API: serve() expands them with fullPath() for the route, while the
// request log is queried with the short form.
const QString kCategory = QStringLiteral("products");
const QString kSearch = QStringLiteral("products/search");
} // namespace

// The product list page: the fields of every request, paging, the answer to every kind of reply
// in both modes, stale replies, its rows and where a row and the search field lead.
class ProductListTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after m_mall, so that even without cleanup() the pages are destroyed before the
    // server they talk to.
    std::unique_ptr<Stack> m_stack;

    // Valid only between init() and cleanup(); outside them m_mall is null.
    MallApiServerSim& server() { return m_mall->server(); }
    // Counts the list requests of one mode only, so the cart and freight requests that precede the
    // list don't disturb the numbers.
    int requestCount(bool search) { return int(server().requestsTo(search ? kSearch : kCategory).size()); }

    // Pages of a list of `total` products; `answer` may answer a page (by its "start") otherwise.
    void serve(bool search, int total, std::function<std::optional<SimResponse>(int start)> answer = {}) {
        // With a total of 25 the default replies hold 10 products for start 0, 10 for start 10 and
        // 5 for start 20, each naming 25 as the total.
        server().route("POST", server().fullPath(search ? kSearch : kCategory),
                       [this, search, total, answer](const SimRequest& request) {
                           // A request without "start" reads as 0 and gets the first page.
                           const int start = request.json.toMap().value("start").toInt();
                           // A callback that returns nullopt leaves the page to the default reply,
                           // so a test overrides only the pages it cares about.
                           if (answer)
                               if (std::optional<SimResponse> other = answer(start)) return *other;
                           return SimResponse::json(server().successEnvelope(
                               listPayload(search, products(start, qMin(10, total - start)), total)));
                       });
    }

    // Waits for the list to show `rows` rows with the busy indicator gone.
    static void waitForRows(LSSecondViewController* page, int rows) {
        // The row count alone can already be true before a reload, when old and new list are
        // equally long. Callers that reload therefore wait for the request first.
        QTRY_COMPARE(page->mArray().size(), rows);
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // Starts load-more and returns once the request has reached the server, not when its rows are
    // shown. requestsBefore is the number of list requests of this mode so far, the first page
    // included. The footer has to exist, so calling this also checks that the page still offers
    // more.
    void loadMore(LSSecondViewController* page, bool search, int requestsBefore) {
        QVERIFY(page->tableView()->refreshFooter());
        page->tableView()->refreshFooter()->beginRefreshing();
        // At least: the client may send a dropped request again.
        QTRY_VERIFY(requestCount(search) >= requestsBefore + 1);
    }

private Q_SLOTS:
    // Runs before every test and every data row. The cart and freight replies must be set before a
    // page opens, since the list request follows them.
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        // An empty cart without a delivery fee: the list loads after the cart.
        server().setPayload(kCartPath, cartPayload({}));
        server().setPayload(kFreightPath, QVariantMap());
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("0101"));
        LSRequestObj::defaultHelper()->setProductTypeName(QStringLiteral("水果生鲜"));
        // An empty activity is still sent as an empty "activitiesId"; tests that need one set it
        // before opening the page.
        LSRequestObj::defaultHelper()->setActivitiesId(QString());
    }
    // The stack goes first, so no page outlives the server. The product type lives in the shared
    // helper, not in this object, and has to be cleared by hand; init() sets the type name and the
    // activity afresh.
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
    }

    // Each row names the taps to make after the first load, the fields the last request must carry
    // and the keys it must not contain. "expected" is a subset: other fields in the request are
    // not checked.
    void requestFields_data() {
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("keyWord");
        QTest::addColumn<QString>("productType");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QStringList>("absent");
        const QVariantMap first{{"villageId", "101"},       {"start", 0},     {"count", "10"},
                                {"type", "default"},        {"sort", "desc"}, {"activitiesId", ""},
                                {"productTypeCode", "0101"}};
        const QStringList noKeyword{"keyword", "userId"};
        // Takes the fields by value, so the base map stays unchanged for the next row. An existing
        // key is overwritten: with(first, {{"type", "sales"}}) keeps sort "desc" and start 0.
        const auto with = [](QVariantMap fields, const QVariantMap& changes) {
            for (auto it = changes.cbegin(); it != changes.cend(); ++it)
                fields.insert(it.key(), it.value());
            return fields;
        };
        QTest::newRow("first request") << false << QString() << "0101"
                                       << "" << QStringList() << first << noKeyword;
        // An empty product type drops the key from the request altogether, unlike an empty
        // activity, which is sent as empty text.
        QVariantMap untyped = first;
        untyped.remove("productTypeCode");
        QTest::newRow("no product type, no activity")
            << false << QString() << ""
            << "" << QStringList() << untyped << (noKeyword + QStringList{"productTypeCode"});
        QTest::newRow("activity") << false << QString() << "0101"
                                  << "act01" << QStringList() << with(first, {{"activitiesId", "act01"}})
                                  << noKeyword;
        // Pull to refresh starts at 0 again but keeps the chosen order.
        QTest::newRow("sales, then pull to refresh")
            << false << QString() << "0101"
            << "" << QStringList{"sales", "refresh"} << with(first, {{"type", "sales"}}) << noKeyword;
        // The first tap on price sorts upwards, and each further tap in a row turns the direction:
        // asc, desc, asc in this row and the next two.
        QTest::newRow("price once") << false << QString() << "0101"
                                    << "" << QStringList{"price"}
                                    << with(first, {{"type", "price"}, {"sort", "asc"}}) << noKeyword;
        QTest::newRow("price twice") << false << QString() << "0101"
                                     << "" << QStringList{"price", "price"}
                                     << with(first, {{"type", "price"}, {"sort", "desc"}}) << noKeyword;
        QTest::newRow("price thrice") << false << QString() << "0101"
                                      << "" << QStringList{"price", "price", "price"}
                                      << with(first, {{"type", "price"}, {"sort", "asc"}}) << noKeyword;
        QTest::newRow("sales, then price") << false << QString() << "0101"
                                           << "" << QStringList{"sales", "price"}
                                           << with(first, {{"type", "price"}, {"sort", "asc"}}) << noKeyword;
        // Leaving price for another order forgets the direction. Had the second price tap simply
        // flipped the earlier "asc", this row would end with "desc".
        QTest::newRow("price, sales, price")
            << false << QString() << "0101"
            << "" << QStringList{"price", "sales", "price"}
            << with(first, {{"type", "price"}, {"sort", "asc"}}) << noKeyword;
        // Going back to the default order restores "desc" as well, so the fields equal those of
        // the first request.
        QTest::newRow("price, then default") << false << QString() << "0101"
                                             << "" << QStringList{"price", "default"} << first << noKeyword;
        // Keyword mode sends the user id from the login in init() and neither the product type nor
        // the activity.
        const QVariantMap keyword{{"villageId", "101"}, {"start", 0},     {"count", "10"},
                                  {"type", "default"},  {"sort", "desc"}, {"keyword", "苹果"},
                                  {"userId", "10001"}};
        const QStringList categoryOnly{"activitiesId", "productTypeCode"};
        // Type and activity are set in the helper on purpose here: they must stay out of a keyword
        // request even when they have values.
        QTest::newRow("keyword") << true << "苹果"
                                 << "0101"
                                 << "act01" << QStringList() << keyword << categoryOnly;
        // A missing word is sent as an empty "keyword"; the key itself is not left out.
        QTest::newRow("keyword mode without a word")
            << true << QString() << "0101"
            << "" << QStringList() << with(keyword, {{"keyword", ""}}) << categoryOnly;
        QTest::newRow("keyword, price, pull to refresh")
            << true << "苹果"
            << "0101"
            << "" << QStringList{"price", "refresh"} << with(keyword, {{"type", "price"}, {"sort", "asc"}})
            << categoryOnly;
    }
    void requestFields() {
        QFETCH(bool, search);
        QFETCH(QString, keyWord);
        QFETCH(QString, productType);
        QFETCH(QString, activity);
        QFETCH(QStringList, taps);
        QFETCH(QVariantMap, expected);
        QFETCH(QStringList, absent);
        // Set before openList(), because the first request already carries both values.
        LSRequestObj::defaultHelper()->setProductType(productType);
        LSRequestObj::defaultHelper()->setActivitiesId(activity);
        serve(search, 25);
        LSSecondViewController* page = openList(*m_stack, search, keyWord);
        waitForRows(page, 10);
        // Each step must cause exactly one request. Waiting for it comes before waiting for rows,
        // since the list held 10 rows before the step too and the row count would prove nothing.
        for (const QString& step : std::as_const(taps)) {
            const int before = requestCount(search);
            if (step == "refresh")
                page->tableView()->refreshHeader()->beginRefreshing();
            else
                tap(step == "sales"   ? page->xiaoliangButton()
                    : step == "price" ? page->jiageButton()
                                      : page->morenButton());
            QTRY_COMPARE(requestCount(search), before + 1);
            waitForRows(page, 10);
        }
        // The path of the other mode must stay untouched for the whole test.
        QCOMPARE(requestCount(!search), 0);
        // Only the last request is compared, so a row with several taps checks the state they add
        // up to.
        const QVariantMap sent = sentFields(server(), search ? kSearch : kCategory).last();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(sent.value(it.key()) == it.value(),
                     qPrintable(it.key() + ": " + Foundation::describe(sent.value(it.key()))));
        for (const QString& key : std::as_const(absent))
            QVERIFY2(!sent.contains(key), qPrintable(key));
        // The page keeps the fields it sent for the next request: a chosen order survives paging.
        const QVariantMap kept = page->muDic();
        // Compares descriptions on both sides, not the QVariants themselves as for the sent fields
        // above.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(Foundation::describe(kept.value(it.key())) == Foundation::describe(it.value()),
                     qPrintable(it.key() + ": " + Foundation::describe(kept.value(it.key()))));
    }

    // Ten a page while more are left and the page is full: 25 in three pages.
    void pagesOfTen_data() {
        QTest::addColumn<bool>("search");
        QTest::newRow("category") << false;
        QTest::newRow("keyword") << true;
    }
    // The requests start at 0, 10 and 20, which is the page index times ten, and leave 10, 20 and
    // 25 rows.
    void pagesOfTen() {
        QFETCH(bool, search);
        serve(search, 25);
        LSSecondViewController* page = openList(*m_stack, search, QStringLiteral("果"));
        waitForRows(page, 10);
        loadMore(page, search, 1);
        QCOMPARE(sentFields(server(), search ? kSearch : kCategory).last().value("start"), QVariant(10));
        waitForRows(page, 20);
        // Row 10 is the first product of the second page, so the new page was appended and did not
        // replace the first.
        QCOMPARE(page->mArray().at(10).toMap().value("productId"), QVariant("p10"));
        QVERIFY(page->tableView()->refreshFooter());
        loadMore(page, search, 2);
        waitForRows(page, 25);
        QCOMPARE(page->pageIndex(), 2);
        // The third page brings 5 products and completes the 25, so nothing is left to load and
        // the footer goes.
        QVERIFY(!page->tableView()->refreshFooter());
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 25);
    }

    void shortFirstPageHasNoLoadMore() {
        // The reply claims 30 products but delivers 7. A page that isn't full ends the paging even
        // though the total promises more.
        serve(false, 30, [](int start) -> std::optional<SimResponse> {
            if (start != 0) return std::nullopt;
            return SimResponse::json(
                QVariantMap{{"code", "200"}, {"data", listPayload(false, products(0, 7), 30)}});
        });
        LSSecondViewController* page = openList(*m_stack, false);
        waitForRows(page, 7);
        QVERIFY(!page->tableView()->refreshFooter());
    }

    // Load-more only where the list has more to load: not above the busy indicator during a first
    // load, and not under a short list when the page is on top again.
    void loadMoreOnlyWithMoreToLoad() {
        // A footer that is missing and one that exists but is hidden both count as not showing.
        const auto footerShows = [](LSSecondViewController* page) {
            RefreshFooter* footer = page->tableView()->refreshFooter();
            return footer && footer->isVisible();
        };
        // While this is false the server never answers, which keeps the first page in its initial
        // load for as long as the checks need.
        bool answers = false;
        serve(false, 4, [&answers](int) -> std::optional<SimResponse> {
            if (!answers) return SimResponse::silent();
            return std::nullopt;
        });
        LSSecondViewController* loading = openList(*m_stack, false);
        QTRY_COMPARE(requestCount(false), 1);
        QTRY_COMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QVERIFY(!footerShows(loading));
        // The page that is still loading leaves the stack before a second one opens with a server
        // that answers.
        m_stack->nav->popViewControllerAnimated(false);

        answers = true;
        LSSecondViewController* page = openList(*m_stack, false);
        waitForRows(page, 4);
        QVERIFY(!footerShows(page));
        // Pushing another page and popping it makes the list appear again, the moment at which
        // load-more could come back. With 4 of 4 products loaded it must not.
        m_stack->push(rootPage(QStringLiteral("商品")));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);
        QVERIFY(!footerShows(page));
        QVERIFY(!page->tableView()->refreshFooter());
    }

    // An empty later page: "暂无更多数据", no load-more until the page appears again, then the
    // same page is asked for again.
    void emptyLaterPage() {
        // Created before the page opens, so that it also records messages that have vanished by
        // the time of the check.
        HudRecorder hud;
        serve(false, 25, [this](int start) -> std::optional<SimResponse> {
            if (start == 0) return std::nullopt;
            return SimResponse::json(server().successEnvelope(listPayload(false, QVariantList(), 25)));
        });
        LSSecondViewController* page = openList(*m_stack, false);
        waitForRows(page, 10);
        loadMore(page, false, 1);
        QTRY_COMPARE(hud.find("暂无更多数据").kind, ProgressHUD::Kind::Error);
        // The index goes back from 1 to 0, so the next load-more computes start 10 again and no
        // page is skipped.
        QCOMPARE(page->pageIndex(), 0);
        QCOMPARE(page->mArray().size(), 10);
        QVERIFY(!page->tableView()->refreshFooter());
        QVERIFY(failureTip(page).isEmpty());
        m_stack->push(rootPage(QStringLiteral("商品")));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);
        // Two requests went out before: the first page and the empty one. That loadMore() finds a
        // footer shows that reappearing brought it back.
        loadMore(page, false, 2);
        QCOMPARE(sentFields(server(), kCategory).last().value("start"), QVariant(10));
    }

    // Category replies on the first page and on a later one (after a full first page of 25).
    void categoryReplies_data() {
        // Each row expects either a tip in the failure view or an error message, never both. tipY
        // is the top of the failure view and is checked only with a tip, so -1 marks rows without
        // one.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("later");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("tipY");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<int>("rows");
        const QString network = "网络异常，请稍后再试";
        const QString data = "数据异常";
        const QString none = "亲，还没有你要的数据哦";
        QTest::newRow("first: dropped") << "drop" << false << network << 40 << "" << 0 << 0;
        // On the first page the server's own text is not used: a refused request and a malformed
        // reply give the same tip at 0, while network failures and empty lists put theirs at 40.
        QTest::newRow("first: code 300") << "300" << false << data << 0 << "" << 0 << 0;
        QTest::newRow("first: code 400") << "400" << false << data << 0 << "" << 0 << 0;
        QTest::newRow("first: data no dictionary") << "data" << false << data << 0 << "" << 0 << 0;
        QTest::newRow("first: list no dictionary") << "list" << false << data << 0 << "" << 0 << 0;
        QTest::newRow("first: empty content") << "empty" << false << none << 40 << "" << 0 << 0;
        QTest::newRow("first: null content") << "null" << false << none << 40 << "" << 0 << 0;
        QTest::newRow("first: content no list") << "text" << false << none << 40 << "" << 0 << 0;
        // The one later failure that shows the failure view. The index stays at 1 and the 10
        // loaded rows remain; the other later rows go back to index 0.
        QTest::newRow("later: dropped") << "drop" << true << network << 40 << "" << 1 << 10;
        QTest::newRow("later: code 300 with msg") << "300" << true << "" << -1 << "服务繁忙" << 0 << 10;
        // When a reply has both texts, statusMsg wins over msg; with neither, as in the next row,
        // the general data error is shown.
        QTest::newRow("later: statusMsg first") << "status" << true << "" << -1 << "库存调整中" << 0 << 10;
        QTest::newRow("later: no text") << "bare" << true << "" << -1 << data << 0 << 10;
        QTest::newRow("later: data no dictionary") << "data" << true << "" << -1 << data << 0 << 10;
        QTest::newRow("later: list no dictionary") << "list" << true << "" << -1 << data << 0 << 10;
        QTest::newRow("later: empty content") << "empty" << true << "" << -1 << "暂无更多数据" << 0 << 10;
    }
    void categoryReplies() {
        QFETCH(QString, answer);
        QFETCH(bool, later);
        QFETCH(QString, tip);
        QFETCH(int, tipY);
        QFETCH(QString, error);
        QFETCH(int, pageIndex);
        QFETCH(int, rows);
        HudRecorder hud;
        serve(false, 25, [this, answer, later](int start) -> std::optional<SimResponse> {
            // Only the page under test gets the special reply. For a later page the first load
            // succeeds with 10 rows; for a first page the condition holds at start 0.
            if ((start > 0) != later) return std::nullopt;
            // Merges the members into a successful reply, so these cases fail on the shape of the
            // data and not on the code.
            const auto envelope = [](const QVariantMap& members) {
                QVariantMap all{{"code", "200"}};
                all.insert(members);
                return SimResponse::json(all);
            };
            if (answer == "drop") return SimResponse::drop();
            if (answer == "300") return SimResponse::json(server().messageEnvelope(300, "服务繁忙"));
            if (answer == "400") return SimResponse::json(server().messageEnvelope(400, "登录失效"));
            if (answer == "status")
                return SimResponse::json(
                    QVariantMap{{"code", 300}, {"statusMsg", "库存调整中"}, {"msg", "服务繁忙"}});
            if (answer == "bare") return SimResponse::json(QVariantMap{{"code", "500"}});
            if (answer == "data") return envelope({{"data", "x"}});
            // The list holds a number where a dictionary is expected.
            if (answer == "list")
                return envelope({{"data", QVariantMap{{"resultMapList", QVariantList{1}}}}});
            if (answer == "empty") return envelope({{"data", listPayload(false, QVariantList(), 25)}});
            if (answer == "null")
                return envelope({{"data", listPayload(false, QVariant::fromValue(nullptr), 25)}});
            return envelope({{"data", listPayload(false, "text", 25)}});
        });
        LSSecondViewController* page = openList(*m_stack, false);
        if (later) {
            waitForRows(page, 10);
            loadMore(page, false, 1);
        }
        if (!tip.isEmpty()) {
            QTRY_COMPARE(failureTip(page), tip);
            QCOMPARE(page->loadFaildView()->y(), tipY);
        }
        if (!error.isEmpty()) {
            QTRY_COMPARE(hud.find(error).kind, ProgressHUD::Kind::Error);
            QVERIFY(failureTip(page).isEmpty());
        }
        // The state below is final only once the busy indicator is gone.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->pageIndex(), pageIndex);
        QCOMPARE(page->mArray().size(), rows);
        QVERIFY(!page->tableView()->refreshHeader()->isRefreshing());
        if (page->tableView()->refreshFooter()) QVERIFY(!page->tableView()->refreshFooter()->isRefreshing());
        // The reload button always starts again at the first page.
        if (!tip.isEmpty()) {
            // Routes the same path to the plain list, so the reload can succeed. After a dropped
            // later page the index was 1, yet start must be 0.
            serve(false, 25);
            tap(page->loadFaildView()->reloadBtn());
            waitForRows(page, 10);
            QCOMPARE(sentFields(server(), kCategory).last().value("start"), QVariant(0));
            QVERIFY(failureTip(page).isEmpty());
        }
    }

    // Keyword replies: a later page that fails goes back a page, so load-more asks for it again.
    void searchReplies_data() {
        // "shown" is a message that must have appeared; an empty one means that no particular
        // message is checked.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("later");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rows");
        QTest::newRow("first: no data") << "nodata" << false << "业务更新中" << 0;
        QTest::newRow("first: code 300") << "300" << false << "服务繁忙" << 0;
        QTest::newRow("first: dropped") << "drop" << false << "网络异常，请稍后再试" << 0;
        QTest::newRow("first: null content") << "null" << false << "" << 0;
        QTest::newRow("later: no data") << "nodata" << true << "业务更新中" << 10;
        QTest::newRow("later: code 300") << "300" << true << "服务繁忙" << 10;
        QTest::newRow("later: dropped") << "drop" << true << "网络异常，请稍后再试" << 10;
        // Code 400 brings up the alert about a login elsewhere in place of a message, and the rows
        // stay.
        QTest::newRow("later: code 400") << "400" << true << "" << 10;
    }
    void searchReplies() {
        QFETCH(QString, answer);
        QFETCH(bool, later);
        QFETCH(QString, shown);
        QFETCH(int, rows);
        HudRecorder hud;
        serve(true, 25, [this, answer, later](int start) -> std::optional<SimResponse> {
            if ((start > 0) != later) return std::nullopt;
            if (answer == "drop") return SimResponse::drop();
            if (answer == "300") return SimResponse::json(server().messageEnvelope(300, "服务繁忙"));
            if (answer == "400") return SimResponse::json(server().messageEnvelope(400, "登录失效"));
            if (answer == "nodata") return SimResponse::json(QVariantMap{{"code", 200}});
            return SimResponse::json(
                server().successEnvelope(listPayload(true, QVariant::fromValue(nullptr), 25)));
        });
        LSSecondViewController* page = openList(*m_stack, true, QStringLiteral("果"));
        if (later) {
            waitForRows(page, 10);
            loadMore(page, true, 1);
        }
        if (answer == "400") QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // Looks through all messages recorded so far, so neither their order nor their kind
        // matters.
        if (!shown.isEmpty()) QTRY_VERIFY2(hud.statuses.contains(shown), qPrintable(hud.statuses.join(',')));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->mArray().size(), rows);
        QVERIFY(!page->tableView()->refreshHeader()->isRefreshing());
        // After the login alert neither the index nor a retry is checked.
        if (answer == "400") return;
        // Holds for a dropped later page too, where category mode keeps index 1.
        QCOMPARE(page->pageIndex(), 0);
        if (later) {
            // The page that failed is asked for again.
            serve(true, 25);
            loadMore(page, true, 2);
            QCOMPARE(sentFields(server(), kSearch).last().value("start"), QVariant(10));
            waitForRows(page, 20);
        }
    }

    // A slow reply to an older request never replaces the list of a newer one.
    void olderReplyIsDropped() {
        // The request being answered is already in the server's log. The first one sees a count of
        // 1 and gets 3 products, p100 onwards, after a delay; the second sees 2 and gets the
        // normal page at once.
        serve(false, 25, [this](int) -> std::optional<SimResponse> {
            if (server().requestsTo(kCategory).size() > 1) return std::nullopt;
            return SimResponse::json(server().successEnvelope(listPayload(false, products(100, 3), 3)))
                .withDelay(400);
        });
        LSSecondViewController* page = openList(*m_stack, false);
        // The first request must have arrived before the order changes, otherwise the delayed
        // reply could go to the newer one.
        QTRY_COMPARE(requestCount(false), 1);
        page->xiaoliangBtn(page->xiaoliangButton());
        waitForRows(page, 10);
        QCOMPARE(page->mArray().first().toMap().value("productId"), QVariant("p0"));
        // The late reply has come in once the client runs no request any more.
        QTRY_VERIFY(AppHTTPClient::sharePravoCookie()->tasks().isEmpty());
        // Handles events still queued after the last task ended, so a late reply that did reach
        // the page would show in the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(page->mArray().size(), 10);
        QCOMPARE(page->mArray().first().toMap().value("productId"), QVariant("p0"));
    }

    // init() logs in, so the flag is taken back here before the page opens.
    void loggedOutGetsEmptyCartAndLoadsAtOnce() {
        UserDefaults::standardUserDefaults()->setBool(false, UserDefaultsKeys::IsLogin);
        // A stale count other than 0, so that the "0" checked below can only come from the page
        // resetting it.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("7"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        serve(false, 3);
        LSSecondViewController* page = openList(*m_stack, false);
        waitForRows(page, 3);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum),
                 QStringLiteral("0"));
        // The title is the type name set in the shared helper by init().
        QCOMPARE(page->title(), QStringLiteral("水果生鲜"));
        QVERIFY(page->morenButton()->isChecked());
    }

    // A row opens the product page with the row's product; absent keys stay unset.
    void rowOpensTheProduct() {
        // Has neither product id, activity nor SKU, which makes the second row the case for absent
        // keys.
        QVariantMap bare{{"productName", "散装鸡蛋"}, {"productPrice", 990}, {"stock", 3}};
        QVariantMap full = product(0);
        full.insert("activitiesId", "act01");
        serve(false, 2, [this, bare, full](int) -> std::optional<SimResponse> {
            return SimResponse::json(
                server().successEnvelope(listPayload(false, QVariantList{full, bare}, 2)));
        });
        LSSecondViewController* page = openList(*m_stack, false);
        waitForRows(page, 2);
        tapRow(page->tableView(), 0);
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(m_stack->top()));
        auto* detail = qobject_cast<LSShopViewController*>(m_stack->top());
        QCOMPARE(detail->productId(), QVariant("p0"));
        QCOMPARE(detail->activitiesId(), QVariant("act01"));
        QCOMPARE(detail->skuCode(), QVariant("p0-1"));
        QCOMPARE(detail->shopType(), 0);
        // Opening a row also leaves its picture path in the shared helper.
        QCOMPARE(LSRequestObj::defaultHelper()->shopUrl(), QStringLiteral("/mall/p0.png"));
        QVERIFY(detail->reflushMallDataBlock());
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);
        tapRow(page->tableView(), 1);
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(m_stack->top()));
        detail = qobject_cast<LSShopViewController*>(m_stack->top());
        // The values must be invalid QVariants, not empty strings: a missing key is passed on as
        // missing.
        QVERIFY(!detail->productId().isValid());
        QVERIFY(!detail->activitiesId().isValid());
        QVERIFY(!detail->skuCode().isValid());
    }

    // The search field never takes the keyboard: it opens the search page.
    void searchFieldOpensTheSearch() {
        // Opened in keyword mode, so that the field has a word to show and to keep.
        serve(true, 3);
        LSSecondViewController* page = openList(*m_stack, true, QStringLiteral("苹果"));
        waitForRows(page, 3);
        QLineEdit* field = page->searchField();
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("苹果"));
        // The tap must lead to the search page without giving the field focus or changing its
        // text.
        tap(field);
        QTRY_VERIFY(qobject_cast<LSSearchController*>(m_stack->top()));
        QVERIFY(!field->hasFocus());
        QCOMPARE(field->text(), QStringLiteral("苹果"));
    }
};

// The include of the .moc file has to stay below the class, because a Q_OBJECT class defined in a
// .cpp file needs its generated code compiled in the same place.
NW_TEST(ProductListTest)
#include "ProductListTest.moc"
