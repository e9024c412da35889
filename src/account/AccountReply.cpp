/*
 * Builds the functions that receive a request's answer and turn it into page steps, a text for the
 * user and news for an act's gate. completion() sorts the answer into failure, success, login
 * taken over or refusal, runs the matching steps and leaves the showing of a text to tell().
 * endingAct() wraps such a function and reports the outcome to the gate after it. Page and gate
 * are held through QPointer, since either may be deleted before the answer lands.
 */
#include "AccountReply.h"

#include "AccountSupport.h"
#include "net/ReplyEnvelope.h"
#include "platform/net/HttpError.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QPointer>

namespace {

// How long a failure or refusal text shows before an act's page reads the server again.
constexpr double kFailureSeconds = 1.0;

// With a null page the Alert way just takes down the busy indicator, as there is nothing to
// present the alert over.
void tell(AccountReply::Tell how, const QString& text, ViewController* page) {
    switch (how) {
    case AccountReply::Tell::Nothing:
        ProgressHUD::dismiss(page);
        return;
    case AccountReply::Tell::ErrorIndicator:
        ProgressHUD::showError(text, 1.0);
        return;
    case AccountReply::Tell::StatusMessage:
        StatusMessage::show(text);
        return;
    case AccountReply::Tell::Alert:
        ProgressHUD::dismiss(page);
        if (page) AccountSupport::showAlert(page, AccountSupport::kAlertTitle, text);
        return;
    }
}

} // namespace

AccountReply::Rules AccountReply::listLoad() {
    return {.failure = Tell::Nothing,
            .refusal = Tell::Nothing,
            .refusalWithoutMsg = Tell::Nothing,
            .loginTakenOver = true,
            .reLoginBack = true};
}

UserAPI::Block AccountReply::completion(ViewController* page, const Rules& rules, Success done) {
    Steps steps;
    steps.done = std::move(done);
    return completion(page, rules, std::move(steps));
}

UserAPI::Block AccountReply::completion(ViewController* page, const Rules& rules, Steps steps) {
    // A null QPointer alone cannot tell a page that has gone from a request made for no page, so
    // the difference is noted while the page still exists.
    const bool forPage = page != nullptr;
    return [weakPage = QPointer<ViewController>(page), forPage, rules,
            steps = std::move(steps)](const QVariant& reply, const HttpError& error) {
        const QVariantMap envelope = reply.toMap();
        // A failed request counts as -1, so a body that came along with the error cannot start the
        // success steps.
        const int code = error.isError() ? -1 : ReplyEnvelope::code(reply);
        if (code == ReplyEnvelope::Success && steps.stored) steps.stored(envelope);
        ViewController* livePage = weakPage.data();
        if (forPage && !livePage) return; // gone

        if (error.isError()) {
            if (steps.notDone) steps.notDone();
            if (steps.failed) steps.failed();
            tell(rules.failure,
                 rules.failureText.isEmpty() ? UserAPI::processErrorMessage(error) : rules.failureText,
                 livePage);
        } else if (code == ReplyEnvelope::Success) {
            if (steps.done) steps.done(envelope);
        } else if (code == ReplyEnvelope::LoginTakenOver && rules.loginTakenOver) {
            ProgressHUD::dismiss(livePage);
            if (livePage) UIAlertTool::showLoginOutAlertView(livePage, {}, {}, rules.reLoginBack);
        } else if (rules.onlyCode300Refuses && code != ReplyEnvelope::Message) {
            ProgressHUD::dismiss(livePage);
        } else {
            if (steps.notDone) steps.notDone();
            if (steps.refused) steps.refused(envelope);
            const QString msg = AccountSupport::replyMessage(envelope);
            // The test is for null, not for empty: an empty but non-null text still goes through
            // refusalWording.
            if (msg.isNull())
                tell(rules.refusalWithoutMsg,
                     rules.refusalText.isEmpty() ? AccountSupport::kGenericError : rules.refusalText,
                     livePage);
            else
                tell(rules.refusal, rules.refusalWording ? rules.refusalWording(msg) : msg, livePage);
        }
    };
}

UserAPI::Block AccountReply::endingAct(ActGate* gate, UserAPI::Block then) {
    return [gate = QPointer<ActGate>(gate), then = std::move(then)](const QVariant& reply,
                                                                    const HttpError& error) {
        // This goes first because its steps may delete the page and the gate with it; the gate
        // pointer is therefore tested after the call, not before.
        if (then) then(reply, error);
        if (!gate) return;
        const int code = error.isError() ? -1 : ReplyEnvelope::code(reply);
        if (code == ReplyEnvelope::Success)
            gate->accepted();
        else if (code == ReplyEnvelope::LoginTakenOver)
            gate->unsettled(ActGate::ReadAgain::AtNextAct);
        else
            gate->unsettled(ActGate::ReadAgain::Now, error.isCancelled() ? 0 : kFailureSeconds);
    };
}
