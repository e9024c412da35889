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

#include <QNetworkCookie>
#include <QStringDecoder>
#include <QTimeZone>
#include <initializer_list>
#include <map>
#include <utility>

namespace {

const QString kImei = QStringLiteral("imei");
constexpr int kGet = 0;
constexpr int kPost = 1;
constexpr double kRequestTimeout = 15;

// Paths on which getOrPost() sets "imei" to the stored device id. "user/login" and
// "user/register" are not among them: each carries the id its caller made for that login or
// registration, the one the app stores when it succeeds, so later requests go out with the id the
// server saw for the account.
const QStringList& deviceIdPaths() {
    static const QStringList paths = {
        // account
        QStringLiteral("user/verify"), QStringLiteral("user/req/info"), QStringLiteral("user/alias/update"),
        QStringLiteral("user/head/update"), QStringLiteral("user/phone/update"),
        QStringLiteral("user/check/pwd"), QStringLiteral("user/update/pwd"),
        // binding and houses
        QStringLiteral("user/bind"), QStringLiteral("invite/bind"), QStringLiteral("invite/code"),
        QStringLiteral("owner/bind/info"), QStringLiteral("user/unbind"), QStringLiteral("user/bind/verify"),
        QStringLiteral("user/req/binds"), QStringLiteral("upload/owner/info"),
        QStringLiteral("owner/audit/info"),
        // property and messages
        QStringLiteral("user/votes/load"), QStringLiteral("user/vote/sub"), QStringLiteral("user/ser/load"),
        QStringLiteral("user/ser/sub"), QStringLiteral("user/msg/load"), QStringLiteral("other/feedback"),
        QStringLiteral("advice/load"), QStringLiteral("advice/add"),
        // doors
        QStringLiteral("user/opendoor/req"), QStringLiteral("user/opendoor/sub"),
        QStringLiteral("user/village/devs")};
    return paths;
}

// GETs the server acts on (it sends an SMS code, unbinds a house, makes an invite code, files the
// feedback, opens a door): each goes out at most once, like every POST.
const QStringList& actingGetPaths() {
    static const QStringList paths = {QStringLiteral("user/verify"),      QStringLiteral("verify/code"),
                                      QStringLiteral("user/bind/verify"), QStringLiteral("user/unbind"),
                                      QStringLiteral("invite/code"),      QStringLiteral("other/feedback"),
                                      QStringLiteral("user/opendoor/sub")};
    return paths;
}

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
    if (value.typeId() != QMetaType::QString) return value;
    return Foundation::percentDecode(value.toString());
}

// The reply reader of the base-server request: JSON, bare values allowed, JSON types only.
void useJsonReplyReader(RequestManager* manager) {
    manager->setAcceptableContentTypes(HttpClient::jsonContentTypes());
    manager->setAllowsFragments(true);
}

HttpTask* sendGetOrPost(RequestManager* manager, int flag, const QString& location,
                        const QVariant& parameters, UserAPI::Block block) {
    const bool post = flag != kGet;
    auto completion = [block](const QVariant& reply, const HttpError& error) {
        if (error) {
            NetworkActivityIndicator::setVisible(false);
            if (block) block(QVariant(), error);
            return;
        }
        // The reply itself, which shows its kind; the kind's type name on a line of its own told
        // a reader nothing more.
        Log::write(Log::http(), Log::describe(reply));
        NetworkActivityIndicator::setVisible(false);
        if (block) block(reply, HttpError());
    };
    if (post) return manager->POST(location, parameters, QList<HttpFilePart>(), std::move(completion));
    return manager->GET(location, parameters, std::move(completion));
}

// The three uploads: a multipart POST on a fresh base-server manager with "imei" set to the device
// id, the fields as form parts and then the pictures; default time-out, no indicators.
void upload(const QString& path, QVariantMap parameters, const QList<QImage>& images, double quality,
            UserAPI::Block block) {
    parameters.insert(kImei, UserAPI::UUIDUserId());
    QList<HttpFilePart> files;
    for (const QImage& image : images)
        if (auto part =
                UploadImage::jpegPart(image, quality, QStringLiteral("file"), QStringLiteral("image.jpg")))
            files.append(*part);
    RequestManager* manager = RequestManager::initWithTestUrl();
    useJsonReplyReader(manager);
    manager->POST(path, parameters, files, [block](const QVariant& reply, const HttpError& error) {
        if (error) {
            if (block) block(QVariant(), error);
            return;
        }
        Log::write(Log::http(), Log::describe(reply));
        if (block) block(reply, HttpError());
    });
}

} // namespace

// --- the generic requests ---

QPointer<RequestManager> UserAPI::getOrPost(int flag, const QString& location,
                                            const std::optional<QVariantMap>& dic, Block block) {
    RequestManager* manager = RequestManager::initWithTestUrl();
    QPointer<RequestManager> handle(manager);
    QVariant parameters;
    if (dic) {
        QVariantMap copy = *dic;
        if (isDeviceIdPath(location)) copy.insert(kImei, UUIDUserId());
        parameters = copy;
    }
    useJsonReplyReader(manager);
    manager->setTimeoutInterval(kRequestTimeout);
    manager->setSendsEveryRequestOnce(actingGetPaths().contains(location));
    NetworkActivityIndicator::setVisible(true);
    sendGetOrPost(manager, flag, location, parameters, std::move(block));
    return handle;
}

void UserAPI::getOrPostOpenRedAD(int flag, const QString& location, const std::optional<QVariantMap>& dic,
                                 Block block) {
    RequestManager* manager = RequestManager::initWithOpenRedADTestUrl();
    useJsonReplyReader(manager);
    NetworkActivityIndicator::setVisible(true);
    sendGetOrPost(manager, flag, location, dic ? QVariant(*dic) : QVariant(), std::move(block));
}

QString UserAPI::processErrorMessage(const HttpError& error) {
    return QString::number(error.code()) == QLatin1String("-1001") ? kTimedOutText : kFailedText;
}

QString UserAPI::UUIDUserId() {
    const QString stored = UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UserImei);
    return stored.isEmpty() ? kNoDeviceId : stored;
}

bool UserAPI::isDeviceIdPath(const QString& path) {
    return deviceIdPaths().contains(path);
}

// --- the operations ---
//
// Every named operation below is one row of this table, sent by one sender: send() for a GET or
// a form POST through getOrPost() (so the device id, the time-out and the once-only rule of its
// path apply as to any request there), sendUpload() for the three uploads. All of them go to the
// base server below "/ci". A row names the fields in the order the operation's front passes
// their values; a missing value leaves out its field alone (fields()).

namespace {

enum class Op {
    // account
    Register,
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
};

enum class Send { Get, Post, Upload };

struct Operation {
    Send send;
    QString path;
    QStringList fields;
    double jpegQuality = 0; // an upload's pictures
};

const Operation& operation(Op op) {
    using S = Send;
    static const std::map<Op, Operation> table = {
        // account
        {Op::Register,
         {S::Post, "user/register", {"username", "phone", "password", "code", "imei", "sex", "session_id"}}},
        {Op::RegisterWithPassword,
         {S::Post, "user/register", {"phone", "password", "code", "imei", "sex", "session_id"}}},
        {Op::Login, {S::Post, "user/login", {"account", "password", "imei"}}},
        {Op::SendSmsCode, {S::Get, "user/verify", {"phone", "uid"}}},
        {Op::SendChangePhoneSmsCode, {S::Post, "user/update/phone/code", {"phone", "uid"}}},
        {Op::ChangePhone,
         {S::Post, "user/phone/update", {"oldPhone", "newPhone", "code", "password", "sessionId"}}},
        {Op::CheckPassword, {S::Post, "user/check/pwd", {"uid", "password"}}},
        {Op::ChangePassword, {S::Post, "user/update/pwd", {"oldPwd", "uid", "newPwd"}}},
        {Op::ForgotPassword, {S::Post, "user/fgt/pwd", {"phone", "code", "password", "sessionId"}}},
        {Op::ChangeNickName, {S::Post, "user/alias/update", {"alias", "uid", "password"}}},
        {Op::CheckUserName, {S::Get, "user/check/username", {"username"}}},
        {Op::ChangeUserInfo, {S::Post, "user/edit/base", {"id", "alias", "sex", "birth"}}},
        {Op::UploadHeadImage, {S::Upload, "user/head/update", {"uid", "password"}, 0.5}},
        {Op::DownloadImage, {S::Get, "user/img/dl", {"fileName", "type"}}},
        {Op::ImageUrl, {S::Get, "img/url", {"fileName"}}},
        // villages, houses and binding
        {Op::VillagesNearby, {S::Get, "village/nearby", {"lng", "lat", "radius"}}},
        {Op::SearchVillage, {S::Get, "village/search", {"des"}}},
        {Op::VillageStructure, {S::Get, "village/struct", {"vid", "cid"}}},
        {Op::VillagePart, {S::Get, "village/struct/load", {"pid", "type"}}},
        {Op::AccountBindInfo, {S::Get, "owner/bind/info", {"uid", "vid"}}},
        {Op::BindingCode, {S::Get, "verify/code", {"userId", "houseId"}}},
        {Op::BindVerifyCode, {S::Get, "user/bind/verify", {"uid", "hid", "type", "phone"}}},
        {Op::Bind, {S::Post, "user/bind", {"uid", "hid", "code", "sessionId"}}},
        {Op::Unbind, {S::Get, "user/unbind", {"uid", "unid", "code", "type", "sessionId"}}},
        {Op::CreateInviteCode, {S::Get, "invite/code", {"uid", "hid"}}},
        {Op::BindWithInviteCode, {S::Post, "invite/bind", {"uid", "code", "password"}}},
        {Op::Binds, {S::Get, "user/req/binds", {"uid"}}},
        {Op::BindsOfStoredUser, {S::Get, "user/req/binds", {"uid", "version"}}},
        // property services, messages and feedback
        {Op::Messages, {S::Get, "user/msg/load", {"uid", "type", "pageNo", "pageSize", "vid"}}},
        {Op::UnreadMessages, {S::Get, "msg/check/news", {"uid", "vid"}}},
        {Op::Votes,
         {S::Get,
          "user/votes/load",
          {"uid", "pageNo", "pageSize", "vid", "title", "status", "start", "end"}}},
        {Op::SubmitVote, {S::Post, "user/vote/sub", {"uid", "vid", "vote", "res"}}},
        {Op::Repairs, {S::Get, "user/ser/load", {"uid", "pageNo", "pageSize", "vid", "status", "cnt", "sm"}}},
        {Op::SubmitRepair, {S::Upload, "user/ser/sub", {"uid", "hid", "cnt", "type", "call", "mobile"}, 0.3}},
        {Op::SubmitComplaint, {S::Upload, "advice/add", {"uid", "vid", "type", "msg"}, 0.3}},
        {Op::Feedback, {S::Get, "other/feedback", {"uId", "content", "contact"}}},
        {Op::FeedbackList, {S::Post, "feedback/list", {"uid"}}},
        {Op::FeedbackDetail, {S::Post, "feedback/detail", {"id"}}},
        {Op::DeleteFeedback, {S::Post, "feedback/delete", {"id"}}},
        {Op::NewestNotice, {S::Get, "notice/newest", {}}},
        {Op::IndexAdverts, {S::Get, "load/ad/app", {"vid"}}},
        {Op::Edition, {S::Get, "islast", {"ver", "type"}}},
        // doors
        {Op::VillageDevices, {S::Get, "user/village/devs", {"uid", "vid", "special"}}},
        {Op::OpenDoor, {S::Get, "user/opendoor/sub", {"uid", "vid", "did"}}},
    };
    return table.at(op);
}

// The field dictionary of an operation: its fields with the values given in the row's order; a
// field whose value is missing (an invalid QVariant) is left out, and only that field.
QVariantMap fields(const Operation& operation, std::initializer_list<QVariant> values) {
    Q_ASSERT(qsizetype(values.size()) == operation.fields.size());
    QVariantMap map;
    auto value = values.begin();
    for (auto field = operation.fields.cbegin(); field != operation.fields.cend() && value != values.end();
         ++field, ++value)
        if (value->isValid()) map.insert(*field, *value);
    return map;
}

// The one sender of the GET and POST operations.
QPointer<RequestManager> send(Op op, std::initializer_list<QVariant> values, UserAPI::Block block) {
    const Operation& row = operation(op);
    Q_ASSERT(row.send != Send::Upload);
    return UserAPI::getOrPost(row.send == Send::Get ? kGet : kPost, row.path, fields(row, values),
                              std::move(block));
}

// The sender of the uploads.
void sendUpload(Op op, std::initializer_list<QVariant> values, const QList<QImage>& images,
                UserAPI::Block block) {
    const Operation& row = operation(op);
    Q_ASSERT(row.send == Send::Upload);
    upload(row.path, fields(row, values), images, row.jpegQuality, std::move(block));
}

// A login: on success the cookies of the shared store go to the log before the callback.
QPointer<RequestManager> login(std::initializer_list<QVariant> values, UserAPI::Block block) {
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
    return send(Op::Register, {userName, phoneNum, pwd, verifyCode, uuid, sex, sessionId}, std::move(block));
}

QPointer<RequestManager> UserAPI::registerUserWithPwd(const QVariant& pwd, const QVariant& phoneNum,
                                                      const QVariant& verifyCode, const QVariant& sessionId,
                                                      const QVariant& sex, const QVariant& uuid,
                                                      Block block) {
    return send(Op::RegisterWithPassword, {phoneNum, pwd, verifyCode, uuid, sex, sessionId},
                std::move(block));
}

QPointer<RequestManager> UserAPI::loginNewWithPhone(const QVariant& phone, const QVariant& pwd,
                                                    const QVariant& uuid, Block block) {
    return login({phone, pwd, uuid}, std::move(block));
}

QPointer<RequestManager> UserAPI::loginNewWithUserName(const QVariant& userName, const QVariant& pwd,
                                                       const QVariant& uuid, Block block) {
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
    return send(Op::ChangePhone, {oldPhone, newPhoneNum, verifyCode, pwd, sessionId}, std::move(block));
}

QPointer<RequestManager> UserAPI::checkNowPasswordWithUserId(const QVariant& userId, const QVariant& password,
                                                             Block block) {
    return send(Op::CheckPassword, {userId, password}, std::move(block));
}

QPointer<RequestManager> UserAPI::userChangePwdWithOld(const QVariant& oldPwd, const QVariant& newPwd,
                                                       Block block) {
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
    return send(Op::ChangeUserInfo, {userId, alias, sex, birth}, std::move(block));
}

void UserAPI::changeUserHeadIconWithUserId(const QVariant& userId, const QVariant& password,
                                           const QImage& image, Block block) {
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
    return send(Op::BindingCode, {percentDecoded(userId), percentDecoded(houseId)}, std::move(block));
}

QPointer<RequestManager> UserAPI::getVerifyCodeWithUserId(const QVariant& userId, const QVariant& houseId,
                                                          const QVariant& phoneNum, const QVariant& type,
                                                          Block block) {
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
    return send(Op::Unbind, {userId, unid, verifyCode, type, sessionId}, std::move(block));
}

QPointer<RequestManager> UserAPI::createInviteCodeWithHouserId(const QVariant& houseId,
                                                               const QVariant& userId, Block block) {
    return send(Op::CreateInviteCode, {userId, houseId}, std::move(block));
}

QPointer<RequestManager> UserAPI::bindVillageWithInviteCode(const QVariant& code, const QVariant& userId,
                                                            const QVariant& password, Block block) {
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
    return send(Op::Repairs, {userId, pageNo, pageSize, villageId, status, repairContent, repairer},
                std::move(block));
}

void UserAPI::repairSubmitWithUserId(const QVariant& userId, const QVariant& houseId,
                                     const QVariant& repairContent, const QVariant& type,
                                     const QVariant& call, const QVariant& mobile, const QList<QImage>& image,
                                     Block block) {
    sendUpload(Op::SubmitRepair, {userId, houseId, repairContent, type, call, mobile}, image,
               std::move(block));
}

void UserAPI::submitCompaintOrAdviceWithUserId(const QVariant& userId, const QVariant& villageId,
                                               const QVariant& type, const QVariant& message,
                                               const QList<QImage>& imageArry, Block block) {
    sendUpload(Op::SubmitComplaint, {userId, villageId, type, message}, imageArry, std::move(block));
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
    return send(Op::NewestNotice, {}, std::move(block));
}

QPointer<RequestManager> UserAPI::loadIndexADWithVillageId(const QVariant& villageId, Block block) {
    return send(Op::IndexAdverts, {villageId}, std::move(block));
}

QPointer<RequestManager> UserAPI::getEditionMsg(const QVariant& version, Block block) {
    return send(Op::Edition, {version, QStringLiteral("iosedition")}, std::move(block));
}

// --- doors ---

QPointer<RequestManager> UserAPI::getVillageDeviceWithUserId(const QVariant& userId,
                                                             const QVariant& villageId, Block block) {
    return send(Op::VillageDevices, {userId, villageId, QStringLiteral("1")}, std::move(block));
}

QPointer<RequestManager> UserAPI::openDoorWithUserId(const QVariant& userId, const QVariant& villageId,
                                                     const QVariant& deviceId, Block block) {
    return send(Op::OpenDoor, {userId, villageId, deviceId}, std::move(block));
}

// --- helpers ---

QString UserAPI::getUserId() {
    return UserInfoHelper::share()->getUserId();
}

void UserAPI::addCookie() {
    HttpCookieStorage* storage = HttpCookieStorage::sharedHTTPCookieStorage();
    const QString token = UserInfoHelper::share()->getToken();
    if (token.isEmpty()) {
        storage->deleteCookieNamed(ServerPaths::MallTokenCookie);
        return;
    }
    storage->deleteAllCookies();
    QNetworkCookie cookie(ServerPaths::MallTokenCookie.toUtf8(), token.toUtf8());
    cookie.setDomain(ServerAddress::mallApiHost());
    cookie.setPath(QStringLiteral("/"));
    storage->setCookie(cookie);
}

void UserAPI::setNoSeeNum() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    qlonglong total = 0;
    for (const QString& key : unreadCounterKeys())
        total = Numbers::saturatedAdd(total, defaults->integerForKey(key));
    defaults->setObject(QString::number(total), UserDefaultsKeys::UnReadMsgNum);
    defaults->synchronize();
}

void UserAPI::cleanNotificationBadgeWithType(const QString& type) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setInteger(0, type);
    defaults->synchronize();
}

QString UserAPI::getHeadImageUrl() {
    return ServerAddress::baseServer() + QStringLiteral("/user/img/dl?path=");
}

int UserAPI::weekdayStringFromDate(const QDateTime& date) {
    const int isoDay = date.toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Shanghai"))).date().dayOfWeek();
    return isoDay % 7 + 1; // Monday 1 .. Sunday 7  ->  Sunday 1 .. Saturday 7
}

void UserAPI::deleteComplaintWithId(const QVariant& complaintId, Block block) {
    Q_UNUSED(complaintId)
    Q_UNUSED(block)
}
