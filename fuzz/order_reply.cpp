// The order lists' replies as the order list page reads them: product orders ("productOrders",
// a list in "data"), standard and custom service orders ({"result", "totalPage"} in "data"), and
// every row of the page shown (LSProductOrderCell, the service order's title, goods and last rows,
// Mall_customizeCell). The first byte chooses the kind (its value modulo 3) and whether the reply
// is page 1 or the next page after a page of orders the server sent before; the rest is the body.
// Whatever the body, nothing crashes, every row the page counts can be shown, a reply that is not
// an accepted one adds no order, and a next page only adds orders to the ones shown.
#include "MallReplies.h"
#include "mall/order/Mall_orderListViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>

namespace {
using Kind = Mall_orderListViewController::Kind;

QVariantMap productOrder(const QString& id, const QVariant& status, int items) {
    QVariantList lines;
    for (int i = 0; i < items; ++i)
        lines << QVariantMap{{QStringLiteral("productName"), QStringLiteral("商品%1").arg(i)},
                             {QStringLiteral("skuCodeName"), QStringLiteral("500g")},
                             {QStringLiteral("productImg"), QStringLiteral("/mall/product-apple.png")},
                             {QStringLiteral("productQuantity"), 2},
                             {QStringLiteral("productPrice"), 1250}};
    return {{QStringLiteral("orderId"), id},
            {QStringLiteral("status"), status},
            {QStringLiteral("appStatus"), status},
            {QStringLiteral("rowAddTime"), QStringLiteral("2026-11-30 09:00:00")},
            {QStringLiteral("sumNumber"), items},
            {QStringLiteral("payAmount"), 1999},
            {QStringLiteral("arrAPPProductOrderItem"), lines}};
}

QVariantMap standardOrder(const QVariant& id, const QVariant& status, int goods) {
    QVariantList items;
    for (int i = 0; i < goods; ++i)
        items << QVariantMap{{QStringLiteral("productName"), QStringLiteral("空调清洗%1").arg(i)},
                             {QStringLiteral("unit"), QStringLiteral("次")},
                             {QStringLiteral("buyNumber"), QStringLiteral("2")},
                             {QStringLiteral("productImg"), QStringLiteral("/mall/merchant-repair.png")}};
    return {{QStringLiteral("id"), id},
            {QStringLiteral("orderCode"), QStringLiteral("FW1")},
            {QStringLiteral("status"), status},
            {QStringLiteral("rawTime"), QStringLiteral("2026-11-30 10:00:00")},
            {QStringLiteral("productTotal"), QStringLiteral("3")},
            {QStringLiteral("payAmount"), 5000},
            {QStringLiteral("villageId"), MallReplies::kVillageId},
            {QStringLiteral("merchantId"), QStringLiteral("m103")},
            {QStringLiteral("merchantName"), QStringLiteral("邻家维修")},
            {QStringLiteral("items"), items}};
}

QVariantMap customOrder(const QVariant& id, const QVariant& status) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("orderCode"), QStringLiteral("DZ1")},
            {QStringLiteral("merchantName"), QStringLiteral("邻家维修")},
            {QStringLiteral("listImg"), QStringLiteral("/mall/merchant-repair.png")},
            {QStringLiteral("orderStatus"), status},
            {QStringLiteral("rawTime"), QStringLiteral("2026-11-28 09:10:00")},
            {QStringLiteral("updateTime"), QVariant::fromValue(nullptr)},
            {QStringLiteral("handleEndTime"), QStringLiteral("2026-11-29 17:00:00")},
            {QStringLiteral("closeTime"), QStringLiteral("2026-11-30 12:00:00")}};
}

QVariantMap servicePage(const QVariantList& orders, const QVariant& totalPage) {
    return {{QStringLiteral("result"), orders}, {QStringLiteral("totalPage"), totalPage}};
}

// A page of orders of the kind as the server sends it, shown before a next page.
QByteArray firstPage(int kind) {
    using MallReplies::envelope;
    if (kind == Kind::Product)
        return envelope(QVariantList{productOrder(QStringLiteral("P1"), QStringLiteral("W"), 2)});
    if (kind == Kind::Standard) return envelope(servicePage({standardOrder(7, 0, 2)}, 3));
    return envelope(servicePage({customOrder(9, 1)}, 3));
}

QByteArray input(char choice, const QByteArray& body) {
    return choice + body;
}

QVariant decoded(const QByteArray& body) {
    QVariant reply;
    HttpClient::decodeBody(body, true, &reply);
    return reply;
}
} // namespace

NW_FUZZ_SEEDS {
    using MallReplies::envelope;
    const char nextPage = 3;
    return {
        input(Kind::Product,
              envelope(QVariantList{productOrder(QStringLiteral("P1"), QStringLiteral("W"), 2),
                                    productOrder(QStringLiteral("P2"), QStringLiteral("SD"), 0),
                                    productOrder(QStringLiteral("P3"), 5, 12)})),
        input(Kind::Standard, envelope(servicePage({standardOrder(7, 0, 2), standardOrder("8", "12", 0),
                                                    standardOrder(QVariant::fromValue(nullptr), 14, 1)},
                                                   QStringLiteral("2")))),
        input(Kind::Custom,
              envelope(servicePage({customOrder(9, 1), customOrder("10", "4"), customOrder(11, -7)}, 1e300))),
        input(nextPage + Kind::Product,
              envelope(QVariantList{productOrder(QStringLiteral("P4"), QStringLiteral("A"), 1)})),
        input(nextPage + Kind::Standard, envelope(servicePage({}, 3))),
        input(nextPage + Kind::Custom, MallReplies::refusal(300, QStringLiteral("暂无更多数据"))),
        input(Kind::Product, envelope(QVariantMap{})),
        input(Kind::Standard, MallReplies::refusal(400, QStringLiteral("请重新登录")))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Fuzz::freshState();
    MallReplies::setUp();
    const QByteArray all = Fuzz::bytes(data, size);
    const int kind = quint8(all.at(0)) % 3;
    const int page = quint8(all.at(0)) / 3 % 2 + 1;
    QVariant reply;
    if (!HttpClient::decodeBody(all.mid(1), true, &reply)) return 0;

    {
        Mall_orderListViewController list;
        list.setType_order(kind);
        list.loadViewIfNeeded();
        if (page > 1) list.handleReply(kind, 1, decoded(firstPage(kind)), false);
        const QVariantList before = list.orderList();
        list.handleReply(kind, page, reply, false);
        FUZZ_CHECK(MallReplies::showEveryRow(list.mTableView(), &list));

        const QVariantList after = list.orderList();
        if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) FUZZ_CHECK(after.size() <= before.size());
        if (page > 1) FUZZ_CHECK(after.mid(0, before.size()) == before);
    }
    MallReplies::endRequests();
    return 0;
}
