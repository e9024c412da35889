#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// Gathers one gateway answer from a connection on the home network. The gateway writes one JSON
// text per connection, without framing, in as many pieces as the network makes of it; the answer
// is the first whole JSON value, and what follows it (a NUL byte, a second answer) is not read.
//
// Each piece is looked at once: the scan for the end of that first value carries its place in
// strings, escapes and brackets from one piece to the next, and the value is decoded once, when
// its last bracket has come. Bytes that cannot become an answer end the reading at once: a first
// value that is no object (it starts with anything but "{" after an optional byte-order mark and
// white space, or it is whole but no JSON object), or more than kMaxBytes before the value is
// whole. The owner then closes the connection, and the wait for the answer ends as if none had
// come.
class GatewayAnswerReader final {
public:
    enum class State {
        Reading, // not whole yet: read on
        Whole,   // answer() holds it
        Refused, // no answer can come of these bytes; what was gathered is gone
    };

    // The longest answer taken, in bytes: far above what a gateway sends (a room of a hundred
    // devices lists in about 15 KB).
    static constexpr qsizetype kMaxBytes = qsizetype(1) << 20;

    // `capacity` is reserved for the first answer.
    explicit GatewayAnswerReader(qsizetype capacity = 0);

    // Adds the bytes that arrived and tells where the answer stands. Once it is whole or refused,
    // further bytes are not looked at, until clear().
    State append(const QByteArray& data);
    State state() const { return m_state; }
    // The answer, once whole.
    const QVariantMap& answer() const { return m_answer; }
    // Why the bytes were refused, for the log ("" unless refused).
    QString refusal() const { return m_refusal; }
    // The bytes gathered and not yet given up.
    qsizetype size() const { return m_bytes.size(); }
    // Ready for the next answer.
    void clear();

private:
    void refuse(const QString& why);

    State m_state = State::Reading;
    QByteArray m_bytes;
    // How far m_bytes has been scanned, and the scan's place there.
    qsizetype m_scanned = 0;
    bool m_started = false; // the first value's opening bracket has come
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
    QVariantMap m_answer;
    QString m_refusal;
};
