#include "RecommendPrices.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace {
QString yuanText(double fen) {
    return QStringLiteral("￥") + QString::number(fen / 100, 'f', 2);
}
} // namespace

RecommendPrices RecommendPrices::of(const QVariantMap& record, bool addSellingPrice) {
    const QVariant productPrice = record.value(QStringLiteral("productPrice"));
    const bool shown = (!Foundation::isNil(productPrice) && Numbers::saturatedInteger(productPrice) != 0) ||
                       record.contains(QStringLiteral("activitiesProductPrice"));
    const QVariant market = record.value(QStringLiteral("marketPrice"));
    if (!shown) {
        if (market.isValid())
            return {QStringLiteral("--"),
                    QStringLiteral("超市价:") + yuanText(Values::decimal(record, "marketPrice")), true};
        return {QStringLiteral("--"), QStringLiteral("--"), false};
    }
    double price = Values::decimal(record, "productPrice");
    double marketPrice = Values::decimal(record, "marketPrice");
    if (addSellingPrice &&
        Foundation::textOf(record.value(QStringLiteral("isSingle"))) == QLatin1String("Y")) {
        price += Values::decimal(record, "sellingPrice");
        marketPrice += Values::decimal(record, "sellingPrice");
    }
    // Only an activity id given as an empty text keeps the selling price; a missing one does not.
    const QVariant activitiesId = record.value(QStringLiteral("activitiesId"));
    const bool noActivity = activitiesId.isValid() && Foundation::describe(activitiesId).isEmpty();
    if (!noActivity && Values::decimal(record, "activitiesPrice") > 0)
        price = Values::decimal(record, "activitiesPrice");
    return {yuanText(price), QStringLiteral("超市价:") + yuanText(marketPrice), true};
}
