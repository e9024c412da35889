#pragma once

#include "mall/order/GoodsModel.h"
#include "shell/LSBaseViewController.h"

#include <QString>
#include <functional>

// A life-service merchant's service product with its basket bar (the scene
// "CS_productDetViewController" of "CommunityService"; pages below the catalogue set its inputs as
// properties). Its product and basket are not built yet: the page keeps what its opener set, shows
// the product's name as its title and tells the resident that it is not there yet
// ("notBuiltLabel").
class CS_productDetViewController final : public LSBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString pidStr READ pidStr WRITE setPidStr)
    Q_PROPERTY(QString pNameStr READ pNameStr WRITE setPNameStr)
    Q_PROPERTY(QString mNameStr READ mNameStr WRITE setMNameStr)
    Q_PROPERTY(GoodsModelPtr goods READ goods WRITE setGoods)
    Q_PROPERTY(GoodsModelList orderArray READ orderArray WRITE setOrderArray)
    Q_PROPERTY(QString merchID READ merchID WRITE setMerchID)
    Q_PROPERTY(QString fromStr READ fromStr WRITE setFromStr)
    Q_PROPERTY(double totalPrice READ totalPrice WRITE setTotalPrice)
    Q_PROPERTY(int totalOrders READ totalOrders WRITE setTotalOrders)
    Q_PROPERTY(QString storeStatus READ storeStatus WRITE setStoreStatus)
public:
    static inline const QString kScene = QStringLiteral("CS_productDetViewController");

    explicit CS_productDetViewController(QObject* parent = nullptr);

    QString pidStr() const { return m_pidStr; }
    void setPidStr(const QString& pidStr) { m_pidStr = pidStr; }
    QString pNameStr() const { return m_pNameStr; }
    void setPNameStr(const QString& pNameStr);
    QString mNameStr() const { return m_mNameStr; }
    void setMNameStr(const QString& mNameStr) { m_mNameStr = mNameStr; }
    GoodsModelPtr goods() const { return m_goods; }
    void setGoods(const GoodsModelPtr& goods) { m_goods = goods; }
    // The basket's chosen lines.
    GoodsModelList orderArray() const { return m_orderArray; }
    void setOrderArray(const GoodsModelList& orderArray) { m_orderArray = orderArray; }
    QString merchID() const { return m_merchID; }
    void setMerchID(const QString& merchID) { m_merchID = merchID; }
    // "orderMess" when opened from a service order.
    QString fromStr() const { return m_fromStr; }
    void setFromStr(const QString& fromStr) { m_fromStr = fromStr; }
    // The basket total in fen and its quantity.
    double totalPrice() const { return m_totalPrice; }
    void setTotalPrice(double totalPrice) { m_totalPrice = totalPrice; }
    int totalOrders() const { return m_totalOrders; }
    void setTotalOrders(int totalOrders) { m_totalOrders = totalOrders; }
    // The merchant's status: "CLOSURE" (closed for refitting) refuses buying.
    QString storeStatus() const { return m_storeStatus; }
    void setStoreStatus(const QString& storeStatus) { m_storeStatus = storeStatus; }
    // Hands the basket's count and total (fen) back to the merchant page.
    using ReturnTotals = std::function<void(qint64 totalOrders, double totalPrice)>;
    ReturnTotals returnTotalOrdersAndTotalPrice() const { return m_returnTotals; }
    void setReturnTotalOrdersAndTotalPrice(ReturnTotals block) { m_returnTotals = std::move(block); }

protected:
    void viewDidLoad() override;

private:
    QString m_pidStr;
    QString m_pNameStr;
    QString m_mNameStr;
    GoodsModelPtr m_goods;
    GoodsModelList m_orderArray;
    QString m_merchID;
    QString m_fromStr;
    double m_totalPrice = 0;
    int m_totalOrders = 0;
    QString m_storeStatus;
    ReturnTotals m_returnTotals;
};
