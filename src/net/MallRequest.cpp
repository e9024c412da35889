/*
 * Sends mall requests through an HTTP client and turns each outcome into one completion call, with
 * either a reply or a FailedRequest. send() is the core: sendOnNewManager() runs it on a client
 * made for that request, and split() builds a completion for it from separate success and failure
 * callbacks.
 */
#include "MallRequest.h"

#include "RequestClient.h"
#include "RequestOutcome.h"
#include "ServerAddress.h"
#include "ServerPaths.h"
#include "platform/net/HttpClient.h"

#include <memory>

QString MallRequest::restUrl(const QString& path) {
    // The slash is added here, so the path comes without a leading one.
    return ServerAddress::mallRestServer() + u'/' + path;
}

QString MallRequest::restV3Url(const QString& path) {
    return ServerAddress::mallRestServer() + ServerPaths::MallRestV3 + u'/' + path;
}

RequestClient* MallRequest::newRequestManager() {
    auto* manager = new RequestClient;
    // The manager has no parent and frees itself, so callers must not delete it.
    manager->setDeletesItselfWhenIdle(true);
    return manager;
}

HttpTask* MallRequest::send(HttpClient* client, const QString& method, const QString& url,
                            const QVariant& fields, Completion completion) {
    // The request's method and URL are known once it is sent; its completion always runs later.
    auto request = std::make_shared<FailedRequest>();
    // The callback shares ownership of the request record, which keeps it alive after send()
    // returns and lets the lines below fill it in once the task exists.
    HttpTask::Completion done =
        RequestOutcome::delivered([request, completion](const QVariant& reply, const HttpError& error) {
            if (!completion) return;
            if (!error) {
                completion(reply, FailedRequest());
                return;
            }
            FailedRequest failed = *request;
            failed.error = error;
            completion(QVariant(), failed);
        });
    HttpTask* task = nullptr;
    // Methods are matched exactly, in capitals; DELETE is the final branch and is not compared.
    if (method == QLatin1String("GET"))
        task = client->GET(url, fields, std::move(done));
    else if (method == QLatin1String("POST"))
        task = client->POST(url, fields, std::move(done));
    else if (method == QLatin1String("PATCH"))
        task = client->PATCH(url, fields, std::move(done));
    else
        task = client->DELETE(url, fields, std::move(done));
    request->method = task->method();
    request->url = task->url();
    return task;
}

QPointer<HttpClient> MallRequest::sendOnNewManager(const QString& method, const QString& url,
                                                   const QVariant& fields, Completion completion) {
    HttpClient* manager = newRequestManager();
    send(manager, method, url, fields, std::move(completion));
    // Returned as a QPointer, which becomes null once the manager has deleted itself.
    return manager;
}

MallRequest::Completion MallRequest::split(Success success, Failure failure) {
    return [success, failure](const QVariant& reply, const FailedRequest& failed) {
        // An outcome whose callback is empty is dropped silently.
        if (failed.isFailure()) {
            if (failure) failure(failed);
        } else if (success) {
            success(reply);
        }
    };
}

QString MallRequest::text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}
