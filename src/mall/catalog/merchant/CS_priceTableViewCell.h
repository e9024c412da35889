#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>

class QLabel;
class StrikeThroughLabel;

// A price row with the unit price, the unit and the struck-through original price. No page shows
// it; it has no nib.
class CS_priceTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    explicit CS_priceTableViewCell(QWidget* parent = nullptr);

    QLabel* priceLable() const { return m_priceLable; }
    QLabel* pricNumLable() const { return m_pricNumLable; }
    StrikeThroughLabel* originalPriceLabel() const { return m_originalPriceLabel; }

private:
    QPointer<QLabel> m_priceLable;
    QPointer<QLabel> m_pricNumLable;
    QPointer<StrikeThroughLabel> m_originalPriceLabel;
};
