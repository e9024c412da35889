// The cart reply ("shoppingCarts") as the cart page reads it (Mall_ShopCarViewController::readCart):
// the groups of merchants and of the mall's own goods, their lines (GoodsCategory, GoodsModel),
// the line summaries and the cart count, and every row of the page filled (Mall_ShopCarTitleCell,
// Mall_ShopCarGoodsCell, Mall_ShopCarLastCell: one of each, made once, as the table reuses them).
// Whatever the body, nothing crashes, a reply that is not an accepted one gives no group, no
// summary and no count to store, the count is the saturated sum of the mall lines' quantities (so
// lines of at least 0 never count below 0), and there is one group per merchant plus one for the
// mall's own lines.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/order/Mall_ShopCarGoodsCell.h"
#include "mall/order/Mall_ShopCarLastCell.h"
#include "mall/order/Mall_ShopCarTitleCell.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "mall/order/OrderFields.h"
#include "platform/foundation/Numbers.h"

#include <QLabel>
#include <QScopeGuard>

namespace {
using Cart = Mall_ShopCarViewController::Cart;

// The rows of the cart, as the table reuses them: one of each kind, for the process.
struct Rows {
    Mall_ShopCarTitleCell title;
    Mall_ShopCarGoodsCell goods;
    Mall_ShopCarLastCell last;

    void show(const Cart& cart) {
        for (const GoodsCategoryPtr& group : cart.groups) {
            title.storeNameLable()->setText(group->goodsCategoryName);
            title.villageNameLable()->setText(group->goodsCategoryDesc);
            goods.setMerchantId(group->goodsCategoryId);
            for (const GoodsModelPtr& line : std::as_const(group->goodsArray))
                goods.setGoods(line);
            last.setGoodsCategory(group);
        }
    }
    // Back to empty rows, as the table gives them for reuse: no line or group of an input is held
    // into the next one.
    void clear() {
        title.storeNameLable()->clear();
        title.villageNameLable()->clear();
        goods.setMerchantId(QString());
        goods.setGoods(nullptr);
        last.setGoodsCategory(nullptr);
    }
};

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
    // The app as a resident uses the cart, once: the reader reads only the reply and the village.
    static Rows* rows = (MallReplies::setUpOnce(), new Rows);
    // The picture loads that the rows start end with the input, before they reach the network.
    const auto loadsEnded = qScopeGuard(Fuzz::endPictureLoads);
    const std::optional<QVariant> reply = Fuzz::decodedReply(Fuzz::bytes(data, size));
    if (!reply) return 0;

    const Cart cart = Mall_ShopCarViewController::readCart(*reply);
    rows->show(cart);
    rows->clear();
    if (cart.outcome != Cart::Outcome::Groups) {
        FUZZ_CHECK(cart.groups.isEmpty());
        FUZZ_CHECK(cart.summaries.isEmpty());
        FUZZ_CHECK(!cart.count.has_value());
        return 0;
    }
    const QVariantMap body = reply->toMap().value(QStringLiteral("data")).toMap();
    const QVariant services = body.value(QStringLiteral("service"));
    const qsizetype merchants = services.typeId() == QMetaType::QVariantList ? services.toList().size() : 0;
    FUZZ_CHECK(cart.groups.size() == merchants + (cart.summaries.isEmpty() ? 0 : 1));
    FUZZ_CHECK(cart.count.has_value() == !cart.summaries.isEmpty());
    // The count is the sum of the mall lines' quantities: lines of at least 0 never sum below 0.
    qint64 sum = 0;
    bool natural = true;
    for (const QVariant& summary : cart.summaries) {
        const qint64 quantity =
            Numbers::saturatedInteger(summary.toMap().value(OrderFields::kProductQuantity));
        natural = natural && quantity >= 0;
        sum = Numbers::saturatedAdd(sum, quantity);
    }
    if (cart.count) FUZZ_CHECK(*cart.count == sum);
    if (cart.count && natural) FUZZ_CHECK(*cart.count >= 0);
    return 0;
}
