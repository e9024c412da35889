#pragma once

#include "CheckoutSummaryCell.h"

// The summary row of the product order confirmation (213 points): the remark field, the coupon
// line (chooseCardBtn over it, cardNameLable the coupon's text), the goods subtotal and the
// delivery fee (its caption left to the page). The page fills the texts. The wallet parts
// (qianBaoLable, useQianBaoBtn) stay hidden with the delivery time and invoice parts: the app
// offers neither.
class shopDesCell final : public CheckoutSummaryCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("shopDesCell");

    explicit shopDesCell(QWidget* parent = nullptr);

    QPushButton* chooseCardBtn() const { return m_chooseCardBtn; }
    QLabel* cardNameLable() const { return m_cardNameLable; }
    QLabel* qianBaoLable() const { return m_qianBaoLable; }
    QPushButton* useQianBaoBtn() const { return m_useQianBaoBtn; }

private:
    QPushButton* m_chooseCardBtn;
    QLabel* m_cardNameLable;
    QLabel* m_qianBaoLable;
    QPushButton* m_useQianBaoBtn;
};
