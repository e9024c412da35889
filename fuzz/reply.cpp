// A reply body as a server sends it, through the reply reader (HttpClient::decodeBody), the
// envelope (ReplyEnvelope) and the callers that keep what a reply carries: the user record and the
// chosen village (UserInfoHelper), the estate office's phones and the alarms (PVDoorShortKeyAPI),
// the unread counters and their total (UserAPI::setNoSeeNum); and the mall servers' reply rule
// (LSDefaultHTTPHelper). Whatever the body, nothing crashes,
// the defaults file stays readable with the keys set before (the device id survives), a code out
// of int's range is no success, and a total of counters is never negative.
#include "FuzzSupport.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "shell/LSDefaultHTTPHelper.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QJsonDocument>

namespace {
const QString kDeviceId = QStringLiteral("0f1e2d3c-fuzz");

QByteArray json(const QVariant& value) {
    return QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact);
}

const QStringList kCounters = {UserDefaultsKeys::UnReadGongGaoMsgNum, UserDefaultsKeys::UnReadMallMsgNum,
                               UserDefaultsKeys::UnReadSystemMsgNum,  UserDefaultsKeys::UnReadDeviceMsgNum,
                               UserDefaultsKeys::UnReadYiJianMsgNum,  UserDefaultsKeys::UnReadTouSuMsgNum,
                               UserDefaultsKeys::UnReadBaoXiuMsgNum,  UserDefaultsKeys::UnReadTaVimoMsgNum};
} // namespace

NW_FUZZ_SEEDS {
    const QVariantMap login{
        {QStringLiteral("code"), 200},
        {QStringLiteral("result"),
         QVariantMap{
             {QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), 88},
                                                  {QStringLiteral("username"), QStringLiteral("demo")},
                                                  {QStringLiteral("phone"), QStringLiteral("13800000001")},
                                                  {QStringLiteral("token"), QVariant::fromValue(nullptr)}}},
             {QStringLiteral("bind"),
              QVariantList{QVariantMap{{QStringLiteral("hid"), 301},
                                       {QStringLiteral("vid"), QStringLiteral("12")},
                                       {QStringLiteral("des"), QStringLiteral("栖木花园一期")}}}}}}};
    const QVariantMap phones{
        {QStringLiteral("code"), QStringLiteral("200")},
        {QStringLiteral("result"),
         QVariantList{
             QVariantMap{{QStringLiteral("vid"), 12}, {QStringLiteral("phone"), QStringLiteral("0571-1")}}}}};
    const QVariantMap counters{
        {QStringLiteral("code"), 200.0},
        {QStringLiteral("result"),
         QVariantMap{{QStringLiteral("notice"), 3}, {QStringLiteral("mall"), 9007199254740993LL}}}};
    const QVariantMap message{{QStringLiteral("code"), 300},
                              {QStringLiteral("msg"), QStringLiteral("<b>请先登录</b>")}};
    const QVariantMap cloud{{QStringLiteral("ret"), 0}};
    return {json(login), json(phones), json(counters), json(message), json(cloud), "\"a bare text\"", "200"};
}

namespace {
// The app keeps what the reply carries, from a first launch with the device id kept.
void keep(const QVariant& reply) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(kDeviceId, UserDefaultsKeys::UserImei);
    FUZZ_CHECK(defaults->synchronize());

    const int code = ReplyEnvelope::code(reply);
    const QVariantMap envelope = reply.toMap();
    const QVariant rawCode = envelope.value(ReplyEnvelope::Code);
    // A code is success only when the reply says 200, not when a bigger number wraps to it.
    if (code == ReplyEnvelope::Success) FUZZ_CHECK(rawCode.toDouble() == 200.0);
    Foundation::describe(reply);
    const LSDefaultHTTPHelper mall;
    mall.isStatusCode(reply);
    mall.isStatusCodeAndData(reply);

    const QVariant result = envelope.value(ReplyEnvelope::Result);
    UserInfoHelper* user = UserInfoHelper::share();
    if (result.typeId() == QMetaType::QVariantMap) {
        const QVariantMap record = result.toMap();
        user->saveUserInfoWith(record);
        user->saveSelectVillageDic(record);
        user->changeUserInfoWithObject(record.value(QStringLiteral("phone")), QStringLiteral("phone"));
        user->getUserId();
        user->getUserName();
        user->getPhoneNum();
        user->getToken();
        user->getLatitude();
        user->getSelectVillageId();
        // The counters, as the message pages keep them from a reply.
        qsizetype i = 0;
        for (auto it = record.cbegin(); it != record.cend() && i < kCounters.size(); ++it, ++i)
            defaults->setObject(it.value(), kCounters.at(i));
        UserAPI::setNoSeeNum();
        bool allNatural = true;
        for (const QString& key : kCounters)
            allNatural = allNatural && defaults->integerForKey(key) >= 0;
        if (allNatural) FUZZ_CHECK(defaults->integerForKey(UserDefaultsKeys::UnReadMsgNum) >= 0);
    } else if (result.typeId() == QMetaType::QVariantList) {
        const QVariantList rows = result.toList();
        user->changeUserInfoOrBindInfoWith(rows, QStringLiteral("bind"));
        user->getBindInfo();
        PVDoorShortKeyAPI* doors = PVDoorShortKeyAPI::share();
        doors->saveManageCenterData(rows);
        doors->saveAllAlarmData(rows);
        doors->getAllAlarmData(envelope.value(QStringLiteral("page")),
                               envelope.value(QStringLiteral("size")));
        for (const QVariant& row : rows)
            doors->getManageCenterData(row.toMap().value(QStringLiteral("vid")));
    }
    FUZZ_CHECK(defaults->synchronize());

    // The next launch finds the defaults file readable, with the device id.
    Fuzz::relaunch();
    FUZZ_CHECK(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UserImei) == kDeviceId);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A body that is no reply reaches nothing the app keeps.
    QVariant reply;
    if (!HttpClient::decodeBody(Fuzz::bytes(data, size), true, &reply)) return 0;
    static const bool started = (Fuzz::freshState(), true);
    Q_UNUSED(started);
    keep(reply);
    // What the reply filled (the defaults, the user record, the store) is put back within the
    // input: the next one starts from a first launch again.
    Fuzz::freshState();
    return 0;
}
