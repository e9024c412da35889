#pragma once

#include <QJsonObject>
#include <QString>

class SimHttpServer;

// What the demo estate's red packets point at, served by the base server itself so that the links
// and pictures of a prize work on loopback: the coupon page "/demo/coupon.html", the merchant logo
// "/demo/logo.png" and the gift picture "/demo/gift.png" (our own drawings, made at start).
namespace DemoPrizeFiles {

inline const QString kOriginPlaceholder = QStringLiteral("{sandbox}");

void serve(SimHttpServer& server);
// The prize with "{sandbox}" in every text replaced by the origin.
QJsonObject expand(const QJsonObject& prize, const QString& origin);

} // namespace DemoPrizeFiles
