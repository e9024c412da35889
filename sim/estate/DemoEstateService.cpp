/*
 * Holds the state that the estate's handlers share, such as the estate itself, login sessions, SMS
 * codes sent and stored files, with the steps they have in common. Handlers first turn request
 * fields into an account or a house through user(), owner() or boundHouse(), then act, and reply
 * through ok() or refuse(). Two pairs of methods depend on order: openSession() records the logins
 * that takenOver() judges, and sendCode() records the sessions that useCode() later requires and
 * uses up.
 */
#include "sim/estate/DemoEstateService.h"

#include "net/ReplyEnvelope.h"
#include "platform/foundation/Log.h"
#include "sim/estate/DemoRequestFields.h"

#include <QImage>
#include <QUuid>

namespace {

using Account = DemoEstate::Account;
using Level = DemoEstate::Level;

// What the estate says when it refuses (code 300).
const QString kNotLoggedIn = QStringLiteral("请先登录");
const QString kNoCode = QStringLiteral("请输入验证码");
const QString kCodeNotSent = QStringLiteral("请先获取验证码");
const QString kWrongCode = QStringLiteral("验证码错误");
// Answers a session id that is not among those kept for the subject, even when the code itself is
// right.
const QString kCodeStale = QStringLiteral("验证码已失效，请重新获取");

} // namespace

// The office data and messages come from the compiled-in file even when the caller passes an
// estate of its own. If either cannot be loaded, it starts as a default-constructed object and the
// failure is not reported.
DemoEstateService::DemoEstateService(const BaseServerSim& server, DemoEstate estate)
    : m_server(server)
    , m_estate(std::move(estate))
    , m_office(DemoOffice::load(DemoEstate::kResourcePath).value_or(DemoOffice()))
    , m_messages(DemoMessages::load(DemoEstate::kResourcePath).value_or(DemoMessages())) {}

QString DemoEstateService::origin() const {
    return m_server.origin();
}

// Without a clock of its own the service takes the system time in UTC.
QDateTime DemoEstateService::now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

SimResponse DemoEstateService::ok(const QVariant& result) const {
    return SimResponse::json(m_server.successEnvelope(result));
}

SimResponse DemoEstateService::refuse(const QString& message) const {
    return SimResponse::json(m_server.messageEnvelope(ReplyEnvelope::Message, message));
}

QList<QByteArray> DemoEstateService::fileParts() const {
    QList<QByteArray> data;
    // Outside a request there is no m_request, and the loop runs over an empty list.
    for (const SimPart& part : m_request ? m_request->parts : QList<SimPart>())
        if (part.isFile() && part.name == QLatin1String("file")) data.append(part.data);
    return data;
}

// All or nothing: one part that does not decode as an image gives nothing for the whole request. A
// request without photos gives an empty list, which callers must tell apart from that failure.
std::optional<QList<QByteArray>> DemoEstateService::photoParts() const {
    const QList<QByteArray> photos = fileParts();
    for (const QByteArray& data : photos) {
        QImage image;
        // The decoded image serves only as a test; the bytes are returned as they were sent.
        if (!image.loadFromData(data)) return std::nullopt;
    }
    return photos;
}

QStringList DemoEstateService::keepPhotos(const QString& prefix, qint64 id, const QList<QByteArray>& photos) {
    QStringList paths;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        // Numbering starts at 1: prefix "repair/" and id 7 with two photos give "repair/7-1.jpg"
        // and "repair/7-2.jpg". The same prefix and id always give the same names, so the id has
        // to be new for each record.
        const QString path = prefix + QStringLiteral("%1-%2.jpg").arg(id).arg(i + 1);
        m_files.put(path, {photos.at(i), DemoStoredFiles::contentTypeFor(path)});
        paths.append(path);
    }
    return paths;
}

// True only when this device has logged in to the account before and none of those sessions is
// still current. A device without any session is not refused here.
bool DemoEstateService::takenOver(const QVariantMap& fields) const {
    const std::optional<qint64> uid = DemoRequestFields::idField(fields, QStringLiteral("uid"));
    const QString imei = DemoRequestFields::text(fields, QStringLiteral("imei"));
    if (!uid || imei.isEmpty()) return false;
    bool ended = false;
    for (const Session& session : m_sessions) {
        if (session.uid != *uid || session.imei != imei) continue;
        // One current session outweighs all ended ones. After logins on device A, then B, then A
        // again, A has an ended and a current session and passes, while B is the one taken over.
        if (session.current) return false;
        ended = true;
    }
    return ended;
}

QString DemoEstateService::openSession(qint64 uid, const QString& imei) {
    // Sessions of other devices are marked, not removed, because takenOver() needs them to
    // recognise the old device. Earlier sessions on the same device stay current.
    for (Session& session : m_sessions)
        if (session.uid == uid && session.imei != imei) session.current = false;
    Session session;
    session.token = QUuid::createUuid().toString(QUuid::Id128);
    session.uid = uid;
    session.imei = imei;
    session.since = now();
    m_sessions.append(session);
    return session.token;
}

// The refusal text is written only on failure, and the pointer must not be null. A blank "uid"
// means not logged in; one that is no id, or names no account, means there is no such user.
std::optional<Account> DemoEstateService::user(const QVariantMap& fields, QString* refusal) const {
    if (DemoRequestFields::text(fields, QStringLiteral("uid")).trimmed().isEmpty()) {
        *refusal = kNotLoggedIn;
        return std::nullopt;
    }
    const std::optional<qint64> uid = DemoRequestFields::idField(fields, QStringLiteral("uid"));
    std::optional<Account> account = uid ? m_estate.account(*uid) : std::nullopt;
    if (!account) *refusal = kNoUser;
    return account;
}

std::optional<Account> DemoEstateService::owner(const QVariantMap& fields, QString* refusal) const {
    std::optional<Account> account = user(fields, refusal);
    // Compared as exact text with the stored lower-case hex, so the same digest in upper case does
    // not match. An unknown user keeps the refusal set by user().
    if (account && DemoRequestFields::text(fields, QStringLiteral("password")) != account->passwordMd5) {
        *refusal = kWrongPassword;
        return std::nullopt;
    }
    return account;
}

// Gives nothing alike for a field that holds no id and for an id that is no house; callers choose
// the message.
std::optional<DemoEstate::Node> DemoEstateService::house(const QVariantMap& fields,
                                                         const QString& key) const {
    const std::optional<qint64> hid = DemoRequestFields::idField(fields, key);
    return hid ? m_estate.node(Level::House, *hid) : std::nullopt;
}

std::optional<DemoEstate::Node>
DemoEstateService::boundHouse(const Account& account, const QVariantMap& fields, QString* refusal) const {
    const std::optional<DemoEstate::Node> home = house(fields, QStringLiteral("hid"));
    if (!home) {
        *refusal = DemoEstate::kNoHouse;
        return std::nullopt;
    }
    // Asked after the house is known to exist, so the refusal tells an unknown house from one the
    // account has not bound.
    if (!m_estate.isBound(account.id, home->id)) {
        *refusal = kNotBound;
        return std::nullopt;
    }
    return home;
}

QString DemoEstateService::houseName(qint64 hid) const {
    const QVariantMap record = m_estate.houseRecord(hid);
    return record.value(QStringLiteral("des")).toString() + record.value(QStringLiteral("det")).toString();
}

QVariantMap DemoEstateService::bindingRecord(const DemoEstate::Binding& binding) const {
    QVariantMap record = m_estate.houseRecord(binding.hid);
    record.insert(QStringLiteral("bid"), binding.bid);
    return record;
}

QVariantList DemoEstateService::bindList(qint64 uid) const {
    QVariantList list;
    for (const DemoEstate::Binding& binding : m_estate.bindingsOf(uid))
        list.append(bindingRecord(binding));
    return list;
}

QList<qint64> DemoEstateService::villagesOf(qint64 uid) const {
    QList<qint64> villages;
    for (const DemoEstate::Binding& binding : m_estate.bindingsOf(uid)) {
        const std::optional<DemoEstate::Node> home = m_estate.node(Level::House, binding.hid);
        // Lists a village once, in the order of first binding: houses in villages 1, 2 and 1 give
        // 1, 2.
        if (home && !villages.contains(home->villageId)) villages.append(home->villageId);
    }
    return villages;
}

// The caller fills in the session except for its id, which is replaced here. Earlier sessions stay
// in the list, so an older id is still accepted by useCode() until a code is used.
SimResponse DemoEstateService::sendCode(SmsSession session, const QString& path) {
    session.id = QStringLiteral("sms-%1").arg(++m_smsSerial);
    m_smsSessions.append(session);
    Log::write(QStringLiteral("demo estate: SMS code %1 sent to %2 (%3)")
                   .arg(m_estate.smsCode(), session.phone, path));
    return ok(QVariantMap{{QStringLiteral("session_id"), session.id}});
}

// Gives nothing on success and the refusal text otherwise. The subject function decides which
// sessions count for this request.
std::optional<QString> DemoEstateService::useCode(const QVariantMap& fields, const QString& sessionKey,
                                                  const std::function<bool(const SmsSession&)>& subject) {
    const QString code = DemoRequestFields::text(fields, QStringLiteral("code")).trimmed();
    if (code.isEmpty()) return kNoCode;
    const QString sessionId = DemoRequestFields::text(fields, sessionKey);
    bool sent = false;
    // A request without a session id is accepted on the subject alone. With one, it must match: if
    // sms-3 and sms-4 are kept for the subject, either passes and sms-9 is stale.
    bool named = sessionId.isEmpty();
    for (const SmsSession& session : m_smsSessions) {
        if (!subject(session)) continue;
        sent = true;
        if (session.id == sessionId) named = true;
    }
    if (!sent) return kCodeNotSent;
    if (!named) return kCodeStale;
    // A wrong code leaves the sessions in place, so the user can try again without asking for a
    // new one.
    if (code != m_estate.smsCode()) return kWrongCode;
    // Drops every session of the subject, not just the one named, so another use needs a new
    // sendCode() first.
    m_smsSessions.removeIf([&subject](const SmsSession& session) { return subject(session); });
    return std::nullopt;
}
