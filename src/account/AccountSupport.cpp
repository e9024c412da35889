#include "AccountSupport.h"

#include "AccountReply.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"
#include "ui/UIAlertTool.h"

#include <QApplication>
#include <algorithm>
#include <memory>

namespace AccountSupport {

QVariantMap withoutNulls(const QVariantMap& record) {
    QVariantMap clean = record;
    for (auto it = clean.begin(); it != clean.end(); ++it)
        if (Foundation::isNil(it.value())) it.value() = QString(QLatin1String(""));
    return clean;
}

QVariant fieldOf(const QVariant& value) {
    return Foundation::isNil(value) ? QVariant() : QVariant(Values::textOrEmpty(value));
}

QString replyMessage(const QVariantMap& reply) {
    return ReplyEnvelope::message(reply);
}

QVariant sessionIdOf(const QVariantMap& reply) {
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
        const QString vid = Values::textOrEmpty(houses.at(i).toMap(), "vid");
        const bool later = std::any_of(houses.cbegin() + i + 1, houses.cend(), [&vid](const QVariant& house) {
            return Values::textOrEmpty(house.toMap(), "vid") == vid;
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
    const QVariantMap record = withoutNulls(village);
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    QVariantList recent = defaults->arrayForKey(UserDefaultsKeys::UserCommonInfo);
    const QString id = Values::textOrEmpty(record, "id");
    const bool known = std::any_of(recent.cbegin(), recent.cend(), [&id](const QVariant& stored) {
        return Values::textOrEmpty(stored.toMap(), "id") == id;
    });
    if (known) return;
    recent.append(record);
    defaults->setObject(recent, UserDefaultsKeys::UserCommonInfo);
}

void forgetBoundHouse(const QVariantMap& house) {
    const char* key = Foundation::isNil(house.value(QStringLiteral("bid"))) ? "hid" : "bid";
    const QString id = Values::textOrEmpty(house, key);
    QVariantList binds = UserInfoHelper::share()->getBindInfo();
    const qsizetype before = binds.size();
    binds.removeIf([key, &id](const QVariant& bind) { return Values::textOrEmpty(bind.toMap(), key) == id; });
    if (binds.size() != before)
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(binds, QStringLiteral("bind"));
}

void refreshBindList(ViewController* page, const QString& userId) {
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::Nothing,
                                           .refusal = Tell::Nothing,
                                           .refusalWithoutMsg = Tell::Nothing,
                                           .loginTakenOver = true};
    AccountReply::Steps steps;
    steps.stored = [](const QVariantMap& envelope) {
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(envelope.value(ReplyEnvelope::Result),
                                                              QStringLiteral("bind"));
        PVAppDelegate::shared()->setLoginFlag(true);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
    };
    // The refresh takes down its own busy indicator only: never a message the page showed meanwhile
    // (the unbinding's "解绑成功！").
    auto shown = std::make_shared<quint64>(0);
    steps.done = [shown](const QVariantMap&) { ProgressHUD::dismissShowing(*shown); };
    RequestIndicator::show(
        UserAPI::getBindsWithUserId(userId, AccountReply::completion(page, rules, std::move(steps))));
    *shown = ProgressHUD::showing();
}

} // namespace AccountSupport
