#pragma once

#include "net/FailedRequest.h"

#include <QCoreApplication>
#include <QTest>
#include <QVariant>

// What the two callbacks of a mall helper call got: how often each ran and with what.
struct MallRestRecorder {
    int successes = 0;
    int failures = 0;
    QVariant result;
    FailedRequest request; // the failed request (GET and DELETE forms, REST helpers)
    HttpError error;       // the error (POST and PATCH forms)

    std::function<void(const QVariant&)> success() {
        return [this](const QVariant& value) {
            ++successes;
            result = value;
        };
    }
    std::function<void(const FailedRequest&)> failedRequest() {
        return [this](const FailedRequest& failed) {
            ++failures;
            request = failed;
            error = failed.error;
        };
    }
    std::function<void(const HttpError&)> failedWithError() {
        return [this](const HttpError& e) {
            ++failures;
            error = e;
        };
    }
    // The single callback (reply, failure).
    std::function<void(const QVariant&, const FailedRequest&)> single() {
        return [this](const QVariant& reply, const FailedRequest& failed) {
            if (failed.isFailure()) {
                failedRequest()(failed);
            } else {
                success()(reply);
            }
        };
    }

    bool answered() const { return successes + failures > 0; }
    // Waits for the first callback, then lets queued work run so that a second one would show.
    bool wait() {
        if (!QTest::qWaitFor([this] { return answered(); }, 10000)) return false;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return successes + failures == 1;
    }
};
