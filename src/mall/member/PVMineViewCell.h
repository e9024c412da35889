/*
 * Exposes the widgets of one card row through getters, so that the code filling a row sets texts,
 * pictures and button handlers on them directly. A caller can change the widgets themselves, but
 * not which widget a member points to, since no setter is offered here.
 */
#pragma once

#include "CardCell.h"

#include <QPointer>

// The row of a full-reduction card or a cash voucher (nib "PVMineViewCell", reuse identifier
// "cell"), and of every non-gift card in the expired list.
class PVMineViewCell final : public CardCell {
    Q_OBJECT
public:
    // Inline, so the constant is defined in the header and shared by all files that include it.
    static inline const QString kIdentifier = QStringLiteral("cell");
    // Where the amount stands on the card.
    static constexpr QRect kAmountFrame{56, 24, 80, 26};

    explicit PVMineViewCell(QWidget* parent = nullptr);

    QLabel* backGroudImage() const { return m_backGroudImage; }
    QLabel* headImage() const { return m_headImage; }
    QLabel* jinLable() const { return m_jinLable; }
    QLabel* tapyLable() const { return m_tapyLable; }
    QLabel* shangJiaLable() const { return m_shangJiaLable; }
    QLabel* qiDayLable() const { return m_qiDayLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QLabel* youhuiLable() const { return m_youhuiLable; }
    QLabel* cardUserLblOutlet() const { return m_cardUserLblOutlet; }
    QLabel* cardUserImgOutlet() const { return m_cardUserImgOutlet; }
    QLabel* cardTempImgOutlet() const { return m_cardTempImgOutlet; }
    QWidget* LableView() const { return m_LableView; }
    QPushButton* xiangBtn() const { return m_xiangBtn; }
    QPushButton* webBtn() const { return m_webBtn; }

private:
    // Guarded pointers neither own nor delete their widgets. When a parent deletes one, its
    // pointer turns null, and the getter above then gives null instead of a dangling address.
    QPointer<QLabel> m_backGroudImage;
    QPointer<QLabel> m_headImage;
    QPointer<QLabel> m_jinLable;
    QPointer<QLabel> m_tapyLable;
    QPointer<QLabel> m_shangJiaLable;
    QPointer<QLabel> m_qiDayLable;
    QPointer<QLabel> m_timeLable;
    QPointer<QLabel> m_youhuiLable;
    QPointer<QLabel> m_cardUserLblOutlet;
    QPointer<QLabel> m_cardUserImgOutlet;
    QPointer<QLabel> m_cardTempImgOutlet;
    QPointer<QWidget> m_LableView;
    QPointer<QPushButton> m_xiangBtn;
    QPointer<QPushButton> m_webBtn;
};
