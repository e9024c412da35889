#pragma once

#include "sim/gateway/DemoGateway.h"
#include "sim/http/SimHttpServer.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// The operation records that the demo gateways keep for the smart-home branch of the base server
// ("record/load"). Each gateway of `seeded` starts with kSeededRecords records made from its
// devices and the house-wide actions; every operation a demo gateway carries out (DemoGatewayHouses
// tells it, add()) adds one, newest first.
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

    // The actions a record names ("handleType"), by the app's table of action texts.
    enum class Action {
        DeleteDevice = 10, // 删除设备
        ArmAll = 11,       // 一键布防
        DisarmAll = 12,    // 一键撤防
        ArmOne = 13,       // 单个布防
        DisarmOne = 14,    // 单个撤防
        DeviceOn = 15,     // 设备打开
        DeviceOff = 16,    // 设备关闭
        PairDevice = 21,   // 设备对码
        PairScene = 31,    // 场景对码
        RunScene = 32,     // 场景控制
        DeleteRoom = 33,   // 删除房间
        DeleteScene = 34,  // 删除场景
        AllOn = 41,        // 全开
        AllOff = 42,       // 全关
    };

    // One operation, as its record names it.
    struct Operation {
        Action action = Action::DeviceOn;
        QString type;       // "0" a room; else the control type of the device or scene
        QString name;       // the device's, scene's or room's
        QString roomName;   // the room the device is in ("场景" for a scene)
        QString deviceType; // "0" for rooms, scenes and house-wide actions
        QString id;         // the device's or scene's id ("255" to "258" the house-wide actions)
        QString icon;       // the icon number

        static Operation ofDevice(Action action, const DemoGateway::Device& device, const QString& roomName);
        static Operation ofScene(Action action, const DemoGateway::Scene& scene, const QString& sceneType);
        static Operation ofRoom(Action action, const DemoGateway::Room& room);
        // A house-wide action (ArmAll, DisarmAll, AllOn, AllOff).
        static Operation ofHouse(Action action);
    };

    // `gateways`: every demo gateway whose operations count; `seeded`: those that start with records.
    DemoGatewayRecords(const QList<DemoGateway>& gateways, const QList<DemoGateway>& seeded);

    // The gateway of that house key carried out the operation now.
    void add(const QString& houseKey, const Operation& operation);
    QVariantList records(qint64 houseId) const;

    SimResponse answer(const SimRequest& request) const;
    // Answers "record/load" on the server.
    void serve(SimHttpServer* server);

    // The clock of new records; the system clock unless a test sets its own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    QHash<QString, qint64> m_houses;       // house id by house key
    QHash<qint64, QVariantList> m_records; // by house id, newest first
    std::function<QDateTime()> m_clock;
};
