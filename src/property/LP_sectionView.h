#pragma once

#include "platform/foundation/Money.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;

// What a fee list hears from its section headers.
class sectionViewDelegate {
public:
    virtual ~sectionViewDelegate() = default;
    // The full-row button of a section whose title has details; its tag is the section's number.
    virtual void touchSectionWithTag(QAbstractButton* sender) = 0;
    // The choice button of a section.
    virtual void isSelectedSectionAction(int tag) = 0;
};

// The header of one section of a fee list, 50 points high: the title at the left, the amount as
// yuan with two decimals and "元" ("12.50元") at the right and an arrow at the right edge; in the choice
// layout a choice button at the left; on a paid section the corner tag "已缴". The sections that have details
// are the keys of "LP_payDetailTest.plist" in Documents (read, never written): only their titles show the
// arrow's picture and pass a tap on the row on to the delegate. The header's tag is the section's number.
//
// Object names for tests: "titleLable", "moneyLable", "jianTouIm", "chooseBtn", "rowButton",
// "paidTag".
class LP_sectionView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static inline const QString kDetailsFile = QStringLiteral("LP_payDetailTest.plist");

    LP_sectionView(const QString& title, Money money, bool choose, qint32 type, int paymentStatus, int tag,
                   QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    sectionViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the host outlives its headers.
    void setDelegate(sectionViewDelegate* delegate) { m_delegate = delegate; }

    // The choice button's picture: "LP_Payment_xuanzhong" when chosen, "LP_Payment_weixuan" when
    // not (a header without the choice layout has no button and ignores it).
    void isChooseSection(bool chosen);
    // Turns the title and amount black (the flag is not read).
    void disPlayNow(bool now);
    void touchSend(QAbstractButton* sender);
    void isSelectedAction(QAbstractButton* sender);

    QLabel* titleLable() const { return m_titleLable; }
    QLabel* moneyLable() const { return m_moneyLable; }
    QLabel* jianTouIm() const { return m_jianTouIm; }
    QPushButton* chooseBtn() const { return m_chooseBtn; }
    // The name of the arrow's picture ("" while it has none).
    QString arrowImageName() const { return m_arrowImageName; }
    // The name of the choice button's picture ("" until isChooseSection).
    QString chooseImageName() const { return m_chooseImageName; }

private:
    void loadUIWithType(qint32 type, bool choose, int paymentStatus);
    void setArrow(const QString& imageName);

    int m_tag;
    sectionViewDelegate* m_delegate = nullptr;
    QPointer<QLabel> m_titleLable;
    QPointer<QLabel> m_moneyLable;
    QPointer<QLabel> m_jianTouIm;
    QPointer<QPushButton> m_chooseBtn;
    QString m_arrowImageName;
    QString m_chooseImageName;
};
