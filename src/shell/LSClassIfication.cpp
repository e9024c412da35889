/*
 * Builds the catalogue's requests and leaves sending and callback delivery to MallRequest and
 * LSDefaultHTTPHelper. Three routes carry them: posts with a relative path on a shared client,
 * which return their HttpTask; plain REST gets through restGet, each on a new manager; and gets
 * through ruledGet, whose replies are first reduced to a payload or a message. getShopMore sends
 * nothing: it writes the chosen product type into the shared LSRequestObj and returns the path for
 * the caller to request.
 */
#include "LSClassIfication.h"

#include "LSRequestObj.h"
#include "net/AppHTTPClient.h"
#include "platform/net/HttpClient.h"

namespace {
// A REST GET whose decoded reply goes to the callback as it came.
QPointer<HttpClient> restGet(const QString& path, MallRequest::Completion response) {
    // The invalid QVariant stands for a request without fields. A caller that ignores the returned
    // pointer, as getAllActivity does, keeps no handle on the request.
    return MallRequest::sendOnNewManager(HttpClient::kGet, MallRequest::restUrl(path), QVariant(),
                                         std::move(response));
}

// The single callback fed from LSDefaultHTTPHelper's GET form.
void ruledGet(const QString& path, const MallRequest::Completion& response) {
    // Both lambdas hold their own copy of the callback, since the reply can come after this
    // function has returned and the referenced one is gone.
    LSDefaultHTTPHelper::getDataJsonWithURL(
        MallRequest::restV3Url(path),
        [response](const QVariant& result) {
            // A refusal with a message lands here too, as its text beside an empty FailedRequest,
            // because sendAnswering passes on whatever resultOf selects. Check the result's type
            // before reading it as a list.
            if (response) response(result, FailedRequest());
        },
        [response](const FailedRequest& failed) {
            if (response) response(QVariant(), failed);
        });
}

struct Tile {
    const char* productType;
    const char* productTypeName;
};
} // namespace

HttpTask* LSClassIfication::getCategory(const QString& path, const QVariantMap& parameter,
                                        Callback response) {
    return MallRequest::send(AppHTTPClient::sharePravoCookie(), HttpClient::kPost, path, parameter, response);
}

HttpTask* LSClassIfication::getAllActivityWithTypeId(const QString& typeId, Callback response) {
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    const QVariantMap fields{{QStringLiteral("productTypeParentsCode"), MallRequest::text(typeId)},
                             {QStringLiteral("typeSort"), QStringLiteral("asc")}};
    return MallRequest::send(client, HttpClient::kPost, QStringLiteral("product/categories"), fields,
                             response);
}

void LSClassIfication::getAllActivity(const QString& path, Callback response) {
    restGet(path, response);
}

void LSClassIfication::getHomeNestwick(const QString& path, Callback response) {
    ruledGet(path, response);
}

void LSClassIfication::getProductListByMonthlySales(const QString& path, Callback response) {
    ruledGet(path, response);
}

void LSClassIfication::getProductListByProductPrice(const QString& path, Callback response) {
    ruledGet(path, response);
}

HttpTask* LSClassIfication::getSportsDescription(const QString& path, const QVariantMap& para,
                                                 Callback response) {
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    return MallRequest::send(client, HttpClient::kPost, path, para, response);
}

// The type and its name stay in the shared state until the next call overwrites them, so read them
// before asking for another tile.
QString LSClassIfication::getShopMore(int tile, int page) {
    Q_UNUSED(page);
    // Tiles 2 and 3 are snacks ("0103") and grain and oil ("0102"), in that order.
    static const Tile kTiles[] = {{"0101", "蔬果"}, {"0103", "零食"}, {"0102", "粮油"}, {"0104", "旅游"}};
    LSRequestObj* state = LSRequestObj::defaultHelper();
    if (tile >= 1 && tile <= 4) {
        // Tiles count from 1: tile 2 reads kTiles[1] and stores "0103". The names are UTF-8
        // literals, hence fromUtf8.
        state->setProductType(QString::fromUtf8(kTiles[tile - 1].productType));
        state->setProductTypeName(QString::fromUtf8(kTiles[tile - 1].productTypeName));
        return QStringLiteral("product/getProductListByProductClass");
    }
    // Any tile outside 1 to 4, such as 0 or 5, takes this branch and its different path.
    state->setProductType(QStringLiteral("0000"));
    state->setProductTypeName(QStringLiteral("精品活动商品"));
    return QStringLiteral("product/getjphdActivitiesProductList");
}

void LSClassIfication::getJPHD(const QString& path, Callback response) {
    restGet(path, response);
}

QPointer<HttpClient> LSClassIfication::getReceiptType(const QString& path, Callback reponse) {
    return restGet(path, reponse);
}

HttpTask* LSClassIfication::getOnSaleProductsCount(const QVariantMap& parameter, Response response,
                                                   RequestFailure orFailed) {
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    return MallRequest::send(client, HttpClient::kPost, QStringLiteral("activities/quota"), parameter,
                             MallRequest::split(response, orFailed));
}

QPointer<HttpClient> LSClassIfication::getBuyedProdcuts(const QString& path, Response responseSuccess,
                                                        RequestFailure respFailed) {
    // split joins the two callbacks into the single completion that restGet takes. The returned
    // QPointer turns null once the client is destroyed, so test it before use.
    return restGet(path, MallRequest::split(responseSuccess, respFailed));
}

HttpTask* LSClassIfication::getSkuOptions(const QString& productId, const QString& activitiesId,
                                          const QString& skuCode, Response responseSuccess,
                                          RequestFailure respFailed) {
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    const QVariantMap fields{{QStringLiteral("productId"), MallRequest::text(productId)},
                             {QStringLiteral("activitiesId"), MallRequest::text(activitiesId)},
                             {QStringLiteral("skuCode"), MallRequest::text(skuCode)}};
    return MallRequest::send(client, HttpClient::kPost, QStringLiteral("products/id/specifications"), fields,
                             MallRequest::split(responseSuccess, respFailed));
}
