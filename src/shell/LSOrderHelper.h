#pragma once

#include "LSDefaultHTTPHelper.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

class HttpClient;

// The orders' requests to the mall REST server, each through one of LSDefaultHTTPHelper's forms:
// the callbacks get what its reply rule selects, and its failures (the failed request for GET and
// DELETE, the error for POST and PATCH). An order id goes into the path as it is, a null one as "".
class LSOrderHelper : public LSDefaultHTTPHelper {
public:
    // DELETE "orders/<id>".
    static void deleteOrderId(const QString& orderId, Response successResponse, RequestFailure failure);
    // POST "orders/<id>/cancel" with "orderId".
    static QPointer<HttpClient> cancelOrder(const QString& orderId, Response successResponse,
                                            ErrorFailure failure);
    // GET "productOrders/<id>" without fields.
    static QPointer<HttpClient> getShopOrderInfo(const QString& orderId, Response successResponse,
                                                 RequestFailure failure);
    // POST "shoppingCarts/orderProduct" with "orderId".
    static QPointer<HttpClient> onceBuy(const QString& orderId, Response successResponse,
                                        ErrorFailure failure);
    // PATCH "orders" / "paymentOrders" with the caller's fields.
    static QPointer<HttpClient> updateOrder(const QVariantMap& parameter, Response successResponse,
                                            ErrorFailure failure);
    static QPointer<HttpClient> updatePaymentOrder(const QVariantMap& parameter, Response successResponse,
                                                   ErrorFailure failure);
};
