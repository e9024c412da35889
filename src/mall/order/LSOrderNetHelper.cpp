/*
 * Turns each order operation into a path, a method and fields, and hands them to MallRequest or to
 * the inherited postWithURL(). Calls that need no special setup go through restRequest(), which
 * starts them on a new manager. Creating an order sets up its manager itself, because it sends
 * JSON and stores the cart count before it tells the caller. The functions keep no state of their
 * own between calls: results come back through the callbacks, and the returned object stands for
 * the running request.
 */
#include "LSOrderNetHelper.h"

#include "LSCartCount.h"
#include "OrderFields.h"
#include "net/AppHTTPClient.h"
#include "net/MallRequest.h"
#include "platform/foundation/Foundation.h"
#include "platform/net/HttpClient.h"

#include <QUrl>

namespace {
const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");

// A REST request on a manager of its own, the reply as it came.
QPointer<HttpClient> restRequest(const QString& method, const QString& path, const QVariant& fields,
                                 LSDefaultHTTPHelper::Response success,
                                 LSDefaultHTTPHelper::RequestFailure failure) {
    // split() joins the two callbacks into the one handler that the sending function takes. They
    // arrive here by value, so moving them on leaves the caller's own copies intact.
    return MallRequest::sendOnNewManager(method, MallRequest::restUrl(path), fields,
                                         MallRequest::split(std::move(success), std::move(failure)));
}

// The pattern must contain %1, which the id replaces: "orders/%1/confirm" with the id 57 gives
// "orders/57/confirm".
QString idPath(const char* pattern, const QString& id) {
    return QString::fromLatin1(pattern).arg(MallRequest::text(id));
}
} // namespace

QPointer<HttpClient> LSOrderNetHelper::getDistributionRange(const QString& merchantId, Response success,
                                                            RequestFailure failure) {
    // The id is a query value: escaped, so that it cannot add fields of its own.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(MallRequest::text(merchantId)));
    return restRequest(kGet, QStringLiteral("distributionRange?merchantId=") + id, QVariant(), success,
                       failure);
}

QPointer<HttpClient> LSOrderNetHelper::getConfirmOrderInfo(const QString& orderId, Response reponseSuccess,
                                                           RequestFailure failure) {
    return restRequest(kGet, idPath("orders/%1/confirm", orderId), QVariant(), reponseSuccess, failure);
}

QPointer<HttpClient> LSOrderNetHelper::addCommoditiesOrderWithParam(const QVariantMap& param,
                                                                    Response reponseSuccess,
                                                                    RequestFailure failure) {
    // The manager is made here and not through restRequest(), because the JSON format has to be
    // set before the request is sent.
    HttpClient* manager = MallRequest::newRequestManager();
    manager->setRequestFormat(HttpClient::RequestFormat::Json);
    // Stays empty when the caller gave no callback, so split() then gets an empty success handler.
    Response success;
    if (reponseSuccess)
        success = [reponseSuccess](const QVariant& reply) {
            // The count is written before the caller's callback runs, so the callback can already
            // read the new number. A success reply without the count stores 0, since toLongLong()
            // of a missing value is 0. The caller gets the reply whatever its code.
            const QVariantMap envelope = reply.toMap();
            // "%@" of the code: a numeric 0 reads "0", not "000000".
            if (Foundation::describe(envelope.value(QStringLiteral("statusCode"))) == kSuccessCode)
                LSCartCount::write(
                    envelope.value(QStringLiteral("data")).toMap().value(kCartCountKey).toLongLong());
            reponseSuccess(reply);
        };
    MallRequest::send(manager, kPost, MallRequest::restUrl(kAddOrderPath), param,
                      MallRequest::split(success, failure));
    // The return makes a QPointer of the raw pointer, so the caller's handle turns null once the
    // manager is deleted.
    return manager;
}

HttpTask* LSOrderNetHelper::getProductOrderWithId(const QString& orderId, Response reponseSuccess,
                                                  RequestFailure failure) {
    // This goes through the shared client, so the task returned stands for this one request and
    // not for the client.
    return MallRequest::send(AppHTTPClient::sharePravo(), kPost, kProductOrderPath,
                             QVariantMap{{OrderFields::kOrderId, MallRequest::text(orderId)}},
                             MallRequest::split(reponseSuccess, failure));
}

QPointer<HttpClient> LSOrderNetHelper::updateOrderInfo(const QVariantMap& param, Response reponseSuccess,
                                                       RequestFailure failure) {
    return restRequest(QStringLiteral("PATCH"), QStringLiteral("orders"), param, reponseSuccess, failure);
}

QPointer<HttpClient> LSOrderNetHelper::getUserReceiptSuccess(Response success, RequestFailure failure) {
    return restRequest(kGet, QStringLiteral("orders/userInvoices"), QVariant(), success, failure);
}

QPointer<HttpClient> LSOrderNetHelper::getOrderOnSaleStatus(const QString& orderId, Response responseSuccess,
                                                            RequestFailure failure) {
    return restRequest(kGet, idPath("orders/%1/occupy", orderId), QVariant(), responseSuccess, failure);
}

QPointer<HttpClient> LSOrderNetHelper::onceMoreAdd(const QString& orderId, Response responseSuccess,
                                                   ErrorFailure failure) {
    return postWithURL(MallRequest::restUrl(QString()), {{OrderFields::kOrderId, MallRequest::text(orderId)}},
                       responseSuccess, failure);
}

QPointer<HttpClient> LSOrderNetHelper::cancelOrders(const QString& orderId, Response responseSuccess,
                                                    ErrorFailure failure) {
    // The id is already part of the path, which is why the field map is empty.
    return postWithURL(MallRequest::restUrl(idPath("orders/%1/cancel", orderId)), QVariantMap(),
                       responseSuccess, failure);
}
