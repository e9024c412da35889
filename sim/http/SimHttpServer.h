#pragma once

#include "sim/http/SimRequest.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QSslConfiguration;
class QTcpSocket;
class SimListener;

// What the simulator answers to one request. Besides a normal reply it can misbehave the ways
// real servers do, so the app's failure paths run over real sockets.
struct SimResponse {
    enum class Mode {
        Normal,        // a complete HTTP reply
        Drop,          // close the connection without answering
        Silent,        // never answer; the connection stays open until the client goes
        Garbage,       // write bytes that are not HTTP (the body, or a default), then close
        Trickle,       // a complete HTTP reply, written a few bytes at a time (trickled())
        Endless,       // a reply whose body never ends: bytes as fast as the client reads them
        EndlessHeader, // a status line and then a header that never ends (endlessHeader())
        Held,          // a complete HTTP reply, sent when the test calls SimHttpServer::releaseHeld()
    };

    int status = 200;
    QByteArray reason;        // empty: the usual phrase for the status
    QList<SimHeader> headers; // may repeat a name (Set-Cookie)
    QByteArray body;
    int delayMs = 0; // answer (or drop, or send garbage) this long after the request arrived
    Mode mode = Mode::Normal;
    int trickleBytes = 1;        // Trickle: bytes per step
    int trickleIntervalMs = 50;  // Trickle: time between steps
    QByteArray block;            // Endless, EndlessHeader: what is sent again and again (empty: "x"s)
    bool announcesLength = true; // false: no Content-Length; the body ends as the connection closes

    static SimResponse json(const QJsonValue& value, int status = 200);
    static SimResponse json(const QJsonObject& object, int status = 200);
    static SimResponse json(const QJsonArray& array, int status = 200);
    static SimResponse json(const QVariant& value, int status = 200);
    static SimResponse text(const QString& text, int status = 200);
    // A demo web page in UTF-8 with that title and body (HTML). It names an empty icon, so that a
    // browser showing it asks for no /favicon.ico, which no demo server has.
    static SimResponse page(const QString& title, const QString& body, const QString& bodyStyle = {});
    static SimResponse bytes(const QByteArray& body, const QByteArray& contentType, int status = 200);
    static SimResponse drop(int delayMs = 0);
    static SimResponse silent();
    static SimResponse garbage(const QByteArray& bytes = {});
    // Status 200 of the content type, with no length and no end (the connection closes only when
    // the client goes).
    static SimResponse endless(const QByteArray& contentType);
    // Status 200, then `start` and `block` again and again, as fast as the client reads: a header
    // without end ("X-Big: " and bytes; or no start and whole header lines).
    static SimResponse endlessHeader(const QByteArray& start, const QByteArray& block);
    // Status 200 of the content type with `size` bytes of zeros (a multiple of 1 MiB) compressed in
    // the "gzip" or "deflate" (zlib) content coding, which the answer's Content-Encoding names: a
    // gigabyte takes about a megabyte on the wire.
    static SimResponse compressedZeros(const QByteArray& coding, qint64 size, const QByteArray& contentType);

    SimResponse& withHeader(const QByteArray& name, const QByteArray& value);
    SimResponse& withDelay(int ms);
    // This reply written `bytes` at a time, one step every `intervalMs`.
    SimResponse& trickled(int bytes, int intervalMs);
    // This reply kept back until SimHttpServer::releaseHeld().
    SimResponse& held();
    // This endless reply's body: its own body once, then `bytes` again and again.
    SimResponse& repeating(const QByteArray& bytes);
    // This reply without Content-Length: the connection closes after its body.
    SimResponse& withoutLength();

    // The first value of a header, case-insensitively; empty when absent.
    QByteArray header(QByteArrayView name) const;
};

Q_DECLARE_METATYPE(SimResponse)

// A path a simulator serves, and whether handling it changes what the simulator keeps (an order
// made, a door opened, a house unbound) or only reads it.
struct SimRoute {
    enum class Effect { Reads, Changes };
    QString method; // "*": any
    QString path;   // the full URL path
    Effect effect = Effect::Reads;
};

// A scriptable HTTP/1.1 server on 127.0.0.1 for tests and the sandbox. It answers from routes
// (method and exact path), records every request in arrival order and serves keep-alive and
// pipelined connections. Everything runs on the thread that owns it; replies are delayed with
// timers, never by blocking.
class SimHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<SimResponse(const SimRequest&)>;

    explicit SimHttpServer(QObject* parent = nullptr);
    ~SimHttpServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    bool isListening() const;
    quint16 port() const;
    // HTTPS with this server configuration (certificate chain and key) for the connections
    // accepted from now on; a null configuration: plain HTTP again.
    void setTls(const QSslConfiguration& configuration);
    // "http://127.0.0.1:<port>" ("https://..." with TLS)
    QString origin() const;
    // origin() followed by a path with an optional query ("/ci/login?x=1").
    QUrl url(const QString& pathAndQuery) const;

    // Answers requests whose method and URL path are equal to these; the path is compared
    // percent-decoded and without the query (SimRequest::path).
    // The method "*" matches any method; an exact method wins over "*". A later route for
    // the same method and path replaces the earlier one.
    // `effect`: whether the route changes what the simulator keeps (routes()).
    void route(const QString& method, const QString& path, Handler handler,
               SimRoute::Effect effect = SimRoute::Effect::Reads);
    // A route that always gives the same reply.
    void script(const QString& method, const QString& path, const SimResponse& response);
    void removeRoute(const QString& method, const QString& path);
    // Tells of a path that this server answers from tables of its own (not through route()), and
    // whether it changes what the server keeps; a later word on the same method and path replaces
    // the earlier one.
    void declare(const QString& method, const QString& path, SimRoute::Effect effect);
    // The paths it serves through route() and declare(), each with its effect, in no fixed order.
    QList<SimRoute> routes() const;
    // Answers what no route matches; without one such requests are unscripted().
    void setFallback(Handler handler);
    // The next `times` requests of a path (every one: −1) are handled as usual, so whatever their
    // route does is done, but their answer then goes `mode` after `delayMs`: Drop loses it (the
    // connection closes), Silent never sends it, Normal sends it late, Held sends it at
    // releaseHeld(). Cleared with times 0.
    void setAfterHandling(const QString& path, SimResponse::Mode mode, int delayMs = 0, int times = -1);
    // A slow server: every answer goes `ms` later than it would (its request is handled at once,
    // so what it does is done); 0 answers in time again.
    void setAnswerDelay(int ms) { m_answerDelayMs = qMax(0, ms); }
    // While on, every request is recorded and told (requestReceived) but nothing handles it and
    // it is never answered, as a server that has stopped: its connection stays open until the
    // client goes.
    void setSilent(bool silent) { m_silent = silent; }
    // While on, every request is handled as usual (what it does is done) and its complete answer
    // is kept back until releaseHeld().
    void setHoldingAnswers(bool holding) { m_holding = holding; }
    // Sends every reply held back so far (SimResponse::Mode::Held), each on its connection in its
    // turn; returns how many there were.
    int releaseHeld();
    // The answer to a request that nothing serves: HTTP 404, and the log line
    // "unscripted request: METHOD PATH", so that no simulator ever fakes a success.
    static SimResponse unscripted(const SimRequest& request);

    QList<SimRequest> requests() const { return m_requests; }
    QList<SimRequest> requests(const QString& path) const;
    // The newest request; a default SimRequest when none came yet.
    SimRequest lastRequest() const;
    void clearRequests();
    // Runs a local event loop until at least `count` requests were recorded since the last
    // clearRequests(), or the time is up. Returns whether the count was reached.
    bool waitForRequests(int count, int timeoutMs = 5000);

    // TCP connections accepted so far, and those still open.
    int connectionsAccepted() const { return m_connectionSerial; }
    int openConnections() const { return int(m_connections.size()); }
    // Bytes handed to the system for sending so far, on every connection: the clients took at most
    // this off the wire.
    qint64 bytesWritten() const { return m_bytesWritten; }
    // Whether the server can send nothing more now: every connection waits for a request, or holds
    // bytes that the system takes no more of, its client reading none. True when none is open.
    bool isStalled() const;

Q_SIGNALS:
    // After the request was recorded and its route ran, before the reply goes out.
    void requestReceived(const SimRequest& request);

private:
    class Connection;

    void acceptConnections();
    void removeConnection(Connection* connection);
    SimResponse respond(const SimRequest& request);

    SimListener* m_listener = nullptr;
    QHash<QString, Handler> m_routes;  // key: method + ' ' + path
    QHash<QString, SimRoute> m_served; // the same key
    Handler m_fallback;
    bool m_silent = false;
    bool m_holding = false;
    int m_answerDelayMs = 0;
    struct AfterHandling {
        SimResponse::Mode mode = SimResponse::Mode::Normal;
        int delayMs = 0;
        int times = -1;
    };
    QHash<QString, AfterHandling> m_afterHandling; // by path
    QList<SimRequest> m_requests;
    QList<Connection*> m_connections;
    int m_connectionSerial = 0;
    qint64 m_bytesWritten = 0;
};
