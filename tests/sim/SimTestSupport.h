#pragma once

#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayHouses.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QString>
#include <QTcpSocket>
#include <QVariantMap>
#include <memory>

// What the simulator tests share.
namespace SimTest {

// The demo estate file as the sandbox reads it (compiled in).
inline QByteArray shippedEstateJson() {
    QFile file(DemoEstate::kResourcePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A socket connected to a port of 127.0.0.1; none when it does not connect within 5 s.
inline std::unique_ptr<QTcpSocket> connectTo(quint16 port) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket->waitForConnected(5000) ? std::move(socket) : nullptr;
}

// The house key of the demo resident's house (101室 of village 101, house 6001), which its
// gateway answers to.
inline const QString kDemoHouseKey = QStringLiteral("00000000000001016001");

// The demo gateways at work, from the demo estate file as shipped; none when it does not read.
inline std::unique_ptr<DemoGatewayHouses> demoGatewayHouses() {
    const auto gateways = DemoGateway::load(DemoEstate::kResourcePath);
    return gateways && !gateways->isEmpty() ? std::make_unique<DemoGatewayHouses>(*gateways) : nullptr;
}

// A gateway's answer or message as a map.
inline QVariantMap decoded(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).toVariant().toMap();
}

// A command to the demo house's gateway: the fields with the house key ("UI").
inline QVariantMap command(const QVariantMap& fields) {
    QVariantMap map = fields;
    map.insert("UI", kDemoHouseKey);
    return map;
}

} // namespace SimTest
