#pragma once

#include "ui/PageOnStack.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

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

// After a binding: fetches the bind list ("user/req/binds" with "uid") and, on code 200, stores it
// as the user record's "bind", sets the application object's loginFlag and posts "LoginOk".
// The busy indicator it put up is dismissed on every answer (one that another step showed since,
// the unbind page's "解绑成功！", stays); code 400 brings the re-login alert over the
// page (back not set). The list is stored even when the page has gone by the time the answer
// comes: it belongs to the app, not to the page; nothing else happens then (AccountReply).
void refreshBindList(ViewController* page, const QString& userId);

} // namespace AccountSupport
