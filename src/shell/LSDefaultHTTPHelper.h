#pragma once

#include "net/MallRequest.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class HttpClient;

// The requests to the mall REST server, whose replies are the envelope {"statusCode", "data" |
// "doc", "statusMsg"}, one operation per request form. Each sends one request through a request
// manager of its own (MallRequest::newRequestManager) on a full URL (MallRequest::restUrl or
// restV3Url) and hands the caller the member of the envelope that the reply rule picks, an array
// with the null values of its dictionaries replaced by "" (LSRequestObj::removeEmptys).
//
// The reply rule: a "statusCode" whose "%@" text is "000000" selects the payload member ("data"
// when the reply has one, even null, else "doc"; the form POST postDataJsonWithURL() always
// "doc"); anything else selects "statusMsg"; a missing member selects nothing (an invalid
// QVariant). A caller tells the payload from the server's message by its kind.
//
// Callbacks run once, on the main thread. Success: the GET and DELETE forms always call it, also
// with nothing. The POST and PATCH forms call it with what the rule selected; when it selected
// nothing, they call it with nothing after "000000" and the failure callback with a refusal
// (kRefusedText, HttpError::Kind::BadReply) after any other code, so a busy indicator always ends
// and a refusal never looks like a success. Failure (no answer, an HTTP error status, a body that
// is not JSON, a content type other than JSON's): the GET and DELETE forms hand over the failed
// request, the POST and PATCH forms its error. Nothing is shown or logged here.
class LSDefaultHTTPHelper {
public:
    using Response = MallRequest::Success;
    using RequestFailure = MallRequest::Failure;
    using ErrorFailure = std::function<void(const HttpError& error)>;

    static inline const QString kSuccessCode = QStringLiteral("000000");
    static inline const QString kRefusedText = QStringLiteral("服务器拒绝了请求，未给出原因");

    LSDefaultHTTPHelper() = default;
    virtual ~LSDefaultHTTPHelper() = default;

    // GET without fields.
    static QPointer<HttpClient> getDataJsonWithURL(const QString& url, Response response,
                                                   RequestFailure failure);
    // GET with the fields as query string.
    static QPointer<HttpClient> getDataJsonWithURL(const QString& url, const QVariantMap& parameter,
                                                   Response response, RequestFailure failure);
    // The same, after hiding the network-activity indicator.
    static QPointer<HttpClient> getNoNSJSONWithURL(const QString& url, const QVariantMap& parameter,
                                                   Response response, RequestFailure failure);
    // POST of the fields, form-encoded.
    static QPointer<HttpClient> postWithURL(const QString& url, const QVariantMap& postDic, Response response,
                                            ErrorFailure failure);
    // The same, with the "doc" rule only.
    static void postDataJsonWithURL(const QString& url, const QVariantMap& postDic, Response response,
                                    ErrorFailure failure);
    // PATCH of the fields, form-encoded.
    static QPointer<HttpClient> PATCHWith(const QString& url, const QVariantMap& parmas, Response response,
                                          ErrorFailure failure);
    // DELETE without fields.
    static QPointer<HttpClient> DELETEDataJsonWithURL(const QString& url, Response response,
                                                      RequestFailure failure);

    // The reply rule with "doc" / "data" as the payload's name.
    virtual QVariant isStatusCode(const QVariant& reply) const;
    virtual QVariant isStatusCodeAndData(const QVariant& reply) const;
    // Takes nothing and does nothing.
    void getDes() const {}

private:
    enum class Rule { ByPayload, DocOnly };
    static QVariant resultOf(const QVariant& reply, Rule rule);
    // The GET and DELETE forms.
    static QPointer<HttpClient> sendAnswering(const QString& method, const QString& url,
                                              const QVariant& fields, Response response,
                                              RequestFailure failure);
    // The POST and PATCH forms.
    static QPointer<HttpClient> sendPosting(const QString& method, const QString& url, const QVariant& fields,
                                            Rule rule, Response response, ErrorFailure failure);
};
