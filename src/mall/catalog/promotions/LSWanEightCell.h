#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

#include "ui/StrikeThroughLabel.h"

#include <QAbstractButton>
#include <QLabel>

// The 8 pm flash-sale row (nib and reuse identifier "LSWanEightCell"): one product of the sale
// with its picture, name, pieces left, prices, state badge, a dimming cover while the sale is not
// on and a sold-out picture, and the buy and add-to-cart buttons that the page wires. The sale's
// state comes from the page (kNotBegun, kOn, kOver) with the sale's cart flag, which governs the
// cart button only.
//
// Object names for tests: the outlets by their names ("productImageView", "stateLabel", ...).
class LSWanEightCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSWanEightCell";
    static constexpr char kReuseIdentifier[] = "LSWanEightCell";
    enum State { kNotBegun = 0, kOn = 1, kOver = 2 };

    explicit LSWanEightCell(QWidget* parent = nullptr);
    static LSWanEightCell* loadFromNib();

    void setContentDict(const QVariantMap& record, int state, bool ifAddShoppingCart);
    // A plain property: the fill does not set it.
    QVariantMap contentDict() const { return m_contentDict; }
    void setContentDict(const QVariantMap& record) { m_contentDict = record; }

    void layoutSubviews() override;

    QWidget* reallyContentView() const { return m_reallyContentView; }
    QLabel* productImageView() const { return m_productImageView; }
    QLabel* productDecrLabel() const { return m_productDecrLabel; }
    QLabel* productAmountLabel() const { return m_productAmountLabel; }
    QLabel* productPriceLabel() const { return m_productPriceLabel; }
    StrikeThroughLabel* superMarkPriceLabel() const { return m_superMarkPriceLabel; }
    QLabel* stateImageView() const { return m_stateImageView; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QWidget* notBeginView() const { return m_notBeginView; }
    QLabel* saleOutImageView() const { return m_saleOutImageView; }
    QWidget* cellFooterView() const { return m_cellFooterView; }
    QAbstractButton* buyBtn() const { return m_buyBtn; }
    QAbstractButton* shoppingCarBtn() const { return m_shoppingCarBtn; }
    // The state badge's picture name as last set.
    QString stateImageName() const { return m_stateImageName; }

private:
    QVariantMap m_contentDict;
    QString m_stateImageName;
    QPointer<QWidget> m_reallyContentView;
    QPointer<QLabel> m_productImageView;
    QPointer<QLabel> m_productDecrLabel;
    QPointer<QLabel> m_productAmountLabel;
    QPointer<QLabel> m_productPriceLabel;
    QPointer<StrikeThroughLabel> m_superMarkPriceLabel;
    QPointer<QLabel> m_stateImageView;
    QPointer<QLabel> m_stateLabel;
    QPointer<QWidget> m_notBeginView;
    QPointer<QLabel> m_saleOutImageView;
    QPointer<QWidget> m_cellFooterView;
    QPointer<QAbstractButton> m_buyBtn;
    QPointer<QAbstractButton> m_shoppingCarBtn;
};
