#pragma once

#include "CheckoutSummaryCell.h"

// The remark and amount row of the service order confirmation (132 points): the remark field, the
// goods amount and the call-out fee line (yuFeiTitleLabel "上门费", yunFeiLable "￥0.00": services
// carry none), on lower lines than the product order's. The page sets the remark field's delegate
// and the goods amount only; the service time and repeat parts stay hidden.
class server_shopDesCell final : public CheckoutSummaryCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("server_shopDesCell");

    explicit server_shopDesCell(QWidget* parent = nullptr);
};
