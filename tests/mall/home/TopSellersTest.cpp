#include "PromotionListFixture.h"
#include "mall/home/LSTop10ViewController.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSCartBadgeNumber.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>

using namespace PromotionTest;
using AccountTest::tap;

// The top-sellers page against a scripted mall API server: the type row and the pages the type
// list makes, choosing a type by a tap or a swipe, the lists per type (replies that cross
// included), the rank badges, the failures and the cart bar's differences.
class TopSellersTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<MallScript> m_mall;
    // Each type's list by "productType"; a type without one gets an empty list.
    QHash<QString, QVariantList> m_lists;
    QHash<QString, int> m_delays;

    // Types "t1" ... "t<count>", named "类型1" ...
    static QVariantList types(int count) {
        QVariantList list;
        for (int i = 1; i <= count; ++i)
            list << QVariantMap{{"productTypeCode", QStringLiteral("t%1").arg(i)},
                                {"productTypeName", QStringLiteral("类型%1").arg(i)},
                                {"productTypeParentsCode", "01"}};
        return list;
    }
    void serveTypes(Answer kind, const QVariant& list) {
        m_mall->serve(kCategoriesPath, [this, kind, list](const SimRequest&) {
            return m_mall->answer(kind, QVariantMap{{"typeList", list}});
        });
    }
    void serveLists() {
        m_mall->serve(kRecommendationPath, [this](const SimRequest& request) {
            const QString type = request.form.value("productType").toString();
            SimResponse reply = m_mall->answer(Answer::Ok, QVariantMap{{"resultList", m_lists.value(type)}});
            reply.delayMs = m_delays.value(type);
            return reply;
        });
    }
    void start(int typeCount) {
        m_mall = std::make_unique<MallScript>();
        m_lists.insert("01", promotedProducts("all", 4));
        for (int i = 1; i <= typeCount; ++i)
            m_lists.insert(QStringLiteral("t%1").arg(i), promotedProducts(QStringLiteral("t%1-").arg(i), 2));
        serveTypes(Answer::Ok, types(typeCount));
        serveLists();
    }
    // Opens the page and waits for the types, the two lists of "全部" and the indicator's end.
    LSTop10ViewController* open() {
        auto* page = m_mall->stack().push(new LSTop10ViewController);
        [[maybe_unused]] const bool loaded = QTest::qWaitFor(
            [&] {
                return m_mall->server().requestsTo(kRecommendationPath).size() >= 2 && page->tableView() &&
                       AppHTTPClient::sharePravo()->tasks().isEmpty() && !ProgressHUD::isVisible();
            },
            15000);
        return page;
    }
    // The "productType" of every list request, in order.
    QStringList askedTypes() {
        QStringList asked;
        for (const QVariantMap& fields : m_mall->sent(kRecommendationPath))
            asked << fields.value("productType").toString();
        return asked;
    }
    // The chosen type's code, "-" for "全部".
    static QString chosenType(LSTop10ViewController* page) {
        return page->type().value_or(QStringLiteral("-"));
    }
    static QStringList rowIds(LSTop10ViewController* page) {
        QStringList ids;
        for (const QVariant& row : page->muArray())
            ids << row.toMap().value("productId").toString();
        return ids;
    }
    static QStringList productIds(const QVariantList& list) {
        QStringList ids;
        for (const QVariant& product : list)
            ids << product.toMap().value("productId").toString();
        return ids;
    }
    // Waits until no request runs and the pages rest.
    static void settle(LSTop10ViewController* page) {
        QTRY_VERIFY(AppHTTPClient::sharePravo()->tasks().isEmpty() && !page->scrollV()->isDecelerating() &&
                    !page->scrollV()->isDragging());
        QCoreApplication::processEvents();
    }
    // The button marked as chosen (the underline's too), its tag; 0 when none or not one.
    static int chosenTag(LSTop10ViewController* page) {
        int chosen = 0;
        for (int tag = 1; QPushButton* button = page->typeButton(tag); ++tag) {
            if (!button->property("selected").toBool()) continue;
            if (chosen || page->lineView()->parentWidget() != button) return 0;
            chosen = tag;
        }
        return chosen;
    }
    // A drag of the pages by `dx` whose finger rests before it lifts, so that the pages settle on
    // the nearest page. The events carry their own times: nothing waits.
    static void swipe(LSTop10ViewController* page, int dx) {
        static ulong clock = 1000000;
        clock += 10000;
        ScrollView* pages = page->scrollV();
        const QPoint from(pages->width() / 2, 100);
        const auto send = [pages](QEvent::Type type, QPoint at, Qt::MouseButtons buttons, ulong time) {
            QMouseEvent event(type, at, pages->mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                              Qt::NoModifier);
            event.setTimestamp(time);
            QApplication::sendEvent(pages, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, clock);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + QPoint(dx * i / 4, 0), Qt::LeftButton, clock + 10 * i);
        send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton, clock + 300);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_lists.clear();
        m_delays.clear();
    }
    void cleanup() { m_mall.reset(); }

    // The type list makes one button and one page per type after "全部": 75 wide from x 10,
    // tagged from 1, the tables tagged from 32100; "全部" chosen, its list asked with "01".
    void typesMakeButtonsAndPages_data() {
        QTest::addColumn<Answer>("kind");
        QTest::addColumn<QVariant>("list");
        QTest::addColumn<int>("buttons");
        QTest::newRow("none") << Answer::Ok << QVariant(QVariantList()) << 1;
        QTest::newRow("three") << Answer::Ok << QVariant(types(3)) << 4;
        QTest::newRow("twenty") << Answer::Ok << QVariant(types(20)) << 21;
        QTest::newRow("no data dictionary") << Answer::DataNotMap << QVariant() << 1;
        QTest::newRow("typeList not a list") << Answer::Ok << QVariant("x") << 1;
    }
    void typesMakeButtonsAndPages() {
        QFETCH(Answer, kind);
        QFETCH(QVariant, list);
        QFETCH(int, buttons);
        start(0);
        serveTypes(kind, list);
        LSTop10ViewController* page = open();
        QCOMPARE(page->title(), QStringLiteral("热销排行"));
        QCOMPARE(m_mall->sent(kCategoriesPath).value(0),
                 (QVariantMap{{"productTypeParentsCode", "01"}, {"typeSort", "asc"}}));
        QCOMPARE(m_mall->sent(kRecommendationPath).value(0),
                 (QVariantMap{{"villageId", "101"}, {"recommendType", "hot"}, {"productType", "01"}}));
        QCOMPARE(askedTypes(), (QStringList{"01", "01"}));
        QCOMPARE(page->arT().size(), buttons);
        const int width = Screen::width();
        const int pageHeight = Screen::height() - 64 - 44 - page->bottomViewHeight();
        QCOMPARE(page->scrollV()->geometry(), QRect(0, 45, width, pageHeight));
        QCOMPARE(page->topNaviV()->geometry(), QRect(0, 0, width, 44));
        QCOMPARE(page->typeButton(1)->text(), QStringLiteral("全部"));
        for (int i = 0; i < buttons; ++i) {
            QVERIFY(page->typeButton(i + 1));
            QCOMPARE(page->typeButton(i + 1)->geometry(), QRect(10 + 75 * i, 0, 75, 43));
            QVERIFY(page->pageTable(i));
            QCOMPARE(page->pageTable(i)->geometry(), QRect(width * i, 0, width, pageHeight));
        }
        QVERIFY(!page->typeButton(buttons + 1));
        QVERIFY(!page->pageTable(buttons));
        if (buttons > 1)
            QCOMPARE(page->typeButton(buttons)->text(), QStringLiteral("类型%1").arg(buttons - 1));
        QCOMPARE(page->navScrollV()->contentSize(), QSizeF(75 * buttons + 20, 44));
        QCOMPARE(page->scrollV()->contentSize(), QSizeF(width * buttons, pageHeight));
        QVERIFY(!page->scrollV()->bounces());
        QCOMPARE(chosenTag(page), 1);
        QCOMPARE(page->lineView()->geometry(), QRect(10, 42, 55, 1));
        QCOMPARE(page->tableView(), page->pageTable(0));
        QCOMPARE(rowIds(page), productIds(m_lists.value("01")));
    }

    // A type list that fails or is refused leaves no row and no pages under a view that covers
    // the page; "重新加载" asks the types and the list for "全部" again.
    void typesFail_data() {
        QTest::addColumn<Answer>("kind");
        QTest::addColumn<QString>("tip");
        QTest::newRow("dropped") << Answer::Dropped << "网络异常，请稍后再试";
        QTest::newRow("refused") << Answer::Refused300 << "数据异常";
    }
    void typesFail() {
        QFETCH(Answer, kind);
        QFETCH(QString, tip);
        start(2);
        serveTypes(kind, {});
        auto* page = m_mall->stack().push(new LSTop10ViewController);
        QTRY_COMPARE(failureTip(page), tip);
        QCOMPARE(page->loadFaildView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 64));
        settle(page);
        QVERIFY(!page->typeButton(1));
        QVERIFY(!page->pageTable(0));
        QVERIFY(!page->navScrollV()->isVisible());
        // The list for "全部" came too, with no page to show it: the failure stays.
        QCOMPARE(failureTip(page), tip);
        QCOMPARE(page->muArray().size(), 4);
        const qsizetype lists = m_mall->server().requestsTo(kRecommendationPath).size();
        const qsizetype typeLists = m_mall->server().requestsTo(kCategoriesPath).size();
        serveTypes(Answer::Ok, types(2));
        tap(page->loadFaildView()->reloadBtn());
        QTRY_VERIFY(page->pageTable(2));
        QCOMPARE(m_mall->server().requestsTo(kCategoriesPath).size(), typeLists + 1);
        QTRY_COMPARE(m_mall->server().requestsTo(kRecommendationPath).size(), lists + 2);
        QCOMPARE(askedTypes().mid(lists), (QStringList{"01", "01"}));
        QTRY_VERIFY(!page->loadFaildView()->isVisible());
    }

    // A second type list replaces the row and the pages: one button and one table per tag,
    // "全部" chosen again on the first page.
    void secondTypeListReplaces() {
        start(3);
        LSTop10ViewController* page = open();
        tap(page->typeButton(3));
        QTRY_COMPARE(chosenType(page), QStringLiteral("t2"));
        settle(page);
        serveTypes(Answer::Ok, types(2));
        page->reloadData(nullptr);
        QTRY_COMPARE(page->arT().size(), 3);
        settle(page);
        QCOMPARE(
            page->navScrollV()->contentView()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).size(),
            3);
        QCOMPARE(page->scrollV()->contentView()->findChildren<TableView*>(Qt::FindDirectChildrenOnly).size(),
                 3);
        QCOMPARE(page->scrollV()->contentOffset(), QPointF(0, 0));
        QCOMPARE(chosenTag(page), 1);
        QVERIFY(!page->type());
        QCOMPARE(page->tableView(), page->pageTable(0));
        QCOMPARE(rowIds(page), productIds(m_lists.value("01")));
    }

    // A tap scrolls the pages to its type, which becomes the chosen one when they stop; a tap on
    // the page shown changes nothing.
    void tapChoosesAType() {
        start(3);
        LSTop10ViewController* page = open();
        tap(page->typeButton(3));
        QTRY_COMPARE(page->scrollV()->contentOffset(), QPointF(2 * Screen::width(), 0));
        QTRY_COMPARE(chosenType(page), QStringLiteral("t2"));
        settle(page);
        QCOMPARE(chosenTag(page), 3);
        QCOMPARE(page->typeButton(3)->font(), Font::systemFontOfSize(14));
        QCOMPARE(page->typeButton(2)->font(), Font::systemFontOfSize(13));
        QCOMPARE(page->tableView(), page->pageTable(2));
        QCOMPARE(askedTypes().last(), QStringLiteral("t2"));
        QCOMPARE(rowIds(page), productIds(m_lists.value("t2")));
        const qsizetype asked = askedTypes().size();
        tap(page->typeButton(3));
        settle(page);
        QCOMPARE(askedTypes().size(), asked);
        QCOMPARE(chosenTag(page), 3);
    }

    // Every button, the 15th and later too, is marked and loads its list.
    void laterButtonsLoadTheirLists() {
        start(20);
        LSTop10ViewController* page = open();
        tap(page->typeButton(18));
        QTRY_COMPARE(chosenType(page), QStringLiteral("t17"));
        settle(page);
        QCOMPARE(chosenTag(page), 18);
        QCOMPARE(page->tableView(), page->pageTable(17));
        QCOMPARE(askedTypes().last(), QStringLiteral("t17"));
        QCOMPARE(rowIds(page), productIds(m_lists.value("t17")));
        // The type row shows the chosen button.
        const QRectF shown = page->navScrollV()->visibleRect();
        QVERIFY(shown.contains(QRectF(page->typeButton(18)->geometry())));
    }

    // A swipe to another page chooses its type; one that ends where it began only scrolls the
    // type row, except on the first page, where "全部" is asked again.
    void swipeBackToTheSamePage_data() {
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("first page") << 0 << true;
        QTest::newRow("another page") << 1 << false;
    }
    void swipeBackToTheSamePage() {
        QFETCH(int, pageIndex);
        QFETCH(bool, asksAgain);
        start(3);
        LSTop10ViewController* page = open();
        const int width = Screen::width();
        if (pageIndex > 0) {
            swipe(page, -width * 2 / 3);
            QTRY_COMPARE(page->scrollV()->contentOffset(), QPointF(width, 0));
            QTRY_COMPARE(chosenType(page), QStringLiteral("t1"));
            settle(page);
            QCOMPARE(chosenTag(page), 2);
            QCOMPARE(page->tableView(), page->pageTable(1));
            QCOMPARE(rowIds(page), productIds(m_lists.value("t1")));
        }
        const qsizetype asked = askedTypes().size();
        swipe(page, -width / 4);
        settle(page);
        QCOMPARE(page->scrollV()->contentOffset(), QPointF(width * pageIndex, 0));
        QCOMPARE(askedTypes().size(), asked + (asksAgain ? 1 : 0));
        if (asksAgain) QCOMPARE(askedTypes().last(), QStringLiteral("01"));
        QCOMPARE(chosenTag(page), pageIndex + 1);
        QCOMPARE(page->tableView(), page->pageTable(pageIndex));
    }

    // After a drag from one page to the next, a tap on the first one's button chooses it again:
    // the page shown, its button and its list always agree.
    void tapBackToTheDragsFirstPage() {
        start(3);
        LSTop10ViewController* page = open();
        const int width = Screen::width();
        tap(page->typeButton(2));
        QTRY_COMPARE(chosenType(page), QStringLiteral("t1"));
        settle(page);
        swipe(page, -width * 2 / 3);
        QTRY_COMPARE(chosenType(page), QStringLiteral("t2"));
        settle(page);
        tap(page->typeButton(2));
        QTRY_COMPARE(chosenType(page), QStringLiteral("t1"));
        settle(page);
        QCOMPARE(page->scrollV()->contentOffset(), QPointF(width, 0));
        QCOMPARE(chosenTag(page), 2);
        QCOMPARE(page->tableView(), page->pageTable(1));
        QCOMPARE(rowIds(page), productIds(m_lists.value("t1")));
    }

    // Replies that cross: the list of a type chosen before arrives after the one chosen now and
    // is dropped.
    void crossingRepliesKeepTheChosenType() {
        Timer::setRate(1); // the late reply stays within the client's time-out
        start(3);
        LSTop10ViewController* page = open();
        m_delays.insert("t1", 400);
        tap(page->typeButton(2));
        QTRY_COMPARE(askedTypes().last(), QStringLiteral("t1"));
        tap(page->typeButton(3));
        QTRY_COMPARE(chosenType(page), QStringLiteral("t2"));
        QTRY_COMPARE(rowIds(page), productIds(m_lists.value("t2")));
        // The late list has come and gone.
        QTRY_VERIFY(AppHTTPClient::sharePravo()->tasks().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(askedTypes().mid(askedTypes().indexOf("t1")), (QStringList{"t1", "t2"}));
        QCOMPARE(rowIds(page), productIds(m_lists.value("t2")));
        QCOMPARE(chosenTag(page), 3);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // A type record without a code loads as "全部".
    void typeWithoutCodeAsksForAll() {
        start(0);
        serveTypes(Answer::Ok, QVariantList{QVariantMap{{"productTypeName", "无编码"}}});
        LSTop10ViewController* page = open();
        tap(page->typeButton(2));
        QTRY_COMPARE(askedTypes().size(), 3);
        settle(page);
        QCOMPARE(askedTypes().last(), QStringLiteral("01"));
        QCOMPARE(chosenTag(page), 2);
        QVERIFY(!page->type());
    }

    // Rows 1 to 3 carry the rank badges; the fourth none.
    void rankBadges_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("image");
        QTest::newRow("first") << 0 << "top1";
        QTest::newRow("second") << 1 << "top2";
        QTest::newRow("third") << 2 << "top3";
        QTest::newRow("fourth") << 3 << "";
    }
    void rankBadges() {
        QFETCH(int, row);
        QFETCH(QString, image);
        start(1);
        LSTop10ViewController* page = open();
        LSShopCell* cell = shopCell(page->tableView(), row);
        QVERIFY(cell);
        QCOMPARE(cell->topView()->isVisible(), !image.isEmpty());
        if (image.isEmpty()) return;
        QLabel* shown = row == 0 ? cell->topImage() : cell->topImage2();
        QLabel* hidden = row == 0 ? cell->topImage2() : cell->topImage();
        QVERIFY(shown->isVisible());
        QVERIFY(!hidden->isVisible());
        QCOMPARE(shown->property("imageName").toString(), image);
        QVERIFY(!shown->pixmap().isNull());
    }

    // A list that fails covers the pages and the cart bar under the strip; the rows stay.
    void listFailures_data() {
        QTest::addColumn<Answer>("kind");
        QTest::addColumn<QString>("tip");
        QTest::newRow("dropped") << Answer::Dropped << "网络异常，请稍后再试";
        QTest::newRow("300") << Answer::Refused300 << "数据异常";
        QTest::newRow("data not a dictionary") << Answer::DataNotMap << "数据异常";
        QTest::newRow("empty list") << Answer::Ok << "亲，还没有你要的数据哦";
    }
    void listFailures() {
        QFETCH(Answer, kind);
        QFETCH(QString, tip);
        start(2);
        LSTop10ViewController* page = open();
        m_mall->serve(kRecommendationPath, [this, kind](const SimRequest&) {
            return m_mall->answer(kind, QVariantMap{{"resultList", QVariantList()}});
        });
        tap(page->typeButton(2));
        QTRY_COMPARE(failureTip(page), tip);
        const int height = Screen::height() - 64 - 44 - page->bottomViewHeight() + page->bottomViewHeight();
        QCOMPARE(page->loadFaildView()->geometry(), QRect(0, 44, Screen::width(), height));
        QCOMPARE(rowIds(page), productIds(m_lists.value("01")));
        settle(page);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // On a screen wider than 375 points the bar's height, button width and total's top grow by
    // W / 375 the first time the page shows, and stay so when it shows again.
    void barConstantsScaleOnce_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("factor");
        QTest::newRow("375") << Screen::kProfile375x667 << 1.0;
        QTest::newRow("414") << Screen::kProfile414x736 << 414 / 375.0;
    }
    void barConstantsScaleOnce() {
        QFETCH(QSize, screen);
        QFETCH(qreal, factor);
        Screen::setProfile(screen);
        start(1);
        LSTop10ViewController* page = open();
        const auto check = [&] {
            const ListCartBar::Constants constants = page->cartBar()->constants();
            QCOMPARE(constants.buttonViewHeight, ListCartBar::kHeight * factor);
            QCOMPARE(constants.choosedBtnWidth, ListCartBar::kChoosedBtnWidth * factor);
            QCOMPARE(constants.allPriceTopLocation, ListCartBar::kAllPriceTop * factor);
            QCOMPARE(page->cartBar()->bottomView()->height(), qRound(ListCartBar::kHeight * factor));
            QCOMPARE(page->cartBar()->bottomView()->geometry().bottom(), page->view()->height() - 1);
        };
        check();
        m_mall->stack().push(AccountTest::rootPage(QStringLiteral("别处")));
        m_mall->stack().nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_mall->stack().top(), page);
        check();
    }

    // A guest sees the lists with the count 0; a login while the page is open loads the cart and
    // merges it into the rows.
    void guestThenLogin() {
        start(1);
        UserDefaults::standardUserDefaults()->setBool(false, UserDefaultsKeys::IsLogin);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("3"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        LSCartBadgeNumber::shareBadge()->setCartNumber(QString());
        m_lists.insert("01", promotedProducts("p", 2));
        LSTop10ViewController* page = open();
        QCOMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(), QStringLiteral("0"));
        QVERIFY(m_mall->server().requestsTo(kCartPath).isEmpty());
        QCOMPARE(storedCount(), QStringLiteral("0"));
        QCOMPARE(page->muArray().value(0).toMap().value("productMallNum"), QVariant("0"));
        QCOMPARE(page->cartBar()->noCartMsgLbl()->text(), QStringLiteral("购物车是空的"));
        AccountTest::logInAs(QStringLiteral("10001"));
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QTRY_COMPARE(page->muArray().value(0).toMap().value("productMallNum"), QVariant("2"));
        QCOMPARE(m_mall->server().requestsTo(kCartPath).size(), 1);
        QCOMPARE(storedCount(), QStringLiteral("3"));
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(2 * 1000 + 500));
        QCOMPARE(shopCell(page->tableView(), 0)->oneShopCallLbl()->text(), QStringLiteral("2"));
    }

    // A logged-in resident: the stored count is copied at load, the cart loads before the types
    // and the list, and a row's plus changes the cart of the page shown.
    void residentAddsFromAnotherType() {
        start(2);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("6"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        m_mall->serve(kCartIncrementPath, [this](const SimRequest&) {
            return m_mall->answer(Answer::Ok, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c5"}}}});
        });
        auto* page = new LSTop10ViewController;
        m_mall->stack().push(page);
        QCOMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(), QStringLiteral("6"));
        QTRY_VERIFY(page->pageTable(2) && AppHTTPClient::sharePravo()->tasks().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const QList<SimRequest> requests = m_mall->server().requests();
        QStringList order;
        for (const SimRequest& request : requests)
            for (const QString& path : {kCartPath, kCategoriesPath, kRecommendationPath})
                if (request.path == m_mall->server().fullPath(path)) order << path;
        QCOMPARE(order.mid(0, 3), (QStringList{kCartPath, kCategoriesPath, kRecommendationPath}));
        tap(page->typeButton(3));
        QTRY_COMPARE(rowIds(page), productIds(m_lists.value("t2")));
        settle(page);
        tap(shopCell(page->tableView(), 1)->oneAddShopCallBtn());
        QTRY_COMPARE(page->muArray().value(1).toMap().value("productMallNum"), QVariant("1"));
        QCOMPARE(m_mall->sent(kCartIncrementPath).value(0).value("productId"), QVariant("t2-1"));
        QCOMPARE(storedCount(), QStringLiteral("4"));
        QCOMPARE(shopCell(page->tableView(), 1)->oneShopCallLbl()->text(), QStringLiteral("1"));
    }
};

NW_TEST(TopSellersTest)
#include "TopSellersTest.moc"
