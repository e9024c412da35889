#pragma once

#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallAddresses.h"
#include "sim/mall/DemoMallOrders.h"
#include "sim/mall/DemoMallServer.h"
#include "support/RoleSimFixture.h"
#include "support/SimFixture.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

namespace DemoMallClient {

// The "data" of a reply envelope.
inline QVariantMap data(const QVariantMap& envelope) {
    return envelope.value("data").toMap();
}

// The mall lines of a "shoppingCarts" reply envelope.
inline QVariantList cartLines(const QVariantMap& envelope) {
    return data(envelope).value("ebusiness").toMap().value("cartlist").toList();
}

// The "orders/submit" body that orders the account's chosen cart lines in the village to the
// address, without coupon.
inline QVariantMap cartOrder(const QString& userId, const QString& vid, const QString& addressId) {
    return {{"userId", userId}, {"villageId", vid}, {"remark", ""}, {"deliveryAddressId", addressId},
            {"cardId", ""},     {"isWallet", "0"}};
}

// A form POST (or JSON with `json`) below the server's "/api", with the token cookie when one is
// given; the reply's envelope (empty when none came within 5 s).
inline QVariantMap post(QNetworkAccessManager& network, const EnvelopeServerSim& server, const QString& path,
                        const QVariantMap& fields, const QString& token = {}, bool json = false) {
    QNetworkRequest request(server.url(server.fullPath(path)));
    QByteArray body;
    if (json) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        body = QJsonDocument::fromVariant(fields).toJson();
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        QUrlQuery form;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            form.addQueryItem(it.key(), it.value().toString());
        body = form.toString(QUrl::FullyEncoded).toUtf8();
    }
    if (!token.isEmpty()) request.setRawHeader("Cookie", "Cookie=" + token.toUtf8());
    QNetworkReply* reply = network.post(request, body);
    [[maybe_unused]] const bool done = QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
    const QVariantMap envelope = QJsonDocument::fromJson(reply->readAll()).toVariant().toMap();
    reply->deleteLater();
    return envelope;
}

// The demo estate's base server and the demo mall on loopback.
struct Mall {
    RoleSimFixture<DemoEstateServer> base{EndpointTable::Server::Base};
    DemoMallServer* mall = new DemoMallServer(&base.server());
    SimFixture fixture{EndpointTable::Server::MallApi, std::unique_ptr<SimHttpServer>(mall)};
    QNetworkAccessManager network;

    QVariantMap post(const QString& path, const QVariantMap& fields, const QString& token = {},
                     bool json = false) {
        return DemoMallClient::post(network, *mall, path, fields, token, json);
    }
    // The sandbox's orders and addresses on the same server, which the order confirmation uses;
    // the orders it serves.
    DemoMallOrders::Book attachCheckout() {
        DemoMallOrders::Book orders = DemoMallOrders::serveBook(
            mall, QString(), [m = mall](const QString& account, const QVariantMap& order) {
                m->orderCancelled(account, order);
            });
        mall->attachCheckout(orders, DemoMallAddresses::serveBook(mall));
        return orders;
    }
    // The account's mall cart lines in the village.
    QVariantList cart(const QString& userId, const QString& vid) {
        return cartLines(
            post(QStringLiteral("shoppingCarts"), {{"userId", userId}, {"villageId", vid}}, {}, true));
    }
    QVariantMap adverts(const QString& vid) {
        return post(QStringLiteral("advertisements"),
                    {{"channelNum", "SY01"}, {"channelType", "A"}, {"contentVillage", vid}}, {}, true);
    }
};

} // namespace DemoMallClient
