#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>

// Reads the whole content of a URL in one go, as the phone's "data with the contents of a URL"
// does: one GET that follows redirects to the same or a safer scheme, with no cookies sent or kept. The
// answer is the body of a 2xx reply; anything else (no connection, an error status, a time-out) gives empty
// bytes, so the caller only tells "something" from "nothing".
class UrlReader final {
public:
    // Seconds without traffic before a read gives up (on the platform's timer rate).
    static constexpr double kTimeoutSeconds = 60;

    // Blocks until the reply is in: only for threads other than the main thread.
    static QByteArray read(const QUrl& url);
    // Reads on the global queue and hands the bytes to `done` on the main thread, unless `context`
    // has gone by then (then nothing happens).
    static void readInBackground(const QUrl& url, QObject* context,
                                 std::function<void(const QByteArray& data)> done);
};
