#include "AccountSupport.h"

#include "AccountReply.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/UIAlertTool.h"

#include <QApplication>

namespace AccountSupport {

QString textOf(const QVariant& value) {
    if (Foundation::isNil(value)) return QString(QLatin1String(""));
    return Foundation::describe(value);
}

QVariantMap withoutNulls(const QVariantMap& record) {
    QVariantMap clean = record;
    for (auto it = clean.begin(); it != clean.end(); ++it)
        if (Foundation::isNil(it.value())) it.value() = QString(QLatin1String(""));
    return clean;
}

QString replyMessage(const QVariantMap& reply) {
    const QVariant msg = reply.value(ReplyEnvelope::Msg);
    return Foundation::isNil(msg) ? QString() : Foundation::describe(msg);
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
    steps.done = [](const QVariantMap&) { ProgressHUD::dismiss(); };
    UserAPI::getOrPost(0, QStringLiteral("user/req/binds"), QVariantMap{{QStringLiteral("uid"), userId}},
                       AccountReply::completion(page, rules, std::move(steps)));
}

} // namespace AccountSupport
