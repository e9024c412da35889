#include "ShopCarCalls.h"

#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "ui/UIAlertTool.h"

namespace ShopCarCalls {

void post(AppHTTPClient* client, const QString& path, const QVariantMap& fields, const QString& busyText,
          QObject* context, std::function<void(const QVariant& reply)> replied,
          std::function<void()> failed) {
    ProgressHUD::show(QString(), busyText, [client] { client->cancelAll(); });
    const QPointer<QObject> guard(context);
    client->postMethod(
        path, fields,
        [guard, replied](const QVariant& reply) {
            if (guard) replied(reply);
        },
        [guard, failed](const QString&) {
            if (guard) failed();
        },
        false);
}

void relogin(ViewController* owner) {
    ProgressHUD::dismiss();
    if (owner) UIAlertTool::showLoginOutAlertView(owner, {}, {}, false);
}

void resync(const ChangeResult& changeResult) {
    if (changeResult) changeResult({{kStatus, kResync}});
}

bool deleteAccepted(const QVariant& reply, ViewController* owner, const QString& successText,
                    const ChangeResult& changeResult) {
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        relogin(owner);
        return false;
    }
    if (code != ReplyEnvelope::Success) {
        const QString message = ReplyEnvelope::message(reply);
        ProgressHUD::showError(message.isEmpty() ? kDeleteFailed : message, 1.0);
        resync(changeResult);
        return false;
    }
    if (successText.isEmpty())
        ProgressHUD::dismiss();
    else
        ProgressHUD::showSuccess(successText);
    return true;
}

void deleteFailed(const ChangeResult& changeResult) {
    ProgressHUD::showError(kDeleteFailed, 1.0);
    resync(changeResult);
}

} // namespace ShopCarCalls
