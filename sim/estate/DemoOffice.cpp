/*
 * Parses the demo estate's JSON into two in-memory stores, phone texts by village id and a list of
 * feedback records, and answers and changes from those. The list stays oldest first: parsing and
 * addFeedback append at its end, and feedbackOf walks it backwards to give the newest first.
 * Parsing also moves the id counter past the ids it reads, and addFeedback takes its ids from that
 * counter. Nothing here writes back to the file.
 */
#include "sim/estate/DemoOffice.h"

#include "sim/estate/DemoJsonFile.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<DemoOffice> DemoOffice::load(const QString& path, QString* error) {
    return DemoJsonFile::load<DemoOffice>(path, error);
}

std::optional<DemoOffice> DemoOffice::fromJson(const QByteArray& json, QString* error) {
    const std::optional<QJsonObject> document = DemoJsonFile::object(json, error);
    if (!document) return std::nullopt;
    const QJsonObject& root = *document;
    DemoOffice office;
    for (const QJsonValue& village : root.value(QLatin1String("villages")).toArray()) {
        // Only a text is stored: a null, missing or otherwise typed "contacts" leaves the village
        // without an entry, which contactsOf turns into null. Of two villages with the same id,
        // the later text wins.
        const QJsonValue contacts = village.toObject().value(QLatin1String("contacts"));
        if (contacts.isString())
            office.m_contacts.insert(village.toObject().value(QLatin1String("id")).toInteger(),
                                     contacts.toString());
    }
    for (const QJsonValue& value : root.value(QLatin1String("feedback")).toArray()) {
        const QJsonObject record = value.toObject();
        Feedback feedback;
        feedback.id = record.value(QLatin1String("id")).toInteger();
        feedback.uid = record.value(QLatin1String("uid")).toInteger();
        feedback.content = record.value(QLatin1String("content")).toString();
        feedback.contact = record.value(QLatin1String("contact")).toString();
        feedback.time = record.value(QLatin1String("time")).toString();
        feedback.status = record.value(QLatin1String("status")).toInt();
        feedback.message = record.value(QLatin1String("message")).toString();
        feedback.sendTime = record.value(QLatin1String("sendTime")).toString();
        // Ids 3, 7 and 5 in the file move the counter to 4, 8 and 8, so the next new record gets
        // 8.
        office.m_nextId = qMax(office.m_nextId, feedback.id + 1);
        office.m_feedback.append(feedback);
    }
    return office;
}

QVariant DemoOffice::contactsOf(qint64 villageId) const {
    return m_contacts.value(villageId, QVariant::fromValue(nullptr));
}

QVariantList DemoOffice::feedbackOf(qint64 uid) const {
    QVariantList list;
    for (auto it = m_feedback.crbegin(); it != m_feedback.crend(); ++it) {
        if (it->uid != uid) continue;
        // An unanswered message has no reply yet: its reply fields are null, as the server has them.
        const QVariant none = QVariant::fromValue(nullptr);
        // Any status other than 0 counts as answered.
        list.append(QVariantMap{{QStringLiteral("id"), it->id},
                                {QStringLiteral("content"), it->content},
                                {QStringLiteral("time"), it->time},
                                {QStringLiteral("status"), it->status},
                                {QStringLiteral("message"), it->status ? QVariant(it->message) : none},
                                {QStringLiteral("sendTime"), it->status ? QVariant(it->sendTime) : none}});
    }
    return list;
}

qint64 DemoOffice::addFeedback(qint64 uid, const QString& content, const QString& contact,
                               const QString& time) {
    Feedback feedback;
    // The counter only grows, so the id of a deleted record is not given out again. The status
    // stays 0, which makes feedbackOf list null reply fields.
    feedback.id = m_nextId++;
    feedback.uid = uid;
    feedback.content = content;
    feedback.contact = contact;
    feedback.time = time;
    m_feedback.append(feedback);
    return feedback.id;
}

bool DemoOffice::deleteFeedback(qint64 id) {
    return m_feedback.removeIf([id](const Feedback& feedback) { return feedback.id == id; }) > 0;
}
