#pragma once

#include "OrderFixture.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "mall/order/lastMessCell.h"
#include "mall/order/shopDesCell.h"
#include "platform/foundation/Timer.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "support/SimFixture.h"

#include <memory>

// What the order confirmation's tests share: the mall API server scripted with an address, a fee
// rule, coupons, open hours and an accepted order; demo (10001) logged in with 栖木花园 selected;
// the page opened on a navigation stack.
namespace CheckoutTest {

using namespace OrderTest;

inline QVariantMap address(const QString& id, const QString& isDefault, const QString& consignee) {
    return {{"id", id},
            {"userId", "10001"},
            {"villageId", "101"},
            {"villageName", "栖木花园"},
            {"houseNumber", "一期1栋1单元1101"},
            {"consignee", consignee},
            {"phone", "13800000001"},
            {"isDefault", isDefault}};
}

// Another village, 竹溪苑 (102), chosen as the village picker chooses it; its one address (6001,
// the default) is what the server lists at `addressPath` from now on.
inline void chooseOtherVillage(MallApiServerSim& server, const QString& addressPath) {
    selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
    NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
    QVariantMap other = address("6001", "1", "周宁");
    other.insert("villageId", "102");
    other.insert("villageName", "竹溪苑");
    server.setPayload(addressPath, QVariantList{other});
}

inline QVariantMap coupon(const QVariant& id, int typeId, const QVariant& discount,
                          const QVariant& lessPrice) {
    return {{"id", id},
            {"typeId", typeId},
            {"discount", discount},
            {"lessPrice", lessPrice},
            {"condition", 0},
            {"companyname", "栖木便利"},
            {"imgUrl", ""},
            {"startDate", "2026-12-01 00:00:00"},
            {"lastDate", "2026-12-31 23:59:59"}};
}

// A checkout line as the cart hands it over.
inline QVariantMap line(const QVariant& productId, const QVariant& quantity, double price,
                        const QVariant& sku = QStringLiteral("p1-1")) {
    return {{"productId", productId},
            {"productName", "红富士苹果"},
            {"mobileUrl", "/mall/product-apple.png"},
            {"productPrice", price},
            {"productQuantity", quantity},
            {"activitiesId", ""},
            {"productSpecificationsCode", sku},
            {"productSpecificationsGroupName", "2.5kg装"},
            {"merchantId", "mall"},
            {"shoppingCartId", ""},
            {"shakeData", ""}};
}

struct Checkout {
    SimFixture mall{EndpointTable::Server::MallApi, std::make_unique<MallApiServerSim>()};
    std::unique_ptr<Stack> stack;

    Checkout() {
        // Request time-outs scale with the rate too: at 50× they are too short for a busy machine.
        Timer::setRate(5);
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        server().setPayload(LSCurrentBuyViewController::kAddressPath,
                            QVariantList{address("5002", "-1", "林小雨"), address("5001", "1", "陈明")});
        setFreight(500, 3000);
        setCoupons({coupon(8101, 1, 8.5, 0)});
        server().setPayload(LSCurrentBuyViewController::kHoursPath,
                            QVariantMap{{"result", QVariantMap{{"isBusiness", "ING"}}}});
        server().setPayload(LSCurrentBuyViewController::kSubmitPath,
                            QVariantMap{{"orderId", "2026121390001"}, {"payAmount", 2125}});
        // The resident's product orders in progress, which the page reads before its first
        // submission (to tell the order a submission in doubt made): none yet.
        server().setPayload(QStringLiteral("productOrders"), QVariantList());
        stack = std::make_unique<Stack>();
    }

    MallApiServerSim& server() const { return static_cast<MallApiServerSim&>(mall.server()); }
    void setFreight(const QVariant& freight, const QVariant& freightAmount) {
        server().setPayload(LSCurrentBuyViewController::kFreightPath,
                            QVariantMap{{"freight", freight}, {"freightAmount", freightAmount}});
    }
    void setCoupons(const QVariantList& coupons) {
        server().setPayload(LSCurrentBuyViewController::kCouponPath,
                            QVariantMap{{"stampsList", coupons}, {"wallet", QVariantMap()}});
    }
    int requests(const QString& path) const { return int(server().requestsTo(path).size()); }

    // Pushes a page with these lines and waits until its loads have ended (with the coupon call
    // when `coupons` is set).
    LSCurrentBuyViewController* open(const QVariantList& products, double price, bool fromCart = true,
                                     bool coupons = true) {
        auto* page = new LSCurrentBuyViewController;
        page->setProducts(products);
        page->setOrderPrice(Money::fromFen(price));
        page->setIsFromShopCar(fromCart);
        page->setIsZxLimit(!fromCart);
        stack->push(page);
        const bool loaded = QTest::qWaitFor(
            [&] {
                return (!coupons || requests(LSCurrentBuyViewController::kCouponPath) == 1) &&
                       !ProgressHUD::isVisible();
            },
            5000);
        if (!loaded) QTest::qFail("the confirmation's loads did not end", __FILE__, __LINE__);
        return page;
    }

    template <class Cell> static Cell* row(LSCurrentBuyViewController* page, int section, int row) {
        page->tableView()->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::Middle, false);
        return qobject_cast<Cell*>(page->tableView()->cellForRowAtIndexPath({section, row}));
    }
    static shopDesCell* summary(LSCurrentBuyViewController* page) {
        return row<shopDesCell>(page, 1, int(page->products().size()));
    }
    static lastMessCell* totals(LSCurrentBuyViewController* page) { return row<lastMessCell>(page, 2, 0); }

    // The body of the newest order submission.
    QVariantMap submitted() const {
        const QList<SimRequest> sent = server().requestsTo(LSCurrentBuyViewController::kSubmitPath);
        return sent.isEmpty() ? QVariantMap() : sent.last().json.toMap();
    }
};

} // namespace CheckoutTest
