// A product order's detail and the refunds as their pages read them. The first byte chooses the
// reply (its value modulo 8, then modulo the kinds: "0" to "2" in the corpus), the rest is the body:
// 0 the order ("productOrders/id": "data"), its goods lines ("productOrderItems") as the detail page
//   counts and totals them and as buy again hands them to the order confirmation
//   (LSShoppingOrderController), each line in the one reused goods row (LSShopOrderDetaiCell);
// 1 a product order's refund ("common/order/view/refund": the first record of "data");
// 2 a service order's refund ("ci/service/refund/view": "data"), each read as the refund page
//   reads it (Mall_refundStatusViewController: the step reached, the steps' times, the amount and
//   the account the money goes back to).
// Whatever the body, nothing crashes, and: the count of goods is never below any line's quantity
// when none is below 0; buy again hands one record per line, at the line's price; a refund reaches
// a step from 0 to 3 and a rejected one stops at the second; the amount is a number of yuan.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/order/LSShopOrderDetaiCell.h"
#include "mall/order/LSShoppingOrderController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {
enum Kind { Order, ProductRefund, ServiceRefund, kKinds };

using Refund = Mall_refundStatusViewController;

QByteArray body(int kind, const QVariant& data) {
    return QByteArray::number(kind) + MallReplies::envelope(data);
}

QVariantMap line(const QString& id, const QVariant& quantity, const QVariant& amount) {
    return {{QStringLiteral("productId"), id},
            {QStringLiteral("productName"), QStringLiteral("红富士苹果")},
            {QStringLiteral("productImg"), QStringLiteral("/mall/product-apple.png")},
            {QStringLiteral("skuCode"), QString(id + QStringLiteral("-1"))},
            {QStringLiteral("skuCodeName"), QStringLiteral("2.5kg装")},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("activitiesId"), QStringLiteral("a9")}};
}

QVariantMap order(const QVariantList& lines) {
    return {{QStringLiteral("buyerUserName"), QStringLiteral("陈明")},
            {QStringLiteral("payAmount"), 6760},
            {QStringLiteral("freight"), 500},
            {QStringLiteral("orderRebate"), QVariantMap{{QStringLiteral("cardAmount"), 5}}},
            {QStringLiteral("productOrderItems"), lines}};
}

void checkOrder(LSShopOrderDetaiCell* row, const QVariantMap& data) {
    const QVariantList lines = Values::list(data, "productOrderItems");
    const qint64 count = LSShoppingOrderController::linesCount(lines);
    LSShoppingOrderController::linesTotal(lines);
    bool natural = true;
    for (const QVariant& entry : lines) {
        const qint64 quantity = entry.toMap().value(QStringLiteral("quantity")).toLongLong();
        natural = natural && quantity >= 0;
    }
    if (natural)
        for (const QVariant& entry : lines)
            FUZZ_CHECK(count >= entry.toMap().value(QStringLiteral("quantity")).toLongLong());

    const QVariantList records = LSShoppingOrderController::buyAgainRecords(lines);
    FUZZ_CHECK(records.size() == lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QVariant price = lines.at(i).toMap().value(QStringLiteral("amount"));
        if (!Foundation::isNil(price))
            FUZZ_CHECK(records.at(i).toMap().value(QStringLiteral("productPrice")) == price);
    }
    for (const QVariant& entry : lines)
        row->showWithDic(entry.toMap());
    // The row as the table hands it for reuse: nothing of this input is held into the next.
    row->showWithDic({});
}

void checkRefund(const QVariantMap& info, Refund::Progress progress, const QStringList& timeKeys,
                 const QString& amountKey) {
    FUZZ_CHECK(progress.step >= 0 && progress.step <= Refund::kSteps);
    if (progress.refused) FUZZ_CHECK(progress.step == 2);
    for (const QString& key : timeKeys)
        FUZZ_CHECK(Refund::stepTime(info.value(key)).size() <= 11);
    static const QRegularExpression yuan(QStringLiteral("^共：-?[0-9]+\\.[0-9]{2}元$"));
    FUZZ_CHECK(yuan.match(Refund::moneyText(info.value(amountKey))).hasMatch());
    Refund::channelName(info.value(QStringLiteral("payChannel")));
}
} // namespace

NW_FUZZ_SEEDS {
    const QVariantMap productRefund{{QStringLiteral("status"), QStringLiteral("REFUNDCANCEL")},
                                    {QStringLiteral("beginTime"), QStringLiteral("2024-05-01 10:00:00")},
                                    {QStringLiteral("acceptedTime"), QStringLiteral("2024-05")},
                                    {QStringLiteral("endTime"), QVariant::fromValue(nullptr)},
                                    {QStringLiteral("actualAmount"), 4990},
                                    {QStringLiteral("payChannel"), QStringLiteral("wechat")},
                                    {QStringLiteral("operRemark"), QStringLiteral("商品已发出")}};
    const QVariantMap serviceRefund{{QStringLiteral("refundStatus"), "2"},
                                    {QStringLiteral("rawTime"), QStringLiteral("2024-05-01 10:00:00")},
                                    {QStringLiteral("auditTime"), 20240502},
                                    {QStringLiteral("refundAmount"), "1e400"},
                                    {QStringLiteral("payChannel"), QStringLiteral("alipay")}};
    return {
        body(Order, order({line(QStringLiteral("p1"), 2, 2590), line(QStringLiteral("p2"), "1", 1580.5)})),
        body(Order, order({line(QStringLiteral("p1"), 5000000000000000000LL, 100),
                           line(QStringLiteral("p2"), 5000000000000000000LL, QVariant::fromValue(nullptr))})),
        body(Order, order({QStringLiteral("p1"), line(QStringLiteral("p2"), -3, "abc")})),
        body(Order, QStringLiteral("none")),
        body(ProductRefund, QVariantList{productRefund}),
        body(ProductRefund, QVariantList{QStringLiteral("none")}),
        body(ServiceRefund, serviceRefund),
        body(ServiceRefund, QVariantMap{{QStringLiteral("refundStatus"), QVariant::fromValue(nullptr)}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The app as a resident uses the mall, once; one goods row, as the table reuses it.
    static LSShopOrderDetaiCell* row = (MallReplies::setUpOnce(), new LSShopOrderDetaiCell);
    // The picture loads that the rows start end with the input, before they reach the network.
    const auto loadsEnded = qScopeGuard(Fuzz::endPictureLoads);
    const std::optional<Fuzz::KindOfReply> input = Fuzz::successReply(data, size, kKinds);
    if (!input) return 0;
    const QVariant payload = input->envelope.value(ReplyEnvelope::Data);
    switch (input->kind) {
    case Order:
        // An order reply without an order leaves the page as it was.
        if (payload.typeId() == QMetaType::QVariantMap) checkOrder(row, payload.toMap());
        break;
    case ProductRefund: {
        const QVariantList records =
            payload.typeId() == QMetaType::QVariantList ? payload.toList() : QVariantList();
        if (records.isEmpty() || records.first().typeId() != QMetaType::QVariantMap) break;
        const QVariantMap info = records.first().toMap();
        checkRefund(info, Refund::productProgress(info.value(QStringLiteral("status"))),
                    {QStringLiteral("beginTime"), QStringLiteral("acceptedTime"), QStringLiteral("endTime")},
                    QStringLiteral("actualAmount"));
        break;
    }
    case ServiceRefund:
        if (payload.typeId() != QMetaType::QVariantMap) break;
        checkRefund(payload.toMap(),
                    Refund::serviceProgress(payload.toMap().value(QStringLiteral("refundStatus"))),
                    {QStringLiteral("rawTime"), QStringLiteral("auditTime"), QStringLiteral("endTime")},
                    QStringLiteral("refundAmount"));
        break;
    }
    return 0;
}
