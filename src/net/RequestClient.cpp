/*
 * Passes each request through RequestRule before handing it to HttpClient. The GET, POST, PATCH
 * and DELETE methods share one pattern: checked() wraps the caller's completion, and the base
 * class then sends the request with that wrapped completion in place of the original.
 */
#include "RequestClient.h"

#include "RequestOutcome.h"
#include "RequestRule.h"

HttpClient::Completion RequestClient::checked(const QString& method, const QString& path,
                                              const QVariant& parameters, Completion completion) {
    // The rule receives the full URL made from the path, whereas the base class is still given the
    // path as the caller wrote it. The rule's completion is the inner one and RequestOutcome's
    // wrapper goes around it.
    return RequestOutcome::delivered(
        RequestRule::sending(method, urlForPath(path), parameters, std::move(completion)));
}

RequestClient::RequestClient(const QString& baseAddress, QObject* parent)
    : HttpClient(baseAddress, parent) {}

HttpTask* RequestClient::GET(const QString& path, const QVariant& parameters, Completion completion) {
    return HttpClient::GET(path, parameters,
                           checked(QStringLiteral("GET"), path, parameters, std::move(completion)));
}

HttpTask* RequestClient::POST(const QString& path, const QVariant& parameters, Completion completion) {
    return HttpClient::POST(path, parameters,
                            checked(QStringLiteral("POST"), path, parameters, std::move(completion)));
}

HttpTask* RequestClient::POST(const QString& path, const QVariant& parameters,
                              const QList<HttpFilePart>& files, Completion completion) {
    // The files go to the base class alone; the rule sees just the parameters.
    return HttpClient::POST(path, parameters, files,
                            checked(QStringLiteral("POST"), path, parameters, std::move(completion)));
}

HttpTask* RequestClient::PATCH(const QString& path, const QVariant& parameters, Completion completion) {
    return HttpClient::PATCH(path, parameters,
                             checked(QStringLiteral("PATCH"), path, parameters, std::move(completion)));
}

HttpTask* RequestClient::DELETE(const QString& path, const QVariant& parameters, Completion completion) {
    return HttpClient::DELETE(path, parameters,
                              checked(QStringLiteral("DELETE"), path, parameters, std::move(completion)));
}

HttpClient::Completion RequestClient::outgoing(const QString& method, const QUrl& url,
                                               Completion completion) {
    // No parameters are available at this point, so the rule works from the method and URL.
    return RequestRule::outgoing(method, url, std::move(completion));
}
