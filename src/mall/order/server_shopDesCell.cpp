/*
 * Sets up the shared summary row for services through the base constructor, then writes the fee
 * text into a label of that base.
 */
#include "server_shopDesCell.h"

#include "CheckoutRows.h"

#include <QLabel>

namespace {
constexpr int kAmountLine = 41;
}

server_shopDesCell::server_shopDesCell(QWidget* parent)
    : CheckoutSummaryCell(kIdentifier, {CheckoutRows::kLineHeight, kAmountLine, QStringLiteral("上门费")},
                          parent) {
    yunFeiLable()->setText(QStringLiteral("￥0.00"));
}
