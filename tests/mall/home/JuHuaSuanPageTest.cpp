/*
 * Checks the promotion page and the home panel from the reply to the screen and on to the cart and
 * the order. A test first sets the server's replies, then opens the page or panel through
 * Promotions, waits for the products to arrive, and acts by tapping or by calling handleTimer. The
 * page's own countdown is paused, so hand-made ticks give exact numbers. Stored values, the timer
 * rate, the busy indicator and the notification center are shared between tests, so init and
 * cleanup put back what a test may have changed.
 */
#include "JuHuaSuanFixture.h"
#include "account/HudRecorder.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/promotions/LSHaoTuanCell.h"
#include "mall/catalog/promotions/LSWanEightCell.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSCartBadgeNumber.h"
#include "store/NotificationNames.h"
#include "support/ScreenChecks.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"
#include "ui/LoadFailView.h"

#include <QJsonObject>

using namespace JuHuaSuanTest;

namespace {
// Reads the seconds left from a countdown entry, a map with "time" and "state", through the core's
// own conversion.
qint64 seconds(const QVariant& entry) {
    return LSJuHuaSuanCore::wholeSeconds(entry.toMap().value("time"));
}

QString entryState(const QVariant& entry) {
    return entry.toMap().value("state").toString();
}

// False as well when no fail view exists yet or when it is hidden, so a test can ask before the
// first failed load.
bool failTipShows(LSJuHuaSuanCore* page, const QString& tips) {
    LoadFailView* fail = page->loadFaildView();
    return fail && fail->isVisible() && fail->loadFailTipLabel()->text() == tips;
}

// Null when the table has no cell for the row or the cell is of the other promotion's type, so
// callers check the result or know that the list is loaded.
LSHaoTuanCell* groupRow(LSJuHuaSuanCore* page, int row) {
    return qobject_cast<LSHaoTuanCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
}

LSWanEightCell* eightRow(LSJuHuaSuanCore* page, int row) {
    return qobject_cast<LSWanEightCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
}
} // namespace

// The group-buy page and the home panel on one core: the countdowns from the reply's own server
// time, the ticks, the 8 pm strips and clock, the replies of both promotions, buy now, add to cart
// with the flight and the count, and the page's end when it leaves its stack.
class JuHuaSuanPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row, so a test that sets the rate to 1 for real-time flights or toasts
    // does not slow down the ones after it.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }
    // The indicator belongs to no page, so one left showing would still be there when the next
    // test looks at it.
    void cleanup() { ProgressHUD::dismiss(); }

    // A countdown is the start or end minus the reply's server time; the clock's three labels.
    void timeRuleAndClock_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("entryState");
        QTest::addColumn<qint64>("time");
        // A running product counts down to its end, 90 seconds after the server time; the start in
        // the past plays no part.
        QTest::newRow("running") << "has_begun" << at(-100) << at(90) << "begin" << qint64(90);
        // Before the start the count goes to the start, so 30 and not 200.
        QTest::newRow("not begun") << "not_start" << at(30) << at(200) << "notBegin" << qint64(30);
        // The end lies 10 seconds back, yet an ended entry begins at 0 and not at -10.
        QTest::newRow("over") << "has_ended" << at(-100) << at(-10) << "end" << qint64(0);
        // An end that cannot be read as a time gives 0 seconds, while the state still comes from
        // the reply.
        QTest::newRow("unreadable end") << "has_begun" << at(-100) << "soon"
                                        << "begin" << qint64(0);
    }
    void timeRuleAndClock() {
        QFETCH(QString, state);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, entryState);
        QFETCH(qint64, time);
        // The rule is a static function of the reply's values, so neither a page nor a server is
        // needed here.
        const QVariantMap entry = LSJuHuaSuanCore::countdownEntry(state, kServerTime, start, end);
        QCOMPARE(entry.value("state").toString(), entryState);
        QCOMPARE(seconds(entry), time);

        // 360000 / 3600 is 100: hours run past two digits and are not turned into days.
        QCOMPARE(LSJuHuaSuanCore::clockTexts(360000), (QStringList{"100", "00", "00"}));
        // 3661 is 3600 + 60 + 1, one of each unit, each padded to two digits.
        QCOMPARE(LSJuHuaSuanCore::clockTexts(3661), (QStringList{"01", "01", "01"}));
        QCOMPARE(LSJuHuaSuanCore::clockTexts(59), (QStringList{"00", "00", "59"}));
        QCOMPARE(LSJuHuaSuanCore::clockTexts(0), (QStringList{"00", "00", "00"}));
        // Below zero the clock stays at zeros, which matters because an ended group-buy entry goes
        // on counting down.
        QCOMPARE(LSJuHuaSuanCore::clockTexts(-5), (QStringList{"00", "00", "00"}));
    }

    // Group-buy ticks: a product begins with end − start, a running one leaves at 0 (the last one
    // leaves the no-data view), an ended one counts on below zero.
    void groupBuyTicks_data() {
        QTest::addColumn<QVariantList>("products");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<bool>("noData");
        // Two ticks take the 2 seconds to the start down to 0. The entry then turns to "begin"
        // with the length of the sale, 102 - 2 = 100, not with the 102 seconds measured from the
        // server time.
        QTest::newRow("not begun → running")
            << QVariantList{groupProduct("a", "not_start", 2, 102)} << 2 << QStringList{"a"}
            << QStringList{"begin"} << QList<qint64>{100} << false;
        // Product a reaches 0 on the second tick and leaves together with its countdown entry.
        // Product b has 500 - 2 = 498 left, which shows that a removal does not cost its neighbour
        // a tick.
        QTest::newRow("running → gone")
            << QVariantList{groupProduct("a", "has_begun", -10, 2), groupProduct("b", "has_begun", -10, 500)}
            << 2 << QStringList{"b"} << QStringList{"begin"} << QList<qint64>{498} << false;
        // With one second left a single tick empties the list, and the no-data view has to appear
        // without a new request.
        QTest::newRow("the last running → no data")
            << QVariantList{groupProduct("a", "has_begun", -10, 1)} << 1 << QStringList{} << QStringList{}
            << QList<qint64>{} << true;
        // The entry starts at 0 and three ticks bring it to -3. Reaching or passing 0 removes
        // running products, not ended ones.
        QTest::newRow("ended counts below zero")
            << QVariantList{groupProduct("a", "has_ended", -100, -10)} << 3 << QStringList{"a"}
            << QStringList{"end"} << QList<qint64>{-3} << false;
    }
    void groupBuyTicks() {
        QFETCH(QVariantList, products);
        QFETCH(int, ticks);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, states);
        QFETCH(QList<qint64>, times);
        QFETCH(bool, noData);
        Promotions p;
        // The reply has to be set before the page opens, since opening it sends the first request.
        p.mall->setPayload(kGoodGroup, groupBuy(products));
        LSJuHuaSuanController* page = p.openPage();
        QTRY_COMPARE(page->dataArrForHaoTuan().size(), products.size());
        // The page's timer is paused, so these calls are the ticks that count and the expected
        // times hold to the second.
        for (int i = 0; i < ticks; ++i)
            page->handleTimer();

        // Products and countdown entries are two separate lists that belong together by position,
        // so both are read: a product removed without its entry would show up as lists of
        // different length.
        QStringList gotIds, gotStates;
        QList<qint64> gotTimes;
        for (const QVariant& product : page->dataArrForHaoTuan())
            gotIds << product.toMap().value("productId").toString();
        for (const QVariant& entry : page->dataArrForHaoTuanTimer()) {
            gotStates << entryState(entry);
            gotTimes << seconds(entry);
        }
        QCOMPARE(gotIds, ids);
        QCOMPARE(gotStates, states);
        QCOMPARE(gotTimes, times);
        QCOMPARE(failTipShows(page, LSJuHuaSuanCore::kNoData), noData);
        if (!ids.isEmpty()) {
            // The row shows what the list holds now.
            LSHaoTuanCell* row = groupRow(page, 0);
            QVERIFY(row);
            QCOMPARE(row->contentDict().value("activitiesProductState").toString(),
                     states.first() == "begin" ? QStringLiteral("has_begun") : QStringLiteral("has_ended"));
        }
    }

    // The 8 pm strips and clock per state, and the sale's ticks.
    void eightPmStripsAndTicks_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("startIn");
        QTest::addColumn<int>("endIn");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("endView");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("clock");
        QTest::addColumn<int>("rowState");
        // The clock counts to the start: 3700 seconds are 1 hour, 1 minute and 40 seconds. The end
        // at 7300 is not shown yet.
        QTest::newRow("before the start") << "not_start" << 3700 << 7300 << 0 << 2 << false << "开放时间"
                                          << QStringList{"01", "01", "40"} << int(LSWanEightCell::kNotBegun);
        // After two ticks the sale opens and the clock changes over to its length, 102 - 2 = 100
        // seconds, shown as 00 01 40. The label changes from the opening time to the end time with
        // it.
        QTest::newRow("it opens") << "not_start" << 2 << 102 << 2 << 2 << false << "结束时间"
                                  << QStringList{"00", "01", "40"} << int(LSWanEightCell::kOn);
        // One tick from 3599 leaves 3598 seconds, which is 59 minutes and 58 seconds.
        QTest::newRow("running") << "has_begun" << -10 << 3599 << 1 << 2 << false << "结束时间"
                                 << QStringList{"00", "59", "58"} << int(LSWanEightCell::kOn);
        // The end reached by a tick clears the rows and hides both strips, with the clock at
        // zeros. There is no row left to look at, so the row state of -1 is not used.
        QTest::newRow("it ends") << "has_begun" << -10 << 1 << 1 << 0 << false << ""
                                 << QStringList{"00", "00", "00"} << -1;
        // A sale that was already over when the reply came keeps its two rows and shows the end
        // strip, unlike one that ends while the page is open. The empty clock list means that the
        // clock's labels are not compared.
        QTest::newRow("over, standing still") << "has_ended" << -100 << -10 << 2 << 2 << true << ""
                                              << QStringList{} << int(LSWanEightCell::kOver);
    }
    void eightPmStripsAndTicks() {
        QFETCH(QString, state);
        QFETCH(int, startIn);
        QFETCH(int, endIn);
        QFETCH(int, ticks);
        QFETCH(int, rows);
        QFETCH(bool, endView);
        QFETCH(QString, label);
        QFETCH(QStringList, clock);
        QFETCH(int, rowState);
        Promotions p;
        p.mall->setPayload(kEightPM,
                           eightSale(state, startIn, endIn, {eightProduct("x"), eightProduct("y")}));
        LSJuHuaSuanController* page = p.openPage(true);
        QTRY_COMPARE(page->dataArrForEight().size(), 2);
        for (int i = 0; i < ticks; ++i)
            page->handleTimer();

        QCOMPARE(page->dataArrForEight().size(), rows);
        QCOMPARE(page->isEndView()->isVisible(), endView);
        // An empty label in the data row stands for a hidden countdown strip.
        QCOMPARE(page->isNotEndView()->isVisible(), !label.isEmpty());
        // The height follows the rows and not the state: a sale that is over keeps 40 although the
        // countdown strip is hidden, and it falls to 0 once the list is empty.
        QCOMPARE(page->isNotEndVIewHeight()->constant(), rows > 0 ? 40.0 : 0.0);
        if (!label.isEmpty()) {
            QCOMPARE(page->stateLabel()->text(), label);
            // The label is red while the clock counts to the end, and not while it counts to the
            // opening.
            QCOMPARE(page->stateLabel()->styleSheet().contains("red"), label == "结束时间");
        }
        if (!clock.isEmpty())
            QCOMPARE((QStringList{page->hourLabel()->text(), page->minLabel()->text(),
                                  page->secondLabel()->text()}),
                     clock);
        if (endView) QCOMPARE(seconds(*page->dataDicForEight()), qint64(0)); // an ended sale does not count
        QCOMPARE(failTipShows(page, LSJuHuaSuanCore::kNoData), rows == 0);
        if (rows > 0) {
            LSWanEightCell* row = eightRow(page, 0);
            QVERIFY(row);
            // Before the start the label holds a single space, not an empty text, so the
            // comparison has to use the space.
            QCOMPARE(row->stateLabel()->text(), rowState == LSWanEightCell::kOn ? QStringLiteral("抢购中")
                                                : rowState == LSWanEightCell::kOver ? QStringLiteral("已结束")
                                                                                    : QStringLiteral(" "));
        }
    }

    // A row of the running 8 pm sale with no piece left shows its sold-out stamp over the product's
    // picture (a pink one here), and the stamp can be read there, as the list's 已售罄 can.
    // The 8 pm activity the page keeps: its record, its id and whether it goes into the cart;
    // the record turns "has_begun" when the sale opens.
    void eightPmActivityIsKept_data() {
        QTest::addColumn<QString>("cart");
        QTest::newRow("into the cart") << "Y";
        QTest::newRow("not into the cart") << "N";
    }
    void eightPmActivityIsKept() {
        QFETCH(QString, cart);
        Promotions p;
        // The sale starts in 2 seconds, so the two ticks below are exactly what opens it.
        p.mall->setPayload(kEightPM, eightSale("not_start", 2, 102, {eightProduct("x")}, cart));
        LSJuHuaSuanController* page = p.openPage(true);
        QTRY_COMPARE(page->dataArrForEight().size(), 1);
        QCOMPARE(page->activitiesIdForEight(), QVariant("wbd-1"));
        QCOMPARE(page->ifCanAddToShoppingCarForEight(), cart == QLatin1String("Y"));
        QCOMPARE(page->contentForEightBig().value("ifAddShoppingCart").toString(), cart);
        QCOMPARE(page->contentForEightBig().value("activitiesState").toString(), QStringLiteral("not_start"));
        page->handleTimer();
        page->handleTimer();
        // The tick rewrites the state in the kept record itself, without another reply, while the
        // activity's id stays.
        QCOMPARE(page->contentForEightBig().value("activitiesState").toString(), QStringLiteral("has_begun"));
        QCOMPARE(page->activitiesIdForEight(), QVariant("wbd-1"));
    }

    void soldOutStampCanBeRead() {
        Promotions p;
        // 10 of 10 pieces are bought, so nothing is left although the sale itself is running.
        p.mall->setPayload(kEightPM, eightSale("has_begun", -10, 3599, {eightProduct("x", 10, 10)}));
        LSJuHuaSuanController* page = p.openPage(true);
        QTRY_COMPARE(page->dataArrForEight().size(), 1);
        LSWanEightCell* row = eightRow(page, 0);
        QVERIFY(row);
        // The picture is replaced by a plain one of the view's size, so the stamp is judged
        // against a known colour and not against whatever the server's image shows.
        QPixmap pink(row->productImageView()->size());
        pink.fill(QColor(247, 186, 200));
        row->productImageView()->setPixmap(pink);
        QTRY_VERIFY(row->saleOutImageView()->isVisible());

        // The findings are gathered as text, so that a failure prints which stamps are too faint.
        QStringList faint;
        for (const ScreenChecks::Finding& finding : ScreenChecks::faintStamps(p.stack->window))
            faint << ScreenChecks::describe(finding);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u'\n')));
    }

    // What each reply does to the page and to the panel, for both promotions, after a good load.
    void replies_data() {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("eight");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<QString>("tips");
        // Two hosts, two promotions and four replies make 16 rows; the name tells which
        // combination failed.
        for (const bool panel : {false, true})
            for (const bool eight : {false, true}) {
                const QString name =
                    QString(panel ? "panel" : "page") + (eight ? ", 8 pm: " : ", group buy: ");
                QTest::newRow(qPrintable(name + "failure"))
                    << panel << eight << "drop" << true << LSJuHuaSuanCore::kNetworkError;
                // An answer with a refusing code counts as no data, not as a network error, and
                // the message it carries is not the tip shown.
                QTest::newRow(qPrintable(name + "code 300"))
                    << panel << eight << "300" << true << LSJuHuaSuanCore::kNoData;
                // A payload of the wrong shape changes no products and brings up no fail view. The
                // empty tips tell the test to look for the updating indicator instead.
                QTest::newRow(qPrintable(name + "data no dictionary"))
                    << panel << eight << "list" << false << QString();
                // The group-buy page is the exception: an empty list shows the no-data tip there,
                // but the three products stay in its data. The panel and the 8 pm sale empty
                // theirs.
                QTest::newRow(qPrintable(name + "empty list"))
                    << panel << eight << "empty" << (panel || eight) << LSJuHuaSuanCore::kNoData;
            }
    }
    void replies() {
        QFETCH(bool, panel);
        QFETCH(bool, eight);
        QFETCH(QString, reply);
        QFETCH(bool, emptied);
        QFETCH(QString, tips);
        Promotions p;
        p.mall->setPayload(kGoodGroup, groupBuy(threeRunning()));
        p.mall->setPayload(kEightPM, threeOnSale());
        // The cast gives both branches a common type, as page and panel are different classes over
        // one core.
        LSJuHuaSuanCore* page = panel ? static_cast<LSJuHuaSuanCore*>(p.openPanel()) : p.openPage();
        QTRY_COMPARE(page->dataArrForHaoTuan().size(), 3);
        // The group buy is loaded first in both cases, so that the 8 pm rows can later show that
        // its data were left alone.
        if (eight) {
            AccountTest::tap(page->eightBtn());
            QTRY_COMPARE(page->dataArrForEight().size(), 3);
        }
        // The reply is changed only after the good load, so it is the reload that meets it and
        // there are products to lose.
        const QString path = eight ? kEightPM : kGoodGroup;
        if (reply == "drop") p.mall->setReply(path, SimResponse::drop());
        if (reply == "300") p.mall->setMessage(path, 300, "活动维护中");
        if (reply == "list") p.mall->setPayload(path, QVariantList{1, 2});
        if (reply == "empty")
            p.mall->setPayload(path, eight ? QVariantMap{{"productAcitvitiesInfoList", QVariantList()}}
                                           : groupBuy({}));
        // Created before the reload, so that an indicator shown briefly is recorded and can still
        // be found afterwards.
        HudRecorder hud;
        page->reloadData(nullptr);
        if (tips.isEmpty()) {
            QTRY_VERIFY(hud.find(LSJuHuaSuanCore::kUpdating).kind != ProgressHUD::Kind::Hidden);
        } else {
            QTRY_VERIFY(failTipShows(page, tips));
            const QRect frame = page->loadFaildView()->geometry();
            // The fail view starts at 47 in both hosts. In the panel it takes the rest of the 400
            // points the fixture gives it, 400 - 47 = 353.
            QCOMPARE(frame, QRect(0, 47, Screen::width(), panel ? 353 : Screen::height() - 111));
            QVERIFY(page->loadFaildView()->reloadBtn()->isVisible());
        }
        const qsizetype left = eight ? page->dataArrForEight().size() : page->dataArrForHaoTuan().size();
        QCOMPARE(left, emptied ? 0 : 3);
        // The sale's countdown entry is optional and has to go together with its products; a
        // countdown without products would go on ticking for nothing.
        if (eight) QCOMPARE(page->dataDicForEight().has_value(), !emptied);
        // The other promotion's data stand as they were.
        if (eight) QCOMPARE(page->dataArrForHaoTuan().size(), 3);
    }

    // Buy now hands one order line to the order confirmation; no login is asked on the page.
    void buyNow_data() {
        QTest::addColumn<bool>("eight");
        QTest::newRow("group buy") << false;
        QTest::newRow("8 pm") << true;
    }
    void buyNow() {
        QFETCH(bool, eight);
        Promotions p;
        p.mall->setPayload(kGoodGroup, groupBuy(threeRunning()));
        p.mall->setPayload(kEightPM, threeOnSale());
        LSJuHuaSuanController* page = p.openPage(eight);
        QTRY_COMPARE(eight ? page->dataArrForEight().size() : page->dataArrForHaoTuan().size(), 3);
        // The second row is used, because row 0 would not show whether the row number reaches the
        // handler. The tag carries it: 6000 + 1.
        QAbstractButton* buy = eight ? eightRow(page, 1)->buyBtn() : groupRow(page, 1)->buyBtn();
        QCOMPARE(Tag::of(buy), 6001);
        AccountTest::tap(buy);
        QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(p.stack->top()));
        auto* order = qobject_cast<LSCurrentBuyViewController*>(p.stack->top());
        const QString id = eight ? "y" : "b";
        // The 8 pm line carries the sale's id "wbd-1", not the product's "own-y", while a
        // group-buy line carries the product's own "tg-b". The stock is what is left, 10 - 2 = 8.
        const QVariantMap expected{{"activitiesId", QString(eight ? "wbd-1" : "tg-b")},
                                   {"limitCount", -1},
                                   {"isZXActivitie", "N"},
                                   {"mobileUrl", QString("/mall/" + id + ".png")},
                                   {"productId", id},
                                   {"productName", QString((eight ? "抢购" : "团购") + id)},
                                   {"productPrice", eight ? 2590 : 1990},
                                   {"productQuantity", 1},
                                   {"productSpecificationsCode", QString(id + "-1")},
                                   {"productSpecificationsGroupName", QString(eight ? "500g" : "1kg")},
                                   {"productStatus", "up"},
                                   {"shoppingCartId", ""},
                                   {"stock", 8},
                                   {"shakeData", ""}};
        QCOMPARE(order->products().size(), 1);
        const QVariantMap line = order->products().first().toMap();
        // Values are compared as text, so 1 and "1" count as equal, and keys of the line that are
        // not expected here are passed over.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(line.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));
        // Prices are whole fen, and one piece is ordered, so the total equals the product's price.
        QCOMPARE(order->orderPrice(), Money::fen(eight ? 2590 : 1990));
        QVERIFY(order->isZxLimit());
    }

    // Add to cart: the login gate, the fields, 200 → flight → count + 1, 300 and failure toasts; an
    // add accepted after the page was left still counts, and after a refusal or a lost answer the
    // count is read again, the server's (a lost add may have been made).
    void addToCart_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("eight");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("toast");
        QTest::newRow("guest") << false << false << "200"
                               << "7"
                               << "";
        // The stored count starts at 7, so 8 means that one was added on the device without asking
        // the server.
        QTest::newRow("group buy added") << true << false << "200"
                                         << "8"
                                         << "";
        QTest::newRow("8 pm added") << true << true << "200"
                                    << "8"
                                    << "";
        // 9 is what the server answers when asked for the count. It can be reached neither by
        // keeping 7 nor by adding one, so it proves that the count was read again.
        QTest::newRow("refused") << true << false << "300"
                                 << "9"
                                 << "库存不足";
        QTest::newRow("other code") << true << true << "500"
                                    << "9"
                                    << "系统繁忙";
        QTest::newRow("failure") << true << false << "drop"
                                 << "9"
                                 << "网络异常";
        // The answer is delayed until the page has been popped and destroyed, so the count has to
        // be raised by something that outlives the page.
        QTest::newRow("added after the page was left") << true << false << "late"
                                                       << "8"
                                                       << "";
    }
    void addToCart() {
        QFETCH(bool, loggedIn);
        QFETCH(bool, eight);
        QFETCH(QString, reply);
        QFETCH(QString, count);
        QFETCH(QString, toast);
        Timer::setRate(1); // the toasts stay their 0.75 s
        Promotions p;
        if (loggedIn) AccountTest::logInAs("10001");
        UserDefaults::standardUserDefaults()->setObject("7", UserDefaultsKeys::ShoppingCartProductNum);
        p.mall->setPayload(kGoodGroup, groupBuy(threeRunning()));
        p.mall->setPayload(kEightPM, threeOnSale());
        if (reply == "200")
            p.mall->setPayload(kCartIncrementPath,
                               QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c9"}}}});
        if (reply == "300") p.mall->setMessage(kCartIncrementPath, 300, "库存不足");
        if (reply == "500") p.mall->setMessage(kCartIncrementPath, 500, "系统繁忙");
        if (reply == "late")
            p.mall->setReply(kCartIncrementPath,
                             SimResponse::json(p.mall->successEnvelope(QVariantMap{
                                                   {"result", QVariantMap{{"shoppingCartId", "c9"}}}}))
                                 .withDelay(300));
        if (reply == "drop") p.mall->setReply(kCartIncrementPath, SimResponse::drop());
        // Set for all rows, also those that must not ask: if an accepted add did read the count, 9
        // would appear in place of 8.
        p.mall->setPayload(LSCartCount::kQueryPath, QVariantMap{{"result", 9}});
        // Keeps each posted count in order. The list is compared as a whole, so an additional
        // posting seen by then makes the comparison fail.
        QVariantList badges;
        NotificationCenter::defaultCenter()->addObserver(
            this, NotificationNames::RefuBadge, [&badges](const Notification& n) { badges << n.object; });
        LSJuHuaSuanController* page = p.openPage(eight);
        QTRY_COMPARE(eight ? page->dataArrForEight().size() : page->dataArrForHaoTuan().size(), 3);
        QAbstractButton* cart =
            eight ? eightRow(page, 1)->shoppingCarBtn() : groupRow(page, 1)->shoppingCarBtn();
        // The tag is a base for the promotion plus the row: 4000 for 8 pm and 5000 for the group
        // buy, with row 1 here.
        QCOMPARE(Tag::of(cart), eight ? 4001 : 5001);
        AccountTest::tap(cart);

        // A guest is stopped before the request: the login page is presented and nothing reaches
        // the cart path.
        if (!loggedIn) {
            QTRY_VERIFY(p.stack->nav->presentedViewController());
            QCOMPARE(p.requests(kCartIncrementPath), 0);
            NotificationCenter::defaultCenter()->removeObserver(this);
            return;
        }
        // Waits until the request has arrived, since the page is popped next in the late row and
        // the request has to be on its way by then.
        QTRY_COMPARE(p.requests(kCartIncrementPath), 1);
        if (reply == "late") {
            // A guarded pointer turns null when the page is destroyed, while page itself would be
            // left dangling.
            const QPointer<LSJuHuaSuanController> left(page);
            p.stack->nav->popViewControllerAnimated(false);
            QTRY_VERIFY(!left); // gone before the answer comes
        }
        const QVariantMap sent = p.mall->requestsTo(kCartIncrementPath).first().json.toMap();
        const QString id = eight ? "y" : "b";
        QCOMPARE(sent.value("villageId").toString(), QStringLiteral("101"));
        QCOMPARE(sent.value("userId").toString(), QStringLiteral("10001"));
        QCOMPARE(sent.value("productId").toString(), id);
        QCOMPARE(sent.value("productName").toString(), QString((eight ? "抢购" : "团购") + id));
        QCOMPARE(sent.value("productQuantity").toInt(), 1);
        QCOMPARE(sent.value("specificationsCode").toString(), QString(id + "-1"));
        // As with buy now, the 8 pm sale sends the id of the whole sale and the group buy that of
        // the product.
        QCOMPARE(sent.value("activitiesId").toString(),
                 eight ? QStringLiteral("wbd-1") : QStringLiteral("tg-b"));
        // The id is sent empty; the server's reply is what brings a cart id.
        QCOMPARE(sent.value("shoppingCartId").toString(), QString());
        // The late row expects the same as a plain success, which shows that leaving the page does
        // not lose the count.
        if (reply == "200" || reply == "late") {
            QTRY_COMPARE(badges, QVariantList{8});
            QCOMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(), QStringLiteral("8"));
        } else {
            QTRY_VERIFY(Toast::visibleTexts().contains(toast));
            QTRY_COMPARE(badges, QVariantList{9});
        }
        // Requests have to be finished before they are counted, or a count query still on its way
        // would be missed and the 0 below would mean nothing.
        QVERIFY(mallRequestsSettled());
        QCOMPARE(p.requests(LSCartCount::kQueryPath), reply == "200" || reply == "late" ? 0 : 1);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum),
                 count);
        NotificationCenter::defaultCenter()->removeObserver(this);
    }

    // Two adds whose flights are in the air together count two: the count is read when each lands.
    void overlappingFlightsCountEach() {
        // At real speed the first flight lasts long enough to be still in the air when the second
        // tap comes.
        Timer::setRate(1);
        Promotions p;
        AccountTest::logInAs("10001");
        UserDefaults::standardUserDefaults()->setObject("7", UserDefaultsKeys::ShoppingCartProductNum);
        p.mall->setPayload(kGoodGroup, groupBuy(threeRunning()));
        p.mall->setPayload(kCartIncrementPath,
                           QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c9"}}}});
        LSJuHuaSuanController* page = p.openPage();
        QTRY_COMPARE(page->dataArrForHaoTuan().size(), 3);
        AccountTest::tap(groupRow(page, 0)->shoppingCarBtn());
        // The flying picture is a label of this name on the navigation view. Seeing it means that
        // the first add was accepted and its flight has begun.
        QTRY_VERIFY(p.stack->nav->view()->findChild<QLabel*>("springSnapshot"));
        AccountTest::tap(groupRow(page, 1)->shoppingCarBtn());
        QTRY_COMPARE(p.requests(kCartIncrementPath), 2);
        // 7 + 1 + 1 = 9. If the count were read when a flight starts, both would read 7 and write
        // 8.
        QTRY_COMPARE(LSCartCount::stored(), qlonglong(9));
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum),
                 QStringLiteral("9"));
    }

    // The chosen state button again sends nothing; the other one asks for its promotion.
    void stateButtons() {
        Promotions p;
        p.mall->setPayload(kGoodGroup, groupBuy(threeRunning()));
        p.mall->setPayload(kEightPM, threeOnSale());
        LSJuHuaSuanController* page = p.openPage();
        QCOMPARE(page->title(), LSJuHuaSuanCore::kTitle);
        QTRY_COMPARE(page->dataArrForHaoTuan().size(), 3);
        QCOMPARE(page->selectedBtn(), page->haoTuanBtn());
        AccountTest::tap(page->haoTuanBtn());
        QCoreApplication::processEvents();
        // The one request is that of opening the page, so the tap on the chosen button added none.
        QCOMPARE(p.requests(kGoodGroup), 1);
        QCOMPARE(p.requests(kEightPM), 0);

        AccountTest::tap(page->eightBtn());
        QTRY_COMPARE(page->dataArrForEight().size(), 3);
        QCOMPARE(page->currentState(), 1u);
        // The sale is asked for with form fields, which name the activity type and the village.
        QCOMPARE(p.mall->requestsTo(kEightPM).first().form.value("activitiesType").toString(),
                 QStringLiteral("wbd"));
        QCOMPARE(p.mall->requestsTo(kEightPM).first().form.value("villageId").toString(),
                 QStringLiteral("101"));
        // The line slides under the chosen button.
        QTRY_COMPARE(page->scrollerLable()->geometry().center().x(),
                     page->eightBtn()->geometry().center().x());
        QCOMPARE(page->scrollerLable()->size(), QSize(75, 2));
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 3);
        // The two promotions share one table, so the switch has to change the type of the cells
        // and not just their number.
        QVERIFY(
            qobject_cast<LSWanEightCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0))));
    }

    // A group-buy reply that comes after a switch to the 8 pm sale changes nothing.
    void lateReplyOfTheOtherPromotionIsDropped() {
        Promotions p;
        const QJsonObject late = p.mall->successEnvelope(groupBuy(threeRunning()));
        // The delay keeps the group-buy answer back until the sale has been chosen and loaded.
        p.mall->setReply(kGoodGroup, SimResponse::json(late).withDelay(300));
        p.mall->setPayload(kEightPM, threeOnSale());
        LSJuHuaSuanController* page = p.openPage();
        AccountTest::tap(page->eightBtn());
        QTRY_COMPARE(page->dataArrForEight().size(), 3);
        // An empty task list means that the group-buy request is over, so the checks below come
        // after the late answer and not before it.
        QTRY_VERIFY(AppHTTPClient::sharePravo()->tasks().isEmpty());
        QCoreApplication::processEvents();
        // Shows that the group buy was really asked for; without that request the empty list below
        // would prove nothing.
        QCOMPARE(p.requests(kGoodGroup), 1);
        QCOMPARE(page->dataArrForHaoTuan().size(), 0);
        QCOMPARE(page->dataArrForEight().size(), 3);
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 3);
        // The fail view is made on demand, so it may be absent; what counts is that none is
        // visible.
        QVERIFY(!page->loadFaildView() || !page->loadFaildView()->isVisible());
    }

    // The panel reads again for village 102 (as the home tab does on a change of village) while
    // 101's answer is on its way: 101's late answer is not shown.
    void panelDropsTheAnswerOfAVillageLeft() {
        Promotions p;
        MallApiServerSim* mall = &p.mall.server();
        const QString path = mall->fullPath(kGoodGroup);
        // 101's answers wait.
        mall->route(QStringLiteral("POST"), path, [mall](const SimRequest& request) {
            // A held answer stays with the server until releaseHeld, which fixes the order of the
            // two answers without relying on delays.
            if (request.formOrJsonField("villageId") == QLatin1String("101"))
                return SimResponse::json(mall->successEnvelope(groupBuy(threeRunning()))).held();
            // Village 102 is answered at once with one product, where 101 would bring three, so
            // the length of the list tells whose answer is shown.
            return SimResponse::json(
                mall->successEnvelope(groupBuy({groupProduct("d", "has_begun", -10, 5000)})));
        });
        LS_Home_JuHuaSuanControllerViewController* panel = p.openPanel();
        QTRY_VERIFY(p.requests(kGoodGroup) >= 1);
        // The panel may have asked more than once by now, so the number is noted and has to match
        // the number of answers released later.
        const int asked = p.requests(kGoodGroup);

        AccountTest::selectVillage(QStringLiteral("102"), QStringLiteral("栖木二期"));
        panel->refreshDataForLSView();
        QTRY_COMPARE(panel->dataArrForHaoTuan().size(), 1);
        // Released only after 102's product is in the list, so 101's answers really are the last
        // to come.
        QCOMPARE(mall->releaseHeld(), asked);
        QVERIFY(TestSupport::requestsSettled({AppHTTPClient::sharePravo()}));
        QCOMPARE(panel->dataArrForHaoTuan().size(), 1);
        QCOMPARE(panel->tableView()->numberOfRowsInSection(0), 1);
        // A request dropped for the old village must not be reported to the user as a network
        // error.
        QVERIFY(!failTipShows(panel, LSJuHuaSuanCore::kNetworkError));
    }

    // Another village chosen while a page covers the page, the old village's answer on its way:
    // shown again, the page shows none of the old village's products and reads the promotion it
    // shows for the village chosen now, whose products it then shows.
    void villageChangedWhileCovered_data() {
        QTest::addColumn<bool>("eight");
        QTest::newRow("group buy") << false;
        QTest::newRow("8 pm sale") << true;
    }
    void villageChangedWhileCovered() {
        QFETCH(bool, eight);
        Promotions p;
        MallApiServerSim* mall = &p.mall.server();
        const QString path = eight ? kEightPM : kGoodGroup;
        // Each village's answer waits for the test; 101 sells "a", 102 "q".
        mall->route(QStringLiteral("POST"), mall->fullPath(path), [mall, eight](const SimRequest& request) {
            const QString id = request.formOrJsonField("villageId") == QLatin1String("101") ? "a" : "q";
            const QVariantMap payload = eight ? eightSale("has_begun", -100, 3600, {eightProduct(id)})
                                              : groupBuy({groupProduct(id, "has_begun", -100, 5000)});
            return SimResponse::json(mall->successEnvelope(payload)).held();
        });
        LSJuHuaSuanController* page = p.openPage(eight);
        QTRY_COMPARE(p.requests(path), 1);
        // Any page will do as a cover; it keeps the promotion page on the stack but out of sight.
        p.stack->push(new ViewController);
        AccountTest::selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        // The village is stored before the notification is posted, so whoever reacts to it already
        // reads 102.
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        // 101's answer arrives while the page is covered, after the change of village, which is
        // the case that must leave no trace.
        QCOMPARE(mall->releaseHeld(), 1);
        QVERIFY(mallRequestsSettled());

        p.stack->nav->popViewControllerAnimated(false);
        // The second request comes from showing the page again. The change of village alone had
        // not sent one, as the count of one released answer above shows.
        QTRY_COMPARE(p.requests(path), 2);
        QCOMPARE(mall->requestsTo(path).last().formOrJsonField("villageId"), QStringLiteral("102"));
        // 102's answer is still held here, so this is the moment between the two villages: no
        // rows, and the busy indicator up.
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(mall->releaseHeld(), 1);
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 1);
        const QVariantList shown = eight ? page->dataArrForEight() : page->dataArrForHaoTuan();
        QCOMPARE(shown.value(0).toMap().value("productId").toString(), QStringLiteral("q"));
        QVERIFY(!page->loadFaildView() || !page->loadFaildView()->isVisible());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(mallRequestsSettled());
        // Once everything has settled there are still two requests, so showing the page again
        // reads the promotion once and not twice.
        QCOMPARE(p.requests(path), 2);
    }

    // However the page leaves its stack, its countdown ends and the page goes. The back button
    // takes a tap anywhere on its area at the bar's left end, as on the other mall pages.
    void leavingTheStackEndsThePage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("back button") << "back";
        for (int x : {4, 20, 36})
            QTest::newRow(qPrintable(QStringLiteral("back area at x %1").arg(x)))
                << QStringLiteral("tap %1").arg(x);
        QTest::newRow("swipe back") << "swipe";
        QTest::newRow("a pop past it") << "past";
    }
    void leavingTheStackEndsThePage() {
        QFETCH(QString, how);
        Promotions p;
        p.mall->setPayload(kGoodGroup, groupBuy(threeRunning()));
        LSJuHuaSuanController* page = p.openPage();
        QTRY_COMPARE(page->dataArrForHaoTuan().size(), 3);
        // The test watches page and timer through guarded pointers, since both may be gone by the
        // time they are checked.
        QPointer<LSJuHuaSuanController> guard(page);
        QPointer<QTimer> timer(page->timer());
        QVERIFY(timer);
        if (how == "back") page->popback();
        // The number after "tap " is the x to touch, so mid(4) cuts off the word and the space.
        if (how.startsWith("tap ")) // in the navigation bar, at its middle height
            Finger::tap(p.stack->nav->navigationBar(),
                        QPoint(how.mid(4).toInt(), NavigationBar::kHeight / 2));
        if (how == "swipe") {
            p.stack->nav->awakeFromNib();
            // The drag starts 20 points from the header's left edge and goes 200 to the right.
            Finger::drag(page->headerView(), QPoint(20, 20), QPoint(200, 0));
        }
        if (how == "past") {
            // With another page on top, the pop to the root removes the promotion page without its
            // own back path being used.
            p.stack->nav->pushViewController(AccountTest::rootPage("上面"), false);
            p.stack->nav->popToRootViewControllerAnimated(false);
        }
        // Either outcome will do: the timer destroyed with the page or stopped before it. A timer
        // still active would go on ticking for a page that has left.
        QTRY_VERIFY(!timer || !timer->isActive());
        QTRY_VERIFY(!guard);
        QCOMPARE(p.stack->nav->viewControllers().size(), 1);
    }

    // The panel's height: 400 when empty, else 45 (group buy) or 87 (8 pm) plus its rows.
    void panelHeights_data() {
        QTest::addColumn<bool>("eight");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<double>("height");
        QTest::newRow("empty group buy") << false << true << 400.0;
        // 732.41 - 45 leaves 687.41 for three rows, about 229.14 each. The 8 pm case has the same
        // rows under its taller head: 87 + 687.41 = 774.41.
        QTest::newRow("three group-buy products") << false << false << 732.41;
        QTest::newRow("three 8 pm products") << true << false << 774.41;
    }
    void panelHeights() {
        QFETCH(bool, eight);
        QFETCH(bool, empty);
        QFETCH(double, height);
        // The row heights expected here belong to this screen size, so it has to be set before the
        // stack and the panel are built.
        Screen::setProfile(Screen::kProfile320x568);
        Promotions p;
        p.mall->setPayload(kGoodGroup, groupBuy(empty ? QVariantList() : threeRunning()));
        p.mall->setPayload(kEightPM, threeOnSale());
        LS_Home_JuHuaSuanControllerViewController* panel = p.openPanel();
        if (eight) AccountTest::tap(panel->eightBtn());
        // The last height counts, because the 8 pm case reports one for the group buy first. The
        // small tolerance is for the fractions in the row heights.
        QTRY_VERIFY(!p.heights.isEmpty() && qAbs(p.heights.last() - height) < 0.01);
        // The panel grows to its full height inside the home tab, so its table does not scroll by
        // itself.
        QVERIFY(!panel->tableView()->isScrollEnabled());
        QVERIFY(!panel->bottomView());
        QCOMPARE(failTipShows(panel, LSJuHuaSuanCore::kNoData), empty);
        if (empty) QCOMPARE(panel->loadFaildView()->height(), 353);
    }

    // The panel's countdown stands still after a failed load and runs again, at once, after a
    // load that brings products.
    void panelTimerRunsOnlyAfterAGoodLoad() {
        Promotions p;
        p.mall->setReply(kGoodGroup, SimResponse::drop());
        LS_Home_JuHuaSuanControllerViewController* panel = p.openPanel();
        QTRY_VERIFY(failTipShows(panel, LSJuHuaSuanCore::kNetworkError));
        // A paused timer shows as one that is due far in the future, here more than 1000 seconds,
        // and not as a stopped one.
        QVERIFY(panel->timer()->remainingTime() > 1000000); // paused

        p.mall->setPayload(kGoodGroup, groupBuy({groupProduct("a", "has_begun", -10, 5000)}));
        panel->reloadData(nullptr);
        QTRY_COMPARE(panel->dataArrForHaoTuan().size(), 1);
        QVERIFY(!panel->loadFaildView()->isVisible());
        // The entry starts at 5000, the end minus the server time. No test code calls handleTimer
        // here, so a lower value comes from the panel's own timer.
        QTRY_VERIFY(seconds(panel->dataArrForHaoTuanTimer().first()) < 5000); // ticking again
    }

    // The panel goes through its host: the login page, the order page; its add shows the busy
    // indicator with "添加成功", and a login taken over brings the re-login alert.
    void panelActionsGoThroughTheHost() {
        Promotions p;
        p.mall->setPayload(kGoodGroup, groupBuy(threeRunning()));
        p.mall->setPayload(kEightPM, threeOnSale());
        LS_Home_JuHuaSuanControllerViewController* panel = p.openPanel();
        QTRY_COMPARE(panel->dataArrForHaoTuan().size(), 3);
        // Guest: group-buy buy now still opens the order page on the host's stack.
        AccountTest::tap(groupRow(panel, 0)->buyBtn());
        QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(p.stack->top()));
        p.stack->nav->popViewControllerAnimated(false);
        // Guest: the 8 pm buy button asks for a login from the host.
        AccountTest::tap(panel->eightBtn());
        QTRY_COMPARE(panel->dataArrForEight().size(), 3);
        AccountTest::tap(eightRow(panel, 0)->buyBtn());
        // The panel's 8 pm buy button needs a login, while its group-buy button just worked for a
        // guest. The single page left on the stack shows that no order page was pushed behind the
        // login.
        QTRY_VERIFY(p.stack->nav->presentedViewController());
        QCOMPARE(p.stack->nav->viewControllers().size(), 1);
        // The login page has to go before the panel is tapped again.
        p.stack->nav->dismissViewControllerAnimated(false);

        AccountTest::logInAs("10001");
        // Recording starts before the tap, so the success message is found even if it is gone
        // again by the time of the check.
        HudRecorder hud;
        p.mall->setPayload(kCartIncrementPath,
                           QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c9"}}}});
        AccountTest::tap(eightRow(panel, 1)->shoppingCarBtn());
        QTRY_VERIFY(hud.find(LSJuHuaSuanCore::kAdded).kind == ProgressHUD::Kind::Success);
        // No count was stored in this test, so the first add brings it from nothing to 1.
        QTRY_COMPARE(LSCartCount::stored(), qlonglong(1));

        p.mall->setMessage(kCartIncrementPath, 400, "登录已失效");
        AccountTest::tap(eightRow(panel, 1)->shoppingCarBtn());
        QTRY_COMPARE(AccountTest::alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // Code 400 is taken as a lost login: the alert appears and the count stays at 1, with
        // nothing added for the refused piece.
        QCOMPARE(LSCartCount::stored(), qlonglong(1));
    }
};

NW_TEST(JuHuaSuanPageTest)
#include "JuHuaSuanPageTest.moc"
