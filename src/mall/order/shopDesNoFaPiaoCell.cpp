/*
 * Only configures the shared summary row: the base constructor does the building, with the fee
 * caption fixed here.
 */
#include "shopDesNoFaPiaoCell.h"

#include "CheckoutRows.h"

shopDesNoFaPiaoCell::shopDesNoFaPiaoCell(QWidget* parent)
    : CheckoutSummaryCell(kIdentifier,
                          {CheckoutRows::kLineHeight, CheckoutRows::kLineHeight, QStringLiteral("配送费")},
                          parent) {}
