/*
 * Sends requests to full URLs and reduces each reply envelope to one value before the caller sees
 * it. Replies pass through resultOf, which picks the payload member and lets select choose between
 * that payload and the status message. The public methods differ in verb, rule and sender:
 * sendAnswering hands every selected value to the response callback, while sendPosting turns a
 * refusal without a message into an error. In both, a refusal that has a message reaches the
 * response callback as that message.
 */
#include "LSDefaultHTTPHelper.h"

#include "LSRequestObj.h"
#include "net/MallRequest.h"
#include "platform/foundation/Foundation.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetworkActivityIndicator.h"

namespace {
const QString kStatusCode = QStringLiteral("statusCode");
const QString kStatusMsg = QStringLiteral("statusMsg");
const QString kData = QStringLiteral("data");
const QString kDoc = QStringLiteral("doc");

bool isSuccess(const QVariantMap& reply) {
    return Foundation::describe(reply.value(kStatusCode)) == LSDefaultHTTPHelper::kSuccessCode;
}

// The payload member after a success, else "statusMsg"; invalid when that member is missing.
QVariant select(const QVariant& reply, const QString& payload) {
    // A reply that is not a map becomes an empty map here, so the result is invalid rather than a
    // crash.
    const QVariantMap envelope = reply.toMap();
    // Presence of the key decides, not its value: a success with "data" set to null selects that
    // null, not "statusMsg".
    if (isSuccess(envelope) && envelope.contains(payload)) return envelope.value(payload);
    return envelope.value(kStatusMsg);
}
} // namespace

QVariant LSDefaultHTTPHelper::isStatusCode(const QVariant& reply) const {
    return select(reply, kDoc);
}

QVariant LSDefaultHTTPHelper::isStatusCodeAndData(const QVariant& reply) const {
    return select(reply, kData);
}

// With ByPayload, "data" wins over "doc" when both are present. For a success holding "data" [1]
// and "statusMsg" "ok" but no "doc", ByPayload gives [1], while DocOnly finds no "doc" and gives
// "ok".
QVariant LSDefaultHTTPHelper::resultOf(const QVariant& reply, Rule rule) {
    // The client's decoded reply is already a fresh, changeable copy: no second parse is needed.
    const LSDefaultHTTPHelper helper;
    const bool byData = rule == Rule::ByPayload && reply.toMap().contains(kData);
    const QVariant result = byData ? helper.isStatusCodeAndData(reply) : helper.isStatusCode(reply);
    // Only a list goes through removeEmptys; a map, a text or an invalid result is returned as
    // selected.
    if (result.typeId() == QMetaType::QVariantList) return LSRequestObj::removeEmptys(result);
    return result;
}

QPointer<HttpClient> LSDefaultHTTPHelper::sendAnswering(const QString& method, const QString& url,
                                                        const QVariant& fields, Response response,
                                                        RequestFailure failure) {
    return MallRequest::sendOnNewManager(method, url, fields,
                                         MallRequest::split(
                                             [response](const QVariant& reply) {
                                                 // The result is not tested here: a refusal without
                                                 // "statusMsg" arrives as an invalid QVariant, so the
                                                 // receiver must check isValid().
                                                 if (response) response(resultOf(reply, Rule::ByPayload));
                                             },
                                             failure));
}

QPointer<HttpClient> LSDefaultHTTPHelper::sendPosting(const QString& method, const QString& url,
                                                      const QVariant& fields, Rule rule, Response response,
                                                      ErrorFailure failure) {
    return MallRequest::sendOnNewManager(
        method, url, fields, [rule, response, failure](const QVariant& reply, const FailedRequest& failed) {
            // A failed request has no envelope to judge. Returning here keeps it from going on to
            // the rule below and calling failure a second time.
            if (failed.isFailure()) {
                if (failure) failure(failed.error);
                return;
            }
            // isSuccess is asked again because an invalid result alone is ambiguous: a bare
            // success calls response with an invalid value, a bare refusal calls failure with
            // kRefusedText.
            const QVariant result = resultOf(reply, rule);
            // Nothing selected: a success without payload or message, or a refusal without message;
            // either way the caller hears of it.
            if (result.isValid() || isSuccess(reply.toMap())) {
                if (response) response(result);
            } else if (failure) {
                failure(
                    HttpError(HttpError::Kind::BadReply, HttpError::kBadServerResponseCode, kRefusedText));
            }
        });
}

QPointer<HttpClient> LSDefaultHTTPHelper::getDataJsonWithURL(const QString& url, Response response,
                                                             RequestFailure failure) {
    return sendAnswering(QStringLiteral("GET"), url, QVariant(), response, failure);
}

QPointer<HttpClient> LSDefaultHTTPHelper::getDataJsonWithURL(const QString& url, const QVariantMap& parameter,
                                                             Response response, RequestFailure failure) {
    return sendAnswering(QStringLiteral("GET"), url, parameter, response, failure);
}

QPointer<HttpClient> LSDefaultHTTPHelper::getNoNSJSONWithURL(const QString& url, const QVariantMap& parameter,
                                                             Response response, RequestFailure failure) {
    // The indicator is switched off before the request is made; otherwise this matches the
    // parameter form of getDataJsonWithURL.
    NetworkActivityIndicator::setVisible(false);
    return sendAnswering(QStringLiteral("GET"), url, parameter, response, failure);
}

QPointer<HttpClient> LSDefaultHTTPHelper::postWithURL(const QString& url, const QVariantMap& postDic,
                                                      Response response, ErrorFailure failure) {
    return sendPosting(QStringLiteral("POST"), url, postDic, Rule::ByPayload, response, failure);
}

void LSDefaultHTTPHelper::postDataJsonWithURL(const QString& url, const QVariantMap& postDic,
                                              Response response, ErrorFailure failure) {
    // DocOnly ignores "data", unlike postWithURL, and the client pointer is dropped, so the caller
    // gets no handle on the request.
    sendPosting(QStringLiteral("POST"), url, postDic, Rule::DocOnly, response, failure);
}

QPointer<HttpClient> LSDefaultHTTPHelper::PATCHWith(const QString& url, const QVariantMap& parmas,
                                                    Response response, ErrorFailure failure) {
    return sendPosting(QStringLiteral("PATCH"), url, parmas, Rule::ByPayload, response, failure);
}

QPointer<HttpClient> LSDefaultHTTPHelper::DELETEDataJsonWithURL(const QString& url, Response response,
                                                                RequestFailure failure) {
    // DELETE shares the GET path, so unlike PATCH its failure callback receives the whole
    // FailedRequest, and a refusal without a message goes to response.
    return sendAnswering(QStringLiteral("DELETE"), url, QVariant(), response, failure);
}
