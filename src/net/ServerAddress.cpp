#include "ServerAddress.h"

#include "EndpointTable.h"
#include "ServerPaths.h"

using Server = EndpointTable::Server;

QString ServerAddress::baseServer() {
    return EndpointTable::origin(Server::Base) + ServerPaths::BaseCi;
}

QString ServerAddress::smartHomeBranch() {
    return EndpointTable::origin(Server::Base) + ServerPaths::SmartHomeCi;
}

QString ServerAddress::advertServer() {
    return EndpointTable::origin(Server::Advert) + ServerPaths::AdvertCi;
}

QString ServerAddress::cloudServer() {
    // The slash is part of the result, so a path appended here must not begin with one;
    // mallRestServer() ends without it.
    return EndpointTable::originWithPort(Server::Cloud) + QLatin1Char('/');
}

QString ServerAddress::mallApiServer() {
    return EndpointTable::origin(Server::MallApi) + ServerPaths::MallApi;
}

QString ServerAddress::mallApiHost() {
    return EndpointTable::host(Server::MallApi);
}

QString ServerAddress::mallRestServer() {
    return EndpointTable::originWithPort(Server::MallRest);
}

QString ServerAddress::imageServer() {
    return EndpointTable::origin(Server::Image);
}

QString ServerAddress::houseRentAndSalePage() {
    return EndpointTable::origin(Server::Web) + QStringLiteral("/house/rentAndSale.html");
}

QString ServerAddress::businessConsultationPage() {
    return EndpointTable::origin(Server::Web) + QStringLiteral("/consult.html");
}

QString ServerAddress::partnerArticlePage() {
    return EndpointTable::origin(Server::Web) + QStringLiteral("/partner.html");
}

QString ServerAddress::lifePaymentPage() {
    return EndpointTable::origin(Server::Web) + QStringLiteral("/lifePay.html");
}
