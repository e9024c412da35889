#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>

class QLabel;
class QPushButton;
class StrikeThroughLabel;

// The price and quantity row of the service product page (nib "CS_shopNumTableViewCell", reuse
// identifier "cell"): at the left the unit price, "/unit" and the struck-through market price in a
// line; at the right minus, the quantity and plus. The page wires the buttons.
//
// Object names for tests: "custBtn", "addBtn", "buyNumLable", "priceLable", "pricNumLable",
// "originalPriceLabel".
class CS_shopNumTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "CS_shopNumTableViewCell";
    static inline const QString kIdentifier = QStringLiteral("cell");

    explicit CS_shopNumTableViewCell(QWidget* parent = nullptr);
    static CS_shopNumTableViewCell* loadFromNib();

    QPushButton* custBtn() const { return m_custBtn; }
    QPushButton* addBtn() const { return m_addBtn; }
    QLabel* buyNumLable() const { return m_buyNumLable; }
    QLabel* priceLable() const { return m_priceLable; }
    QLabel* pricNumLable() const { return m_pricNumLable; }
    StrikeThroughLabel* originalPriceLabel() const { return m_originalPriceLabel; }

    void layoutSubviews() override;

private:
    QPointer<QWidget> m_prices;
    QPointer<QPushButton> m_custBtn;
    QPointer<QPushButton> m_addBtn;
    QPointer<QLabel> m_buyNumLable;
    QPointer<QLabel> m_priceLable;
    QPointer<QLabel> m_pricNumLable;
    QPointer<StrikeThroughLabel> m_originalPriceLabel;
};
