#include "MQTTClient.h"

#include "platform/foundation/ActObserver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mosquitto.h>
#include <mutex>
#include <pthread.h>

namespace {
// How long one turn of the network loop waits on the socket, in real milliseconds. A publish
// wakes it at once; a disconnect or a request for a new connection is seen within this time.
constexpr int kLoopMs = 100;
// Turns of the loop a closing client gives the broker's socket to take its DISCONNECT.
constexpr int kClosingTurns = 10;
// How long the destructor waits for the loop to end; a loop stuck in a system connect is then
// left to end on its own (it holds its own share of the state and calls nothing any more).
constexpr auto kStopWait = std::chrono::seconds(2);
// The name of a thread may hold 15 bytes.
constexpr int kThreadNameBytes = 15;

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// TLS with the broker's certificate checked against the CA file, or the system's store; its host
// name is checked too (libmosquitto does unless told otherwise).
bool setUpTls(mosquitto* mosq, const QString& caFile) {
    const QByteArray file = QFile::encodeName(caFile);
    const int rc = file.isEmpty()
                       ? mosquitto_int_option(mosq, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                       : mosquitto_tls_set(mosq, file.constData(), nullptr, nullptr, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS)
        Log::write(Log::broker(),
                   QStringLiteral("MQTT TLS with %1 cannot be set up: %2")
                       .arg(file.isEmpty() ? QStringLiteral("the system's certificates") : caFile,
                            QString::fromUtf8(mosquitto_strerror(rc))));
    return rc == MOSQ_ERR_SUCCESS;
}
} // namespace

// The state the client shares with its network thread. The thread holds its own reference, so a
// thread that outlives the client (see kStopWait) still finds it.
struct MQTTClient::Link {
    // --- under `mutex` ---
    std::mutex mutex;
    std::condition_variable wake;
    QString host;
    quint16 port = 1883;
    int keepAlive = 60;
    bool cleanSession = true;
    ProtocolVersion version = ProtocolVersion::V31;
    bool tls = false;
    QString caFile; // empty: the system's certificate store
    int reconnectDelay = 1;
    int reconnectMax = 1;
    bool backoff = false;
    bool want = false;         // the app wants a connection
    bool reconnectNow = false; // connect (again) without waiting
    bool quit = false;
    bool finished = false; // the thread has ended its loop
    bool socketUp = false; // a network connection is open (accepted or not yet answered)
    bool active = false;   // connecting (or connected) since the last stop
    int attempts = 0;      // connects since the last accepted one
    mosquitto* mosq = nullptr;
    DisconnectionHandler pendingCompletion;

    std::atomic<bool> connected{false};
    std::atomic<qsizetype> maxPayload{0}; // 0: no limit

    // --- held while a handler runs; the destructor takes it to wait for one that is running ---
    std::recursive_mutex handlerMutex;
    bool handlersOff = false;
    ConnectionHandler onConnect;
    DisconnectionHandler onDisconnect;
    MessageHandler onMessage;

    // --- under `publishMutex`: completions by message id ---
    std::mutex publishMutex;
    QHash<int, PublishCompletion> publishing;
    QSet<int> publishedEarly; // gone out before publishString had noted its completion

    QByteArray threadName;
    MQTTClient* owner = nullptr; // used only while the handlers are on

    ~Link() {
        if (mosq) mosquitto_destroy(mosq);
    }

    void run();
    bool open(std::unique_lock<std::mutex>& lock);
    void waitToReconnect(std::unique_lock<std::mutex>& lock);

    // Runs `call` with the handler mutex held, unless the client has gone.
    template <class Call> void withHandlers(Call call) {
        const std::lock_guard<std::recursive_mutex> guard(handlerMutex);
        if (!handlersOff) call();
    }

    // Emits a signal of the client on the client's own thread, unless the client has gone. Called
    // without `mutex` held: a handler may hold the handler mutex while it takes `mutex`.
    void notify(void (MQTTClient::*signal)()) {
        withHandlers([this, signal] { QMetaObject::invokeMethod(owner, signal, Qt::QueuedConnection); });
    }

    static void connectCallback(mosquitto*, void* object, int code);
    static void disconnectCallback(mosquitto*, void* object, int code);
    static void messageCallback(mosquitto*, void* object, const mosquitto_message* message);
    static void publishCallback(mosquitto*, void* object, int mid);
};

void MQTTClient::Link::run() {
    pthread_setname_np(pthread_self(), threadName.left(kThreadNameBytes).constData());
    std::unique_lock<std::mutex> lock(mutex);
    bool disconnectSent = false;
    int closingTurns = 0;
    while (true) {
        if (!socketUp) {
            if (quit) break;
            if (!want) {
                if (active) {
                    active = false;
                    lock.unlock();
                    notify(&MQTTClient::stopped);
                    lock.lock();
                    continue;
                }
                wake.wait(lock, [this] { return quit || want; });
                continue;
            }
            if (!open(lock)) {
                waitToReconnect(lock);
                continue;
            }
            disconnectSent = false;
        } else if (quit || !want) {
            if (!disconnectSent) {
                disconnectSent = true;
                closingTurns = 0;
                lock.unlock();
                mosquitto_disconnect(mosq);
                lock.lock();
            } else if (quit && ++closingTurns > kClosingTurns) {
                break;
            }
        } else if (reconnectNow) {
            if (!open(lock)) {
                waitToReconnect(lock);
                continue;
            }
            disconnectSent = false;
        }
        lock.unlock();
        const int rc = mosquitto_loop(mosq, kLoopMs, 1);
        lock.lock();
        if (rc != MOSQ_ERR_SUCCESS) {
            socketUp = false;
            connected.store(false);
            if (want && !quit && !reconnectNow) waitToReconnect(lock);
        }
    }
    finished = true;
    wake.notify_all();
}

bool MQTTClient::Link::open(std::unique_lock<std::mutex>& lock) {
    reconnectNow = false;
    // A connection that is replaced ends here: a completion that waited for its close runs now.
    if (socketUp && pendingCompletion)
        MainQueue::async([completion = std::exchange(pendingCompletion, {})] { completion(0); });
    const QByteArray hostName = host.toUtf8();
    const int portNumber = port;
    const int keepAliveSeconds = keepAlive;
    connected.store(false);
    active = true;
    lock.unlock();
    notify(&MQTTClient::connectStarted);
    {
        const std::lock_guard<std::mutex> guard(publishMutex);
        publishing.clear();
        publishedEarly.clear();
    }
    // Connects the network socket (closing an open one first) and sends CONNECT; the broker's
    // answer comes through the loop.
    const int rc = mosquitto_connect(mosq, hostName.constData(), portNumber, keepAliveSeconds);
    lock.lock();
    socketUp = rc == MOSQ_ERR_SUCCESS;
    // A broker that stays away is tried again every few seconds: only the first failure in a row
    // goes to the log.
    if (!socketUp && attempts == 0)
        Log::write(Log::broker(), QStringLiteral("MQTT connect to %1:%2 failed: %3")
                                      .arg(QString::fromUtf8(hostName))
                                      .arg(portNumber)
                                      .arg(QString::fromUtf8(mosquitto_strerror(rc))));
    return socketUp;
}

void MQTTClient::Link::waitToReconnect(std::unique_lock<std::mutex>& lock) {
    ++attempts;
    double seconds =
        backoff ? reconnectDelay * std::pow(2.0, attempts - 1) : double(reconnectDelay) * attempts;
    if (reconnectMax >= reconnectDelay) seconds = std::min(seconds, double(reconnectMax));
    const auto wait = std::chrono::milliseconds(Timer::milliseconds(seconds));
    wake.wait_for(lock, wait, [this] { return quit || !want || reconnectNow; });
}

void MQTTClient::Link::connectCallback(mosquitto*, void* object, int code) {
    auto* link = static_cast<Link*>(object);
    {
        const std::lock_guard<std::mutex> guard(link->mutex);
        // An answer that comes after the app asked for a disconnect is not reported.
        if (!link->want || link->quit) return;
        if (code == 0) {
            link->connected.store(true);
            link->attempts = 0;
        }
    }
    link->withHandlers([link, code] {
        const ConnectionHandler handler = link->onConnect;
        if (handler) handler(code);
    });
}

void MQTTClient::Link::disconnectCallback(mosquitto*, void* object, int code) {
    auto* link = static_cast<Link*>(object);
    link->connected.store(false);
    DisconnectionHandler completion;
    {
        const std::lock_guard<std::mutex> guard(link->mutex);
        completion = std::exchange(link->pendingCompletion, {});
    }
    if (completion) {
        MainQueue::async([completion = std::move(completion), code] { completion(code); });
        return;
    }
    link->withHandlers([link, code] {
        const DisconnectionHandler handler = link->onDisconnect;
        if (handler) handler(code);
    });
}

void MQTTClient::Link::messageCallback(mosquitto*, void* object, const mosquitto_message* message) {
    auto* link = static_cast<Link*>(object);
    const qsizetype limit = link->maxPayload.load();
    if (limit > 0 && message->payloadlen > limit) {
        Log::write(Log::broker(), QStringLiteral("MQTT message of %1 bytes dropped: longer than %2 bytes")
                                      .arg(message->payloadlen)
                                      .arg(limit));
        return;
    }
    MQTTMessage copy;
    copy.topic = QString::fromUtf8(message->topic);
    copy.payload = QByteArray(static_cast<const char*>(message->payload), message->payloadlen);
    copy.qos = message->qos;
    copy.retained = message->retain;
    link->withHandlers([link, &copy] {
        const MessageHandler handler = link->onMessage;
        if (handler) handler(copy);
    });
}

void MQTTClient::Link::publishCallback(mosquitto*, void* object, int mid) {
    auto* link = static_cast<Link*>(object);
    PublishCompletion completion;
    {
        const std::lock_guard<std::mutex> guard(link->publishMutex);
        const auto it = link->publishing.find(mid);
        if (it == link->publishing.end()) {
            link->publishedEarly.insert(mid);
            return;
        }
        completion = it.value();
        link->publishing.erase(it);
    }
    if (completion) link->withHandlers([&completion, mid] { completion(mid); });
}

// --- the client ------------------------------------------------------------------------------------

MQTTClient::MQTTClient(const QString& clientID, QObject* parent)
    : QObject(parent)
    , m_clientID(clientID)
    , m_link(std::make_shared<Link>()) {
    m_link->threadName = clientID.toUtf8();
    m_link->owner = this;
    // The app's clients live as long as the process, which ends soon after the application object
    // (and the TLS library's state with it) is gone: each ends its connection in order first.
    static std::once_flag routine;
    std::call_once(routine, [] { qAddPostRoutine(&MQTTClient::stopEveryClient); });
    liveClients().insert(this);
}

MQTTClient::~MQTTClient() {
    liveClients().remove(this);
    stop();
}

QSet<MQTTClient*>& MQTTClient::liveClients() {
    static QSet<MQTTClient*> clients;
    return clients;
}

void MQTTClient::stopEveryClient() {
    const QSet<MQTTClient*> clients = liveClients();
    for (MQTTClient* client : clients)
        client->stop();
}

void MQTTClient::stop() {
    {
        const std::lock_guard<std::mutex> guard(m_link->mutex);
        m_link->quit = true;
        m_link->want = false;
    }
    m_link->wake.notify_all();
    {
        // Waits for a handler that is running; none runs after this.
        const std::lock_guard<std::recursive_mutex> guard(m_link->handlerMutex);
        m_link->handlersOff = true;
    }
    if (!m_thread.joinable()) return;
    // The loop sends DISCONNECT, closes TLS and the connection, then ends.
    std::unique_lock<std::mutex> lock(m_link->mutex);
    const bool ended = m_link->wake.wait_for(lock, kStopWait, [this] { return m_link->finished; });
    lock.unlock();
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
}

void MQTTClient::setPort(quint16 port) {
    const std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->port = port;
}

quint16 MQTTClient::port() const {
    const std::lock_guard<std::mutex> guard(m_link->mutex);
    return m_link->port;
}

void MQTTClient::setKeepAlive(int seconds) {
    const std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->keepAlive = seconds;
}

void MQTTClient::setCleanSession(bool clean) {
    const std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->cleanSession = clean;
}

void MQTTClient::setProtocolVersion(ProtocolVersion version) {
    const std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->version = version;
}

void MQTTClient::setTls(bool enabled, const QString& caFile) {
    const std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->tls = enabled;
    m_link->caFile = caFile;
}

void MQTTClient::setReconnectDelay(int delay, int maximum, bool exponentialBackoff) {
    const std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->reconnectDelay = std::max(delay, 1);
    m_link->reconnectMax = std::max(maximum, 1);
    m_link->backoff = exponentialBackoff;
}

void MQTTClient::setMaxPayloadBytes(qsizetype bytes) {
    m_link->maxPayload.store(std::max<qsizetype>(bytes, 0));
}

void MQTTClient::connectToHost(const QString& host, ConnectionHandler completionHandler) {
    if (host.isEmpty()) {
        Log::write(
            Log::broker(),
            QStringLiteral("MQTT client %1 has no broker address: it does not connect").arg(m_clientID));
        return;
    }
    m_link->withHandlers([&] { m_link->onConnect = std::move(completionHandler); });
    std::unique_lock<std::mutex> lock(m_link->mutex);
    if (!m_link->mosq) {
        initLibrary();
        m_link->mosq = mosquitto_new(m_clientID.toUtf8().constData(), m_link->cleanSession, m_link.get());
        if (!m_link->mosq) {
            Log::write(Log::broker(), QStringLiteral("MQTT client %1 could not be made").arg(m_clientID));
            return;
        }
        mosquitto_int_option(m_link->mosq, MOSQ_OPT_PROTOCOL_VERSION, int(m_link->version));
        if (m_link->tls && !setUpTls(m_link->mosq, m_link->caFile)) {
            // Never plain in place of TLS.
            mosquitto_destroy(std::exchange(m_link->mosq, nullptr));
            return;
        }
        mosquitto_threaded_set(m_link->mosq, true);
        mosquitto_connect_callback_set(m_link->mosq, &Link::connectCallback);
        mosquitto_disconnect_callback_set(m_link->mosq, &Link::disconnectCallback);
        mosquitto_message_callback_set(m_link->mosq, &Link::messageCallback);
        mosquitto_publish_callback_set(m_link->mosq, &Link::publishCallback);
    }
    m_link->host = host;
    m_link->want = true;
    // A connection still waiting for the broker's answer is kept: this handler hears it.
    m_link->reconnectNow = !m_link->socketUp || m_link->connected.load();
    if (!m_thread.joinable()) m_thread = std::thread([link = m_link] { link->run(); });
    lock.unlock();
    m_link->wake.notify_all();
}

bool MQTTClient::publishString(const QString& payload, const QString& topic, QualityOfService qos,
                               bool retain, PublishCompletion completion) {
    mosquitto* mosq = nullptr;
    {
        const std::lock_guard<std::mutex> guard(m_link->mutex);
        mosq = m_link->mosq;
    }
    if (!mosq || !m_link->connected.load()) return false;
    const QByteArray topicBytes = topic.toUtf8();
    const QByteArray bytes = payload.toUtf8();
    int mid = 0;
    const int rc = mosquitto_publish(mosq, &mid, topicBytes.constData(), int(bytes.size()), bytes.constData(),
                                     int(qos), retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        Log::write(Log::broker(), QStringLiteral("MQTT publish on %1 failed: %2")
                                      .arg(topic, QString::fromUtf8(mosquitto_strerror(rc))));
        return false;
    }
    // A message sent is an act (a person's tap may have asked for it).
    ActObserver::acted();
    bool early = false;
    {
        const std::lock_guard<std::mutex> guard(m_link->publishMutex);
        early = m_link->publishedEarly.remove(mid);
        if (!early) m_link->publishing.insert(mid, completion);
    }
    if (early && completion) completion(mid);
    return true;
}

void MQTTClient::setMessageHandler(MessageHandler handler) {
    m_link->withHandlers([&] { m_link->onMessage = std::move(handler); });
}

void MQTTClient::setDisconnectionHandler(DisconnectionHandler handler) {
    m_link->withHandlers([&] { m_link->onDisconnect = std::move(handler); });
}

bool MQTTClient::connected() const {
    return m_link->connected.load();
}

void MQTTClient::setConnected(bool connected) {
    m_link->connected.store(connected);
}

void MQTTClient::disconnectWithCompletionHandler(DisconnectionHandler completion) {
    bool open = false;
    {
        const std::lock_guard<std::mutex> guard(m_link->mutex);
        m_link->want = false;
        m_link->reconnectNow = false;
        open = m_link->socketUp;
        if (open && completion) m_link->pendingCompletion = completion;
    }
    m_link->connected.store(false);
    m_link->wake.notify_all();
    if (!open && completion) MainQueue::async([completion = std::move(completion)] { completion(0); });
}
