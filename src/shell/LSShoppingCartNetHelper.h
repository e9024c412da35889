#pragma once

#include "LSDefaultHTTPHelper.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

class AppHTTPClient;
class HttpClient;
class HttpTask;

// The cart's requests: the mall REST server through a request manager of their own (the decoded
// reply as it came goes to the success callback), and the increment through the mall API
// server's JSON client. Callbacks given empty are skipped. It uses none of LSDefaultHTTPHelper's
// reply rule, only its callback forms.
class LSShoppingCartNetHelper final {
public:
    using Response = LSDefaultHTTPHelper::Response;
    using RequestFailure = LSDefaultHTTPHelper::RequestFailure;

    static inline const QString kCartsPath = QStringLiteral("shoppingCarts");

    // REST GET "%@/%@".
    static QPointer<HttpClient> searchProductsInCarts(const QString& path, Response responseSuccess,
                                                      RequestFailure respFailed);
    // REST DELETE "shoppingCarts" with the fields as a JSON body.
    static QPointer<HttpClient> deleteProdcutsInCats(const QVariantMap& parameter, Response responseSuccess,
                                                     RequestFailure respFailed);
    // REST POST "shoppingCarts", form fields.
    static QPointer<HttpClient> addProdcutToCart(const QVariantMap& parameter, Response responseSuccess,
                                                 RequestFailure respFailed);
    // REST PATCH of the form fields to `path`.
    static QPointer<HttpClient> editProdcutToCart(const QVariantMap& parameter, const QString& path,
                                                  Response responseSuccess, RequestFailure respFailed);
    // REST POST "shoppingCarts/total", form fields.
    static QPointer<HttpClient> addProdcutTotal(const QVariantMap& parameter, Response responseSuccess,
                                                RequestFailure respFailed);
    // JSON client, POST "shoppingCarts/increment"; returns the request under way.
    static HttpTask* addProdcutIncrement(const QVariantMap& parameter, Response responseSuccess,
                                         RequestFailure respFailed);
};
