/*
 * Drives the mall's checkout over real HTTP on loopback and checks both the replies and the order
 * book behind them. A test builds its own Mall, and attachCheckout() must run before the first
 * request, because it adds the orders and addresses that checkout works on. The book it returns is
 * live, so tests send a request and then read the same handle to see what the server stored.
 * Helpers build JSON bodies for submitted orders and a multipart body for custom requests. Money
 * goes in as yuan text for the coupon query and comes back from a submitted order in fen.
 */
#include "DemoMallClient.h"
#include "support/TestSupport.h"

#include <QHttpMultiPart>

using DemoMallClient::Mall;

namespace {
const QString kSubmit = QStringLiteral("orders/submit");

// A custom service request as the app sends it: multipart fields, then one "extraImg" part per
// photo; the reply's envelope.
QVariantMap customRequest(Mall& m, const QString& merchantId, const QString& addressId,
                          const QList<QByteArray>& photos) {
    // Allocated on the heap because the upload outlives the post() call: the network manager reads
    // the parts while the event loop runs, so a local object would be gone too early.
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const QList<QPair<QString, QString>> fields{{"userId", "10001"},
                                                {"villageId", "101"},
                                                {"merchantId", merchantId},
                                                {"deliveryAddressId", addressId},
                                                {"extraMsg", "阳台晾衣架坏了"}};
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        body->append(part);
    }
    for (const QByteArray& photo : photos) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"extraImg\"; filename=\"image.jpg\""));
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
        part.setBody(photo);
        body->append(part);
    }
    // The content type with its boundary is set by the multipart overload of post(), so the
    // request carries no header of its own.
    QNetworkReply* reply =
        m.network.post(QNetworkRequest(m.mall->url(m.mall->fullPath("ci/custom/order/submit"))), body);
    // Hands the body to the reply, so the deleteLater() below frees both, and only after the
    // upload no longer needs it.
    body->setParent(reply);
    // Runs the event loop for up to 5 s, which the server needs as well to answer in this process.
    // If no JSON arrives, the envelope is an empty map whose code reads as 0, and a comparison
    // with 200 or 300 then fails.
    [[maybe_unused]] const bool done = QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
    const QVariantMap envelope = QJsonDocument::fromJson(reply->readAll()).toVariant().toMap();
    reply->deleteLater();
    return envelope;
}

// The coupon is a QVariant so that callers can send none (""), a number (8101) or text ("8103"),
// the forms the tests below use.
QVariantMap order(const QString& village, const QString& address, const QVariant& cardId,
                  const QVariantList& products = {}) {
    QVariantMap body{{"userId", "10001"}, {"villageId", village},
                     {"remark", ""},      {"deliveryAddressId", address},
                     {"cardId", cardId},  {"isWallet", "0"}};
    // Leaving the key out is what makes this a cart order: the mall then takes the chosen cart
    // lines. With the key present, it orders the listed products directly.
    if (!products.isEmpty()) body.insert("products", products);
    return body;
}

QVariantMap product(const QString& id, const QString& sku, const QVariant& quantity) {
    return {
        {"productId", id}, {"activitiesId", ""}, {"productSpecificationsCode", sku}, {"quantity", quantity}};
}

// Keeps the order of the list, so comparing the result checks the sequence too. The ids stay
// QVariants, which compare numbers by value, so int literals match numbers parsed from JSON.
QVariantList ids(const QVariantList& coupons) {
    QVariantList found;
    for (const QVariant& coupon : coupons)
        found << coupon.toMap().value("id");
    return found;
}
} // namespace

// The demo mall's order confirmation: coupons by the order's total, the mall's hours per village,
// and the orders it accepts and refuses.
class DemoMallCheckoutTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // state left by another.
    void init() { TestSupport::freshState(); }

    void couponsAndHours() {
        Mall m;
        m.attachCheckout();
        // Only the total varies between calls, so a difference in the coupons offered comes from
        // the amount alone.
        const auto coupons = [&m](const QString& total) {
            return m
                .post("common/order/stamp/and/wallet",
                      {{"userId", "10001"}, {"villageId", "101"}, {"totalPrice", total}})
                .value("data")
                .toMap();
        };
        QCOMPARE(ids(coupons("20").value("stampsList").toList()), (QVariantList{8101, 8103}));
        // 60.6 is the total of the cart order in acceptedOrders(), goods 55.60 plus the fee of
        // 5.00. Coupon 8102 is offered here but not at 20, so its condition lies above 20 and no
        // higher than 60.6.
        QCOMPARE(ids(coupons("60.6").value("stampsList").toList()), (QVariantList{8101, 8102, 8103}));
        QCOMPARE(coupons("20").value("wallet").toMap().value("balance").toDouble(), 128.5);
        const QString logo =
            coupons("20").value("stampsList").toList().first().toMap().value("imgUrl").toString();
        // Only the start is compared, because the port after it belongs to the running server. The
        // check shows that the client gets an absolute address and not a bare path.
        QVERIFY2(logo.startsWith("http://127.0.0.1:"), qPrintable(logo));

        // With orderType "1" and no merchant, the answer depends on the village.
        const auto hours = [&m](const QString& village) {
            return m.post("merchant/agent", {{"villageId", village}, {"orderType", "1"}})
                .value("data")
                .toMap()
                .value("result")
                .toMap();
        };
        QCOMPARE(hours("101").value("isBusiness").toString(), QStringLiteral("ING"));
        QVERIFY(hours("101").value("serviceTips").toString().isEmpty());
        QCOMPARE(hours("102").value("isBusiness").toString(), QStringLiteral("NO"));
        QVERIFY(!hours("102").value("unServiceTips").toString().isEmpty());
        QCOMPARE(hours("103").value("isBusiness").toString(), QStringLiteral("CLOSURE"));
        // A village the mall does not know is answered as closed, like 103, and not with an error.
        QCOMPARE(hours("999").value("isBusiness").toString(), QStringLiteral("CLOSURE"));

        // With orderType "2" the merchant decides. The village stays 101, which is open above, so
        // the "NO" of m102 and the "CLOSURE" of m103 come from the merchants themselves.
        const auto merchant = [&m](const QString& id) {
            return m.post("merchant/agent", {{"villageId", "101"}, {"orderType", "2"}, {"merchantId", id}})
                .value("data")
                .toMap()
                .value("result")
                .toMap()
                .value("isBusiness")
                .toString();
        };
        QCOMPARE(merchant("m101"), QStringLiteral("ING"));
        QCOMPARE(merchant("m102"), QStringLiteral("NO"));
        QCOMPARE(merchant("m103"), QStringLiteral("CLOSURE"));
        QCOMPARE(merchant("m104"), QStringLiteral("ING"));
    }

    // A custom service request becomes the account's newest custom order, waiting, with the first
    // photo (on the picture shelf) or the merchant's picture; an unknown merchant or an address of
    // another village is refused.
    void customRequests() {
        Mall m;
        const DemoMallOrders::Book orders = m.attachCheckout();
        QList<QByteArray> shelved;
        // Stands in for the real shelf: it records what it is given and names the picture by the
        // count after adding, so the first photo becomes custom-1.jpg.
        m.mall->setPictureShelf([&shelved](const QByteArray& jpeg) {
            shelved << jpeg;
            return QStringLiteral("/mall/custom-%1.jpg").arg(shelved.size());
        });
        // Reads the book anew at each call. New custom orders go to the front of the list, so the
        // first entry is the latest one.
        const auto newest = [&orders] {
            return orders->value("10001").toMap().value("custom").toList().first().toMap();
        };
        QVariantMap reply = customRequest(m, "m101", "5001", {"first", "second"});
        QCOMPARE(reply.value("code").toInt(), 200);
        QCOMPARE(reply.value("data").toMap().value("id"), newest().value("id"));
        // Two photos were sent, yet the shelf was called once, with the first.
        QCOMPARE(shelved, (QList<QByteArray>{"first"}));
        QCOMPARE(newest().value("listImg").toString(), QStringLiteral("/mall/custom-1.jpg"));
        QCOMPARE(newest().value("orderStatus").toInt(), 1);
        QCOMPARE(newest().value("merchantName").toString(), QStringLiteral("洁衣坊洗衣"));
        QCOMPARE(newest().value("extraMsg").toString(), QStringLiteral("阳台晾衣架坏了"));

        // Without a photo the shelf is not called, so its count stays at 1 and the order shows the
        // merchant's picture.
        QCOMPARE(customRequest(m, "m103", "5001", {}).value("code").toInt(), 200);
        QCOMPARE(newest().value("listImg").toString(), QStringLiteral("/mall/merchant-repair.png"));
        QCOMPARE(shelved.size(), 1);

        // Taken after both accepted requests, so the comparison at the end covers just the two
        // refused ones.
        const qsizetype count = orders->value("10001").toMap().value("custom").toList().size();
        reply = customRequest(m, "m999", "5001", {});
        QCOMPARE(reply.value("code").toInt(), 300);
        QCOMPARE(reply.value("msg").toString(), DemoMallCheckout::kNoSuchMerchant);
        // Address 5003 belongs to village 102, as acceptedOrders() uses it, while customRequest()
        // always sends village 101.
        QCOMPARE(customRequest(m, "m101", "5003", {}).value("msg").toString(),
                 DemoMallCheckout::kNoSuchAddress);
        QCOMPARE(orders->value("10001").toMap().value("custom").toList().size(), count);
    }

    // A refusal comes back in one of two ways: as msg with code 300, or as checkMsg inside the
    // data with code 200. Each row fills one and leaves the other empty.
    void refusals_data() {
        QTest::addColumn<QVariantMap>("body");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("checkMsg");
        QTest::newRow("unknown address") << order("101", "9999", "") << "收货地址不存在"
                                         << "";
        QTest::newRow("address of another village") << order("101", "5003", "") << "收货地址不存在"
                                                    << "";
        QTest::newRow("coupon not held") << order("101", "5001", 777) << "优惠券不可用"
                                         << "";
        // The account holds 8102, unlike 777 above, but one p1005-1 costs too little to meet its
        // condition.
        QTest::newRow("condition missed")
            << order("101", "5001", 8102, {product("p1005", "p1005-1", 1)}) << "未达到优惠券使用条件"
            << "";
        QTest::newRow("unknown product")
            << order("101", "5001", "", {product("p0", "p0-1", 1)}) << "商品不存在"
            << "";
        QTest::newRow("no quantity") << order("101", "5001", "", {product("p1005", "p1005-1", 0)})
                                     << "商品数量有误"
                                     << "";
        // Five are asked for and four are left. Short stock is the case reported through checkMsg,
        // and the text names the product and what remains.
        QTest::newRow("stock short") << order("101", "5001", "", {product("p1012", "p1012-3", 5)}) << ""
                                     << "智利车厘子库存不足，仅剩4件";
    }
    void refusals() {
        QFETCH(QVariantMap, body);
        QFETCH(QString, msg);
        QFETCH(QString, checkMsg);
        Mall m;
        const DemoMallOrders::Book orders = m.attachCheckout();
        const qsizetype before = orders->value("10001").toMap().value("product").toList().size();
        const QVariantMap reply = m.post(kSubmit, body, {}, true);
        // The expected code follows from the row: an empty msg means the stock answer with 200, a
        // filled one means 300.
        QCOMPARE(reply.value("code").toInt(), msg.isEmpty() ? 200 : 300);
        QCOMPARE(reply.value("msg").toString(), msg);
        QCOMPARE(reply.value("data").toMap().value("checkMsg").toString(), checkMsg);
        // Holds for the 200 reply as well: no order may be added although the code reports
        // success.
        QCOMPARE(orders->value("10001").toMap().value("product").toList().size(), before);
    }

    // From the cart: the chosen lines are ordered and leave the cart; a voucher covering a
    // fee-free direct purchase leaves nothing to pay and is used up.
    void acceptedOrders() {
        Mall m;
        const DemoMallOrders::Book orders = m.attachCheckout();
        // No products are passed, so this orders the chosen cart lines, here with coupon 8101.
        const QVariantMap fromCart = m.post(kSubmit, order("101", "5001", 8101), {}, true);
        QCOMPARE(fromCart.value("code").toInt(), 200);
        // Goods 55.60 and the 5.00 fee, less 15 % of both (9.09).
        QCOMPARE(fromCart.value("data").toMap().value("payAmount").toInt(), 5151);
        const QVariantMap first = orders->value("10001").toMap().value("product").toList().first().toMap();
        QCOMPARE(first.value("orderId"), fromCart.value("data").toMap().value("orderId"));
        QCOMPARE(first.value("appStatus").toString(), QStringLiteral("W"));
        QCOMPARE(first.value("sumNumber").toInt(), 4);
        // The count drops to 1 and not to 0: goods that were not chosen stay in the cart.
        QCOMPARE(
            m.post("shoppingCart/queryShoppingCartProductNum", {{"userId", "10001"}, {"villageId", "101"}})
                .value("data")
                .toMap()
                .value("result")
                .toInt(),
            1);
        // Must follow the order above. What is left in the cart is not chosen, so a second cart
        // order finds nothing to buy.
        QCOMPARE(m.post(kSubmit, order("101", "5001", ""), {}, true).value("msg").toString(),
                 QStringLiteral("请选择要购买的商品"));

        // Coupon and quantity are sent as text here and as numbers in the repeat below; the mall
        // has to read both.
        const QVariantMap direct =
            m.post(kSubmit, order("102", "5003", "8103", {product("p1005", "p1005-1", "1")}), {}, true);
        QCOMPARE(direct.value("data").toMap().value("payAmount").toInt(), 0);
        // With nothing to pay, the order skips the waiting state "W" that the cart order got and
        // starts at "A".
        QCOMPARE(orders->value("10001").toMap().value("product").toList().first().toMap().value("appStatus"),
                 QVariant("A"));
        // Same order again: the voucher was spent by the first one, so it now counts as not held.
        QCOMPARE(m.post(kSubmit, order("102", "5003", 8103, {product("p1005", "p1005-1", 1)}), {}, true)
                     .value("msg")
                     .toString(),
                 QStringLiteral("优惠券不可用"));
    }
};

NW_TEST(DemoMallCheckoutTest)
#include "DemoMallCheckoutTest.moc"
