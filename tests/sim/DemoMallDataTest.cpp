#include "DemoMallClient.h"
#include "net/EndpointTable.h"
#include "sim/Sandbox.h"
#include "sim/mall/DemoMall.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

namespace {
// The body of a GET on one of the sandbox's servers (empty when it failed).
QByteArray fetch(QNetworkAccessManager& network, EndpointTable::Server server, const QString& path) {
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(EndpointTable::origin(server) + path)));
    [[maybe_unused]] const bool done = QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

// The sandbox with its demo mall, asked as the app asks it.
struct DemoSandbox {
    Sandbox sandbox;
    bool started = sandbox.start();
    QNetworkAccessManager network;

    QVariantMap post(const QString& path, const QVariantMap& fields, bool json = false) {
        return DemoMallClient::post(
            network, *static_cast<EnvelopeServerSim*>(sandbox.server(EndpointTable::Server::MallApi)), path,
            fields, {}, json);
    }
    QVariantList cart(const QString& userId) {
        return DemoMallClient::cartLines(
            post("shoppingCarts", {{"userId", userId}, {"villageId", "101"}}, true));
    }
};
} // namespace

// The demo mall's data keeps the rules the demo servers apply: its orders add up as orders made
// in the sandbox do, its goods show one picture, and its promises are what its rules give.
class DemoMallDataTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Every order of the data, as its detail gives it: a product order's goods (unit price times
    // quantity) with its freight, less its coupon, are what it costs, its pieces its count; a
    // service order's items (unit price times number) are its amount, which is what it costs.
    void seededOrdersAddUp() {
        DemoSandbox s;
        QVERIFY(s.started);
        const QVariantMap root = DemoMall::readRoot().value_or(QVariantMap());
        QVariantList product;
        QVariantList standard;
        for (const QVariant& kinds : root.value("orders").toMap()) {
            product << kinds.toMap().value("product").toList();
            standard << kinds.toMap().value("standard").toList();
        }
        for (const QVariant& orders : root.value("reviewOrders").toMap())
            product << orders.toList();
        QVERIFY(product.size() > 20 && standard.size() > 10);

        for (const QVariant& seeded : std::as_const(product)) {
            const QString id = seeded.toMap().value("orderId").toString();
            const QVariantMap detail = DemoMallClient::data(s.post("productOrders/id", {{"orderId", id}}));
            qint64 goods = 0;
            qint64 pieces = 0;
            for (const QVariant& line : detail.value("productOrderItems").toList()) {
                goods +=
                    line.toMap().value("amount").toLongLong() * line.toMap().value("quantity").toLongLong();
                pieces += line.toMap().value("quantity").toLongLong();
            }
            const qint64 coupon =
                qRound64(detail.value("orderRebate").toMap().value("cardAmount").toDouble() * 100);
            QVERIFY2(goods + detail.value("freight").toLongLong() - coupon ==
                         detail.value("payAmount").toLongLong(),
                     qPrintable(QStringLiteral("%1: goods %2").arg(id).arg(goods)));
            QCOMPARE(pieces, seeded.toMap().value("sumNumber").toLongLong());
        }
        for (const QVariant& seeded : std::as_const(standard)) {
            const QString id = seeded.toMap().value("id").toString();
            const QVariantMap detail =
                DemoMallClient::data(s.post("ci/order/standard/view", {{"orderId", id}}));
            qint64 total = 0;
            qint64 count = 0;
            for (const QVariant& item : detail.value("items").toList()) {
                total +=
                    item.toMap().value("amount").toLongLong() * item.toMap().value("buyNumber").toLongLong();
                count += item.toMap().value("buyNumber").toLongLong();
            }
            QVERIFY2(total == detail.value("rawAmount").toLongLong(),
                     qPrintable(QStringLiteral("%1: items %2").arg(id).arg(total)));
            QCOMPARE(detail.value("payAmount").toLongLong(), detail.value("rawAmount").toLongLong());
            QCOMPARE(count, detail.value("productTotal").toLongLong());
        }
    }

    // A product whose list picture names several paths shows the first in the cart and in the
    // order made of it, one picture the image server serves.
    void goodsShowOnePicture() {
        DemoSandbox s;
        QVERIFY(s.started);
        QCOMPARE(s.post("shoppingCarts/increment",
                        {{"userId", "10001"},
                         {"villageId", "101"},
                         {"productId", "p1006"},
                         {"productName", "黄冠梨"},
                         {"productQuantity", 1},
                         {"specificationsCode", ""},
                         {"activitiesId", ""},
                         {"shoppingCartId", ""}},
                        true)
                     .value("code")
                     .toInt(),
                 200);
        QString picture;
        for (const QVariant& line : s.cart("10001"))
            if (line.toMap().value("productId") == "p1006")
                picture = line.toMap().value("productImg").toString();
        QCOMPARE(picture, QStringLiteral("/mall/product-pear.png"));
        QVERIFY(!QImage::fromData(fetch(s.network, EndpointTable::Server::Image, picture)).isNull());

        const QVariantMap submitted =
            s.post("orders/submit", DemoMallClient::cartOrder("10001", "101", "5001"), true);
        QCOMPARE(submitted.value("code").toInt(), 200);
        const QVariantMap detail = DemoMallClient::data(
            s.post("productOrders/id", {{"orderId", submitted.value("data").toMap().value("orderId")}}));
        QStringList pictures;
        for (const QVariant& line : detail.value("productOrderItems").toList())
            if (line.toMap().value("productId") == "p1006")
                pictures << line.toMap().value("productImg").toString();
        QCOMPARE(pictures, QStringList{picture});
    }

    // The mall home's tile and the page it opens promise free delivery from the subtotal the
    // village's fee rule frees it at.
    void freeDeliveryAsPromised() {
        DemoSandbox s;
        QVERIFY(s.started);
        const qint64 threshold = DemoMallClient::data(s.post("merchant/freight/view", {{"villageId", "101"}}))
                                     .value("freightAmount")
                                     .toLongLong();
        QVERIFY(threshold > 0);
        static const QRegularExpression promise(QStringLiteral("满(\\d+)元包邮"));
        QStringList promised;
        const QVariantList templates = s.post("advertisements/templates", {{"contentVillage", "101"}}, true)
                                           .value("data")
                                           .toMap()
                                           .value("resultList")
                                           .toList();
        for (const QVariant& each : templates)
            for (const QVariant& tile : each.toMap().value("channelTemplateContentList").toList()) {
                const QRegularExpressionMatch match =
                    promise.match(tile.toMap().value("productSubtitle").toString());
                if (!match.hasMatch()) continue;
                promised << match.captured(1);
                const QString page = tile.toMap().value("redirectPath").toString();
                const QString web = EndpointTable::origin(EndpointTable::Server::Web);
                QVERIFY(page.startsWith(web));
                const QRegularExpressionMatch onPage = promise.match(
                    QString::fromUtf8(fetch(s.network, EndpointTable::Server::Web, page.mid(web.size()))));
                QVERIFY(onPage.hasMatch());
                promised << onPage.captured(1);
            }
        QVERIFY(!promised.isEmpty());
        for (const QString& yuan : std::as_const(promised))
            QCOMPARE(yuan.toLongLong() * 100, threshold);
    }
};

NW_TEST(DemoMallDataTest)
#include "DemoMallDataTest.moc"
