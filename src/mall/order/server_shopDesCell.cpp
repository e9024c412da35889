#include "server_shopDesCell.h"

#include "CheckoutRows.h"

#include <QLabel>

namespace {
constexpr int kAmountLine = 41;
}

server_shopDesCell::server_shopDesCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace CheckoutRows;
    setSelectionStyle(SelectionStyle::None);
    m_markTextFiled = remarkLine(contentView(), 0);
    m_goodsMountLable = valueLine(contentView(), kLineHeight, QStringLiteral("商品金额"), "goodsMountLable",
                                  nullptr, kAmountLine);
    m_yunFeiLable = valueLine(contentView(), kLineHeight + kAmountLine, QStringLiteral("上门费"),
                              "yunFeiLable", "yuFeiTitleLabel", kAmountLine);
    m_yunFeiLable->setText(QStringLiteral("￥0.00"));
    m_yuFeiTitleLabel = contentView()->findChild<QLabel*>(QStringLiteral("yuFeiTitleLabel"));
    m_timeLable = hiddenLabel(contentView(), "timeLable");
    m_chooseRepetBtn = hiddenButton(contentView(), "chooseRepetBtn");
    m_repetLable = hiddenLabel(contentView(), "repetLable");
}
