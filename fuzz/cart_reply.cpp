// The cart reply ("shoppingCarts") as the cart page reads it: the groups of merchants and of the
// mall's own goods, their lines (GoodsCategory, GoodsModel), the line summaries and the cart count
// (LSCartCount), and every row of the page shown. Whatever the body, nothing crashes, every row
// the page counts can be shown, a reply that is not an accepted one leaves an empty cart and the
// stored count as it was, and the count of lines whose quantities are all at least 0 is never
// stored below 0.
#include "MallReplies.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Numbers.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>

namespace {
constexpr qlonglong kStoredCount = 3;

QVariantMap mallLine(const QString& cartId, const QString& productId, const QVariant& quantity,
                     const QVariant& price, int selected = 1) {
    return {{QStringLiteral("productId"), productId},
            {QStringLiteral("productImg"), QStringLiteral("/mall/product-apple.png")},
            {QStringLiteral("productName"), QStringLiteral("红富士苹果")},
            {QStringLiteral("productPrice"), price},
            {QStringLiteral("activitiesPrice"), 0},
            {QStringLiteral("isActivities"), QStringLiteral("N")},
            {QStringLiteral("activitiesId"), QString()},
            {QStringLiteral("stock"), 10},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("productQuantity"), quantity},
            {QStringLiteral("shoppingCartId"), cartId},
            {QStringLiteral("specificationsCode"), QString(productId + QStringLiteral("-1"))},
            {QStringLiteral("merchantId"), QStringLiteral("mall")}};
}

QVariantMap serviceGroup(const QString& merchantId, const QString& time, const QVariant& quantity) {
    return {{QStringLiteral("merchantId"), merchantId},
            {QStringLiteral("merchantName"), QStringLiteral("洁衣坊洗衣")},
            {QStringLiteral("villageName"), QStringLiteral("栖木花园")},
            {QStringLiteral("newTime"), time},
            {QStringLiteral("items"),
             QVariantList{
                 QVariantMap{{QStringLiteral("productId"), QStringLiteral("sp1")},
                             {QStringLiteral("productImg"), QStringLiteral("/mall/merchant-laundry.png")},
                             {QStringLiteral("productName"), QStringLiteral("衬衫干洗")},
                             {QStringLiteral("productPrice"), 1500},
                             {QStringLiteral("productUnit"), QStringLiteral("件")},
                             {QStringLiteral("selected"), 1},
                             {QStringLiteral("buyNumber"), quantity},
                             {QStringLiteral("id"), QStringLiteral("s1")},
                             {QStringLiteral("productCode"), QStringLiteral("XYsp1")}}}}};
}

QVariantMap cart(const QVariantList& service, const QVariantList& mallLines, const QVariant& mallTime) {
    return {{QStringLiteral("service"), service},
            {QStringLiteral("ebusiness"),
             QVariantMap{{QStringLiteral("newTime"), mallTime}, {QStringLiteral("cartlist"), mallLines}}}};
}
} // namespace

NW_FUZZ_SEEDS {
    using MallReplies::envelope;
    return {
        envelope(cart({serviceGroup(QStringLiteral("m1"), QStringLiteral("2024-05-02 08:00:00"), 2),
                       serviceGroup(QStringLiteral("m2"), QStringLiteral("2024-04-30 08:00:00"), "1")},
                      {mallLine(QStringLiteral("c1"), QStringLiteral("p1"), 2, 1250),
                       mallLine(QStringLiteral("c2"), QStringLiteral("p1"), "1", "3000"),
                       mallLine(QStringLiteral("c3"), QStringLiteral("p2"), 1, 990.5, 0)},
                      QStringLiteral("2024-05-01 10:00:00"))),
        envelope(cart({}, {mallLine(QStringLiteral("c1"), QStringLiteral("p1"), 9007199254740993LL, 1e300)},
                      QVariant::fromValue(nullptr))),
        envelope(cart({serviceGroup(QStringLiteral("m1"), QStringLiteral("not a time"), -1)}, {}, 0)),
        envelope(QVariantMap{{QStringLiteral("service"), QStringLiteral("none")}}),
        envelope(QVariantList{}),
        MallReplies::refusal(400, QStringLiteral("请重新登录")),
        MallReplies::refusal(300, QStringLiteral("<b>数据异常</b>"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::freshState();
    MallReplies::setUp();
    LSCartCount::write(kStoredCount);
    QVariant reply;
    if (!HttpClient::decodeBody(Fuzz::bytes(data, size), true, &reply)) return 0;

    {
        Mall_ShopCarViewController page;
        page.loadViewIfNeeded();
        page.handleCart(reply);
        FUZZ_CHECK(MallReplies::showEveryRow(page.mTableView(), &page));

        const bool accepted = ReplyEnvelope::code(reply) == ReplyEnvelope::Success;
        if (!accepted) {
            FUZZ_CHECK(page.mallListArray().isEmpty());
            FUZZ_CHECK(page.selectMutArr().isEmpty());
            FUZZ_CHECK(LSCartCount::stored() == kStoredCount);
        }
        // The count is the sum of the mall lines' quantities: lines of at least 0 never sum below 0.
        bool natural = true;
        for (const QVariant& summary : page.selectMutArr())
            natural = natural && Numbers::saturatedInteger(
                                     summary.toMap().value(QStringLiteral("productQuantity"))) >= 0;
        if (natural) FUZZ_CHECK(LSCartCount::stored() >= 0);
    }
    MallReplies::endRequests();
    return 0;
}
