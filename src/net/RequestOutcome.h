#pragma once

#include "platform/net/HttpTask.h"

class HttpError;

// How a request ended, as the request layer tells the pages: answered, failed, or cancelled by the
// resident (取消 on its busy indicator). A cancel is no failure: every sender of this layer
// (UserAPI, AppHTTPClient, MallRequest) calls a cancelled request's completion back inside a
// ResidentCancel::Delivery, so whatever the page's failure path shows for a failure shows nothing
// for a cancel; it still hears of it (the error's isCancelled()) to stop its refresh controls or
// show its first load's failure view.
namespace RequestOutcome {

enum class Outcome { Answered, Failed, Cancelled };

Outcome of(const HttpError& error);

// Whether an act (a request that changes what a server keeps) that ended with `error` may have
// been done all the same: the resident cancelled its wait, or it failed after it went out (its
// answer lost, late, unreadable, or a server fault). Its outcome is unknown: the page that sent it
// reads the server again (ActGate). An act refused with a client status (4xx), or that never
// reached the server (no network, no connection, host not found, no secure connection), was not
// done.
bool unknown(const HttpError& error);

// The completion as this layer calls it back: a cancelled request's inside a Delivery.
HttpTask::Completion delivered(HttpTask::Completion completion);

} // namespace RequestOutcome
