#pragma once

#include <QString>
#include <QVariantMap>

class QLabel;

// What the detail variant of the choice sheet (LSSelectTypeView) reads and writes of the product
// page that opened it: the stored choice `attribute` ("attributes", "productSpecificationsGroupList",
// "SpecificationImg", "productCount"), the page's price, choice and market price labels, and the
// cart line id the page holds ("" when none).
class SelectTypeDetailPage {
public:
    static inline const QString kChooseHint = QStringLiteral("请选择商品规格或分类");

    virtual ~SelectTypeDetailPage() = default;

    virtual QVariantMap attribute() const = 0;
    virtual void setAttribute(const QVariantMap& attribute) = 0;
    virtual QLabel* saleValue() const = 0;
    virtual QLabel* attributeLabel() const = 0;
    virtual QLabel* oldValue() const = 0;
    virtual QString cartId() const = 0;
};
