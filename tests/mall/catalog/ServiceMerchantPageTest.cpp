/*
 * Tests the life-service merchant page against a simulated server whose replies are chosen per
 * test. On appearing the page reads the merchant's cart and, if that succeeds, a page of products;
 * the cart's counts are then laid over the rows and its selected lines make up the basket bar.
 * Plus and minus send a change to the server and update the row, the bar and the chosen goods,
 * which are later handed to checkout. Many tests count requests, so they note the number before a
 * step and compare after it, once the page has settled.
 */
#include "CatalogFixture.h"
#include "MerchantFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/merchant/CS_productDetViewController.h"
#include "mall/order/LSGoodsViewController.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "mall/order/ServiceOrderLinks.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "platform/app/Dialer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "ui/CycleNotificationView.h"
#include "ui/Finger.h"

#include <limits>

using namespace MerchantTest;

namespace {
using CatalogTest::plainText;

// Plus and 立即购买 give this same message at a closed merchant; the custom request has its own.
const QString kClosureBuy = MenuItemCell::kClosureBuyMessage;
} // namespace

// The life-service merchant page: the cart lines and the products at each appearance, paging, the
// rows' plus and minus with the basket's totals, the closed merchant, the login gates, checkout,
// the custom request, the product page, the tabs and the notice strip.
class ServiceMerchantPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty badge stands for a basket without selected units. The column productsAsked tells
    // whether the page goes on to the products after this cart reply.
    void cartReplies_data() {
        QTest::addColumn<QString>("reply"); // "lines", "null", "400", "300", "drop"
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("productsAsked");
        QTest::addColumn<QString>("shown"); // the alert's message or the busy indicator's error
        // Two units of 101 and one of 102 at ￥15.00 make 3 and ￥45.00. The five units of 103 are
        // not selected and stay out of both figures.
        QTest::newRow("selected and unselected lines") << "lines"
                                                       << "3"
                                                       << "￥45.00" << true << "";
        // A successful reply without data counts as an empty cart, so the products are still read,
        // unlike after the failures below.
        QTest::newRow("data null") << "null"
                                   << "" << ShopCartView::kEmptyText << true << "";
        QTest::newRow("login taken over, no data") << "400"
                                                   << "" << ShopCartView::kEmptyText << false << kLoginTaken;
        QTest::newRow("refused") << "300"
                                 << "" << ShopCartView::kEmptyText << false << "购物获取失败";
        QTest::newRow("dropped") << "drop"
                                 << "" << ShopCartView::kEmptyText << false << "网络异常，请稍后再试";
    }
    // The cart is read first and the products follow on its success. On a failure the test waits
    // for the message, and after that the products must not have been asked for.
    void cartReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, badge);
        QFETCH(QString, total);
        QFETCH(bool, productsAsked);
        QFETCH(QString, shown);
        Merchant m;
        // Serves a good cart and good products first; the lines below then replace the cart reply
        // alone, so they have to come after this call.
        m.serve({cartLine(101, 2, 1), cartLine(102, 1, 1), cartLine(103, 5, 0)}, serviceItems(1, 3));
        if (reply == "null") m.server().setReply(kServiceCart, nullData());
        if (reply == "400") m.server().setMessage(kServiceCart, 400, "login lost");
        if (reply == "300") m.server().setMessage(kServiceCart, 300, "no");
        if (reply == "drop") m.server().setReply(kServiceCart, SimResponse::drop());
        m.open();
        if (productsAsked) {
            m.waitForRows(3);
        } else if (reply == "400") {
            QTRY_COMPARE(alertMessage(), shown);
        } else {
            QTRY_VERIFY(m.hud->statuses.contains(shown));
        }
        QCOMPARE(m.requests(kProducts), productsAsked ? 1 : 0);
        QCOMPARE(m.badge(), badge);
        QCOMPARE(m.total(), total);
        // Buying is possible exactly when something is selected, which the badge tells.
        QCOMPARE(m.page->shopCartView()->payButton()->isEnabled(), !badge.isEmpty());
        // The whole map is compared, so an additional field fails the test as well as a wrong one.
        QCOMPARE(
            m.lastFields(kServiceCart),
            (QVariantMap{
                {"villageId", "101"}, {"selectedType", "-1"}, {"userId", "10001"}, {"merchantId", "m1"}}));
        if (productsAsked) {
            QCOMPARE(m.lastFields(kProducts), (QVariantMap{{"merchantId", "m1"},
                                                           {"categoryId", "502"},
                                                           {"pageNo", "1"},
                                                           {"pageSize", "20"},
                                                           {"villageId", "101"}}));
            // The cart's counts on the rows: an unselected line's count shows too; an empty
            // basket shows none.
            QCOMPARE(m.row(0)->goodsCountLabel()->text(),
                     reply == "null" ? QStringLiteral("0") : QStringLiteral("2"));
            // Row 2 is product 103, whose five units are in the cart unselected: its count is
            // visible although the badge leaves it out.
            QCOMPARE(m.row(2)->goodsCountLabel()->isHidden(), reply == "null");
        }
    }

    // Selected lines whose counts add past qint64's limit fill the badge to that limit, never to a
    // count below what one line holds.
    void hugeCounts() {
        Merchant m;
        QVariantList lines;
        for (int id : {101, 102}) {
            QVariantMap line = cartLine(id, 1, 1);
            // One such count fits a qint64, whose limit is about 9.22e18, but two of them make
            // 1e19. The overflow is therefore in the adding and not in the reading of a line.
            line.insert("buyNumber", qint64(5'000'000'000'000'000'000));
            lines << line;
        }
        m.serve(lines, serviceItems(1, 3));
        m.open(3);
        QCOMPARE(m.badge(), QString::number(std::numeric_limits<qint64>::max()));
    }

    // The basket's total counts every fen of large prices and many units (a 32-bit float holds
    // whole fen only up to 16,777,216).
    void largeTotals() {
        QVariantList lines;
        // Prices are in fen. 16,777,217 is the first whole number a 32-bit float cannot hold. The
        // second pair comes to 1,999 × 9,999 = 19,988,001, so the total must be exactly 36,765,218
        // fen.
        for (const auto& [price, units] : {std::pair{16'777'217.0, 1}, std::pair{1'999.0, 9'999}}) {
            QVariantMap line = cartLine(int(units), 1, 1);
            line.insert("productPrice", price);
            line.insert("buyNumber", units);
            lines << line;
        }
        // selectedTotals() is static and takes the raw cart lines, so neither a page nor a server
        // is needed.
        const auto [count, total] = CS_containerViewController::selectedTotals(lines);
        QCOMPARE(count, qint64(10'000));
        QCOMPARE(total, Money::fen(16'777'217 + 1'999 * 9'999));
    }

    void rowShowsItsGoods() {
        Merchant m;
        m.serve({cartLine(101, 2, 1)}, serviceItems(1, 2, 1500));
        m.open(2);
        MenuItemCell* row = m.row(0);
        QCOMPARE(row->goodsNameLabel()->text(), QStringLiteral("服务1"));
        QCOMPARE(row->goodsOriginalPriceLabel()->text(), QStringLiteral("￥18.75/次"));
        QCOMPARE(plainText(row->goodsSalePriceLabel()->text()), QStringLiteral("¥15.00"));
        QVERIFY(row->goodsCountLabel()->isVisible() && row->minusButton()->isVisible());
        // The field called cartID carries the merchant's id here.
        QCOMPARE(row->goods()->cartID, QStringLiteral("m1"));
        // The selection comes from the cart line laid over the product.
        QVERIFY(row->goods()->isSelected);
        // The row's pages: the merchant page, whose navigation and re-login alert it uses.
        QCOMPARE(row->ownerViewController(), m.page);
        QCOMPARE(row->currentVC(), m.page);
        QCOMPARE(m.page->noviArr(), serviceItems(1, 2, 1500)); // the last reply's raw items
        // The second service has no cart line, so its row shows neither a count nor a minus.
        QVERIFY(m.row(1)->goodsCountLabel()->isHidden() && m.row(1)->minusButton()->isHidden());
        // This same pair reaches checkout, as buyAfterALaterPage() checks.
        QCOMPARE(m.page->storeDic(), (QVariantMap{{"storeId", "m1"}, {"storeName", "洁衣坊洗衣"}}));
    }

    // The page prefers the server's own message and falls back to a fixed text when there is none.
    // Data of the wrong type is reported too, although the code says success.
    void productReplies_data() {
        QTest::addColumn<QString>("reply"); // "300 msg", "300", "not a dictionary", "drop"
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused with a message") << "300 msg"
                                                << "商户已下线";
        QTest::newRow("refused without one") << "300"
                                             << "列表获取失败";
        QTest::newRow("data not a dictionary") << "not a dictionary"
                                               << "业务更新中";
        QTest::newRow("dropped") << "drop"
                                 << "网络异常，请稍后再试";
    }
    void productReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        Merchant m;
        m.serve({}, serviceItems(1, 2));
        if (reply == "300 msg") m.server().setMessage(kProducts, 300, "商户已下线");
        if (reply == "300")
            m.server().setReply(kProducts,
                                SimResponse::json(QJsonObject{{"code", 300}, {"msg", QJsonValue::Null}}));
        if (reply == "not a dictionary") m.server().setPayload(kProducts, QVariantList{1, 2});
        if (reply == "drop") m.server().setReply(kProducts, SimResponse::drop());
        m.open();
        QTRY_VERIFY(m.hud->statuses.contains(shown));
        // No section at all and not an empty one: a failed first load leaves the table without
        // rows.
        QCOMPARE(m.page->rightTableView()->numberOfSections(), 0);
        // The rest concerns the load-failure view, which is checked for a dropped connection.
        if (reply != "drop") return;
        // The load-failure view, whose button asks page 1 again without the cart.
        LoadFailView* failed = m.page->loadFaildView();
        QVERIFY(failed && failed->isVisible());
        QCOMPARE(failed->loadFailTipLabel()->text(), shown);
        // Puts a good reply in place of the dropped one, so that the button's request can succeed.
        m.serve({}, serviceItems(1, 2));
        // Noted before the tap, because the reload must leave this number unchanged.
        const int carts = m.requests(kServiceCart);
        tap(failed->reloadBtn());
        m.waitForRows(2);
        QCOMPARE(m.requests(kServiceCart), carts);
        QCOMPARE(m.lastFields(kProducts).value("pageNo").toString(), QStringLiteral("1"));
        QVERIFY(!failed->isVisible());
    }

    // Twenty a page; the last page shows the custom-service footer, after which load-more only
    // says so.
    void paging() {
        Merchant m;
        m.server().setPayload(kServiceCart, QVariantMap{{"items", QVariantList()}});
        // The reply follows the page number in the request. Page 1 gives services 1 to 20; page 2
        // starts at 1 + (2 - 1) × 20 = 21 and gives five, so a wrong number shows up as wrong
        // rows.
        m.server().route("POST", m.server().fullPath(kProducts), [&m](const SimRequest& request) {
            const int pageNo = request.json.toMap().value("pageNo").toInt();
            return SimResponse::json(m.server().successEnvelope(
                productPage(serviceItems(1 + (pageNo - 1) * 20, pageNo == 1 ? 20 : 5), pageNo, 2)));
        });
        m.open(20);
        QVERIFY(m.page->hasNext());
        QVERIFY(!m.page->tableViewYesFooter());
        m.page->rightTableView()->refreshFooter()->beginRefreshing();
        // Five rows and not 25: a later page takes the place of the one before it.
        m.waitForRows(5);
        QCOMPARE(m.lastFields(kProducts).value("pageNo").toString(), QStringLiteral("2"));
        QCOMPARE(m.row(0)->goodsNameLabel()->text(), QStringLiteral("服务21"));
        QCOMPARE(m.page->noviArr(), serviceItems(21, 5));
        QVERIFY(!m.page->hasNext());
        QVERIFY(m.page->tableViewYesFooter());
        QCOMPARE(m.page->rightTableView()->tableFooterView(), m.page->tableViewYesFooter());
        auto* title = m.page->tableViewYesFooter()->findChild<QLabel*>("dingZhiFooterTitle");
        QCOMPARE(plainText(title->text()), CS_containerViewController::kFooterTitle);
        const int asked = m.requests(kProducts);
        // Cleared so that the message awaited below can come from nothing but this attempt.
        m.hud->statuses.clear();
        m.page->rightTableView()->refreshFooter()->beginRefreshing();
        QTRY_VERIFY(m.hud->statuses.contains("暂无更多数据"));
        // No request is made after the last page, yet the footer has to end its refreshing all the
        // same, or it would stay busy.
        QTRY_VERIFY(!m.page->rightTableView()->refreshFooter()->isRefreshing());
        QCOMPARE(m.requests(kProducts), asked);
        // Pull-to-refresh reads the cart and page 1 again.
        const int carts = m.requests(kServiceCart);
        m.page->rightTableView()->refreshHeader()->beginRefreshing();
        m.waitForRows(20);
        // One cart read more, in contrast to the footer's load-more and the page asked by number.
        QCOMPARE(m.requests(kServiceCart), carts + 1);
        QCOMPARE(m.page->pageNum(), qint64(1));
        // A page asked by number reads that page alone, not the cart.
        m.page->loadDataWithPageNum(QStringLiteral("2"));
        m.waitForRows(5);
        QCOMPARE(m.lastFields(kProducts).value("pageNo").toString(), QStringLiteral("2"));
        QCOMPARE(m.requests(kServiceCart), carts + 1);
        QCOMPARE(m.page->pageNum(), qint64(2));
    }

    // The first plus or minus of a line that is in the cart but not selected adds all its units;
    // a selected line's adds one.
    void plusAndMinus_data() {
        // The column selected is the state of the single cart line, three units at ￥10.00, before
        // the tap; step is +1 or -1. The other columns describe the basket and the row afterwards.
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("count");
        QTest::newRow("selected, plus") << 1 << 1 << "4"
                                        << "￥40.00" << 4;
        QTest::newRow("selected, minus") << 1 << -1 << "2"
                                         << "￥20.00" << 2;
        // The badge starts empty here. One tap takes it to 3 + 1 = 4, because the three units
        // already in the cart join the basket with the new one.
        QTest::newRow("unselected, plus") << 0 << 1 << "4"
                                          << "￥40.00" << 4;
        // The same joining with a minus: nothing selected, then 3 - 1 = 2 units. The badge rises
        // although a unit was taken away.
        QTest::newRow("unselected, minus") << 0 << -1 << "2"
                                           << "￥20.00" << 2;
    }
    void plusAndMinus() {
        QFETCH(int, selected);
        QFETCH(int, step);
        QFETCH(QString, badge);
        QFETCH(QString, total);
        QFETCH(int, count);
        Merchant m;
        m.serve({cartLine(101, 3, selected, 1000)}, serviceItems(1, 1, 1000));
        m.open(1);
        QCOMPARE(m.badge(), selected ? QStringLiteral("3") : QString());
        tap(step > 0 ? m.row(0)->plusButton() : m.row(0)->minusButton());
        QTRY_COMPARE(m.badge(), badge);
        QCOMPARE(m.total(), total);
        QCOMPARE(m.row(0)->goodsCountLabel()->text(), QString::number(count));
        QVERIFY(m.row(0)->goods()->isSelected);
        // After a plus the row's goods are among the chosen goods; after a minus alone they are
        // not. Both cases leave the goods marked as selected.
        QCOMPARE(m.page->orderArray().contains(m.row(0)->goods()), step > 0);
        // The request carries the change and not the new count. It is 1 or -1 even for the
        // unselected line, whose badge jumps from empty to 4 or 2.
        QCOMPARE(m.lastFields(kAdd), (QVariantMap{{"userId", "10001"},
                                                  {"villageId", "101"},
                                                  {"productId", "101"},
                                                  {"merchantId", "m1"},
                                                  {"buyNumber", step > 0 ? "1" : "-1"}}));
        // The two buttons change their pictures together, by the direction of the last tap.
        QCOMPARE(m.row(0)->plusButton()->property("imageName").toString(),
                 step > 0 ? QStringLiteral("add") : QStringLiteral("jia_sj"));
        QCOMPARE(m.row(0)->minusButton()->property("imageName").toString(),
                 step > 0 ? QStringLiteral("jian_sj") : QStringLiteral("sub"));
    }

    // A plus flies a picture to the basket, which then bounces back to its size.
    void plusFliesToTheBasket() {
        Merchant m;
        m.serve({}, serviceItems(1, 1));
        m.open(1);
        QVERIFY(m.row(0)->minusButton()->isHidden());
        Timer::setRate(1); // the flight's half second, long enough to be seen
        tap(m.row(0)->plusButton());
        // Waits for the flying picture to appear before waiting for it to go; the second wait
        // alone would pass at once if there had been no flight.
        QTRY_VERIFY(m.page->view()->findChild<QLabel*>("shopAnimationView"));
        QTRY_VERIFY(!m.page->view()->findChild<QLabel*>("shopAnimationView"));
        // The exact frame is compared because the bounce changes the button's size and has to give
        // it back.
        QTRY_COMPARE(m.page->shopCartView()->shopCartBtn()->geometry(), QRect(10, 0, 50, 43));
        QCOMPARE(m.badge(), QStringLiteral("1"));
        QCOMPARE(m.total(), QStringLiteral("￥15.00"));
        QVERIFY(m.row(0)->minusButton()->isVisible());
    }

    // A plus that was refused, failed or lost its answer has the merchant's cart read again: the
    // row and the basket show what the server holds, and no change (nor 立即购买) goes before
    // that read has come. After a lost login the read waits for the next tap, which then reads
    // instead of changing.
    void addReplies_data() {
        // The cart starts with one unit of product 101, so a count of 1 means that the plus had no
        // effect on the server and 2 that it did.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("count"); // the row once the cart was read again
        QTest::newRow("refused") << "300"
                                 << "操作失败"
                                 << "1";
        // The server added the unit and then the connection broke. The page cannot tell this from
        // a failed plus, and it is the new read that brings the 2.
        QTest::newRow("answer lost after the add") << "lost"
                                                   << "操作失败"
                                                   << "2";
        QTest::newRow("lost, and its read fails") << "lost, read fails"
                                                  << "操作失败"
                                                  << "2";
        QTest::newRow("login taken over") << "400" << kLoginTaken << "1";
    }
    void addReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QFETCH(QString, count);
        Merchant m;
        m.serve({}, serviceItems(1, 1));
        // Replaces the fixed empty cart with one that the server really changes, so a later read
        // returns the effect of an accepted plus. It has to be served after m.serve(), whose cart
        // reply it takes over.
        ServedBasket basket{{cartLine(101, 1, 1)}};
        basket.serve(m.server());
        if (reply == "300") basket.refuseWith = 300;
        if (reply == "400") basket.refuseWith = 400;
        // The request is handled first and the answer dropped afterwards. The last argument limits
        // this to one answer, so later changes go through.
        if (reply.startsWith("lost"))
            m.server().setAfterHandling(m.server().fullPath(kAdd), SimResponse::Mode::Drop, 0, 1);
        m.open(1);
        const int reads = m.requests(kServiceCart);
        // Set after open(), or the page's very first cart read would be the one that is lost.
        if (reply == "lost, read fails")
            m.server().setAfterHandling(m.server().fullPath(kServiceCart), SimResponse::Mode::Drop, 0, 1);
        tap(m.row(0)->plusButton());
        if (reply == "400")
            QTRY_COMPARE(alertMessage(), shown);
        else
            QTRY_VERIFY(m.hud->statuses.contains(shown));
        QCOMPARE(m.requests(kAdd), 1);
        // Turned off before the following reads and changes, which the server must now accept.
        basket.refuseWith = 0;
        if (reply == "400") {
            QVERIFY(mallRequestsSettled());
            QCOMPARE(m.requests(kServiceCart), reads); // a read now would be refused too
            alert()->dismissViewControllerAnimated(false);
            QTRY_VERIFY(!alert());
        } else {
            // The read follows by itself, without a tap. In the row whose read fails it is counted
            // here as well, since the server received it.
            QTRY_COMPARE(m.requests(kServiceCart), reads + 1);
            QTRY_VERIFY(mallRequestsSettled());
        }
        if (reply == "lost, read fails" || reply == "400") {
            // The next tap reads the cart in place of a change.
            tap(m.row(0)->plusButton());
            // After a lost login no read has gone out yet, so this is the first one more. Where
            // the automatic read was lost, the tap makes the second.
            QTRY_COMPARE(m.requests(kServiceCart), reads + (reply == "400" ? 1 : 2));
            QTRY_VERIFY(mallRequestsSettled());
            // Still the single change from the start: this tap was spent on reading and added
            // nothing.
            QCOMPARE(m.requests(kAdd), 1);
        }
        QTRY_COMPARE(m.row(0)->goodsCountLabel()->text(), count);
        QTRY_COMPARE(m.badge(), count);
        QCOMPARE(m.row(0)->goods()->orderCount, count.toInt());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(m.stack->nav->viewControllers().contains(m.page));

        // Then the next plus goes, and 立即购买 takes the basket the server holds.
        tap(m.row(0)->plusButton());
        // The cart is known again, so a tap changes it again. From a count of 2 the row, the
        // server's cart and checkout must agree on 3, at 3 × ￥15.00.
        QTRY_COMPARE(m.requests(kAdd), 2);
        QTRY_COMPARE(m.row(0)->goodsCountLabel()->text(), QString::number(count.toInt() + 1));
        QCOMPARE(basket.count(101), count.toInt() + 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(m.page->shopCartView()->payButton());
        QTRY_VERIFY(qobject_cast<newSubmitOrderViewController*>(m.stack->top()));
        auto* checkout = qobject_cast<newSubmitOrderViewController*>(m.stack->top());
        QCOMPARE(checkout->orderArray().size(), 1);
        QCOMPARE(checkout->orderArray().first()->orderCount, basket.count(101));
        QCOMPARE(checkout->orderPrice(), Money::fen(1500) * basket.count(101));
    }

    // Closed for refitting: plus, buying and the custom request are refused, minus still works.
    void closedMerchant() {
        Merchant m;
        m.serve({cartLine(101, 2, 1)}, serviceItems(1, 1));
        m.open(1, MenuItemCell::kClosure);
        tap(m.row(0)->plusButton());
        QTRY_COMPARE(alertMessage(), kClosureBuy);
        QCOMPARE(alert()->title(), MenuItemCell::kClosureTitle);
        alert()->dismissViewControllerAnimated(false);
        QTRY_VERIFY(!alert());
        // The refusal happens in the page; nothing was sent.
        QCOMPARE(m.requests(kAdd), 0);
        // Taking away is still allowed, here from 2 to 1.
        tap(m.row(0)->minusButton());
        QTRY_COMPARE(m.row(0)->goodsCountLabel()->text(), QStringLiteral("1"));
        QCOMPARE(m.badge(), QStringLiteral("1"));
        tap(m.page->shopCartView()->payButton());
        QTRY_COMPARE(alertMessage(), kClosureBuy);
        alert()->dismissViewControllerAnimated(false);
        QTRY_VERIFY(!alert());
        tap(m.page->shopCartView()->dingZhiButton());
        QTRY_COMPARE(alertMessage(), CS_containerViewController::kClosureCustomMessage);
        // None of the refused taps opened another page.
        QCOMPARE(m.stack->top(), m.page);
    }

    // The four buttons that need a user. The cart has a line of two units, so the minus has
    // something to take from.
    void loggedOutGoesToLogin_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("plus") << "plus";
        QTest::newRow("minus") << "minus";
        QTest::newRow("basket") << "basket";
        QTest::newRow("custom request") << "custom";
    }
    void loggedOutGoesToLogin() {
        QFETCH(QString, button);
        // The argument leaves out the login that the other tests start with.
        Merchant m(false);
        m.serve({cartLine(101, 2, 1)}, serviceItems(1, 1));
        m.open(1);
        QPushButton* target = button == "plus"     ? m.row(0)->plusButton()
                              : button == "minus"  ? m.row(0)->minusButton()
                              : button == "basket" ? m.page->shopCartView()->shopCartBtn()
                                                   : m.page->shopCartView()->dingZhiButton();
        target->setVisible(true); // the minus of a logged-out row may still show its cart count
        tap(target);
        // The login is presented over the merchant page and not pushed, which is why the top of
        // the stack stays the same below.
        QTRY_VERIFY(m.page->presentedViewController());
        QCOMPARE(m.requests(kAdd), 0);
        QCOMPARE(m.stack->top(), m.page);
    }

    // A line taken to 0 leaves the chosen goods and the cart lines, so checkout does not get it.
    void lineReachingZeroLeaves() {
        Merchant m;
        m.serve({cartLine(101, 1, 1), cartLine(102, 2, 1)}, serviceItems(1, 2));
        m.open(2);
        // The plus comes first so that product 101 is among the chosen goods; the way down to 0
        // then has something to remove. The badge goes from 1 + 2 = 3 to 4.
        tap(m.row(0)->plusButton());
        QTRY_COMPARE(m.badge(), QStringLiteral("4"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        for (int i = 0; i < 2; ++i) {
            tap(m.row(0)->minusButton());
            // The count reads 1 after the first minus and 0 after the second. Waiting for it keeps
            // the two changes apart.
            QTRY_COMPARE(m.row(0)->goods()->orderCount, 1 - i);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        QVERIFY(m.row(0)->minusButton()->isHidden() && m.row(0)->goodsCountLabel()->isHidden());
        QVERIFY(!m.page->orderArray().contains(m.row(0)->goods()));
        // Of the two cart lines the one of 102 is left, and its two units are what the badge still
        // shows.
        QCOMPARE(m.page->allShopCarArr()->size(), 1);
        QCOMPARE(m.badge(), QStringLiteral("2"));
        tap(m.page->shopCartView()->payButton());
        QTRY_VERIFY(qobject_cast<newSubmitOrderViewController*>(m.stack->top()));
        const GoodsModelList lines =
            qobject_cast<newSubmitOrderViewController*>(m.stack->top())->orderArray();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first()->goodsID, QStringLiteral("102"));
    }

    // Goods added before a later page was loaded reach checkout with their new counts.
    void buyAfterALaterPage() {
        Merchant m;
        m.server().setPayload(kServiceCart,
                              QVariantMap{{"items", QVariantList{cartLine(101, 2, 1), cartLine(130, 1, 1)}}});
        m.server().route("POST", m.server().fullPath(kProducts), [&m](const SimRequest& request) {
            const int pageNo = request.json.toMap().value("pageNo").toInt();
            return SimResponse::json(
                m.server().successEnvelope(productPage(serviceItems(1 + (pageNo - 1) * 20, 20), pageNo, 2)));
        });
        m.open(20);
        tap(m.row(0)->plusButton());
        QTRY_COMPARE(m.badge(), QStringLiteral("4"));
        tap(m.row(1)->plusButton());
        QTRY_COMPARE(m.badge(), QStringLiteral("5"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        m.page->rightTableView()->refreshFooter()->beginRefreshing();
        // Both pages have twenty rows, so the row count cannot tell when the second one is in; the
        // name of the first service can.
        QTRY_COMPARE(m.row(0)->goodsNameLabel()->text(), QStringLiteral("服务21"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(m.page->shopCartView()->payButton());
        QTRY_VERIFY(qobject_cast<newSubmitOrderViewController*>(m.stack->top()));
        auto* checkout = qobject_cast<newSubmitOrderViewController*>(m.stack->top());
        QStringList lines;
        for (const GoodsModelPtr& goods : checkout->orderArray())
            lines << QStringLiteral("%1×%2").arg(goods->goodsID).arg(goods->orderCount);
        // 101 had two units and got one more, 102 was new, and 130 was not touched: five units at
        // ￥15.00. The rows of page 1 are gone by now, so the page must keep the chosen goods apart
        // from what the table shows.
        QCOMPARE(lines, (QStringList{"101×3", "102×1", "130×1"}));
        QCOMPARE(checkout->orderPrice(), Money::fen(5 * 1500));
        QCOMPARE(checkout->storeDic(), (QVariantMap{{"storeId", "m1"}, {"storeName", "洁衣坊洗衣"}}));
    }

    // A reload of page 1 after a failed later page reads no cart: the goods chosen meanwhile keep
    // their counts on the row and stay one line each.
    void reloadKeepsTheChosenGoods() {
        Merchant m;
        m.server().setPayload(kServiceCart, QVariantMap{{"items", QVariantList()}});
        m.server().route("POST", m.server().fullPath(kProducts), [&m](const SimRequest& request) {
            // Page 2 fails whenever it is asked for, while page 1 keeps working. This brings up
            // the load-failure view with goods already chosen.
            if (request.json.toMap().value("pageNo").toInt() == 2) return SimResponse::drop();
            return SimResponse::json(m.server().successEnvelope(productPage(serviceItems(1, 20), 1, 2)));
        });
        m.open(20);
        tap(m.row(0)->plusButton());
        QTRY_COMPARE(m.badge(), QStringLiteral("1"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        m.page->rightTableView()->refreshFooter()->beginRefreshing();
        QTRY_VERIFY(m.page->loadFaildView() && m.page->loadFaildView()->isVisible());
        const int carts = m.requests(kServiceCart);
        tap(m.page->loadFaildView()->reloadBtn());
        QTRY_VERIFY(!m.page->loadFaildView()->isVisible());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(m.requests(kServiceCart), carts);
        // No cart was read since the plus, and the products carry no counts, so the 1 comes from
        // the goods the page itself remembers.
        QCOMPARE(m.row(0)->goodsCountLabel()->text(), QStringLiteral("1"));
        tap(m.row(0)->plusButton());
        QTRY_COMPARE(m.badge(), QStringLiteral("2"));
        // The reload built the rows anew. A second plus must find the remembered goods and raise
        // them to 2; adding the new row's goods beside them would give two lines for one product.
        QCOMPARE(m.page->orderArray().size(), 1);
        QCOMPARE(m.page->orderArray().first()->orderCount, 2);
    }

    void customRequestAndBasket() {
        Merchant m;
        m.serve({}, {});
        // A merchant without services: both buttons of the bar work with an empty table and an
        // empty basket.
        m.open(0);
        tap(m.page->shopCartView()->dingZhiButton());
        QTRY_VERIFY(qobject_cast<LSGoodsViewController*>(m.stack->top()));
        auto* custom = qobject_cast<LSGoodsViewController*>(m.stack->top());
        QCOMPARE(custom->merchantId(), QStringLiteral("m1"));
        QVERIFY(custom->hidesBottomBarWhenPushed());
        // Back without animation first, since the basket button belongs to the merchant page.
        m.stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m.stack->top(), m.page);
        tap(m.page->shopCartView()->shopCartBtn());
        QTRY_VERIFY(qobject_cast<Mall_ShopCarViewController*>(m.stack->top()));
    }

    void rowOpensTheProductPage() {
        Merchant m;
        // Product 150 is in the cart but not among the two services listed, so its goods can come
        // from the cart alone.
        m.serve({cartLine(101, 2, 1), cartLine(150, 1, 1)}, serviceItems(1, 2));
        m.open(2);
        tapRow(m.page->rightTableView(), 1);
        QTRY_VERIFY(qobject_cast<CS_productDetViewController*>(m.stack->top()));
        auto* product = qobject_cast<CS_productDetViewController*>(m.stack->top());
        QCOMPARE(product->pidStr(), QStringLiteral("102"));
        QCOMPARE(product->pNameStr(), QStringLiteral("服务2"));
        QCOMPARE(product->mNameStr(), QStringLiteral("洁衣坊洗衣"));
        QCOMPARE(product->merchID(), QStringLiteral("m1"));
        QCOMPARE(product->goods()->goodsID, QStringLiteral("102"));
        // Two units of 101 and one of 150, at ￥15.00 each. The opened product 102 has no units yet
        // and adds nothing to the totals.
        QCOMPARE(product->totalOrders(), 3);
        QCOMPARE(product->totalPrice(), Money::fen(4500));
        QCOMPARE(product->storeStatus(), QStringLiteral("OPEN"));
        // The chosen lines and, last, the product page's own line of the product.
        QCOMPARE(product->orderArray().size(), 3);
        QCOMPARE(product->orderArray().last(), product->goods());
        QCOMPARE(product->orderArray().first()->goodsIcon, QStringLiteral("/mall/list.png"));
        // Calls the function the merchant page gave to the product page, as a change made there
        // would. The cart holds three units, so the 7 in the bar can come from this call alone.
        product->returnTotalOrdersAndTotalPrice()(7, Money::fen(10500));
        QCOMPARE(m.badge(), QStringLiteral("7"));
        QCOMPARE(m.total(), QStringLiteral("￥105.00"));
    }

    // 再次购买 of another merchant's order returns to the merchant page below: every part of it shows
    // that merchant (products, notices, the merchant tab and its phone), nothing of the last one.
    void anotherMerchantShownInEveryPart() {
        Merchant m;
        m.server().setPayload(kServiceCart, QVariantMap{{"items", QVariantList()}});
        // The products are chosen by the merchant id in the JSON body and the detail below by the
        // one in the form fields. A part that still asked for m1 would show the first merchant's
        // data.
        m.server().route("POST", m.server().fullPath(kProducts), [&m](const SimRequest& request) {
            const bool second = request.json.toMap().value("merchantId").toString() == "m2";
            return SimResponse::json(
                m.server().successEnvelope(productPage(serviceItems(second ? 50 : 1, second ? 2 : 3), 1, 1)));
        });
        m.server().route("POST", m.server().fullPath(kDetail), [&m](const SimRequest& request) {
            const bool second = request.form.value("merchantId").toString() == "m2";
            return SimResponse::json(m.server().successEnvelope(
                QVariantMap{{"merchantName", second ? "花语鲜花" : "洁衣坊洗衣"},
                            {"phone", second ? "05712222222" : "05711111111"},
                            {"notices", second ? "鲜花上新" : "冬季八折,上门取送"}}));
        });
        m.open(3);
        QTRY_COMPARE(m.page->noticeViewHeight(), CS_containerViewController::kNoticeHeight);
        QCOMPARE(m.page->storeDetaiVC()->phoneLabel()->text(), QStringLiteral("05711111111"));

        // Puts a page over the merchant page, so that the link has to go back to it.
        m.stack->push(rootPage("order"));
        ServiceOrderLinks::openMerchant(m.stack->nav, {{"merchantId", "m2"}, {"merchantName", "花语鲜花"}});
        // The same page object as before and not a new one, so anything left from the first
        // merchant would still be in it.
        QTRY_COMPARE(m.stack->top(), m.page);
        m.waitForRows(2);
        QCOMPARE(m.row(0)->goodsNameLabel()->text(), QStringLiteral("服务50"));
        // Two detail requests, one for each merchant: a detail that was already loaded does not
        // spare the second.
        QTRY_COMPARE(m.requests(kDetail), 2);
        QCOMPARE(m.lastFields(kDetail), (QVariantMap{{"merchantId", "m2"}}));
        QTRY_COMPARE(m.page->storeDetaiVC()->storeNameLabel()->text(), QStringLiteral("花语鲜花"));
        QCOMPARE(m.page->storeDetaiVC()->phoneLabel()->text(), QStringLiteral("05712222222"));
        QLabel* notice = m.page->noticicationView()->firstLabel();
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("鲜花上新"));
        // Opens the merchant tab, where the phone button is, before it is tapped. The number
        // dialled shows that the button changed along with the label.
        tap(m.page->storeDetailBtn());
        tap(m.page->storeDetaiVC()->phoneButton());
        QCOMPARE(Dialer::shared()->lastNumber(), QStringLiteral("05712222222"));
    }

    // The notices the merchant tab hands back set the strip's height.
    void noticeStrip_data() {
        QTest::addColumn<QString>("detail"); // "notices", "empty", "refused"
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("first");
        // The notices come as one string separated by commas. 冬季八折,上门取送 makes two, of which the
        // strip shows the first to begin with.
        QTest::newRow("two notices") << "notices" << 60 << "冬季八折";
        QTest::newRow("empty notices") << "empty" << 0 << "";
        QTest::newRow("detail refused") << "refused" << 0 << "";
    }
    void noticeStrip() {
        QFETCH(QString, detail);
        QFETCH(int, height);
        QFETCH(QString, first);
        Merchant m;
        m.serve({}, serviceItems(1, 1));
        if (detail == "refused")
            m.server().setMessage(kDetail, 300, "no");
        else
            m.server().setPayload(kDetail,
                                  QVariantMap{{"notices", detail == "notices" ? "冬季八折,上门取送" : ""}});
        m.open(1);
        QTRY_COMPARE(m.requests(kDetail), 1);
        // An empty text of notices is still a successful detail. It hides the strip just as a
        // refusal does, but this flag keeps the two apart, and the tap on the tab below depends on
        // it.
        QTRY_COMPARE(m.page->loadDataSuccess(), detail != "refused");
        QTRY_COMPARE(m.page->noticeViewHeight(), height);
        QCOMPARE(m.page->noticeView()->isVisible(), height > 0);
        // The list starts directly under the strip, so with a height of 0 it moves up to the top
        // bar and leaves no gap.
        QCOMPARE(m.page->rightTableView()->y(), CS_containerViewController::kTopBarHeight + height);
        if (height) {
            QLabel* shown = m.page->noticicationView()->firstLabel();
            QVERIFY(shown);
            QCOMPARE(shown->text(), first);
            QCOMPARE(m.page->noticicationView()->height(), CS_containerViewController::kBannerHeight);
        }
        // The merchant tab: the detail in place of the products; a failed detail is asked again.
        tap(m.page->storeDetailBtn());
        QVERIFY(m.page->storeDesView()->isVisible());
        QVERIFY(!m.page->rightTableView()->isVisible() && !m.page->shopCartView()->isVisible());
        QCOMPARE(m.page->lastBtn(), m.page->storeDetailBtn());
        // A loaded detail is used again, so the count stays at 1. After a refusal the tap on the
        // tab asks once more, which makes 2.
        QTRY_COMPARE(m.requests(kDetail), detail == "refused" ? 2 : 1);
        // The marker under the tabs slides to its place, so its position is awaited and not read
        // at once.
        QTRY_COMPARE(m.page->markLabel()->geometry().center().x(),
                     m.page->storeDetailBtn()->geometry().center().x());
        tap(m.page->goodsBtn());
        QVERIFY(!m.page->storeDesView()->isVisible() && m.page->rightTableView()->isVisible());
    }
};

NW_TEST(ServiceMerchantPageTest)
#include "ServiceMerchantPageTest.moc"
