#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The one table of what the app asks of the other side: every path of the operator's servers, and
// every gateway and door command, with
// - whether it only reads what the other side keeps, or changes it (an act);
// - whose answer it is: for no choice of the resident's (a village list, a product), for the
//   account, for the account's selected village, for its current house, or for the selected
//   village alone, whoever asks (AnswerFor): the fields a request sends say which (the request
//   layer checks every request it sends against its row, RequestRule).
// A page may have several requests of one path in flight (several tabs' lists, pictures, paging);
// where a newer request voids an older one's answer, the page says so with a LatestRequest.
//
// The request layer reads it for every request (RequestRule, src/net): it records the account, the
// selected village and the current house as the request goes out, drops an answer whose choice has
// changed since (its wait ends as a resident's cancel ends one: no failure text; an act so ended
// is unsettled and its page reads again), and checks that an act goes out through its page's gate
// (ActGate).
//
// The acts that need no gate (UngatedAct) are those whose outcome the page itself reads from their
// answer and a person may simply ask again, with nothing the page shows from the server in doubt:
// the login (it opens a session), the registration, the password reset, the sending of an SMS
// code and the making of an invite code (the page shows the code of its answer), a door's opening
// (the door opens or not; the server keeps no state a page shows), and the signing of a payment
// (the payment itself is the payment app's; the order pages read the order after its return), and the
// gateway's upload of the user configuration, reboot, factory reset and unbinding (the settings menu
// shows nothing of the gateway's that they change, and leaves once one is made). A request sent
// from no page (as the app starts, the silent re-login, the home tab's door lists after a login) is checked
// against no gate either: there is no page to read again; its answer still counts only for the choices it was
// asked for.
namespace RequestTable {

enum class Role {
    Base,      // base server, below "/ci"
    SmartHome, // smart-home branch of the base server, below "/sh/ci"
    Advert,    // advert and wallet server, below "/ci"
    Cloud,     // smart-home cloud server
    MallApi,   // mall API server, below "/api"
    MallRest,  // mall REST server
    Gateway,   // the home gateway's commands, by message type ("MT")
    Door,      // the door module's frames, by command byte ("C1", "C5")
};

enum class Kind {
    Read,       // reads what the other side keeps
    Act,        // changes it: goes out once, through its page's gate
    UngatedAct, // changes it, with nothing in doubt for a page to read again (see above)
};

enum class AnswerFor {
    None,        // the same answer whoever asks
    Account,     // the logged-in account's
    Village,     // the account's, for the selected village
    House,       // the account's, for the current house
    VillageOnly, // the selected village's own, the same for whoever is logged in (its adverts, goods)
    Named,       // the account's, for a village or house the request names itself (if any), not the
                 // one selected (each bound village's doors, the house being bound): it stays that
                 // village's or house's answer whichever is selected
};

struct Row {
    Role role;
    QString method; // empty: any (the REST server's resources tell acts by their method)
    QString path;   // relative to the role's address; "{}" stands for one path segment (an id)
    Kind kind;
    AnswerFor answerFor;
};

const QList<Row>& rows();

// The row of a path of a role, or null when none names it.
const Row* find(Role role, const QString& method, const QString& path);
// The row of a request to that URL: its role told by the endpoint table's addresses.
const Row* forUrl(const QString& method, const QUrl& url);

bool changes(const Row* row);
QString roleName(Role role);

} // namespace RequestTable
