/*
 * A small HTTP/1.x server on loopback that records requests and can answer them well, late,
 * slowly, endlessly or not at all. Each connection parses its bytes in steps; a complete request
 * is recorded, given to respond() for a SimResponse, and that response joins the connection's
 * queue. flush() writes the queue strictly in request order, so a reply that is not due holds back
 * those behind it. The mode of a response decides what flush() does with it. Handlers and slots
 * run in the middle of this and may destroy the connection, so code after them checks a QPointer
 * first.
 */
#include "sim/http/SimHttpServer.h"

#include "platform/foundation/Log.h"
#include "sim/SimListener.h"
#include "sim/SimWait.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <poll.h>
#include <utility>
#include <zlib.h>

namespace {

// Limits on what one request may make the server store: a longer line or too many fields gives
// 431, a larger body 413.
constexpr qsizetype kMaxLineBytes = 64 * 1024;
constexpr int kMaxHeaderCount = 200;
constexpr qint64 kMaxBodyBytes = 256LL * 1024 * 1024;

// Used when the response brings no reason of its own; an unlisted status gets the word "Status",
// so the status line has a phrase for any number.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

// 1xx, 204 and 304 replies have neither a body nor a length.
bool statusHasBody(int status) {
    return status >= 200 && status != 204 && status != 304;
}

QByteArray serializeJson(const QJsonValue& value) {
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare value: QJsonDocument only writes objects and arrays, so write it inside one.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts off the two brackets: 42 is written as "[42]", four bytes, of which the middle two
    // remain.
    return wrapped.mid(1, wrapped.size() - 2);
}

// Checks methods and header names. A space is no token character, so "Host : x" is refused because
// its name would be "Host ".
bool isToken(QByteArrayView text) {
    if (text.isEmpty()) return false;
    for (const char c : text) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && !QByteArrayView("!#$%&'*+-.^_`|~").contains(c)) return false;
    }
    return true;
}

bool isValidTarget(const QByteArray& target) {
    if (target.isEmpty()) return false;
    for (const char c : target) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    // Accepts a path, "*" or an absolute http(s) URL; the bare "host:port" of a CONNECT request is
    // refused.
    return target.startsWith('/') || target == "*" || target.startsWith("http://") ||
           target.startsWith("https://");
}

// Whether a comma-separated header value lists the token, case-insensitively.
bool listsToken(const QByteArray& value, QByteArrayView token) {
    for (const QByteArray& item : value.split(',')) {
        // Compares whole items, not substrings: "keep-alive, Close" lists "close", but "closed"
        // does not.
        if (QByteArrayView(item.trimmed()).compare(token, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// SimResponse

SimResponse SimResponse::json(const QJsonValue& value, int status) {
    return bytes(serializeJson(value), "application/json; charset=utf-8", status);
}

SimResponse SimResponse::json(const QJsonObject& object, int status) {
    return json(QJsonValue(object), status);
}

SimResponse SimResponse::json(const QJsonArray& array, int status) {
    return json(QJsonValue(array), status);
}

SimResponse SimResponse::json(const QVariant& value, int status) {
    return json(QJsonValue::fromVariant(value), status);
}

SimResponse SimResponse::text(const QString& text, int status) {
    return bytes(text.toUtf8(), "text/plain; charset=utf-8", status);
}

SimResponse SimResponse::page(const QString& title, const QString& body, const QString& bodyStyle) {
    const QString style = bodyStyle.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(bodyStyle);
    // The empty data: icon keeps a browser from asking for /favicon.ico, which would show up among
    // the recorded requests. The three values are filled in by one arg() call, so a "%1" inside
    // the title or body is left alone.
    const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                        "<link rel=\"icon\" href=\"data:,\"><title>%1</title></head>"
                                        "<body%2>%3</body></html>")
                             .arg(title, style, body);
    return bytes(html.toUtf8(), "text/html; charset=utf-8");
}

SimResponse SimResponse::bytes(const QByteArray& body, const QByteArray& contentType, int status) {
    SimResponse response;
    response.status = status;
    response.body = body;
    // With an empty content type the reply goes out without that header.
    if (!contentType.isEmpty()) response.headers.append({"Content-Type", contentType});
    return response;
}

// The connection is closed without a byte of reply once the delay has passed and the replies
// before it are out.
SimResponse SimResponse::drop(int delayMs) {
    SimResponse response;
    response.mode = Mode::Drop;
    response.delayMs = delayMs;
    return response;
}

SimResponse SimResponse::silent() {
    SimResponse response;
    response.mode = Mode::Silent;
    return response;
}

// The bytes are written raw, without status line or headers, and the connection closes after them.
// Empty bytes are replaced by a fixed non-HTTP text in flush().
SimResponse SimResponse::garbage(const QByteArray& bytes) {
    SimResponse response;
    response.mode = Mode::Garbage;
    response.body = bytes;
    return response;
}

SimResponse& SimResponse::withHeader(const QByteArray& name, const QByteArray& value) {
    headers.append({name, value});
    return *this;
}

// The head goes out once without a length, then the block set with repeating() is sent over and
// over until the client goes away.
SimResponse SimResponse::endless(const QByteArray& contentType) {
    SimResponse response = bytes({}, contentType);
    response.mode = Mode::Endless;
    return response;
}

// The head itself never ends: flush() writes the status line and `start`, then repeats `block`,
// with no empty line added to finish the headers.
SimResponse SimResponse::endlessHeader(const QByteArray& start, const QByteArray& block) {
    SimResponse response;
    response.mode = Mode::EndlessHeader;
    response.body = start;
    response.block = block;
    return response;
}

// One MiB of zeros compressed after a full flush, which forgets what came before, compresses to
// the same bytes each time: the stream is the coding's header, that block `size` / 1 MiB times,
// an empty last block and the check of the whole (zlib combines the checks of the pieces).
SimResponse SimResponse::compressedZeros(const QByteArray& coding, qint64 size,
                                         const QByteArray& contentType) {
    constexpr qint64 kPiece = 1024 * 1024;
    const bool gzip = coding == "gzip";
    // Works only in whole MiB, since the body is made of equal 1 MiB pieces; "deflate" means the
    // zlib format here, with its own header and check.
    Q_ASSERT(size > 0 && size % kPiece == 0 && (gzip || coding == "deflate"));
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 9,
                 Z_DEFAULT_STRATEGY);
    const QByteArray zeros(kPiece, '\0');
    const auto deflateOnce = [&stream](const QByteArray& in, int flush) {
        // For a full piece this is 1048576 / 100 + 1024 = 11509 bytes, for the empty last call
        // 1024. The assertion below requires room left over, which shows that the one deflate()
        // call wrote out everything.
        QByteArray out(int(in.size() / 100 + 1024), Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        stream.avail_in = uInt(in.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        Q_ASSERT(stream.avail_in == 0 && stream.avail_out > 0);
        out.truncate(out.size() - stream.avail_out);
        return out;
    };
    const QByteArray first = deflateOnce(zeros, Z_FULL_FLUSH); // the header and the first piece
    // The first output also holds the stream header, so it cannot be repeated; this second one is
    // the block to copy.
    const QByteArray piece = deflateOnce(zeros, Z_FULL_FLUSH);
    QByteArray last = deflateOnce({}, Z_FINISH);
    deflateEnd(&stream);
    // A gzip stream ends with a CRC-32 and a length of four bytes each, a zlib stream with a
    // four-byte Adler-32.
    last.chop(gzip ? 8 : 4); // the check of two pieces, replaced below

    const auto pieceSum = [&zeros](auto sum) {
        // The inner call with a null buffer returns the start value of the checksum, 0 for crc32
        // and 1 for adler32, so one lambda serves both.
        return sum(sum(0, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.constData()), uInt(kPiece));
    };
    const uLong pieceCheck = gzip ? pieceSum(crc32) : pieceSum(adler32);
    uLong check = pieceCheck;
    // Starts at one piece because pieceCheck already covers the first. For 3 MiB it runs twice,
    // and so does the loop that appends the pieces below, giving first, piece, piece, last.
    for (qint64 done = kPiece; done < size; done += kPiece)
        check = gzip ? crc32_combine(check, pieceCheck, kPiece) : adler32_combine(check, pieceCheck, kPiece);

    QByteArray body;
    body.reserve(first.size() + piece.size() * (size / kPiece) + last.size() + 8);
    body += first;
    for (qint64 done = kPiece; done < size; done += kPiece)
        body += piece;
    body += last;
    const auto appendNumber = [&body](quint32 value, bool bigEndian) {
        // Writes 0x01020304 as 01 02 03 04 when big-endian and as 04 03 02 01 otherwise. The gzip
        // trailer wants its numbers little-endian, the zlib check is big-endian.
        for (int i = 0; i < 4; ++i)
            body += char((value >> (bigEndian ? 24 - 8 * i : 8 * i)) & 0xff);
    };
    if (gzip) {
        appendNumber(quint32(check), false);
        appendNumber(quint32(size), false); // the length modulo 2^32
    } else {
        appendNumber(quint32(check), true);
    }
    return bytes(body, contentType).withHeader("Content-Encoding", coding);
}

SimResponse& SimResponse::trickled(int bytes, int intervalMs) {
    mode = Mode::Trickle;
    // At least one byte for each step, as with 0 the text in trickleStep() would never get
    // shorter.
    trickleBytes = qMax(1, bytes);
    trickleIntervalMs = qMax(0, intervalMs);
    return *this;
}

SimResponse& SimResponse::held() {
    mode = Mode::Held;
    return *this;
}

// Has an effect only on the two endless modes, the ones for which flush() reads the block.
SimResponse& SimResponse::repeating(const QByteArray& bytes) {
    block = bytes;
    return *this;
}

// Without a length only the end of the connection marks the end of the body, so enqueue() makes
// such a reply the last one.
SimResponse& SimResponse::withoutLength() {
    announcesLength = false;
    return *this;
}

SimResponse& SimResponse::withDelay(int ms) {
    delayMs = ms;
    return *this;
}

// Returns the first match, and an empty value for a missing header; a header that is present but
// empty looks the same as a missing one.
QByteArray SimResponse::header(QByteArrayView name) const {
    for (const SimHeader& h : headers) {
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0) return h.second;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// One accepted TCP connection: reads requests off the stream as bytes arrive and writes the
// replies back in request order, each when its delay has passed.

class SimHttpServer::Connection : public QObject {
public:
    Connection(SimHttpServer* server, QTcpSocket* socket, int id);
    // Closes at once, dropping whatever is unanswered (server shutdown).
    void shutDown();
    // Makes the held replies due and sends what is due; returns how many were held.
    int releaseHeld();
    // Sends nothing more now: waits for a request, or holds bytes the system takes no more of.
    bool isStalled() const;

private:
    // Where the parser stands. A request goes from RequestLine through Headers to Body, or for
    // chunked bodies round ChunkSize, ChunkData and ChunkEnd until a chunk of size 0 leads to
    // Trailers. Closed means that no more input is read; replies already queued may still go out.
    enum class Stage { RequestLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Closed };

    // A reply in the queue, with what serialize() and flush() must know of its request, whose own
    // data is cleared by then.
    struct Pending {
        SimResponse response;
        // Lets a delay timer find its reply again, since positions in the queue shift as earlier
        // replies leave.
        quint64 serial = 0;
        // Due for writing. It goes out only once it is also at the head of the queue.
        bool ready = false;
        bool closeAfter = false;
        // The request was a HEAD: the headers go out as for a GET, the body does not.
        bool head = false;
        bool announceKeepAlive = false; // an HTTP/1.0 client asked to keep the connection
    };

    void readAvailable();
    // For this and the parse methods, true means that the loop in readAvailable() may go on, false
    // that it must stop: bytes are missing, the input is closed or the connection is gone.
    bool step();
    bool takeLine(QByteArray& line);
    bool takeBody();
    bool parseRequestLine(const QByteArray& line);
    bool parseHeaderLine(const QByteArray& line);
    bool headersDone();
    bool completeRequest();
    void fail(int status, const QByteArray& message);
    void enqueue(const SimResponse& response, bool closeAfter, bool head, bool announceKeepAlive = false);
    void flush();
    void trickleStep();
    void feedEndless();
    void end();
    QByteArray serialize(const Pending& pending) const;

    SimHttpServer* m_server;
    QTcpSocket* m_socket;
    int m_id;
    // Bytes received but not yet parsed; after a complete request it may already hold the start of
    // the next.
    QByteArray m_buffer;
    Stage m_stage = Stage::RequestLine;

    // The request being read.
    QByteArray m_method;
    QByteArray m_target;
    QByteArray m_version;
    QList<SimHeader> m_headers;
    QByteArray m_body;
    qint64 m_remaining = 0; // bytes still to come of the body or of the current chunk
    int m_trailerCount = 0;

    std::deque<Pending> m_pending; // replies not yet written, in request order
    quint64 m_nextSerial = 0;
    // A reply being trickled (what is left of it, and whether the connection closes after it), or
    // an endless one being fed; either holds back the replies behind it.
    QByteArray m_trickle;
    bool m_closeAfterTrickle = false;
    QTimer* m_trickleTimer = nullptr;
    bool m_endless = false;
    QByteArray m_endlessBlock;
};

SimHttpServer::Connection::Connection(SimHttpServer* server, QTcpSocket* socket, int id)
    : QObject(server)
    , m_server(server)
    , m_socket(socket)
    , m_id(id) {
    // Makes the socket a child, so it goes when the connection is deleted.
    socket->setParent(this);
    m_trickleTimer = new QTimer(this);
    m_trickleTimer->setTimerType(Qt::PreciseTimer);
    connect(m_trickleTimer, &QTimer::timeout, this, &Connection::trickleStep);
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
        m_server->m_bytesWritten += written;
        // Bytes that have left make room, so an endless reply is refilled here, at the pace the
        // client reads.
        if (m_endless) feedEndless();
    });
    connect(socket, &QTcpSocket::readyRead, this, &Connection::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        m_stage = Stage::Closed;
        m_pending.clear();
        m_server->removeConnection(this);
    });
    // Bytes that came with the connection may already wait.
    QMetaObject::invokeMethod(this, &Connection::readAvailable, Qt::QueuedConnection);
}

void SimHttpServer::Connection::shutDown() {
    // Cut off first: abort() emits disconnected(), which would otherwise lead back into
    // removeConnection() while the server is deleting its connections.
    m_socket->disconnect(this);
    m_stage = Stage::Closed;
    m_pending.clear();
    m_socket->abort();
}

int SimHttpServer::Connection::releaseHeld() {
    int released = 0;
    for (Pending& pending : m_pending) {
        // Leaves out replies released earlier but still queued behind another, so none is counted
        // twice.
        if (pending.response.mode == SimResponse::Mode::Held && !pending.ready) {
            pending.ready = true;
            ++released;
        }
    }
    // Being released does not let a reply overtake: one behind a silent reply stays queued.
    flush();
    return released;
}

bool SimHttpServer::Connection::isStalled() const {
    if (m_socket->state() != QAbstractSocket::ConnectedState) return true;
    // Nothing left to write: stalled unless an answer is still being fed or trickled.
    if (m_socket->bytesToWrite() == 0) return !m_endless && m_trickle.isEmpty();
    // The system's buffers for the connection are full: the client has stopped reading.
    pollfd entry{int(m_socket->socketDescriptor()), POLLOUT, 0};
    // With a timeout of 0 poll() only asks and does not wait; 0 descriptors ready means that the
    // socket takes no more bytes now.
    return ::poll(&entry, 1, 0) == 0;
}

void SimHttpServer::Connection::readAvailable() {
    // Reads even when Closed, so that late bytes are taken off the socket and thrown away.
    const QByteArray data = m_socket->readAll();
    if (m_stage == Stage::Closed) return;
    m_buffer.append(data);
    QPointer<Connection> alive(this);
    // Goes on as long as steps succeed, so several requests that came in one packet are all
    // handled. A step can run a handler that deletes this connection, hence the check of the
    // pointer before any member.
    while (alive && m_stage != Stage::Closed && step()) {
    }
}

// Moves the parser on by one line or one stretch of body; false when it needs more bytes.
bool SimHttpServer::Connection::step() {
    QByteArray line;
    switch (m_stage) {
    case Stage::RequestLine:
        if (!takeLine(line)) return false;
        if (line.isEmpty()) return true; // stray line breaks between requests are allowed
        return parseRequestLine(line);
    case Stage::Headers:
        if (!takeLine(line)) return false;
        return line.isEmpty() ? headersDone() : parseHeaderLine(line);
    case Stage::Body:
        if (!takeBody()) return false;
        // With part of the body still missing this returns true, and the next step stops at the
        // empty buffer. The request is completed only when m_remaining reaches 0.
        return m_remaining > 0 || completeRequest();
    case Stage::ChunkSize: {
        if (!takeLine(line)) return false;
        // Whatever follows a semicolon is a chunk extension and is ignored: "1a;name=x" is a chunk
        // of 26 bytes.
        const qsizetype semicolon = line.indexOf(';');
        const QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
        bool ok = false;
        // Fifteen hex digits stay below 2^60, so neither the number nor its sum with the body size
        // below can overflow. An empty size leaves ok false and is refused.
        const qint64 size = digits.size() <= 15 ? digits.toLongLong(&ok, 16) : -1;
        if (!ok || size < 0 || digits.startsWith('+') || digits.startsWith('-')) {
            fail(400, "bad chunk size\n");
            return false;
        }
        // Checked against the body collected so far before any of the chunk is taken, so many
        // small chunks cannot get past the limit together.
        if (m_body.size() + size > kMaxBodyBytes) {
            fail(413, "body too large\n");
            return false;
        }
        m_remaining = size;
        m_stage = size == 0 ? Stage::Trailers : Stage::ChunkData;
        return true;
    }
    case Stage::ChunkData:
        if (!takeBody()) return false;
        if (m_remaining == 0) m_stage = Stage::ChunkEnd;
        return true;
    // The data of a chunk is followed by a line break of its own, which has to be taken off before
    // the next size. For "4", "Wiki", "0" and an empty line, this stage takes the break after
    // "Wiki".
    case Stage::ChunkEnd:
        if (!takeLine(line)) return false;
        if (!line.isEmpty()) {
            fail(400, "chunk not followed by a line break\n");
            return false;
        }
        m_stage = Stage::ChunkSize;
        return true;
    case Stage::Trailers:
        if (!takeLine(line)) return false;
        if (line.isEmpty()) return completeRequest();
        if (++m_trailerCount > kMaxHeaderCount) {
            fail(431, "too many trailer fields\n");
            return false;
        }
        return true; // trailer fields are read and ignored
    case Stage::Closed:
        return false;
    }
    return false;
}

// Takes one line off the buffer, without its line break (CRLF, or a bare LF).
bool SimHttpServer::Connection::takeLine(QByteArray& line) {
    const qsizetype newline = m_buffer.indexOf('\n');
    if (newline < 0) {
        // Without this a client that sends no line break could make the buffer grow without end.
        // The second check is for a long line whose break has already come.
        if (m_buffer.size() > kMaxLineBytes) fail(431, "line too long\n");
        return false;
    }
    if (newline > kMaxLineBytes) {
        fail(431, "line too long\n");
        return false;
    }
    line = m_buffer.left(newline);
    if (line.endsWith('\r')) line.chop(1);
    m_buffer.remove(0, newline + 1);
    return true;
}

bool SimHttpServer::Connection::takeBody() {
    // False while body bytes are still expected, which ends the loop until readyRead() brings
    // more.
    if (m_buffer.isEmpty()) return m_remaining == 0;
    // Takes no more than the body or chunk still needs; what lies behind it belongs to the next
    // line or request.
    const qsizetype count = qsizetype(qMin<qint64>(m_remaining, m_buffer.size()));
    m_body.append(m_buffer.constData(), count);
    m_buffer.remove(0, count);
    m_remaining -= count;
    return true;
}

bool SimHttpServer::Connection::parseRequestLine(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    // Splitting at each single space means that a doubled space gives an empty fourth word and so
    // a 400.
    if (words.size() != 3 || !isToken(words[0]) || !isValidTarget(words[1]) ||
        !(words[2] == "HTTP/1.1" || words[2] == "HTTP/1.0")) {
        fail(400, "bad request line\n");
        return false;
    }
    m_method = words[0];
    m_target = words[1];
    m_version = words[2];
    // Clears what a previous request on the same connection may have left, above all the trailer
    // count, which completeRequest() does not reset.
    m_headers.clear();
    m_body.clear();
    m_remaining = 0;
    m_trailerCount = 0;
    m_stage = Stage::Headers;
    return true;
}

bool SimHttpServer::Connection::parseHeaderLine(const QByteArray& line) {
    // A line that begins with white space would continue the previous header, a form this parser
    // does not join.
    if (line.startsWith(' ') || line.startsWith('\t')) {
        fail(400, "folded header lines are not accepted\n");
        return false;
    }
    const qsizetype colon = line.indexOf(':');
    // Refuses a missing colon and an empty name; the value may be empty.
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon))) {
        fail(400, "bad header line\n");
        return false;
    }
    if (m_headers.size() >= kMaxHeaderCount) {
        fail(431, "too many header fields\n");
        return false;
    }
    m_headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    return true;
}

bool SimHttpServer::Connection::headersDone() {
    bool chunked = false;
    qint64 length = -1;
    bool expectContinue = false;
    for (const SimHeader& header : std::as_const(m_headers)) {
        const QByteArrayView name(header.first);
        if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            if (header.second.trimmed().compare("chunked", Qt::CaseInsensitive) != 0) {
                fail(501, "only the chunked transfer coding is supported\n");
                return false;
            }
            chunked = true;
        } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            const QByteArray digits = header.second.trimmed();
            bool ok = !digits.isEmpty();
            for (const char c : digits)
                ok = ok && c >= '0' && c <= '9';
            // The digits were checked one by one because toLongLong() would also take a sign. Up
            // to 15 digits fit into 64 bits; a longer number gives -1 and a 400.
            const qint64 value = ok && digits.size() <= 15 ? digits.toLongLong(&ok) : -1;
            // Repeating the same length is accepted; two different ones are refused, as the end of
            // the body would be unclear.
            if (!ok || value < 0 || (length >= 0 && length != value)) {
                fail(400, "bad Content-Length\n");
                return false;
            }
            length = value;
        } else if (name.compare("Expect", Qt::CaseInsensitive) == 0) {
            expectContinue = header.second.trimmed().compare("100-continue", Qt::CaseInsensitive) == 0;
        }
    }
    if (length > kMaxBodyBytes) {
        fail(413, "body too large\n");
        return false;
    }
    const bool bodyFollows = chunked || length > 0;
    // A client that waits for permission before sending its body gets it, unless earlier replies
    // are still queued (the interim reply must not overtake them).
    if (bodyFollows && expectContinue && m_buffer.isEmpty() && m_pending.empty())
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    if (chunked) {
        m_stage = Stage::ChunkSize;
        return true;
    }
    if (length > 0) {
        m_remaining = length;
        m_stage = Stage::Body;
        return true;
    }
    // Neither a length nor chunks: the request ends with its headers.
    return completeRequest();
}

bool SimHttpServer::Connection::completeRequest() {
    SimRequest request = SimRequest::decode(m_method, m_target, m_headers, m_body);
    request.connection = m_id;

    const QByteArray connectionHeader = request.header("Connection");
    const bool http11 = m_version == "HTTP/1.1";
    // HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 closes it unless asked for
    // "keep-alive".
    const bool keepAlive =
        http11 ? !listsToken(connectionHeader, "close") : listsToken(connectionHeader, "keep-alive");
    const bool head = m_method == "HEAD";
    m_method.clear();
    m_target.clear();
    m_headers.clear();
    m_body.clear();
    // After a request that ends the connection, whatever else arrives is not read.
    m_stage = keepAlive ? Stage::RequestLine : Stage::Closed;

    // Recorded before the handler runs, so that it sees its own request in requests(). The
    // handler and the signal run test code, which may tear this connection down.
    m_server->m_requests.append(request);
    QPointer<Connection> alive(this);
    SimResponse response = m_server->m_silent ? SimResponse::silent() : m_server->respond(request);
    if (!alive) return false;
    // Looked up after the handler ran, so the handler can still change it. The body and status of
    // the reply stay; only its mode and delay are replaced.
    const auto after = m_server->m_afterHandling.find(request.path);
    if (after != m_server->m_afterHandling.end() && after->times != 0) {
        response.mode = after->mode;
        response.delayMs = after->delayMs;
        // Counts down to removal: with 2, two requests get the changed mode and the third is
        // normal again. A negative number stays in force until it is replaced or removed.
        if (after->times > 0 && --after->times == 0) m_server->m_afterHandling.erase(after);
    }
    // Added after the replacement above, so the server-wide delay also applies to replies whose
    // own delay was overwritten.
    response.delayMs += m_server->m_answerDelayMs;
    // Only normal replies are held; drops, trickles and the other modes keep their behaviour.
    if (m_server->m_holding && response.mode == SimResponse::Mode::Normal)
        response.mode = SimResponse::Mode::Held;
    // Emitted before the reply is queued, so releaseHeld() called from a slot does not find this
    // reply yet.
    Q_EMIT m_server->requestReceived(request);
    if (!alive) return false;
    enqueue(response, !keepAlive, head, keepAlive && !http11);
    return alive && m_stage != Stage::Closed;
}

// Answers a malformed request and gives up on the input, since the start of a next request can no
// longer be told. The error queues behind earlier replies; the request is neither recorded nor
// signalled.
void SimHttpServer::Connection::fail(int status, const QByteArray& message) {
    m_stage = Stage::Closed;
    m_buffer.clear();
    enqueue(SimResponse::bytes(message, "text/plain; charset=utf-8", status), true, false);
}

void SimHttpServer::Connection::enqueue(const SimResponse& response, bool closeAfter, bool head,
                                        bool announceKeepAlive) {
    Pending pending;
    pending.response = response;
    pending.serial = m_nextSerial++;
    pending.closeAfter = closeAfter;
    pending.head = head;
    pending.announceKeepAlive = announceKeepAlive;
    // These two do not become ready with time: a held reply waits for releaseHeld(), and a silent
    // one stays at its place and blocks the queue.
    const bool waits = response.mode == SimResponse::Mode::Silent || response.mode == SimResponse::Mode::Held;
    pending.ready = !waits && response.delayMs <= 0;
    // An endless reply, or one without a length, ends the connection: nothing after it can be
    // answered.
    if (response.mode == SimResponse::Mode::Endless || response.mode == SimResponse::Mode::EndlessHeader ||
        !response.announcesLength) {
        m_stage = Stage::Closed;
        pending.closeAfter = true;
    }
    if (!waits && response.delayMs > 0) {
        const quint64 serial = pending.serial;
        // The delay runs from now, not from the moment the reply reaches the head of the queue:
        // two requests sent together with 100 ms each are both due after about 100 ms. The
        // connection is the timer's context, so nothing fires after it is gone.
        QTimer::singleShot(response.delayMs, Qt::PreciseTimer, this, [this, serial] {
            for (Pending& p : m_pending) {
                if (p.serial == serial) p.ready = true;
            }
            flush();
        });
    }
    m_pending.push_back(pending);
    flush();
}

// Writes the replies at the head of the queue that are due; a silent one blocks those behind it.
void SimHttpServer::Connection::flush() {
    if (m_socket->state() != QAbstractSocket::ConnectedState) return;
    // A reply in progress owns the stream; writing another now would land in the middle of its
    // bytes.
    if (!m_trickle.isEmpty() || m_endless) return;
    while (!m_pending.empty() && m_pending.front().ready) {
        // Copied and removed first, because end() clears the queue while the reply is still in
        // use.
        const Pending pending = m_pending.front();
        m_pending.pop_front();
        switch (pending.response.mode) {
        case SimResponse::Mode::Normal:
        case SimResponse::Mode::Held:
            m_socket->write(serialize(pending));
            if (pending.closeAfter) return end();
            break;
        case SimResponse::Mode::Drop:
            return end();
        case SimResponse::Mode::Garbage:
            m_socket->write(pending.response.body.isEmpty()
                                ? QByteArrayLiteral("\x00\x01\x02garbage, not HTTP \xff\xfe\r\n\r\n")
                                : pending.response.body);
            return end();
        case SimResponse::Mode::Silent:
            return;
        case SimResponse::Mode::Trickle:
            m_trickle = serialize(pending);
            m_closeAfterTrickle = pending.closeAfter;
            m_trickleTimer->setInterval(pending.response.trickleIntervalMs);
            m_trickleTimer->setProperty("bytes", pending.response.trickleBytes);
            // The first part goes out at once; the timer spaces only the parts after it.
            trickleStep();
            return;
        case SimResponse::Mode::Endless:
        case SimResponse::Mode::EndlessHeader:
            m_socket->write(pending.response.mode == SimResponse::Mode::Endless
                                ? serialize(pending)
                                : "HTTP/1.1 200 OK\r\n" + pending.response.body);
            m_endlessBlock = pending.response.block;
            // An empty block would keep feedEndless() in its loop for ever, as the bytes waiting
            // would not grow.
            if (m_endlessBlock.isEmpty()) m_endlessBlock = QByteArray(64 * 1024, 'x');
            // Set before feeding, so that bytesWritten() refills and flush() keeps back the
            // replies behind.
            m_endless = true;
            feedEndless();
            return;
        }
    }
}

void SimHttpServer::Connection::trickleStep() {
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        m_trickleTimer->stop();
        return;
    }
    const int step = m_trickleTimer->property("bytes").toInt();
    // Cuts the whole serialized reply, status line and headers included: 10 bytes in steps of 4 go
    // out as 4, 4 and 2.
    m_socket->write(m_trickle.left(step));
    m_trickle.remove(0, qMin<qsizetype>(step, m_trickle.size()));
    if (!m_trickle.isEmpty()) {
        m_trickleTimer->start();
        return;
    }
    m_trickleTimer->stop();
    // The last part is out: either the connection ends here or the replies that waited behind get
    // their turn.
    if (m_closeAfterTrickle) return end();
    flush();
}

// Keeps about a quarter of a megabyte waiting to go out, so the client can read without end while
// the server holds little.
void SimHttpServer::Connection::feedEndless() {
    // With the default 64 KiB block it writes four times to reach 256 KiB; for a block larger than
    // that, one whole block is the mark.
    const qint64 keep = qMax<qint64>(256 * 1024, m_endlessBlock.size());
    while (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < keep)
        m_socket->write(m_endlessBlock);
}

// Closes after what was written has gone out; the disconnected signal then removes us.
void SimHttpServer::Connection::end() {
    m_stage = Stage::Closed;
    m_pending.clear();
    m_buffer.clear();
    // May emit disconnected() before it returns; callers can still use the object because
    // removeConnection() deletes it later.
    m_socket->disconnectFromHost();
}

QByteArray SimHttpServer::Connection::serialize(const Pending& pending) const {
    const SimResponse& r = pending.response;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' +
                     (r.reason.isEmpty() ? reasonPhrase(r.status) : r.reason) + "\r\n";
    for (const SimHeader& h : r.headers)
        out += h.first + ": " + h.second + "\r\n";
    const bool hasBody = statusHasBody(r.status);
    // A length the response brings itself is sent as it is, even when it does not match the body.
    if (hasBody && r.header("Content-Length").isEmpty() && r.mode != SimResponse::Mode::Endless &&
        r.announcesLength)
        out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    if (r.header("Connection").isEmpty()) {
        if (pending.closeAfter)
            out += "Connection: close\r\n";
        else if (pending.announceKeepAlive)
            out += "Connection: keep-alive\r\n";
    }
    out += "\r\n";
    // For a HEAD request the Content-Length above still states the size of the body that is left
    // out here.
    if (hasBody && !pending.head) out += r.body;
    return out;
}

// ---------------------------------------------------------------------------------------------
// SimHttpServer

SimHttpServer::SimHttpServer(QObject* parent)
    : QObject(parent)
    , m_listener(new SimListener(this)) {
    connect(m_listener, &QTcpServer::pendingConnectionAvailable, this, &SimHttpServer::acceptConnections);
}

SimHttpServer::~SimHttpServer() {
    m_listener->close();
    // Taken out of the member first and deleted here rather than as children of the QObject, while
    // the members a connection uses still exist.
    const QList<Connection*> connections = std::exchange(m_connections, {});
    for (Connection* connection : connections) {
        connection->shutDown();
        delete connection;
    }
}

bool SimHttpServer::listen(quint16 port) {
    return m_listener->listen(QHostAddress::LocalHost, port);
}

bool SimHttpServer::isListening() const {
    return m_listener->isListening();
}

quint16 SimHttpServer::port() const {
    return m_listener->serverPort();
}

void SimHttpServer::setTls(const QSslConfiguration& configuration) {
    m_listener->setTls(configuration);
}

QString SimHttpServer::origin() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_listener->usesTls() ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

QUrl SimHttpServer::url(const QString& pathAndQuery) const {
    return QUrl(origin() + pathAndQuery);
}

// Stores the handler under the method in capitals, a space and the path, as in "GET /a"; the same
// key again replaces the earlier one. The method "*" takes those without a route of their own.
void SimHttpServer::route(const QString& method, const QString& path, Handler handler,
                          SimRoute::Effect effect) {
    m_routes.insert(method.toUpper() + QLatin1Char(' ') + path, std::move(handler));
    declare(method, path, effect);
}

// Only adds to the list that routes() gives; requests are matched against m_routes, so declaring
// alone answers nothing.
void SimHttpServer::declare(const QString& method, const QString& path, SimRoute::Effect effect) {
    m_served.insert(method.toUpper() + QLatin1Char(' ') + path, SimRoute{method.toUpper(), path, effect});
}

QList<SimRoute> SimHttpServer::routes() const {
    return m_served.values();
}

void SimHttpServer::script(const QString& method, const QString& path, const SimResponse& response) {
    route(method, path, [response](const SimRequest&) { return response; });
}

void SimHttpServer::removeRoute(const QString& method, const QString& path) {
    m_routes.remove(method.toUpper() + QLatin1Char(' ') + path);
    m_served.remove(method.toUpper() + QLatin1Char(' ') + path);
}

void SimHttpServer::setFallback(Handler handler) {
    m_fallback = std::move(handler);
}

// Keyed by path alone, so it applies to whatever method is used. Zero times takes the entry away.
void SimHttpServer::setAfterHandling(const QString& path, SimResponse::Mode mode, int delayMs, int times) {
    if (times == 0) {
        m_afterHandling.remove(path);
        return;
    }
    m_afterHandling.insert(path, {mode, delayMs, times});
}

bool SimHttpServer::isStalled() const {
    // Also true with no connection at all.
    return std::all_of(m_connections.cbegin(), m_connections.cend(),
                       [](const Connection* connection) { return connection->isStalled(); });
}

int SimHttpServer::releaseHeld() {
    int released = 0;
    // A flush may end a connection, and the list with it.
    const QList<QPointer<Connection>> connections(m_connections.cbegin(), m_connections.cend());
    for (const QPointer<Connection>& connection : connections) {
        if (connection) released += connection->releaseHeld();
    }
    return released;
}

QList<SimRequest> SimHttpServer::requests(const QString& path) const {
    QList<SimRequest> matching;
    for (const SimRequest& request : m_requests) {
        if (request.path == path) matching.append(request);
    }
    return matching;
}

SimRequest SimHttpServer::lastRequest() const {
    return m_requests.isEmpty() ? SimRequest() : m_requests.last();
}

void SimHttpServer::clearRequests() {
    m_requests.clear();
}

// Counts all requests recorded since the last clearRequests(), so those that came before the call
// count too.
bool SimHttpServer::waitForRequests(int count, int timeoutMs) {
    return SimWait::until(
        this, &SimHttpServer::requestReceived, [this, count] { return m_requests.size() >= count; },
        timeoutMs);
}

void SimHttpServer::acceptConnections() {
    // Empties the queue of the listener, as more than one connection may be waiting by the time
    // this runs.
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        m_connections.append(new Connection(this, socket, ++m_connectionSerial));
    }
}

void SimHttpServer::removeConnection(Connection* connection) {
    // Called from the socket's disconnected() signal, often with methods of the connection still
    // on the stack, so it must not be deleted on the spot. removeOne() makes sure the deletion is
    // asked for once.
    if (m_connections.removeOne(connection)) connection->deleteLater();
}

// An exact method wins over "*", and both win over the fallback. With a "GET /a" and a "* /a"
// route, a POST to /a goes to the second.
SimResponse SimHttpServer::respond(const SimRequest& request) {
    const QString path = QLatin1Char(' ') + request.path;
    auto it = m_routes.constFind(request.method + path);
    if (it == m_routes.constEnd()) it = m_routes.constFind(QLatin1Char('*') + path);
    // Copies: a handler may change the routes while it runs.
    if (it != m_routes.constEnd()) {
        const Handler handler = it.value();
        return handler(request);
    }
    if (m_fallback) {
        const Handler fallback = m_fallback;
        return fallback(request);
    }
    return unscripted(request);
}

// Makes a request nobody planned for visible twice: in the log, and to the client as a 404 that
// names the method and path.
SimResponse SimHttpServer::unscripted(const SimRequest& request) {
    Log::write(QStringLiteral("unscripted request: %1 %2").arg(request.method, request.path));
    return SimResponse::text(QStringLiteral("no route for %1 %2\n").arg(request.method, request.path), 404);
}
