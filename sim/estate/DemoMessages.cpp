#include "sim/estate/DemoMessages.h"

#include "sim/estate/DemoJsonFile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
const QString kSandbox = QStringLiteral("{sandbox}");

QVariantMap fieldsOf(const QJsonObject& object, const QStringList& keys) {
    QVariantMap fields;
    for (const QString& key : keys)
        fields.insert(key, object.value(key).toString());
    return fields;
}
} // namespace

std::optional<DemoMessages> DemoMessages::load(const QString& path, QString* error) {
    return DemoJsonFile::load<DemoMessages>(path, error);
}

std::optional<DemoMessages> DemoMessages::fromJson(const QByteArray& json, QString* error) {
    const std::optional<QJsonObject> document = DemoJsonFile::object(json, error);
    if (!document) return std::nullopt;
    const QJsonObject& root = *document;
    const QJsonObject messages = root.value(QLatin1String("messages")).toObject();
    DemoMessages result;
    const QStringList texts = {QStringLiteral("title"), QStringLiteral("time"), QStringLiteral("content"),
                               QStringLiteral("adj")};
    const auto read = [&messages](const char* list, const char* owner, const QStringList& keys,
                                  QList<Message>& into) {
        for (const QJsonValue& value : messages.value(QLatin1String(list)).toArray()) {
            const QJsonObject object = value.toObject();
            into.append({owner ? object.value(QLatin1String(owner)).toInteger() : 0, fieldsOf(object, keys)});
        }
    };
    read("notices", "village", texts, result.m_notices);
    read("system", nullptr, texts, result.m_system);
    read("alarms", "house", {QStringLiteral("time"), QStringLiteral("houseNo"), QStringLiteral("content")},
         result.m_alarms);
    read("mall", "uid",
         {QStringLiteral("messageTitle"), QStringLiteral("message"), QStringLiteral("rawAddTime"),
          QStringLiteral("redirectAddress")},
         result.m_mall);
    for (const QJsonValue& value : root.value(QLatin1String("accounts")).toArray()) {
        const QJsonObject account = value.toObject();
        const qint64 uid = account.value(QLatin1String("id")).toInteger();
        const QJsonObject figures = account.value(QLatin1String("userCenter")).toObject();
        if (figures.contains(QLatin1String("base")))
            result.m_unread.insert(uid,
                                   figures.value(QLatin1String("base")).toString().split(QLatin1Char(',')));
        result.m_mallUnread.insert(uid, figures.value(QLatin1String("messageCount")).toInt());
    }
    return result;
}

std::optional<DemoMessages::Kind> DemoMessages::kindOf(const QString& type) {
    if (type == QLatin1String("0")) return Kind::Notices;
    if (type == QLatin1String("1")) return Kind::System;
    if (type == QLatin1String("2")) return Kind::Alarms;
    return std::nullopt;
}

QVariantList DemoMessages::rows(Kind kind, const QList<qint64>& villages, const QList<qint64>& houses,
                                const std::function<QString(qint64 villageId)>& villageName) const {
    QVariantList rows;
    switch (kind) {
    case Kind::Notices:
        for (const Message& notice : m_notices) {
            if (!villages.contains(notice.owner)) continue;
            QVariantMap row = notice.fields;
            row.insert(QStringLiteral("des"), villageName(notice.owner));
            rows.append(row);
        }
        break;
    case Kind::System:
        for (const Message& message : m_system)
            rows.append(message.fields);
        break;
    case Kind::Alarms:
        for (int index = 0; index < m_alarms.size(); ++index) {
            const Message& alarm = m_alarms.at(index);
            const qsizetype at = houses.indexOf(alarm.owner);
            if (at < 0) continue;
            QVariantMap row = alarm.fields;
            // The village of the house, which the caller lists with it.
            row.insert(QStringLiteral("villageName"), villageName(villages.value(at)));
            rows.append(row);
        }
        break;
    }
    return rows;
}

QString DemoMessages::unreadText(qint64 uid) const {
    return m_unread.value(uid, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")})
        .join(QLatin1Char(','));
}

void DemoMessages::markRead(qint64 uid, Kind kind) {
    const int index = int(kind);
    auto it = m_unread.find(uid);
    if (it != m_unread.end() && index < it->size()) (*it)[index] = QStringLiteral("0");
}

int DemoMessages::mallUnread(qint64 uid) const {
    return m_mallUnread.value(uid);
}

QVariantList DemoMessages::mallMessagesOf(qint64 uid, const QString& origin) const {
    QVariantList list;
    for (const Message& message : m_mall) {
        if (message.owner != uid) continue;
        QVariantMap fields = message.fields;
        const QString address = fields.value(QStringLiteral("redirectAddress")).toString();
        fields.insert(QStringLiteral("redirectAddress"), QString(address).replace(kSandbox, origin));
        list.append(fields);
    }
    return list;
}

void DemoMessages::markMallRead(qint64 uid) {
    if (m_mallUnread.contains(uid)) m_mallUnread[uid] = 0;
}

int DemoMessages::clearMall(qint64 uid) {
    const int before = int(m_mall.size());
    m_mall.removeIf([uid](const Message& message) { return message.owner == uid; });
    markMallRead(uid);
    return before - int(m_mall.size());
}
