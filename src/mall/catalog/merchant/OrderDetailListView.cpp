/*
 * Sets up a see-through panel whose table fills it completely. The goods list is stored as given
 * and is not passed to the table.
 */
#include "OrderDetailListView.h"

#include "ShopCartView.h"

OrderDetailListView::OrderDetailListView(const QRect& frame, const GoodsModelList& objects, bool canReorder,
                                         QWidget* parent)
    : QWidget(parent)
    , m_objects(objects) {
    Q_UNUSED(canReorder);
    setObjectName(QStringLiteral("orderDetailListView"));
    setGeometry(frame);
    // A QWidget subclass paints its style sheet background only with this attribute. The selector
    // uses the object name, so the table does not inherit the tint.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#orderDetailListView { background: rgba(255, 255, 255, 178); }"));
    m_listTableView = new TableView(this);
    m_listTableView->setObjectName(QStringLiteral("listTableView"));
    m_listTableView->setGeometry(rect());
    m_listTableView->setBounces(false);
    m_listTableView->setShowsVerticalScrollIndicator(false);
    m_listTableView->setShowsHorizontalScrollIndicator(false);
    m_listTableView->setBackgroundColor(Qt::transparent);
}

ShopCartView* OrderDetailListView::shopCartView() const {
    return m_shopCartView;
}
