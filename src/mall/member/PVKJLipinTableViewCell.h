/*
 * Declares a row that owns no card data: it exposes its labels, pictures and buttons, and the code
 * that shows the row writes the card's values straight into them. Since a row can be reused for
 * another card, that code has to set or hide whatever the previous card may have changed. Pictures
 * are QLabels too, so they are filled with a pixmap and not with a text.
 */
#pragma once

#include "CardCell.h"

#include <QPointer>

// The row of a gift or discount card (nib "PVKJLipinTableViewCell", reuse identifier "cell3"),
// and of a gift card in the expired list.
class PVKJLipinTableViewCell final : public CardCell {
    Q_OBJECT
public:
    // Goes to the CardCell constructor as the reuse identifier, so a list has to ask for rows
    // under this same text.
    static inline const QString kIdentifier = QStringLiteral("cell3");

    explicit PVKJLipinTableViewCell(QWidget* parent = nullptr);

    // The nib's action of the detail button: it does nothing (the lists connect their own).
    void xiangBtnAction(QPushButton* sender);

    QLabel* logoImgOutlet() const { return m_logoImgOutlet; }
    QLabel* businessLblOutlet() const { return m_businessLblOutlet; }
    QLabel* timeOutLblOutlet() const { return m_timeOutLblOutlet; }
    QLabel* useTimeLblOutlet() const { return m_useTimeLblOutlet; }
    QLabel* unitLblOutlet() const { return m_unitLblOutlet; }
    QLabel* numLblOutlet() const { return m_numLblOutlet; }
    QLabel* backImgOutlet() const { return m_backImgOutlet; }
    QLabel* cardMsgLblOutlet() const { return m_cardMsgLblOutlet; }
    QLabel* backGroundImage() const { return m_backGroundImage; }
    QLabel* tapyLable() const { return m_tapyLable; }
    QLabel* userEdTimeLblOutlet() const { return m_userEdTimeLblOutlet; }
    QLabel* userEdImgOutlet() const { return m_userEdImgOutlet; }
    QLabel* timeUserMsgLblOutlet() const { return m_timeUserMsgLblOutlet; }
    QWidget* lableView() const { return m_lableView; }
    QPushButton* webBtn() const { return m_webBtn; }
    QPushButton* xiangBtn() const { return m_xiangBtn; }

private:
    // The pointers do not own the widgets. A QPointer turns null when its widget is destroyed, and
    // the accessor above then returns null instead of a dangling address.
    QPointer<QLabel> m_logoImgOutlet;
    QPointer<QLabel> m_businessLblOutlet;
    QPointer<QLabel> m_timeOutLblOutlet;
    QPointer<QLabel> m_useTimeLblOutlet;
    QPointer<QLabel> m_unitLblOutlet;
    QPointer<QLabel> m_numLblOutlet;
    QPointer<QLabel> m_backImgOutlet;
    QPointer<QLabel> m_cardMsgLblOutlet;
    QPointer<QLabel> m_backGroundImage;
    QPointer<QLabel> m_tapyLable;
    QPointer<QLabel> m_userEdTimeLblOutlet;
    QPointer<QLabel> m_userEdImgOutlet;
    QPointer<QLabel> m_timeUserMsgLblOutlet;
    QPointer<QWidget> m_lableView;
    QPointer<QPushButton> m_webBtn;
    QPointer<QPushButton> m_xiangBtn;
};
