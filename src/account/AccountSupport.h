#pragma once

#include "net/UserAPI.h"
#include "ui/PageOnStack.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class ViewController;

// What the village, binding and invite pages share.
namespace AccountSupport {

// The fallback text of a refusal that carries no message.
inline const QString kGenericError = QStringLiteral("出错了，请稍后再试");
// The same as the registration, password and phone pages word it.
inline const QString kTryLaterError = QStringLiteral("出错了！请稍后再试！");
// An SMS code went out.
inline const QString kCodeSentText = QStringLiteral("验证码已发送成功！");
inline const QString kAlertTitle = QStringLiteral("提示");
inline const QString kOkTitle = QStringLiteral("确定");
// The tips of a list page's load-failure view: the request failed, nothing to list, a refusal.
inline const QString kNoNetwork = QStringLiteral("网络异常，请稍后再试");
inline const QString kNoData = QStringLiteral("亲，还没有你要的数据哦");
inline const QString kBadData = QStringLiteral("数据异常");

// The record with every null (or missing-type) member replaced by "", so that it can be kept in
// user defaults as the phone keeps them (which hold no nulls).
QVariantMap withoutNulls(const QVariantMap& record);
// A record's value as a request field: its text, or no field at all (an invalid value) when it is
// missing or null.
QVariant fieldOf(const QVariant& value);
// A refusal's "msg", or nothing when it is missing or null.
QString replyMessage(const QVariantMap& reply);
// The "result"."session_id" of a code request's reply, to go with the request that uses the code;
// invalid (the field is left out) when the reply has none or null.
QVariant sessionIdOf(const QVariantMap& reply);

// A one-button alert ("确定") presented by the page; the callback runs on the answer.
void showAlert(ViewController* page, const QString& title, const QString& message,
               std::function<void()> answered = {});
// Ends editing in the key window: the focused field gives up the keyboard.
void endEditing();
// "localDoorMsg" = "0", written to storage at once: the door key last used belongs to the former
// village or binding.
void resetLocalDoorMsg();

// Of a list of houses (bind-list records), the last house of each village: a house is dropped when
// a later one has the same "vid" (compared as text); the others keep their order.
QVariantList lastHousePerVillage(const QVariantList& houses);
// The recent-village record of a house: {"id": its "vid", "des", "pos"}.
QVariantMap recentVillageOf(const QVariantMap& house);
// Appends the village record to the recent villages ("userCommonInfo"), nulls as "", unless a
// stored record has the same "id" (compared as text).
void addRecentVillage(const QVariantMap& village);

// Every `Page` in the page's navigation stack, but the page itself, runs its loadData(): the pages
// that list what the page has just changed.
template <class Page> void reloadPages(ViewController* page) {
    for (ViewController* other : PageOnStack::all<Page>(page->navigationController(), page))
        dynamic_cast<Page*>(other)->loadData();
}

// A binding of the user's own that the server has ended: the house ("bid", or "hid" without one,
// compared as text) leaves the stored bind list, which moves the current house off it.
void forgetBoundHouse(const QVariantMap& house);
// Whether a bind list (or a house's "users") holds that binding: by "bid", or "hid" without one,
// compared as text.
bool holdsBinding(const QVariantList& binds, const QVariantMap& house);

// After a binding: fetches the bind list ("user/req/binds" with "uid") and, on code 200, stores it
// as the user record's "bind", sets the application object's loginFlag and posts "LoginOk".
// The busy indicator it put up is dismissed on every answer (one that another step showed since,
// the unbind page's "解绑成功！", stays); code 400 brings the re-login alert over the
// page (back not set). The list is stored even when the page has gone by the time the answer
// comes: it belongs to the app, not to the page; nothing else happens then (AccountReply).
void refreshBindList(ViewController* page, const QString& userId);

// The completion of a page's quiet read (an act's read again, ActGate; no busy indicator): while
// the page lives, `read` hears whether it got code 200, with the reply's envelope; code 400 brings
// the re-login alert over the page (back not set) first.
UserAPI::Block quietRead(ViewController* page,
                         std::function<void(bool read, const QVariantMap& envelope)> read);

// Told whether the account's profile was read, and with its "user" record.
using ProfileRead = std::function<void(bool read, const QVariantMap& user)>;
// An act's read again (ActGate) of the account's profile, quietly (no busy indicator of its own),
// as the app reads it on start: the login of the stored user name with the stored password hash
// and this device's id ("user/login"). It logs in only while the stored password still holds for
// this device ("user/check/pwd" first): a login taken over by another device (code 400) brings the
// re-login alert over the page (back not set) and is not taken back silently. The "user" it gives
// is stored as the record's when it differs from the stored one, and "CHANGEUSERINFO" posted, even
// when the page has gone: it belongs to the app. `read` runs while the page lives: true with the
// "user" for code 200; false for any other answer.
void rereadProfile(ViewController* page, ProfileRead read);

// The "hid" of each house of a bind list, as text, in order.
QStringList houseIdsOf(const QVariantList& binds);
// Told whether the bound houses were read, and with them.
using BindsRead = std::function<void(bool read, const QVariantList& houses)>;
// An act's read again (ActGate): fetches the bind list as refreshBindList() does, quietly (no busy
// indicator of its own), and stores it as that does when it differs from the stored list, so the
// stored houses and the current house follow a binding or unbinding whose answer never came.
// `read` runs while the page lives: true with the houses for code 200; false for any other
// answer (code 400 brings the re-login alert over the page, back not set).
void rereadBindList(ViewController* page, const QString& userId, BindsRead read);
// The same for a page whose act binds one house: `unknownHouse` is the page's own field, the
// "hid" of a binding whose outcome is not known, or none. A read that got the list leaves none
// there and, when the list holds that house, runs `bound` ("localDoorMsg" "0" first, as after a
// binding); `settled` hears whether the read got it.
void rereadAfterBinding(ViewController* page, std::optional<QString>* unknownHouse,
                        std::function<void(bool read)> settled, std::function<void()> bound);

} // namespace AccountSupport
