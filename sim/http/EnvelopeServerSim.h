#pragma once

#include "sim/http/SimHttpServer.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// A simulator of one of the operator's JSON servers: every request below one of its path prefixes
// is answered in the role's reply envelope, from a script for its path (any method) or with the
// default reply a test chose (setDefaultPayload(), setDefaultReply()). A request that nothing
// answers, or outside the prefixes, is SimHttpServer::unscripted(): 404, and a log line.
// Routes set with route()/script() still come first and answer exactly what they say.
//
// Script paths are relative to the main prefix ("user/login" is "/ci/user/login" on the base
// server) unless they start with "/" ("/sh/ci/record/load").
class EnvelopeServerSim : public SimHttpServer {
    Q_OBJECT
public:
    // A success envelope with this payload.
    void setPayload(const QString& path, const QVariant& payload);
    // An envelope with this code and message ("code" 300 with "msg" for the user, 400 when the
    // login was taken over).
    void setMessage(const QString& path, int code, const QString& message);
    // Anything else: a drop, silence, garbage, HTML, a delay, a bare JSON value.
    void setReply(const QString& path, const SimResponse& response);
    void clearScript(const QString& path);
    // What a path below a prefix that has no script gets instead of 404: a success envelope with
    // this payload, or any reply.
    void setDefaultPayload(const QVariant& payload);
    void setDefaultReply(const SimResponse& response);

    // The full URL path of a script path.
    QString fullPath(const QString& path) const;
    // Requests received on that path, oldest first.
    QList<SimRequest> requestsTo(const QString& path) const;

    virtual QJsonObject successEnvelope(const QVariant& payload) const;
    virtual QJsonObject messageEnvelope(int code, const QString& message) const;

protected:
    // `prefixes`: the first is the main one; `payloadKey`: the member that carries a success's payload.
    EnvelopeServerSim(const QStringList& prefixes, const QString& payloadKey, QObject* parent);

    // Looked at before the scripts: a reply here answers the request instead (the mall API
    // server's login check).
    virtual std::optional<SimResponse> screen(const SimRequest& request) const;
    // The answer for a path below a prefix that has no script: the default reply when one was
    // set, otherwise unscripted().
    virtual SimResponse defaultReply(const SimRequest& request) const;

    bool isBelowPrefix(const QString& path) const;

private:
    SimResponse answer(const SimRequest& request) const;

    QStringList m_prefixes;
    QString m_payloadKey;
    QHash<QString, SimResponse> m_scripts; // by full path
    std::optional<SimResponse> m_defaultReply;
};
