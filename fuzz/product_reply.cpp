// The product reply ("products/productId") as the product page reads it: the envelope, the product
// ("data"."resultMapList"."productInfoEntity") with its time to the activity's start or end
// (LSShopViewController::remainTime against "serverTime"), the viewers text, the promotion and
// group buy states (the quota's "limitCount", the detail sheet's bottom bar), the value groups and
// stock-keeping entries the choice sheet offers (SpecificationChoice), and the lines add to cart
// and buy now send for each entry and for the first (SpecificationChoice, ShopDetailOrderLines).
// Whatever the body, nothing crashes, and:
// - the time to the activity is never negative, the viewers text is "999+" or below 1000;
// - a line sells in the activity only where the product gives the activity's price, and every line
//   (add to cart, buy now from the sheet, buy now from the page) names the same activity and sells
//   at the unit price the sheet shows for its entry;
// - the entries matching a choice hold every chosen code, and no choice matches every entry;
// - a bottom bar with a status shows neither half.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/catalog/product/ShopDetailOrderLines.h"
#include "mall/catalog/product/SpecificationChoice.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace {

QVariantMap entry(const QString& sku, const QString& info, const QVariant& extra, const QVariant& stock) {
    return {{QStringLiteral("skuCode"), sku},
            {QStringLiteral("groupInfo"), info},
            {QStringLiteral("groupName"), QStringLiteral("红色 大号")},
            {QStringLiteral("sellingPrice"), extra},
            {QStringLiteral("imageUrl"), QStringLiteral("/mall/product-apple.png")},
            {MallProductFields::kEntryStock, stock},
            {QStringLiteral("defaultPlatformNumber"), 2}};
}

QVariantMap product(const QString& activityType, const QVariant& activityId, const QVariant& activityPrice,
                    const QString& state, const QVariant& limit) {
    return {
        {QStringLiteral("productId"), QStringLiteral("p1")},
        {QStringLiteral("productName"), QStringLiteral("红富士苹果")},
        {QStringLiteral("productPrice"), 1250},
        {QStringLiteral("marketPrice"), 1500},
        {QStringLiteral("sellingPrice"), 0},
        {QStringLiteral("merchantId"), QStringLiteral("mall")},
        {QStringLiteral("isSingle"), QStringLiteral("N")},
        {QStringLiteral("ifAddShoppingCart"), QStringLiteral("Y")},
        {QStringLiteral("ifPlatformActivities"),
         activityType.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y")},
        {QStringLiteral("productStatus"), QStringLiteral("up")},
        {QStringLiteral("stock"), 10},
        {QStringLiteral("lookNumber"), 1234},
        {QStringLiteral("listImg"), QStringLiteral("/mall/a.png,/mall/b.png")},
        {QStringLiteral("activitiesType"), activityType},
        {QStringLiteral("activitiesId"), activityId},
        {QStringLiteral("activitiesProductPrice"), activityPrice},
        {QStringLiteral("activitiesState"), state},
        {QStringLiteral("activitiesStartTime"), QStringLiteral("2024-05-02 08:00:00")},
        {QStringLiteral("activitiesEndTime"), QStringLiteral("2024-05-03 08:00:00")},
        {QStringLiteral("limitCount"), limit},
        {MallProductFields::kGroups,
         QVariantList{QVariantMap{{MallProductFields::kGroupName, QStringLiteral("颜色")},
                                  {MallProductFields::kGroupValues,
                                   QVariantList{QVariantList{QStringLiteral("c1"), QStringLiteral("红色")},
                                                QVariantList{QStringLiteral("c2"), QStringLiteral("绿色")}}}},
                      QVariantMap{{MallProductFields::kGroupName, QStringLiteral("大小")},
                                  {MallProductFields::kGroupValues, QStringLiteral("none")}}}},
        {MallProductFields::kEntries,
         QVariantList{entry(QStringLiteral("s1"), QStringLiteral("c1,z1"), 100, 5),
                      entry(QStringLiteral("s2"), QStringLiteral("c2"), "250", "0")}}};
}

QByteArray reply(const QVariantMap& entity, const QVariant& serverTime) {
    return MallReplies::envelope(
        QVariantMap{{QStringLiteral("resultMapList"),
                     QVariantMap{{QStringLiteral("productInfoEntity"), entity},
                                 {QStringLiteral("serverTime"), serverTime},
                                 {QStringLiteral("phone"), QStringLiteral("4008001234")}}}});
}

// Every line the product's entry can be bought with, at the unit price the sheet shows for it.
void checkLines(const QVariantMap& record, const QVariantMap& chosen) {
    const qint64 unit = SpecificationChoice::unitPrice(record, chosen).inFen();
    const QString activity = SpecificationChoice::saleActivity(record);
    FUZZ_CHECK(activity.isEmpty() || SpecificationChoice::activityPrice(record).has_value());

    const QVariantMap cart =
        SpecificationChoice::addCartFields(record, chosen, QStringLiteral("1"), QString());
    FUZZ_CHECK(cart.value(QStringLiteral("activitiesId")).toString() == activity);

    const QVariantMap sheet = SpecificationChoice::checkoutLine(record, chosen, QStringLiteral("2"));
    FUZZ_CHECK(sheet.value(QStringLiteral("productPrice")).toLongLong() == unit);
    if (sheet.contains(QStringLiteral("activitiesId")))
        FUZZ_CHECK(sheet.value(QStringLiteral("activitiesId")).toString() == activity);

    for (const QString& single : {QStringLiteral("Y"), QStringLiteral("N")}) {
        const QVariantMap choice{{MallProductFields::kEntries, chosen}, {QStringLiteral("productCount"), 3}};
        const QVariantMap page = ShopDetailOrderLines::normalLine(record, choice, single);
        FUZZ_CHECK(page.value(QStringLiteral("activitiesId")).toString() == activity);
        if (!chosen.isEmpty()) FUZZ_CHECK(page.value(QStringLiteral("productPrice")).toLongLong() == unit);
        ShopDetailOrderLines::orderPrice(record, choice, single);
    }
}

void checkChoices(const QVariantMap& record) {
    const QVariantList entries = record.value(MallProductFields::kEntries).toList();
    QStringList codes;
    for (const QVariant& group : SpecificationChoice::groups(record)) {
        const QVariantList values = SpecificationChoice::values(group);
        FUZZ_CHECK(SpecificationChoice::takesPart(group) || values.isEmpty());
        for (const QVariant& value : values) {
            SpecificationChoice::valueName(value);
            const QString code = SpecificationChoice::valueCode(value);
            for (const QVariant& found : SpecificationChoice::matching(entries, {code}))
                FUZZ_CHECK(Values::text(found.toMap(), "groupInfo").split(QLatin1Char(',')).contains(code));
        }
        if (!values.isEmpty()) codes << SpecificationChoice::valueCode(values.constFirst());
    }
    const QVariantList found = SpecificationChoice::matching(entries, codes);
    FUZZ_CHECK(found.size() <= entries.size());
    for (const QVariant& chosen : found) {
        SpecificationChoice::stockForCart(chosen.toMap());
        checkLines(record, chosen.toMap());
    }
    checkLines(record, ShopDetailOrderLines::firstEntry(record));
    checkLines(record, {});
}

} // namespace

NW_FUZZ_SEEDS {
    return {reply(product(QString(), QString(), QVariant(), QString(), -1),
                  QStringLiteral("2024-05-01 10:00:00")),
            reply(product(QStringLiteral("ht"), QStringLiteral("a7"), 990, QStringLiteral("has_begun"), 1),
                  QStringLiteral("2024-05-02 10:00:00")),
            reply(product(QStringLiteral("wbd"), QStringLiteral("a8"), QVariant::fromValue(nullptr),
                          QStringLiteral("not_start"), "0"),
                  QStringLiteral("2024-05-01 10:00:00")),
            reply(product(QStringLiteral("zx"), 9, "1e300", QStringLiteral("has_ended"), QVariant()), 0),
            MallReplies::envelope(QVariantMap{{QStringLiteral("resultMapList"), QStringLiteral("none")}}),
            MallReplies::refusal(300, QStringLiteral("商品已下架"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The app as a resident uses the mall, once: the readers read only the reply and the user.
    MallReplies::setUpOnce();
    const std::optional<QVariant> body = Fuzz::decodedReply(Fuzz::bytes(data, size));
    if (!body) return 0;
    if (ReplyEnvelope::code(*body) != ReplyEnvelope::Success) {
        ReplyEnvelope::message(*body);
        return 0;
    }
    const QVariantMap result =
        body->toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultMapList")).toMap();
    const QVariantMap record = result.value(QStringLiteral("productInfoEntity")).toMap();

    FUZZ_CHECK(LSShopViewController::remainTime(record, Values::text(result, "serverTime")) >= 0);
    const QString look = LSShopViewController::lookText(record.value(QStringLiteral("lookNumber")));
    FUZZ_CHECK(look == QLatin1String("999+") || Numbers::saturatedInteger(look) < 1000);
    LSShopViewController::quotaUsedUp(record.value(QStringLiteral("limitCount")));
    LSShopViewController::discountText(Values::text(record, "discount"));
    for (const bool timeLimit : {false, true}) {
        const SpecificationChoice::BottomBar bar = SpecificationChoice::bottomBar(record, timeLimit);
        if (!bar.status.isEmpty()) FUZZ_CHECK(!bar.leftShown && !bar.rightShown);
    }
    ShopDetailOrderLines::activityLine(record, record);
    checkChoices(record);
    return 0;
}
