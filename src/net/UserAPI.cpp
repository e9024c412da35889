/*
 * Turns named account, village, property-service and door calls into HTTP requests. A front
 * function puts its arguments in the order of a table row, fields() pairs them with the row's
 * field names, and send() or sendUpload() passes them to getOrPost() or upload(), which start a
 * fresh RequestManager. The reply or the error comes back through the caller's block. The
 * device-id and once-only rules are looked up in the same table by path, so a page that calls
 * getOrPost() directly gets them too. The helpers at the end work on the shared cookie store and
 * user defaults.
 */
#include "UserAPI.h"

#include "RequestManager.h"
#include "ServerAddress.h"
#include "ServerPaths.h"
#include "UploadImage.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpCookieStorage.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QHash>
#include <QNetworkCookie>
#include <QStringDecoder>
#include <QTimeZone>
#include <initializer_list>
#include <map>
#include <utility>

namespace {

// The field that the kDeviceId rule inserts. A QVariantMap holds one value for a key, so the
// insertion replaces an "imei" the caller has put there.
const QString kImei = QStringLiteral("imei");
// The values of the `flag` argument. sendGetOrPost() tests only whether the flag differs from
// kGet, so a flag of 2 would go out as a POST as well.
constexpr int kGet = 0;
constexpr int kPost = 1;
// Set by getOrPost() alone; upload() and getOrPostOpenRedAD() leave the time-out of their manager
// as it is.
constexpr double kRequestTimeout = 15;

// The rules of a path, a column of the operations' table below:
// - kDeviceId: getOrPost() sets "imei" to the stored device id ("user/login" and "user/register"
//   have it not: each carries the id its caller made for that login or registration, the one the
//   app stores when it succeeds, so later requests go out with the id the server saw);
// - kOnce: a request the server acts on (it sends an SMS code, unbinds a house, makes an invite
//   code, files the feedback, opens a door) goes out at most once, a GET too, like every POST.
enum Rule { kNoRule = 0, kDeviceId = 1, kOnce = 2 };
// The rules of the table's rows of `path` (none for a path no row names).
int rulesOf(const QString& path);

// The counters that setNoSeeNum() adds up. The key of the total, UnReadMsgNum, has to stay out of
// this list, or an earlier total could be counted in again. A new kind of message needs its
// counter here to show in the total.
const QStringList& unreadCounterKeys() {
    static const QStringList keys = {
        UserDefaultsKeys::UnReadGongGaoMsgNum, UserDefaultsKeys::UnReadMallMsgNum,
        UserDefaultsKeys::UnReadSystemMsgNum,  UserDefaultsKeys::UnReadDeviceMsgNum,
        UserDefaultsKeys::UnReadYiJianMsgNum,  UserDefaultsKeys::UnReadTouSuMsgNum,
        UserDefaultsKeys::UnReadBaoXiuMsgNum,  UserDefaultsKeys::UnReadTaVimoMsgNum};
    return keys;
}

// A text argument with its percent escapes decoded; other values as they are.
QVariant percentDecoded(const QVariant& value) {
    // The type test also keeps a missing argument missing. toString() would turn an invalid
    // QVariant into a valid empty string, and fields() would then send the field empty instead of
    // leaving it out.
    if (value.typeId() != QMetaType::QString) return value;
    return Foundation::percentDecode(value.toString());
}

// The reply reader of the base-server request: JSON, bare values allowed, JSON types only.
void useJsonReplyReader(RequestManager* manager) {
    // Called before the request is started, since the settings belong to the manager that sends
    // it. A bare value is a body such as 3 or "ok" with no object or array around it.
    manager->setAcceptableContentTypes(HttpClient::jsonContentTypes());
    manager->setAllowsFragments(true);
}

// The shared last step of getOrPost() and getOrPostOpenRedAD(). Both switch the activity indicator
// on before they call it, and the completion switches it off on the error path and on the reply
// path, so a further way out of the completion has to do the same.
HttpTask* sendGetOrPost(RequestManager* manager, int flag, const QString& location,
                        const QVariant& parameters, UserAPI::Block block) {
    const bool post = flag != kGet;
    // The block is captured by copy because the request outlives this call. It gets an invalid
    // QVariant with the error, or the reply with a default HttpError, so callers should test the
    // error first. An empty block is allowed: the result is then dropped.
    auto completion = [block](const QVariant& reply, const HttpError& error) {
        if (error) {
            NetworkActivityIndicator::setVisible(false);
            if (block) block(QVariant(), error);
            return;
        }
        // The reply itself, which shows its kind; the kind's type name on a line of its own told
        // a reader nothing more.
        Log::write(Log::http(), Log::describe(reply));
        // Switched off before the block runs. A block that starts the next request switches the
        // indicator on again, and in the other order this line would hide it while that request is
        // still under way.
        NetworkActivityIndicator::setVisible(false);
        if (block) block(reply, HttpError());
    };
    if (post) return manager->POST(location, parameters, QList<HttpFilePart>(), std::move(completion));
    return manager->GET(location, parameters, std::move(completion));
}

// The three uploads: a multipart POST on a fresh base-server manager with "imei" set to the device
// id (their rows' rule), the fields as form parts and then the pictures; default time-out, no indicators.
QPointer<RequestManager> upload(const QString& path, QVariantMap parameters, const QList<QImage>& images,
                                double quality, UserAPI::Block block) {
    // `parameters` is taken by value, so the insertion changes only this function's copy. The rule
    // is looked up by path, as in getOrPost().
    if (rulesOf(path) & kDeviceId) parameters.insert(kImei, UserAPI::UUIDUserId());
    // A picture that jpegPart() cannot encode is passed over, so three pictures of which one is
    // null give two parts. The parts share one field name and one file name; only their order,
    // which is that of `images`, tells them apart.
    QList<HttpFilePart> files;
    for (const QImage& image : images)
        if (auto part =
                UploadImage::jpegPart(image, quality, QStringLiteral("file"), QStringLiteral("image.jpg")))
            files.append(*part);
    RequestManager* manager = RequestManager::initWithTestUrl();
    // Taken before the request starts. A QPointer becomes null by itself when its object is
    // destroyed, so the caller can test the handle at any later time, where a plain pointer would
    // dangle.
    QPointer<RequestManager> handle(manager);
    useJsonReplyReader(manager);
    // Follows the same contract towards the block as sendGetOrPost(), but leaves the indicator
    // alone, as upload() has not switched it on.
    manager->POST(path, parameters, files, [block](const QVariant& reply, const HttpError& error) {
        if (error) {
            if (block) block(QVariant(), error);
            return;
        }
        Log::write(Log::http(), Log::describe(reply));
        if (block) block(reply, HttpError());
    });
    return handle;
}

} // namespace

// --- the generic requests ---

QPointer<RequestManager> UserAPI::getOrPost(int flag, const QString& location,
                                            const std::optional<QVariantMap>& dic, Block block) {
    // Each call has a manager of its own, so the time-out and the once-only setting made below
    // concern this request and no other.
    RequestManager* manager = RequestManager::initWithTestUrl();
    QPointer<RequestManager> handle(manager);
    // Stays invalid when `dic` is absent, and then no "imei" is added even for a path with
    // kDeviceId. An empty map is a different case: for such a path it goes out with "imei" alone.
    // A page that has no fields of its own but needs the device id must therefore pass an empty
    // map, not nullopt.
    QVariant parameters;
    if (dic) {
        // The caller's map is const, so the device id goes into a copy.
        QVariantMap copy = *dic;
        if (rulesOf(location) & kDeviceId) copy.insert(kImei, UUIDUserId());
        parameters = copy;
    }
    useJsonReplyReader(manager);
    manager->setTimeoutInterval(kRequestTimeout);
    // The mask picks one flag out of the sum. "user/unbind" has kDeviceId | kOnce, which is 3, and
    // 3 & 2 gives 2, so true; "user/login" has 0 and gives false. It has to be set before the
    // request is handed over in sendGetOrPost().
    manager->setSendsEveryRequestOnce(rulesOf(location) & kOnce);
    // Switched on before sending, so that the completion's switching off comes after it even when
    // a request fails at once.
    NetworkActivityIndicator::setVisible(true);
    sendGetOrPost(manager, flag, location, parameters, std::move(block));
    return handle;
}

// The counterpart of getOrPost() on another manager. It applies no path rules, so it adds no
// "imei" and sets neither the time-out nor the once-only rule, and it returns no handle: the block
// is the caller's only way to learn the outcome.
void UserAPI::getOrPostOpenRedAD(int flag, const QString& location, const std::optional<QVariantMap>& dic,
                                 Block block) {
    RequestManager* manager = RequestManager::initWithOpenRedADTestUrl();
    useJsonReplyReader(manager);
    NetworkActivityIndicator::setVisible(true);
    sendGetOrPost(manager, flag, location, dic ? QVariant(*dic) : QVariant(), std::move(block));
}

// Chooses between two fixed texts by the code alone. The code -1001 gives kTimedOutText, and every
// other code, 0 included, gives kFailedText, so call it only when there is an error.
QString UserAPI::processErrorMessage(const HttpError& error) {
    return QString::number(error.code()) == QLatin1String("-1001") ? kTimedOutText : kFailedText;
}

// Treats a missing and an empty stored id alike. Requests sent before an id has been stored thus
// carry kNoDeviceId in "imei" rather than an empty field.
QString UserAPI::UUIDUserId() {
    const QString stored = UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UserImei);
    return stored.isEmpty() ? kNoDeviceId : stored;
}

// --- the operations ---
//
// Every named operation below is one row of this table, sent by one sender: send() for a GET or
// a form POST through getOrPost() (so the time-out and its row's rules, the device id and the
// once-only rule, apply as to any request there), sendUpload() for the three uploads. The paths
// that pages send with fields of their own through getOrPost() have rows for their rules too. All of them go
// to the base server below "/ci". A row names the fields in the order the operation's front passes their
// values; a missing value leaves out its field alone (fields()).

namespace {

// The keys of the table below. operation() looks them up with at(), which throws std::out_of_range
// for a key without a row, so a new value and its row have to be added together.
enum class Op {
    // account
    Register,
    // Shares the path "user/register" with Register, but its row has no "username" field.
    RegisterWithPassword,
    Login,
    SendSmsCode,
    SendChangePhoneSmsCode,
    ChangePhone,
    CheckPassword,
    ChangePassword,
    ForgotPassword,
    ChangeNickName,
    CheckUserName,
    ChangeUserInfo,
    // One of the three rows of kind Send::Upload, next to SubmitRepair and SubmitComplaint; it has
    // to go through sendUpload(), not send().
    UploadHeadImage,
    DownloadImage,
    ImageUrl,
    // villages, houses and binding
    VillagesNearby,
    SearchVillage,
    VillageStructure,
    VillagePart,
    AccountBindInfo,
    BindingCode,
    BindVerifyCode,
    Bind,
    Unbind,
    CreateInviteCode,
    BindWithInviteCode,
    Binds,
    // Shares the path "user/req/binds" with Binds and adds the "version" field.
    BindsOfStoredUser,
    // property services, messages and feedback
    Messages,
    UnreadMessages,
    Votes,
    SubmitVote,
    Repairs,
    SubmitRepair,
    SubmitComplaint,
    Feedback,
    FeedbackList,
    FeedbackDetail,
    DeleteFeedback,
    NewestNotice,
    IndexAdverts,
    Edition,
    // doors
    VillageDevices,
    OpenDoor,
    // sent by their pages with fields of their own through getOrPost(): rows for their rules
    UserInfo,
    // Like the other rows of this group it has an empty field list. The page passes its own map to
    // getOrPost(), and the row is there for rulesOf() alone.
    OwnerAudits,
    RequestOwnerAudit,
    Complaints,
    DoorRequest,
};

// Decides which sender may take a row: Get and Post belong to send(), Upload to sendUpload(). Each
// sender asserts this in debug builds.
enum class Send { Get, Post, Upload };

// The rows fill this aggregate by position, so the order of the members is part of the table's
// format. A new member belongs at the end with a default value, as `rules` and `jpegQuality` have,
// and rows that do not need it can stay as they are.
struct Operation {
    Send send;
    // Written without a leading slash. rulesOf() compares the whole text, so "/user/login" or a
    // path with a query appended would find no row and get no rules.
    QString path;
    // The names are case-sensitive and not uniform: the user id is "uid" in many rows, "uId" for
    // Feedback and "userId" for BindingCode. Changing the order here means changing the value list
    // of the operation's front in step.
    QStringList fields;
    int rules = kNoRule;    // Rule flags; the rows of one path have the same
    // Read by sendUpload() alone, on the scale from 0 to 1 of jpegPart(). The head image uses 0.5,
    // the repair and complaint pictures 0.3, and the other rows keep 0.
    double jpegQuality = 0; // an upload's pictures
};

// The table is built at the first call and is const from then on, so the references that
// operation() returns stay valid while requests are being made.
const std::map<Op, Operation>& operations() {
    using S = Send;
    // The rows that carry kOnce are all GETs, because a POST goes out once without it. A new GET
    // on which the server acts needs the flag here; without it the request is not barred from
    // being repeated. Rows whose own fields include "imei" must not have kDeviceId, or the stored
    // id would overwrite the one the caller passes.
    static const std::map<Op, Operation> table = {
        // account
        {Op::Register,
         {S::Post,
          "user/register",
          {"username", "phone", "password", "code", "imei", "sex", "session_id"},
          kNoRule}},
        {Op::RegisterWithPassword,
         {S::Post, "user/register", {"phone", "password", "code", "imei", "sex", "session_id"}, kNoRule}},
        {Op::Login, {S::Post, "user/login", {"account", "password", "imei"}, kNoRule}},
        {Op::SendSmsCode, {S::Get, "user/verify", {"phone", "uid"}, kDeviceId | kOnce}},
        {Op::SendChangePhoneSmsCode, {S::Post, "user/update/phone/code", {"phone", "uid"}, kNoRule}},
        {Op::ChangePhone,
         {S::Post,
          "user/phone/update",
          {"oldPhone", "newPhone", "code", "password", "sessionId"},
          kDeviceId}},
        {Op::CheckPassword, {S::Post, "user/check/pwd", {"uid", "password"}, kDeviceId}},
        {Op::ChangePassword, {S::Post, "user/update/pwd", {"oldPwd", "uid", "newPwd"}, kDeviceId}},
        {Op::ForgotPassword, {S::Post, "user/fgt/pwd", {"phone", "code", "password", "sessionId"}, kNoRule}},
        {Op::ChangeNickName, {S::Post, "user/alias/update", {"alias", "uid", "password"}, kDeviceId}},
        {Op::CheckUserName, {S::Get, "user/check/username", {"username"}, kNoRule}},
        {Op::ChangeUserInfo, {S::Post, "user/edit/base", {"id", "alias", "sex", "birth"}, kNoRule}},
        {Op::UploadHeadImage, {S::Upload, "user/head/update", {"uid", "password"}, kDeviceId, 0.5}},
        {Op::DownloadImage, {S::Get, "user/img/dl", {"fileName", "type"}, kNoRule}},
        {Op::ImageUrl, {S::Get, "img/url", {"fileName"}, kNoRule}},
        // villages, houses and binding
        {Op::VillagesNearby, {S::Get, "village/nearby", {"lng", "lat", "radius"}, kNoRule}},
        {Op::SearchVillage, {S::Get, "village/search", {"des"}, kNoRule}},
        {Op::VillageStructure, {S::Get, "village/struct", {"vid", "cid"}, kNoRule}},
        {Op::VillagePart, {S::Get, "village/struct/load", {"pid", "type"}, kNoRule}},
        {Op::AccountBindInfo, {S::Get, "owner/bind/info", {"uid", "vid"}, kDeviceId}},
        {Op::BindingCode, {S::Get, "verify/code", {"userId", "houseId"}, kOnce}},
        {Op::BindVerifyCode,
         {S::Get, "user/bind/verify", {"uid", "hid", "type", "phone"}, kDeviceId | kOnce}},
        {Op::Bind, {S::Post, "user/bind", {"uid", "hid", "code", "sessionId"}, kDeviceId}},
        {Op::Unbind,
         {S::Get, "user/unbind", {"uid", "unid", "code", "type", "sessionId"}, kDeviceId | kOnce}},
        {Op::CreateInviteCode, {S::Get, "invite/code", {"uid", "hid"}, kDeviceId | kOnce}},
        {Op::BindWithInviteCode, {S::Post, "invite/bind", {"uid", "code", "password"}, kDeviceId}},
        {Op::Binds, {S::Get, "user/req/binds", {"uid"}, kDeviceId}},
        {Op::BindsOfStoredUser, {S::Get, "user/req/binds", {"uid", "version"}, kDeviceId}},
        // property services, messages and feedback
        {Op::Messages, {S::Get, "user/msg/load", {"uid", "type", "pageNo", "pageSize", "vid"}, kDeviceId}},
        {Op::UnreadMessages, {S::Get, "msg/check/news", {"uid", "vid"}, kNoRule}},
        {Op::Votes,
         {S::Get,
          "user/votes/load",
          {"uid", "pageNo", "pageSize", "vid", "title", "status", "start", "end"},
          kDeviceId}},
        {Op::SubmitVote, {S::Post, "user/vote/sub", {"uid", "vid", "vote", "res"}, kDeviceId}},
        {Op::Repairs,
         {S::Get, "user/ser/load", {"uid", "pageNo", "pageSize", "vid", "status", "cnt", "sm"}, kDeviceId}},
        {Op::SubmitRepair,
         {S::Upload, "user/ser/sub", {"uid", "hid", "cnt", "type", "call", "mobile"}, kDeviceId, 0.3}},
        {Op::SubmitComplaint, {S::Upload, "advice/add", {"uid", "vid", "type", "msg"}, kDeviceId, 0.3}},
        {Op::Feedback, {S::Get, "other/feedback", {"uId", "content", "contact"}, kDeviceId | kOnce}},
        {Op::FeedbackList, {S::Post, "feedback/list", {"uid"}, kNoRule}},
        {Op::FeedbackDetail, {S::Post, "feedback/detail", {"id"}, kNoRule}},
        {Op::DeleteFeedback, {S::Post, "feedback/delete", {"id"}, kNoRule}},
        {Op::NewestNotice, {S::Get, "notice/newest", {}, kNoRule}},
        {Op::IndexAdverts, {S::Get, "load/ad/app", {"vid"}, kNoRule}},
        {Op::Edition, {S::Get, "islast", {"ver", "type"}, kNoRule}},
        // doors
        {Op::VillageDevices, {S::Get, "user/village/devs", {"uid", "vid", "special"}, kDeviceId}},
        {Op::OpenDoor, {S::Get, "user/opendoor/sub", {"uid", "vid", "did"}, kDeviceId | kOnce}},
        // sent by their pages through getOrPost()
        {Op::UserInfo, {S::Get, "user/req/info", {}, kDeviceId}},
        {Op::OwnerAudits, {S::Post, "owner/audit/info", {}, kDeviceId}},
        {Op::RequestOwnerAudit, {S::Post, "upload/owner/info", {}, kDeviceId}},
        {Op::Complaints, {S::Get, "advice/load", {}, kDeviceId}},
        {Op::DoorRequest, {S::Get, "user/opendoor/req", {}, kDeviceId}},
    };
    return table;
}

const Operation& operation(Op op) {
    return operations().at(op);
}

int rulesOf(const QString& path) {
    // Built once from all the rows. Rows of one path are joined with |=, so "user/req/binds",
    // which has two rows with kDeviceId, gets 1 | 1, still 1. If such rows had different rules,
    // both would get the union, since a lookup by path cannot tell them apart.
    static const QHash<QString, int> byPath = [] {
        QHash<QString, int> rules;
        for (const auto& [op, row] : operations())
            rules[row.path] |= row.rules;
        return rules;
    }();
    return byPath.value(path, kNoRule);
}

// The field dictionary of an operation: its fields with the values given in the row's order; a
// field whose value is missing (an invalid QVariant) is left out, and only that field.
QVariantMap fields(const Operation& operation, std::initializer_list<QVariant> values) {
    // Missing values count too: a caller passes an invalid QVariant for one and does not shorten
    // the list, since a dropped value would move those after it to the wrong names. Where asserts
    // are compiled out, the loop stops at the end of the shorter list.
    Q_ASSERT(qsizetype(values.size()) == operation.fields.size());
    QVariantMap map;
    // Field and value advance together, also past a value that is left out. For ChangeUserInfo the
    // values 7, invalid, 1 and "2000-01-01" give "id" 7, "sex" 1 and "birth" "2000-01-01", without
    // "alias". A valid but empty string is kept as an empty field.
    auto value = values.begin();
    for (auto field = operation.fields.cbegin(); field != operation.fields.cend() && value != values.end();
         ++field, ++value)
        if (value->isValid()) map.insert(*field, *value);
    return map;
}

// The one sender of the GET and POST operations.
QPointer<RequestManager> send(Op op, std::initializer_list<QVariant> values, UserAPI::Block block) {
    // `values` refers to temporaries of the caller that end with the full call expression.
    // fields() copies them into a map before the request starts, so the list itself must not be
    // kept for later.
    const Operation& row = operation(op);
    Q_ASSERT(row.send != Send::Upload);
    // The assert has ruled out Upload, so whatever is not Get is a POST here.
    return UserAPI::getOrPost(row.send == Send::Get ? kGet : kPost, row.path, fields(row, values),
                              std::move(block));
}

// The sender of the uploads.
QPointer<RequestManager> sendUpload(Op op, std::initializer_list<QVariant> values,
                                    const QList<QImage>& images, UserAPI::Block block) {
    const Operation& row = operation(op);
    Q_ASSERT(row.send == Send::Upload);
    // This way does not pass through getOrPost(), so kRequestTimeout does not apply to it. The
    // device-id rule does, because upload() looks it up itself.
    return upload(row.path, fields(row, values), images, row.jpegQuality, std::move(block));
}

// A login: on success the cookies of the shared store go to the log before the callback.
QPointer<RequestManager> login(std::initializer_list<QVariant> values, UserAPI::Block block) {
    // The wrapper stands between sendGetOrPost() and the caller's block and passes the reply and
    // the error on unchanged, so a login behaves towards its caller like any other operation.
    return send(Op::Login, values, [block](const QVariant& reply, const HttpError& error) {
        if (!error) {
            for (const QNetworkCookie& cookie : HttpCookieStorage::sharedHTTPCookieStorage()->cookies())
                Log::write(Log::http(), Log::cookie(cookie));
        }
        if (block) block(reply, error);
    });
}

} // namespace

// --- account ---

QPointer<RequestManager> UserAPI::registerUserWith(const QVariant& userName, const QVariant& pwd,
                                                   const QVariant& phoneNum, const QVariant& verifyCode,
                                                   const QVariant& sessionId, const QVariant& sex,
                                                   const QVariant& uuid, Block block) {
    // The values follow the row and not the parameter list: the phone number goes before the
    // password, and the session id last. `uuid` fills "imei", and as the row has no kDeviceId the
    // caller's value is the one sent.
    return send(Op::Register, {userName, phoneNum, pwd, verifyCode, uuid, sex, sessionId}, std::move(block));
}

QPointer<RequestManager> UserAPI::registerUserWithPwd(const QVariant& pwd, const QVariant& phoneNum,
                                                      const QVariant& verifyCode, const QVariant& sessionId,
                                                      const QVariant& sex, const QVariant& uuid,
                                                      Block block) {
    // As in registerUserWith(), the phone number moves ahead of the password and the session id to
    // the end.
    return send(Op::RegisterWithPassword, {phoneNum, pwd, verifyCode, uuid, sex, sessionId},
                std::move(block));
}

QPointer<RequestManager> UserAPI::loginNewWithPhone(const QVariant& phone, const QVariant& pwd,
                                                    const QVariant& uuid, Block block) {
    return login({phone, pwd, uuid}, std::move(block));
}

QPointer<RequestManager> UserAPI::loginNewWithUserName(const QVariant& userName, const QVariant& pwd,
                                                       const QVariant& uuid, Block block) {
    // A user name goes out in the same "account" field as the phone number of loginNewWithPhone();
    // the request does not say which of the two it is.
    return login({userName, pwd, uuid}, std::move(block));
}

QPointer<RequestManager> UserAPI::sendMsgCodeWith(const QVariant& phone, const QVariant& userId,
                                                  Block block) {
    return send(Op::SendSmsCode, {phone, userId}, std::move(block));
}

QPointer<RequestManager> UserAPI::sendChangePhoneMsgCodeWith(const QVariant& phone, const QVariant& userId,
                                                             Block block) {
    return send(Op::SendChangePhoneSmsCode, {phone, userId}, std::move(block));
}

QPointer<RequestManager> UserAPI::changPhoneNumWith(const QVariant& oldPhone, const QVariant& newPhoneNum,
                                                    const QVariant& verifyCode, const QVariant& sessionId,
                                                    const QVariant& pwd, Block block) {
    // The password goes before the session id, the other way round than in the parameters.
    return send(Op::ChangePhone, {oldPhone, newPhoneNum, verifyCode, pwd, sessionId}, std::move(block));
}

QPointer<RequestManager> UserAPI::checkNowPasswordWithUserId(const QVariant& userId, const QVariant& password,
                                                             Block block) {
    return send(Op::CheckPassword, {userId, password}, std::move(block));
}

QPointer<RequestManager> UserAPI::userChangePwdWithOld(const QVariant& oldPwd, const QVariant& newPwd,
                                                       Block block) {
    // The user id is the stored one and has its place between the two passwords, as the row reads
    // "oldPwd", "uid", "newPwd".
    return send(Op::ChangePassword, {oldPwd, getUserId(), newPwd}, std::move(block));
}

QPointer<RequestManager> UserAPI::forgetPwdUpdateWithPhoneNume(const QVariant& phone,
                                                               const QVariant& vertifyCode,
                                                               const QVariant& password,
                                                               const QVariant& sessionId, Block block) {
    return send(Op::ForgotPassword, {phone, vertifyCode, password, sessionId}, std::move(block));
}

QPointer<RequestManager> UserAPI::changeNickName(const QVariant& alias, const QVariant& userId,
                                                 const QVariant& password, Block block) {
    return send(Op::ChangeNickName, {alias, userId, password}, std::move(block));
}

QPointer<RequestManager> UserAPI::checkUserNameWith(const QVariant& userName, Block block) {
    return send(Op::CheckUserName, {userName}, std::move(block));
}

QPointer<RequestManager> UserAPI::changeUserInfoWithUserId(const QVariant& userId, const QVariant& alias,
                                                           int sex, const QVariant& birth, Block block) {
    // `sex` is a plain int and so always a valid value: the field is sent with every change. The
    // other three can be left out by passing an invalid QVariant.
    return send(Op::ChangeUserInfo, {userId, alias, sex, birth}, std::move(block));
}

void UserAPI::changeUserHeadIconWithUserId(const QVariant& userId, const QVariant& password,
                                           const QImage& image, Block block) {
    // The handle is dropped here, so the caller cannot reach the manager of this upload and learns
    // the outcome through the block alone.
    sendUpload(Op::UploadHeadImage, {userId, password}, {image}, std::move(block));
}

QPointer<RequestManager> UserAPI::downLoadImageWithFileName(const QVariant& fileName, const QVariant& type,
                                                            Block block) {
    return send(Op::DownloadImage, {fileName, type}, std::move(block));
}

QPointer<RequestManager> UserAPI::getImageUrlFromAliWithFileName(const QVariant& fileName, Block block) {
    return send(Op::ImageUrl, {fileName}, std::move(block));
}

// --- villages, houses and binding ---

QPointer<RequestManager> UserAPI::getVillageInformationWithLongitude(const QVariant& longitude,
                                                                     const QVariant& latitude,
                                                                     const QVariant& radius, Block block) {
    return send(Op::VillagesNearby, {longitude, latitude, radius}, std::move(block));
}

QPointer<RequestManager> UserAPI::searchPlotWithName(const QVariant& name, Block block) {
    // The name may arrive percent-escaped and is passed on as plain text: "%41" becomes "A". An
    // invalid name stays invalid and leaves "des" out.
    return send(Op::SearchVillage, {percentDecoded(name)}, std::move(block));
}

QPointer<RequestManager> UserAPI::getVillageStructInformationWithVillageId(const QVariant& villageId,
                                                                           const QVariant& currentId,
                                                                           Block block) {
    return send(Op::VillageStructure, {villageId, currentId}, std::move(block));
}

QPointer<RequestManager> UserAPI::getPlotMessageWithId(const QVariant& pid, const QVariant& type,
                                                       Block block) {
    return send(Op::VillagePart, {pid, type}, std::move(block));
}

QPointer<RequestManager> UserAPI::getAccountBindInfomationWithUserId(const QVariant& userId,
                                                                     const QVariant& villageId, Block block) {
    return send(Op::AccountBindInfo, {userId, villageId}, std::move(block));
}

QPointer<RequestManager> UserAPI::subAccountBindingGetCodeWithId(const QVariant& userId,
                                                                 const QVariant& houseId, Block block) {
    // Both ids are decoded as in searchPlotWithName(). The row has no kDeviceId, so this request
    // goes without "imei".
    return send(Op::BindingCode, {percentDecoded(userId), percentDecoded(houseId)}, std::move(block));
}

QPointer<RequestManager> UserAPI::getVerifyCodeWithUserId(const QVariant& userId, const QVariant& houseId,
                                                          const QVariant& phoneNum, const QVariant& type,
                                                          Block block) {
    // The type goes before the phone number here, although the parameters have them the other way
    // round.
    return send(Op::BindVerifyCode, {userId, houseId, type, phoneNum}, std::move(block));
}

QPointer<RequestManager> UserAPI::subAccountBindingWithId(const QVariant& userId, const QVariant& houseId,
                                                          const QVariant& verifyCode,
                                                          const QVariant& sessionId, Block block) {
    return send(Op::Bind, {userId, houseId, verifyCode, sessionId}, std::move(block));
}

QPointer<RequestManager> UserAPI::subAccountUnBindingWintUnid(const QVariant& unid, const QVariant& userId,
                                                              const QVariant& verifyCode,
                                                              const QVariant& type, const QVariant& sessionId,
                                                              Block block) {
    // The user id goes first, ahead of `unid`, which leads the parameter list.
    return send(Op::Unbind, {userId, unid, verifyCode, type, sessionId}, std::move(block));
}

QPointer<RequestManager> UserAPI::createInviteCodeWithHouserId(const QVariant& houseId,
                                                               const QVariant& userId, Block block) {
    // The parameters begin with the house, the row with the user, so the two change places.
    return send(Op::CreateInviteCode, {userId, houseId}, std::move(block));
}

QPointer<RequestManager> UserAPI::bindVillageWithInviteCode(const QVariant& code, const QVariant& userId,
                                                            const QVariant& password, Block block) {
    // The user id goes before the code, in the order of the row.
    return send(Op::BindWithInviteCode, {userId, code, password}, std::move(block));
}

QPointer<RequestManager> UserAPI::getBindsWithUserId(const QVariant& userId, Block block) {
    return send(Op::Binds, {userId}, std::move(block));
}

QPointer<RequestManager> UserAPI::getUserBindingMessageWithUserId(const QVariant& userId,
                                                                  const QVariant& versionCode, Block block) {
    Q_UNUSED(userId) // the stored user id is sent
    return send(Op::BindsOfStoredUser, {getUserId(), versionCode}, std::move(block));
}

// --- property services, messages and feedback ---

QPointer<RequestManager> UserAPI::loadUserMessageWithUserId(const QVariant& userId, const QVariant& type,
                                                            const QVariant& pageNo, const QVariant& pageSize,
                                                            const QVariant& villageId, Block block) {
    // The village goes last, after the paging values, as it does in the parameter list; a missing
    // one leaves out "vid" alone.
    return send(Op::Messages, {userId, type, pageNo, pageSize, villageId}, std::move(block));
}

QPointer<RequestManager> UserAPI::getUserUnReadMesageWithUserId(const QVariant& userId,
                                                                const QVariant& villageId, Block block) {
    return send(Op::UnreadMessages, {userId, villageId}, std::move(block));
}

QPointer<RequestManager>
UserAPI::getHistoryAdvicesWithUserId(const QVariant& userId, const QVariant& villageId,
                                     const QVariant& password, const QVariant& status,
                                     const QVariant& starTime, const QVariant& endTime,
                                     const QVariant& pageNo, const QVariant& pageSize, Block block) {
    return send(Op::Votes, {userId, pageNo, pageSize, villageId, password, status, starTime, endTime},
                std::move(block));
}

QPointer<RequestManager> UserAPI::adviceSubmitWithUserId(const QVariant& userId, const QVariant& villageId,
                                                         const QVariant& vote, const QVariant& result,
                                                         Block block) {
    return send(Op::SubmitVote, {userId, villageId, vote, result}, std::move(block));
}

QPointer<RequestManager> UserAPI::getRepairListWithUserId(const QVariant& userId, const QVariant& villageId,
                                                          const QVariant& status,
                                                          const QVariant& repairContent,
                                                          const QVariant& repairer, const QVariant& pageNo,
                                                          const QVariant& pageSize, Block block) {
    // The paging values move ahead of the village and the filters. `repairContent` fills "cnt" and
    // `repairer` fills "sm"; a filter passed as an invalid QVariant is left out of the query.
    return send(Op::Repairs, {userId, pageNo, pageSize, villageId, status, repairContent, repairer},
                std::move(block));
}

QPointer<RequestManager> UserAPI::repairSubmitWithUserId(const QVariant& userId, const QVariant& houseId,
                                                         const QVariant& repairContent, const QVariant& type,
                                                         const QVariant& call, const QVariant& mobile,
                                                         const QList<QImage>& image, Block block) {
    // An empty picture list is allowed and gives a POST with the fields and no file parts.
    return sendUpload(Op::SubmitRepair, {userId, houseId, repairContent, type, call, mobile}, image,
                      std::move(block));
}

QPointer<RequestManager>
UserAPI::submitCompaintOrAdviceWithUserId(const QVariant& userId, const QVariant& villageId,
                                          const QVariant& type, const QVariant& message,
                                          const QList<QImage>& imageArry, Block block) {
    return sendUpload(Op::SubmitComplaint, {userId, villageId, type, message}, imageArry, std::move(block));
}

QPointer<RequestManager> UserAPI::feedbackWithUserId(const QVariant& userId, const QVariant& content,
                                                     const QVariant& contact, Block block) {
    return send(Op::Feedback, {userId, content, contact}, std::move(block));
}

QPointer<RequestManager> UserAPI::getFeedbackListWithUserId(const QVariant& userId, Block block) {
    return send(Op::FeedbackList, {userId}, std::move(block));
}

QPointer<RequestManager> UserAPI::getFeedbackDetialWithId(const QVariant& feedbackId, Block block) {
    return send(Op::FeedbackDetail, {feedbackId}, std::move(block));
}

QPointer<RequestManager> UserAPI::deleteFeedbackWithId(const QVariant& feedbackId, Block block) {
    return send(Op::DeleteFeedback, {feedbackId}, std::move(block));
}

QPointer<RequestManager> UserAPI::loadNoticeNewsWithBlok(Block block) {
    // The row has no fields, so the empty value list passes the count check in fields().
    // getOrPost() then receives an empty map, not an absent one.
    return send(Op::NewestNotice, {}, std::move(block));
}

QPointer<RequestManager> UserAPI::loadIndexADWithVillageId(const QVariant& villageId, Block block) {
    return send(Op::IndexAdverts, {villageId}, std::move(block));
}

QPointer<RequestManager> UserAPI::getEditionMsg(const QVariant& version, Block block) {
    // The "type" is fixed here; the caller chooses only the version.
    return send(Op::Edition, {version, QStringLiteral("iosedition")}, std::move(block));
}

// --- doors ---

QPointer<RequestManager> UserAPI::getVillageDeviceWithUserId(const QVariant& userId,
                                                             const QVariant& villageId, Block block) {
    // "special" is sent with each of these requests as the text "1"; callers cannot vary it.
    return send(Op::VillageDevices, {userId, villageId, QStringLiteral("1")}, std::move(block));
}

QPointer<RequestManager> UserAPI::openDoorWithUserId(const QVariant& userId, const QVariant& villageId,
                                                     const QVariant& deviceId, Block block) {
    // With kOnce on this path, a lost reply reaches the block as an error and not as a second
    // sending, which could open the door again.
    return send(Op::OpenDoor, {userId, villageId, deviceId}, std::move(block));
}

// --- helpers ---

QString UserAPI::getUserId() {
    // The result is a QString, which makes a valid QVariant even when it is empty. In a value list
    // an empty id is therefore sent as an empty "uid" and not left out.
    return UserInfoHelper::share()->getUserId();
}

// Brings the cookie store in line with the stored token, so it has to be called again after the
// token changes. The token is read at the call and nothing here follows it later.
void UserAPI::addCookie() {
    HttpCookieStorage* storage = HttpCookieStorage::sharedHTTPCookieStorage();
    const QString token = UserInfoHelper::share()->getToken();
    // Without a token only the token cookie goes, and the other cookies stay. With one, the whole
    // store is emptied below.
    if (token.isEmpty()) {
        storage->deleteCookieNamed(ServerPaths::MallTokenCookie);
        return;
    }
    // Has to come before setCookie(), or it would remove the new cookie too. It clears the cookies
    // of every host in the shared store, not those of the mall server alone.
    storage->deleteAllCookies();
    QNetworkCookie cookie(ServerPaths::MallTokenCookie.toUtf8(), token.toUtf8());
    // A cookie's domain is a bare host name, so this takes mallApiHost() and not mallApiServer(),
    // which has a scheme and a path.
    cookie.setDomain(ServerAddress::mallApiHost());
    // The root path makes the cookie valid for every path of that host, "/api" and what lies below
    // it included.
    cookie.setPath(QStringLiteral("/"));
    storage->setCookie(cookie);
}

// Recomputes the total from the separate counters instead of adjusting the old one, so calling it
// again gives the same result. With counters of 2 and 3 and the rest 0 it stores "5".
void UserAPI::setNoSeeNum() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    qlonglong total = 0;
    for (const QString& key : unreadCounterKeys())
        total = Numbers::saturatedAdd(total, defaults->integerForKey(key));
    // Stored as text, unlike the counters, which are read as integers here and set as integers in
    // cleanNotificationBadgeWithType().
    defaults->setObject(QString::number(total), UserDefaultsKeys::UnReadMsgNum);
    defaults->synchronize();
}

// `type` is itself the defaults key of a counter, one of those in unreadCounterKeys(), and not a
// message type number. The stored total is not touched, so setNoSeeNum() has to run afterwards for
// it to follow.
void UserAPI::cleanNotificationBadgeWithType(const QString& type) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setInteger(0, type);
    defaults->synchronize();
}

QString UserAPI::getHeadImageUrl() {
    // Ends in "path=", ready for the image's path to be appended. The address is made from the
    // current base server at each call, so a stored copy would not follow a moved server.
    return ServerAddress::baseServer() + QStringLiteral("/user/img/dl?path=");
}

// Gives the weekday in China's time, whatever zone the date-time was made in or the device is set
// to.
int UserAPI::weekdayStringFromDate(const QDateTime& date) {
    // The conversion comes before the date is taken, as it can change the day: Saturday 18:00 UTC
    // is Sunday 02:00 in Shanghai, so isoDay is 7 and the result 1.
    const int isoDay = date.toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Shanghai"))).date().dayOfWeek();
    // The remainder turns Sunday's 7 into 0 and leaves the other days as they are; adding 1 gives
    // Monday 2 and Saturday 7. A null date has day 0 and gives 1 as well, so callers that must
    // tell it from a Sunday have to test the date first.
    return isoDay % 7 + 1; // Monday 1 .. Sunday 7  ->  Sunday 1 .. Saturday 7
}

void UserAPI::deleteComplaintWithId(const QVariant& complaintId, Block block) {
    Q_UNUSED(complaintId)
    Q_UNUSED(block)
}
