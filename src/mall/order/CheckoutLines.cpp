/*
 * Holds a checkout's goods lines, brings them up to date and turns them into request data.
 * mergesIn() sorts server records into product and promotion merges, merge() writes one of them
 * into the lines it matches, and submitted() builds the request from the lines as they then stand.
 * The static checks work on lines handed to them instead: they add up units and recognise an order
 * made of the same products.
 */
#include "CheckoutLines.h"

#include "OrderFields.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

#include <QStringList>

namespace {
const QString kSkuCode = QStringLiteral("skuCode");
const QString kSpecificationsCode = QStringLiteral("productSpecificationsCode");

// A line's value for the order as the opener stored it (a number stays a number); "" when the
// line has none, so that no null reaches the server.
QVariant lineValue(const QVariantMap& line, const QString& key) {
    const QVariant value = line.value(key);
    return Foundation::isNil(value) ? QVariant(QString()) : value;
}
} // namespace

qint64 CheckoutLines::orderedUnits(const QVariantList& lines) {
    qint64 units = 0;
    // Both the reading and the adding saturate, so an oversized quantity stops at the limit
    // instead of wrapping round to a negative total.
    for (const QVariant& line : lines)
        units = Numbers::saturatedAdd(
            units, Numbers::saturatedInteger(line.toMap().value(OrderFields::kProductQuantity)));
    return units;
}

bool CheckoutLines::isOrderOf(const QVariantMap& order, const QVariantList& lines) {
    // The unit totals must agree as well as the products, since the lists compared below carry no
    // quantities: one unit of product 7 and three units of it would look the same there.
    if (Values::integer(order, "sumNumber") != orderedUnits(lines)) return false;
    QStringList ordered;
    for (const QVariant& item : Values::list(order, OrderFields::kProductItems))
        ordered << Values::textOrEmpty(item.toMap(), "productId");
    QStringList chosen;
    for (const QVariant& line : lines)
        chosen << Values::textOrEmpty(line.toMap(), "productId");
    // Sorting makes the order of the items irrelevant but keeps repeats: products 7, 9, 7 match 7,
    // 7, 9 but not 7, 9, so a product bought in two specifications has to appear twice on both
    // sides.
    ordered.sort();
    chosen.sort();
    // Without lines nothing matches, not even an order with no units and no items.
    return !chosen.isEmpty() && ordered == chosen;
}

QVariantList CheckoutLines::submitted() const {
    QVariantList sent;
    for (const QVariant& value : m_lines) {
        const QVariantMap line = value.toMap();
        // The line's "productQuantity" goes out under the shorter key "quantity"; the other keys
        // keep their names.
        sent << QVariantMap{{QStringLiteral("productId"), lineValue(line, OrderFields::kProductId)},
                            {QStringLiteral("activitiesId"), lineValue(line, QStringLiteral("activitiesId"))},
                            {kSpecificationsCode, lineValue(line, kSpecificationsCode)},
                            {QStringLiteral("quantity"), lineValue(line, OrderFields::kProductQuantity)}};
    }
    return sent;
}

QList<CheckoutLines::Merge> CheckoutLines::mergesIn(const QVariant& records) {
    QList<Merge> merges;
    if (records.typeId() != QMetaType::QVariantList) return merges;
    for (const QVariant& value : records.toList()) {
        const QVariantMap record = value.toMap();
        const QVariantMap activity = record.value(QStringLiteral("activities")).toMap();
        // An empty "activities" map counts as none, so the record itself is merged as a product.
        merges.append(activity.isEmpty() ? Merge{record, false} : Merge{activity, true});
    }
    return merges;
}

void CheckoutLines::merge(const QVariantMap& record, bool activity) {
    // A key the record lacks leaves the line's key as it was.
    const auto copy = [&record](QVariantMap& line, const QString& to, const QString& from) {
        if (record.contains(from)) line.insert(to, record.value(from));
    };
    const auto has = [&record](const char* key) { return record.contains(QLatin1String(key)); };
    for (QVariant& value : m_lines) {
        QVariantMap line = value.toMap();
        // Product and specification must both agree, so two specifications of one product are
        // updated separately. There is no stop at the first match: a record reaches each line that
        // fits it.
        if (Foundation::describe(line.value(OrderFields::kProductId)) !=
                Foundation::describe(record.value(OrderFields::kProductId)) ||
            Foundation::describe(line.value(kSpecificationsCode)) != Foundation::describe(record.value(kSkuCode)))
            continue;
        if (activity) {
            copy(line, QStringLiteral("productPrice"), QStringLiteral("activitiesPrice"));
            // A promotion with a status other than "has_begun" takes the line down; a record
            // without a status leaves the line's own.
            if (has("activitiesStatus") &&
                Foundation::describe(record.value(QStringLiteral("activitiesStatus"))) != QLatin1String("has_begun"))
                line.insert(QStringLiteral("productStatus"), QStringLiteral("down"));
            copy(line, kSpecificationsCode, kSkuCode);
            copy(line, QStringLiteral("productSpecificationsGroupName"), QStringLiteral("groupName"));
            // A preferential number of -1 means no limit, and the stock is then what the promotion
            // has left: 100 in all with 30 bought gives "70". Otherwise the record's own "stock"
            // is taken.
            const bool unlimited =
                Foundation::describe(record.value(QStringLiteral("activitiesPreferentialNumber"))) ==
                QLatin1String("-1");
            if (unlimited && has("activitiesAllNumber") && has("activitiesBuyNumber"))
                line.insert(QStringLiteral("stock"), QString::number(Numbers::saturatedSubtract(
                                                         Values::integer(record, "activitiesAllNumber"),
                                                         Values::integer(record, "activitiesBuyNumber"))));
            else if (!unlimited)
                copy(line, QStringLiteral("stock"), QStringLiteral("stock"));
            // The -1 is passed on as it is, because subtracting from it would lose its meaning. A
            // real limit becomes what is left to the resident: 5 allowed with 2 recorded gives 3.
            // If either number is missing, the line keeps its earlier limit.
            if (Values::integer(record, "activitiesPreferentialNumber") == -1)
                line.insert(QStringLiteral("limitCount"), QStringLiteral("-1"));
            else if (has("activitiesPreferentialNumber") && has("activitiesRecordUserNum"))
                line.insert(QStringLiteral("limitCount"),
                            Numbers::saturatedSubtract(Values::integer(record, "activitiesPreferentialNumber"),
                                                       Values::integer(record, "activitiesRecordUserNum")));
            if (has("activitiesType")) {
                const QString type = Foundation::describe(record.value(QStringLiteral("activitiesType")));
                line.insert(QStringLiteral("activitiesType"), record.value(QStringLiteral("activitiesType")));
                line.insert(QStringLiteral("isZXActivitie"),
                            type == QLatin1String("zx") || type == QLatin1String("zxqc") ? QStringLiteral("Y")
                                                                                          : QStringLiteral("N"));
            }
        } else {
            copy(line, QStringLiteral("productPrice"), QStringLiteral("productAmount"));
            copy(line, QStringLiteral("productStatus"), QStringLiteral("productStatus"));
            // Set whatever the record holds, as is the limit below: the line may still carry the
            // flag and limit of an earlier promotion merge, which do not apply to a plain product.
            line.insert(QStringLiteral("isZXActivitie"), QStringLiteral("N"));
            copy(line, kSpecificationsCode, kSkuCode);
            copy(line, QStringLiteral("productSpecificationsGroupName"), QStringLiteral("skuCodeName"));
            copy(line, QStringLiteral("stock"), QStringLiteral("stock"));
            line.insert(QStringLiteral("limitCount"), -1);
        }
        // The map edited above is a copy, so the changes reach m_lines only through this
        // assignment.
        value = line;
    }
}
