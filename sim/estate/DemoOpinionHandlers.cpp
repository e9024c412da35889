/*
 * Checks requests about complaints and polls, then reads or changes the estate's DemoOpinions and
 * shapes the reply. The two lists work alike: fetch everything the account may see, let Paging
 * pick a range, and build records for that range only. The two changes first check that the
 * account belongs to the named village, and they store nothing until the request has passed the
 * checks. Refusals of a vote come from DemoOpinions itself and are passed on as they are.
 */
#include "sim/estate/DemoOpinionHandlers.h"

#include "net/ServerPaths.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace {

// What the estate says when it refuses (code 300).
const QString kNotResident = QStringLiteral("您在该小区没有绑定房屋");
const QString kNoAdviceText = QStringLiteral("请填写投诉建议内容");
const QString kBadAdviceType = QStringLiteral("投诉建议类型有误");
const QString kTooManyAdvicePhotos = QStringLiteral("最多上传6张图片");

// kTooManyAdvicePhotos spells this number out, so change both together.
constexpr int kMaxAdvicePhotos = 6;

} // namespace

SimResponse DemoOpinionHandlers::complaintList(const Account& account, const QVariantMap& fields) {
    const DemoOpinions& opinions = m_estate.opinions();
    const QList<DemoOpinions::Complaint> complaints = opinions.complaintsOf(account.id);
    const Paging paging(fields, complaints.size());
    QVariantList page;
    // The range excludes paging.last. When it is empty, "result" is an empty list here, while
    // "total" still counts all of the account's complaints.
    for (qsizetype i = paging.first; i < paging.last; ++i)
        page.append(opinions.complaintRecord(complaints.at(i), m_estate.villageName(complaints.at(i).vid),
                                             filePrefix()));
    return ok(QVariantMap{{QStringLiteral("pageNo"), paging.pageNo},
                          {QStringLiteral("totalPage"), paging.totalPage},
                          {QStringLiteral("total"), complaints.size()},
                          {QStringLiteral("result"), page}});
}

SimResponse DemoOpinionHandlers::submitComplaint(const Account& account, const QVariantMap& fields) {
    const std::optional<qint64> vid = idField(fields, QStringLiteral("vid"));
    if (!vid || !m_service.villagesOf(account.id).contains(*vid)) return refuse(kNotResident);
    const QString type = text(fields, QStringLiteral("type"));
    // The exact comparison lets through just these two texts, so the later toInt gives 0 or 1; an
    // empty type or "01" is refused.
    if (type != QLatin1String("0") && type != QLatin1String("1")) return refuse(kBadAdviceType);
    const QString message = text(fields, QStringLiteral("msg"));
    // Trimming serves this test only: a message of blanks is refused, but an accepted one is
    // stored with its blanks.
    if (message.trimmed().isEmpty()) return refuse(kNoAdviceText);
    // No value means the parts were not acceptable as photos; an empty list is a complaint without
    // photos and goes on.
    const std::optional<QList<QByteArray>> photos = m_service.photoParts();
    if (!photos) return refuse(DemoEstateService::kNotAPhoto);
    if (photos->size() > kMaxAdvicePhotos) return refuse(kTooManyAdvicePhotos);

    DemoOpinions::Complaint complaint;
    complaint.uid = account.id;
    complaint.vid = *vid;
    complaint.type = type.toInt();
    complaint.message = message;
    complaint.time = DemoEstate::estateTime(m_service.now(), QStringLiteral("yyyy-MM-dd HH:mm"));
    // The record is stored before its photos because their stored names need the id that
    // addComplaint assigns. The returned copy carries that id; the paths are then set on the
    // stored record.
    complaint = m_estate.opinions().addComplaint(complaint);
    m_estate.opinions().setComplaintPhotos(
        complaint.id, m_service.keepPhotos(QStringLiteral("advice/"), complaint.id, *photos));
    Log::write(QStringLiteral("demo estate: %1 sent %2 %3 to %4 with %5 photo(s)")
                   .arg(account.username,
                        complaint.type == 0 ? QStringLiteral("complaint") : QStringLiteral("suggestion"))
                   .arg(complaint.id)
                   .arg(m_estate.village(*vid)->des)
                   .arg(photos->size()));
    return ok(QVariantMap());
}

SimResponse DemoOpinionHandlers::pollList(const Account& account, const QVariantMap& fields) {
    const DemoOpinions& opinions = m_estate.opinions();
    const QList<DemoOpinions::Poll> polls = opinions.pollsOf(m_service.villagesOf(account.id));
    const Paging paging(fields, polls.size());
    QVariantList page;
    for (qsizetype i = paging.first; i < paging.last; ++i)
        page.append(opinions.pollRecord(polls.at(i), m_estate.villageName(polls.at(i).vid), account.id));
    return ok(paging.reply(page));
}

SimResponse DemoOpinionHandlers::votePoll(const Account& account, const QVariantMap& fields) {
    const std::optional<qint64> vid = idField(fields, QStringLiteral("vid"));
    const std::optional<qint64> pollId = idField(fields, QStringLiteral("vote"));
    if (!vid || !m_service.villagesOf(account.id).contains(*vid)) return refuse(kNotResident);
    // Only polls of the named village are searched, so a poll of another village counts as not
    // there, even if the account also lives in that village.
    const QList<DemoOpinions::Poll> polls = m_estate.opinions().pollsOf({*vid});
    const bool there =
        pollId && std::any_of(polls.cbegin(), polls.cend(),
                              [&](const DemoOpinions::Poll& poll) { return poll.id == *pollId; });
    const QString choice = text(fields, QStringLiteral("res"));
    // Polls read from the file have ids of at least 1, so passing 0 matches none and vote answers
    // that there is no such poll. A missing or foreign id therefore returns here, and the log line
    // below can rely on pollId having a value.
    if (const std::optional<QString> refused =
            m_estate.opinions().vote(account.id, there ? *pollId : 0, choice))
        return refuse(*refused);
    Log::write(
        QStringLiteral("demo estate: %1 voted %2 in poll %3").arg(account.username, choice).arg(*pollId));
    return ok(QVariantMap());
}

QString DemoOpinionHandlers::filePrefix() const {
    // It must end in "path=", because complaintRecord simply appends the stored path, such as
    // "advice/12-1.jpg", to it.
    return m_service.origin() + ServerPaths::BaseCi + QStringLiteral("/user/img/dl?path=");
}
