#pragma once

#include "platform/ui/lists/TableViewCell.h"

class QLabel;
class QLineEdit;
class QPushButton;

// A summary row without the coupon line: the remark field, the goods subtotal and the delivery
// fee, with the delivery time and invoice parts (timeLable, chooseRepetBtn, repetLable) hidden. No
// page shows it yet; it is kept for a confirmation without coupons.
class shopDesNoFaPiaoCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("shopDesNoFaPiaoCell");

    explicit shopDesNoFaPiaoCell(QWidget* parent = nullptr);

    QLineEdit* markTextFiled() const { return m_markTextFiled; }
    QLabel* goodsMountLable() const { return m_goodsMountLable; }
    QLabel* yunFeiLable() const { return m_yunFeiLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QPushButton* chooseRepetBtn() const { return m_chooseRepetBtn; }
    QLabel* repetLable() const { return m_repetLable; }

private:
    QLineEdit* m_markTextFiled;
    QLabel* m_goodsMountLable;
    QLabel* m_yunFeiLable;
    QLabel* m_timeLable;
    QPushButton* m_chooseRepetBtn;
    QLabel* m_repetLable;
};
