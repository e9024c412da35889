/*
 * Paints a black layer whose strength follows one alpha value, which also decides whether the view
 * takes mouse input.
 */
#include "PopOutView.h"

#include "ShopCartView.h"

#include <QPainter>

PopOutView::PopOutView(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("popOutView"));
    setGeometry(frame);
}

ShopCartView* PopOutView::shopCartView() const {
    return m_shopCartView;
}

void PopOutView::setShopCartView(ShopCartView* view) {
    m_shopCartView = view;
}

void PopOutView::setAlpha(qreal alpha) {
    // Values outside the range are clamped, so 1.4 is stored as 1.
    m_alpha = qBound(0.0, alpha, 1.0);
    // Transparent, it is as good as absent: touches pass through to the page.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_alpha <= 0);
    update();
}

void PopOutView::paintEvent(QPaintEvent*) {
    if (m_alpha <= 0) return;
    QPainter painter(this);
    // The two factors multiply: an alpha of 0.5 gives black at 0.3.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.6f * float(m_alpha)));
}
