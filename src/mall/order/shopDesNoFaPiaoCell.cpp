#include "shopDesNoFaPiaoCell.h"

#include "CheckoutRows.h"

shopDesNoFaPiaoCell::shopDesNoFaPiaoCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace CheckoutRows;
    setSelectionStyle(SelectionStyle::None);
    m_markTextFiled = remarkLine(contentView(), 0);
    m_goodsMountLable = valueLine(contentView(), kLineHeight, QStringLiteral("商品金额"), "goodsMountLable");
    m_yunFeiLable = valueLine(contentView(), 2 * kLineHeight, QStringLiteral("配送费"), "yunFeiLable");
    m_timeLable = hiddenLabel(contentView(), "timeLable");
    m_chooseRepetBtn = hiddenButton(contentView(), "chooseRepetBtn");
    m_repetLable = hiddenLabel(contentView(), "repetLable");
}
