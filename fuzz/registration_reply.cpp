// The registration reply ("user/register": "result", the new account's record) as the registration
// page takes it (PVRegPhoneVC::accountRecordOf, keepAccount, hasBoundHouse) and as the app reads
// the login back at the next launch (UserInfoHelper, user defaults). The whole input is the body.
// Whatever the body, nothing crashes, and:
// - a result that is no record logs nobody in;
// - a record keeps the reply's members as sent, with the password's hash as "pwd";
// - a registration the page tells as done is logged in at the next launch: the reply's user id,
//   user name and the password's hash read back, "isLogin" is set, the device id and the phone
//   are the ones of this registration, and the binding flow opens exactly when the kept record
//   has no bound house;
// - one it cannot keep leaves nothing behind: nobody is logged in.
// Each input starts from a first launch.
#include "ServerReply.h"
#include "account/PVRegPhoneVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

namespace {

const QString kPhone = QStringLiteral("13912345678");
const QString kDeviceId = QStringLiteral("0f3c9d1e5a7b2c4d6e8f0a1b3c5d7e9f");
const QString kPasswordHash = QStringLiteral("e99a18c428cb38d5f260853678922e03");

QVariantMap account(const QVariant& id, const QVariant& username, const QVariant& binds) {
    return {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), id},
                                                 {QStringLiteral("username"), username},
                                                 {QStringLiteral("phone"), QStringLiteral("13912345678")},
                                                 {QStringLiteral("token"), QStringLiteral("t-9")}}},
            {QStringLiteral("bind"), binds}};
}

// A record whose "user" sits `depth` records down.
QVariantMap nested(int depth) {
    QVariantMap record = account(91, QStringLiteral("a8123456789"), QVariantList{});
    for (int i = 0; i < depth; ++i)
        record = QVariantMap{{QStringLiteral("user"), record}};
    return record;
}

void checkNothingKept() {
    Fuzz::relaunch();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    FUZZ_CHECK(UserInfoHelper::share()->getUserInfoAndBindInfo().isEmpty());
    FUZZ_CHECK(!defaults->boolForKey(UserDefaultsKeys::IsLogin));
    FUZZ_CHECK(!defaults->objectForKey(UserDefaultsKeys::UserImei).isValid());
}

void checkKept(const QVariantMap& result, const QVariantMap& record) {
    const QVariantMap user = Values::map(result, "user");
    const bool houses = PVRegPhoneVC::hasBoundHouse(record);
    Fuzz::relaunch();
    UserInfoHelper* helper = UserInfoHelper::share();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    FUZZ_CHECK(helper->getUserId() == Values::textOrEmpty(user, "id"));
    FUZZ_CHECK(helper->getUserName() == Values::text(user, "username"));
    FUZZ_CHECK(helper->getPwd() == kPasswordHash);
    FUZZ_CHECK(defaults->boolForKey(UserDefaultsKeys::IsLogin));
    FUZZ_CHECK(defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
    FUZZ_CHECK(defaults->stringForKey(UserDefaultsKeys::UserImei) == kDeviceId);
    FUZZ_CHECK(defaults->stringForKey(UserDefaultsKeys::UserName) == kPhone);
    FUZZ_CHECK(houses == !helper->getBindInfo().isEmpty());
}

} // namespace

NW_FUZZ_SEEDS {
    return {Fuzz::successBody(account(91, QStringLiteral("a8123456789"), QVariantList{})),
            Fuzz::successBody(account(
                QStringLiteral("92"), QStringLiteral("a8123456790"),
                QVariantList{QVariantMap{{QStringLiteral("hid"), 501}, {QStringLiteral("vid"), 33}}})),
            Fuzz::successBody(account(9.0e15, 12345, QVariantList{QVariant::fromValue(nullptr)})),
            Fuzz::successBody(account(QVariant::fromValue(nullptr), QVariant(), QStringLiteral("none"))),
            Fuzz::successBody(QVariantMap{{QStringLiteral("user"), QStringLiteral("91")},
                                          {QStringLiteral("bind"), QVariantMap{{QStringLiteral("hid"), 1}}}}),
            Fuzz::successBody(nested(300)),
            Fuzz::successBody(QStringLiteral("ok")),
            Fuzz::successBody(QVariantList{account(91, QStringLiteral("a"), QVariantList{})})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QVariantMap> envelope = Fuzz::successReply(Fuzz::bytes(data, size));
    if (!envelope) return 0;
    Fuzz::freshState();
    const QVariant result = envelope->value(ReplyEnvelope::Result);
    const std::optional<QVariantMap> record = PVRegPhoneVC::accountRecordOf(*envelope, kPasswordHash);
    FUZZ_CHECK(record.has_value() == (result.typeId() == QMetaType::QVariantMap));
    if (!record) {
        checkNothingKept();
        return 0;
    }
    QVariantMap sent = result.toMap();
    sent.insert(QStringLiteral("pwd"), kPasswordHash);
    FUZZ_CHECK(*record == sent);
    if (PVRegPhoneVC::keepAccount(*record, kPhone, kDeviceId))
        checkKept(result.toMap(), *record);
    else
        checkNothingKept();
    return 0;
}
