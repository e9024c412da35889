/*
 * Wraps payloads and messages in the mall REST envelope and hands them to the base server as
 * scripted replies. setPayload() and setMessage() both go through setReply(), which completes the
 * path, and requestsTo() completes it the same way, so a script and its lookup match with or
 * without the leading slash.
 */
#include "sim/mall/MallRestServerSim.h"

#include <QJsonArray>
#include <QJsonValue>

MallRestServerSim::MallRestServerSim(QObject* parent)
    : SimHttpServer(parent) {}

void MallRestServerSim::setDefaultPayload(const QVariant& payload, const QString& member) {
    const SimResponse reply = SimResponse::json(successEnvelope(payload, member));
    // The reply is built once and captured by value, so every unscripted request gets the same
    // one.
    setFallback([reply](const SimRequest&) { return reply; });
}

void MallRestServerSim::setPayload(const QString& method, const QString& path, const QVariant& payload,
                                   const QString& member) {
    setReply(method, path, SimResponse::json(successEnvelope(payload, member)));
}

void MallRestServerSim::setMessage(const QString& method, const QString& path, const QString& code,
                                   const QString& message) {
    setReply(method, path, SimResponse::json(QJsonObject{{kStatusCode, code}, {kStatusMsg, message}}));
}

void MallRestServerSim::setReply(const QString& method, const QString& path, const SimResponse& response) {
    script(method, fullPath(path), response);
}

QString MallRestServerSim::fullPath(const QString& path) {
    // "shoppingCarts" becomes "/shoppingCarts"; an empty path becomes "/".
    return path.startsWith(u'/') ? path : QString(u'/' + path);
}

QList<SimRequest> MallRestServerSim::requestsTo(const QString& path) const {
    return requests(fullPath(path));
}

QJsonObject MallRestServerSim::successEnvelope(const QVariant& payload, const QString& member) {
    return {{kStatusCode, kSuccessCode}, {member, QJsonValue::fromVariant(payload)}};
}
