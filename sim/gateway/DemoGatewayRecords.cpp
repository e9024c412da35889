#include "sim/gateway/DemoGatewayRecords.h"

#include "sim/http/SimRequest.h"

#include <QJsonDocument>
#include <QtMath>

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The seeded records go back from this moment, one every 37 minutes.
const QDateTime kSeedStart(QDate(2026, 12, 1), QTime(21, 30));
constexpr int kSeedStepMinutes = 37;

QVariantMap record(int handleType, const QString& type, const QString& deviceName, const QString& roomName,
                   const QDateTime& time, const QString& deviceType, const QString& referencedId,
                   const QString& picId) {
    return {{"handleType", handleType},           {"type", type},
            {"deviceName", deviceName},           {"roomName", roomName},
            {"time", time.toString(kTimeFormat)}, {"deviceType", deviceType},
            {"referencedId", referencedId},       {"picId", picId}};
}

// The house-wide actions by message type: the action code, the item's control type and id.
struct RecordedAction {
    const char* type;
    int handleType;
    const char* controlType;
    const char* id;
    const char* text;
};
constexpr RecordedAction kRecordedActions[] = {
    {"OKA", 11, "34", "255", "一键布防"},
    {"OKU", 12, "35", "256", "一键撤防"},
    {"ALO", 41, "36", "257", "全开"},
    {"ALN", 42, "37", "258", "全关"},
};

QVariantMap actionRecord(const RecordedAction& action, const QDateTime& time) {
    return record(action.handleType, QString::fromLatin1(action.controlType), QString::fromUtf8(action.text),
                  QString(), time, QStringLiteral("0"), QString::fromLatin1(action.id), QStringLiteral("0"));
}

QString roomName(const DemoGateway& gateway, const QString& roomId) {
    const std::optional<DemoGateway::Room> room = gateway.room(roomId);
    return room ? room->name : QString();
}

QVariantMap deviceRecord(const DemoGateway& gateway, const DemoGateway::Device& device, bool on,
                         const QDateTime& time) {
    const bool sensor = device.controlType == QLatin1String("6");
    const int handleType = sensor ? (on ? 13 : 14) : (on ? 15 : 16);
    return record(handleType, device.controlType, device.name, roomName(gateway, device.room), time,
                  device.type, device.id, device.icon);
}
} // namespace

DemoGatewayRecords::DemoGatewayRecords(const QList<DemoGateway>& gateways, const QList<DemoGateway>& seeded)
    : m_clock([] { return QDateTime::currentDateTime(); }) {
    for (const DemoGateway& gateway : gateways)
        m_gateways.insert(gateway.houseKey(), gateway);
    for (const DemoGateway& gateway : seeded) {
        QVariantList& list = m_records[gateway.houseId()];
        const QList<DemoGateway::Device> devices = gateway.devices();
        for (int i = 0; i < kSeededRecords; ++i) {
            const QDateTime time = kSeedStart.addSecs(-qint64(i) * kSeedStepMinutes * 60);
            if (i % 6 == 5 || devices.isEmpty())
                list << actionRecord(kRecordedActions[(i / 6) % 4], time);
            else
                list << deviceRecord(gateway, devices.at(i % devices.size()), i % 2 == 0, time);
        }
    }
}

void DemoGatewayRecords::commandRan(const QVariantMap& command, const GatewayAnswer& answer) {
    const auto gateway = m_gateways.constFind(command.value(QStringLiteral("UI")).toString());
    if (gateway == m_gateways.constEnd() || answer.kind != GatewayAnswer::Kind::Reply) return;
    const QVariantMap reply = QJsonDocument::fromJson(answer.bytes).toVariant().toMap();
    if (reply.value(QStringLiteral("RS")).toString() != QLatin1String("200")) return;
    const QString type = command.value(QStringLiteral("MT")).toString();
    const QString id = command.value(QStringLiteral("DI")).toString();
    const QDateTime now = m_clock();
    QVariantList& list = m_records[gateway->houseId()];
    for (const RecordedAction& action : kRecordedActions) {
        if (type == QLatin1String(action.type)) {
            list.prepend(actionRecord(action, now));
            return;
        }
    }
    if (type == QLatin1String("HDD")) {
        for (const DemoGateway::Device& device : gateway->devices()) {
            if (device.id != id) continue;
            list.prepend(
                deviceRecord(*gateway, device, command.value(QStringLiteral("HN")).toString() != "1", now));
            return;
        }
        return;
    }
    // A scene run: its type and the member that names it.
    static const QHash<QString, QPair<QString, QString>> sceneTypes{
        {"HDS", {"1", "SI"}}, {"HDT", {"17", "TI"}}, {"HAL", {"33", "AI"}}};
    const auto scene = sceneTypes.constFind(type);
    if (scene == sceneTypes.constEnd()) return;
    const QString sceneId = command.value(scene->second).toString();
    for (const DemoGateway::Scene& each : gateway->scenes()) {
        if (each.id != sceneId) continue;
        list.prepend(record(32, scene->first, each.name, QStringLiteral("场景"), now, QStringLiteral("0"),
                            each.id, each.icon));
        return;
    }
}

QVariantList DemoGatewayRecords::records(qint64 houseId) const {
    return m_records.value(houseId);
}

SimResponse DemoGatewayRecords::answer(const SimRequest& request) const {
    const QVariantList list = records(request.form.value(QStringLiteral("houseId")).toLongLong());
    if (list.isEmpty()) return SimResponse::json(QVariantMap{{"code", 300}, {"msg", kNoRecords}});
    const int pageSize = qMax(1, request.form.value(QStringLiteral("pageSize"), 10).toInt());
    const int pageNo = qMax(1, request.form.value(QStringLiteral("pageNo"), 1).toInt());
    const int totalPage = int((list.size() + pageSize - 1) / pageSize);
    const QVariantList page = list.mid(qsizetype(pageNo - 1) * pageSize, pageSize);
    return SimResponse::json(
        QVariantMap{{"code", 200},
                    {"result", QVariantMap{{"pageNo", pageNo}, {"totalPage", totalPage}, {"result", page}}}});
}

void DemoGatewayRecords::serve(SimHttpServer* server) {
    server->route(QStringLiteral("POST"), kPath,
                  [this](const SimRequest& request) { return answer(request); });
}
