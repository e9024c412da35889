/*
 * Maps each order operation to one inherited request form: builds the full address with
 * MallRequest::restUrl(), puts the order id into the path, the fields or both, and hands the
 * callbacks on unchanged. Nothing is stored between calls, so the operations need no order among
 * themselves.
 */
#include "LSOrderHelper.h"

#include "net/MallRequest.h"

namespace {
const QString kOrderIdField = QStringLiteral("orderId");
} // namespace

// The DELETE form's request handle is dropped here, so unlike with the other operations the caller
// gets nothing to follow the request by.
void LSOrderHelper::deleteOrderId(const QString& orderId, Response successResponse, RequestFailure failure) {
    DELETEDataJsonWithURL(MallRequest::restUrl(QStringLiteral("orders/%1").arg(MallRequest::text(orderId))),
                          successResponse, failure);
}

QPointer<HttpClient> LSOrderHelper::cancelOrder(const QString& orderId, Response successResponse,
                                                ErrorFailure failure) {
    // Converted once, so that the path and the "orderId" field carry the same text: "A1" gives
    // "orders/A1/cancel" and the field "A1".
    const QString id = MallRequest::text(orderId);
    return postWithURL(MallRequest::restUrl(QStringLiteral("orders/%1/cancel").arg(id)),
                       {{kOrderIdField, id}}, successResponse, failure);
}

QPointer<HttpClient> LSOrderHelper::getShopOrderInfo(const QString& orderId, Response successResponse,
                                                     RequestFailure failure) {
    return getDataJsonWithURL(
        MallRequest::restUrl(QStringLiteral("productOrders/%1").arg(MallRequest::text(orderId))),
        QVariantMap(), successResponse, failure);
}

QPointer<HttpClient> LSOrderHelper::onceBuy(const QString& orderId, Response successResponse,
                                            ErrorFailure failure) {
    return postWithURL(MallRequest::restUrl(QStringLiteral("shoppingCarts/orderProduct")),
                       {{kOrderIdField, MallRequest::text(orderId)}}, successResponse, failure);
}

QPointer<HttpClient> LSOrderHelper::updateOrder(const QVariantMap& parameter, Response successResponse,
                                                ErrorFailure failure) {
    // The path names no order and nothing is added to the fields, so only the caller's map can say
    // which order is meant.
    return PATCHWith(MallRequest::restUrl(QStringLiteral("orders")), parameter, successResponse, failure);
}

QPointer<HttpClient> LSOrderHelper::updatePaymentOrder(const QVariantMap& parameter, Response successResponse,
                                                       ErrorFailure failure) {
    return PATCHWith(MallRequest::restUrl(QStringLiteral("paymentOrders")), parameter, successResponse,
                     failure);
}
