#pragma once

#include "sim/http/EnvelopeServerSim.h"

#include <QSet>
#include <QString>

// The smart-home cloud server: paths at the root of its port, answered in the envelope {"ret"}.
// By default "query" with {"method": "query_ap", "house_id": ...} answers "ret" "200" for the
// houses that have a gateway and "300" for the others.
class CloudServerSim final : public EnvelopeServerSim {
    Q_OBJECT
public:
    static inline const QString kQueryPath = QStringLiteral("query");

    explicit CloudServerSim(QObject* parent = nullptr);

    void addGatewayHouse(const QString& houseId) { m_gatewayHouses.insert(houseId); }

    // {"ret": payload}
    QJsonObject successEnvelope(const QVariant& payload) const override;
    // {"ret": code as text, "msg": message}
    QJsonObject messageEnvelope(int code, const QString& message) const override;

protected:
    SimResponse defaultReply(const SimRequest& request) const override;

private:
    QSet<QString> m_gatewayHouses;
};
