/*
 * Reads goods lines from dictionaries into plain values. fromDictionary() does the mapping, while
 * shared() and listFromArray() put its result behind shared pointers, so that pages can work on
 * the same line.
 */
#include "GoodsModel.h"

#include "platform/foundation/Values.h"

namespace {
// The selection flag as a cart line holds it: "true" or "yes" (any case), or a number other than
// 0 after it is read as a whole number (so 0.5 and "0.5" are not selected).
bool selectionFlag(const QVariantMap& dictionary, const QString& key) {
    const QVariant value = dictionary.value(key);
    if (value.typeId() == QMetaType::QString) {
        // Trimming and lowering the case lets " YES " count as selected.
        const QString word = value.toString().trimmed().toLower();
        if (word == QLatin1String("true") || word == QLatin1String("yes")) return true;
    }
    // Other strings fall through to here: "1" is selected, while "false" is no number, reads as 0
    // and is not.
    return Values::integer(dictionary, key) != 0;
}
} // namespace

GoodsModel GoodsModel::fromDictionary(const QVariantMap& dictionary) {
    GoodsModel goods;
    goods.goodsID = Values::text(dictionary, kIdKey);
    goods.cartID = Values::text(dictionary, kCartIdKey);
    goods.goodsIcon = Values::text(dictionary, kIconKey);
    goods.goodsName = Values::text(dictionary, kNameKey);
    // Prices arrive in fen, not yuan: 1999 is 19.99 yuan.
    goods.goodsOriginalPrice = Money::fromFen(dictionary, kOriginalPriceKey);
    goods.goodsSalePrice = Money::fromFen(dictionary, kSalePriceKey);
    goods.goodsStock = Values::intValue(dictionary, kStockKey);
    goods.orderCount = Values::intValue(dictionary, kOrderCountKey);
    goods.goodsDesc = Values::text(dictionary, kDescKey);
    goods.goodsUnit = Values::text(dictionary, kUnitKey);
    goods.isSelected = selectionFlag(dictionary, kSelectedKey);
    goods.productCode = Values::text(dictionary, kProductCodeKey);
    goods.productType = Values::text(dictionary, kProductTypeKey);
    goods.specificationsCode = Values::text(dictionary, kSpecificationsCodeKey);
    goods.activitiesId = Values::text(dictionary, kActivitiesIdKey);
    return goods;
}

GoodsModelPtr GoodsModel::shared(const QVariantMap& dictionary) {
    // Each call makes a separate line, even from the same dictionary; to share edits, pass the
    // pointer on instead of mapping again.
    return std::make_shared<GoodsModel>(fromDictionary(dictionary));
}

GoodsModelList GoodsModel::listFromArray(const QVariantList& dictionaries) {
    GoodsModelList list;
    // No element is skipped, so positions in the result match those in the input.
    for (const QVariant& dictionary : dictionaries)
        list.append(shared(dictionary.toMap()));
    return list;
}
