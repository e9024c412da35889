#pragma once

#include "platform/ui/lists/TableViewCell.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The summary row of the product order confirmation (213 points): the remark field
// (markTextFiled), the coupon line (chooseCardBtn over it, cardNameLable the coupon's text), the
// goods subtotal (goodsMountLable) and the delivery fee (yuFeiTitleLabel, yunFeiLable). The page
// fills the texts. The delivery time, invoice and wallet parts (timeLable, chooseRepetBtn,
// repetLable, qianBaoLable, useQianBaoBtn) stay hidden: the app offers neither.
class shopDesCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("shopDesCell");

    explicit shopDesCell(QWidget* parent = nullptr);

    QLineEdit* markTextFiled() const { return m_markTextFiled; }
    QPushButton* chooseCardBtn() const { return m_chooseCardBtn; }
    QLabel* cardNameLable() const { return m_cardNameLable; }
    QLabel* goodsMountLable() const { return m_goodsMountLable; }
    QLabel* yuFeiTitleLabel() const { return m_yuFeiTitleLabel; }
    QLabel* yunFeiLable() const { return m_yunFeiLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QPushButton* chooseRepetBtn() const { return m_chooseRepetBtn; }
    QLabel* repetLable() const { return m_repetLable; }
    QLabel* qianBaoLable() const { return m_qianBaoLable; }
    QPushButton* useQianBaoBtn() const { return m_useQianBaoBtn; }

private:
    QLineEdit* m_markTextFiled;
    QPushButton* m_chooseCardBtn;
    QLabel* m_cardNameLable;
    QLabel* m_goodsMountLable;
    QLabel* m_yuFeiTitleLabel;
    QLabel* m_yunFeiLable;
    QLabel* m_timeLable;
    QPushButton* m_chooseRepetBtn;
    QLabel* m_repetLable;
    QLabel* m_qianBaoLable;
    QPushButton* m_useQianBaoBtn;
};
