#pragma once

#include <QString>

// The fields of the mall server's orders and their lines that several order pages read or write.
namespace OrderFields {
// An order's id, in records, requests and the order notifications' userInfo.
inline const QString kOrderId = QStringLiteral("orderId");
// An order's status code.
inline const QString kStatus = QStringLiteral("status");
// A product order's lines.
inline const QString kProductItems = QStringLiteral("arrAPPProductOrderItem");
// A cart or order line's product and its quantity.
inline const QString kProductId = QStringLiteral("productId");
inline const QString kProductQuantity = QStringLiteral("productQuantity");
} // namespace OrderFields
