#pragma once

#include "NLMainTableViewController.h"

#include <QString>
#include <QVariant>

// The product page: made directly (or as the scene "LSShopViewController" of "MainStoryboard" by
// pages below the catalogue, which set its product, activity and SKU as properties), given the
// product to load, then pushed. Its product, its purchase states and its "guess you like" grid
// are not built yet: the page keeps what its opener set and tells the resident that it is not
// there yet ("notBuiltLabel").
class LSShopViewController final : public NLMainTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant productId READ productId WRITE setProductId)
    Q_PROPERTY(QVariant activitiesId READ activitiesId WRITE setActivitiesId)
    Q_PROPERTY(QVariant skuCode READ skuCode WRITE setSkuCode)
public:
    static inline const QString kScene = QStringLiteral("LSShopViewController");

    // Shop types: a normal product, the 8 pm sale, group buy.
    static constexpr int kNormalProduct = 0;
    static constexpr int kEightPm = 1;
    static constexpr int kGroupBuy = 2;

    explicit LSShopViewController(QObject* parent = nullptr);

    int shopType() const { return m_shopType; }
    void setShopType(int shopType) { m_shopType = shopType; }
    // The product, activity and SKU to load, as they came (texts or numbers).
    QVariant productId() const { return m_productId; }
    void setProductId(const QVariant& productId) { m_productId = productId; }
    QVariant activitiesId() const { return m_activitiesId; }
    void setActivitiesId(const QVariant& activitiesId) { m_activitiesId = activitiesId; }
    QVariant skuCode() const { return m_skuCode; }
    void setSkuCode(const QVariant& skuCode) { m_skuCode = skuCode; }
    QString productTypeCode() const { return m_productTypeCode; }
    void setProductTypeCode(const QString& code) { m_productTypeCode = code; }
    // Kept, not read.
    bool isSports() const { return m_isSports; }
    void setIsSports(bool isSports) { m_isSports = isSports; }
    // Told the cart lines added during the visit when the page is left.
    ReflushMallDataBlock reflushMallDataBlock() const { return m_reflushMallDataBlock; }
    void setReflushMallDataBlock(ReflushMallDataBlock block) { m_reflushMallDataBlock = std::move(block); }

protected:
    void viewDidLoad() override;

private:
    int m_shopType = kNormalProduct;
    QVariant m_productId;
    QVariant m_activitiesId;
    QVariant m_skuCode;
    QString m_productTypeCode;
    bool m_isSports = false;
    ReflushMallDataBlock m_reflushMallDataBlock;
};
