/*
 * Opens the no-result page on a navigation stack above the search page and checks it against a
 * simulated server. `init` creates the server, then the stack, then selects a village; `open`
 * pushes both pages and loads the view, after which the page asks for suggested products by
 * itself. The sort bar test counts on that single request: it waits for it first, so a further one
 * could come just from a tap. `cleanup` takes things down in the opposite order, pages before
 * server.
 */
#include "CatalogFixture.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/product/LSSearchNoResultController.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Screen.h"
#include "support/ScreenChecks.h"
#include "support/TestSupport.h"

using namespace CatalogTest;

// The page for a keyword without products: its message, its sort bar's look, its ways back and
// the suggested products below.
class SearchNoResultTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Replaced in the middle of `contentHeight`, so pointers to pages must not be kept across such
    // a reset.
    std::unique_ptr<Stack> m_stack;
    // Turns null if the page is deleted, so a test that compares it with the top page never reads
    // a dangling pointer.
    QPointer<LSSearchController> m_search;

    // Valid just between `init` and `cleanup`, as it reads through `m_mall` without a check.
    MallApiServerSim& server() { return m_mall->server(); }

    // The root, the search page and the no-result page for `word` on top.
    LSSearchNoResultController* open(const QString& word, const QVariantList& preset = {}) {
        m_search = m_stack->push(new LSSearchController);
        auto* page = LSSearchNoResultController::controllerWithSearchWord(word);
        // Given before the page is pushed and loaded, so the preset products are in place before
        // the reply to its request can replace them.
        if (!preset.isEmpty()) page->setDatas(preset);
        m_stack->push(page);
        // Makes sure the view exists when `open` returns, since the tests read its labels and
        // buttons straight away.
        page->loadViewIfNeeded();
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        // The id 101 is what `suggestions` expects to find as `villageId` in the form.
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    void cleanup() {
        // The pages go first, while the server they talk to still exists. The screen is reset
        // last, so a profile set by `contentHeight` does not reach the next test.
        m_stack.reset();
        m_mall.reset();
        Screen::reset();
    }

    void contentHeight_data() {
        QTest::addColumn<QSize>("profile");
        QTest::addColumn<int>("height");
        // 480 - 64 - 50 - 150 is 216. On the other three profiles the last term is 200, which
        // gives 254, 353 and 422.
        QTest::newRow("320 × 480, 960 pixels: not tall") << Screen::kProfile320x480 << 480 - 64 - 50 - 150;
        QTest::newRow("320 × 568") << Screen::kProfile320x568 << 568 - 64 - 50 - 200;
        QTest::newRow("375 × 667") << Screen::kProfile375x667 << 667 - 64 - 50 - 200;
        QTest::newRow("414 × 736") << Screen::kProfile414x736 << 736 - 64 - 50 - 200;
    }
    void contentHeight() {
        QFETCH(QSize, profile);
        QFETCH(int, height);
        // The old stack has to be gone before the profile changes and a new one made afterwards,
        // so that no window from the former size is used.
        m_stack.reset();
        Screen::setProfile(profile);
        m_stack = std::make_unique<Stack>();
        QCOMPARE(LSSearchNoResultController::contentHeight(), height);
        LSSearchNoResultController* page = open(QStringLiteral("榴莲"));
        QCOMPARE(page->scrollContentSize(), double(height));
        QCOMPARE(page->bottomHeight(), profile == Screen::kProfile320x568 ? 250.0 : 200.0);
        // Two accessors for one and the same view.
        QCOMPARE(page->scrollView1(), page->scollerView());
    }

    void message_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("centred");
        QTest::newRow("short word") << "榴莲" << true;
        // The keyword brings its own quotes and outer spaces, and the message has to show it
        // unchanged, without trimming or escaping.
        QTest::newRow("quotes and spaces") << " “好” \"果\" " << true;
        // Once the message needs more than one line, it is aligned to the left instead of centred.
        QTest::newRow("too long for one line") << "进口新鲜榴莲金枕头整个装特大" << false;
    }
    void message() {
        QFETCH(QString, word);
        QFETCH(bool, centred);
        LSSearchNoResultController* page = open(word);
        QCOMPARE(page->msgLabel()->text(),
                 QStringLiteral("我们没有找到与 “%1” 相关的商品或者店铺").arg(word));
        QCOMPARE(bool(page->msgLabel()->alignment() & Qt::AlignHCenter), centred);
        QCOMPARE(bool(page->msgLabel()->alignment() & Qt::AlignLeft), !centred);
        QCOMPARE(page->titleField()->placeholderText(), word);
        // The keyword can be read on the title's light box over the bar's yellow.
        QVERIFY(QTest::qWaitForWindowExposed(m_stack->window));
        // The check covers the whole window, but just findings about the title field fail the
        // test; others are passed over.
        for (const ScreenChecks::Finding& finding : ScreenChecks::unreadableTexts(m_stack->window))
            QVERIFY2(!finding.widget.contains(QLatin1String("titleField")),
                     qPrintable(ScreenChecks::describe(finding)));
    }

    // Price switches direction on each tap in a row: down, up, down. Choosing another order puts
    // the price arrow back to down and unselected, even from up.
    void sortBarLook_data() {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("sellImage");
        QTest::addColumn<QString>("priceImage");
        QTest::newRow("price") << QStringList{"price"} << "sort_down_unselect.png"
                               << "sort_down_select.png";
        QTest::newRow("price twice") << QStringList{"price", "price"} << "sort_down_unselect.png"
                                     << "sort_up_select.png";
        QTest::newRow("price thrice") << QStringList{"price", "price", "price"} << "sort_down_unselect.png"
                                      << "sort_down_select.png";
        QTest::newRow("price, then sales") << QStringList{"price", "sales"} << "sort_down_select.png"
                                           << "sort_down_unselect.png";
        QTest::newRow("price twice, then default")
            << QStringList{"price", "price", "default"} << "sort_down_unselect.png"
            << "sort_down_unselect.png";
        QTest::newRow("sales, then price") << QStringList{"sales", "price"} << "sort_down_unselect.png"
                                           << "sort_down_select.png";
    }
    void sortBarLook() {
        QFETCH(QStringList, taps);
        QFETCH(QString, sellImage);
        QFETCH(QString, priceImage);
        LSSearchNoResultController* page = open(QStringLiteral("榴莲"));
        // Waits for the page's own request, so that the count of 1 at the end can be compared
        // without a late arrival upsetting it.
        QTRY_COMPARE(server().requestsTo(kRecommendationPath).size(), 1);
        QPushButton* last = nullptr;
        for (const QString& step : std::as_const(taps)) {
            last = step == "sales"   ? page->sellAmountBtn()
                   : step == "price" ? page->priceAmountBtn()
                                     : page->morenBtn();
            tap(last);
        }
        QCOMPARE(page->sellAmountBtn()->property("imageName").toString(), sellImage);
        QCOMPARE(page->priceAmountBtn()->property("imageName").toString(), priceImage);
        // The underline slides to the button tapped last, so its centre is polled until the
        // animation has arrived there.
        QTRY_COMPARE(Animation::currentCenter(page->underlineLabel()).x(), last->geometry().center().x());
        // Only the look changes: nothing is asked.
        QCOMPARE(server().requests().size(), 1);
    }

    // The title field never shows a keyboard: a tap returns to the search page; so does the
    // search-again button; the back button goes to the first page.
    void waysBack_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("title field") << "field";
        QTest::newRow("search again") << "again";
        QTest::newRow("back") << "back";
    }
    void waysBack() {
        QFETCH(QString, way);
        LSSearchNoResultController* page = open(QStringLiteral("榴莲"));
        if (way == "field") {
            tap(page->titleField());
            QVERIFY(!page->titleField()->hasFocus());
        } else if (way == "again") {
            tap(page->reSearchBtn());
        } else {
            // The back button is the custom view of the last left item, so it is found through the
            // navigation item rather than through an accessor of the page.
            QList<BarButtonItem*> items = page->navigationItem()->leftBarButtonItems();
            QVERIFY(!items.isEmpty());
            auto* back = qobject_cast<QAbstractButton*>(items.last()->customView());
            QVERIFY(back);
            tap(back);
        }
        // Back leaves just the root, passing over the search page, while the other two ways stop
        // at the very search page that `open` pushed.
        if (way == "back")
            QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
        else
            QTRY_COMPARE(m_stack->top(), m_search.data());
    }

    // The page starts with one preset product, which keeps the outcomes apart: 3 means replaced, 0
    // emptied and 1 untouched. A failed request empties the grid, but a successful reply whose
    // list is not a list leaves it alone.
    void suggestions_data() {
        QTest::addColumn<QString>("village");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("shown");
        QTest::newRow("suggested products") << "101"
                                            << "list" << 3;
        QTest::newRow("no village still asks") << ""
                                               << "list" << 3;
        QTest::newRow("refused: the grid empties") << "101"
                                                   << "300" << 0;
        QTest::newRow("dropped: the grid empties") << "101"
                                                   << "drop" << 0;
        QTest::newRow("no list: the grid stays") << "101"
                                                 << "text" << 1;
    }
    void suggestions() {
        QFETCH(QString, village);
        QFETCH(QString, answer);
        QFETCH(int, shown);
        // Clears the selection made in `init`; the request is still sent, with an empty
        // `villageId`.
        if (village.isEmpty()) UserInfoHelper::share()->saveSelectVillageDic({});
        if (answer == "list")
            server().setPayload(kRecommendationPath, QVariantMap{{"resultList", products(0, 3)}});
        else if (answer == "300")
            server().setMessage(kRecommendationPath, 300, "暂无推荐");
        else if (answer == "drop")
            server().setReply(kRecommendationPath, SimResponse::drop());
        else
            server().setPayload(kRecommendationPath, QVariantMap{{"resultList", "x"}});
        LSSearchNoResultController* page = open(QStringLiteral("榴莲"), products(50, 1));
        // Has to come before the wait for an idle client below, which would otherwise pass before
        // the request had even begun.
        QTRY_VERIFY(!server().requestsTo(kRecommendationPath).isEmpty());
        const SimRequest request = server().requestsTo(kRecommendationPath).first();
        QCOMPARE(request.form.value("villageId").toString(), village);
        QCOMPARE(request.form.value("recommendType").toString(), QStringLiteral("interested"));
        // The reply has been handled once the form client runs no request any more.
        QTRY_VERIFY(AppHTTPClient::sharePravo()->tasks().isEmpty());
        // Lets events already queued by the reply run before the products are counted.
        QCoreApplication::processEvents();
        // The page's data and the grid's item count are both checked, so data changed without a
        // reload of the grid is noticed.
        QCOMPARE(page->datas().size(), shown);
        QCOMPARE(page->collectionView()->numberOfItemsInSection(0), shown);
    }
};

NW_TEST(SearchNoResultTest)
#include "SearchNoResultTest.moc"
