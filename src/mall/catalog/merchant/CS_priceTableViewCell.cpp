/*
 * Creates the three price labels inside the cell's content view and names them; it sets no text,
 * font or geometry, so those are up to the user.
 */
#include "CS_priceTableViewCell.h"

#include "ui/StrikeThroughLabel.h"

#include <QLabel>

CS_priceTableViewCell::CS_priceTableViewCell(QWidget* parent)
    : TableViewCell(parent) {
    m_priceLable = new QLabel(contentView());
    m_priceLable->setObjectName(QStringLiteral("priceLable"));
    m_pricNumLable = new QLabel(contentView());
    m_pricNumLable->setObjectName(QStringLiteral("pricNumLable"));
    m_originalPriceLabel = new StrikeThroughLabel(contentView());
    m_originalPriceLabel->setObjectName(QStringLiteral("originalPriceLabel"));
}
