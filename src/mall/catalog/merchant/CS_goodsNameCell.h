#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>

class QLabel;

// The name row of the service product page (nib "CS_goodsNameCell", reuse identifier "cell1"): the
// product's name at the left and its sales at the right.
//
// Object names for tests: "goodsNameLabel", "salesNumLabel".
class CS_goodsNameCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "CS_goodsNameCell";
    static inline const QString kIdentifier = QStringLiteral("cell1");

    explicit CS_goodsNameCell(QWidget* parent = nullptr);
    static CS_goodsNameCell* loadFromNib();

    QLabel* goodsNameLabel() const { return m_goodsNameLabel; }
    QLabel* salesNumLabel() const { return m_salesNumLabel; }

    void layoutSubviews() override;

private:
    QPointer<QLabel> m_goodsNameLabel;
    QPointer<QLabel> m_salesNumLabel;
};
