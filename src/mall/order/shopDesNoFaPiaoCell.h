#pragma once

#include "CheckoutSummaryCell.h"

// A summary row without the coupon line: the remark field, the goods subtotal and the delivery
// fee ("配送费"), with the delivery time and invoice parts hidden. No page shows it yet; it is
// kept for a confirmation without coupons.
class shopDesNoFaPiaoCell final : public CheckoutSummaryCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("shopDesNoFaPiaoCell");

    explicit shopDesNoFaPiaoCell(QWidget* parent = nullptr);
};
