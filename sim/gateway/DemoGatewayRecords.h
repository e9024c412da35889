#pragma once

#include "sim/gateway/DemoGateway.h"
#include "sim/gateway/GatewayScript.h"
#include "sim/http/SimHttpServer.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// The operation records that the demo gateways keep for the smart-home branch of the base server
// ("record/load"). Each gateway of `seeded` starts with kSeededRecords records made from its
// devices and the house-wide actions; every command a demo gateway runs with success (a device
// switched, a scene run, a house-wide action) adds one, newest first.
//
// "record/load" ("houseId", "pageNo" from 1, "pageSize", 10 when missing) answers
// {"pageNo", "totalPage", "result": [records]}; a house without records gets code 300 with "msg".
// A record: "handleType", "type", "deviceName", "roomName", "time", "deviceType", "referencedId",
// "picId".
class DemoGatewayRecords final {
public:
    static constexpr int kSeededRecords = 23;
    static inline const QString kPath = QStringLiteral("/sh/ci/record/load");
    static inline const QString kNoRecords = QStringLiteral("暂无操作记录");

    // `gateways`: every demo gateway whose commands count; `seeded`: those that start with records.
    DemoGatewayRecords(const QList<DemoGateway>& gateways, const QList<DemoGateway>& seeded);

    // A command the gateway of its house key answered with `answer`.
    void commandRan(const QVariantMap& command, const GatewayAnswer& answer);
    QVariantList records(qint64 houseId) const;

    SimResponse answer(const SimRequest& request) const;
    // Answers "record/load" on the server.
    void serve(SimHttpServer* server);

    // The clock of new records; the system clock unless a test sets its own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    QHash<QString, DemoGateway> m_gateways; // by house key
    QHash<qint64, QVariantList> m_records;  // by house id, newest first
    std::function<QDateTime()> m_clock;
};
