/*
 * Drives the product page against a simulated mall server, from the product load and the quota
 * request to the widgets, and reads the outcome from those widgets and from the requests received.
 * The product served is the member m_entity: a test changes it, opens the page, and may change it
 * again to see what the next load makes of it. A logged-out page takes its quota from the
 * product's first entry, so the layout table needs no quota reply. The countdown test counts
 * product loads, and first waits until animations, timers and requests have come to rest.
 */
#include "ProductPageFixture.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <algorithm>
#include <cmath>

using namespace ProductPage;

namespace {
const QString kQuota = QStringLiteral("activities/quota");

// An 8 pm sale product of one kind, running, with stock.
QVariantMap saleEntity() {
    // Buyable as it stands: on the shelf, in stock, running, and -1 for no limit. Tests change
    // just the fields they are about.
    return {{"productId", "p1"},
            {"productName", "阳光玫瑰葡萄"},
            {"productTypeCode", "0101"},
            {"productPrice", 2590},
            {"sellingPrice", 0},
            {"stock", 5},
            {"isSingle", "Y"},
            {"ifAddShoppingCart", "Y"},
            {"ifPlatformActivities", "Y"},
            {"activitiesType", "wbd"},
            {"activitiesState", "has_begun"},
            {"activitiesId", "wbd1"},
            {"productStatus", "up"},
            {"productDiscount", "7.5"},
            {"activitiesStartTime", "2026-12-13 09:00:00"},
            {"activitiesEndTime", "2026-12-13 11:00:00"},
            {MallProductFields::kEntries,
             QVariantList{
                 QVariantMap{{"skuCode", "p1-1"}, {"groupName", "500g"}, {"defaultPlatformNumber", -1}}}}};
}
} // namespace

// The product page's purchase state: the quota, the bar, strip, overlay and badges by shop type,
// and the countdown that reloads the product when it runs out.
class ProductPurchaseStateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;
    // Read by the served function at each product request, so a change shows at the next load and
    // not on a page already filled.
    QVariantMap m_entity;

    MallApiServerSim& server() { return m_mall->server(); }

    // Callers read the page straight after this, with no wait of their own. groupBuyChoice builds
    // its page itself, as the entry must be set before the push.
    LSShopViewController* openLoaded() { return openProduct(*m_stack); }

    // The badge's turn in (−π, π] (the layer keeps it in [0, 2π)).
    static double turn(LSShopViewController* page) {
        // A turn of −15° is kept as 345°; the remainder goes to the nearest multiple of 360°, so
        // 345 − 360 gives −15 again, where fmod would leave 345.
        return std::remainder(Layer::of(page->threeZheImg())->rotation(), 2 * M_PI);
    }

private Q_SLOTS:
    // Nobody is logged in here, because layout relies on the quota of a logged-out page; tests
    // that need a resident log in themselves.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        m_entity = saleEntity();
        // Captures this and not a copy, so that tests can change the product between two loads.
        serveProduct(
            server(), [this] { return m_entity; }, [] { return QStringLiteral("0571-1"); });
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // The quota a logged-in resident has left, and what the bar makes of it.
    void quota_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QVariant>("reply"); // the first entry; invalid: the request fails
        QTest::addColumn<QVariant>("limitCount");
        QTest::addColumn<QString>("status");
        // What is left is perUser minus bought, 3 − 1 = 2 or 3 − 3 = 0, and is expected as text; a
        // perUser of -1 means no limit whatever was bought.
        const auto entry = [](int perUser, int bought, const char* platform) {
            return QVariant(QVariantMap{{"activitiesPreferentialNumber", perUser},
                                        {"userBuyNumber", bought},
                                        {"ifPlatformActivities", platform}});
        };
        QTest::newRow("no quota") << true << entry(-1, 2, "Y") << QVariant("-1") << QString();
        // All 3 are used, yet outside a platform activity the count is ignored and the result is
        // no limit.
        QTest::newRow("not a platform activity") << true << entry(3, 3, "N") << QVariant("-1") << QString();
        QTest::newRow("3 of 3 used") << true << entry(3, 3, "Y") << QVariant("0")
                                     << LSShopViewController::kTakenPart;
        QTest::newRow("1 of 3 used") << true << entry(3, 1, "Y") << QVariant("2") << QString();
        // The bar keeps what the filling gave it; nothing is stored.
        QTest::newRow("refused") << true << QVariant(QStringLiteral("refused")) << QVariant() << QString();
        QTest::newRow("failed") << true << QVariant() << QVariant() << QString();
        // No request: the first kind's platform number.
        QTest::newRow("logged out") << false << QVariant() << QVariant(4) << QString();
    }
    void quota() {
        QFETCH(bool, loggedIn);
        QFETCH(QVariant, reply);
        QFETCH(QVariant, limitCount);
        QFETCH(QString, status);
        if (loggedIn) logInAs(QStringLiteral("10001"));
        // The list and the map come out as copies, so the changed entry has to be written back.
        // The number 4 matches no result of a quota reply, so finding it shows where the count
        // came from.
        QVariantMap first = m_entity.value(MallProductFields::kEntries).toList().first().toMap();
        first.insert("defaultPlatformNumber", 4);
        m_entity.insert(MallProductFields::kEntries, QVariantList{first});
        if (!reply.isValid())
            server().setReply(kQuota, SimResponse::drop());
        else if (reply.typeId() == QMetaType::QString)
            server().setMessage(kQuota, 300, QStringLiteral("活动不存在"));
        else
            server().setPayload(kQuota, QVariantMap{{"resultList", QVariantList{reply}}});
        LSShopViewController* page = openLoaded();
        // A dropped connection may be tried once more by the network layer.
        QCOMPARE(server().requestsTo(kQuota).isEmpty(), !loggedIn);
        if (loggedIn)
            QCOMPARE(server().requestsTo(kQuota).first().json.toMap(),
                     (QVariantMap{
                         {"skuCode", QVariantList{"p1-1"}}, {"userId", "10001"}, {"activitiesId", "wbd1"}}));
        QCOMPARE(page->dataDic().value("limitCount"), limitCount);
        QCOMPARE(shownStatus(page), status);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // The bar, strip and overlay by shop type, shelf state, activity state, stock and quota: the
    // first rule that matches holds. Logged out, so the quota is the first kind's platform number.
    void layout_data() {
        // The first five columns make the product record, the other six are what the page shows.
        // limit is a variant because an invalid one means that the entry has no platform number at
        // all.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shelf");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QVariant>("limit");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("buyLabel");
        QTest::addColumn<bool>("cartTakesTouches");
        QTest::addColumn<bool>("buttonsShown");
        QTest::addColumn<bool>("stripShown");
        QTest::addColumn<bool>("overlayShown");
        const QString same = LSShopViewController::kSameType;
        const QString buy = LSShopViewController::kBuyNow;
        const QVariant none(-1);
        // A normal product: sold out before off the shelf.
        QTest::newRow("normal: sold out and down")
            << ""
            << ""
            << "down" << 0 << none << "" << same << true << true << false << false;
        // Differs from the row above in stock: both offer similar goods, but sold out leaves the
        // cart button enabled and off the shelf does not.
        QTest::newRow("normal: down") << ""
                                      << ""
                                      << "down" << 3 << none << "" << same << false << true << false << false;
        // Running and with a quota of 0, yet this type is treated as a normal product, so neither
        // matters.
        QTest::newRow("normal: buyable")
            << "ptqc01"
            << "has_begun"
            << "up" << 3 << QVariant(0) << "" << buy << true << true << false << false;
        // The 8 pm sale.
        QTest::newRow("8 pm: down before its state")
            << "wbd"
            << "not_start"
            << "down" << 3 << none << "" << same << false << true << true << false;
        QTest::newRow("8 pm: not begun") << "wbd"
                                         << "not_start"
                                         << "up" << 3 << none << LSShopViewController::kNotStarted << buy
                                         << true << false << true << false;
        // Ended is the one state that swaps the strip for the overlay, in the sale as in the group
        // buy.
        QTest::newRow("8 pm: ended") << "wbd"
                                     << "has_ended"
                                     << "up" << 3 << none << LSShopViewController::kEnded << buy << true
                                     << false << false << true;
        // Stock comes before the quota: both are 0 and the status is sold out.
        QTest::newRow("8 pm: sold out") << "wbd"
                                        << "has_begun"
                                        << "up" << 0 << QVariant(0) << LSShopViewController::kSoldOut << buy
                                        << true << false << true << false;
        QTest::newRow("8 pm: quota used") << "wbd"
                                          << "has_begun"
                                          << "up" << 3 << QVariant(0) << LSShopViewController::kTakenPart
                                          << buy << true << false << true << false;
        // No platform number counts as used up, like a quota of 0.
        QTest::newRow("8 pm: quota missing") << "wbd"
                                             << "has_begun"
                                             << "up" << 3 << QVariant() << LSShopViewController::kTakenPart
                                             << buy << true << false << true << false;
        QTest::newRow("8 pm: buyable")
            << "wbd"
            << "has_begun"
            << "up" << 3 << QVariant(2) << "" << buy << true << true << true << false;
        // Stock is 0 here and the buy button still shows: with a state the sale does not know, the
        // stock is not looked at. The group buy differs, as its last row shows.
        QTest::newRow("8 pm: unknown state")
            << "wbd"
            << "paused"
            << "up" << 0 << none << "" << buy << true << true << true << false;
        // The group buy.
        QTest::newRow("group: down") << "ht"
                                     << "has_begun"
                                     << "down" << 3 << none << "" << same << false << true << true << false;
        QTest::newRow("group: sold out")
            << "ht"
            << "has_begun"
            << "up" << 0 << none << LSShopViewController::kSoldOut << buy << true << false << true << false;
        QTest::newRow("group: quota used") << "ht"
                                           << "has_begun"
                                           << "up" << 3 << QVariant("0") << LSShopViewController::kTakenPart
                                           << buy << true << false << true << false;
        QTest::newRow("group: buyable") << "ht"
                                        << "has_begun"
                                        << "up" << 3 << none << "" << buy << true << true << true << false;
        QTest::newRow("group: not begun") << "ht"
                                          << "not_start"
                                          << "up" << 3 << none << LSShopViewController::kNotStarted << buy
                                          << true << false << true << false;
        QTest::newRow("group: ended")
            << "ht"
            << "has_ended"
            << "up" << 3 << none << LSShopViewController::kEnded << buy << true << false << false << true;
        QTest::newRow("group: unknown state, stock")
            << "ht"
            << ""
            << "up" << 3 << none << "" << buy << true << true << true << false;
        // With no known state the stock alone decides, and sold out takes the strip away as well.
        QTest::newRow("group: unknown state, none left")
            << "ht"
            << ""
            << "up" << 0 << none << LSShopViewController::kSoldOut << buy << true << false << false << false;
    }
    void layout() {
        QFETCH(QString, type);
        QFETCH(QString, state);
        QFETCH(QString, shelf);
        QFETCH(int, stock);
        QFETCH(QVariant, limit);
        QFETCH(QString, status);
        QFETCH(QString, buyLabel);
        QFETCH(bool, cartTakesTouches);
        QFETCH(bool, buttonsShown);
        QFETCH(bool, stripShown);
        QFETCH(bool, overlayShown);
        m_entity.insert("activitiesType", type);
        m_entity.insert("activitiesState", state);
        m_entity.insert("productStatus", shelf);
        m_entity.insert("stock", stock);
        QVariantMap first = m_entity.value(MallProductFields::kEntries).toList().first().toMap();
        // Removing the key is what makes the number missing; a stored invalid value would leave
        // the key in place.
        if (limit.isValid())
            first.insert("defaultPlatformNumber", limit);
        else
            first.remove("defaultPlatformNumber");
        m_entity.insert(MallProductFields::kEntries, QVariantList{first});
        LSShopViewController* page = openLoaded();
        QCOMPARE(shownStatus(page), status);
        QCOMPARE(page->goumaiLable()->text(), buyLabel);
        // The touch state is checked even where the buttons are hidden: a sale not begun hides the
        // cart area but leaves the button enabled.
        QCOMPARE(page->cartBtn()->isEnabled(), cartTakesTouches);
        QCOMPARE(!page->buyButton()->isHidden(), buttonsShown);
        QCOMPARE(!page->goumaiBtnView()->isHidden(), buttonsShown);
        QCOMPARE(!page->showTimeView()->isHidden(), stripShown);
        QCOMPARE(!page->activityOverView()->isHidden(), overlayShown);
        if (overlayShown)
            QCOMPARE(page->activityOverImg()->pixmap().toImage(),
                     Image::named(type == "ht" ? QStringLiteral("shopDetail_haoTuanEnd")
                                               : QStringLiteral("shopDetail_eightEnd"))
                         .toImage());
        // The add-to-cart area goes and comes with the buy area; its text never changes.
        QCOMPARE(page->addShopCarView()->isHidden(), page->goumaiBtnView()->isHidden());
        QCOMPARE(page->addShopCarLable()->text(), QStringLiteral("加入购物车"));
        QCOMPARE(!page->willBeginImg()->isHidden(), status == LSShopViewController::kNotStarted);
        const LSShopViewController::PurchaseBar bar = page->purchaseBar();
        QCOMPARE(bar.statusShown, !status.isEmpty());
        QCOMPARE(bar.buyLabel, buyLabel);
        // The activity's badge, and the group buy's discount turned by −15°.
        QCOMPARE(!page->activityTypeImage()->isHidden(), type == "wbd" || type == "ht");
        QCOMPARE(!page->threeZheImg()->isHidden(), type == "ht");
        // The label holds markup with two font sizes, so its plain text is compared: a
        // productDiscount of 7.5 has to read 7.5折.
        if (type == "ht") {
            QCOMPARE(plainText(page->onsaleLab()->text()), QStringLiteral("7.5折"));
            QCOMPARE(turn(page), LSShopViewController::kDiscountTurn);
        }
        // The page indicator stands clear above the strip while that shows, else in the corner.
        const QRect indicator = page->showPageView()->geometry();
        // bottom() is the last row inside the rectangle, hence the + 1. With a pager 300 high the
        // indicator ends at row 284, and 284 + 1 + 15 = 300 leaves 15 below it.
        if (stripShown)
            QVERIFY(!indicator.intersects(page->showTimeView()->geometry()));
        else
            QCOMPARE(indicator.bottom() + 1 + 15, LSShopViewController::kPagerHeight);
        // A buy button offering similar goods opens the list of the product's type.
        if (buyLabel == LSShopViewController::kSameType && buttonsShown) {
            tap(page->buyButton());
            QTRY_VERIFY(qobject_cast<LSSecondViewController*>(m_stack->top()));
        }
    }

    // A product that comes back (restocked, or on the shelf again) is for sale again when the page
    // shows next: the buy button reads "立即购买" and buys, and the cart button takes touches.
    void productComesBack_data() {
        QTest::addColumn<QString>("shelf");
        QTest::addColumn<int>("stock");
        QTest::newRow("sold out") << "up" << 0;
        QTest::newRow("off the shelf") << "down" << 3;
    }
    void productComesBack() {
        QFETCH(QString, shelf);
        QFETCH(int, stock);
        logInAs(QStringLiteral("10001"));
        // Turns the sale into a normal product, for which stock and shelf alone decide the bar.
        m_entity.insert("activitiesType", "");
        m_entity.insert("ifPlatformActivities", "N");
        m_entity.insert("productStatus", shelf);
        m_entity.insert("stock", stock);
        LSShopViewController* page = openLoaded();
        QCOMPARE(page->goumaiLable()->text(), LSShopViewController::kSameType);
        // The page is covered while the product changes, so the new record reaches it through the
        // load at its next appearance.
        m_stack->nav->pushViewController(new ViewController, false);
        m_entity.insert("productStatus", "up");
        m_entity.insert("stock", 3);
        const qsizetype loads = server().requestsTo(LSShopViewController::kProductPath).size();
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(server().requestsTo(LSShopViewController::kProductPath).size(), loads + 1);
        // The request can be counted before its answer has filled the page; the progress display
        // going away marks the end of the load.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->goumaiLable()->text(), LSShopViewController::kBuyNow);
        // The off the shelf row starts with the cart button disabled, so this shows that it is
        // given back.
        QVERIFY(page->purchaseBar().cartTakesTouches);
        tap(page->buyButton());
        QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(m_stack->top()));
    }

    // A group buy sells the entry it was opened with: the choice row names that entry alone (not
    // every entry of the product one after the other); opened without one, or with one the
    // product does not have, it names them all.
    void groupBuyChoice_data() {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("shown");
        // Each name is preceded by a space, and the names hold a space themselves: three entries,
        // six words.
        const QString all = QStringLiteral(" 2.5kg装 普通装 5kg装 普通装 2.5kg装 礼盒装");
        QTest::newRow("its entry") << "p1-3" << QStringLiteral(" 2.5kg装 礼盒装");
        QTest::newRow("no entry") << "" << all;
        QTest::newRow("unknown entry") << "p9-1" << all;
    }
    void groupBuyChoice() {
        QFETCH(QString, sku);
        QFETCH(QString, shown);
        m_entity.insert("activitiesType", "ht");
        m_entity.insert("activitiesId", "ht1");
        m_entity.insert(MallProductFields::kEntries,
                        QVariantList{QVariantMap{{"skuCode", "p1-1"},
                                                 {"groupName", "2.5kg装 普通装"},
                                                 {"defaultPlatformNumber", -1}},
                                     QVariantMap{{"skuCode", "p1-2"}, {"groupName", "5kg装 普通装"}},
                                     QVariantMap{{"skuCode", "p1-3"}, {"groupName", "2.5kg装 礼盒装"}}});
        // Built by hand because the entry has to be known before the push, at the first load. p1-3
        // is the third entry, so a page that simply took the first would be caught.
        auto* page = new LSShopViewController;
        page->setProductId(QStringLiteral("p1"));
        page->setActivitiesId(QStringLiteral("ht1"));
        page->setSkuCode(sku);
        m_stack->push(page);
        QTRY_VERIFY(!page->dataDic().isEmpty());
        QCOMPARE(page->attributeLabel()->text(), QStringLiteral("已选: ") + shown);
    }

    void discountTurnResetOnLeaving() {
        m_entity.insert("activitiesType", "ht");
        LSShopViewController* page = openLoaded();
        QCOMPARE(turn(page), LSShopViewController::kDiscountTurn);
        m_stack->nav->pushViewController(new ViewController, false);
        // Read without a wait: the push is not animated, and the turn has to be gone when it
        // returns.
        QCOMPARE(turn(page), 0.0);
        // The exact markup is checked here, since layout compares the plain text alone.
        QCOMPARE(LSShopViewController::discountText(QStringLiteral("8")),
                 QStringLiteral("<b style=\"font-size:15pt\">8</b><b style=\"font-size:12pt\">折</b>"));
    }

    // The countdown to a sale's start shows whole at the right of its strip, however many days it
    // counts: every box holds its text, inside the countdown and the strip, clear of the time icon.
    void countdownFitsItsStrip_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("days");
        // The rows count from 10:00:00: 15:56:10 on the same day leaves 5 h 56 min 10 s, so 0
        // whole days. The last row lies 18 + 31 + 28 + 31 + 12 = 120 days ahead and gives the
        // widest day text.
        QTest::newRow("hours") << "2026-12-13 15:56:10"
                               << "0天";
        QTest::newRow("days") << "2026-12-15 10:00:00"
                              << "2天";
        QTest::newRow("120 days") << "2027-04-12 10:00:00"
                                  << "120天";
    }
    void countdownFitsItsStrip() {
        QFETCH(QString, start);
        QFETCH(QString, days);
        // The sale must not have begun for the countdown to run to activitiesStartTime.
        m_entity.insert("activitiesState", "not_start");
        m_entity.insert("activitiesStartTime", start);
        LSShopViewController* page = openLoaded();
        QWidget* countdown = page->willBeginTimeLabel();
        QTRY_COMPARE(countdown->findChild<QLabel*>("labelDay")->text(), days);
        QWidget* strip = page->showTimeView();
        QVERIFY(strip->isVisible());
        // Returns the misfits as text, so a failing row names the box or icon concerned; an empty
        // string means that all fits.
        const auto misfits = [&] {
            QStringList found;
            // Rectangles are mapped into the strip's coordinates, since a nested widget's own
            // position is relative to its parent and could not be compared.
            const QRect area(countdown->mapTo(strip, QPoint()), countdown->size());
            const QRect icon = page->juEndImg()->geometry();
            if (!strip->rect().contains(area)) found << QStringLiteral("countdown out of the strip");
            if (icon.intersects(area) || icon.intersects(page->activityTypeImage()->geometry()))
                found << QStringLiteral("time icon overlaps");
            for (QLabel* box : countdown->findChildren<QLabel*>()) {
                const QRect frame(box->mapTo(strip, QPoint()), box->size());
                // Two checks for each box, because a label cuts text that is too wide while its
                // own frame still lies inside the countdown.
                if (!area.contains(frame)) found << box->text() + QStringLiteral(" cut off");
                if (box->fontMetrics().horizontalAdvance(box->text()) > box->contentsRect().width())
                    found << box->text() + QStringLiteral(" wider than its box");
            }
            return found.join(QStringLiteral(", "));
        };
        QTRY_COMPARE(misfits(), QString());
    }

    // A countdown that runs out loads the product once more 1 s later; one replaced by a new
    // load, one started at zero and one of a page that has gone load nothing.
    void countdown_data() {
        // loads counts the opening load too. Running out gives 1 + 1 = 2; a reload by hand also
        // gives 1 + 1 = 2, and a third would mean that the old countdown was still alive.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("loads");
        QTest::newRow("runs out") << "2026-12-13 10:00:02"
                                  << "wait" << 2;
        // The start is the very time the rows count from, so nothing is left to run out, and
        // loading again at zero could repeat without end.
        QTest::newRow("started at zero") << "2026-12-13 10:00:00"
                                         << "wait" << 1;
        QTest::newRow("replaced") << "2026-12-13 10:00:02"
                                  << "reload" << 2;
        QTest::newRow("page gone") << "2026-12-13 10:00:02"
                                   << "leave" << 1;
    }
    void countdown() {
        QFETCH(QString, start);
        QFETCH(QString, then);
        QFETCH(int, loads);
        m_entity.insert("activitiesState", "not_start");
        m_entity.insert("activitiesStartTime", start);
        LSShopViewController* page = openLoaded();
        // Turns null if the page is destroyed, as in the row that leaves it, so waitForTimers is
        // not given a dangling pointer.
        const QPointer<LSShopViewController> kept(page);
        // Taken before the page reloads or goes, so that the wait below is for the first
        // countdown. The reload may start a new one towards 11:00, which must not be waited for.
        QList<QPointer<QAbstractAnimation>> countdown;
        for (QAbstractAnimation* animation : page->view()->findChildren<QAbstractAnimation*>())
            countdown << animation;
        QCOMPARE(shownStatus(page), LSShopViewController::kNotStarted);
        QCOMPARE(server().requestsTo(kProductPath).size(), 1);
        // From now on the server reports the sale open until 11:00.
        m_entity.insert("activitiesState", "has_begun");
        if (then == "reload") {
            // Loads the product again while the first countdown is running. The status going empty
            // shows that the answer is in.
            page->getSportsDescription();
            QTRY_COMPARE(shownStatus(page), QString());
        } else if (then == "leave") {
            const QPointer<LSShopViewController> guard(page);
            m_stack->nav->popViewControllerAnimated(false);
            QTRY_VERIFY(!guard);
        }
        // Past the end of the countdown (its animation's own end) and the second after it (the
        // page's timers have ended; a page gone has neither), and the loads they started have
        // been answered.
        QVERIFY(QTest::qWaitFor([&countdown] {
            // An animation that was deleted counts as ended, as its pointer is null.
            return std::none_of(countdown.begin(), countdown.end(),
                                [](const QPointer<QAbstractAnimation>& animation) {
                                    return animation && animation->state() == QAbstractAnimation::Running;
                                });
        }));
        // The waits follow the chain: the countdown ends, a timer runs, the timer sends a load.
        // Counting earlier could miss that load and let a row that expects 1 pass too soon.
        QVERIFY(TestSupport::waitForTimers(kept.data()));
        QVERIFY(mallRequestsSettled());
        QCOMPARE(server().requestsTo(kProductPath).size(), loads);
        // Holds for the row that runs out. At zero no second load comes, so that page still shows
        // the sale as not begun.
        if (then == "wait" && loads == 2) QTRY_COMPARE(shownStatus(page), QString());
    }
};

NW_TEST(ProductPurchaseStateTest)
#include "ProductPurchaseStateTest.moc"
