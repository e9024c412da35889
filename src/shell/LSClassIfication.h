#pragma once

#include "LSDefaultHTTPHelper.h"
#include "net/MallRequest.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

class AppHTTPClient;
class HttpClient;

// The product catalogue's requests. They go to the mall API server through the form client
// (AppHTTPClient::sharePravo) or the JSON client (sharePravoCookie), or to the mall REST server
// through a request manager of their own. All but the three "V3.0.0" lists hand over the decoded
// reply as it came (the mall API envelope {"code", "data" | "msg"} or the REST envelope); those
// three hand over what the reply rule of LSDefaultHTTPHelper selects. Those on the shared mall
// clients hand back the request under way, for the page's wait. Callbacks given empty are
// skipped. Texts the helper puts into fields itself go as they are, a null text as "".
class LSClassIfication : public LSDefaultHTTPHelper {
public:
    // The single callback: (reply, no failure) or (invalid, the failed request).
    using Callback = MallRequest::Completion;

    // JSON client, POST of the caller's fields to `path`.
    static HttpTask* getCategory(const QString& path, const QVariantMap& parameter, Callback response);
    // Form client, POST "product/categories" with "productTypeParentsCode" and "typeSort" "asc".
    static HttpTask* getAllActivityWithTypeId(const QString& typeId, Callback response);
    // REST GET "%@/%@".
    static void getAllActivity(const QString& path, Callback response);
    // REST GET "%@/V3.0.0/%@" through getDataJsonWithURL(): (the rule's result, no failure) or
    // (invalid, the failed request).
    static void getHomeNestwick(const QString& path, Callback response);
    static void getProductListByMonthlySales(const QString& path, Callback response);
    static void getProductListByProductPrice(const QString& path, Callback response);
    // Form client, POST of the caller's fields to `path`.
    static HttpTask* getSportsDescription(const QString& path, const QVariantMap& para, Callback response);
    // The list path of a product tile of the mall, after setting the shared state's product type
    // and its name; `page` is not used.
    static QString getShopMore(int tile, int page);
    // REST GET "%@/%@".
    static void getJPHD(const QString& path, Callback response);
    static QPointer<HttpClient> getReceiptType(const QString& path, Callback reponse);
    // JSON client, POST "activities/quota" with the caller's fields.
    static HttpTask* getOnSaleProductsCount(const QVariantMap& parameter, Response response,
                                            RequestFailure orFailed);
    // REST GET "%@/%@".
    static QPointer<HttpClient> getBuyedProdcuts(const QString& path, Response responseSuccess,
                                                 RequestFailure respFailed);
    // Form client, POST to the product's option sets (size, colour: the server's path in the .cpp)
    // with "productId", "activitiesId", "skuCode".
    static HttpTask* getSkuOptions(const QString& productId, const QString& activitiesId,
                                   const QString& skuCode, Response responseSuccess,
                                   RequestFailure respFailed);
};
