/*
 * Answers the mall's life-service requests: a merchant's products by page, one product, the
 * categories, the merchants of a category and a merchant's details. answer() chooses the reply by
 * path and returns nothing for a path it does not know, which leaves that path to the caller. No
 * state is kept here; replies are built from the DemoMall passed in. Products are stored inside
 * their merchant's record, so listed() adds the merchant's id and name to those sent out.
 */
#include "sim/mall/DemoMallServices.h"

#include "sim/http/EnvelopeServerSim.h"
#include "sim/http/SimRequest.h"

#include <algorithm>

namespace {
QVariantMap listed(const QString& merchantId, const QVariantMap& merchant, QVariantMap product) {
    product.insert(QStringLiteral("merchantId"), merchantId);
    product.insert(QStringLiteral("merchantName"), merchant.value(QStringLiteral("merchantName")));
    return product;
}

// An unknown merchant gives a successful reply with an empty page, not a refusal. An empty
// "categoryId" lets all the merchant's products through.
SimResponse productPage(const SimRequest& request, const DemoMall& mall, const EnvelopeServerSim& server) {
    const QString merchantId = request.formOrJsonField("merchantId");
    const QString categoryId = request.formOrJsonField("categoryId");
    const QVariantMap merchant = mall.serviceMerchants().value(merchantId).toMap();
    QVariantList matching;
    for (const QVariant& product : merchant.value(QStringLiteral("products")).toList())
        if (categoryId.isEmpty() ||
            product.toMap().value(QStringLiteral("categoryId")).toString() == categoryId)
            matching << listed(merchantId, merchant, product.toMap());
    // A missing, non-numeric, zero or negative size becomes 20, which also keeps the division
    // below from dividing by zero.
    const int pageSize =
        request.formOrJsonField("pageSize").toInt() > 0 ? request.formOrJsonField("pageSize").toInt() : 20;
    const int pageNo = qMax(1, request.formOrJsonField("pageNo").toInt());
    // Rounds up: 41 products at 20 a page give (41 + 19) / 20 = 3 pages, and no products still
    // count as one. Page 3 then starts at index 40 and holds one product; a page beyond the last
    // is empty.
    const int totalPage = qMax(1, int((matching.size() + pageSize - 1) / pageSize));
    return SimResponse::json(server.successEnvelope(
        QVariantMap{{QStringLiteral("pageNo"), pageNo},
                    {QStringLiteral("totalPage"), totalPage},
                    {QStringLiteral("result"), matching.mid(qint64(pageNo - 1) * pageSize, pageSize)}}));
}
// A service product's page: its list record with the details the demo mall keeps for it.
SimResponse productDetail(const SimRequest& request, const DemoMall& mall, const EnvelopeServerSim& server) {
    const QString productId = request.formOrJsonField("pid");
    const QVariantMap product = DemoMallServices::product(mall.serviceMerchants(), productId);
    if (product.isEmpty())
        return SimResponse::json(
            server.messageEnvelope(DemoMallServices::kRefusedCode, DemoMallServices::kNoSuchProduct));
    QVariantMap detail = product;
    detail.remove(QStringLiteral("description"));
    detail.insert(QStringLiteral("sales"), 0);
    detail.insert(QStringLiteral("detailImgs"), product.value(QStringLiteral("listImg")));
    detail.insert(QStringLiteral("description"), QVariantList());
    // Goes in after the defaults above and overrides them, so zero sales, the list image and the
    // empty description remain only where nothing else is kept.
    const QVariantMap kept = mall.serviceProductDetails().value(productId).toMap();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        detail.insert(it.key(), it.value());
    // Runs after the kept details, so the name of a matching category replaces a kept
    // "categoryName".
    for (const QVariant& category : mall.serviceCategories())
        if (category.toMap().value(QStringLiteral("id")).toString() ==
            product.value(QStringLiteral("categoryId")).toString())
            detail.insert(QStringLiteral("categoryName"),
                          category.toMap().value(QStringLiteral("categoryName")));
    return SimResponse::json(server.successEnvelope(detail));
}

// The village's merchants that sell something of the category, in the village's order.
SimResponse merchantList(const SimRequest& request, const DemoMall& mall, const EnvelopeServerSim& server) {
    // Unlike in productPage(), an empty category does not mean all of them: it is compared as it
    // stands.
    const QString categoryId = request.formOrJsonField("categoryId");
    const QVariantMap merchants = mall.serviceMerchants();
    QVariantList listed;
    for (const QVariant& entry : mall.merchants(request.formOrJsonField("villageId"))) {
        const QVariantMap village = entry.toMap();
        const QString id = village.value(QStringLiteral("merchantId")).toString();
        const QVariantList products = merchants.value(id).toMap().value(QStringLiteral("products")).toList();
        const bool sells =
            std::any_of(products.cbegin(), products.cend(), [&categoryId](const QVariant& product) {
                return product.toMap().value(QStringLiteral("categoryId")).toString() == categoryId;
            });
        if (!sells) continue;
        // Name, image and status come from the village's own record of the merchant; the mall-wide
        // record only tells what it sells.
        listed << QVariantMap{{QStringLiteral("id"), id},
                              {QStringLiteral("merchantName"), village.value(QStringLiteral("merchantName"))},
                              {QStringLiteral("listImg"), village.value(QStringLiteral("img"))},
                              {QStringLiteral("status"), village.value(QStringLiteral("status"))}};
    }
    return SimResponse::json(server.successEnvelope(listed));
}
} // namespace

namespace DemoMallServices {

std::optional<SimResponse> answer(const QString& path, const SimRequest& request, const DemoMall& mall,
                                  const EnvelopeServerSim& server) {
    if (path == kProductsPath) return productPage(request, mall, server);
    if (path == kProductDetailPath) return productDetail(request, mall, server);
    if (path == kCategoriesPath) return SimResponse::json(server.successEnvelope(mall.serviceCategories()));
    if (path == kMerchantListPath) return merchantList(request, mall, server);
    if (path != kDetailPath) return std::nullopt;
    const QVariantMap merchant = mall.serviceMerchants().value(request.formOrJsonField("merchantId")).toMap();
    if (merchant.isEmpty()) return SimResponse::json(server.messageEnvelope(kRefusedCode, kNoSuchMerchant));
    QVariantMap detail = merchant.value(QStringLiteral("detail")).toMap();
    detail.insert(QStringLiteral("merchantName"), merchant.value(QStringLiteral("merchantName")));
    return SimResponse::json(server.successEnvelope(detail));
}

// QVariantMap sorts its keys as strings and the first hit ends the search, so if merchants "9" and
// "10" both had the id, the product of "10" would be returned. An empty map means not found, which
// productDetail() turns into a refusal.
QVariantMap product(const QVariantMap& merchants, const QString& productId) {
    for (auto it = merchants.cbegin(); it != merchants.cend(); ++it)
        for (const QVariant& product : it.value().toMap().value(QStringLiteral("products")).toList())
            if (product.toMap().value(QStringLiteral("id")).toString() == productId)
                return listed(it.key(), it.value().toMap(), product.toMap());
    return {};
}

} // namespace DemoMallServices
