#pragma once

#include <QString>

// The order pages' notifications on the default centre, each with userInfo {"orderId": the product
// order's id}; the order list observes them.
namespace OrderNotificationNames {
// The product order detail cancelled the order.
inline const QString OrderCancelSuccess = QStringLiteral("OrderCancelSuccessNotification");
// The product order detail deleted the order, or its receipt was confirmed.
inline const QString OrderDeleteSuccess = QStringLiteral("OrderDeleteSuccessNotification");
// The refund of the product order was asked for and accepted.
inline const QString OrderSendTuiKuanSucess = QStringLiteral("OrderSendTuiKuanSucessNotification");
} // namespace OrderNotificationNames
