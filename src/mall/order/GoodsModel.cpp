#include "GoodsModel.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

namespace {
QString fieldText(const QVariantMap& dictionary, const QString& key) {
    return Foundation::textOf(dictionary.value(key));
}

qint32 int32(const QVariantMap& dictionary, const QString& key) {
    return Numbers::clampToInt(Numbers::saturatedInteger(dictionary.value(key)));
}

bool boolean(const QVariantMap& dictionary, const QString& key) {
    const QVariant value = dictionary.value(key);
    if (value.typeId() == QMetaType::QString) {
        const QString word = value.toString().trimmed().toLower();
        if (word == QLatin1String("true") || word == QLatin1String("yes")) return true;
    }
    return Numbers::saturatedInteger(value) != 0;
}
} // namespace

GoodsModel GoodsModel::fromDictionary(const QVariantMap& dictionary) {
    GoodsModel goods;
    goods.goodsID = fieldText(dictionary, kIdKey);
    goods.cartID = fieldText(dictionary, kCartIdKey);
    goods.goodsIcon = fieldText(dictionary, kIconKey);
    goods.goodsName = fieldText(dictionary, kNameKey);
    goods.goodsOriginalPrice = Numbers::realValue(dictionary.value(kOriginalPriceKey));
    goods.goodsSalePrice = Numbers::realValue(dictionary.value(kSalePriceKey));
    goods.goodsStock = int32(dictionary, kStockKey);
    goods.orderCount = int32(dictionary, kOrderCountKey);
    goods.goodsDesc = fieldText(dictionary, kDescKey);
    goods.goodsUnit = fieldText(dictionary, kUnitKey);
    goods.isSelected = boolean(dictionary, kSelectedKey);
    goods.productCode = fieldText(dictionary, kProductCodeKey);
    goods.productType = fieldText(dictionary, kProductTypeKey);
    goods.specificationsCode = fieldText(dictionary, kSpecificationsCodeKey);
    goods.activitiesId = fieldText(dictionary, kActivitiesIdKey);
    return goods;
}

GoodsModelPtr GoodsModel::shared(const QVariantMap& dictionary) {
    return std::make_shared<GoodsModel>(fromDictionary(dictionary));
}

GoodsModelList GoodsModel::listFromArray(const QVariantList& dictionaries) {
    GoodsModelList list;
    for (const QVariant& dictionary : dictionaries)
        list.append(shared(dictionary.toMap()));
    return list;
}
