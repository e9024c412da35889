#pragma once

#include "mall/order/GoodsModel.h"
#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class DetailListCell;

// Told of the plus and minus of a chosen-goods row; both are optional.
class DetailListCellDelegate {
public:
    virtual ~DetailListCellDelegate() = default;
    virtual void orderDetailCellPlusButtonClicked(DetailListCell* cell) { Q_UNUSED(cell); }
    virtual void orderDetailCellMinusButtonClicked(DetailListCell* cell) { Q_UNUSED(cell); }
};

// A row of the basket bar's chosen-goods list (nib "DetailListCell"): the goods' name, unit price
// "¥ %0.2f", count, and plus and minus that change the count and the stock by one (no lower bound)
// before telling the delegate. No list shows these rows yet.
//
// Object names for tests: the outlets by their names, the minus button "minusButton".
class DetailListCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "DetailListCell";

    explicit DetailListCell(QWidget* parent = nullptr);

    GoodsModelPtr goods() const { return m_goods; }
    void setGoods(const GoodsModelPtr& goods);
    qint32 orderCount() const { return m_orderCount; }
    DetailListCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(DetailListCellDelegate* delegate) { m_delegate = delegate; }

    void addButtonClicked();
    void subButtonClicked();

    QLabel* orderNameLabel() const { return m_orderNameLabel; }
    QLabel* orderPriceLabel() const { return m_orderPriceLabel; }
    QLabel* orderCountLabel() const { return m_orderCountLabel; }
    QPushButton* plusButton() const { return m_plusButton; }
    QPushButton* minusButton() const { return m_minusButton; }

private:
    void step(int by);

    QPointer<QLabel> m_orderNameLabel;
    QPointer<QLabel> m_orderPriceLabel;
    QPointer<QLabel> m_orderCountLabel;
    QPointer<QPushButton> m_plusButton;
    QPointer<QPushButton> m_minusButton;
    qint32 m_orderCount = 0;
    GoodsModelPtr m_goods;
    InterfacePointer<DetailListCellDelegate> m_delegate;
};
