#pragma once

#include "platform/net/HttpClient.h"

// The HTTP client of the request layer, which every client of a server role is (AppHTTPClient,
// RequestManager, MallRequest's managers): an HttpClient whose requests call their completions back
// as RequestOutcome says, a cancelled one inside a ResidentCancel::Delivery, and whose every
// request keeps the request layer's rule (RequestRule: whom its answer is for, acts through their
// page's gate). Its request methods take the place of HttpClient's, so that no page's
// request can leave that out.
class RequestClient : public HttpClient {
    Q_OBJECT
public:
    explicit RequestClient(const QString& baseAddress = {}, QObject* parent = nullptr);

    HttpTask* GET(const QString& path, const QVariant& parameters, Completion completion);
    HttpTask* POST(const QString& path, const QVariant& parameters, Completion completion);
    HttpTask* POST(const QString& path, const QVariant& parameters, const QList<HttpFilePart>& files,
                   Completion completion);
    HttpTask* PATCH(const QString& path, const QVariant& parameters, Completion completion);
    HttpTask* DELETE(const QString& path, const QVariant& parameters, Completion completion);

protected:
    Completion outgoing(const QString& method, const QUrl& url, Completion completion) override;
};
