#pragma once

#include "shell/LSDefaultHTTPHelper.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

class AppHTTPClient;
class HttpClient;
class HttpTask;

// The product orders' requests: eight on the mall REST server ("%@/%@" on its base address) and
// the order detail on the mall API server's form client. Each starts its request at once and
// returns what carries it, so that the caller can cancel it (a REST request's own manager, or the
// shared form client).
//
// The REST forms below that take a success and a failure callback hand the decoded reply over
// unchanged (the caller reads "statusCode"), and the failed request on a failure, which tells
// whether it was cancelled; a missing callback is skipped. onceMoreAdd() and cancelOrders() take
// LSDefaultHTTPHelper's POST rule instead (the selected payload or message, the error).
class LSOrderNetHelper final : public LSDefaultHTTPHelper {
public:
    static inline const QString kProductOrderPath = QStringLiteral("productOrders/id");
    static inline const QString kAddOrderPath = QStringLiteral("productOrders");
    static inline const QString kCartCountKey = QStringLiteral("shoppingCartProductNum");

    // GET "distributionRange?merchantId=<id>".
    static QPointer<HttpClient> getDistributionRange(const QString& merchantId, Response success,
                                                     RequestFailure failure);
    // GET "orders/<id>/confirm".
    static QPointer<HttpClient> getConfirmOrderInfo(const QString& orderId, Response reponseSuccess,
                                                    RequestFailure failure);
    // POST "productOrders" with the fields as a JSON body. A "statusCode" whose text is "000000"
    // makes "data"."shoppingCartProductNum" the cart count, but only when a success callback is
    // given: without one the reply is not read at all.
    static QPointer<HttpClient> addCommoditiesOrderWithParam(const QVariantMap& param,
                                                             Response reponseSuccess, RequestFailure failure);
    // POST "productOrders/id" {"orderId"} on the mall API server's form client (with its login
    // cookie); returns the request under way; the reply {"code", "data" | "msg"} as it came.
    static HttpTask* getProductOrderWithId(const QString& orderId, Response reponseSuccess,
                                           RequestFailure failure);
    // PATCH "orders" with the fields, form-encoded.
    static QPointer<HttpClient> updateOrderInfo(const QVariantMap& param, Response reponseSuccess,
                                                RequestFailure failure);
    // GET "orders/userInvoices".
    static QPointer<HttpClient> getUserReceiptSuccess(Response success, RequestFailure failure);
    // GET "orders/<id>/occupy".
    static QPointer<HttpClient> getOrderOnSaleStatus(const QString& orderId, Response responseSuccess,
                                                     RequestFailure failure);
    // POST {"orderId"} to the bare base address ("<base>/").
    static QPointer<HttpClient> onceMoreAdd(const QString& orderId, Response responseSuccess,
                                            ErrorFailure failure);
    // POST "orders/<id>/cancel" without fields.
    static QPointer<HttpClient> cancelOrders(const QString& orderId, Response responseSuccess,
                                             ErrorFailure failure);
};
