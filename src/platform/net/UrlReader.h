#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>

// Reads the whole content of a URL in one go, as the phone's "data with the contents of a URL"
// does: one GET that follows redirects to the same or a safer scheme, with no cookies sent or kept. The
// answer is the body of a 2xx reply; anything else (no connection, an error status, a time-out, a body
// past the cap) gives empty bytes, so the caller only tells "something" from "nothing".
//
// The read runs on the main thread's event loop, holding no thread while it waits, within the limits of
// BoundedReply: kTimeoutSeconds for the whole read and the body cap of a client's bytes
// (HttpClient::kMaximumDataBodyBytes). A slow or endless server thus holds only its own reads, and
// only that long; quitting waits for none.
class UrlReader final {
public:
    // Seconds from the start of a read to the end of its answer (on the platform's answer timer rate).
    static constexpr double kTimeoutSeconds = 60;

    // Starts the read and hands the bytes to `done` on the main thread. The read goes with `context`:
    // once that has gone, the read ends and nothing more happens. Main thread only.
    static void readInBackground(const QUrl& url, QObject* context,
                                 std::function<void(const QByteArray& data)> done);
};
