/*
 * Answers the account requests of a simulated estate. A handler refuses at the first check that
 * fails and changes the estate only after the last one has passed. Registration, a forgotten
 * password and a new phone number each take two requests: the first sends a code for a session
 * that records its purpose and phone, the second hands useCode a predicate which that session must
 * satisfy. Login and registration both open a session and share one reply shape.
 */
#include "sim/estate/DemoAccountHandlers.h"

namespace {

// What the estate says when it refuses (code 300).
const QString kLoginFields = QStringLiteral("请输入账号和密码");
const QString kNoAccount = QStringLiteral("该账号不存在");
const QString kPhoneTaken = QStringLiteral("该手机号已注册");
const QString kPhoneUnknown = QStringLiteral("该手机号尚未注册");
const QString kUserNameTaken = QStringLiteral("该用户名已被使用");
const QString kNoPassword = QStringLiteral("请输入密码");
// The phone change: the new number is the account's own already (another account's is kPhoneTaken).
const QString kSamePhone = QStringLiteral("新手机号码与原手机号码相同");

} // namespace

SimResponse DemoAccountHandlers::login(const QVariantMap& fields) {
    const QString name = text(fields, QStringLiteral("account"));
    const QString password = text(fields, QStringLiteral("password"));
    if (name.isEmpty() || password.isEmpty()) return refuse(kLoginFields);
    const std::optional<Account> account = m_estate.accountNamed(name);
    if (!account) return refuse(kNoAccount);
    // The field is compared with the stored digest as it arrives, so the client has to send the
    // digest, not the plain password.
    if (password != account->passwordMd5) return refuse(DemoEstateService::kWrongPassword);
    return ok(
        loginResult(*account, m_service.openSession(account->id, text(fields, QStringLiteral("imei")))));
}

SimResponse DemoAccountHandlers::registerUser(const QVariantMap& fields) {
    const QString phone = text(fields, QStringLiteral("phone"));
    const QString password = text(fields, QStringLiteral("password"));
    QString username = text(fields, QStringLiteral("username"));
    if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
    // Checked again although sendAccountCode did so before sending: another registration may have
    // taken the number in between.
    if (m_estate.accountWithPhone(phone)) return refuse(kPhoneTaken);
    if (password.isEmpty()) return refuse(kNoPassword);
    // The default name goes through the same uniqueness check as a chosen one, so it too can be
    // refused as taken.
    if (username.isEmpty()) username = QStringLiteral("u") + phone;
    if (m_estate.accountNamed(username)) return refuse(kUserNameTaken);
    // The code comes last, so a request refused for its phone, password or name never reaches
    // useCode. The predicate binds the code to this phone and to registration; one sent for a
    // forgotten password does not fit.
    if (std::optional<QString> refusal =
            m_service.useCode(fields, QStringLiteral("session_id"), [&phone](const SmsSession& s) {
                return s.purpose == Purpose::Register && s.phone == phone;
            }))
        return refuse(*refusal);
    Account account;
    account.phone = phone;
    account.username = username;
    account.passwordMd5 = password;
    account.alias = username;
    // Any value but "1" is stored as "0".
    account.sex =
        text(fields, QStringLiteral("sex")) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    // The reply is built from the account read back under the returned id, so it shows the record
    // as the estate keeps it.
    const qint64 uid = m_estate.addAccount(account);
    return ok(loginResult(*m_estate.account(uid),
                          m_service.openSession(uid, text(fields, QStringLiteral("imei")))));
}

SimResponse DemoAccountHandlers::sendAccountCode(const QVariantMap& fields) {
    const QString phone = text(fields, QStringLiteral("phone"));
    const QString uid = text(fields, QStringLiteral("uid"));
    if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
    SmsSession session;
    session.phone = phone;
    // The first two cases make opposite demands on the number: "0" needs it to be free, "-1" needs
    // it to belong to an account.
    if (uid == QLatin1String("0")) {
        if (m_estate.accountWithPhone(phone)) return refuse(kPhoneTaken);
        session.purpose = Purpose::Register;
    } else if (uid == QLatin1String("-1")) {
        if (!m_estate.accountWithPhone(phone)) return refuse(kPhoneUnknown);
        session.purpose = Purpose::ResetPassword;
    } else {
        // Here the fields must identify a user; m_service.user supplies the reason when they do
        // not. The session takes the id of the account found, not the "uid" text that was sent.
        QString refusal;
        const std::optional<Account> account = m_service.user(fields, &refusal);
        if (!account) return refuse(refusal);
        session.purpose = Purpose::Account;
        session.uid = account->id;
    }
    return m_service.sendCode(session, QStringLiteral("user/verify"));
}

SimResponse DemoAccountHandlers::resetPassword(const QVariantMap& fields) {
    const QString phone = text(fields, QStringLiteral("phone"));
    const QString password = text(fields, QStringLiteral("password"));
    const std::optional<Account> account = m_estate.accountWithPhone(phone);
    if (!account) return refuse(kPhoneUnknown);
    if (password.isEmpty()) return refuse(kNoPassword);
    // The session is named by "sessionId" here but by "session_id" in registration, so the two
    // requests cannot share a key.
    if (std::optional<QString> refusal =
            m_service.useCode(fields, QStringLiteral("sessionId"), [&phone](const SmsSession& s) {
                return s.purpose == Purpose::ResetPassword && s.phone == phone;
            }))
        return refuse(*refusal);
    m_estate.setPasswordMd5(account->id, password);
    return ok(QVariantMap());
}

// Reads neither argument and answers with an empty payload; whatever decides that the account may
// be used has to happen before this call.
SimResponse DemoAccountHandlers::checkPassword(const Account&, const QVariantMap&) {
    return ok(QVariantMap());
}

SimResponse DemoAccountHandlers::changePassword(const Account& account, const QVariantMap& fields) {
    // The old password is judged first, so a wrong one is reported even when the new one is empty.
    if (text(fields, QStringLiteral("oldPwd")) != account.passwordMd5)
        return refuse(DemoEstateService::kWrongPassword);
    const QString password = text(fields, QStringLiteral("newPwd"));
    if (password.isEmpty()) return refuse(kNoPassword);
    m_estate.setPasswordMd5(account.id, password);
    return ok(QVariantMap());
}

SimResponse DemoAccountHandlers::sendPhoneChangeCode(const Account& account, const QVariantMap& fields) {
    const QString phone = text(fields, QStringLiteral("phone"));
    if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
    // Has to precede the next check: the account's own number is also found by accountWithPhone
    // and would be reported as taken.
    if (phone == account.phone) return refuse(kSamePhone);
    if (m_estate.accountWithPhone(phone)) return refuse(kPhoneTaken);
    SmsSession session;
    session.purpose = Purpose::ChangePhone;
    session.phone = phone;
    // Ties the code to the account that asked for it; changePhone compares this id.
    session.uid = account.id;
    return m_service.sendCode(session, QStringLiteral("user/update/phone/code"));
}

SimResponse DemoAccountHandlers::changePhone(const QVariantMap& fields) {
    // No account is passed in: the old number finds it and the password confirms it.
    const std::optional<Account> account =
        m_estate.accountWithPhone(text(fields, QStringLiteral("oldPhone")));
    if (!account) return refuse(kPhoneUnknown);
    if (text(fields, QStringLiteral("password")) != account->passwordMd5)
        return refuse(DemoEstateService::kWrongPassword);
    const QString phone = text(fields, QStringLiteral("newPhone"));
    if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
    if (phone == account->phone) return refuse(kSamePhone);
    // The number was free when the code was sent, but may have been taken since.
    if (m_estate.accountWithPhone(phone)) return refuse(kPhoneTaken);
    const qint64 uid = account->id;
    // All three parts must match. A code requested by account 7 for number A fits only account 7
    // moving to A: another target fails on the phone, another account on the uid.
    if (std::optional<QString> codeRefusal =
            m_service.useCode(fields, QStringLiteral("sessionId"), [uid, &phone](const SmsSession& s) {
                return s.purpose == Purpose::ChangePhone && s.uid == uid && s.phone == phone;
            }))
        return refuse(*codeRefusal);
    m_estate.setPhone(uid, phone);
    return ok(QVariantMap());
}

// The token travels inside "user", while the bind list stands beside it. The password digest is
// left out of the reply.
QVariantMap DemoAccountHandlers::loginResult(const Account& account, const QString& token) const {
    const QVariantMap user{
        {QStringLiteral("id"), account.id},       {QStringLiteral("username"), account.username},
        {QStringLiteral("phone"), account.phone}, {QStringLiteral("sex"), account.sex},
        {QStringLiteral("alias"), account.alias}, {QStringLiteral("head"), account.head},
        {QStringLiteral("token"), token}};
    return {{QStringLiteral("user"), user}, {QStringLiteral("bind"), m_service.bindList(account.id)}};
}
