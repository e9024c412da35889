#pragma once

#include "platform/ui/lists/TableViewCell.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The remark and amount row of the service order confirmation (132 points): the remark field
// (markTextFiled), the goods amount (goodsMountLable) and the call-out fee line (yuFeiTitleLabel
// "上门费", yunFeiLable "￥0.00": services carry none). The page sets the remark field's delegate and
// the goods amount only. The service time and repeat parts (timeLable, chooseRepetBtn,
// repetLable) stay hidden: the app offers neither.
class server_shopDesCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("server_shopDesCell");

    explicit server_shopDesCell(QWidget* parent = nullptr);

    QLineEdit* markTextFiled() const { return m_markTextFiled; }
    QLabel* goodsMountLable() const { return m_goodsMountLable; }
    QLabel* yuFeiTitleLabel() const { return m_yuFeiTitleLabel; }
    QLabel* yunFeiLable() const { return m_yunFeiLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QPushButton* chooseRepetBtn() const { return m_chooseRepetBtn; }
    QLabel* repetLable() const { return m_repetLable; }

private:
    QLineEdit* m_markTextFiled;
    QLabel* m_goodsMountLable;
    QLabel* m_yuFeiTitleLabel;
    QLabel* m_yunFeiLable;
    QLabel* m_timeLable;
    QPushButton* m_chooseRepetBtn;
    QLabel* m_repetLable;
};
