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
#include "platform/services/RemoteImageLoader.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QNetworkCookie>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimeZone>
#include <cmath>
#include <initializer_list>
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

using Field = std::pair<QString, QVariant>;

// The field dictionary of an operation: a field whose value is missing (an invalid QVariant) is
// left out, and only that field.
QVariantMap fields(std::initializer_list<Field> list) {
    QVariantMap map;
    for (const Field& field : list)
        if (field.second.isValid()) map.insert(field.first, field.second);
    return map;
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
        Log::write(Log::describe(reply));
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
        Log::write(Log::describe(reply));
        if (block) block(reply, HttpError());
    });
}

// A login: on success the cookies of the shared store go to the log before the callback.
QPointer<RequestManager> login(const QVariantMap& parameters, UserAPI::Block block) {
    return UserAPI::getOrPost(kPost, QStringLiteral("user/login"), parameters,
                              [block](const QVariant& reply, const HttpError& error) {
                                  if (!error) {
                                      for (const QNetworkCookie& cookie :
                                           HttpCookieStorage::sharedHTTPCookieStorage()->cookies())
                                          Log::write(Log::cookie(cookie));
                                  }
                                  if (block) block(reply, error);
                              });
}

// A cache name as one file name: "/" (and "%", to keep the mapping one-to-one) are escaped, so a
// server path such as "head/2017/a.jpg" or "../x" stays one file inside the folder.
QString cacheFileName(const QString& name) {
    QString escaped = name;
    escaped.replace(u'%', QStringLiteral("%25"));
    escaped.replace(u'/', QStringLiteral("%2F"));
    escaped.replace(u'\\', QStringLiteral("%5C"));
    return escaped + QStringLiteral(".png");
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

// --- account ---

QPointer<RequestManager> UserAPI::registerUserWith(const QVariant& userName, const QVariant& pwd,
                                                   const QVariant& phoneNum, const QVariant& verifyCode,
                                                   const QVariant& sessionId, const QVariant& sex,
                                                   const QVariant& uuid, Block block) {
    return getOrPost(kPost, QStringLiteral("user/register"),
                     fields({{QStringLiteral("username"), userName},
                             {QStringLiteral("phone"), phoneNum},
                             {QStringLiteral("password"), pwd},
                             {QStringLiteral("code"), verifyCode},
                             {kImei, uuid},
                             {QStringLiteral("sex"), sex},
                             {QStringLiteral("session_id"), sessionId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::registerUserWithPwd(const QVariant& pwd, const QVariant& phoneNum,
                                                      const QVariant& verifyCode, const QVariant& sessionId,
                                                      const QVariant& sex, const QVariant& uuid,
                                                      Block block) {
    return getOrPost(kPost, QStringLiteral("user/register"),
                     fields({{QStringLiteral("phone"), phoneNum},
                             {QStringLiteral("password"), pwd},
                             {QStringLiteral("code"), verifyCode},
                             {kImei, uuid},
                             {QStringLiteral("sex"), sex},
                             {QStringLiteral("session_id"), sessionId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::loginNewWithPhone(const QVariant& phone, const QVariant& pwd,
                                                    const QVariant& uuid, Block block) {
    return login(
        fields({{QStringLiteral("account"), phone}, {QStringLiteral("password"), pwd}, {kImei, uuid}}),
        std::move(block));
}

QPointer<RequestManager> UserAPI::loginNewWithUserName(const QVariant& userName, const QVariant& pwd,
                                                       const QVariant& uuid, Block block) {
    return login(
        fields({{QStringLiteral("account"), userName}, {QStringLiteral("password"), pwd}, {kImei, uuid}}),
        std::move(block));
}

QPointer<RequestManager> UserAPI::sendMsgCodeWith(const QVariant& phone, const QVariant& userId,
                                                  Block block) {
    return getOrPost(kGet, QStringLiteral("user/verify"),
                     fields({{QStringLiteral("phone"), phone}, {QStringLiteral("uid"), userId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::sendChangePhoneMsgCodeWith(const QVariant& phone, const QVariant& userId,
                                                             Block block) {
    return getOrPost(kPost, QStringLiteral("user/update/phone/code"),
                     fields({{QStringLiteral("phone"), phone}, {QStringLiteral("uid"), userId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::changPhoneNumWith(const QVariant& oldPhone, const QVariant& newPhoneNum,
                                                    const QVariant& verifyCode, const QVariant& sessionId,
                                                    const QVariant& pwd, Block block) {
    return getOrPost(kPost, QStringLiteral("user/phone/update"),
                     fields({{QStringLiteral("oldPhone"), oldPhone},
                             {QStringLiteral("newPhone"), newPhoneNum},
                             {QStringLiteral("code"), verifyCode},
                             {QStringLiteral("password"), pwd},
                             {QStringLiteral("sessionId"), sessionId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::checkNowPasswordWithUserId(const QVariant& userId, const QVariant& password,
                                                             Block block) {
    return getOrPost(kPost, QStringLiteral("user/check/pwd"),
                     fields({{QStringLiteral("uid"), userId}, {QStringLiteral("password"), password}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::userChangePwdWithOld(const QVariant& oldPwd, const QVariant& newPwd,
                                                       Block block) {
    return getOrPost(kPost, QStringLiteral("user/update/pwd"),
                     fields({{QStringLiteral("oldPwd"), oldPwd},
                             {QStringLiteral("uid"), getUserId()},
                             {QStringLiteral("newPwd"), newPwd}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::forgetPwdUpdateWithPhoneNume(const QVariant& phone,
                                                               const QVariant& vertifyCode,
                                                               const QVariant& password,
                                                               const QVariant& sessionId, Block block) {
    return getOrPost(kPost, QStringLiteral("user/fgt/pwd"),
                     fields({{QStringLiteral("phone"), phone},
                             {QStringLiteral("code"), vertifyCode},
                             {QStringLiteral("password"), password},
                             {QStringLiteral("sessionId"), sessionId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::changeNickName(const QVariant& alias, const QVariant& userId,
                                                 const QVariant& password, Block block) {
    return getOrPost(kPost, QStringLiteral("user/alias/update"),
                     fields({{QStringLiteral("alias"), alias},
                             {QStringLiteral("uid"), userId},
                             {QStringLiteral("password"), password}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::checkUserNameWith(const QVariant& userName, Block block) {
    return getOrPost(kGet, QStringLiteral("user/check/username"),
                     fields({{QStringLiteral("username"), userName}}), std::move(block));
}

QPointer<RequestManager> UserAPI::changeUserInfoWithUserId(const QVariant& userId, const QVariant& alias,
                                                           int sex, const QVariant& birth, Block block) {
    return getOrPost(kPost, QStringLiteral("user/edit/base"),
                     fields({{QStringLiteral("id"), userId},
                             {QStringLiteral("alias"), alias},
                             {QStringLiteral("sex"), sex},
                             {QStringLiteral("birth"), birth}}),
                     std::move(block));
}

void UserAPI::changeUserHeadIconWithUserId(const QVariant& userId, const QVariant& password,
                                           const QImage& image, Block block) {
    upload(QStringLiteral("user/head/update"),
           fields({{QStringLiteral("uid"), userId}, {QStringLiteral("password"), password}}), {image}, 0.5,
           std::move(block));
}

QPointer<RequestManager> UserAPI::downLoadImageWithFileName(const QVariant& fileName, const QVariant& type,
                                                            Block block) {
    return getOrPost(kGet, QStringLiteral("user/img/dl"),
                     fields({{QStringLiteral("fileName"), fileName}, {QStringLiteral("type"), type}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getImageUrlFromAliWithFileName(const QVariant& fileName, Block block) {
    return getOrPost(kGet, QStringLiteral("img/url"), fields({{QStringLiteral("fileName"), fileName}}),
                     std::move(block));
}

// --- villages, houses and binding ---

QPointer<RequestManager> UserAPI::getVillageInformationWithLongitude(const QVariant& longitude,
                                                                     const QVariant& latitude,
                                                                     const QVariant& radius, Block block) {
    return getOrPost(kGet, QStringLiteral("village/nearby"),
                     fields({{QStringLiteral("lng"), longitude},
                             {QStringLiteral("lat"), latitude},
                             {QStringLiteral("radius"), radius}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::searchPlotWithName(const QVariant& name, Block block) {
    return getOrPost(kGet, QStringLiteral("village/search"),
                     fields({{QStringLiteral("des"), percentDecoded(name)}}), std::move(block));
}

QPointer<RequestManager> UserAPI::getVillageStructInformationWithVillageId(const QVariant& villageId,
                                                                           const QVariant& currentId,
                                                                           Block block) {
    return getOrPost(kGet, QStringLiteral("village/struct"),
                     fields({{QStringLiteral("vid"), villageId}, {QStringLiteral("cid"), currentId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getPlotMessageWithId(const QVariant& pid, const QVariant& type,
                                                       Block block) {
    return getOrPost(kGet, QStringLiteral("village/struct/load"),
                     fields({{QStringLiteral("pid"), pid}, {QStringLiteral("type"), type}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getAccountBindInfomationWithUserId(const QVariant& userId,
                                                                     const QVariant& villageId, Block block) {
    return getOrPost(kGet, QStringLiteral("owner/bind/info"),
                     fields({{QStringLiteral("uid"), userId}, {QStringLiteral("vid"), villageId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::subAccountBindingGetCodeWithId(const QVariant& userId,
                                                                 const QVariant& houseId, Block block) {
    return getOrPost(kGet, QStringLiteral("verify/code"),
                     fields({{QStringLiteral("userId"), percentDecoded(userId)},
                             {QStringLiteral("houseId"), percentDecoded(houseId)}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getVerifyCodeWithUserId(const QVariant& userId, const QVariant& houseId,
                                                          const QVariant& phoneNum, const QVariant& type,
                                                          Block block) {
    return getOrPost(kGet, QStringLiteral("user/bind/verify"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("hid"), houseId},
                             {QStringLiteral("type"), type},
                             {QStringLiteral("phone"), phoneNum}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::subAccountBindingWithId(const QVariant& userId, const QVariant& houseId,
                                                          const QVariant& verifyCode,
                                                          const QVariant& sessionId, Block block) {
    return getOrPost(kPost, QStringLiteral("user/bind"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("hid"), houseId},
                             {QStringLiteral("code"), verifyCode},
                             {QStringLiteral("sessionId"), sessionId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::subAccountUnBindingWintUnid(const QVariant& unid, const QVariant& userId,
                                                              const QVariant& verifyCode,
                                                              const QVariant& type, const QVariant& sessionId,
                                                              Block block) {
    return getOrPost(kGet, QStringLiteral("user/unbind"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("unid"), unid},
                             {QStringLiteral("code"), verifyCode},
                             {QStringLiteral("type"), type},
                             {QStringLiteral("sessionId"), sessionId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::createInviteCodeWithHouserId(const QVariant& houseId,
                                                               const QVariant& userId, Block block) {
    return getOrPost(kGet, QStringLiteral("invite/code"),
                     fields({{QStringLiteral("uid"), userId}, {QStringLiteral("hid"), houseId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::bindVillageWithInviteCode(const QVariant& code, const QVariant& userId,
                                                            const QVariant& password, Block block) {
    return getOrPost(kPost, QStringLiteral("invite/bind"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("password"), password}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getBindsWithUserId(const QVariant& userId, Block block) {
    return getOrPost(kGet, QStringLiteral("user/req/binds"), fields({{QStringLiteral("uid"), userId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getUserBindingMessageWithUserId(const QVariant& userId,
                                                                  const QVariant& versionCode, Block block) {
    Q_UNUSED(userId) // the stored user id is sent
    return getOrPost(kGet, QStringLiteral("user/req/binds"),
                     fields({{QStringLiteral("uid"), getUserId()}, {QStringLiteral("version"), versionCode}}),
                     std::move(block));
}

// --- property services, messages and feedback ---

QPointer<RequestManager> UserAPI::loadUserMessageWithUserId(const QVariant& userId, const QVariant& type,
                                                            const QVariant& pageNo, const QVariant& pageSize,
                                                            const QVariant& villageId, Block block) {
    return getOrPost(kGet, QStringLiteral("user/msg/load"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("type"), type},
                             {QStringLiteral("pageNo"), pageNo},
                             {QStringLiteral("pageSize"), pageSize},
                             {QStringLiteral("vid"), villageId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getUserUnReadMesageWithUserId(const QVariant& userId,
                                                                const QVariant& villageId, Block block) {
    return getOrPost(kGet, QStringLiteral("msg/check/news"),
                     fields({{QStringLiteral("uid"), userId}, {QStringLiteral("vid"), villageId}}),
                     std::move(block));
}

QPointer<RequestManager>
UserAPI::getHistoryAdvicesWithUserId(const QVariant& userId, const QVariant& villageId,
                                     const QVariant& password, const QVariant& status,
                                     const QVariant& starTime, const QVariant& endTime,
                                     const QVariant& pageNo, const QVariant& pageSize, Block block) {
    return getOrPost(kGet, QStringLiteral("user/votes/load"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("pageNo"), pageNo},
                             {QStringLiteral("pageSize"), pageSize},
                             {QStringLiteral("vid"), villageId},
                             {QStringLiteral("title"), password},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("start"), starTime},
                             {QStringLiteral("end"), endTime}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::adviceSubmitWithUserId(const QVariant& userId, const QVariant& villageId,
                                                         const QVariant& vote, const QVariant& result,
                                                         Block block) {
    return getOrPost(kPost, QStringLiteral("user/vote/sub"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("vid"), villageId},
                             {QStringLiteral("vote"), vote},
                             {QStringLiteral("res"), result}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getRepairListWithUserId(const QVariant& userId, const QVariant& villageId,
                                                          const QVariant& status,
                                                          const QVariant& repairContent,
                                                          const QVariant& repairer, const QVariant& pageNo,
                                                          const QVariant& pageSize, Block block) {
    return getOrPost(kGet, QStringLiteral("user/ser/load"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("pageNo"), pageNo},
                             {QStringLiteral("pageSize"), pageSize},
                             {QStringLiteral("vid"), villageId},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("cnt"), repairContent},
                             {QStringLiteral("sm"), repairer}}),
                     std::move(block));
}

void UserAPI::repairSubmitWithUserId(const QVariant& userId, const QVariant& houseId,
                                     const QVariant& repairContent, const QVariant& type,
                                     const QVariant& call, const QVariant& mobile, const QList<QImage>& image,
                                     Block block) {
    upload(QStringLiteral("user/ser/sub"),
           fields({{QStringLiteral("uid"), userId},
                   {QStringLiteral("hid"), houseId},
                   {QStringLiteral("cnt"), repairContent},
                   {QStringLiteral("type"), type},
                   {QStringLiteral("call"), call},
                   {QStringLiteral("mobile"), mobile}}),
           image, 0.3, std::move(block));
}

void UserAPI::submitCompaintOrAdviceWithUserId(const QVariant& userId, const QVariant& villageId,
                                               const QVariant& type, const QVariant& message,
                                               const QList<QImage>& imageArry, Block block) {
    upload(QStringLiteral("advice/add"),
           fields({{QStringLiteral("uid"), userId},
                   {QStringLiteral("vid"), villageId},
                   {QStringLiteral("type"), type},
                   {QStringLiteral("msg"), message}}),
           imageArry, 0.3, std::move(block));
}

QPointer<RequestManager> UserAPI::feedbackWithUserId(const QVariant& userId, const QVariant& content,
                                                     const QVariant& contact, Block block) {
    return getOrPost(kGet, QStringLiteral("other/feedback"),
                     fields({{QStringLiteral("uId"), userId},
                             {QStringLiteral("content"), content},
                             {QStringLiteral("contact"), contact}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getFeedbackListWithUserId(const QVariant& userId, Block block) {
    return getOrPost(kPost, QStringLiteral("feedback/list"), fields({{QStringLiteral("uid"), userId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getFeedbackDetialWithId(const QVariant& feedbackId, Block block) {
    return getOrPost(kPost, QStringLiteral("feedback/detail"), fields({{QStringLiteral("id"), feedbackId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::deleteFeedbackWithId(const QVariant& feedbackId, Block block) {
    return getOrPost(kPost, QStringLiteral("feedback/delete"), fields({{QStringLiteral("id"), feedbackId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::loadNoticeNewsWithBlok(Block block) {
    return getOrPost(kGet, QStringLiteral("notice/newest"), QVariantMap(), std::move(block));
}

QPointer<RequestManager> UserAPI::loadIndexADWithVillageId(const QVariant& villageId, Block block) {
    return getOrPost(kGet, QStringLiteral("load/ad/app"), fields({{QStringLiteral("vid"), villageId}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::getEditionMsg(const QVariant& version, Block block) {
    return getOrPost(
        kGet, QStringLiteral("islast"),
        fields({{QStringLiteral("ver"), version}, {QStringLiteral("type"), QStringLiteral("iosedition")}}),
        std::move(block));
}

// --- doors ---

QPointer<RequestManager> UserAPI::getVillageDeviceWithUserId(const QVariant& userId,
                                                             const QVariant& villageId, Block block) {
    return getOrPost(kGet, QStringLiteral("user/village/devs"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("vid"), villageId},
                             {QStringLiteral("special"), QStringLiteral("1")}}),
                     std::move(block));
}

QPointer<RequestManager> UserAPI::openDoorWithUserId(const QVariant& userId, const QVariant& villageId,
                                                     const QVariant& deviceId, Block block) {
    return getOrPost(kGet, QStringLiteral("user/opendoor/sub"),
                     fields({{QStringLiteral("uid"), userId},
                             {QStringLiteral("vid"), villageId},
                             {QStringLiteral("did"), deviceId}}),
                     std::move(block));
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

QString UserAPI::imageCacheFolder() {
    return RemoteImageLoader::diskCacheFolder();
}

QString UserAPI::getCacheImagePathWithName(const QString& name) {
    return imageCacheFolder() + u'/' + cacheFileName(name);
}

void UserAPI::cacheImageIntoFileWithName(const QString& name, const QImage& image) {
    if (name.isEmpty()) return; // no picture has no file
    QDir().mkpath(imageCacheFolder());
    const QString path = getCacheImagePathWithName(name);
    Log::write(QStringLiteral("缓存图片地址:") + path);
    if (image.isNull()) return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        Log::write(QStringLiteral("the image could not be cached at ") + path);
}

QImage UserAPI::getImageFromCacheWithName(const QString& name) {
    if (name.isEmpty()) return {}; // no picture has no file
    const QString path = getCacheImagePathWithName(name);
    Log::write(QStringLiteral("导入获取") + path);
    return QImage(path);
}

QSizeF UserAPI::getHeight(const QString& text, qreal width, qreal fontSize) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(qMax(1, qRound(fontSize)));
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, text);
    return QSizeF(std::ceil(bounds.width()), std::ceil(bounds.height()));
}

int UserAPI::weekdayStringFromDate(const QDateTime& date) {
    const int isoDay = date.toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Shanghai"))).date().dayOfWeek();
    return isoDay % 7 + 1; // Monday 1 .. Sunday 7  ->  Sunday 1 .. Saturday 7
}

void UserAPI::deleteComplaintWithId(const QVariant& complaintId, Block block) {
    Q_UNUSED(complaintId)
    Q_UNUSED(block)
}
