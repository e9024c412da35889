/*
 * Keeps the stored cart count and tells the rest of the program when it changes. Local changes and
 * server answers end in write, which stores first and posts last. query drops an answer whose
 * account or village is no longer the chosen one, and resync runs it for the current user.
 */
#include "LSCartCount.h"

#include "net/AppHTTPClient.h"
#include "net/AskedFor.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/LSCartBadgeNumber.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

void LSCartCount::write(qlonglong count, bool setHolder) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QString::number(count), UserDefaultsKeys::ShoppingCartProductNum);
    defaults->synchronize();
    if (setHolder) LSCartBadgeNumber::shareBadge()->setCartNumber(QString::number(count));
    // Posted last, so an observer that calls stored() already finds the new count.
    NotificationCenter::defaultCenter()->post(NotificationNames::RefuBadge, count);
}

void LSCartCount::add(qlonglong delta) {
    // The sum saturates at the limits of the type instead of overflowing.
    write(Numbers::saturatedAdd(stored(), delta));
}

qlonglong LSCartCount::stored() {
    return Numbers::saturatedInteger(
        UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::ShoppingCartProductNum));
}

void LSCartCount::announceStored() {
    NotificationCenter::defaultCenter()->post(NotificationNames::RefuBadge, stored());
}

void LSCartCount::followChoice(QObject* owner) {
    new ShownFor(owner, ShownFor::Scope::Village, [] { write(0, true); });
}

void LSCartCount::query(const QString& userId, const QString& villageId, Read read) {
    const QVariantMap fields =
        IdentityFields::mallUserAndVillage(MallRequest::text(userId), MallRequest::text(villageId));
    // Remembers who was asked for at sending time; the reply is compared with the choice as it is
    // by then.
    const AskedFor asked = AskedFor::accountAndVillage(userId, villageId);
    MallRequest::send(AppHTTPClient::sharePravo(), QStringLiteral("POST"), kQueryPath, fields,
                      [read, asked](const QVariant& reply, const FailedRequest& failure) {
                          const auto tell = [&read](bool written) {
                              if (read) read(written);
                          };
                          // A failed request changes nothing, nor does the count of a village (or
                          // an account) that is no longer the chosen one.
                          if (failure.isFailure() || !asked.current()) return tell(false);
                          if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
                              // A refusal leaves the stored count alone and has the badges show it
                              // again.
                              announceStored();
                              return tell(false);
                          }
                          const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
                          // A success without a map as its data writes nothing and reports false.
                          if (data.typeId() != QMetaType::QVariantMap) return tell(false);
                          // A result that is missing or no number converts to 0, and 0 is then
                          // written.
                          write(data.toMap().value(QStringLiteral("result")).toLongLong());
                          tell(true);
                      });
}

void LSCartCount::resync(Read read) {
    UserInfoHelper* user = UserInfoHelper::share();
    // An empty user id means there is no account to ask for.
    if (user->getUserId().isEmpty()) {
        if (read) read(false);
        return;
    }
    query(user->getUserId(), user->getSelectVillageId(), std::move(read));
}
