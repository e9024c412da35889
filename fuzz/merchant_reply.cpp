// A life-service merchant's replies as its pages read them. The first byte chooses the reply (its
// value modulo 8, then modulo the kinds: "0" and "1" in the corpus), the rest is the body:
// 0 the merchant's cart ("data"."items"), as the merchant page totals the chosen lines for its
//   basket (CS_containerViewController::selectedTotals) and matches them to its products
//   (CS_containerViewController::sameId, isChosen);
// 1 the merchant's store ("data"), its pictures as the store page lists them
//   (CS_storeDetailViewController::pictureAddresses).
// Whatever the body, nothing crashes, and: the basket's count is never below a chosen line's
// count when none is below 0; an id always names the product it is; every picture address is
// empty or on the image server, one for each picture path the value names.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/catalog/merchant/CS_storeDetailViewController.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Numbers.h"

namespace {

enum Kind { Cart, Store, kKinds };

using Merchant = CS_containerViewController;

QByteArray body(int kind, const QVariant& data) {
    return QByteArray::number(kind) + MallReplies::envelope(data);
}

QVariantMap line(const QVariant& productId, const QVariant& count, const QVariant& selected,
                 const QVariant& price) {
    return {{QStringLiteral("id"), QStringLiteral("s1")},
            {QStringLiteral("productId"), productId},
            {QStringLiteral("productName"), QStringLiteral("衬衫干洗")},
            {QStringLiteral("productPrice"), price},
            {QStringLiteral("productUnit"), QStringLiteral("件")},
            {QStringLiteral("buyNumber"), count},
            {QStringLiteral("selected"), selected}};
}

void checkCart(const QVariantList& lines) {
    const auto [count, total] = Merchant::selectedTotals(lines);
    Q_UNUSED(total);
    bool natural = true;
    QList<qint64> chosen;
    for (const QVariant& entry : lines) {
        const QVariantMap record = entry.toMap();
        const QVariant id = record.value(QStringLiteral("productId"));
        FUZZ_CHECK(Merchant::sameId(id, id));
        Merchant::isChosen(record.value(QStringLiteral("selected")));
        if (Numbers::saturatedInteger(record.value(QStringLiteral("selected"))) != 1) continue;
        const qint64 units = Numbers::saturatedInteger(record.value(QStringLiteral("buyNumber")));
        natural = natural && units >= 0;
        chosen << units;
    }
    if (natural)
        for (const qint64 units : std::as_const(chosen))
            FUZZ_CHECK(count >= units);
}

void checkStore(const QVariantMap& store) {
    const QVariant value = store.value(QStringLiteral("detailImg"));
    const QStringList addresses = CS_storeDetailViewController::pictureAddresses(value);
    const QString server = ServerAddress::imageServer();
    for (const QString& address : addresses)
        FUZZ_CHECK(address.isEmpty() || address.startsWith(server));
    const qsizetype paths =
        value.typeId() == QMetaType::QString ? value.toString().count(QLatin1Char(',')) : 0;
    FUZZ_CHECK(addresses.size() == qMax<qsizetype>(1, paths));
}

} // namespace

NW_FUZZ_SEEDS {
    return {
        body(Cart, QVariantMap{{QStringLiteral("items"),
                                QVariantList{line(101, 2, 1, 1500), line("102", "1", true, "990.5"),
                                             line(103, 5, 0, 1500),
                                             line(QStringLiteral("x1"), 5000000000000000000LL, 1, 1e300),
                                             line(QStringLiteral("x2"), 5000000000000000000LL, "1", -1)}}}),
        body(Cart, QVariantMap{{QStringLiteral("items"), QStringLiteral("none")}}),
        body(Store, QVariantMap{{QStringLiteral("detailImg"), QStringLiteral("/store/1.png,/store/2.png,")},
                                {QStringLiteral("categorys"),
                                 QVariantList{
                                     QVariantMap{{QStringLiteral("categoryName"), QStringLiteral("洗衣")}}}},
                                {QStringLiteral("notices"), QStringLiteral("周日休息,满50免运费")}}),
        body(Store, QVariantMap{{QStringLiteral("detailImg"), QStringLiteral(",,")}}),
        body(Store,
             QVariantMap{{QStringLiteral("detailImg"), QVariantList{QStringLiteral("/store/1.png")}}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The app as a resident uses the mall, once: the readers read only the reply.
    MallReplies::setUpOnce();
    const std::optional<Fuzz::KindOfReply> input = Fuzz::successReply(data, size, kKinds);
    if (!input) return 0;
    const QVariantMap payload = input->envelope.value(ReplyEnvelope::Data).toMap();
    if (input->kind == Cart)
        checkCart(payload.value(QStringLiteral("items")).toList());
    else
        checkStore(payload);
    return 0;
}
