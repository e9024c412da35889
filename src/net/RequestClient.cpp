#include "RequestClient.h"

#include "RequestOutcome.h"
#include "RequestRule.h"

RequestClient::RequestClient(const QString& baseAddress, QObject* parent)
    : HttpClient(baseAddress, parent) {}

HttpTask* RequestClient::GET(const QString& path, const QVariant& parameters, Completion completion) {
    return HttpClient::GET(path, parameters, RequestOutcome::delivered(std::move(completion)));
}

HttpTask* RequestClient::POST(const QString& path, const QVariant& parameters, Completion completion) {
    return HttpClient::POST(path, parameters, RequestOutcome::delivered(std::move(completion)));
}

HttpTask* RequestClient::POST(const QString& path, const QVariant& parameters,
                              const QList<HttpFilePart>& files, Completion completion) {
    return HttpClient::POST(path, parameters, files, RequestOutcome::delivered(std::move(completion)));
}

HttpTask* RequestClient::PATCH(const QString& path, const QVariant& parameters, Completion completion) {
    return HttpClient::PATCH(path, parameters, RequestOutcome::delivered(std::move(completion)));
}

HttpTask* RequestClient::DELETE(const QString& path, const QVariant& parameters, Completion completion) {
    return HttpClient::DELETE(path, parameters, RequestOutcome::delivered(std::move(completion)));
}

HttpClient::Completion RequestClient::outgoing(const QString& method, const QUrl& url,
                                               Completion completion) {
    return RequestRule::outgoing(method, url, std::move(completion));
}
