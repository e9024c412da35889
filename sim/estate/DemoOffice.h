#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// What the demo estate's office keeps besides the estate itself: each village's phone numbers
// (one comma-separated text, as the base server sends it, or null) and the residents' app
// feedback with the operator's replies. Read from the demo estate's file ("contacts" of a village,
// the top-level "feedback"); new feedback and deletions last while the sandbox runs.
class DemoOffice final {
public:
    struct Feedback {
        qint64 id = 0;
        qint64 uid = 0;
        QString content;
        QString contact;
        QString time;
        int status = 0; // 0 not answered
        QString message;
        QString sendTime;
    };

    static std::optional<DemoOffice> load(const QString& path, QString* error = nullptr);
    static std::optional<DemoOffice> fromJson(const QByteArray& json, QString* error = nullptr);

    // The village's phone text, or null (also for a village without any).
    QVariant contactsOf(qint64 villageId) const;
    // The user's feedback records, newest first, as "feedback/list" gives them.
    QVariantList feedbackOf(qint64 uid) const;
    qint64 addFeedback(qint64 uid, const QString& content, const QString& contact, const QString& time);
    // Whether a message with that id was there.
    bool deleteFeedback(qint64 id);

private:
    QHash<qint64, QVariant> m_contacts;
    QList<Feedback> m_feedback; // oldest first
    qint64 m_nextId = 1;
};
