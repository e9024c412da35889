#include "sim/estate/DemoHouseHandlers.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

// What the estate says when it refuses (code 300).
const QString kAlreadyBound = QStringLiteral("您已绑定该房间");
const QString kNotOwnerPhone = QStringLiteral("该手机号码与物业登记的业主手机号码不一致");
const QString kNotAccountPhone = QStringLiteral("该手机号码不是当前账号绑定的手机号码");
const QString kBadVerifyType = QStringLiteral("验证类型有误");
const QString kNoBinding = QStringLiteral("该绑定关系不存在");
const QString kNotYourBinding = QStringLiteral("无权解除该绑定");
const QString kBadInvite = QStringLiteral("邀请码无效或已过期");

// Letters and digits that cannot be mistaken for one another.
const QString kInviteAlphabet = QStringLiteral("23456789ABCDEFGHJKLMNPQRSTUVWXYZ");

} // namespace

SimResponse DemoHouseHandlers::binds(const Account& account, const QVariantMap& fields) {
    if (text(fields, QStringLiteral("version")) != QLatin1String("1"))
        return ok(m_service.bindList(account.id));
    QVariantList waiting;
    for (qint64 hid : account.waiting)
        waiting.append(m_estate.houseRecord(hid));
    return ok(QVariantMap{{QStringLiteral("bind"), m_service.bindList(account.id)},
                          {QStringLiteral("unbind"), waiting}});
}

SimResponse DemoHouseHandlers::houseMembers(const Account& account, const QVariantMap& fields) {
    const std::optional<qint64> vid = idField(fields, QStringLiteral("vid"));
    QVariantList houses;
    for (const DemoEstate::Binding& own : m_estate.bindingsOf(account.id)) {
        QVariantMap record = m_estate.houseRecord(own.hid);
        if (vid && *vid != -1 && record.value(QStringLiteral("vid")).toLongLong() != *vid) continue;
        QVariantList users;
        for (const DemoEstate::Binding& member : m_estate.bindingsOn(own.hid)) {
            const std::optional<Account> other = m_estate.account(member.uid);
            if (!other) continue;
            users.append(QVariantMap{{QStringLiteral("rid"), other->id},
                                     {QStringLiteral("alias"), other->alias},
                                     {QStringLiteral("username"), other->username},
                                     {QStringLiteral("head"), other->head},
                                     {QStringLiteral("bid"), member.bid}});
        }
        record.insert(QStringLiteral("users"), users);
        houses.append(record);
    }
    return ok(houses);
}

SimResponse DemoHouseHandlers::sendMemberCode(const QVariantMap& fields) {
    const std::optional<qint64> uid = idField(fields, QStringLiteral("userId"));
    const std::optional<Account> account = uid ? m_estate.account(*uid) : std::nullopt;
    if (!account) return refuse(DemoEstateService::kNoUser);
    const std::optional<DemoEstate::Node> home = m_service.house(fields, QStringLiteral("houseId"));
    if (!home) return refuse(DemoEstate::kNoHouse);
    if (m_estate.isBound(account->id, home->id)) return refuse(kAlreadyBound);
    if (!home->ownerPhone.isEmpty() && home->ownerPhone != account->phone) return refuse(kNotOwnerPhone);
    SmsSession session;
    session.purpose = Purpose::Bind;
    session.phone = account->phone;
    session.uid = account->id;
    session.hid = home->id;
    return m_service.sendCode(session, QStringLiteral("verify/code"));
}

SimResponse DemoHouseHandlers::sendHouseCode(const Account& account, const QVariantMap& fields) {
    const std::optional<DemoEstate::Node> home = m_service.house(fields, QStringLiteral("hid"));
    if (!home) return refuse(DemoEstate::kNoHouse);
    const QString phone = text(fields, QStringLiteral("phone"));
    const QString type = text(fields, QStringLiteral("type"));
    SmsSession session;
    session.phone = phone;
    session.uid = account.id;
    session.hid = home->id;
    if (type == QLatin1String("0")) {
        if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
        if (m_estate.isBound(account.id, home->id)) return refuse(kAlreadyBound);
        if (!home->ownerPhone.isEmpty() && home->ownerPhone != phone) return refuse(kNotOwnerPhone);
        session.purpose = Purpose::Bind;
    } else if (type == QLatin1String("1")) {
        if (!m_estate.isBound(account.id, home->id)) return refuse(DemoEstateService::kNotBound);
        if (phone != account.phone) return refuse(kNotAccountPhone);
        session.purpose = Purpose::Unbind;
    } else {
        return refuse(kBadVerifyType);
    }
    return m_service.sendCode(session, QStringLiteral("user/bind/verify"));
}

SimResponse DemoHouseHandlers::bindHouse(const Account& account, const QVariantMap& fields) {
    const std::optional<DemoEstate::Node> home = m_service.house(fields, QStringLiteral("hid"));
    if (!home) return refuse(DemoEstate::kNoHouse);
    if (m_estate.isBound(account.id, home->id)) return refuse(kAlreadyBound);
    const qint64 uid = account.id;
    const qint64 hid = home->id;
    if (std::optional<QString> codeRefusal =
            m_service.useCode(fields, QStringLiteral("sessionId"), [uid, hid](const SmsSession& s) {
                return s.purpose == Purpose::Bind && s.uid == uid && s.hid == hid;
            }))
        return refuse(*codeRefusal);
    return ok(m_service.bindingRecord(m_estate.bind(uid, hid)));
}

SimResponse DemoHouseHandlers::unbindHouse(const Account& account, const QVariantMap& fields) {
    const std::optional<qint64> bid = idField(fields, QStringLiteral("unid"));
    const std::optional<DemoEstate::Binding> binding = bid ? m_estate.binding(*bid) : std::nullopt;
    if (!binding) return refuse(kNoBinding);
    const qint64 uid = account.id;
    const qint64 hid = binding->hid;
    if (binding->uid != uid && !m_estate.isBound(uid, hid)) return refuse(kNotYourBinding);
    if (std::optional<QString> codeRefusal =
            m_service.useCode(fields, QStringLiteral("sessionId"), [uid, hid](const SmsSession& s) {
                return s.purpose == Purpose::Unbind && s.uid == uid && s.hid == hid;
            }))
        return refuse(*codeRefusal);
    m_estate.unbind(binding->bid);
    return ok(QVariantMap());
}

SimResponse DemoHouseHandlers::inviteCode(const Account& account, const QVariantMap& fields) {
    QString refusal;
    const std::optional<DemoEstate::Node> home = m_service.boundHouse(account, fields, &refusal);
    if (!home) return refuse(refusal);
    const QDateTime current = m_service.now();
    dropExpiredInvites(current);
    const Invite* invite = nullptr;
    for (const Invite& existing : m_invites)
        if (existing.uid == account.id && existing.hid == home->id) invite = &existing;
    if (!invite) {
        m_invites.append(
            {newInviteCode(), account.id, home->id, current.addSecs(m_estate.inviteCodeSeconds())});
        invite = &m_invites.last();
    }
    const qint64 seconds = (current.msecsTo(invite->expires) + 999) / 1000;
    return ok(QVariantMap{{QStringLiteral("code"), invite->code}, {QStringLiteral("sec"), seconds}});
}

SimResponse DemoHouseHandlers::inviteBind(const Account& account, const QVariantMap& fields) {
    dropExpiredInvites(m_service.now());
    const QString code = text(fields, QStringLiteral("code")).trimmed().toUpper();
    const auto invite = std::find_if(m_invites.cbegin(), m_invites.cend(),
                                     [&code](const Invite& i) { return i.code == code; });
    if (code.isEmpty() || invite == m_invites.cend()) return refuse(kBadInvite);
    const qint64 hid = invite->hid;
    if (m_estate.isBound(account.id, hid)) return refuse(kAlreadyBound);
    m_invites.erase(invite);
    return ok(m_service.bindingRecord(m_estate.bind(account.id, hid)));
}

void DemoHouseHandlers::dropExpiredInvites(const QDateTime& current) {
    m_invites.removeIf([&current](const Invite& i) { return i.expires <= current; });
}

QString DemoHouseHandlers::newInviteCode() const {
    for (;;) {
        QString code;
        for (int i = 0; i < 4; ++i)
            code += kInviteAlphabet.at(QRandomGenerator::global()->bounded(int(kInviteAlphabet.size())));
        const bool taken = std::any_of(m_invites.cbegin(), m_invites.cend(),
                                       [&code](const Invite& i) { return i.code == code; });
        if (!taken) return code;
    }
}
