#pragma once

#include "platform/ui/lists/TableViewCell.h"

class QLabel;
class QLineEdit;
class QPushButton;

// What the summary rows of the order confirmations share: the remark field (markTextFiled) on
// the first line, the goods amount (goodsMountLable) and the fee line under it (yuFeiTitleLabel
// the fee's caption, yunFeiLable its amount), and the delivery time and repeat parts (timeLable,
// chooseRepetBtn, repetLable) that stay hidden: the app offers neither. A row differs in where
// its amount lines stand, how tall they are and what the fee is called.
class CheckoutSummaryCell : public TableViewCell {
    Q_OBJECT
public:
    QLineEdit* markTextFiled() const { return m_markTextFiled; }
    QLabel* goodsMountLable() const { return m_goodsMountLable; }
    QLabel* yuFeiTitleLabel() const { return m_yuFeiTitleLabel; }
    QLabel* yunFeiLable() const { return m_yunFeiLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QPushButton* chooseRepetBtn() const { return m_chooseRepetBtn; }
    QLabel* repetLable() const { return m_repetLable; }

protected:
    // The goods amount's line at `top`, the fee's line under it, each `lineHeight` tall.
    struct AmountLines {
        int top;
        int lineHeight;
        QString feeCaption;
    };

    CheckoutSummaryCell(const QString& identifier, const AmountLines& amounts, QWidget* parent);

private:
    QLineEdit* m_markTextFiled;
    QLabel* m_goodsMountLable;
    QLabel* m_yuFeiTitleLabel;
    QLabel* m_yunFeiLable;
    QLabel* m_timeLable;
    QPushButton* m_chooseRepetBtn;
    QLabel* m_repetLable;
};
