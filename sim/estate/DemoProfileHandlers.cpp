/*
 * Checks and stores changes to an account's sex, nickname and head picture. Each handler validates
 * its input first and returns a refusal before anything is written, so a refused request leaves
 * the account as it was.
 */
#include "sim/estate/DemoProfileHandlers.h"

#include "platform/foundation/Log.h"

#include <QImage>

namespace {

// What the estate says when it refuses (code 300).
const QString kBadSex = QStringLiteral("性别有误");
const QString kNoAlias = QStringLiteral("请输入昵称");
const QString kNoHeadPicture = QStringLiteral("请选择头像图片");

} // namespace

SimResponse DemoProfileHandlers::changeSex(const Account& account, const QVariantMap& fields) {
    const QString sex = text(fields, QStringLiteral("sex"));
    // The match is exact: a missing field reads as empty text and is refused like any other value.
    if (sex != QLatin1String("0") && sex != QLatin1String("1")) return refuse(kBadSex);
    m_estate.setSex(account.id, sex);
    return ok(QVariantMap());
}

SimResponse DemoProfileHandlers::changeAlias(const Account& account, const QVariantMap& fields) {
    // The trimmed text is what gets stored, so a nickname of blanks counts as none.
    const QString alias = text(fields, QStringLiteral("alias")).trimmed();
    if (alias.isEmpty()) return refuse(kNoAlias);
    m_estate.setAlias(account.id, alias);
    return ok(QVariantMap());
}

SimResponse DemoProfileHandlers::changeHead(const Account& account, const QVariantMap&) {
    const QList<QByteArray> parts = m_service.fileParts();
    if (parts.isEmpty()) return refuse(kNoHeadPicture);
    // Further file parts are ignored.
    const QByteArray& picture = parts.first();
    // Decoding the bytes is the test; the file name and declared type play no part.
    if (QImage::fromData(picture).isNull()) return refuse(DemoEstateService::kNotAPhoto);
    // The serial is shared by the accounts and grows with each accepted picture:
    // "heads/lee-1.jpg", then "heads/kim-2.jpg". A new picture therefore gets a new path instead
    // of replacing the bytes under the old one.
    const QString path =
        DemoStoredFiles::kHeadsPrefix + QStringLiteral("%1-%2.jpg").arg(account.username).arg(++m_headSerial);
    // Stored before setHead(), so the account does not name a path that has no file yet.
    m_service.files().put(path, {picture, DemoStoredFiles::contentTypeFor(path)});
    m_estate.setHead(account.id, path);
    Log::write(QStringLiteral("demo estate: %1 has a new head picture, %2").arg(account.username, path));
    return ok(path);
}
