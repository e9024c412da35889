/*
 * Builds and lays out a row with a flexible name label at the left and a fixed-width,
 * right-aligned sales label at the right.
 */
#include "CS_goodsNameCell.h"

#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"

#include <QLabel>

namespace {
constexpr int kSalesWidth = 100;
} // namespace

CS_goodsNameCell::CS_goodsNameCell(QWidget* parent)
    : TableViewCell(parent) {
    m_goodsNameLabel = new QLabel(contentView());
    m_goodsNameLabel->setObjectName(QStringLiteral("goodsNameLabel"));
    m_goodsNameLabel->setFont(Font::systemFontOfSize(16));
    m_goodsNameLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(17, 17, 17); }"));
    m_salesNumLabel = new QLabel(contentView());
    m_salesNumLabel->setObjectName(QStringLiteral("salesNumLabel"));
    m_salesNumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_salesNumLabel->setFont(Font::systemFontOfSize(12));
    m_salesNumLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(150, 150, 150); }"));
}

CS_goodsNameCell* CS_goodsNameCell::loadFromNib() {
    auto* cell = new CS_goodsNameCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void CS_goodsNameCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Both labels keep 15 from the edges: at width 375 the name spans 15 to 260 and the sales 260
    // to 360. qMax keeps the width and position from going negative in a very narrow row.
    m_goodsNameLabel->setGeometry(15, 0, qMax(0, width() - 30 - kSalesWidth), height());
    m_salesNumLabel->setGeometry(qMax(0, width() - 15 - kSalesWidth), 0, kSalesWidth, height());
}
