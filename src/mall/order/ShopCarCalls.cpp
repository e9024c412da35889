/*
 * Sends the cart's server calls and turns their replies into messages and gate outcomes. post() is
 * the plain call; postChange() wraps it with a gate that is asked before sending and told the
 * outcome afterwards. outcomeOf() sorts a reply for the gate, while deleteAccepted() shows the
 * resident the result of a removal.
 */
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
    const QPointer<QObject> guard(context);
    HttpTask* request = client->postMethod(
        path, fields,
        [guard, replied](const QVariant& reply) {
            if (guard) replied(reply);
        },
        [guard, failed](const QString&) {
            // The error text handed over by the client is dropped; `failed` chooses its own
            // message.
            if (guard) failed();
        },
        false);
    ProgressHUD::showWaitFor({request}, busyText);
}

bool postChange(CartChangeGate* gate, AppHTTPClient* client, const QString& path, const QVariantMap& fields,
                const QString& busyText, QObject* context,
                std::function<CartChangeGate::Outcome(const QVariant& reply)> replied,
                std::function<void()> failed) {
    // A null gate lets the change go out unchecked. On false neither callback will run.
    if (gate && !gate->begin()) return false;
    const QPointer<QObject> guard(context);
    const QPointer<CartChangeGate> heldGate(gate);
    // The client lives for the process: the gate hears every end.
    post(
        client, path, fields, busyText, client,
        [guard, heldGate, replied](const QVariant& reply) {
            // With `context` gone nobody reads the reply, so even a code 200 is reported as
            // unsettled.
            CartChangeGate::end(heldGate, guard ? replied(reply) : CartChangeGate::Outcome::Unsettled);
        },
        [guard, heldGate, failed] {
            if (guard) failed();
            CartChangeGate::end(heldGate, CartChangeGate::Outcome::Unsettled);
        });
    return true;
}

CartChangeGate::Outcome outcomeOf(const QVariant& reply) {
    switch (ReplyEnvelope::code(reply)) {
    case ReplyEnvelope::Success:
        return CartChangeGate::Outcome::Accepted;
    case ReplyEnvelope::LoginTakenOver:
        return CartChangeGate::Outcome::LoginLost;
    default:
        return CartChangeGate::Outcome::Unsettled;
    }
}

// Without an owner the indicator is still dismissed but no alert shows.
void relogin(ViewController* owner) {
    ProgressHUD::dismiss(owner);
    if (owner) UIAlertTool::showLoginOutAlertView(owner, {}, {}, false);
}

bool deleteAccepted(const QVariant& reply, ViewController* owner, const QString& successText) {
    const int code = ReplyEnvelope::code(reply);
    // Has to come before the general check below, which would treat a lost login as an ordinary
    // refusal and show an error.
    if (code == ReplyEnvelope::LoginTakenOver) {
        relogin(owner);
        return false;
    }
    if (code != ReplyEnvelope::Success) {
        const QString message = ReplyEnvelope::message(reply);
        // A refusal with an empty message falls back to kDeleteFailed, so the error is never
        // blank.
        ProgressHUD::showError(message.isEmpty() ? kDeleteFailed : message, 1.0);
        return false;
    }
    if (successText.isEmpty())
        ProgressHUD::dismiss(owner);
    else
        ProgressHUD::showSuccess(successText);
    return true;
}

void deleteFailed() {
    ProgressHUD::showError(kDeleteFailed, 1.0);
}

} // namespace ShopCarCalls
