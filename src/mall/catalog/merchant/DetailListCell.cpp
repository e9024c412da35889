/*
 * Fills one goods row and keeps its count in step with the goods behind it. setGoods copies name,
 * price and count into the labels; a tap on either button runs step, which rewrites the count
 * label and the goods, and then calls the delegate with the row. The delegate therefore reads
 * values that already include the tap.
 */
#include "DetailListCell.h"

#include "mall/member/MallPageSupport.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"

DetailListCell::DetailListCell(QWidget* parent)
    : TableViewCell(parent) {
    QWidget* content = contentView();
    m_orderNameLabel = MallPageSupport::part<QLabel>(content, "orderNameLabel");
    m_orderNameLabel->setGeometry(10, 0, 150, 50);
    m_orderPriceLabel = MallPageSupport::part<QLabel>(content, "orderPriceLabel");
    m_orderPriceLabel->setGeometry(160, 0, 80, 50);
    m_minusButton = MallPageSupport::part<QPushButton>(content, "minusButton");
    m_minusButton->setGeometry(250, 12, 26, 26);
    m_minusButton->setIcon(QIcon(Image::named(QStringLiteral("sub"))));
    m_orderCountLabel = MallPageSupport::part<QLabel>(content, "orderCountLabel");
    m_orderCountLabel->setGeometry(276, 0, 30, 50);
    m_orderCountLabel->setAlignment(Qt::AlignCenter);
    m_plusButton = MallPageSupport::part<QPushButton>(content, "plusButton");
    m_plusButton->setGeometry(306, 12, 26, 26);
    m_plusButton->setIcon(QIcon(Image::named(QStringLiteral("add"))));
    for (QLabel* label : {m_orderNameLabel.data(), m_orderPriceLabel.data(), m_orderCountLabel.data()})
        label->setFont(Font::systemFontOfSize(14));
    for (QPushButton* button : {m_minusButton.data(), m_plusButton.data()}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        ActivationGuard::countEveryTap(button); // one more or one less a tap, however quick
    }
    connect(m_plusButton, &QPushButton::clicked, this, &DetailListCell::addButtonClicked);
    connect(m_minusButton, &QPushButton::clicked, this, &DetailListCell::subButtonClicked);
}

void DetailListCell::setGoods(const GoodsModelPtr& goods) {
    m_goods = goods;
    // Null detaches the row: the labels keep their last text, and later taps move the shown count
    // without touching any goods.
    if (!goods) return;
    m_orderCount = goods->orderCount;
    m_orderNameLabel->setText(goods->goodsName);
    m_orderPriceLabel->setText(QStringLiteral("¥ ") + goods->goodsSalePrice.yuanText());
    m_orderCountLabel->setText(QString::number(goods->orderCount));
    m_plusButton->setEnabled(goods->goodsStock != 0);
}

void DetailListCell::step(int by) {
    // The label's text is the starting value, not m_orderCount: with "3" shown, a minus gives 2
    // for both the field and the label.
    m_orderCount = qint32(Numbers::saturatedInteger(m_orderCountLabel->text()) + by);
    m_orderCountLabel->setText(QString::number(m_orderCount));
    // Count and stock move in opposite directions, so their sum stays the same: 3 chosen with 7 in
    // stock become 4 and 6 after a plus.
    if (m_goods) {
        m_goods->orderCount += by;
        m_goods->goodsStock -= by;
    }
}

void DetailListCell::addButtonClicked() {
    step(1);
    // Called after step, so goods() and orderCount() are already up to date; a row without a
    // delegate still counts.
    if (DetailListCellDelegate* delegate = m_delegate.get()) delegate->orderDetailCellPlusButtonClicked(this);
}

void DetailListCell::subButtonClicked() {
    step(-1);
    if (DetailListCellDelegate* delegate = m_delegate.get())
        delegate->orderDetailCellMinusButtonClicked(this);
}
