/*
 * Stacks three captioned amount lines and creates two hidden labels; the constructor sets no
 * amounts, only the captions and the colour of the payable one.
 */
#include "lastMessCell.h"

#include "CheckoutRows.h"

#include <QLabel>

namespace {
// Three lines of 46 make up the 138 points of the row, starting at 0, 46 and 92.
constexpr int kLine = 46;
}

lastMessCell::lastMessCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace CheckoutRows;
    setSelectionStyle(SelectionStyle::None);
    m_goodsMountLable =
        valueLine(contentView(), 0, QStringLiteral("商品金额(含配送费)"), "goodsMountLable", nullptr, kLine);
    m_cardMoneyLable =
        valueLine(contentView(), kLine, QStringLiteral("优惠券抵扣"), "cardMoneyLable", nullptr, kLine);
    m_shiFuMoneyLable =
        valueLine(contentView(), 2 * kLine, QStringLiteral("实付款"), "shiFuMoneyLable", nullptr, kLine);
    m_shiFuMoneyLable->setStyleSheet(QStringLiteral("color: #ff8a00;"));
    m_jiFenLable = hiddenLabel(contentView(), "jiFenLable");
    m_qianBaoMoneyLable = hiddenLabel(contentView(), "qianBaoMoneyLable");
}
