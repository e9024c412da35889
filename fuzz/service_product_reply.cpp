// A life-service merchant's product page as it reads its replies (CS_productDetViewController).
// The first byte chooses the reply (its value modulo 8, then modulo the kinds), the rest is the
// body:
// 0 the product's details ("ci/standard/service/product/load/one": "data"): its pictures, its
//   description rows, the remark row, and the texts of the name and price rows;
// 1 the merchant's cart ("ci/shopcart/cart/standard/list/merchant": "data"."items"), as the page
//   takes the basket's chosen lines from it with its own line for this product.
// Whatever the body, nothing crashes, and:
// - there is one picture for each piece of "detailImgs" between commas when it is a text, none
//   otherwise, each on the image server; a refusal gives no details;
// - the remark row is there only for a text with something in it;
// - the sales read "已售N份" and the prices a number of yuan with two decimals and the unit;
// - the chosen lines name each product once; this product's line is the page's own and takes its
//   cart line's count; without one it counts 0 and is not chosen.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/catalog/merchant/CS_productDetViewController.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

#include <QRegularExpression>

namespace {

enum Kind { Detail, Cart, kKinds };

using ProductPage = CS_productDetViewController;

const QString kProductId = QStringLiteral("p1");

QByteArray body(int kind, const QVariant& data, int code = ReplyEnvelope::Success) {
    return QByteArray::number(kind) + MallReplies::envelope(data, code);
}

QVariantMap detail(const QVariant& pictures, const QVariant& description, const QVariant& remark) {
    return {{QStringLiteral("id"), kProductId},
            {QStringLiteral("merchantId"), QStringLiteral("m1")},
            {QStringLiteral("productName"), QStringLiteral("衬衫干洗")},
            {QStringLiteral("categoryName"), QStringLiteral("洗衣")},
            {QStringLiteral("sales"), 128},
            {QStringLiteral("price"), 1500},
            {QStringLiteral("marketPrice"), "1990"},
            {QStringLiteral("unit"), QStringLiteral("件")},
            {QStringLiteral("detailImgs"), pictures},
            {QStringLiteral("description"), description},
            {QStringLiteral("remark"), remark}};
}

QVariantMap line(const QVariant& productId, const QVariant& count, const QVariant& selected) {
    return {{QStringLiteral("id"), QString(Foundation::textOf(productId) + QStringLiteral("-cart"))},
            {QStringLiteral("productId"), productId},
            {QStringLiteral("productName"), QStringLiteral("衬衫干洗")},
            {QStringLiteral("productPrice"), 1500},
            {QStringLiteral("productUnit"), QStringLiteral("件")},
            {QStringLiteral("buyNumber"), count},
            {QStringLiteral("selected"), selected}};
}

void checkDetail(const QVariant& reply) {
    const ProductPage::Detail read = ProductPage::detailIn(reply);
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success)
        FUZZ_CHECK(read.outcome == ProductPage::Detail::Outcome::Refused);
    if (read.outcome != ProductPage::Detail::Outcome::Read) {
        FUZZ_CHECK(read.record.isEmpty() && read.pictures.isEmpty() && read.descriptions.isEmpty());
        return;
    }
    const QVariant pictures = read.record.value(QStringLiteral("detailImgs"));
    const qsizetype pieces =
        pictures.typeId() == QMetaType::QString ? pictures.toString().count(QLatin1Char(',')) + 1 : 0;
    FUZZ_CHECK(read.pictures.size() == pieces);
    const QString server = ServerAddress::imageServer();
    for (const QString& address : read.pictures)
        FUZZ_CHECK(address.startsWith(server));
    for (const QVariant& entry : read.descriptions)
        ProductPage::descriptionPicture(entry.toMap());

    const QString remark = ProductPage::remarkOf(read.record);
    if (!remark.isEmpty())
        FUZZ_CHECK(read.record.value(QStringLiteral("remark")).typeId() == QMetaType::QString);

    static const QRegularExpression sales(QStringLiteral("^已售-?[0-9]+份$"));
    FUZZ_CHECK(sales.match(ProductPage::salesText(read.record)).hasMatch());
    const QString unit = Foundation::textOf(read.record.value(QStringLiteral("unit")));
    const ProductPage::PriceTexts texts = ProductPage::priceTexts(read.record);
    static const QRegularExpression price(QStringLiteral("^¥-?[0-9]+\\.[0-9]{2}$"));
    static const QRegularExpression original(QStringLiteral("^￥-?[0-9]+\\.[0-9]{2}/"));
    FUZZ_CHECK(price.match(texts.price).hasMatch());
    FUZZ_CHECK(texts.perUnit == QLatin1Char('/') + unit);
    FUZZ_CHECK(original.match(texts.original).hasMatch() && texts.original.endsWith(QLatin1Char('/') + unit));
}

void checkCart(const QVariant& reply) {
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return;
    const QVariantList items =
        reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("items")).toList();
    // The page's own line, as the merchant page handed it: chosen, three of it.
    auto own = std::make_shared<GoodsModel>();
    own->goodsID = kProductId;
    own->orderCount = 3;
    own->isSelected = true;
    const GoodsModelList chosen = ProductPage::chosenLines(items, own);
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        FUZZ_CHECK(chosen.at(i) != nullptr);
        for (qsizetype j = i + 1; j < chosen.size(); ++j)
            FUZZ_CHECK(!CS_containerViewController::sameId(chosen.at(i)->goodsID, chosen.at(j)->goodsID));
        if (CS_containerViewController::sameId(chosen.at(i)->goodsID, kProductId))
            FUZZ_CHECK(chosen.at(i) == own);
    }
    // The count of the product's last cart line, or none.
    std::optional<int> count;
    for (const QVariant& entry : items) {
        const QVariantMap item = entry.toMap();
        if (CS_containerViewController::sameId(Foundation::textOf(item.value(QStringLiteral("productId"))),
                                               kProductId))
            count = Numbers::clampToInt(Numbers::saturatedInteger(item.value(QStringLiteral("buyNumber"))));
    }
    FUZZ_CHECK(own->orderCount == count.value_or(0));
    if (!count) FUZZ_CHECK(!own->isSelected && !chosen.contains(own));
}

} // namespace

NW_FUZZ_SEEDS {
    const QVariantList description{QVariantMap{{QStringLiteral("title"), QStringLiteral("服务流程")},
                                               {QStringLiteral("image"), "/svc/1.png"}},
                                   QVariantMap{{QStringLiteral("title"), 7}}, QStringLiteral("none")};
    return {
        body(Detail,
             detail(QStringLiteral("/svc/a.png,/svc/b.png"), description, QStringLiteral("需提前一天预约"))),
        body(Detail, detail(QStringLiteral(",,"), QStringLiteral("none"), QVariant::fromValue(nullptr))),
        body(Detail, detail(QVariantList{QStringLiteral("/svc/a.png")}, QVariantList(), QString())),
        body(Detail, QVariantMap{{QStringLiteral("sales"), "1e300"},
                                 {QStringLiteral("price"), -1e300},
                                 {QStringLiteral("marketPrice"), "abc"},
                                 {QStringLiteral("unit"), 5}}),
        body(Detail, QStringLiteral("none")),
        QByteArray::number(Detail) + MallReplies::refusal(300, QStringLiteral("服务已下架")),
        body(Cart,
             QVariantMap{{QStringLiteral("items"), QVariantList{line(kProductId, 2, 1), line("p2", "1", true),
                                                                line(QStringLiteral("p3"), 5, 0)}}}),
        body(Cart, QVariantMap{{QStringLiteral("items"),
                                QVariantList{line(kProductId, 2, 0), line("p1.0", 5000000000LL, 1),
                                             line(kProductId, -1, 1), QStringLiteral("none")}}}),
        body(Cart, QVariantMap{{QStringLiteral("items"), QVariantList{line("p2", 1, 1), line("p2", 4, 1)}}}),
        body(Cart, QVariantMap{{QStringLiteral("items"), QStringLiteral("none")}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MallReplies::setUpOnce();
    // The whole reply, refusals too: the readers tell them apart.
    const std::optional<Fuzz::KindOfWholeReply> input = Fuzz::wholeReply(data, size, kKinds);
    if (!input) return 0;
    // One reader's check a kind, in the order of Kind.
    static constexpr void (*kChecks[kKinds])(const QVariant& reply) = {checkDetail, checkCart};
    kChecks[input->kind](input->reply);
    return 0;
}
