/*
 * Runs transfers by letting libcurl tell the Qt event loop what to wait for. start() adds an easy
 * handle and keeps its callback; libcurl then calls onSocket() and onTimer(), which arm the
 * notifiers and the single timer. Whichever fires enters act(), which drives libcurl and hands
 * each ended transfer its result. The easy handles stay the caller's: the session adds and removes
 * them but does not free them.
 */
#include "HttpSession.h"

#include <QPointer>
#include <QSocketNotifier>
#include <climits>
#include <curl/curl.h>
#include <mutex>

static_assert(std::is_same_v<curl_socket_t, int>, "sockets are file descriptors here");

namespace {
CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}
} // namespace

HttpSession::HttpSession(QObject* parent)
    : QObject(parent) {
    static std::once_flag initialised;
    // libcurl's global set-up is per process, so sessions after the first skip it.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    curl_multi_setopt(multiOf(m_multi), CURLMOPT_SOCKETFUNCTION, &HttpSession::onSocket);
    curl_multi_setopt(multiOf(m_multi), CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multiOf(m_multi), CURLMOPT_TIMERFUNCTION, &HttpSession::onTimer);
    curl_multi_setopt(multiOf(m_multi), CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

HttpSession::~HttpSession() {
    const QList<void*> running = m_transfers.keys();
    m_transfers.clear();
    // libcurl wants the easy handles removed before the multi handle is cleaned up. Both steps may
    // still call onSocket() and onTimer(), which find the members alive because this body runs
    // before they are destroyed.
    for (void* easy : running)
        curl_multi_remove_handle(multiOf(m_multi), easy);
    curl_multi_cleanup(multiOf(m_multi)); // closes the connections it kept
}

bool HttpSession::start(void* easy, Done done) {
    if (curl_multi_add_handle(multiOf(m_multi), easy) != CURLM_OK) return false;
    m_transfers.insert(easy, std::move(done));
    return true;
}

void HttpSession::stop(void* easy) {
    // act() has already taken out a transfer that ended, so stopping it late or twice does
    // nothing.
    if (m_transfers.remove(easy)) curl_multi_remove_handle(multiOf(m_multi), easy);
}

int HttpSession::onSocket(void*, int socket, int what, void* session, void*) {
    auto* self = static_cast<HttpSession*>(session);
    if (what == CURL_POLL_REMOVE)
        self->unwatch(socket);
    else
        self->watch(socket, what == CURL_POLL_IN || what == CURL_POLL_INOUT,
                    what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
    return 0;
}

int HttpSession::onTimer(void*, long milliseconds, void* session) {
    auto* self = static_cast<HttpSession*>(session);
    // libcurl asks to be called when the time has passed, at once for 0; -1 takes the timer down.
    if (milliseconds < 0)
        self->m_timer.stop();
    else
        self->m_timer.start(int(qMin<long>(milliseconds, INT_MAX)));
    return 0;
}

void HttpSession::watch(int socket, bool read, bool write) {
    Watch& watch = m_watches[socket];
    const auto set = [this, socket](QSocketNotifier*& notifier, QSocketNotifier::Type type, bool wanted,
                                    int event) {
        // A notifier is made when its direction is first wanted, then only switched on or off: a
        // socket that goes from CURL_POLL_IN to CURL_POLL_OUT keeps its read notifier, disabled.
        if (!notifier && !wanted) return;
        if (!notifier) {
            notifier = new QSocketNotifier(socket, type, this);
            connect(notifier, &QSocketNotifier::activated, this,
                    [this, socket, event] { act(socket, event); });
        }
        notifier->setEnabled(wanted);
    };
    set(watch.read, QSocketNotifier::Read, read, CURL_CSELECT_IN);
    set(watch.write, QSocketNotifier::Write, write, CURL_CSELECT_OUT);
}

void HttpSession::unwatch(int socket) {
    // An unknown socket gives an empty Watch, whose null notifiers are skipped below.
    const Watch watch = m_watches.take(socket);
    // libcurl may be called from one of these notifiers right now: they go once it has returned.
    for (QSocketNotifier* notifier : {watch.read, watch.write}) {
        if (!notifier) continue;
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
}

void HttpSession::act(int socket, int events) {
    const QPointer<HttpSession> alive(this);
    int running = 0;
    curl_multi_socket_action(multiOf(m_multi), socket, events, &running);
    // A transfer's `done` may start another one, stop others or end the session.
    int left = 0;
    while (alive) {
        CURLMsg* message = curl_multi_info_read(multiOf(m_multi), &left);
        if (!message) break;
        if (message->msg != CURLMSG_DONE) continue;
        // Handle and result are copied first, because removing the handle invalidates the message.
        void* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multiOf(m_multi), easy);
        // Taken out before it is called, so `done` may start the same handle again without its new
        // entry being lost, and the local copy outlives a session that `done` deletes.
        const Done done = m_transfers.take(easy);
        if (done) done(int(result));
    }
}
