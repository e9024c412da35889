#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>

class QNetworkReply;

// Reads the answer of one QNetworkReply within the two limits that every reader of answers keeps,
// so that no server can hold a request for ever or fill the memory:
// - a deadline for the whole request, from now to the end of the answer, on the platform's answer
//   timer rate (none for 0 seconds): a server that trickles its answer cannot keep it alive;
// - a cap on the body: a length announced (Content-Length) over the cap is refused as soon as the
//   headers are in, and the body is taken off the reply and counted as it arrives, with Qt holding
//   at most kReadBufferBytes of it, so that a body without a length stops within that of the cap,
//   whatever the method and however busy the main thread is.
// Passing a limit aborts the reply, which then finishes (OperationCanceledError); passed() says
// which limit it was. The object is a child of the reply and goes with it.
class BoundedReply final : public QObject {
public:
    enum class Limit { None, Deadline, BodyCap };

    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    BoundedReply(QNetworkReply* reply, qint64 maximumBodyBytes, double timeoutSeconds);

    Limit passed() const { return m_passed; }
    // The body as far as it came (the whole body once the reply has finished without error).
    QByteArray body();

private:
    // Gives Qt's reading thread the read buffer's limit. Qt takes it only from a request that has
    // started: one without a body starts in the call that made the reply, one with a body (POST,
    // PATCH, DELETE with a body) on the next turn of the event loop, and a redirect starts again
    // on the turn after the one that reported it, each time without a limit of its own.
    void limitReadBuffer();
    void limitOnceStarted();
    void checkAnnouncedLength();
    void take();
    void pass(Limit limit);

    QNetworkReply* m_reply;
    qint64 m_maximumBodyBytes;
    QByteArrayList m_pieces; // the body as it came
    qint64 m_size = 0;
    Limit m_passed = Limit::None;
};
