/*
 * Works out what a product's choice sheet offers and sends, as pure functions over the product's
 * data and one entry. The selected codes narrow the entries through matching, and the entry found
 * then feeds the stock, the price, the cart request and the checkout line. Price and activity id
 * both depend on activityPrice, so a sale outside the activity also loses the activity's id. The
 * bottom bar is decided apart from this, by the id alone.
 */
#include "SpecificationChoice.h"
#include "net/IdentityFields.h"
#include "net/MallProductFields.h"

#include "mall/member/MallPageSupport.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace {
const QString kActivitiesId = QStringLiteral("activitiesId");
const QString kSellingPrice = QStringLiteral("sellingPrice");

// Copies `from[fromKey]` into `to[toKey]` when `from` has a value there (null or missing: left out).
void copyGiven(QVariantMap& to, const QString& toKey, const QVariantMap& from, const QString& fromKey) {
    const QVariant value = from.value(fromKey);
    if (!Foundation::isNil(value)) to.insert(toKey, value);
}
} // namespace

QVariantList SpecificationChoice::groups(const QVariantMap& data) {
    return Values::list(data, kGroups);
}

// The type is tested, not the content: a group with an empty list still takes part, though it has
// no values to choose.
bool SpecificationChoice::takesPart(const QVariant& group) {
    return group.toMap().value(MallProductFields::kGroupValues).typeId() == QMetaType::QVariantList;
}

QVariantList SpecificationChoice::values(const QVariant& group) {
    return takesPart(group) ? Values::list(group.toMap(), MallProductFields::kGroupValues) : QVariantList();
}

// A value is a pair with the code at 0 and the name at 1; value() keeps a short or missing pair
// from reading past the end.
QString SpecificationChoice::valueCode(const QVariant& value) {
    return Foundation::textOf(Values::list(value).value(0));
}

QString SpecificationChoice::valueName(const QVariant& value) {
    return Foundation::textOf(Values::list(value).value(1));
}

// An entry may hold more codes than are asked for, so a partial choice keeps every entry that is
// still possible, and an empty list of codes matches all of them.
QVariantList SpecificationChoice::matching(const QVariantList& entries, const QStringList& codes) {
    QVariantList found;
    for (const QVariant& entry : entries) {
        // Splitting makes the comparison one of whole codes: "12,34" holds "12" and "34" in either
        // order, but not "1" or "2", which a plain text search would find.
        const QStringList info = Values::text(entry.toMap(), "groupInfo").split(QLatin1Char(','));
        bool all = true;
        for (const QString& code : codes)
            all = all && info.contains(code);
        if (all) found << entry;
    }
    return found;
}

qint64 SpecificationChoice::stockForCart(const QVariantMap& entry) {
    // The presence of the key decides, not its value: an entry with a "stock" of 0 does not fall
    // back to the other count.
    return entry.contains(QStringLiteral("stock")) ? Values::integer(entry, "stock")
                                                   : Values::integer(entry, MallProductFields::kEntryStock);
}

std::optional<Money> SpecificationChoice::activityPrice(const QVariantMap& data) {
    const QVariant price = data.value(QStringLiteral("activitiesProductPrice"));
    // A price of 0 that is present counts as given; only a null or missing one takes the product
    // out of its activity.
    if (Values::text(data, kActivitiesId).isEmpty() || Foundation::isNil(price)) return std::nullopt;
    return Money::fromFen(price);
}

QString SpecificationChoice::saleActivity(const QVariantMap& data) {
    return activityPrice(data) ? Values::text(data, kActivitiesId) : QString();
}

Money SpecificationChoice::basePrice(const QVariantMap& data) {
    return activityPrice(data).value_or(Money::fromFen(data, "productPrice"));
}

Money SpecificationChoice::unitPrice(const QVariantMap& data, const QVariantMap& entry) {
    // The entry's "sellingPrice" is a surcharge, not a full price: 200 fen on a base of 1000 gives
    // 1200.
    return Money::fromFen(entry, kSellingPrice) + basePrice(data);
}

bool SpecificationChoice::barShowsActivity(const QVariantMap& data) {
    const QVariant id = data.value(kActivitiesId);
    // A missing or null id is not a text, so it counts as an activity here, while saleActivity
    // gives "" for a product without the activity's price. The two answers can differ and must not
    // be swapped.
    return !(id.typeId() == QMetaType::QString && id.toString().isEmpty());
}

// Works in two passes: the first sets the two halves from the cart permission and the stock, the
// second may replace both with one status for an activity product.
SpecificationChoice::BottomBar SpecificationChoice::bottomBar(const QVariantMap& data, bool isTimeLimit) {
    BottomBar bar;
    const bool activity = barShowsActivity(data);
    const qint64 stock = Values::integer(data, "stock");
    bar.rightShown = true;
    // Without the cart half the right half stays on buying, whatever the stock; the change to
    // products of the same type happens only in the other branch.
    if (isTimeLimit || Values::text(data, "ifAddShoppingCart") != QLatin1String("Y")) {
        bar.right = RightAction::Buy;
    } else {
        bar.leftShown = true;
        if (!activity && stock < 1) {
            bar.right = RightAction::SameType;
        } else if (!activity && Values::text(data, "productStatus") == QLatin1String("down")) {
            bar.leftEnabled = false;
            bar.right = RightAction::SameType;
        }
    }
    // Products outside an activity are finished here, so they never get a status text.
    if (!activity) return bar;
    const auto hideHalves = [&bar](StatusLook look, const QString& status) {
        bar.leftShown = bar.rightShown = false;
        bar.look = look;
        bar.status = status;
    };
    const QString state = Values::text(data, "activitiesState");
    // The order matters, as the first match wins: an activity that has not started says so even
    // with no stock, and a sold out one says that rather than that it has ended. A "limitCount" of
    // "-1" means no limit and is excluded before the number test, which would otherwise take it
    // for used up. If nothing matches, the halves stay as set above.
    if (state == QLatin1String("not_start"))
        hideHalves(StatusLook::NotStarted, kNotStarted);
    else if (stock < 1)
        hideHalves(StatusLook::Black, kSoldOut);
    else if (Values::text(data, "limitCount") != QLatin1String("-1") &&
             Values::integer(data, "limitCount") < 1)
        hideHalves(StatusLook::Black, kTakenPart);
    else if (state == QLatin1String("has_ended"))
        hideHalves(StatusLook::Ended, kEnded);
    return bar;
}

QVariantMap SpecificationChoice::addCartFields(const QVariantMap& data, const QVariantMap& entry,
                                               const QString& quantity, const QString& cartId) {
    // These fields are sent even when empty, unlike those copied below, which are left out when
    // the data has no value for them.
    QVariantMap fields = IdentityFields::mallUserAndVillageNow({{QStringLiteral("productQuantity"), quantity},
                                                                {QStringLiteral("shoppingCartId"), cartId},
                                                                {kActivitiesId, saleActivity(data)}});
    copyGiven(fields, QStringLiteral("productId"), data, QStringLiteral("productId"));
    copyGiven(fields, QStringLiteral("productName"), data, QStringLiteral("productName"));
    copyGiven(fields, QStringLiteral("specificationsCode"), entry, QStringLiteral("skuCode"));
    return fields;
}

QVariantMap SpecificationChoice::checkoutLine(const QVariantMap& data, const QVariantMap& entry,
                                              const QString& quantity) {
    // The price is for one piece in fen; it is not multiplied by the quantity.
    QVariantMap line{{QStringLiteral("productQuantity"), quantity},
                     {QStringLiteral("shoppingCartId"), QString()},
                     {QStringLiteral("productPrice"), unitPrice(data, entry).inFen()},
                     {QStringLiteral("shakeData"), QString()}};
    for (const char* key :
         {"productName", "merchantId", "productId", "limitCount", "activitiesType", "productStatus"})
        copyGiven(line, QLatin1String(key), data, QLatin1String(key));
    // Data with an id but no activity price still gets the key, with an empty text, which agrees
    // with the "productPrice" base used above. Data without an id gets no key at all.
    if (!Foundation::isNil(data.value(kActivitiesId))) line.insert(kActivitiesId, saleActivity(data));
    copyGiven(line, QStringLiteral("mobileUrl"), entry, QStringLiteral("imageUrl"));
    copyGiven(line, QStringLiteral("productSpecificationsGroupName"), entry, QStringLiteral("groupName"));
    copyGiven(line, QStringLiteral("productSpecificationsCode"), entry, QStringLiteral("skuCode"));
    // Taken from the entry's own count only; the "stock" key that stockForCart prefers is not
    // looked at.
    copyGiven(line, QStringLiteral("stock"), entry, MallProductFields::kEntryStock);
    const QString type = Values::text(data, "activitiesType");
    const bool zx = type == QLatin1String("zx") || type == QLatin1String("zxqc");
    line.insert(QStringLiteral("isZXActivitie"), zx ? QStringLiteral("Y") : QStringLiteral("N"));
    return line;
}
