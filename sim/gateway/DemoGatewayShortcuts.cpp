// The demo gateways' shortcuts (ASC) and the delivery of their room lists.

#include "sim/gateway/DemoGatewayHouses.h"

#include <QJsonDocument>

namespace {
// The control type a scene has as a shortcut. saveShortcuts() compares it with an entry's "DT", so
// an entry with the id of a timed scene is taken only when its "DT" is "17".
QString sceneType(DemoGateway::Scene::Kind kind) {
    switch (kind) {
    case DemoGateway::Scene::Kind::Common:
        return QStringLiteral("1");
    case DemoGateway::Scene::Kind::Timed:
        return QStringLiteral("17");
    case DemoGateway::Scene::Kind::Linkage:
        break;
    }
    return QStringLiteral("33");
}
} // namespace

QVariantList DemoGatewayHouses::shortcutList(const House& house) {
    // A house that never saved a list shows the gateway's own one. A saved empty list counts as
    // saved and gives an empty answer, so test whether the list is set, not whether it has
    // entries.
    if (!house.shortcuts) return house.gateway.shortcutList();
    QVariantList list;
    for (const DemoGateway::Shortcut& shortcut : *house.shortcuts)
        list << shortcut.object();
    return list;
}

// Checks the whole list before storing any of it: one entry that matches nothing refuses the
// command and leaves the house's earlier shortcuts as they were.
GatewayAnswer DemoGatewayHouses::saveShortcuts(House& house, const QVariantMap& command) {
    // "SD" is the list itself; a text holding the list is read too.
    QVariant items = command.value(QStringLiteral("SD"));
    // A text that is no JSON turns into an invalid variant and one holding an object into a map;
    // the list check below refuses both.
    if (items.typeId() == QMetaType::QString)
        items = QJsonDocument::fromJson(items.toString().toUtf8()).toVariant();
    if (items.typeId() != QMetaType::QVariantList) return refused(QStringLiteral("ASC"), "快捷方式格式错误");
    const QVariantList list = items.toList();
    if (list.size() > DemoGateway::kMaxShortcuts)
        return refused(QStringLiteral("ASC"), "最多只能添加7个快捷方式");
    QList<DemoGateway::Shortcut> shortcuts;
    for (const QVariant& entry : list) {
        const QString id = field(entry.toMap(), "DI");
        const QString type = field(entry.toMap(), "DT");
        // The id is looked up among the house actions, then the scenes, then the devices, and the
        // first match of both id and type wins. A house action of another type is dropped again,
        // so that a scene or device with the same id can still match.
        std::optional<DemoGateway::Shortcut> shortcut = DemoGateway::houseAction(id);
        if (shortcut && shortcut->controlType != type) shortcut.reset();
        for (const DemoGateway::Scene& scene : std::as_const(house.scenes))
            if (!shortcut && scene.id == id && sceneType(scene.kind) == type)
                shortcut = DemoGateway::Shortcut{id,
                                                 scene.name,
                                                 type,
                                                 QStringLiteral("0"),
                                                 scene.state.isEmpty() ? QStringLiteral("0") : scene.state,
                                                 scene.icon};
        for (const DemoGateway::Device& device : std::as_const(house.devices))
            if (!shortcut && device.id == id && device.controlType == type)
                shortcut =
                    DemoGateway::Shortcut{id, device.name, type, device.type, device.state, device.icon};
        if (!shortcut) return refused(QStringLiteral("ASC"), "设备不存在");
        shortcuts << *shortcut;
    }
    house.shortcuts = shortcuts;
    // The home page's next CNT gets the new list.
    ++house.changes;
    return GatewayAnswer::reply(QStringLiteral("ASC"), QStringLiteral("200"), QStringLiteral("保存成功"));
}

// Changes only how an "LCD" answer is sent, never its bytes: a room with an entry in
// m_roomListDelivery gets its delay and, for more than one part, its pieces. An empty optional
// passes through unchanged.
std::optional<GatewayAnswer> DemoGatewayHouses::delivered(const QString& type, const QVariantMap& command,
                                                          std::optional<GatewayAnswer> answer) const {
    if (!answer || type != QLatin1String("LCD")) return answer;
    const auto it = m_roomListDelivery.constFind(field(command, "RI"));
    if (it == m_roomListDelivery.constEnd()) return answer;
    GatewayAnswer late = answer->late(it->delay);
    return it->parts > 1 ? late.split(it->parts, it->pause) : late;
}

std::optional<QHash<QString, DemoGatewayHouses::Delivery>>
DemoGatewayHouses::readDeliveries(const QString& text) {
    // Pieces of a split answer go this far apart.
    constexpr double kPause = 0.2;
    // An item is room:delay or room:delay:parts. "12:1.5:3" makes room 12 answer after 1.5 seconds
    // in three pieces 0.2 seconds apart. Blanks around an item and empty items between commas are
    // skipped.
    QHash<QString, Delivery> deliveries;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.trimmed().split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3 || parts.first().isEmpty()) return std::nullopt;
        bool delayOk = false;
        bool partsOk = true;
        Delivery delivery;
        delivery.delay = parts.at(1).toDouble(&delayOk);
        if (parts.size() == 3) delivery.parts = parts.at(2).toInt(&partsOk);
        // One bad item rejects the whole text, so no partial table is handed out.
        if (!delayOk || !partsOk || delivery.delay < 0 || delivery.parts < 1) return std::nullopt;
        delivery.pause = delivery.parts > 1 ? kPause : 0;
        // A room named twice keeps its last entry.
        deliveries.insert(parts.first(), delivery);
    }
    return deliveries;
}
