#include "sim/estate/DemoEstateServer.h"

#include "net/ReplyEnvelope.h"
#include "net/ServerPaths.h"
#include "platform/foundation/Log.h"
#include "sim/estate/DemoOffice.h"
#include "sim/estate/DemoOwnerAudits.h"
#include "sim/estate/DemoPrizeFiles.h"
#include "sim/estate/DemoStoredFiles.h"

#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QSet>
#include <QUuid>
#include <QVariantList>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

using Account = DemoEstate::Account;
using Level = DemoEstate::Level;

// A page of a list: "pageNo" from 1, "pageSize" (10 when not given, at most 100), the page count and
// the indexes the page holds.
struct Paging {
    qint64 pageNo = 1;
    qint64 totalPage = 0;
    qsizetype first = 0;
    qsizetype last = 0;
    Paging(const QVariantMap& fields, qsizetype count);
};

// What the estate says when it refuses (code 300).
const QString kNotLoggedIn = QStringLiteral("请先登录");
const QString kNoFeedback = QStringLiteral("该意见不存在");
const QString kBadMessageType = QStringLiteral("消息类型有误");
const QString kBadFeedback = QStringLiteral("请输入6～70个字符");
const QString kNoUser = QStringLiteral("用户不存在");
const QString kLoginFields = QStringLiteral("请输入账号和密码");
const QString kNoAccount = QStringLiteral("该账号不存在");
const QString kWrongPassword = QStringLiteral("密码错误");
const QString kPhoneTaken = QStringLiteral("该手机号已注册");
const QString kPhoneUnknown = QStringLiteral("该手机号尚未注册");
const QString kUserNameTaken = QStringLiteral("该用户名已被使用");
const QString kNoPassword = QStringLiteral("请输入密码");
const QString kNoCode = QStringLiteral("请输入验证码");
const QString kCodeNotSent = QStringLiteral("请先获取验证码");
const QString kWrongCode = QStringLiteral("验证码错误");
const QString kCodeStale = QStringLiteral("验证码已失效，请重新获取");
const QString kBadLocation = QStringLiteral("定位信息有误");
const QString kNoVillage = QStringLiteral("小区不存在");
const QString kNoStructure = QStringLiteral("没有找到对应的楼栋信息");
const QString kAlreadyBound = QStringLiteral("您已绑定该房间");
const QString kNotBound = QStringLiteral("您未绑定该房间");
const QString kNotOwnerPhone = QStringLiteral("该手机号码与物业登记的业主手机号码不一致");
const QString kNotAccountPhone = QStringLiteral("该手机号码不是当前账号绑定的手机号码");
const QString kBadVerifyType = QStringLiteral("验证类型有误");
const QString kNoBinding = QStringLiteral("该绑定关系不存在");
const QString kNotYourBinding = QStringLiteral("无权解除该绑定");
const QString kBadInvite = QStringLiteral("邀请码无效或已过期");
const QString kNoHouseThere = QStringLiteral("您在该小区没有绑定房屋，无法开门");
const QString kNotThisVillagesDoor = QStringLiteral("该门禁不属于当前小区");
const QString kNoRepairText = QStringLiteral("请填写报修内容");
const QString kBadRepairType = QStringLiteral("报修类型有误");
const QString kTooManyPhotos = QStringLiteral("最多上传3张图片");
const QString kNotAPhoto = QStringLiteral("图片格式有误");
const QString kNotResident = QStringLiteral("您在该小区没有绑定房屋");
const QString kNoAdviceText = QStringLiteral("请填写投诉建议内容");
const QString kBadAdviceType = QStringLiteral("投诉建议类型有误");
const QString kTooManyAdvicePhotos = QStringLiteral("最多上传6张图片");
const QString kBadSex = QStringLiteral("性别有误");
const QString kNoAlias = QStringLiteral("请输入昵称");
const QString kNoHeadPicture = QStringLiteral("请选择头像图片");
// The phone change: the new number is the account's own already (another account's is kPhoneTaken).
const QString kSamePhone = QStringLiteral("新手机号码与原手机号码相同");
// Code 400: the account logged in on another device since.
const QString kTakenOver = QStringLiteral("您的账号已在其他地方登录");

constexpr double kDefaultRadiusKm = 3;
constexpr int kMaxRepairPhotos = 3;
constexpr int kMaxAdvicePhotos = 6;
constexpr int kDefaultPageSize = 10;
constexpr double kEarthRadiusKm = 6371;
// Letters and digits that cannot be mistaken for one another.
const QString kInviteAlphabet = QStringLiteral("23456789ABCDEFGHJKLMNPQRSTUVWXYZ");

// A request field as text; a repeated field gives its first value.
QString text(const QVariantMap& fields, const QString& key) {
    const QVariant value = fields.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().value(0);
    return value.toString();
}

std::optional<qint64> idField(const QVariantMap& fields, const QString& key) {
    bool ok = false;
    const qint64 id = text(fields, key).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return id;
}

std::optional<double> numberField(const QVariantMap& fields, const QString& key) {
    bool ok = false;
    const double value = text(fields, key).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

double distanceKm(double lat1, double lng1, double lat2, double lng2) {
    const double dLat = qDegreesToRadians(lat2 - lat1);
    const double dLng = qDegreesToRadians(lng2 - lng1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(qDegreesToRadians(lat1)) *
                                                                   std::cos(qDegreesToRadians(lat2)) *
                                                                   std::sin(dLng / 2) * std::sin(dLng / 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

QVariantMap villageRecord(const DemoEstate::Village& village) {
    return {{QStringLiteral("id"), village.id},
            {QStringLiteral("des"), village.des},
            {QStringLiteral("pos"), village.pos},
            {QStringLiteral("lat"), village.lat},
            {QStringLiteral("lng"), village.lng}};
}

Paging::Paging(const QVariantMap& fields, qsizetype count) {
    pageNo = qMax<qint64>(1, idField(fields, QStringLiteral("pageNo")).value_or(1));
    const qint64 pageSize =
        std::clamp<qint64>(idField(fields, QStringLiteral("pageSize")).value_or(kDefaultPageSize), 1, 100);
    totalPage = (count + pageSize - 1) / pageSize;
    first = qsizetype(qMin<qint64>(count, (pageNo - 1) * pageSize));
    last = qsizetype(qMin<qint64>(count, pageNo * pageSize));
}

} // namespace

// The state behind the answers: the estate, the sessions, the SMS codes sent and the invite
// codes given out.
class DemoEstateServer::Service final {
public:
    Service(const DemoEstateServer& server, DemoEstate estate)
        : m_server(server)
        , m_estate(std::move(estate))
        , m_office(DemoOffice::load(DemoEstate::kResourcePath).value_or(DemoOffice()))
        , m_messages(DemoMessages::load(DemoEstate::kResourcePath).value_or(DemoMessages())) {
        m_handlers = {
            {QStringLiteral("user/login"), &Service::login},
            {QStringLiteral("user/register"), &Service::registerUser},
            {QStringLiteral("user/verify"), &Service::sendAccountCode},
            {QStringLiteral("user/fgt/pwd"), &Service::resetPassword},
            {QStringLiteral("user/check/pwd"), &Service::checkPassword},
            {QStringLiteral("user/update/pwd"), &Service::changePassword},
            {QStringLiteral("user/update/phone/code"), &Service::sendPhoneChangeCode},
            {QStringLiteral("user/phone/update"), &Service::changePhone},
            {QStringLiteral("app/update/sex"), &Service::changeSex},
            {QStringLiteral("user/alias/update"), &Service::changeAlias},
            {QStringLiteral("user/head/update"), &Service::changeHead},
            {QStringLiteral("verify/code"), &Service::sendMemberCode},
            {QStringLiteral("village/nearby"), &Service::nearby},
            {QStringLiteral("village/search"), &Service::search},
            {QStringLiteral("village/struct/load"), &Service::structure},
            {QStringLiteral("user/req/binds"), &Service::binds},
            {QStringLiteral("owner/bind/info"), &Service::houseMembers},
            {QStringLiteral("user/bind/verify"), &Service::sendHouseCode},
            {QStringLiteral("user/bind"), &Service::bindHouse},
            {QStringLiteral("user/unbind"), &Service::unbindHouse},
            {QStringLiteral("invite/code"), &Service::inviteCode},
            {QStringLiteral("invite/bind"), &Service::inviteBind},
            {QStringLiteral("user/village/devs"), &Service::doors},
            {QStringLiteral("user/opendoor/sub"), &Service::openDoor},
            {QStringLiteral("owner/audit/info"), &Service::ownerAudits},
            {QStringLiteral("upload/owner/info"), &Service::submitOwnerAudit},
            {QStringLiteral("user/ser/load"), &Service::repairList},
            {QStringLiteral("user/ser/sub"), &Service::submitRepair},
            {QStringLiteral("user/img/dl"), &Service::storedFile},
            {QStringLiteral("advice/load"), &Service::complaintList},
            {QStringLiteral("advice/add"), &Service::submitComplaint},
            {QStringLiteral("user/votes/load"), &Service::pollList},
            {QStringLiteral("user/vote/sub"), &Service::votePoll},
            {QStringLiteral("load/village/contacts"), &Service::officePhones},
            {QStringLiteral("feedback/list"), &Service::feedbackList},
            {QStringLiteral("feedback/delete"), &Service::deleteFeedback},
            {QStringLiteral("other/feedback"), &Service::sendFeedback},
            {QStringLiteral("user/msg/load"), &Service::messageList},
            {QStringLiteral("msg/check/news"), &Service::unreadCounts},
        };
    }

    const DemoEstate& estate() const { return m_estate; }
    DemoMessages& messages() { return m_messages; }
    const DemoMessages& messages() const { return m_messages; }
    QList<Session> sessions() const { return m_sessions; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    QStringList paths() const {
        QStringList paths = m_handlers.keys();
        paths.sort();
        return paths;
    }

    std::optional<SimResponse> answer(const SimRequest& request) {
        const QString prefix = ServerPaths::BaseCi + u'/';
        if (!request.path.startsWith(prefix)) return std::nullopt;
        const QString path = request.path.mid(prefix.size());
        const auto handler = m_handlers.constFind(path);
        if (handler == m_handlers.constEnd()) return std::nullopt;
        if (!takesMethod(path, request.method)) return SimHttpServer::unscripted(request);
        QVariantMap fields = request.queryItems;
        for (auto it = request.form.constBegin(); it != request.form.constEnd(); ++it)
            fields.insert(it.key(), it.value());
        if (takenOver(fields))
            return envelope(m_server.messageEnvelope(ReplyEnvelope::LoginTakenOver, kTakenOver));
        m_request = &request; // for the handlers that read the file parts
        const SimResponse response = (this->*handler.value())(fields);
        m_request = nullptr;
        return response;
    }

    // Whether the estate serves a path with that method, as the app asks it: a GET with the fields
    // in the query string for the readings and code requests below, a multipart POST for every
    // other path; the door opening takes both.
    static bool takesMethod(const QString& path, const QString& method) {
        static const QSet<QString> gets{
            QStringLiteral("user/verify"),         QStringLiteral("verify/code"),
            QStringLiteral("village/nearby"),      QStringLiteral("village/search"),
            QStringLiteral("village/struct/load"), QStringLiteral("user/req/binds"),
            QStringLiteral("owner/bind/info"),     QStringLiteral("user/bind/verify"),
            QStringLiteral("user/unbind"),         QStringLiteral("invite/code"),
            QStringLiteral("user/village/devs"),   QStringLiteral("user/ser/load"),
            QStringLiteral("user/img/dl"),         QStringLiteral("advice/load"),
            QStringLiteral("user/votes/load"),     QStringLiteral("load/village/contacts"),
            QStringLiteral("other/feedback"),      QStringLiteral("user/msg/load"),
            QStringLiteral("msg/check/news")};
        if (path == QLatin1String("user/opendoor/sub"))
            return method == QLatin1String("GET") || method == QLatin1String("POST");
        return method == (gets.contains(path) ? QLatin1String("GET") : QLatin1String("POST"));
    }

    QStringList welcomeLines() const {
        QStringList lines;
        for (const Account& account : m_estate.accounts()) {
            if (account.demoPassword.isEmpty()) continue;
            QStringList houses;
            for (const DemoEstate::Binding& b : m_estate.bindingsOf(account.id))
                houses.append(houseName(b.hid));
            QStringList waiting;
            for (qint64 hid : account.waiting)
                waiting.append(houseName(hid));
            QString line = QStringLiteral("demo estate: log in as %1 or \"%2\" with password %3 (%4)")
                               .arg(account.phone, account.username, account.demoPassword, account.alias);
            line += houses.isEmpty() ? QStringLiteral(", no house")
                                     : QStringLiteral(", bound: ") + houses.join(QStringLiteral(", "));
            if (!waiting.isEmpty())
                line += QStringLiteral(", waiting: ") + waiting.join(QStringLiteral(", "));
            lines.append(line);
        }
        lines.append(QStringLiteral("demo estate: every SMS code is %1; each one sent is logged here")
                         .arg(m_estate.smsCode()));
        return lines;
    }

private:
    using Handler = SimResponse (Service::*)(const QVariantMap&);

    enum class Purpose { Register, ResetPassword, Account, Bind, Unbind, ChangePhone };

    // An SMS code sent: what it is for, and for whom.
    struct SmsSession {
        QString id;
        Purpose purpose = Purpose::Register;
        QString phone;
        qint64 uid = 0;
        qint64 hid = 0;
    };

    struct Invite {
        QString code;
        qint64 uid = 0;
        qint64 hid = 0;
        QDateTime expires;
    };

    static SimResponse envelope(const QJsonObject& object) { return SimResponse::json(object); }
    SimResponse ok(const QVariant& result) const { return envelope(m_server.successEnvelope(result)); }
    SimResponse refuse(const QString& message) const {
        return envelope(m_server.messageEnvelope(ReplyEnvelope::Message, message));
    }

    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }

    QString houseName(qint64 hid) const {
        const QVariantMap record = m_estate.houseRecord(hid);
        return record.value(QStringLiteral("des")).toString() +
               record.value(QStringLiteral("det")).toString();
    }

    // Whether the request carries the device id of a session that a later login of the same account
    // on another device ended.
    bool takenOver(const QVariantMap& fields) const {
        const std::optional<qint64> uid = idField(fields, QStringLiteral("uid"));
        const QString imei = text(fields, QStringLiteral("imei"));
        if (!uid || imei.isEmpty()) return false;
        bool ended = false;
        for (const Session& session : m_sessions) {
            if (session.uid != *uid || session.imei != imei) continue;
            if (session.current) return false;
            ended = true;
        }
        return ended;
    }

    QString openSession(qint64 uid, const QString& imei) {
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

    // The account named by "uid", or the refusal.
    std::optional<Account> user(const QVariantMap& fields, QString* refusal) const {
        if (text(fields, QStringLiteral("uid")).trimmed().isEmpty()) {
            *refusal = kNotLoggedIn;
            return std::nullopt;
        }
        const std::optional<qint64> uid = idField(fields, QStringLiteral("uid"));
        std::optional<Account> account = uid ? m_estate.account(*uid) : std::nullopt;
        if (!account) *refusal = kNoUser;
        return account;
    }

    // The account of "uid" when "password" is its password; else the refusal.
    std::optional<Account> owner(const QVariantMap& fields, QString* refusal) const {
        std::optional<Account> account = user(fields, refusal);
        if (account && text(fields, QStringLiteral("password")) != account->passwordMd5) {
            *refusal = kWrongPassword;
            return std::nullopt;
        }
        return account;
    }

    std::optional<DemoEstate::Node> house(const QVariantMap& fields, const QString& key) const {
        const std::optional<qint64> hid = idField(fields, key);
        return hid ? m_estate.node(Level::House, *hid) : std::nullopt;
    }

    // The account named by "uid" and its bound house "hid", or the refusal.
    std::optional<std::pair<Account, DemoEstate::Node>> residentOf(const QVariantMap& fields,
                                                                   QString* refusal) const {
        const std::optional<Account> account = user(fields, refusal);
        if (!account) return std::nullopt;
        const std::optional<DemoEstate::Node> home = house(fields, QStringLiteral("hid"));
        if (!home) {
            *refusal = DemoEstate::kNoHouse;
            return std::nullopt;
        }
        if (!m_estate.isBound(account->id, home->id)) {
            *refusal = kNotBound;
            return std::nullopt;
        }
        return std::pair{*account, *home};
    }

    QVariantMap loginResult(const Account& account, const QString& token) const {
        const QVariantMap user{
            {QStringLiteral("id"), account.id},       {QStringLiteral("username"), account.username},
            {QStringLiteral("phone"), account.phone}, {QStringLiteral("sex"), account.sex},
            {QStringLiteral("alias"), account.alias}, {QStringLiteral("head"), account.head},
            {QStringLiteral("token"), token}};
        return {{QStringLiteral("user"), user}, {QStringLiteral("bind"), bindList(account.id)}};
    }

    // The account's bound houses, each with its binding id "bid".
    QVariantList bindList(qint64 uid) const {
        QVariantList list;
        for (const DemoEstate::Binding& binding : m_estate.bindingsOf(uid)) {
            QVariantMap record = m_estate.houseRecord(binding.hid);
            record.insert(QStringLiteral("bid"), binding.bid);
            list.append(record);
        }
        return list;
    }

    // Sends the demo code: a new SMS session, logged with the code.
    SimResponse sendCode(SmsSession session, const QString& path) {
        session.id = QStringLiteral("sms-%1").arg(++m_smsSerial);
        m_smsSessions.append(session);
        Log::write(QStringLiteral("demo estate: SMS code %1 sent to %2 (%3)")
                       .arg(m_estate.smsCode(), session.phone, path));
        return ok(QVariantMap{{QStringLiteral("session_id"), session.id}});
    }

    // Checks "code" against the codes sent for this purpose and subject ("sessionKey" names the
    // session when the request gives one); a code that passes is used up. The refusal, or nothing.
    std::optional<QString> useCode(const QVariantMap& fields, const QString& sessionKey,
                                   const std::function<bool(const SmsSession&)>& subject) {
        const QString code = text(fields, QStringLiteral("code")).trimmed();
        if (code.isEmpty()) return kNoCode;
        const QString sessionId = text(fields, sessionKey);
        bool sent = false;
        bool named = sessionId.isEmpty();
        for (const SmsSession& session : m_smsSessions) {
            if (!subject(session)) continue;
            sent = true;
            if (session.id == sessionId) named = true;
        }
        if (!sent) return kCodeNotSent;
        if (!named) return kCodeStale;
        if (code != m_estate.smsCode()) return kWrongCode;
        m_smsSessions.removeIf([&subject](const SmsSession& session) { return subject(session); });
        return std::nullopt;
    }

    // --- account ---

    SimResponse login(const QVariantMap& fields) {
        const QString name = text(fields, QStringLiteral("account"));
        const QString password = text(fields, QStringLiteral("password"));
        if (name.isEmpty() || password.isEmpty()) return refuse(kLoginFields);
        const std::optional<Account> account = m_estate.accountNamed(name);
        if (!account) return refuse(kNoAccount);
        if (password != account->passwordMd5) return refuse(kWrongPassword);
        return ok(loginResult(*account, openSession(account->id, text(fields, QStringLiteral("imei")))));
    }

    SimResponse registerUser(const QVariantMap& fields) {
        const QString phone = text(fields, QStringLiteral("phone"));
        const QString password = text(fields, QStringLiteral("password"));
        QString username = text(fields, QStringLiteral("username"));
        if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
        if (m_estate.accountWithPhone(phone)) return refuse(kPhoneTaken);
        if (password.isEmpty()) return refuse(kNoPassword);
        if (username.isEmpty()) username = QStringLiteral("u") + phone;
        if (m_estate.accountNamed(username)) return refuse(kUserNameTaken);
        if (std::optional<QString> refusal =
                useCode(fields, QStringLiteral("session_id"), [&phone](const SmsSession& s) {
                    return s.purpose == Purpose::Register && s.phone == phone;
                }))
            return refuse(*refusal);
        Account account;
        account.phone = phone;
        account.username = username;
        account.passwordMd5 = password;
        account.alias = username;
        account.sex = text(fields, QStringLiteral("sex")) == QLatin1String("1") ? QStringLiteral("1")
                                                                                : QStringLiteral("0");
        const qint64 uid = m_estate.addAccount(account);
        return ok(
            loginResult(*m_estate.account(uid), openSession(uid, text(fields, QStringLiteral("imei")))));
    }

    // "uid" "0": a code for a new account; "-1": for a forgotten password; any other: for that account.
    SimResponse sendAccountCode(const QVariantMap& fields) {
        const QString phone = text(fields, QStringLiteral("phone"));
        const QString uid = text(fields, QStringLiteral("uid"));
        if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
        SmsSession session;
        session.phone = phone;
        if (uid == QLatin1String("0")) {
            if (m_estate.accountWithPhone(phone)) return refuse(kPhoneTaken);
            session.purpose = Purpose::Register;
        } else if (uid == QLatin1String("-1")) {
            if (!m_estate.accountWithPhone(phone)) return refuse(kPhoneUnknown);
            session.purpose = Purpose::ResetPassword;
        } else {
            QString refusal;
            const std::optional<Account> account = user(fields, &refusal);
            if (!account) return refuse(refusal);
            session.purpose = Purpose::Account;
            session.uid = account->id;
        }
        return sendCode(session, QStringLiteral("user/verify"));
    }

    SimResponse resetPassword(const QVariantMap& fields) {
        const QString phone = text(fields, QStringLiteral("phone"));
        const QString password = text(fields, QStringLiteral("password"));
        const std::optional<Account> account = m_estate.accountWithPhone(phone);
        if (!account) return refuse(kPhoneUnknown);
        if (password.isEmpty()) return refuse(kNoPassword);
        if (std::optional<QString> refusal =
                useCode(fields, QStringLiteral("sessionId"), [&phone](const SmsSession& s) {
                    return s.purpose == Purpose::ResetPassword && s.phone == phone;
                }))
            return refuse(*refusal);
        m_estate.setPasswordMd5(account->id, password);
        return ok(QVariantMap());
    }

    // Whether "password" is the account's password.
    SimResponse checkPassword(const QVariantMap& fields) {
        QString refusal;
        if (!owner(fields, &refusal)) return refuse(refusal);
        return ok(QVariantMap());
    }

    // "oldPwd" must be the password; "newPwd" takes its place for the next login.
    SimResponse changePassword(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        if (text(fields, QStringLiteral("oldPwd")) != account->passwordMd5) return refuse(kWrongPassword);
        const QString password = text(fields, QStringLiteral("newPwd"));
        if (password.isEmpty()) return refuse(kNoPassword);
        m_estate.setPasswordMd5(account->id, password);
        return ok(QVariantMap());
    }

    // A code to the new number "phone" of account "uid"; a number another account has is refused.
    SimResponse sendPhoneChangeCode(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const QString phone = text(fields, QStringLiteral("phone"));
        if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
        if (phone == account->phone) return refuse(kSamePhone);
        if (m_estate.accountWithPhone(phone)) return refuse(kPhoneTaken);
        SmsSession session;
        session.purpose = Purpose::ChangePhone;
        session.phone = phone;
        session.uid = account->id;
        return sendCode(session, QStringLiteral("user/update/phone/code"));
    }

    // Moves the account of "oldPhone" to "newPhone", with its "password" and the code sent there.
    SimResponse changePhone(const QVariantMap& fields) {
        const std::optional<Account> account =
            m_estate.accountWithPhone(text(fields, QStringLiteral("oldPhone")));
        if (!account) return refuse(kPhoneUnknown);
        if (text(fields, QStringLiteral("password")) != account->passwordMd5) return refuse(kWrongPassword);
        const QString phone = text(fields, QStringLiteral("newPhone"));
        if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
        if (phone == account->phone) return refuse(kSamePhone);
        if (m_estate.accountWithPhone(phone)) return refuse(kPhoneTaken);
        const qint64 uid = account->id;
        if (std::optional<QString> codeRefusal =
                useCode(fields, QStringLiteral("sessionId"), [uid, &phone](const SmsSession& s) {
                    return s.purpose == Purpose::ChangePhone && s.uid == uid && s.phone == phone;
                }))
            return refuse(*codeRefusal);
        m_estate.setPhone(uid, phone);
        return ok(QVariantMap());
    }

    // --- the profile ---

    SimResponse changeSex(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = owner(fields, &refusal);
        if (!account) return refuse(refusal);
        const QString sex = text(fields, QStringLiteral("sex"));
        if (sex != QLatin1String("0") && sex != QLatin1String("1")) return refuse(kBadSex);
        m_estate.setSex(account->id, sex);
        return ok(QVariantMap());
    }

    SimResponse changeAlias(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = owner(fields, &refusal);
        if (!account) return refuse(refusal);
        const QString alias = text(fields, QStringLiteral("alias")).trimmed();
        if (alias.isEmpty()) return refuse(kNoAlias);
        m_estate.setAlias(account->id, alias);
        return ok(QVariantMap());
    }

    // The picture of the file part "file" becomes the account's head, kept as
    // "heads/<user name>-<n>.jpg"; "result" is that path.
    SimResponse changeHead(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = owner(fields, &refusal);
        if (!account) return refuse(refusal);
        for (const SimPart& part : m_request ? m_request->parts : QList<SimPart>()) {
            if (!part.isFile() || part.name != QLatin1String("file")) continue;
            if (QImage::fromData(part.data).isNull()) return refuse(kNotAPhoto);
            const QString path = DemoStoredFiles::kHeadsPrefix +
                                 QStringLiteral("%1-%2.jpg").arg(account->username).arg(++m_headSerial);
            m_files.put(path, {part.data, DemoStoredFiles::contentTypeFor(path)});
            m_estate.setHead(account->id, path);
            Log::write(
                QStringLiteral("demo estate: %1 has a new head picture, %2").arg(account->username, path));
            return ok(path);
        }
        return refuse(kNoHeadPicture);
    }

    // A code that lets account "userId" bind house "houseId", sent to the account's own phone; as
    // "user/bind/verify" type "0" would, it must be a phone the office accepts for the house.
    SimResponse sendMemberCode(const QVariantMap& fields) {
        const std::optional<qint64> uid = idField(fields, QStringLiteral("userId"));
        const std::optional<Account> account = uid ? m_estate.account(*uid) : std::nullopt;
        if (!account) return refuse(kNoUser);
        const std::optional<DemoEstate::Node> home = house(fields, QStringLiteral("houseId"));
        if (!home) return refuse(DemoEstate::kNoHouse);
        if (m_estate.isBound(account->id, home->id)) return refuse(kAlreadyBound);
        if (!home->ownerPhone.isEmpty() && home->ownerPhone != account->phone) return refuse(kNotOwnerPhone);
        SmsSession session;
        session.purpose = Purpose::Bind;
        session.phone = account->phone;
        session.uid = account->id;
        session.hid = home->id;
        return sendCode(session, QStringLiteral("verify/code"));
    }

    // --- villages ---

    // The villages within "radius" km (3 when not given) of "lat", "lng", nearest first.
    SimResponse nearby(const QVariantMap& fields) {
        const std::optional<double> lat = numberField(fields, QStringLiteral("lat"));
        const std::optional<double> lng = numberField(fields, QStringLiteral("lng"));
        if (!lat || !lng || std::abs(*lat) > 90 || std::abs(*lng) > 180) return refuse(kBadLocation);
        const std::optional<double> given = numberField(fields, QStringLiteral("radius"));
        const double radius = given && *given > 0 ? *given : kDefaultRadiusKm;
        QList<QPair<double, DemoEstate::Village>> near;
        for (const DemoEstate::Village& village : m_estate.villages()) {
            const double distance = distanceKm(*lat, *lng, village.lat, village.lng);
            if (distance <= radius) near.append({distance, village});
        }
        std::stable_sort(near.begin(), near.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QVariantList result;
        for (const auto& entry : near)
            result.append(villageRecord(entry.second));
        return ok(result);
    }

    // The villages whose name holds "des" (all of them for an empty one), in the estate's order.
    SimResponse search(const QVariantMap& fields) {
        const QString name = text(fields, QStringLiteral("des")).trimmed();
        QVariantList result;
        for (const DemoEstate::Village& village : m_estate.villages())
            if (village.des.contains(name, Qt::CaseInsensitive)) result.append(villageRecord(village));
        return ok(result);
    }

    // The children of node "pid" of level "type": {"type": their level, "result": [{"id", "des"}]}.
    SimResponse structure(const QVariantMap& fields) {
        const std::optional<qint64> pid = idField(fields, QStringLiteral("pid"));
        const std::optional<qint64> type = idField(fields, QStringLiteral("type"));
        if (!pid || !type || *type < int(Level::Village) || *type > int(Level::Floor))
            return refuse(kNoStructure);
        const std::optional<DemoEstate::Node> node = m_estate.node(Level(*type), *pid);
        if (!node) return refuse(*type == int(Level::Village) ? kNoVillage : kNoStructure);
        QVariantList entries;
        for (const DemoEstate::Node& child : m_estate.children(*node))
            entries.append(QVariantMap{{QStringLiteral("id"), child.id}, {QStringLiteral("des"), child.des}});
        return ok(QVariantMap{{QStringLiteral("type"), int(m_estate.childLevel(*node))},
                              {QStringLiteral("result"), entries}});
    }

    // --- houses and binding ---

    // The bound houses; with "version" "1" {"bind": bound, "unbind": waiting}.
    SimResponse binds(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        if (text(fields, QStringLiteral("version")) != QLatin1String("1")) return ok(bindList(account->id));
        QVariantList waiting;
        for (qint64 hid : account->waiting)
            waiting.append(m_estate.houseRecord(hid));
        return ok(QVariantMap{{QStringLiteral("bind"), bindList(account->id)},
                              {QStringLiteral("unbind"), waiting}});
    }

    // The user's houses ("vid" "-1": of every village) with every account bound to each.
    SimResponse houseMembers(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const std::optional<qint64> vid = idField(fields, QStringLiteral("vid"));
        QVariantList houses;
        for (const DemoEstate::Binding& own : m_estate.bindingsOf(account->id)) {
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

    // "type" "0": a code for binding house "hid", sent to "phone", which must be the number the
    // office has on record for the house (any number when it has none); "1": for unbinding it,
    // sent to the account's own phone.
    SimResponse sendHouseCode(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const std::optional<DemoEstate::Node> home = house(fields, QStringLiteral("hid"));
        if (!home) return refuse(DemoEstate::kNoHouse);
        const QString phone = text(fields, QStringLiteral("phone"));
        const QString type = text(fields, QStringLiteral("type"));
        SmsSession session;
        session.phone = phone;
        session.uid = account->id;
        session.hid = home->id;
        if (type == QLatin1String("0")) {
            if (!DemoEstate::isPhoneNumber(phone)) return refuse(DemoEstate::kBadPhone);
            if (m_estate.isBound(account->id, home->id)) return refuse(kAlreadyBound);
            if (!home->ownerPhone.isEmpty() && home->ownerPhone != phone) return refuse(kNotOwnerPhone);
            session.purpose = Purpose::Bind;
        } else if (type == QLatin1String("1")) {
            if (!m_estate.isBound(account->id, home->id)) return refuse(kNotBound);
            if (phone != account->phone) return refuse(kNotAccountPhone);
            session.purpose = Purpose::Unbind;
        } else {
            return refuse(kBadVerifyType);
        }
        return sendCode(session, QStringLiteral("user/bind/verify"));
    }

    SimResponse bindHouse(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const std::optional<DemoEstate::Node> home = house(fields, QStringLiteral("hid"));
        if (!home) return refuse(DemoEstate::kNoHouse);
        if (m_estate.isBound(account->id, home->id)) return refuse(kAlreadyBound);
        const qint64 uid = account->id;
        const qint64 hid = home->id;
        if (std::optional<QString> codeRefusal =
                useCode(fields, QStringLiteral("sessionId"), [uid, hid](const SmsSession& s) {
                    return s.purpose == Purpose::Bind && s.uid == uid && s.hid == hid;
                }))
            return refuse(*codeRefusal);
        const DemoEstate::Binding binding = m_estate.bind(uid, hid);
        QVariantMap record = m_estate.houseRecord(hid);
        record.insert(QStringLiteral("bid"), binding.bid);
        return ok(record);
    }

    // Ends binding "unid": one of the user's own, or a family member's on one of the user's houses.
    SimResponse unbindHouse(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const std::optional<qint64> bid = idField(fields, QStringLiteral("unid"));
        const std::optional<DemoEstate::Binding> binding = bid ? m_estate.binding(*bid) : std::nullopt;
        if (!binding) return refuse(kNoBinding);
        const qint64 uid = account->id;
        const qint64 hid = binding->hid;
        if (binding->uid != uid && !m_estate.isBound(uid, hid)) return refuse(kNotYourBinding);
        if (std::optional<QString> codeRefusal =
                useCode(fields, QStringLiteral("sessionId"), [uid, hid](const SmsSession& s) {
                    return s.purpose == Purpose::Unbind && s.uid == uid && s.hid == hid;
                }))
            return refuse(*codeRefusal);
        m_estate.unbind(binding->bid);
        return ok(QVariantMap());
    }

    // A 4-character code that lets another account bind house "hid": the running one when there
    // is one, else a new one. {"code", "sec": seconds it stays valid}.
    SimResponse inviteCode(const QVariantMap& fields) {
        QString refusal;
        const auto resident = residentOf(fields, &refusal);
        if (!resident) return refuse(refusal);
        const Account* account = &resident->first;
        const DemoEstate::Node* home = &resident->second;
        const QDateTime current = now();
        dropExpiredInvites(current);
        const Invite* invite = nullptr;
        for (const Invite& existing : m_invites)
            if (existing.uid == account->id && existing.hid == home->id) invite = &existing;
        if (!invite) {
            m_invites.append(
                {newInviteCode(), account->id, home->id, current.addSecs(m_estate.inviteCodeSeconds())});
            invite = &m_invites.last();
        }
        const qint64 seconds = (current.msecsTo(invite->expires) + 999) / 1000;
        return ok(QVariantMap{{QStringLiteral("code"), invite->code}, {QStringLiteral("sec"), seconds}});
    }

    SimResponse inviteBind(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = owner(fields, &refusal);
        if (!account) return refuse(refusal);
        dropExpiredInvites(now());
        const QString code = text(fields, QStringLiteral("code")).trimmed().toUpper();
        const auto invite = std::find_if(m_invites.cbegin(), m_invites.cend(),
                                         [&code](const Invite& i) { return i.code == code; });
        if (code.isEmpty() || invite == m_invites.cend()) return refuse(kBadInvite);
        const qint64 hid = invite->hid;
        if (m_estate.isBound(account->id, hid)) return refuse(kAlreadyBound);
        m_invites.erase(invite);
        const DemoEstate::Binding binding = m_estate.bind(account->id, hid);
        QVariantMap record = m_estate.houseRecord(hid);
        record.insert(QStringLiteral("bid"), binding.bid);
        return ok(record);
    }

    void dropExpiredInvites(const QDateTime& current) {
        m_invites.removeIf([&current](const Invite& i) { return i.expires <= current; });
    }

    QString newInviteCode() const {
        for (;;) {
            QString code;
            for (int i = 0; i < 4; ++i)
                code += kInviteAlphabet.at(QRandomGenerator::global()->bounded(int(kInviteAlphabet.size())));
            const bool taken = std::any_of(m_invites.cbegin(), m_invites.cend(),
                                           [&code](const Invite& i) { return i.code == code; });
            if (!taken) return code;
        }
    }

    // --- owner verification ---

    // The user's requests to have an owner verified, newest first.
    SimResponse ownerAudits(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        return ok(DemoOwnerAudits::list(m_estate, account->id));
    }

    // A new request, pending from now on.
    SimResponse submitOwnerAudit(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        if (const std::optional<QString> refused =
                DemoOwnerAudits::submit(m_estate, account->id, fields, now()))
            return refuse(*refused);
        return ok(QVariantMap());
    }

    // --- doors ---

    // The door units of village "vid" with their intercom numbers: all of them for a user with a
    // house there, none for anyone else.
    // Whether the account has a bound house in the village.
    bool isResident(qint64 uid, qint64 vid) const {
        const QList<DemoEstate::Binding> own = m_estate.bindingsOf(uid);
        return std::any_of(own.cbegin(), own.cend(), [this, vid](const DemoEstate::Binding& b) {
            const std::optional<DemoEstate::Node> home = m_estate.node(Level::House, b.hid);
            return home && home->villageId == vid;
        });
    }

    // The account named by "uid" and the village named by "vid", or the refusal.
    std::optional<QString> userAndVillage(const QVariantMap& fields, std::optional<Account>* account,
                                          std::optional<DemoEstate::Village>* village) const {
        QString refusal;
        *account = user(fields, &refusal);
        if (!*account) return refusal;
        const std::optional<qint64> vid = idField(fields, QStringLiteral("vid"));
        *village = vid ? m_estate.village(*vid) : std::nullopt;
        if (!*village) return kNoVillage;
        return std::nullopt;
    }

    SimResponse doors(const QVariantMap& fields) {
        std::optional<Account> account;
        std::optional<DemoEstate::Village> village;
        if (const std::optional<QString> refusal = userAndVillage(fields, &account, &village))
            return refuse(*refusal);
        QVariantList result;
        if (isResident(account->id, village->id)) {
            for (const DemoEstate::Door& door : village->doors)
                result.append(QVariantMap{{QStringLiteral("did"), door.did},
                                          {QStringLiteral("des"), door.des},
                                          {QStringLiteral("type"), door.type},
                                          {QStringLiteral("species"), door.species},
                                          {QStringLiteral("phone"), door.phone}});
        }
        return ok(result);
    }

    // An opening over the network: the door's prize, for a resident of the door's village.
    SimResponse openDoor(const QVariantMap& fields) {
        std::optional<Account> account;
        std::optional<DemoEstate::Village> village;
        if (const std::optional<QString> refusal = userAndVillage(fields, &account, &village))
            return refuse(*refusal);
        if (!isResident(account->id, village->id)) return refuse(kNoHouseThere);
        const std::optional<qint64> did = idField(fields, QStringLiteral("did"));
        for (const DemoEstate::Door& door : village->doors) {
            if (!did || door.did != *did) continue;
            const QJsonObject prize = DemoPrizeFiles::expand(door.prize, m_server.origin());
            QStringList won;
            if (prize.value(QStringLiteral("card")).isObject()) won << QStringLiteral("a coupon");
            if (prize.value(QStringLiteral("cash")).isObject()) won << QStringLiteral("cash");
            Log::write(
                QStringLiteral("demo estate: %1 opened %2 (%3) over the network, won %4")
                    .arg(account->username, door.des)
                    .arg(door.did)
                    .arg(won.isEmpty() ? QStringLiteral("nothing") : won.join(QStringLiteral(" and "))));
            return envelope(m_server.successEnvelope(prize.toVariantMap()));
        }
        return refuse(kNotThisVillagesDoor);
    }

    // --- repair requests and stored files ---

    // The user's requests, newest first, by pages of "pageSize" (10 when not given):
    // {"pageNo", "totalPage", "result": the page's records, or null when it holds none}.
    SimResponse repairList(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const QList<DemoEstate::Repair> repairs = m_estate.repairsOf(account->id);
        const Paging paging(fields, repairs.size());
        QVariantList page;
        for (qsizetype i = paging.first; i < paging.last; ++i)
            page.append(repairRecord(repairs.at(i)));
        return ok(QVariantMap{
            {QStringLiteral("pageNo"), paging.pageNo},
            {QStringLiteral("totalPage"), paging.totalPage},
            {QStringLiteral("result"), page.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(page)}});
    }

    // The estate office's phone numbers of a village: its text as the file has it, or null.
    SimResponse officePhones(const QVariantMap& fields) {
        return ok(m_office.contactsOf(idField(fields, QStringLiteral("vid")).value_or(0)));
    }

    // The user's messages of one kind ("type" 0 notices, 1 system, 2 alarms) by pages; serving the
    // first page reads the kind.
    SimResponse messageList(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const std::optional<DemoMessages::Kind> kind =
            DemoMessages::kindOf(text(fields, QStringLiteral("type")));
        if (!kind) return refuse(kBadMessageType);
        QList<qint64> houses;
        QList<qint64> villages;
        for (const DemoEstate::Binding& binding : m_estate.bindingsOf(account->id)) {
            houses.append(binding.hid);
            villages.append(m_estate.houseRecord(binding.hid).value(QStringLiteral("vid")).toLongLong());
        }
        const QVariantList rows = m_messages.rows(*kind, villages, houses, [this](qint64 vid) {
            const std::optional<DemoEstate::Village> village = m_estate.village(vid);
            return village ? village->des : QString();
        });
        const Paging paging(fields, rows.size());
        if (paging.pageNo == 1) m_messages.markRead(account->id, *kind);
        const QVariantList page = rows.mid(paging.first, paging.last - paging.first);
        return ok(QVariantMap{
            {QStringLiteral("pageNo"), paging.pageNo},
            {QStringLiteral("totalPage"), paging.totalPage},
            {QStringLiteral("result"), page.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(page)}});
    }

    SimResponse unreadCounts(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        return ok(m_messages.unreadText(account->id));
    }

    SimResponse feedbackList(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        return ok(m_office.feedbackOf(account->id));
    }

    SimResponse deleteFeedback(const QVariantMap& fields) {
        const std::optional<qint64> id = idField(fields, QStringLiteral("id"));
        if (!id || !m_office.deleteFeedback(*id)) return refuse(kNoFeedback);
        Log::write(QStringLiteral("demo estate: feedback %1 deleted").arg(*id));
        return ok(QVariant());
    }

    // "other/feedback" names the user "uId".
    SimResponse sendFeedback(const QVariantMap& fields) {
        QVariantMap asUser = fields;
        asUser.insert(QStringLiteral("uid"), fields.value(QStringLiteral("uId")));
        QString refusal;
        const std::optional<Account> account = user(asUser, &refusal);
        if (!account) return refuse(refusal);
        const QString content = text(fields, QStringLiteral("content"));
        if (content.size() < 6 || content.size() > 70) return refuse(kBadFeedback);
        const QString time = DemoEstate::estateTime(now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const qint64 id =
            m_office.addFeedback(account->id, content, text(fields, QStringLiteral("contact")), time);
        Log::write(QStringLiteral("demo estate: %1 sent feedback %2").arg(account->phone).arg(id));
        return ok(QVariant());
    }

    QVariantMap repairRecord(const DemoEstate::Repair& repair) const {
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

    // A new request for one of the user's bound houses, filed in state 0 with its photos (the
    // file parts "file", at most three pictures), which are kept as "repair/<id>-<n>.jpg".
    SimResponse submitRepair(const QVariantMap& fields) {
        QString refusal;
        const auto resident = residentOf(fields, &refusal);
        if (!resident) return refuse(refusal);
        const Account* account = &resident->first;
        const DemoEstate::Node* home = &resident->second;
        const QString cnt = text(fields, QStringLiteral("cnt"));
        if (cnt.trimmed().isEmpty()) return refuse(kNoRepairText);
        const std::optional<qint64> type = idField(fields, QStringLiteral("type"));
        if (!type || *type < 1 || *type > 3) return refuse(kBadRepairType);
        const std::optional<QList<QByteArray>> pictures = photoParts();
        if (!pictures) return refuse(kNotAPhoto);
        const QList<QByteArray>& photos = *pictures;
        if (photos.size() > kMaxRepairPhotos) return refuse(kTooManyPhotos);

        DemoEstate::Repair repair;
        repair.uid = account->id;
        repair.hid = home->id;
        repair.type = int(*type);
        repair.cnt = cnt;
        repair.call = text(fields, QStringLiteral("call"));
        repair.mobile = text(fields, QStringLiteral("mobile"));
        repair.time = DemoEstate::estateTime(now(), QStringLiteral("yyyy-MM-dd HH:mm"));
        repair = m_estate.addRepair(repair);
        QStringList paths;
        for (qsizetype i = 0; i < photos.size(); ++i) {
            const QString path =
                DemoStoredFiles::kRepairPrefix + QStringLiteral("%1-%2.jpg").arg(repair.id).arg(i + 1);
            m_files.put(path, {photos.at(i), DemoStoredFiles::contentTypeFor(path)});
            paths.append(path);
        }
        m_estate.setRepairPhotos(repair.id, paths);
        Log::write(QStringLiteral("demo estate: %1 filed repair request %2 for %3 with %4 photo(s)")
                       .arg(account->username)
                       .arg(repair.id)
                       .arg(houseName(home->id))
                       .arg(photos.size()));
        return ok(QVariantMap());
    }

    // The file parts "file" of the request, each a picture; nothing when one is not.
    std::optional<QList<QByteArray>> photoParts() const {
        QList<QByteArray> photos;
        for (const SimPart& part : m_request ? m_request->parts : QList<SimPart>()) {
            if (!part.isFile() || part.name != QLatin1String("file")) continue;
            QImage image;
            if (!image.loadFromData(part.data)) return std::nullopt;
            photos.append(part.data);
        }
        return photos;
    }

    // --- complaints, suggestions and polls ---

    // The villages of the account's bound houses, each once.
    QList<qint64> villagesOf(qint64 uid) const {
        QList<qint64> villages;
        for (const DemoEstate::Binding& binding : m_estate.bindingsOf(uid)) {
            const std::optional<DemoEstate::Node> home = m_estate.node(Level::House, binding.hid);
            if (home && !villages.contains(home->villageId)) villages.append(home->villageId);
        }
        return villages;
    }

    // Stored files as absolute addresses.
    QString filePrefix() const {
        return m_server.origin() + ServerPaths::BaseCi + QStringLiteral("/user/img/dl?path=");
    }

    // The user's complaints and suggestions, newest first, by pages:
    // {"pageNo", "totalPage", "total", "result": the page's records}.
    SimResponse complaintList(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const DemoOpinions& opinions = m_estate.opinions();
        const QList<DemoOpinions::Complaint> complaints = opinions.complaintsOf(account->id);
        const Paging paging(fields, complaints.size());
        QVariantList page;
        for (qsizetype i = paging.first; i < paging.last; ++i)
            page.append(opinions.complaintRecord(m_estate, complaints.at(i), filePrefix()));
        return ok(QVariantMap{{QStringLiteral("pageNo"), paging.pageNo},
                              {QStringLiteral("totalPage"), paging.totalPage},
                              {QStringLiteral("total"), complaints.size()},
                              {QStringLiteral("result"), page}});
    }

    // A complaint ("type" 0) or suggestion (1) to the office of a village where the user has a
    // house, with up to six photos, kept as "advice/<id>-<n>.jpg"; not answered yet.
    SimResponse submitComplaint(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const std::optional<qint64> vid = idField(fields, QStringLiteral("vid"));
        if (!vid || !villagesOf(account->id).contains(*vid)) return refuse(kNotResident);
        const QString type = text(fields, QStringLiteral("type"));
        if (type != QLatin1String("0") && type != QLatin1String("1")) return refuse(kBadAdviceType);
        const QString message = text(fields, QStringLiteral("msg"));
        if (message.trimmed().isEmpty()) return refuse(kNoAdviceText);
        const std::optional<QList<QByteArray>> photos = photoParts();
        if (!photos) return refuse(kNotAPhoto);
        if (photos->size() > kMaxAdvicePhotos) return refuse(kTooManyAdvicePhotos);

        DemoOpinions::Complaint complaint;
        complaint.uid = account->id;
        complaint.vid = *vid;
        complaint.type = type.toInt();
        complaint.message = message;
        complaint.time = DemoEstate::estateTime(now(), QStringLiteral("yyyy-MM-dd HH:mm"));
        complaint = m_estate.opinions().addComplaint(complaint);
        QStringList paths;
        for (qsizetype i = 0; i < photos->size(); ++i) {
            const QString path = QStringLiteral("advice/%1-%2.jpg").arg(complaint.id).arg(i + 1);
            m_files.put(path, {photos->at(i), DemoStoredFiles::contentTypeFor(path)});
            paths.append(path);
        }
        m_estate.opinions().setComplaintPhotos(complaint.id, paths);
        Log::write(QStringLiteral("demo estate: %1 sent %2 %3 to %4 with %5 photo(s)")
                       .arg(account->username,
                            complaint.type == 0 ? QStringLiteral("complaint") : QStringLiteral("suggestion"))
                       .arg(complaint.id)
                       .arg(m_estate.village(*vid)->des)
                       .arg(photos->size()));
        return ok(QVariantMap());
    }

    // The polls of the user's villages by pages: {"pageNo", "totalPage", "result": the page's
    // records, or null when it holds none}.
    SimResponse pollList(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const DemoOpinions& opinions = m_estate.opinions();
        const QList<DemoOpinions::Poll> polls = opinions.pollsOf(villagesOf(account->id));
        const Paging paging(fields, polls.size());
        QVariantList page;
        for (qsizetype i = paging.first; i < paging.last; ++i)
            page.append(opinions.pollRecord(m_estate, polls.at(i), account->id));
        return ok(QVariantMap{
            {QStringLiteral("pageNo"), paging.pageNo},
            {QStringLiteral("totalPage"), paging.totalPage},
            {QStringLiteral("result"), page.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(page)}});
    }

    // A vote ("res", one "0"/"1" per option) of a resident of the poll's village; once only.
    SimResponse votePoll(const QVariantMap& fields) {
        QString refusal;
        const std::optional<Account> account = user(fields, &refusal);
        if (!account) return refuse(refusal);
        const std::optional<qint64> vid = idField(fields, QStringLiteral("vid"));
        const std::optional<qint64> pollId = idField(fields, QStringLiteral("vote"));
        if (!vid || !villagesOf(account->id).contains(*vid)) return refuse(kNotResident);
        const QList<DemoOpinions::Poll> polls = m_estate.opinions().pollsOf({*vid});
        const bool there =
            pollId && std::any_of(polls.cbegin(), polls.cend(),
                                  [&](const DemoOpinions::Poll& poll) { return poll.id == *pollId; });
        const QString choice = text(fields, QStringLiteral("res"));
        if (const std::optional<QString> refused =
                m_estate.opinions().vote(account->id, there ? *pollId : 0, choice))
            return refuse(*refused);
        Log::write(QStringLiteral("demo estate: %1 voted %2 in poll %3")
                       .arg(account->username, choice)
                       .arg(*pollId));
        return ok(QVariantMap());
    }

    // --- pictures ---

    // A stored file by "path" (an account's head picture as PNG, a repair photo, a sample picture;
    // "type" asks for a smaller copy and every copy is the file itself), 404 for any other path;
    // without "path" (a download by file name) the base server's default.
    SimResponse storedFile(const QVariantMap& fields) {
        if (!fields.contains(QStringLiteral("path"))) return ok(QVariantMap());
        const std::optional<DemoStoredFiles::File> file = m_files.file(text(fields, QStringLiteral("path")));
        if (!file) return SimResponse::text(QStringLiteral("no such file"), 404);
        return SimResponse::bytes(file->data, file->contentType);
    }

    const DemoEstateServer& m_server;
    DemoEstate m_estate;
    DemoOffice m_office;
    DemoMessages m_messages;
    DemoStoredFiles m_files;
    const SimRequest* m_request = nullptr;
    QHash<QString, Handler> m_handlers;
    QList<Session> m_sessions;
    QList<SmsSession> m_smsSessions;
    int m_smsSerial = 0;
    int m_headSerial = 0;
    QList<Invite> m_invites;
    std::function<QDateTime()> m_clock;
};

namespace {
DemoEstate compiledInEstate() {
    QString error;
    std::optional<DemoEstate> estate = DemoEstate::load(DemoEstate::kResourcePath, &error);
    // The file is compiled in and checked by the tests: a fault here is a broken build.
    if (!estate) qFatal("demo estate: %s", qPrintable(error));
    return std::move(*estate);
}
} // namespace

DemoEstateServer::DemoEstateServer(QObject* parent)
    : DemoEstateServer(compiledInEstate(), parent) {}

DemoEstateServer::DemoEstateServer(DemoEstate estate, QObject* parent)
    : BaseServerSim(parent)
    , m_service(std::make_unique<Service>(*this, std::move(estate))) {
    DemoPrizeFiles::serve(*this);
}

DemoEstateServer::~DemoEstateServer() = default;

const DemoEstate& DemoEstateServer::estate() const {
    return m_service->estate();
}

DemoMessages& DemoEstateServer::messages() {
    return m_service->messages();
}

const DemoMessages& DemoEstateServer::messages() const {
    return m_service->messages();
}

QStringList DemoEstateServer::answeredPaths() const {
    return m_service->paths();
}

QList<DemoEstateServer::Session> DemoEstateServer::sessions() const {
    return m_service->sessions();
}

QStringList DemoEstateServer::welcomeLines() const {
    return m_service->welcomeLines();
}

void DemoEstateServer::setClock(std::function<QDateTime()> clock) {
    m_service->setClock(std::move(clock));
}

SimResponse DemoEstateServer::defaultReply(const SimRequest& request) const {
    if (std::optional<SimResponse> answer = m_service->answer(request)) return *answer;
    return BaseServerSim::defaultReply(request);
}
