#pragma once

#include "GoodsModel.h"
#include "shell/PVBaseViewController.h"

#include <QVariantMap>

// "确定订单": turns a basket of one life-service merchant's standard services into a service
// order. So far it keeps the goods lines, the merchant ({"storeId", "storeName"}) and the total its
// opener hands over and tells the resident that the page is not there yet ("notBuiltLabel").
class newSubmitOrderViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("确定订单");

    explicit newSubmitOrderViewController(QObject* parent = nullptr);

    GoodsModelList orderArray() const { return m_orderArray; }
    void setOrderArray(const GoodsModelList& orderArray) { m_orderArray = orderArray; }
    QVariantMap storeDic() const { return m_storeDic; }
    void setStoreDic(const QVariantMap& storeDic) { m_storeDic = storeDic; }
    // The order total in fen, as the opener computed it.
    double orderPrice() const { return m_orderPrice; }
    void setOrderPrice(double orderPrice) { m_orderPrice = orderPrice; }

protected:
    void viewDidLoad() override;

private:
    GoodsModelList m_orderArray;
    QVariantMap m_storeDic;
    double m_orderPrice = 0;
};
