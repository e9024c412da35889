#pragma once

#include "platform/net/HttpError.h"

#include <QString>
#include <QUrl>

// A request that failed, as the mall helpers hand it to their failure callbacks: what was asked
// and why it failed (the error carries the HTTP status and body of a failed answer). A default-made
// one stands for "no failure".
struct FailedRequest {
    QString method;
    QUrl url;
    HttpError error;

    bool isFailure() const { return error.isError(); }
};
