#pragma once

#include "GoodsModel.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// The goods of one seller grouped for a page: a life-service merchant's category of goods, or a
// group of the cart (one per merchant, and the mall's own goods). Made by the mapper from
// {"name", "desciption", "categoryId", "productsType", "goods": a list of GoodsModel dictionaries}
// (texts as their "%@" text, "" when missing or null).
class GoodsCategory final {
public:
    static inline const QString kNameKey = QStringLiteral("name");
    static inline const QString kDescKey = QStringLiteral("desciption");
    static inline const QString kIdKey = QStringLiteral("categoryId");
    static inline const QString kProductsTypeKey = QStringLiteral("productsType");
    static inline const QString kGoodsKey = QStringLiteral("goods");

    QString goodsCategoryName;
    QString goodsCategoryDesc;
    QString goodsCategoryId;
    QString productsType;
    GoodsModelList goodsArray;

    // The group's total: goodsSalePrice × orderCount over the selected lines whose orderCount is
    // above 0.
    Money totalPrice() const;
    // The selected lines, in order.
    GoodsModelList selectedGoods() const;

    static std::shared_ptr<GoodsCategory> fromDictionary(const QVariantMap& dictionary);
    static QList<std::shared_ptr<GoodsCategory>> listFromArray(const QVariantList& dictionaries);
};

using GoodsCategoryPtr = std::shared_ptr<GoodsCategory>;
