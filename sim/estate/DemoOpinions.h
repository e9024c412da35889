#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// What the residents of the demo estate tell its estate offices: complaints and suggestions
// ("advice/load", "advice/add") and the offices' opinion polls ("user/votes/load",
// "user/vote/sub"). Read from the "complaints" and "polls" sections of sim/demo-estate.json (both
// optional); changed in memory only.
class DemoOpinions final {
public:
    struct Complaint {
        qint64 id = 0;
        qint64 uid = 0;
        qint64 vid = 0;
        int type = 0; // 0 complaint, 1 suggestion
        QString message;
        QString time;       // "yyyy-MM-dd HH:mm"
        QString reply;      // the office's answer; empty: not answered yet
        QStringList photos; // paths of stored files
    };

    struct Poll {
        qint64 id = 0;
        qint64 vid = 0;
        QString title;
        QString end;
        bool ended = false;
        bool single = true; // "multi" 1: one answer only
        QStringList options;
        QList<qint64> counts; // votes per option
        qint64 num = 0;       // residents who took part
        QList<qint64> voters;
    };

    // The ids the sections may name: the estate's accounts and villages.
    struct KnownIds {
        QSet<qint64> accounts;
        QSet<qint64> villages;
    };

    // Reads both sections against the estate's accounts and villages; on a fault gives nothing
    // and a line that names the place ("polls[1]: ...").
    static std::optional<DemoOpinions> fromJson(const QJsonObject& root, const KnownIds& known,
                                                QString* error = nullptr);

    // The account's complaints and suggestions, newest first.
    QList<Complaint> complaintsOf(qint64 uid) const;
    // Files it under the next free id, which the stored copy carries.
    Complaint addComplaint(Complaint complaint);
    void setComplaintPhotos(qint64 id, const QStringList& photos);
    // As "advice/load" lists it, with the name of its village; the photos as absolute addresses
    // below `photoPrefix`.
    QVariantMap complaintRecord(const Complaint& complaint, const QString& villageName,
                                const QString& photoPrefix) const;

    // The polls of the villages, in file order.
    QList<Poll> pollsOf(const QList<qint64>& villages) const;
    // As "user/votes/load" lists it for that account ("cnt" the options as a JSON text, "res" the
    // counts joined by ","), with the name of its village.
    QVariantMap pollRecord(const Poll& poll, const QString& villageName, qint64 uid) const;
    // Counts the choice text ("0,1,0") of the account in the poll; the refusal, or nothing.
    std::optional<QString> vote(qint64 uid, qint64 pollId, const QString& choice);

private:
    class Reader;

    QList<Complaint> m_complaints;
    QList<Poll> m_polls;
    qint64 m_nextComplaintId = 1;
};
