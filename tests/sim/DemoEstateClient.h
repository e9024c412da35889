#pragma once

#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/UserDefaults.h"
#include "sim/estate/DemoEstateServer.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"

#include <QCryptographicHash>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

// The app's side of the demo estate in tests: the base server on loopback, reached through the
// app's own UserAPI, so that every request goes out as the app sends it.
namespace DemoEstateClient {

// The demo estate's accounts by phone (sim/demo-estate.json): the resident of 101室 and a guest
// without a house; every demo account's password; a number no demo account has.
inline const QString kDemoPhone = QStringLiteral("13800000001");
inline const QString kGuestPhone = QStringLiteral("13800000002");
inline const QString kDemoPassword = QStringLiteral("123456");
inline const QString kFreePhone = QStringLiteral("13912345678");
// The SMS code the demo estate sends every time.
inline const QString kDemoSmsCode = QStringLiteral("123456");

// What one operation's callback got.
struct Reply {
    bool answered = false;
    QVariantMap envelope;
    HttpError error;

    int code() const { return ReplyEnvelope::code(envelope); }
    QVariant result() const { return envelope.value(ReplyEnvelope::Result); }
    QVariantMap resultMap() const { return result().toMap(); }
    QVariantList resultList() const { return result().toList(); }
    QString msg() const { return envelope.value(ReplyEnvelope::Msg).toString(); }
};

// Runs one UserAPI operation and waits for its callback (at most 5 s; then `answered` is false).
inline Reply ask(const std::function<void(UserAPI::Block)>& operation) {
    auto reply = std::make_shared<Reply>();
    operation([reply](const QVariant& envelope, const HttpError& error) {
        reply->answered = true;
        reply->envelope = envelope.toMap();
        reply->error = error;
    });
    // A reply that does not come leaves `answered` false, which the test then sees.
    [[maybe_unused]] const bool answered = QTest::qWaitFor([reply] { return reply->answered; }, 5000);
    return *reply;
}

// The password as the app sends it: lower-case hex MD5.
inline QString md5(const QString& password) {
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Logs in by phone number (11 digits) or user name, as the login page does; on success stores the
// user record and the device id, so the next operations carry the user id and "imei".
inline Reply logIn(const QString& account, const QString& password,
                   const QString& imei = QStringLiteral("dev-1")) {
    const bool phone = account.size() == 11 && account.toLongLong() > 0;
    const Reply reply = ask([&](UserAPI::Block block) {
        if (phone)
            UserAPI::loginNewWithPhone(account, md5(password), imei, block);
        else
            UserAPI::loginNewWithUserName(account, md5(password), imei, block);
    });
    if (reply.code() == ReplyEnvelope::Success) {
        UserInfoHelper::share()->saveUserInfoWith(reply.resultMap());
        UserDefaults::standardUserDefaults()->setObject(imei, UserDefaultsKeys::UserImei);
    }
    return reply;
}

inline QString userId() {
    return UserInfoHelper::share()->getUserId();
}

// The "hid" of every record of a bind list.
inline QStringList houseIds(const QVariantList& records) {
    QStringList ids;
    for (const QVariant& record : records)
        ids.append(record.toMap().value(QStringLiteral("hid")).toString());
    return ids;
}

inline QStringList boundHouseIds() {
    return houseIds(ask([](UserAPI::Block block) {
                        UserAPI::getUserBindingMessageWithUserId(QVariant(), QVariant(), block);
                    }).resultList());
}

// Requests the binding code for a house and binds it with the demo code; the bind reply.
inline Reply bindWithCode(const QString& hid, const QString& phone, const QString& code) {
    const Reply sent = ask([&](UserAPI::Block block) {
        UserAPI::getVerifyCodeWithUserId(userId(), hid, phone, QStringLiteral("0"), block);
    });
    if (sent.code() != ReplyEnvelope::Success) return sent;
    const QString session = sent.resultMap().value(QStringLiteral("session_id")).toString();
    return ask(
        [&](UserAPI::Block block) { UserAPI::subAccountBindingWithId(userId(), hid, code, session, block); });
}

} // namespace DemoEstateClient
