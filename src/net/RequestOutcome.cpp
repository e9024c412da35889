/*
 * Sorts a finished request's error into an outcome, tells whether a failed act may still have been
 * done, and wraps completions so that a cancelled one runs while a ResidentCancel::Delivery is
 * alive.
 */
#include "RequestOutcome.h"

#include "platform/foundation/ResidentCancel.h"
#include "platform/net/HttpError.h"

namespace RequestOutcome {

Outcome of(const HttpError& error) {
    if (!error) return Outcome::Answered;
    return error.isCancelled() ? Outcome::Cancelled : Outcome::Failed;
}

bool unknown(const HttpError& error) {
    switch (error.kind()) {
    case HttpError::Kind::None:
        return false;
    case HttpError::Kind::Cancelled:
    case HttpError::Kind::TimedOut:
    case HttpError::Kind::ContentType:
    case HttpError::Kind::BadReply:
        return true;
    case HttpError::Kind::HttpStatus:
        return error.httpStatus() >= 500;
    case HttpError::Kind::Network:
        break;
    }
    // Network errors alone get this far. The codes listed mean the server never had the request;
    // any other code leaves the act in doubt.
    switch (error.code()) {
    case HttpError::kUnsupportedURLCode:
    case HttpError::kCannotFindHostCode:
    case HttpError::kCannotConnectToHostCode:
    case HttpError::kNotConnectedCode:
    case HttpError::kSecureConnectionFailedCode:
        return false;
    default:
        return true;
    }
}

HttpTask::Completion delivered(HttpTask::Completion completion) {
    return [completion = std::move(completion)](const QVariant& reply, const HttpError& error) {
        if (!completion) return;
        if (!error.isCancelled()) {
            completion(reply, error);
            return;
        }
        // Has to live until the completion returns, so it is a named local.
        const ResidentCancel::Delivery cancelled;
        completion(reply, error);
    };
}

} // namespace RequestOutcome
