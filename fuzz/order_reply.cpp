// The order lists' replies as the order list reads them (OrderListLoader::readOrders):
// product orders ("productOrders", a list in "data"), standard and custom service orders
// ({"result", "totalPage"} in "data"), and every row of the list filled (LSProductOrderCell, the
// service order's title, goods and last rows, Mall_customizeCell: one of each, made once, as the
// table reuses them). The first byte chooses the kind (its value modulo 3); the rest is the body.
// Whatever the body, nothing crashes, a reply that is not an accepted one gives no order, an
// accepted one gives exactly the orders its list holds, and only a service page with orders has a
// page count.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/order/LSProductOrderCell.h"
#include "mall/order/Mall_customizeCell.h"
#include "mall/order/Mall_orderGoodsCell.h"
#include "mall/order/OrderListLoader.h"
#include "mall/order/Mall_orderLastCell.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_orderTitleCell.h"
#include "platform/foundation/Values.h"

#include <QScopeGuard>

namespace {
using Kind = Mall_orderListViewController::Kind;
using Orders = OrderListLoader::Orders;

// The rows of the list, as the table reuses them: one of each kind, for the process.
struct Rows {
    LSProductOrderCell product;
    Mall_customizeCell custom;
    Mall_orderTitleCell title;
    Mall_orderGoodsCell goods;
    Mall_orderLastCell last;

    void show(int kind, const QVariantList& orders) {
        for (const QVariant& entry : orders) {
            const QVariantMap order = entry.toMap();
            if (kind == Kind::Product) {
                product.showWithDic(order);
            } else if (kind == Kind::Custom) {
                custom.setOrderDic(order);
            } else {
                title.setTitleMessDic(order);
                for (const QVariant& item : Values::list(order, "items"))
                    goods.setGoodsDic(item.toMap());
                last.setOrederMessDic(order);
            }
        }
    }
    // Back to empty rows, as the table gives them for reuse: no order of an input is held into the
    // next one.
    void clear() {
        product.showWithDic({});
        custom.setOrderDic({});
        title.setTitleMessDic({});
        goods.setGoodsDic({});
        last.setOrederMessDic({});
    }
};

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

QByteArray input(char choice, const QByteArray& body) {
    return choice + body;
}

} // namespace

NW_FUZZ_SEEDS {
    using MallReplies::envelope;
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
        input(Kind::Product,
              envelope(QVariantList{productOrder(QStringLiteral("P4"), QStringLiteral("A"), 1)})),
        input(Kind::Standard, envelope(servicePage({}, 3))),
        input(Kind::Custom, MallReplies::refusal(300, QStringLiteral("暂无更多数据"))),
        input(Kind::Product, envelope(QVariantMap{})),
        input(Kind::Standard, MallReplies::refusal(400, QStringLiteral("请重新登录")))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The app as a resident uses the order list, once: the reader reads only the reply.
    static Rows* rows = (MallReplies::setUpOnce(), new Rows);
    // The picture loads that the rows start end with the input, before they reach the network.
    const auto loadsEnded = qScopeGuard(Fuzz::endPictureLoads);
    const QByteArray all = Fuzz::bytes(data, size);
    const int kind = quint8(all.at(0)) % 3;
    const std::optional<QVariant> reply = Fuzz::decodedReply(all.mid(1));
    if (!reply) return 0;

    const Orders read = OrderListLoader::readOrders(kind, *reply);
    rows->show(kind, read.orders);
    rows->clear();
    if (read.outcome != Orders::Outcome::Orders) {
        FUZZ_CHECK(read.orders.isEmpty());
        FUZZ_CHECK(!read.totalPage.has_value());
        return 0;
    }
    const QVariant body = reply->toMap().value(QStringLiteral("data"));
    const QVariant list = kind == Kind::Product ? body : body.toMap().value(QStringLiteral("result"));
    FUZZ_CHECK(read.orders == Values::list(list));
    FUZZ_CHECK(read.totalPage.has_value() == (kind != Kind::Product && !read.orders.isEmpty()));
    return 0;
}
