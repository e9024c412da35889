/*
 * Lays out a white card with an order's code and a delete button, and takes a confirmed deletion
 * to the server. setTitleMessDic keeps the whole order, because the delete call later reads its id
 * from that copy. A tap passes through the confirmation to alertViewClickedButtonAtIndex, which
 * posts the call and hands m_changeResult, if set, the row's tag.
 */
#include "Mall_orderTitleCell.h"

#include "NSStringStatus.h"
#include "OrderRowSupport.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

Mall_orderTitleCell::Mall_orderTitleCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(kRowGap);
    const int w = Screen::width();
    whiteCard(contentView(), QRect(0, 10, w, 35));
    QLabel* caption = label(contentView(), "orderNumCaption", 13, kDarkText);
    caption->setText(QStringLiteral("订单号:"));
    caption->setGeometry(15, 10, 50, 35);
    m_orderNumLable = label(contentView(), "orderNumLable", 13, kDarkText);
    // The code starts at 65 and is w - 140 wide, so it ends at w - 75, 10 points short of the
    // button at w - 65.
    m_orderNumLable->setGeometry(65, 10, w - 140, 35);
    m_deleteOrderBtn = button(contentView(), "deleteOrderBtn");
    m_deleteOrderBtn->setText(QStringLiteral("删除"));
    m_deleteOrderBtn->setGeometry(w - 65, 15, 50, 25);
    outline(m_deleteOrderBtn);
    connect(m_deleteOrderBtn, &QPushButton::clicked, this, &Mall_orderTitleCell::deleteOrderAction);
}

void Mall_orderTitleCell::setTitleMessDic(const QVariantMap& order) {
    using namespace OrderRowSupport;
    m_order = order;
    m_orderNumLable->setText(Values::textOrEmpty(order, "orderCode"));
    const qint64 status = NSStringStatus::statusValue(order.value(QStringLiteral("status")));
    m_deleteOrderBtn->setVisible(status == -1 || status == 12 || status == 13);
}

void Mall_orderTitleCell::deleteOrderAction() {
    using namespace OrderRowSupport;
    // The cell may be destroyed while the question is still open, so the answer goes through a
    // guarded pointer and is dropped if the cell is gone.
    const QPointer<Mall_orderTitleCell> self(this);
    confirm(m_presentViewController, QStringLiteral("确认删除此订单?"), QStringLiteral("删除"), [self] {
        if (self) self->alertViewClickedButtonAtIndex(1);
    });
}

void Mall_orderTitleCell::alertViewClickedButtonAtIndex(int index) {
    using namespace OrderRowSupport;
    if (index != 1) return;
    postOrderCall(QStringLiteral("ci/order/standard/delete"), Values::textOrEmpty(m_order, "id"), QString(),
                  m_presentViewController, this, [this] {
                      if (m_changeResult) m_changeResult({{QStringLiteral("index"), m_tag}});
                  });
}
