/*
 * Turns request fields into calls on the service's office store and wraps the outcome as an ok or
 * a refusal. Changes are logged after they succeed. Unlike the list, sending gets no resolved
 * account and looks the user up itself.
 */
#include "sim/estate/DemoOfficeHandlers.h"

#include "platform/foundation/Log.h"

namespace {

// What the estate says when it refuses (code 300).
const QString kNoFeedback = QStringLiteral("该意见不存在");
// The text states the limits that sendFeedback checks, so change both together.
const QString kBadFeedback = QStringLiteral("请输入6～70个字符");

} // namespace

SimResponse DemoOfficeHandlers::officePhones(const QVariantMap& fields) {
    return ok(m_service.office().contactsOf(idField(fields, QStringLiteral("vid")).value_or(0)));
}

SimResponse DemoOfficeHandlers::feedbackList(const Account& account, const QVariantMap&) {
    return ok(m_service.office().feedbackOf(account.id));
}

SimResponse DemoOfficeHandlers::deleteFeedback(const QVariantMap& fields) {
    const std::optional<qint64> id = idField(fields, QStringLiteral("id"));
    // The deletion is also the existence check, so deleting the same id twice is refused the
    // second time.
    if (!id || !m_service.office().deleteFeedback(*id)) return refuse(kNoFeedback);
    Log::write(QStringLiteral("demo estate: feedback %1 deleted").arg(*id));
    return ok(QVariant());
}

SimResponse DemoOfficeHandlers::sendFeedback(const QVariantMap& fields) {
    QVariantMap asUser = fields;
    // The user lookup is given "uid", so the value of "uId" is copied there and replaces any "uid"
    // that was sent.
    asUser.insert(QStringLiteral("uid"), fields.value(QStringLiteral("uId")));
    QString refusal;
    const std::optional<Account> account = m_service.user(asUser, &refusal);
    if (!account) return refuse(refusal);
    const QString content = text(fields, QStringLiteral("content"));
    // Both ends are allowed: 6 and 70 pass, 5 and 71 are refused before an id is used up.
    if (content.size() < 6 || content.size() > 70) return refuse(kBadFeedback);
    const QString time = DemoEstate::estateTime(m_service.now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const qint64 id =
        m_service.office().addFeedback(account->id, content, text(fields, QStringLiteral("contact")), time);
    Log::write(QStringLiteral("demo estate: %1 sent feedback %2").arg(account->phone).arg(id));
    return ok(QVariant());
}
