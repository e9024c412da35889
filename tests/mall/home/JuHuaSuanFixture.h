/*
 * Supplies prepared promotion replies and the stage on which the promotion tests play. The
 * builders nest: product maps go into groupBuy or eightSale, and a test sets the result as a
 * payload on the loopback server before a page asks for it. Starts and ends are offsets in seconds
 * from a fixed server time that the replies carry too, so the countdowns do not depend on the real
 * clock. Promotions holds the server and the window's stack, and its open methods put a page or a
 * panel on a new stack.
 */
#pragma once

#include "account/AccountFixture.h"
#include "mall/catalog/CatalogFixture.h"
#include "mall/home/LSJuHuaSuanController.h"
#include "mall/home/LS_Home_JuHuaSuanControllerViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// Promotion replies timed around one server moment, and the group-buy page or the home panel in
// the app's window against a mall API server on loopback (village 101 chosen).
namespace JuHuaSuanTest {

inline const QString kServerTime = QStringLiteral("2026-06-01 12:00:00");
inline const QString kGoodGroup = QStringLiteral("activities/goodGroup");
inline const QString kEightPM = QStringLiteral("activities/eightPM");
using CatalogTest::kCartIncrementPath;

// The server moment moved by `seconds`, as the replies write times.
inline QString at(int seconds) {
    // One format serves for reading and writing, so the result looks like kServerTime itself:
    // at(90) is 2026-06-01 12:01:30 and at(-100) is 2026-06-01 11:58:20.
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return QDateTime::fromString(kServerTime, format).addSecs(seconds).toString(format);
}

// The state is not derived from the offsets, so the caller has to pass a pair that fits it. The
// other ids follow from id: "a" gives the code "a-1" and the activity "tg-a". By default 10 - 2 =
// 8 pieces are left.
inline QVariantMap groupProduct(const QString& id, const QString& state, int startIn, int endIn, int all = 10,
                                int bought = 2) {
    return {{"productId", id},
            {"skuCode", QString(id + "-1")},
            {"activitiesId", QString("tg-" + id)},
            {"activitiesProductName", QString("团购" + id)},
            {"activitiesProductPrice", 1990},
            {"activitiesMarketPrice", 2500},
            {"activitiesAllNumber", all},
            {"activitiesBuyNumber", bought},
            {"groupName", "1kg"},
            {"listImg", QString("/mall/" + id + ".png")},
            {"headImg", QString("/mall/" + id + ".png")},
            {"monthlySales", bought},
            {"ifAddShoppingCart", "Y"},
            {"activitiesProductState", state},
            {"serviceTime", kServerTime},
            {"productStartTime", at(startIn)},
            {"productEndTime", at(endIn)}};
}

inline QVariantMap groupBuy(const QVariantList& products) {
    return {{"activitiesCommodityResultList", products}};
}

// State and times are absent here because they belong to the whole sale, in eightSale. The
// product's own activity id, such as "own-x", differs from the sale's "wbd-1", so a test can tell
// which of the two was sent.
inline QVariantMap eightProduct(const QString& id, int all = 10, int bought = 2) {
    return {{"productId", id},
            {"skuCode", QString(id + "-1")},
            {"activitiesId", QString("own-" + id)},
            {"activitiesProductName", QString("抢购" + id)},
            {"activitiesProductPrice", 2590},
            {"activitiesMarketPrice", 3000},
            {"activitiesAllNumber", all},
            {"activitiesBuyNumber", bought},
            {"groupName", "500g"},
            {"listImg", QString("/mall/" + id + ".png")},
            {"headImg", QString("/mall/" + id + ".png")}};
}

inline QVariantMap eightSale(const QString& state, int startIn, int endIn, const QVariantList& products,
                             const QString& cart = "Y") {
    const QVariantMap activity{{"activitiesId", "wbd-1"},        {"activitiesState", state},
                               {"serviceTime", kServerTime},     {"activitiesStartTime", at(startIn)},
                               {"activitiesEndTime", at(endIn)}, {"ifAddShoppingCart", cart}};
    return {{"productAcitvitiesInfoList",
             QVariantList{QVariantMap{{"productActivities", activity},
                                      {"productActivitiesCommodityList", products}}}}};
}

// The nearest end is 5000 seconds away, so no row runs out while a test is at work.
inline QVariantList threeRunning() {
    return {groupProduct("a", "has_begun", -100, 5000), groupProduct("b", "has_begun", -100, 6000),
            groupProduct("c", "has_begun", -100, 7000)};
}

inline QVariantMap threeOnSale() {
    return eightSale("has_begun", -100, 3600, {eightProduct("x"), eightProduct("y"), eightProduct("z")});
}

// Members are destroyed in reverse order, so the stack and its pages go before the server they
// send requests to.
struct Promotions {
    RoleSimFixture<MallApiServerSim> mall{EndpointTable::Server::MallApi};
    std::unique_ptr<AccountTest::Stack> stack;
    QList<double> heights;

    Promotions() {
        AccountTest::registerScenes();
        AccountTest::selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }

    // The page pushed over a root page; its countdown paused, so that the test ticks by hand.
    LSJuHuaSuanController* openPage(bool eight = false) {
        // A new stack replaces the one from an earlier call. The returned page lives as long as it
        // stays on the stack; after a pop the pointer is no longer valid.
        stack = std::make_unique<AccountTest::Stack>();
        auto* page = new LSJuHuaSuanController(eight);
        stack->push(page);
        Timer::pauseTimer(page->timer());
        return page;
    }

    // The panel on the root page of a stack, hosted as the home tab hosts it.
    LS_Home_JuHuaSuanControllerViewController* openPanel() {
        stack = std::make_unique<AccountTest::Stack>();
        ViewController* host = stack->nav->topViewController();
        auto* panel = new LS_Home_JuHuaSuanControllerViewController(false, host);
        panel->setMyParentVC(host);
        // Set before the refresh below, so that the height of the first load is recorded too. The
        // callback writes into this object, which therefore has to stay where it is.
        panel->setCalculateJuHuaHeight([this](double height) { heights << height; });
        QWidget* view = panel->view();
        view->setParent(host->view());
        // The height of 400 matters to the tests: a fail view that starts 47 below the panel's top
        // is 353 high.
        view->setGeometry(0, 64, host->view()->width(), 400);
        view->show();
        // Comes last, once parent, callback and geometry are set. Unlike openPage, this leaves the
        // countdown running, so a panel ticks by itself.
        panel->refreshDataForLSView();
        return panel;
    }

    int requests(const QString& path) const { return int(mall->requestsTo(path).size()); }
};

} // namespace JuHuaSuanTest
