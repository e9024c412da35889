/*
 * Turns what the demo gateways do into record maps and serves them page by page over HTTP. The
 * constructor links house keys to house ids and gives the seeded houses a made-up history. After
 * that, add() finds the house by its key and puts a new record in front, and answer() cuts the
 * requested page out of the same list. Newest-first order is never sorted: it rests on seeding
 * backwards in time and on prepending later. The route set by serve() captures this object, which
 * must therefore live as long as the server may call it.
 */
#include "sim/gateway/DemoGatewayRecords.h"

#include "sim/http/SimRequest.h"

namespace {
using Action = DemoGatewayRecords::Action;
using Operation = DemoGatewayRecords::Operation;

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The seeded records go back from this moment, one every 37 minutes.
const QDateTime kSeedStart(QDate(2026, 12, 1), QTime(21, 30));
constexpr int kSeedStepMinutes = 37;

// The action goes out as its enum number, so the values of Action are part of the format. The time
// is stored as finished text.
QVariantMap record(const Operation& operation, const QDateTime& time) {
    return {{"handleType", int(operation.action)}, {"type", operation.type},
            {"deviceName", operation.name},        {"roomName", operation.roomName},
            {"time", time.toString(kTimeFormat)},  {"deviceType", operation.deviceType},
            {"referencedId", operation.id},        {"picId", operation.icon}};
}

// The house-wide actions: their control type, id and name as a record shows them.
struct RecordedHouseAction {
    Action action;
    const char* controlType;
    const char* id;
    const char* text;
};
constexpr RecordedHouseAction kRecordedHouseActions[] = {
    {Action::ArmAll, "34", "255", "一键布防"},
    {Action::DisarmAll, "35", "256", "一键撤防"},
    {Action::AllOn, "36", "257", "全开"},
    {Action::AllOff, "37", "258", "全关"},
};

// A room that the gateway does not have gives an empty name rather than an error.
QString roomName(const DemoGateway& gateway, const QString& roomId) {
    const std::optional<DemoGateway::Room> room = gateway.room(roomId);
    return room ? room->name : QString();
}

// A seeded device record: a sensor armed or disarmed, any other device switched on or off.
Operation seededDevice(const DemoGateway& gateway, const DemoGateway::Device& device, bool on) {
    // For a sensor `on` means armed, for other devices switched on.
    const bool sensor = device.controlType == DemoGateway::Device::kSensor;
    const Action action =
        sensor ? (on ? Action::ArmOne : Action::DisarmOne) : (on ? Action::DeviceOn : Action::DeviceOff);
    return Operation::ofDevice(action, device, roomName(gateway, device.room));
}
} // namespace

Operation Operation::ofDevice(Action action, const DemoGateway::Device& device, const QString& roomName) {
    return {action, device.controlType, device.name, roomName, device.type, device.id, device.icon};
}

Operation Operation::ofScene(Action action, const DemoGateway::Scene& scene, const QString& sceneType) {
    return {action, sceneType, scene.name, QStringLiteral("场景"), QStringLiteral("0"), scene.id, scene.icon};
}

Operation Operation::ofRoom(Action action, const DemoGateway::Room& room) {
    return {action, QStringLiteral("0"), room.name, QString(), QStringLiteral("0"), room.id, room.icon};
}

// An action outside the table still gives an operation, but with empty type, name and id.
Operation Operation::ofHouse(Action action) {
    for (const RecordedHouseAction& each : kRecordedHouseActions)
        if (each.action == action)
            return {action,
                    QString::fromLatin1(each.controlType),
                    QString::fromUtf8(each.text),
                    QString(),
                    QStringLiteral("0"),
                    QString::fromLatin1(each.id),
                    QStringLiteral("0")};
    return {action, {}, {}, {}, QStringLiteral("0"), {}, QStringLiteral("0")};
}

DemoGatewayRecords::DemoGatewayRecords(const QList<DemoGateway>& gateways, const QList<DemoGateway>& seeded)
    : m_clock([] { return QDateTime::currentDateTime(); }) {
    for (const DemoGateway& gateway : gateways)
        m_houses.insert(gateway.houseKey(), gateway.houseId());
    for (const DemoGateway& gateway : seeded) {
        QVariantList& list = m_records[gateway.houseId()];
        const QList<DemoGateway::Device> devices = gateway.devices();
        for (int i = 0; i < kSeededRecords; ++i) {
            // Record 0 is at 21:30, record 1 at 20:53, and the last one, 22, lies 814 minutes back
            // at 07:56 of the same day.
            const QDateTime time = kSeedStart.addSecs(-qint64(i) * kSeedStepMinutes * 60);
            // Records 5, 11 and 17 are house-wide: ArmAll, DisarmAll and AllOn. The others walk
            // through the devices in turn, even numbers on and odd ones off; with three devices,
            // record 8 switches the third one on. The test for no devices also keeps the modulo
            // below from dividing by zero.
            if (i % 6 == 5 || devices.isEmpty())
                list << record(Operation::ofHouse(kRecordedHouseActions[(i / 6) % 4].action), time);
            else
                list << record(seededDevice(gateway, devices.at(i % devices.size()), i % 2 == 0), time);
        }
    }
}

void DemoGatewayRecords::add(const QString& houseKey, const Operation& operation) {
    const auto house = m_houses.constFind(houseKey);
    // Operations of a house key that the constructor was not given are dropped.
    if (house == m_houses.constEnd()) return;
    // The first operation of a house that was not seeded creates its list here.
    m_records[*house].prepend(record(operation, m_clock()));
}

QVariantList DemoGatewayRecords::records(qint64 houseId) const {
    return m_records.value(houseId);
}

SimResponse DemoGatewayRecords::answer(const SimRequest& request) const {
    // A missing or unreadable id becomes 0, which is looked up like any other and gets the "no
    // records" answer if nothing is stored under it.
    const QVariantList list = records(request.form.value(QStringLiteral("houseId")).toLongLong());
    if (list.isEmpty()) return SimResponse::json(QVariantMap{{"code", 300}, {"msg", kNoRecords}});
    // The default of 10 holds only when the key is missing; text that is no number gives 0 and is
    // raised to 1. Without that lower limit the page count would divide by zero.
    const int pageSize = qMax(1, request.form.value(QStringLiteral("pageSize"), 10).toInt());
    const int pageNo = qMax(1, request.form.value(QStringLiteral("pageNo"), 1).toInt());
    // Rounds up: 23 records at 10 a page make (23 + 9) / 10 = 3 pages, the third with 3 records. A
    // page past the end is still answered with code 200, but with an empty list.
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
