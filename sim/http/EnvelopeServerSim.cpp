/*
 * Answers requests below a set of path prefixes with JSON envelopes, by installing answer() as the
 * fallback of SimHttpServer. The setters turn payloads and messages into complete responses and
 * store them by full path; answer() then tries screen(), the stored script and defaultReply(), in
 * that order. Envelopes are built when they are set, not when a request comes.
 */
#include "sim/http/EnvelopeServerSim.h"

#include "net/ReplyEnvelope.h"

#include <QJsonValue>

EnvelopeServerSim::EnvelopeServerSim(const QStringList& prefixes, const QString& payloadKey, QObject* parent)
    : SimHttpServer(parent)
    , m_prefixes(prefixes)
    , m_payloadKey(payloadKey) {
    setFallback([this](const SimRequest& request) { return answer(request); });
}

void EnvelopeServerSim::setPayload(const QString& path, const QVariant& payload) {
    setReply(path, SimResponse::json(successEnvelope(payload)));
}

void EnvelopeServerSim::setMessage(const QString& path, int code, const QString& message) {
    setReply(path, SimResponse::json(messageEnvelope(code, message)));
}

void EnvelopeServerSim::setReply(const QString& path, const SimResponse& response) {
    m_scripts.insert(fullPath(path), response);
}

void EnvelopeServerSim::clearScript(const QString& path) {
    m_scripts.remove(fullPath(path));
}

void EnvelopeServerSim::setDefaultPayload(const QVariant& payload) {
    setDefaultReply(SimResponse::json(successEnvelope(payload)));
}

void EnvelopeServerSim::setDefaultReply(const SimResponse& response) {
    m_defaultReply = response;
}

// With the main prefix "/ci", "user/login" becomes "/ci/user/login", while "/sh/ci/record/load"
// stays as it is.
QString EnvelopeServerSim::fullPath(const QString& path) const {
    if (path.startsWith(u'/')) return path;
    return m_prefixes.value(0) + u'/' + path;
}

QList<SimRequest> EnvelopeServerSim::requestsTo(const QString& path) const {
    return requests(fullPath(path));
}

QJsonObject EnvelopeServerSim::successEnvelope(const QVariant& payload) const {
    return {{ReplyEnvelope::Code, ReplyEnvelope::Success}, {m_payloadKey, QJsonValue::fromVariant(payload)}};
}

QJsonObject EnvelopeServerSim::messageEnvelope(int code, const QString& message) const {
    return {{ReplyEnvelope::Code, code}, {ReplyEnvelope::Msg, message}};
}

std::optional<SimResponse> EnvelopeServerSim::screen(const SimRequest& request) const {
    Q_UNUSED(request)
    return std::nullopt;
}

SimResponse EnvelopeServerSim::defaultReply(const SimRequest& request) const {
    if (m_defaultReply) return *m_defaultReply;
    return unscripted(request);
}

// The slash is part of the comparison: "/ci" covers "/ci/user", but neither "/cinema" nor "/ci"
// itself.
bool EnvelopeServerSim::isBelowPrefix(const QString& path) const {
    for (const QString& prefix : m_prefixes)
        if (path.startsWith(prefix + u'/')) return true;
    return false;
}

SimResponse EnvelopeServerSim::answer(const SimRequest& request) const {
    // Checked before the scripts, so a script for a path outside the prefixes is not reached.
    if (!isBelowPrefix(request.path)) return unscripted(request);
    // Comes before the script lookup, so that a subclass can refuse a request whatever is scripted
    // for its path.
    if (std::optional<SimResponse> screened = screen(request)) return *screened;
    const auto script = m_scripts.constFind(request.path);
    if (script != m_scripts.constEnd()) return *script;
    return defaultReply(request);
}
