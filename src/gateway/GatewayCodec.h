#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// A gateway message to bytes and back. A message is one JSON object: a command is the text its
// builder made (GatewayCommand: the members in the gateway's order) and goes as its UTF-8 bytes,
// one message per connection or publish, without framing; an answer is the first whole JSON value
// of what comes back (GatewayAnswerReader finds where it ends on a connection, piece by piece).
class GatewayCodec final {
public:
    // The longest part of a message the log shows.
    static constexpr qsizetype kLoggedLength = 1000;

    // The bytes that go on the wire for a command's text.
    static QByteArray encode(const QString& text);
    // The bytes as a gateway message (a JSON object); nothing when they are not one. Bytes after
    // a whole first value (a NUL byte, a second answer merged on) are left aside.
    static std::optional<QVariantMap> decode(const QByteArray& bytes);
    // The message as the log shows it: its secrets masked (Log::describe, with the gateway's own
    // secret names of SecretMembers), at most kLoggedLength characters of it.
    static QString logForm(const QVariantMap& message);
};
