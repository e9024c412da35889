#pragma once

#include "net/UserAPI.h"

#include <QString>
#include <QVariantMap>
#include <functional>

class ActGate;
class ViewController;

// How the account pages answer a base-server reply ({"code", "result" | "msg"}): one rule that
// each page states in its own terms (Rules) with its own steps for a success (Steps).
// - The request failed: the failure text (UserAPI::processErrorMessage) is told `failure`'s way.
// - Code 400, where the page takes it apart (`loginTakenOver`): the busy indicator goes and the
//   re-login alert comes over the page, with the page's `reLoginBack`.
// - Code 200: the page's steps.
// - Any other code (400 too where the page does not take it apart; only 300 where the page says
//   so, the others just end the busy indicator): the reply's "msg" is told `refusal`'s way; a "msg"
//   that is null or missing is told `refusalWithoutMsg`'s way, with the page's `refusalText` or else
//   "出错了，请稍后再试" (AccountSupport::kGenericError). A page that words a present "msg" its own
//   way gives `refusalWording`, which turns it into the text told.
// Ways of telling: the error indicator for 1 s, the status message, an alert "提示" with "确定"
// over the page (the busy indicator goes first), or nothing (the busy indicator just goes).
//
// A reply for a page that has gone by the time it lands tells nothing, alerts nothing and leaves
// the busy indicator alone (the page closed it as it went; what shows now is someone else's);
// only a success's `stored` step runs, for what belongs to the app rather than to the page (a
// refreshed bind list). A request made for no page at all (nullptr) tells its answers as usual.
class AccountReply final {
public:
    enum class Tell { Nothing, ErrorIndicator, StatusMessage, Alert };

    // By default every failure and refusal is the error indicator and 400 is a refusal.
    struct Rules {
        Tell failure = Tell::ErrorIndicator;
        Tell refusal = Tell::ErrorIndicator;
        Tell refusalWithoutMsg = Tell::ErrorIndicator;
        bool loginTakenOver = false;
        bool reLoginBack = false;
        // The text of a refusal without "msg"; empty: AccountSupport::kGenericError.
        QString refusalText = {};
        // The text of a failure; empty: UserAPI::processErrorMessage.
        QString failureText = {};
        // Whether only code 300 is a refusal: any other code (400 too where it is not taken
        // apart) runs no step and only ends the busy indicator.
        bool onlyCode300Refuses = false;
        // The text told for a refusal's "msg"; empty: the "msg" itself.
        std::function<QString(const QString& msg)> refusalWording = {};
    };

    // A list page's load: a failure or a refusal says nothing itself (the page shows its
    // load-failure view in its `failed` and `refused` steps); the login taken over brings the
    // re-login alert, which leaves the page.
    static Rules listLoad();

    using Success = std::function<void(const QVariantMap& envelope)>;
    struct Steps {
        // On code 200, whether or not the page is still there; first.
        Success stored;
        // On code 200, while the page is there.
        Success done;
        // On a failure or a refusal (not on 400 taken apart), while the page is there; before the
        // answer is told.
        std::function<void()> notDone;
        // Then, on a failure only / on a refusal only (a list page's load-failure view).
        std::function<void()> failed;
        std::function<void(const QVariantMap& envelope)> refused;
    };

    // The completion of a request that `page` makes.
    static UserAPI::Block completion(ViewController* page, const Rules& rules, Steps steps);
    // The same with only a `done` step.
    static UserAPI::Block completion(ViewController* page, const Rules& rules, Success done);

    // The completion of an act (a request that changes what the server keeps) sent once its page's
    // `gate` began it: `then` runs, and the gate hears how the act ended: accepted on code 200;
    // on any other answer unsettled, its read going 1 s later (the time a failure text shows),
    // at once after a cancel, and at the next act after code 400 (the login was taken over).
    static UserAPI::Block endingAct(ActGate* gate, UserAPI::Block then);
};
