#pragma once

#include "CatalogFixture.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "net/MallProductFields.h"

#include <functional>

// What the product page's tests share: the page opened on a stack and loaded, its status text,
// and a scripted mall answering "products/productId" with a product as it stands when asked.
namespace ProductPage {

using namespace CatalogTest;

// Opens the product page (not animated) and waits until its product is shown.
inline LSShopViewController* openProduct(Stack& stack, const QString& productId = QStringLiteral("p1"),
                                         const QString& activitiesId = {}, int shopType = 0) {
    auto* page = new LSShopViewController;
    page->setShopType(shopType);
    page->setProductId(productId);
    page->setActivitiesId(activitiesId);
    page->setHidesBottomBarWhenPushed(true);
    stack.push(page);
    // The callers' checks fail on a page that did not load.
    [[maybe_unused]] const bool loaded =
        QTest::qWaitFor([page] { return !page->dataDic().isEmpty() && !ProgressHUD::isVisible(); }, 15000);
    return page;
}

// The status text of the bottom bar, "" while it is hidden.
inline QString shownStatus(LSShopViewController* page) {
    return page->productStatusLab()->isHidden() ? QString() : page->productStatusLab()->text();
}

// Answers "products/productId" with the entity, the phone and the server time as they are when
// the request comes, and an empty grid of products of the same type.
inline void serveProduct(MallApiServerSim& server, std::function<QVariantMap()> entity,
                         std::function<QString()> phone,
                         const QString& serverTime = QStringLiteral("2026-12-13 10:00:00")) {
    server.route("POST", server.fullPath(QStringLiteral("products/productId")),
                 [&server, entity, phone, serverTime](const SimRequest&) {
                     return SimResponse::json(server.successEnvelope(
                         QVariantMap{{"resultMapList", QVariantMap{{"productInfoEntity", entity()},
                                                                   {"phone", phone()},
                                                                   {"serverTime", serverTime}}}}));
                 });
    server.setPayload(QStringLiteral("products/recommendation"), QVariantMap{{"resultList", QVariantList()}});
}

} // namespace ProductPage
