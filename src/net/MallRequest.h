#pragma once

#include "FailedRequest.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class HttpClient;
class RequestClient;
class HttpTask;

// What the mall helpers share for their requests: the mall REST server's URLs, a request manager
// made for one request, and sending on any client with the failure handed over as the failed
// request.
class MallRequest final {
public:
    // (reply, no failure) or (invalid, the failed request); once, on the main thread.
    using Completion = std::function<void(const QVariant& reply, const FailedRequest& failure)>;
    // The same as a success and a failure callback; either may be empty.
    using Success = std::function<void(const QVariant& reply)>;
    using Failure = std::function<void(const FailedRequest& failure)>;

    // "%@/%@": the mall REST server's base address, "/" and the path.
    static QString restUrl(const QString& path);
    // "%@/V3.0.0/%@".
    static QString restV3Url(const QString& path);

    // A new request manager with the HTTP client's defaults (no base address, form fields,
    // replies read as JSON of the JSON content types, 60 s time-out, nothing of the app's own)
    // that deletes itself after its request.
    static RequestClient* newRequestManager();

    // Sends `method` ("GET", "POST", "PATCH" or "DELETE") with the fields (invalid: none); a
    // cancelled request's completion runs as RequestOutcome says, on any client.
    static HttpTask* send(HttpClient* client, const QString& method, const QString& url,
                          const QVariant& fields, Completion completion);
    // The same on a new request manager, which it returns.
    static QPointer<HttpClient> sendOnNewManager(const QString& method, const QString& url,
                                                 const QVariant& fields, Completion completion);
    static Completion split(Success success, Failure failure);

    // A text for a field or path part the helpers build themselves: a null text (a missing value)
    // as "".
    static QString text(const QString& value);
};
