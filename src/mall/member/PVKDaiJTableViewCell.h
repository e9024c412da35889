/*
 * Declares a voucher row that makes its labels in the constructor and hands them out through
 * getters, so the code that shows a voucher fills them from outside.
 */
#pragma once

#include "CardCell.h"

#include <QPointer>

// A voucher row (nib "PVKDaiJTableViewCell", reuse identifier "cell2"): the card lists register
// it, and no row uses it.
class PVKDaiJTableViewCell final : public CardCell {
    Q_OBJECT
public:
    // The constructor passes this to CardCell as the row's identifier.
    static inline const QString kIdentifier = QStringLiteral("cell2");

    explicit PVKDaiJTableViewCell(QWidget* parent = nullptr);

    QLabel* backGroudImage() const { return m_backGroudImage; }
    QLabel* headImage() const { return m_headImage; }
    QLabel* jinLable() const { return m_jinLable; }
    QLabel* tapyLable() const { return m_tapyLable; }
    QLabel* shangJiaLable() const { return m_shangJiaLable; }
    QLabel* qiDayLable() const { return m_qiDayLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QLabel* youhuiLable() const { return m_youhuiLable; }

private:
    // A QPointer does not own its label and turns null when the label is deleted, so a getter can
    // return null then.
    QPointer<QLabel> m_backGroudImage;
    QPointer<QLabel> m_headImage;
    QPointer<QLabel> m_jinLable;
    QPointer<QLabel> m_tapyLable;
    QPointer<QLabel> m_shangJiaLable;
    QPointer<QLabel> m_qiDayLable;
    QPointer<QLabel> m_timeLable;
    QPointer<QLabel> m_youhuiLable;
};
