#pragma once

#include "platform/ui/lists/TableViewCell.h"

class QLabel;

// The totals row of the product order confirmation (138 points): the subtotal with the delivery
// fee (goodsMountLable), the coupon's deduction (cardMoneyLable) and the payable amount
// (shiFuMoneyLable). The page fills the texts; the points and wallet parts (jiFenLable,
// qianBaoMoneyLable) stay hidden: the app offers neither.
class lastMessCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("lastMessCell");

    explicit lastMessCell(QWidget* parent = nullptr);

    QLabel* goodsMountLable() const { return m_goodsMountLable; }
    QLabel* cardMoneyLable() const { return m_cardMoneyLable; }
    QLabel* shiFuMoneyLable() const { return m_shiFuMoneyLable; }
    QLabel* jiFenLable() const { return m_jiFenLable; }
    QLabel* qianBaoMoneyLable() const { return m_qianBaoMoneyLable; }

private:
    QLabel* m_goodsMountLable;
    QLabel* m_cardMoneyLable;
    QLabel* m_shiFuMoneyLable;
    QLabel* m_jiFenLable;
    QLabel* m_qianBaoMoneyLable;
};
