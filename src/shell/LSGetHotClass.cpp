/*
 * Sends the recommendation request through the shared AppHTTPClient with a path relative to that
 * client, not through the inherited forms, which take a full URL.
 */
#include "LSGetHotClass.h"

#include "net/AppHTTPClient.h"

HttpTask* LSGetHotClass::getAllActivity(const std::optional<QVariantMap>& parameter,
                                        MallRequest::Completion response) {
    if (!parameter) return nullptr;
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    return MallRequest::send(client, QStringLiteral("POST"), QStringLiteral("products/recommendation"),
                             *parameter, std::move(response));
}
