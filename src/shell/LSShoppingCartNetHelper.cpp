/*
 * Builds the cart's HTTP requests and hands each one to MallRequest. Five of the six create a
 * request manager for that call alone and return it, so a caller can hold on to that one request.
 * The increment instead borrows the shared client and returns its task. In all of them
 * MallRequest::split turns the success and failure callbacks into the single argument the sending
 * call takes.
 */
#include "LSShoppingCartNetHelper.h"

#include "net/AppHTTPClient.h"
#include "net/MallRequest.h"
#include "platform/net/HttpClient.h"

QPointer<HttpClient> LSShoppingCartNetHelper::searchProductsInCarts(const QString& path,
                                                                    Response responseSuccess,
                                                                    RequestFailure respFailed) {
    // The GET carries no fields, so anything the search needs must already be part of `path`.
    return MallRequest::sendOnNewManager(HttpClient::kGet, MallRequest::restUrl(path), QVariant(),
                                         MallRequest::split(responseSuccess, respFailed));
}

QPointer<HttpClient> LSShoppingCartNetHelper::deleteProdcutsInCats(const QVariantMap& parameter,
                                                                   Response responseSuccess,
                                                                   RequestFailure respFailed) {
    // The one REST request with a JSON body: only GET and HEAD put their fields into the URL.
    HttpClient* manager = MallRequest::newRequestManager();
    // Both settings belong on the manager before send is called, so this method creates its
    // manager itself and does not go through sendOnNewManager.
    manager->setRequestFormat(HttpClient::RequestFormat::Json);
    manager->setMethodsEncodingParametersInURI({HttpClient::kGet, QStringLiteral("HEAD")});
    MallRequest::send(manager, QStringLiteral("DELETE"), MallRequest::restUrl(kCartsPath), parameter,
                      MallRequest::split(responseSuccess, respFailed));
    // The caller gets a QPointer, which turns null by itself once the manager is deleted.
    return manager;
}

QPointer<HttpClient> LSShoppingCartNetHelper::addProdcutToCart(const QVariantMap& parameter,
                                                               Response responseSuccess,
                                                               RequestFailure respFailed) {
    return MallRequest::sendOnNewManager(HttpClient::kPost, MallRequest::restUrl(kCartsPath), parameter,
                                         MallRequest::split(responseSuccess, respFailed));
}

QPointer<HttpClient> LSShoppingCartNetHelper::editProdcutToCart(const QVariantMap& parameter,
                                                                const QString& path, Response responseSuccess,
                                                                RequestFailure respFailed) {
    // kCartsPath is not added here: `path` must be the full path that restUrl expects.
    return MallRequest::sendOnNewManager(QStringLiteral("PATCH"), MallRequest::restUrl(path), parameter,
                                         MallRequest::split(responseSuccess, respFailed));
}

QPointer<HttpClient> LSShoppingCartNetHelper::addProdcutTotal(const QVariantMap& parameter,
                                                              Response responseSuccess,
                                                              RequestFailure respFailed) {
    return MallRequest::sendOnNewManager(HttpClient::kPost,
                                         MallRequest::restUrl(kCartsPath + QStringLiteral("/total")),
                                         parameter, MallRequest::split(responseSuccess, respFailed));
}

HttpTask* LSShoppingCartNetHelper::addProdcutIncrement(const QVariantMap& parameter, Response responseSuccess,
                                                       RequestFailure respFailed) {
    // This client is shared with other callers, so settings changed on it here would reach their
    // requests too. The path is passed on without restUrl.
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    return MallRequest::send(client, HttpClient::kPost, QStringLiteral("shoppingCarts/increment"), parameter,
                             MallRequest::split(responseSuccess, respFailed));
}
