#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

#include "mall/catalog/countdown/CountTimerView.h"
#include "ui/StrikeThroughLabel.h"

#include <QAbstractButton>
#include <QLabel>

// The group-buy row (nib and reuse identifier "LSHaoTuanCell"): one product of a group buy with
// its picture, name, prices, buyers badge, pieces left, state picture and text, the count of the
// activity (set by the page every second, setCountViewWithCount) and the buy and add-to-cart
// buttons, which the page wires. Buying needs a running activity, pieces left and the record's
// "ifAddShoppingCart" "Y"; otherwise both buttons are grey and take no touches.
//
// Object names for tests: the outlets by their names ("goodImage", "salePrinceLabel", ...).
class LSHaoTuanCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSHaoTuanCell";
    static constexpr char kReuseIdentifier[] = "LSHaoTuanCell";

    explicit LSHaoTuanCell(QWidget* parent = nullptr);
    static LSHaoTuanCell* loadFromNib();

    QVariantMap contentDict() const { return m_contentDict; }
    void setContentDict(const QVariantMap& record);
    void setCountViewWithCount(qint64 seconds);

    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;

    QWidget* reallyContentView() const { return m_reallyContentView; }
    QLabel* goodImage() const { return m_goodImage; }
    QLabel* goodDescLabel() const { return m_goodDescLabel; }
    QLabel* salePrinceLabel() const { return m_salePrinceLabel; }
    StrikeThroughLabel* superMarketPriceLabel() const { return m_superMarketPriceLabel; }
    QLabel* logoImageView() const { return m_logoImageView; }
    QLabel* logoLabel() const { return m_logoLabel; }
    QLabel* leftAmountLabel() const { return m_leftAmountLabel; }
    QWidget* backGroundViewForCountView() const { return m_backGroundViewForCountView; }
    CountTimerView* cellCountView() const { return m_cellCountView; }
    QLabel* notificationForCountLabel() const { return m_notificationForCountLabel; }
    QLabel* saleOutImageView() const { return m_saleOutImageView; }
    QAbstractButton* buyBtn() const { return m_buyBtn; }
    QAbstractButton* shoppingCarBtn() const { return m_shoppingCarBtn; }
    // The state picture's name as last set (the pages' tests read it).
    QString saleOutImageName() const { return m_saleOutImageName; }

private:
    QVariantMap m_contentDict;
    QString m_saleOutImageName;
    QPointer<QWidget> m_reallyContentView;
    QPointer<QLabel> m_goodImage;
    QPointer<QLabel> m_goodDescLabel;
    QPointer<QLabel> m_salePrinceLabel;
    QPointer<StrikeThroughLabel> m_superMarketPriceLabel;
    QPointer<QLabel> m_logoImageView;
    QPointer<QLabel> m_logoLabel;
    QPointer<QLabel> m_leftAmountLabel;
    QPointer<QWidget> m_backGroundViewForCountView;
    QPointer<CountTimerView> m_cellCountView;
    QPointer<QLabel> m_notificationForCountLabel;
    QPointer<QLabel> m_saleOutImageView;
    QPointer<QAbstractButton> m_buyBtn;
    QPointer<QAbstractButton> m_shoppingCarBtn;
};
