#include "RequestClient.h"

#include "RequestOutcome.h"
#include "RequestRule.h"

RequestClient::RequestClient(const QString& baseAddress, QObject* parent)
    : HttpClient(baseAddress, parent) {}

HttpTask* RequestClient::GET(const QString& path, const QVariant& parameters, Completion completion) {
    RequestRule::checkScope(QStringLiteral("GET"), urlForPath(path), parameters);
    return HttpClient::GET(path, parameters, RequestOutcome::delivered(std::move(completion)));
}

HttpTask* RequestClient::POST(const QString& path, const QVariant& parameters, Completion completion) {
    RequestRule::checkScope(QStringLiteral("POST"), urlForPath(path), parameters);
    return HttpClient::POST(path, parameters, RequestOutcome::delivered(std::move(completion)));
}

HttpTask* RequestClient::POST(const QString& path, const QVariant& parameters,
                              const QList<HttpFilePart>& files, Completion completion) {
    RequestRule::checkScope(QStringLiteral("POST"), urlForPath(path), parameters);
    return HttpClient::POST(path, parameters, files, RequestOutcome::delivered(std::move(completion)));
}

HttpTask* RequestClient::PATCH(const QString& path, const QVariant& parameters, Completion completion) {
    RequestRule::checkScope(QStringLiteral("PATCH"), urlForPath(path), parameters);
    return HttpClient::PATCH(path, parameters, RequestOutcome::delivered(std::move(completion)));
}

HttpTask* RequestClient::DELETE(const QString& path, const QVariant& parameters, Completion completion) {
    RequestRule::checkScope(QStringLiteral("DELETE"), urlForPath(path), parameters);
    return HttpClient::DELETE(path, parameters, RequestOutcome::delivered(std::move(completion)));
}

HttpClient::Completion RequestClient::outgoing(const QString& method, const QUrl& url,
                                               Completion completion) {
    return RequestRule::outgoing(method, url, std::move(completion));
}
