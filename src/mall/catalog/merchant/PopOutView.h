#pragma once

#include <QPointer>
#include <QWidget>

class ShopCartView;

// The dimming view behind the basket bar (black at 0.6, drawn at the alpha its owner gives it).
// The bar keeps it fully transparent and it lets every touch through to the page below; nothing
// opens the pop-up it would dim.
class PopOutView final : public QWidget {
    Q_OBJECT
public:
    explicit PopOutView(const QRect& frame, QWidget* parent = nullptr);

    ShopCartView* shopCartView() const;
    void setShopCartView(ShopCartView* view);
    // 0 (transparent) to 1.
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<ShopCartView> m_shopCartView;
    qreal m_alpha = 1;
};
