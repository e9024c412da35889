#pragma once

#include "shell/LSBaseViewController.h"

#include <QVariantList>

// "确认订单": turns e-business goods into a product order. So far it keeps the lines and the
// subtotal its opener hands over (the cart's selected lines, a buy-now line) and tells the
// resident that the page is not there yet ("notBuiltLabel").
class LSCurrentBuyViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("确认订单");

    explicit LSCurrentBuyViewController(QObject* parent = nullptr);

    // The goods lines (checkout line dictionaries), in order.
    QVariantList products() const { return m_products; }
    void setProducts(const QVariantList& products) { m_products = products; }
    // The goods subtotal in fen, as the opener computed it.
    double orderPrice() const { return m_orderPrice; }
    void setOrderPrice(double orderPrice) { m_orderPrice = orderPrice; }
    // The lines are selected cart lines.
    bool isFromShopCar() const { return m_isFromShopCar; }
    void setIsFromShopCar(bool isFromShopCar) { m_isFromShopCar = isFromShopCar; }
    // A direct purchase of the lines.
    bool isZxLimit() const { return m_isZxLimit; }
    void setIsZxLimit(bool isZxLimit) { m_isZxLimit = isZxLimit; }

protected:
    void viewDidLoad() override;

private:
    QVariantList m_products;
    double m_orderPrice = 0;
    bool m_isFromShopCar = false;
    bool m_isZxLimit = false;
};
