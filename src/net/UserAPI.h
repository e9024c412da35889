#pragma once

#include "platform/net/HttpError.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class RequestManager;

// The base-server operations and a few helpers that pages of every service use.
//
// The named operations are the rows of one table in UserAPI.cpp (method, path, fields), each
// sent by one sender. Every operation sends its request through getOrPost() (the three uploads
// build their own) and calls back exactly once, on the main thread: (decoded reply, no error) or
// (invalid, error). The reply envelope {"code", "result" | "msg"} is the caller's to read
// (ReplyEnvelope). The operations that go through getOrPost() hand back its request at once, for
// the caller's busy indicator and its cancel (RequestIndicator); nothing here shows anything.
//
// Field arguments are QVariants so that "no value" can be told from an empty text: an invalid
// QVariant leaves that one field out of the request; a text (even an empty one) is sent.
class UserAPI final {
public:
    using Block = std::function<void(const QVariant& reply, const HttpError& error)>;

    static inline const QString kTimedOutText = QStringLiteral("网络连接超时，请稍后再试!");
    static inline const QString kFailedText = QStringLiteral("网络不给力，请稍后再试!");
    // The device id when none is stored.
    static inline const QString kNoDeviceId = QStringLiteral("0000000000");

    // --- the generic requests ---

    // A request to the base server below "/ci": flag 0 is a GET with the fields as query string,
    // any other flag a multipart POST with every field as a form part. On the paths whose row of
    // the operations' table (UserAPI.cpp) has the device-id rule "imei" is set to UUIDUserId(),
    // and a request of a path with the once-only rule goes out at most once. Time-out 15 s;
    // replies must be JSON (bare values allowed) of a JSON content type. Returns the request's
    // manager at once; it goes away after the callback. Its busy indicator's 取消 (RequestIndicator:
    // HttpTask::cancel on the manager's tasks()) ends the request with the cancellation error.
    static QPointer<RequestManager> getOrPost(int flag, const QString& location,
                                              const std::optional<QVariantMap>& dic, Block block);
    // The same for the advert and wallet server, without busy indicator, device id or time-out of
    // its own (60 s).
    static void getOrPostOpenRedAD(int flag, const QString& location, const std::optional<QVariantMap>& dic,
                                   Block block);
    // The text pages show for a failed request: kTimedOutText for a time-out (code -1001),
    // kFailedText for everything else.
    static QString processErrorMessage(const HttpError& error);
    // "userImei" of user defaults, or kNoDeviceId when it is missing or empty.
    static QString UUIDUserId();

    // --- account ---

    static QPointer<RequestManager> registerUserWith(const QVariant& userName, const QVariant& pwd,
                                                     const QVariant& phoneNum, const QVariant& verifyCode,
                                                     const QVariant& sessionId, const QVariant& sex,
                                                     const QVariant& uuid, Block block);
    static QPointer<RequestManager> registerUserWithPwd(const QVariant& pwd, const QVariant& phoneNum,
                                                        const QVariant& verifyCode, const QVariant& sessionId,
                                                        const QVariant& sex, const QVariant& uuid,
                                                        Block block);
    static QPointer<RequestManager> loginNewWithPhone(const QVariant& phone, const QVariant& pwd,
                                                      const QVariant& uuid, Block block);
    static QPointer<RequestManager> loginNewWithUserName(const QVariant& userName, const QVariant& pwd,
                                                         const QVariant& uuid, Block block);
    static QPointer<RequestManager> sendMsgCodeWith(const QVariant& phone, const QVariant& userId,
                                                    Block block);
    static QPointer<RequestManager> sendChangePhoneMsgCodeWith(const QVariant& phone, const QVariant& userId,
                                                               Block block);
    static QPointer<RequestManager> changPhoneNumWith(const QVariant& oldPhone, const QVariant& newPhoneNum,
                                                      const QVariant& verifyCode, const QVariant& sessionId,
                                                      const QVariant& pwd, Block block);
    static QPointer<RequestManager> checkNowPasswordWithUserId(const QVariant& userId,
                                                               const QVariant& password, Block block);
    // Sends the stored user id.
    static QPointer<RequestManager> userChangePwdWithOld(const QVariant& oldPwd, const QVariant& newPwd,
                                                         Block block);
    static QPointer<RequestManager> forgetPwdUpdateWithPhoneNume(const QVariant& phone,
                                                                 const QVariant& vertifyCode,
                                                                 const QVariant& password,
                                                                 const QVariant& sessionId, Block block);
    static QPointer<RequestManager> changeNickName(const QVariant& alias, const QVariant& userId,
                                                   const QVariant& password, Block block);
    static QPointer<RequestManager> checkUserNameWith(const QVariant& userName, Block block);
    static QPointer<RequestManager> changeUserInfoWithUserId(const QVariant& userId, const QVariant& alias,
                                                             int sex, const QVariant& birth, Block block);
    // Upload: the head image as JPEG (quality 0.5) in the file part "file" ("image.jpg").
    static void changeUserHeadIconWithUserId(const QVariant& userId, const QVariant& password,
                                             const QImage& image, Block block);
    static QPointer<RequestManager> downLoadImageWithFileName(const QVariant& fileName, const QVariant& type,
                                                              Block block);
    static QPointer<RequestManager> getImageUrlFromAliWithFileName(const QVariant& fileName, Block block);

    // --- villages, houses and binding ---

    static QPointer<RequestManager> getVillageInformationWithLongitude(const QVariant& longitude,
                                                                       const QVariant& latitude,
                                                                       const QVariant& radius, Block block);
    // Sends the name with its percent escapes decoded.
    static QPointer<RequestManager> searchPlotWithName(const QVariant& name, Block block);
    static QPointer<RequestManager> getVillageStructInformationWithVillageId(const QVariant& villageId,
                                                                             const QVariant& currentId,
                                                                             Block block);
    static QPointer<RequestManager> getPlotMessageWithId(const QVariant& pid, const QVariant& type,
                                                         Block block);
    static QPointer<RequestManager>
    getAccountBindInfomationWithUserId(const QVariant& userId, const QVariant& villageId, Block block);
    static QPointer<RequestManager> subAccountBindingGetCodeWithId(const QVariant& userId,
                                                                   const QVariant& houseId, Block block);
    static QPointer<RequestManager> getVerifyCodeWithUserId(const QVariant& userId, const QVariant& houseId,
                                                            const QVariant& phoneNum, const QVariant& type,
                                                            Block block);
    static QPointer<RequestManager> subAccountBindingWithId(const QVariant& userId, const QVariant& houseId,
                                                            const QVariant& verifyCode,
                                                            const QVariant& sessionId, Block block);
    static QPointer<RequestManager> subAccountUnBindingWintUnid(const QVariant& unid, const QVariant& userId,
                                                                const QVariant& verifyCode,
                                                                const QVariant& type,
                                                                const QVariant& sessionId, Block block);
    static QPointer<RequestManager> createInviteCodeWithHouserId(const QVariant& houseId,
                                                                 const QVariant& userId, Block block);
    static QPointer<RequestManager> bindVillageWithInviteCode(const QVariant& code, const QVariant& userId,
                                                              const QVariant& password, Block block);
    // The houses bound to that user ("user/req/binds" with "uid").
    static QPointer<RequestManager> getBindsWithUserId(const QVariant& userId, Block block);
    // Sends the stored user id; `userId` is not used.
    static QPointer<RequestManager> getUserBindingMessageWithUserId(const QVariant& userId,
                                                                    const QVariant& versionCode, Block block);

    // --- property services, messages and feedback ---

    static QPointer<RequestManager> loadUserMessageWithUserId(const QVariant& userId, const QVariant& type,
                                                              const QVariant& pageNo,
                                                              const QVariant& pageSize,
                                                              const QVariant& villageId, Block block);
    static QPointer<RequestManager> getUserUnReadMesageWithUserId(const QVariant& userId,
                                                                  const QVariant& villageId, Block block);
    static QPointer<RequestManager>
    getHistoryAdvicesWithUserId(const QVariant& userId, const QVariant& villageId, const QVariant& password,
                                const QVariant& status, const QVariant& starTime, const QVariant& endTime,
                                const QVariant& pageNo, const QVariant& pageSize, Block block);
    static QPointer<RequestManager> adviceSubmitWithUserId(const QVariant& userId, const QVariant& villageId,
                                                           const QVariant& vote, const QVariant& result,
                                                           Block block);
    static QPointer<RequestManager> getRepairListWithUserId(const QVariant& userId, const QVariant& villageId,
                                                            const QVariant& status,
                                                            const QVariant& repairContent,
                                                            const QVariant& repairer, const QVariant& pageNo,
                                                            const QVariant& pageSize, Block block);
    // Upload: every image as JPEG (quality 0.3) in a file part "file" ("image.jpg").
    static QPointer<RequestManager> repairSubmitWithUserId(const QVariant& userId, const QVariant& houseId,
                                                           const QVariant& repairContent,
                                                           const QVariant& type, const QVariant& call,
                                                           const QVariant& mobile, const QList<QImage>& image,
                                                           Block block);
    // Upload: every image as JPEG (quality 0.3) in a file part "file" ("image.jpg").
    static QPointer<RequestManager>
    submitCompaintOrAdviceWithUserId(const QVariant& userId, const QVariant& villageId, const QVariant& type,
                                     const QVariant& message, const QList<QImage>& imageArry, Block block);
    static QPointer<RequestManager> feedbackWithUserId(const QVariant& userId, const QVariant& content,
                                                       const QVariant& contact, Block block);
    static QPointer<RequestManager> getFeedbackListWithUserId(const QVariant& userId, Block block);
    static QPointer<RequestManager> getFeedbackDetialWithId(const QVariant& feedbackId, Block block);
    static QPointer<RequestManager> deleteFeedbackWithId(const QVariant& feedbackId, Block block);
    static QPointer<RequestManager> loadNoticeNewsWithBlok(Block block);
    static QPointer<RequestManager> loadIndexADWithVillageId(const QVariant& villageId, Block block);
    static QPointer<RequestManager> getEditionMsg(const QVariant& version, Block block);

    // --- doors ---

    static QPointer<RequestManager> getVillageDeviceWithUserId(const QVariant& userId,
                                                               const QVariant& villageId, Block block);
    static QPointer<RequestManager> openDoorWithUserId(const QVariant& userId, const QVariant& villageId,
                                                       const QVariant& deviceId, Block block);

    // --- helpers ---

    // The stored user id; "" when none.
    static QString getUserId();
    // The mall API server's token cookie: with a login token stored, the cookie store is emptied
    // and holds the cookie "Cookie" = token for the mall API host, path "/"; without one, any
    // "Cookie" cookie is removed, so no request carries a former user's token.
    static void addCookie();
    // "UnReadMsgNum" = the sum of the eight unread counters, as decimal text.
    static void setNoSeeNum();
    // Stores the integer 0 under the key.
    static void cleanNotificationBadgeWithType(const QString& type);
    // Base server + "/ci" + "/user/img/dl?path="; callers append the image path.
    static QString getHeadImageUrl();
    // 1 (Sunday) to 7 (Saturday), in the time zone "Asia/Shanghai".
    static int weekdayStringFromDate(const QDateTime& date);
    // Does nothing: sends no request and never calls back.
    static void deleteComplaintWithId(const QVariant& complaintId, Block block);
};
