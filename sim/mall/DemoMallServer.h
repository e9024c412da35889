#pragma once

#include "sim/mall/DemoMall.h"
#include "sim/mall/DemoMallActivities.h"
#include "sim/mall/DemoMallCarts.h"
#include "sim/mall/DemoMallCheckout.h"
#include "sim/mall/DemoMallServiceOrders.h"
#include "sim/mall/MallApiServerSim.h"

#include <QPointer>

class DemoEstateServer;

// The sandbox's mall API server, answering from the demo mall (DemoMall) what no route or script
// answers (a test's scripts still come first):
//
// - "advertisements" and "advertisements/templates" (JSON "channelNum", "contentVillage"): the
//   village's records as {"resultList": [...]};
// - "products/recommendation" with "recommendType" "interested" (form "villageId"): the products
//   the mall home suggests to the village as {"resultList": [...]}; with a "productType", the
//   village's products of that type (the first ten); with "recommend", the village's recommended
//   goods (DemoMall::recommended) the same way; with "new", the week's new products
//   (DemoMall::weeklyNew); with "hot", the best sellers of the "productType" (DemoMall::hot);
// - "products/productId" ("productId"): {"resultMapList": DemoMall::productDetail at the clock's
//   now (Clock)}; an unknown product gets code 300;
// - "ci/merchant/merchant/has/recommend" ("vid", "pageNo", "pageSize"): that page of the
//   village's recommended merchants as {"result": [...], "totalPage" (1 at least)};
// - "ci/standard/service/category/recommend" (no fields): the recommended service categories as
//   the list itself;
// - "product/categories" ("productTypeParentsCode"): the types below it as {"typeList": [...]};
// - "productType/selectChildProductType" ("productTypeParentsCode"): the types below it, each
//   with its own children in "childProductTypeList", as the list itself;
// - "shoppingCart/queryShoppingCartProductNum" ("userId", "villageId"): {"result": the sum of the
//   quantities of the account's cart lines in the village}; an unknown "userId" gets code 300;
// - the cart page's paths (DemoMallCarts), on carts that change as they are used; a path that
//   names an unknown "userId" gets code 300 too;
// - "appraisal/product/page" (JSON "productId", "appraisalStatus", "start", "count"): that window
//   of the product's reviews of the grade as {"page": {"content"}}, with the three grades'
//   counts "GOOD", "middleNum" and "BAD"; review times count from the day the server started;
//   reviews written meanwhile (addReview) come first;
// - "products" (JSON "villageId", "productTypeCode" (a type holds the types below it),
//   "activitiesId", "type", "sort", "start", "count") and "products/search" (the same with
//   "keyword", a part of the name, in place of type and activity): that window of the village's
//   products in that order as {"resultMapList"} or {"pageResultList"}, each {"content",
//   "totalElements"} (DemoMall::productPage);
// - the life-service merchants' details and service products (DemoMallServices);
// - "activities/goodGroup" ("villageId") and "activities/eightPM" ("villageId", "activitiesType"):
//   the village's group buy and 8 pm sale (DemoMallActivities), timed from the server's start;
// - the order confirmation's coupons, mall hours and order submission, and the custom service
//   requests (DemoMallCheckout), and the standard service orders' creation and detail
//   (DemoMallServiceOrders), once attachCheckout() has given them the orders and addresses the
//   sandbox serves.
//
// These are served to a POST only; another method is SimHttpServer::unscripted() (404 and the
// log line). A request whose token cookie belongs to a base-server session that a later login ended gets
// code 400 (the login was taken over), as every mall path does on the operator's server.
class DemoMallServer final : public MallApiServerSim {
    Q_OBJECT
public:
    static inline const QString kUnknownUser = QStringLiteral("用户不存在");
    static constexpr int kUnknownUserCode = 300;

    // Serves the compiled-in mall; the estate tells accounts and sessions (may be null: every
    // "userId" is then unknown).
    explicit DemoMallServer(const DemoEstateServer* estate, QObject* parent = nullptr);
    DemoMallServer(DemoMall mall, const DemoEstateServer* estate, QObject* parent = nullptr);
    ~DemoMallServer() override;

    const DemoMall& mall() const { return m_mall; }
    DemoMall& mall() { return m_mall; }
    const DemoMallActivities& activities() const { return m_activities; }
    // The accounts' carts as they stand now.
    const DemoMallCarts& carts() const { return m_carts; }
    // The orders a submitted order joins and the addresses it may name.
    void attachCheckout(DemoMallOrders::Book orders, DemoMallAddresses::Book addresses) {
        m_serviceOrders.attach(orders, addresses);
        m_checkout.attach(std::move(orders), std::move(addresses));
    }
    // An unpaid product order of the account was cancelled: what it took goes back (stock,
    // promotions, coupon).
    void orderCancelled(const QString& account, const QVariantMap& order) {
        m_checkout.orderCancelled(account.toLongLong(), order);
    }
    // Where the photos of custom service requests are kept and served (the image server).
    void setPictureShelf(DemoMallCheckout::PictureShelf shelf) {
        m_checkout.setPictureShelf(std::move(shelf));
    }
    // A review written while the server runs: listed first among its product's reviews.
    void addReview(const QString& productId, const QVariantMap& review);
    // The account's user name ("" for an unknown account or without an estate).
    QString userName(const QString& userId) const;

protected:
    std::optional<SimResponse> screen(const SimRequest& request) const override;
    SimResponse defaultReply(const SimRequest& request) const override;

private:
    // Tells SimHttpServer::routes() of the paths its answer serves.
    void declareServedPaths();
    bool knowsUser(const QVariant& userId) const;
    SimResponse reviewPage(const SimRequest& request) const;
    SimResponse productPage(const SimRequest& request) const;

    DemoMall m_mall;
    DemoMallActivities m_activities;
    mutable DemoMallCarts m_carts;
    mutable DemoMallCheckout m_checkout;
    mutable DemoMallServiceOrders m_serviceOrders;
    QPointer<const DemoEstateServer> m_estate;
    QDate m_startDay;
    QHash<QString, QVariantList> m_addedReviews; // by product id, newest first
};
