/*
 * Builds the shared summary row once, at construction: the remark line on top, the two amount
 * lines where `amounts` puts them, and the parts that stay hidden.
 */
#include "CheckoutSummaryCell.h"

#include "CheckoutRows.h"

#include <QLabel>

CheckoutSummaryCell::CheckoutSummaryCell(const QString& identifier, const AmountLines& amounts,
                                         QWidget* parent)
    : TableViewCell(Style::Default, identifier, parent) {
    using namespace CheckoutRows;
    setSelectionStyle(SelectionStyle::None);
    m_markTextFiled = remarkLine(contentView(), 0);
    m_goodsMountLable = valueLine(contentView(), amounts.top, QStringLiteral("商品金额"), "goodsMountLable",
                                  nullptr, amounts.lineHeight);
    // With a top of 50 and a line height of 40, the goods line stands at 50 and this one at 90.
    m_yunFeiLable = valueLine(contentView(), amounts.top + amounts.lineHeight, amounts.feeCaption,
                              "yunFeiLable", "yuFeiTitleLabel", amounts.lineHeight);
    // valueLine() returns only the value label, so the caption is looked up by the name just given
    // to it.
    m_yuFeiTitleLabel = contentView()->findChild<QLabel*>(QStringLiteral("yuFeiTitleLabel"));
    m_timeLable = hiddenLabel(contentView(), "timeLable");
    m_chooseRepetBtn = hiddenButton(contentView(), "chooseRepetBtn");
    m_repetLable = hiddenLabel(contentView(), "repetLable");
}
