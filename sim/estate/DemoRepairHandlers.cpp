/*
 * Lists an account's repair requests by pages, files new ones and hands out stored files by path.
 * A new request passes its checks first, is then added to the estate to get its id, and only after
 * that are its photos kept and linked to it. The list later gives those photo paths, which
 * storedFile() resolves through the same file store.
 */
#include "sim/estate/DemoRepairHandlers.h"

#include "platform/foundation/Log.h"

namespace {

// What the estate says when it refuses (code 300).
const QString kNoRepairText = QStringLiteral("请填写报修内容");
const QString kBadRepairType = QStringLiteral("报修类型有误");
const QString kTooManyPhotos = QStringLiteral("最多上传3张图片");

// A request with exactly this many photos is still accepted.
constexpr int kMaxRepairPhotos = 3;

} // namespace

SimResponse DemoRepairHandlers::repairList(const Account& account, const QVariantMap& fields) {
    const QList<DemoEstate::Repair> repairs = m_estate.repairsOf(account.id);
    // Beyond the last page first equals last, so the loop does not run and the reply carries a
    // null result.
    const Paging paging(fields, repairs.size());
    QVariantList page;
    for (qsizetype i = paging.first; i < paging.last; ++i)
        page.append(repairRecord(repairs.at(i)));
    return ok(paging.reply(page));
}

SimResponse DemoRepairHandlers::submitRepair(const Account& account, const QVariantMap& fields) {
    QString refusal;
    // boundHouse() supplies the refusal text when it finds no house, so its reason is passed on
    // unchanged.
    const std::optional<DemoEstate::Node> home = m_service.boundHouse(account, fields, &refusal);
    if (!home) return refuse(refusal);
    // Trimming serves just the emptiness test; the text is stored with its blanks as sent.
    const QString cnt = text(fields, QStringLiteral("cnt"));
    if (cnt.trimmed().isEmpty()) return refuse(kNoRepairText);
    const std::optional<qint64> type = idField(fields, QStringLiteral("type"));
    if (!type || *type < 1 || *type > 3) return refuse(kBadRepairType);
    // No value means that a part was not accepted as a photo, which differs from an empty list: a
    // request without photos goes through.
    const std::optional<QList<QByteArray>> pictures = m_service.photoParts();
    if (!pictures) return refuse(DemoEstateService::kNotAPhoto);
    const QList<QByteArray>& photos = *pictures;
    if (photos.size() > kMaxRepairPhotos) return refuse(kTooManyPhotos);

    DemoEstate::Repair repair;
    repair.uid = account.id;
    // Taken from the house that was checked, not read again from the fields.
    repair.hid = home->id;
    repair.type = int(*type);
    repair.cnt = cnt;
    repair.call = text(fields, QStringLiteral("call"));
    repair.mobile = text(fields, QStringLiteral("mobile"));
    repair.time = DemoEstate::estateTime(m_service.now(), QStringLiteral("yyyy-MM-dd HH:mm"));
    // The returned copy replaces the local one because it carries the id, which the photo paths
    // and the log line below need.
    repair = m_estate.addRepair(repair);
    m_estate.setRepairPhotos(repair.id,
                             m_service.keepPhotos(DemoStoredFiles::kRepairPrefix, repair.id, photos));
    Log::write(QStringLiteral("demo estate: %1 filed repair request %2 for %3 with %4 photo(s)")
                   .arg(account.username)
                   .arg(repair.id)
                   .arg(m_service.houseName(home->id))
                   .arg(photos.size()));
    return ok(QVariantMap());
}

SimResponse DemoRepairHandlers::storedFile(const QVariantMap& fields) {
    // A missing "path" gets an ordinary success reply, while an empty or unknown one goes on to
    // the lookup.
    if (!fields.contains(QStringLiteral("path"))) return ok(QVariantMap());
    const std::optional<DemoStoredFiles::File> file =
        m_service.files().file(text(fields, QStringLiteral("path")));
    if (!file) return SimResponse::text(QStringLiteral("no such file"), 404);
    return SimResponse::bytes(file->data, file->contentType);
}

// The request holds just the house's id; "des" and "det" are looked up in the house record each
// time. The photo paths travel as one comma-joined text, empty when there are none.
QVariantMap DemoRepairHandlers::repairRecord(const DemoEstate::Repair& repair) const {
    const QVariantMap house = m_estate.houseRecord(repair.hid);
    return {{QStringLiteral("id"), repair.id},
            {QStringLiteral("hid"), repair.hid},
            {QStringLiteral("des"), house.value(QStringLiteral("des"))},
            {QStringLiteral("det"), house.value(QStringLiteral("det"))},
            {QStringLiteral("type"), repair.type},
            {QStringLiteral("status"), repair.status},
            {QStringLiteral("cnt"), repair.cnt},
            {QStringLiteral("call"), repair.call},
            {QStringLiteral("mobile"), repair.mobile},
            {QStringLiteral("time"), repair.time},
            {QStringLiteral("img"), repair.photos.join(u',')}};
}
