/*
 * Holds complaints and polls in memory, filled once from JSON by the nested Reader and then
 * listed, added to and voted on. The Reader checks each entry before storing it, and one bad entry
 * makes fromJson give nothing at all. The later methods build on those checks: vote indexes the
 * counts by option because both lists were read with the same length. Complaints are kept oldest
 * first and numbered by a counter, while polls keep the file's order and ids. Lookups return
 * copies, so changes go through addComplaint, setComplaintPhotos and vote.
 */
#include "sim/estate/DemoOpinions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace {
// The refusals of vote, which the handler shows to the user as they are.
const QString kEnded = QStringLiteral("投票已结束");
const QString kVoted = QStringLiteral("您已经投过票了");
const QString kNoPoll = QStringLiteral("投票不存在");
const QString kBadChoice = QStringLiteral("投票数据有误");
} // namespace

// Reads the two sections, stopping at the first fault.
class DemoOpinions::Reader final {
public:
    // Both arguments are kept as references, so they must outlive the reader; fromJson uses it
    // only within its own call.
    Reader(const KnownIds& known, DemoOpinions& out)
        : m_known(known)
        , m_out(out) {}

    bool read(const QJsonObject& root) {
        // A missing section reads as an empty array and passes. An entry that is not an object
        // reads as an empty one and fails at its first required field.
        const QJsonArray complaints = root.value(QStringLiteral("complaints")).toArray();
        for (qsizetype i = 0; i < complaints.size(); ++i)
            if (!readComplaint(complaints.at(i).toObject(), QStringLiteral("complaints[%1]").arg(i)))
                return false;
        const QJsonArray polls = root.value(QStringLiteral("polls")).toArray();
        for (qsizetype i = 0; i < polls.size(); ++i)
            if (!readPoll(polls.at(i).toObject(), QStringLiteral("polls[%1]").arg(i))) return false;
        return true;
    }

    QString error() const { return m_error; }

private:
    // Always gives false, so a check can record its message and leave in one statement. The result
    // reads like: complaints[2]: "uid" names no account.
    bool fail(const QString& where, const QString& what) {
        m_error = where + QStringLiteral(": ") + what;
        return false;
    }

    static std::optional<qint64> whole(const QJsonValue& value, qint64 least) {
        const double d = value.toDouble();
        if (!value.isDouble() || std::floor(d) != d || d < double(least) || d > 9e15) return std::nullopt;
        return qint64(d);
    }

    // Appends while it checks, so `out` may be partly filled on failure; the callers then drop the
    // whole record. An empty array passes, an empty text in it does not.
    bool texts(const QJsonValue& value, QStringList* out) {
        if (!value.isArray()) return false;
        for (const QJsonValue& item : value.toArray()) {
            if (!item.isString() || item.toString().isEmpty()) return false;
            out->append(item.toString());
        }
        return true;
    }

    // An "id" in the entry is ignored: addComplaint numbers the entries 1, 2, 3 in file order. The
    // file must list them oldest first for complaintsOf to give the newest first.
    bool readComplaint(const QJsonObject& object, const QString& where) {
        Complaint complaint;
        const std::optional<qint64> uid = whole(object.value(QStringLiteral("uid")), 1);
        const std::optional<qint64> vid = whole(object.value(QStringLiteral("village")), 1);
        const std::optional<qint64> type = whole(object.value(QStringLiteral("type")), 0);
        if (!uid || !m_known.accounts.contains(*uid))
            return fail(where, QStringLiteral("\"uid\" names no account"));
        if (!vid || !m_known.villages.contains(*vid))
            return fail(where, QStringLiteral("\"village\" names no village"));
        if (!type || *type > 1) return fail(where, QStringLiteral("\"type\" must be 0 or 1"));
        complaint.uid = *uid;
        complaint.vid = *vid;
        complaint.type = int(*type);
        complaint.message = object.value(QStringLiteral("message")).toString();
        complaint.time = object.value(QStringLiteral("time")).toString();
        // Optional: a missing reply reads as empty, which means not answered yet.
        complaint.reply = object.value(QStringLiteral("reply")).toString();
        if (complaint.message.isEmpty() || complaint.time.isEmpty())
            return fail(where, QStringLiteral("\"message\" and \"time\" must be texts"));
        if (object.contains(QStringLiteral("photos")) &&
            !texts(object.value(QStringLiteral("photos")), &complaint.photos))
            return fail(where, QStringLiteral("\"photos\" must hold file paths"));
        m_out.addComplaint(complaint);
        return true;
    }

    bool readPoll(const QJsonObject& object, const QString& where) {
        Poll poll;
        const std::optional<qint64> id = whole(object.value(QStringLiteral("id")), 1);
        const std::optional<qint64> vid = whole(object.value(QStringLiteral("village")), 1);
        const std::optional<qint64> num = whole(object.value(QStringLiteral("num")), 0);
        if (!id) return fail(where, QStringLiteral("\"id\" must be a positive whole number"));
        if (!vid || !m_known.villages.contains(*vid))
            return fail(where, QStringLiteral("\"village\" names no village"));
        poll.id = *id;
        poll.vid = *vid;
        // A missing or unusable "num" becomes 0 instead of failing. It is not compared with the
        // counts or the voters.
        poll.num = num.value_or(0);
        poll.title = object.value(QStringLiteral("title")).toString();
        poll.end = object.value(QStringLiteral("end")).toString();
        poll.ended = object.value(QStringLiteral("ended")).toBool();
        // A missing "single" reads as false and so allows several answers, although the struct's
        // own default is true.
        poll.single = object.value(QStringLiteral("single")).toBool();
        if (poll.title.isEmpty() || poll.end.isEmpty())
            return fail(where, QStringLiteral("\"title\" and \"end\" must be texts"));
        if (!texts(object.value(QStringLiteral("options")), &poll.options) || poll.options.size() < 2)
            return fail(where, QStringLiteral("\"options\" must hold two texts or more"));
        // One count for each option is the invariant that lets vote use an option's index for its
        // count.
        const QJsonArray counts = object.value(QStringLiteral("res")).toArray();
        if (counts.size() != poll.options.size())
            return fail(where, QStringLiteral("\"res\" must count each option"));
        for (const QJsonValue& count : counts) {
            const std::optional<qint64> votes = whole(count, 0);
            if (!votes) return fail(where, QStringLiteral("\"res\" must hold whole numbers"));
            poll.counts.append(*votes);
        }
        // The voters are optional; those listed here count as having voted, so vote refuses them.
        for (const QJsonValue& voter : object.value(QStringLiteral("voters")).toArray()) {
            const std::optional<qint64> uid = whole(voter, 1);
            if (!uid || !m_known.accounts.contains(*uid))
                return fail(where, QStringLiteral("\"voters\" names no account"));
            poll.voters.append(*uid);
        }
        // vote acts on the first poll with a matching id, so a second one with the same id could
        // never be reached.
        for (const Poll& other : std::as_const(m_out.m_polls))
            if (other.id == poll.id) return fail(where, QStringLiteral("id %1 is used twice").arg(poll.id));
        m_out.m_polls.append(poll);
        return true;
    }

    const KnownIds& m_known;
    DemoOpinions& m_out;
    QString m_error;
};

std::optional<DemoOpinions> DemoOpinions::fromJson(const QJsonObject& root, const KnownIds& known,
                                                   QString* error) {
    DemoOpinions opinions;
    Reader reader(known, opinions);
    // On failure the partly filled object is dropped, so a caller never sees half of the file.
    if (!reader.read(root)) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return opinions;
}

// --- complaints and suggestions ---

QList<DemoOpinions::Complaint> DemoOpinions::complaintsOf(qint64 uid) const {
    QList<Complaint> out;
    for (auto it = m_complaints.crbegin(); it != m_complaints.crend(); ++it)
        if (it->uid == uid) out.append(*it);
    return out;
}

DemoOpinions::Complaint DemoOpinions::addComplaint(Complaint complaint) {
    // The parameter is the function's own copy; any id the caller set is overwritten, and the
    // caller learns the new one from the returned copy.
    complaint.id = m_nextComplaintId++;
    m_complaints.append(complaint);
    return complaint;
}

// Replaces the whole list of paths; an unknown id changes nothing.
void DemoOpinions::setComplaintPhotos(qint64 id, const QStringList& photos) {
    for (Complaint& complaint : m_complaints)
        if (complaint.id == id) complaint.photos = photos;
}

QVariantMap DemoOpinions::complaintRecord(const Complaint& complaint, const QString& villageName,
                                          const QString& photoPrefix) const {
    // The addresses end up joined by commas in "imgUrl", which is an empty text when there are no
    // photos.
    QStringList addresses;
    for (const QString& photo : complaint.photos)
        addresses.append(photoPrefix + photo);
    return {{QStringLiteral("id"), complaint.id},
            {QStringLiteral("vid"), complaint.vid},
            {QStringLiteral("des"), villageName},
            {QStringLiteral("type"), complaint.type},
            {QStringLiteral("message"), complaint.message},
            {QStringLiteral("time"), complaint.time},
            {QStringLiteral("replyStatus"), complaint.reply.isEmpty() ? 0 : 1},
            {QStringLiteral("reply"),
             complaint.reply.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(complaint.reply)},
            {QStringLiteral("imgUrl"), addresses.join(u',')}};
}

// --- polls ---

QList<DemoOpinions::Poll> DemoOpinions::pollsOf(const QList<qint64>& villages) const {
    QList<Poll> out;
    for (const Poll& poll : m_polls)
        if (villages.contains(poll.vid)) out.append(poll);
    return out;
}

QVariantMap DemoOpinions::pollRecord(const Poll& poll, const QString& villageName, qint64 uid) const {
    QStringList counts;
    for (qint64 count : poll.counts)
        counts.append(QString::number(count));
    // Options are free text and may contain commas, so they go out as a compact JSON array such as
    // ["Yes","No"]; the counts are plain numbers and can be joined by commas.
    const QByteArray options =
        QJsonDocument(QJsonArray::fromStringList(poll.options)).toJson(QJsonDocument::Compact);
    return {{QStringLiteral("id"), poll.id},
            {QStringLiteral("viid"), poll.vid},
            {QStringLiteral("viides"), villageName},
            {QStringLiteral("title"), poll.title},
            {QStringLiteral("es"), poll.ended ? 1 : 0},
            {QStringLiteral("voted"), poll.voters.contains(uid) ? 1 : 0},
            {QStringLiteral("end"), poll.end},
            {QStringLiteral("multi"), poll.single ? 1 : 0},
            {QStringLiteral("num"), poll.num},
            {QStringLiteral("cnt"), QString::fromUtf8(options)},
            {QStringLiteral("res"), counts.join(u',')}};
}

// Makes all its checks before it changes anything, so a refused vote leaves the poll as it was.
// For three options with counts 4, 2, 0, the choice "0,1,0" gives 4, 3, 0 and raises num by one.
std::optional<QString> DemoOpinions::vote(qint64 uid, qint64 pollId, const QString& choice) {
    for (Poll& poll : m_polls) {
        if (poll.id != pollId) continue;
        if (poll.ended) return kEnded;
        if (poll.voters.contains(uid)) return kVoted;
        // An empty choice splits into one empty part, and since a poll has at least two options,
        // the size check refuses it.
        const QStringList flags = choice.split(u',');
        if (flags.size() != poll.options.size()) return kBadChoice;
        int chosen = 0;
        for (const QString& flag : flags) {
            if (flag != QLatin1String("0") && flag != QLatin1String("1")) return kBadChoice;
            chosen += flag == QLatin1String("1");
        }
        // At least one option must be chosen, and exactly one in a single-answer poll: "1,1,0"
        // passes only when several answers are allowed.
        if (chosen == 0 || (poll.single && chosen != 1)) return kBadChoice;
        for (qsizetype i = 0; i < flags.size(); ++i)
            if (flags.at(i) == QLatin1String("1")) ++poll.counts[i];
        // Counts the resident once however many options were chosen, so the option counts can add
        // up to more than num.
        ++poll.num;
        // This entry is what makes a second vote by the same account fail.
        poll.voters.append(uid);
        return std::nullopt;
    }
    return kNoPoll;
}
