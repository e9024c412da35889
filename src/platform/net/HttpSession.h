#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>

class QSocketNotifier;

// The connections of one HTTP client and the transfers on them: libcurl's multi interface, driven
// by the event loop of the thread that owns the session (a socket notifier for each socket libcurl
// waits on, a timer for libcurl's own time-outs). A transfer is a libcurl easy handle that its owner
// (BoundedReply) has set up. A connection that a transfer leaves open and usable is kept for the next
// transfer to the same server; the session closes every connection it keeps when it goes.
class HttpSession final : public QObject {
public:
    // Called once when a transfer has ended, with libcurl's result code (CURLcode).
    using Done = std::function<void(int curlCode)>;

    explicit HttpSession(QObject* parent = nullptr);
    ~HttpSession() override;

    // Runs the transfer (a CURL*); `done` follows from the event loop, never within this call. False,
    // and no `done`, when libcurl refused it.
    bool start(void* easy, Done done);
    // Ends a running transfer at once, without its `done`; libcurl closes the connection of a
    // transfer that has not ended. Never call it from within one of libcurl's callbacks.
    void stop(void* easy);

private:
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    static int onSocket(void* easy, int socket, int what, void* session, void* socketData);
    static int onTimer(void* multi, long milliseconds, void* session);
    void watch(int socket, bool read, bool write);
    void unwatch(int socket);
    // Lets libcurl act on a socket that is ready (or on its time-outs), then hands out what ended.
    void act(int socket, int events);

    void* m_multi = nullptr; // CURLM*
    QTimer m_timer;
    QHash<int, Watch> m_watches;    // by socket
    QHash<void*, Done> m_transfers; // by easy handle
};
