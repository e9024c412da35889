#pragma once

#include "sim/http/SimHttpServer.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

// The mall REST server: resources at the root ("/shoppingCarts", "/orders/7/cancel") and the newer
// catalogue lists below "/V3.0.0", answered in the envelope {"statusCode", "data" | "doc",
// "statusMsg"}, where "000000" is success. Scripts are per method and path; what no script answers
// is unscripted (404 and a log line) unless a test chose a default with setDefaultPayload(). Every request is
// recorded with its body (form fields, JSON) as on any SimHttpServer.
//
// Script paths are relative to the root ("shoppingCarts", "V3.0.0/homeList") unless they start
// with "/".
class MallRestServerSim final : public SimHttpServer {
    Q_OBJECT
public:
    static inline const QString kSuccessCode = QStringLiteral("000000");
    static inline const QString kStatusCode = QStringLiteral("statusCode");
    static inline const QString kStatusMsg = QStringLiteral("statusMsg");
    static inline const QString kData = QStringLiteral("data");
    static inline const QString kDoc = QStringLiteral("doc");

    explicit MallRestServerSim(QObject* parent = nullptr);

    // A success whose payload is `member` ("data" or "doc").
    void setPayload(const QString& method, const QString& path, const QVariant& payload,
                    const QString& member = kData);
    // A reply with this status code and message.
    void setMessage(const QString& method, const QString& path, const QString& code, const QString& message);
    // Anything else: an envelope of the test's own, a drop, silence, garbage, another content type,
    // an HTTP error, a delay.
    void setReply(const QString& method, const QString& path, const SimResponse& response);
    // What every request without a script gets instead of 404: a success with this payload.
    void setDefaultPayload(const QVariant& payload, const QString& member = kData);

    static QString fullPath(const QString& path);
    // Requests received on that path (any method), oldest first.
    QList<SimRequest> requestsTo(const QString& path) const;

    static QJsonObject successEnvelope(const QVariant& payload, const QString& member = kData);
};
