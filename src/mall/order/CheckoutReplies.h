#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// What the two order confirmations (LSCurrentBuyViewController for goods, newSubmitOrderViewController
// for a merchant's services) read from the mall API server's replies, each a function of the reply
// alone: the pages take their next step from it.
namespace CheckoutReplies {

// The village's delivery addresses ("delivery/address/delivery/address/village/addresses").
struct Addresses {
    enum class Outcome {
        Listed,    // code 200 with a list as "data": `list`
        NotListed, // code 200 with anything else as "data"
        TakenOver, // code 400: the login is used elsewhere
        Refused,   // any other code
    };
    Outcome outcome = Outcome::Refused;
    QVariantList list;
};
Addresses addressesIn(const QVariant& reply);

// The mall's or a merchant's hours ("merchant/agent": "data"."result"."isBusiness" and its tips).
struct Hours {
    enum class State {
        Refused,  // a code other than 200: `message` is the server's (may be empty)
        Unread,   // code 200 without a dictionary as "data"
        NoResult, // a dictionary without "result"
        Open,     // "ING"
        Resting,  // "NO"
        Closure,  // "CLOSURE"
        Other,    // any other value, or none
    };
    State state = State::Refused;
    QString message;
    // "serviceTips" and "unServiceTips" of the result, as text ("" when missing).
    QString serviceTips;
    QString unServiceTips;
};
Hours hoursIn(const QVariant& reply);

// An order submission's answer ("orders/submit", "ci/order/standard/add").
struct Submission {
    enum class Outcome {
        Accepted,  // code 200
        TakenOver, // code 400
        Refused,   // any other code: `message` is the server's (may be empty)
    };
    Outcome outcome = Outcome::Refused;
    QString message;
    // "data" when a dictionary, else empty: the order (its "id" and "payAmount").
    QVariantMap order;
    // The order's "checkMsg" as text: the server made no order and says why.
    QString checkMsg;
    // The order's "payAmount" has a whole value other than 0: the pay sheet opens.
    bool toPay = false;
};
Submission submissionIn(const QVariant& reply);

} // namespace CheckoutReplies
