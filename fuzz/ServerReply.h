#pragma once

// A reply body as one of the operator's servers sends it, read as the app's readers take it: the
// JSON decoded by the reply reader (HttpClient::decodeBody) and kept only where its envelope says
// success, since that is what the pages read further. A refusal's message goes to the envelope's
// own reader, which the reply target covers.
#include "FuzzSupport.h"
#include "net/ReplyEnvelope.h"
#include "platform/net/HttpClient.h"

#include <QJsonDocument>
#include <QVariant>

namespace Fuzz {

// A reply body as the reply reader decodes it (a bare value too), or none when it is no JSON: for
// a target whose reader takes the reply whatever its code.
inline std::optional<QVariant> decodedReply(const QByteArray& body) {
    QVariant reply;
    if (!HttpClient::decodeBody(body, true, &reply)) return std::nullopt;
    return reply;
}

// The whole input as a reply body: its envelope (a dictionary), or none when it is no JSON or its
// code is not success.
inline std::optional<QVariantMap> successReply(const QByteArray& body) {
    const std::optional<QVariant> reply = decodedReply(body);
    if (!reply || ReplyEnvelope::code(*reply) != ReplyEnvelope::Success) return std::nullopt;
    return reply->toMap();
}

// A reply of one of `kinds` kinds taken whole, refusals too, for readers that tell them apart: the
// first byte chooses the kind (see choose()), the rest is the body as the reply reader decodes it;
// none when it is no JSON.
struct KindOfWholeReply {
    int kind = 0;
    QVariant reply;
};
inline std::optional<KindOfWholeReply> wholeReply(const uint8_t* data, size_t size, int kinds) {
    const std::optional<Choice> input = choose(data, size, kinds);
    if (!input) return std::nullopt;
    const std::optional<QVariant> reply = decodedReply(input->rest);
    if (!reply) return std::nullopt;
    return KindOfWholeReply{input->kind, *reply};
}

// A reply of one of `kinds` kinds as wholeReply() reads it, kept only when its code is success:
// its envelope.
struct KindOfReply {
    int kind = 0;
    QVariantMap envelope;
};
inline std::optional<KindOfReply> successReply(const uint8_t* data, size_t size, int kinds) {
    const std::optional<KindOfWholeReply> whole = wholeReply(data, size, kinds);
    if (!whole || ReplyEnvelope::code(whole->reply) != ReplyEnvelope::Success) return std::nullopt;
    return KindOfReply{whole->kind, whole->reply.toMap()};
}

// A success body that carries `result`, as the servers send one: for a target's seeds.
inline QByteArray successBody(const QVariant& result) {
    return QJsonDocument::fromVariant(
               QVariantMap{{ReplyEnvelope::Code, ReplyEnvelope::Success}, {ReplyEnvelope::Result, result}})
        .toJson(QJsonDocument::Compact);
}

} // namespace Fuzz
