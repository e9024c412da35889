/*
 * Cleans server records, keeps the stored villages, binds and profile in step with the server, and
 * wraps the alerts and reads that the account pages share. Fetched lists go through
 * storeBindList(), which updates the user record first and then announces the login. The quiet
 * reads pass their answers through quietRead(), which drops them once the page has gone; what
 * belongs to the app is stored outside that check. House and binding comparisons go through House,
 * so that ids are compared in one form.
 */
#include "AccountSupport.h"

#include "AccountReply.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpError.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"
#include "shell/PVAppDelegate.h"
#include "store/House.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"
#include "ui/UIAlertTool.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <utility>

namespace AccountSupport {

// Works on a copy and looks at the top level only: {"id": 7, "des": null} becomes {"id": 7, "des":
// ""}, while a null inside a nested map or list stays.
QVariantMap withoutNulls(const QVariantMap& record) {
    QVariantMap clean = record;
    for (auto it = clean.begin(); it != clean.end(); ++it)
        if (Foundation::isNil(it.value())) it.value() = QString(QLatin1String(""));
    return clean;
}

// The invalid value and "" mean different things here: a null gives no field, whereas an empty
// text is still sent as an empty field.
QVariant fieldOf(const QVariant& value) {
    return Foundation::isNil(value) ? QVariant() : QVariant(Values::textOrEmpty(value));
}

QString replyMessage(const QVariantMap& reply) {
    return ReplyEnvelope::message(reply);
}

QVariant sessionIdOf(const QVariantMap& reply) {
    // A "result" that is missing or is not a map turns into an empty map, so the lookup ends in an
    // invalid value and needs no check of its own.
    const QVariant id = reply.value(ReplyEnvelope::Result).toMap().value(QStringLiteral("session_id"));
    return Foundation::isNil(id) ? QVariant() : QVariant(Foundation::describe(id));
}

void showAlert(ViewController* page, const QString& title, const QString& message,
               std::function<void()> answered) {
    UIAlertTool::shared()->showAlertView(page, title, message, kOkTitle, QString(), {}, std::move(answered));
}

void endEditing() {
    QWidget* focus = QApplication::focusWidget();
    Window* window = Window::keyWindow();
    // Without a key window the focused field is cleared wherever it is; with one, a field in
    // another window keeps its focus.
    if (focus && (!window || window->isAncestorOf(focus))) focus->clearFocus();
}

void resetLocalDoorMsg() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QStringLiteral("0"), UserDefaultsKeys::LocalDoorMsg);
    defaults->synchronize();
}

QVariantList lastHousePerVillage(const QVariantList& houses) {
    QVariantList kept;
    for (qsizetype i = 0; i < houses.size(); ++i) {
        const QString vid = House::fromServer(houses.at(i).toMap()).villageId();
        // Looks only behind position i, so the last house of a village finds no match and stays.
        // For villages A, B, A the first A is dropped and the result is B, A.
        const bool later = std::any_of(houses.cbegin() + i + 1, houses.cend(), [&vid](const QVariant& house) {
            return House::fromServer(house.toMap()).villageId() == vid;
        });
        if (!later) kept.append(houses.at(i));
    }
    return kept;
}

QVariantMap recentVillageOf(const QVariantMap& house) {
    return {{QStringLiteral("id"), house.value(QStringLiteral("vid"))},
            {QStringLiteral("des"), house.value(QStringLiteral("des"))},
            {QStringLiteral("pos"), house.value(QStringLiteral("pos"))}};
}

void addRecentVillage(const QVariantMap& village) {
    // Nulls are replaced before the comparison, so the id is compared in the form in which it will
    // be stored.
    const QVariantMap record = withoutNulls(village);
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    QVariantList recent = defaults->arrayForKey(UserDefaultsKeys::UserCommonInfo);
    const QString id = Values::textOrEmpty(record, "id");
    const bool known = std::any_of(recent.cbegin(), recent.cend(), [&id](const QVariant& stored) {
        return Values::textOrEmpty(stored.toMap(), "id") == id;
    });
    // A known village is left as stored: its "des" and "pos" are not updated and it does not move
    // to the end.
    if (known) return;
    recent.append(record);
    defaults->setObject(recent, UserDefaultsKeys::UserCommonInfo);
}

namespace {
// Whether the bind entry is the house's binding: by "bid", or by the house id without one, as text.
std::function<bool(const QVariant& bind)> sameBindingAs(const QVariantMap& house) {
    // The house alone decides which id counts, once for the whole list. A house with "bid" 12 is
    // matched by binding id even against entries that lack one; a house without "bid" is matched
    // by its house id.
    const bool byBinding = !Foundation::isNil(house.value(QStringLiteral("bid")));
    const auto idOf = [byBinding](const QVariantMap& entry) {
        const House bound = House::fromServer(entry);
        return byBinding ? bound.bindingId() : bound.houseId();
    };
    // The id is computed once and kept by value, so the returned test does not depend on the house
    // map staying alive.
    return [idOf, id = idOf(house)](const QVariant& bind) { return idOf(bind.toMap()) == id; };
}
} // namespace

void forgetBoundHouse(const QVariantMap& house) {
    QVariantList binds = UserInfoHelper::share()->getBindInfo();
    // Removes each matching entry, and writes the list back only if something was removed.
    if (binds.removeIf(sameBindingAs(house)) > 0)
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(binds, QStringLiteral("bind"));
}

bool holdsBinding(const QVariantList& binds, const QVariantMap& house) {
    return std::any_of(binds.cbegin(), binds.cend(), sameBindingAs(house));
}

namespace {
// A fetched bind list becomes the user record's "bind"; the app is logged in with it ("LoginOk").
void storeBindList(const QVariant& binds) {
    // The list is stored and the flag set before the notification goes out, so observers of
    // LoginOk find the new state.
    UserInfoHelper::share()->changeUserInfoOrBindInfoWith(binds, QStringLiteral("bind"));
    PVAppDelegate::shared()->setLoginFlag(true);
    NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
}
} // namespace

void refreshBindList(ViewController* page, const QString& userId) {
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::Nothing,
                                           .refusal = Tell::Nothing,
                                           .refusalWithoutMsg = Tell::Nothing,
                                           .loginTakenOver = true};
    AccountReply::Steps steps;
    steps.stored = [](const QVariantMap& envelope) { storeBindList(envelope.value(ReplyEnvelope::Result)); };
    // The refresh takes down its own busy indicator only: never a message the page showed meanwhile
    // (the unbinding's "解绑成功！").
    auto shown = std::make_shared<quint64>(0);
    // The completion has to exist before the request does, but the indicator's number is known
    // only once the indicator shows. The shared value bridges this: the step holds the pointer and
    // reads the number when the answer comes.
    steps.done = [shown](const QVariantMap&) { ProgressHUD::dismissShowing(*shown); };
    RequestIndicator::show(
        UserAPI::getBindsWithUserId(userId, AccountReply::completion(page, rules, std::move(steps))));
    *shown = ProgressHUD::showing();
}

QStringList houseIdsOf(const QVariantList& binds) {
    QStringList ids;
    for (const QVariant& bind : binds)
        ids.append(House::fromServer(bind.toMap()).houseId());
    return ids;
}

UserAPI::Block quietRead(ViewController* page,
                         std::function<void(bool read, const QVariantMap& envelope)> read) {
    return [self = QPointer<ViewController>(page), read = std::move(read)](const QVariant& reply,
                                                                           const HttpError& error) {
        if (!self) return;
        const int code = error ? -1 : ReplyEnvelope::code(reply);
        // The alert does not end the handling: the page still hears read(false) afterwards, so it
        // can leave its waiting state.
        if (code == ReplyEnvelope::LoginTakenOver) UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
        read(code == ReplyEnvelope::Success, reply.toMap());
    };
}

void rereadBindList(ViewController* page, const QString& userId, BindsRead read) {
    // Built first and called last: the outer completion below stores the list whether or not the
    // page lives, then this one tells the page if it is still there.
    const UserAPI::Block tell =
        quietRead(page, [read = std::move(read)](bool ok, const QVariantMap& envelope) {
            read(ok, ok ? Values::list(envelope, ReplyEnvelope::Result) : QVariantList());
        });
    UserAPI::getBindsWithUserId(userId, [tell](const QVariant& reply, const HttpError& error) {
        // The houses belong to the app: stored (when others than those stored) even when the page
        // has gone.
        const QVariantList houses = Values::list(reply.toMap(), ReplyEnvelope::Result);
        // Only the house ids are compared, in order. Stored 5, 7 and fetched 5, 7 write nothing
        // and post no LoginOk; fetched 7, 5 or 5, 7, 9 counts as a change.
        if (!error && ReplyEnvelope::code(reply) == ReplyEnvelope::Success &&
            houseIdsOf(houses) != houseIdsOf(UserInfoHelper::share()->getBindInfo()))
            storeBindList(reply.toMap().value(ReplyEnvelope::Result));
        // Comes after the storing, so a page that looks at the stored binds in its callback sees
        // the fetched ones.
        tell(reply, error);
    });
}

// Two requests run in a chain, and the login is sent from the password check's answer. If the page
// has gone by that first answer, quietRead() drops it and no login follows; if it goes later, the
// login's answer is still stored.
void rereadProfile(ViewController* page, ProfileRead read) {
    UserInfoHelper* helper = UserInfoHelper::share();
    const QPointer<ViewController> self(page);
    UserAPI::checkNowPasswordWithUserId(
        helper->getUserId(), helper->getPwd(),
        quietRead(page, [self, read = std::move(read)](bool held, const QVariantMap&) {
            if (!held) {
                read(false, {});
                return;
            }
            // Name and password are read again here, so the login uses what is stored now, not
            // what was stored when the check was sent.
            UserInfoHelper* user = UserInfoHelper::share();
            UserAPI::loginNewWithUserName(
                user->getUserName(), user->getPwd(), UserAPI::UUIDUserId(),
                [self, read](const QVariant& reply, const HttpError& error) {
                    const QVariant profile =
                        Values::map(reply.toMap(), ReplyEnvelope::Result).value(QStringLiteral("user"));
                    // Code 200 alone is not enough: a reply whose "user" is missing or is not a
                    // map counts as not read, so it cannot overwrite the stored profile.
                    const bool got = !error && ReplyEnvelope::code(reply) == ReplyEnvelope::Success &&
                                     profile.typeId() == QMetaType::QVariantMap;
                    // An unchanged profile is not written again and posts nothing, which spares
                    // observers a needless refresh.
                    if (got && profile.toMap() != UserInfoHelper::share()->getUserInfo()) {
                        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(profile,
                                                                              QStringLiteral("user"));
                        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeUserInfo);
                    }
                    if (self) read(got, got ? profile.toMap() : QVariantMap());
                });
        }));
}

// The pointer must stay valid as long as the page does. It is followed only inside the callback of
// rereadBindList(), which does not run once the page has gone.
void rereadAfterBinding(ViewController* page, std::optional<QString>* unknownHouse,
                        std::function<void(bool read)> settled, std::function<void()> bound) {
    rereadBindList(page, UserAPI::getUserId(),
                   [unknownHouse, settled = std::move(settled),
                    bound = std::move(bound)](bool read, const QVariantList& houses) {
                       // A successful read takes the house out of the field; a failed one only
                       // copies it, so the next read can still settle the binding.
                       const std::optional<QString> house =
                           read ? std::exchange(*unknownHouse, std::nullopt) : *unknownHouse;
                       // Runs after the field is cleared and before bound(). The house is held in
                       // a local copy, so a change to the field in here does not affect the check
                       // below.
                       settled(read);
                       // With "5" pending and houses "3", "5", the door message is reset and
                       // bound() runs; with only "3" nothing more happens. After a failed read the
                       // list is empty, so this returns too.
                       if (!house || !houseIdsOf(houses).contains(*house)) return;
                       resetLocalDoorMsg();
                       bound();
                   });
}

} // namespace AccountSupport
