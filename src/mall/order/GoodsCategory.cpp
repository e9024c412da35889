/*
 * Maps dictionaries to groups of goods lines and works out what is selected in a group. Nothing is
 * cached: the lines are shared pointers, so a count or selection changed elsewhere shows in the
 * next call.
 */
#include "GoodsCategory.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"

GoodsCategoryPtr GoodsCategory::fromDictionary(const QVariantMap& dictionary) {
    auto category = std::make_shared<GoodsCategory>();
    category->goodsCategoryName = Foundation::textOf(dictionary.value(kNameKey));
    category->goodsCategoryDesc = Foundation::textOf(dictionary.value(kDescKey));
    category->goodsCategoryId = Foundation::textOf(dictionary.value(kIdKey));
    category->productsType = Foundation::textOf(dictionary.value(kProductsTypeKey));
    category->goodsArray = GoodsModel::listFromArray(Values::list(dictionary, kGoodsKey));
    return category;
}

QList<GoodsCategoryPtr> GoodsCategory::listFromArray(const QVariantList& dictionaries) {
    QList<GoodsCategoryPtr> list;
    for (const QVariant& dictionary : dictionaries)
        list.append(fromDictionary(dictionary.toMap()));
    return list;
}

Money GoodsCategory::totalPrice() const {
    // Two selected units at 250 fen add 500 fen; a selected line with a count of 0 adds nothing.
    Money total;
    for (const GoodsModelPtr& goods : goodsArray)
        if (goods->isSelected && goods->orderCount > 0) total += goods->goodsSalePrice * goods->orderCount;
    return total;
}

// The count is not tested here, so a selected line with a count of 0 is returned although
// totalPrice() skips it.
GoodsModelList GoodsCategory::selectedGoods() const {
    GoodsModelList selected;
    for (const GoodsModelPtr& goods : goodsArray)
        if (goods->isSelected) selected.append(goods);
    return selected;
}
