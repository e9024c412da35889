#pragma once

#include "sim/estate/BaseServerSim.h"
#include "sim/estate/DemoEstate.h"
#include "sim/estate/DemoEstateService.h"
#include "sim/estate/DemoMessages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The base server of the demo estate: answers the account, profile, village, binding, invite-code,
// door-list and door-opening paths from a DemoEstate and changes it as the requests ask (a login
// opens a session, a binding adds the house to the account's binds, ...). Every refusal is code 300 with a
// Chinese "msg"; a request that carries the device id of a session ended by a later login of the same account
// on another device gets code 400. Each path is served to the method the app asks it with (a GET
// with a query string for the readings, a multipart POST for the changes); another method is
// SimHttpServer::unscripted() (404 and the log line), as the server answers what it does not serve.
//
// SMS codes are the estate's one demo code; every code request writes a log line with it. Paths
// that the estate does not answer get the base server's default, and scripts set with
// setPayload()/setReply() still come first (a test can make "user/login" drop its connection).
//
// An opening over the network ("user/opendoor/sub", GET or POST) gives the door's prize as "result"
// {"card", "cash"} to a resident of the door's village while the door has a packet of it left (each
// packet goes to one opening, once; then both are null), and each opening is logged; a door of another
// village, or a user without a house in the village, is refused. The coupon page and pictures the
// prizes point at are served here too (DemoPrizeFiles). Cash won goes to the wallet the sandbox
// names (setCashPrizes), which "现金已存入您的钱包" promises.
//
// Repair requests: "user/ser/load" gives the user's requests by pages, "user/ser/sub" files a new
// one in state 0 for a bound house with its photos; "user/img/dl?path=" serves the stored files
// (DemoStoredFiles: the head pictures, the photos of new requests and our sample pictures), 404
// for any other path.
//
// Complaints and suggestions (DemoOpinions): "advice/load" gives the user's by pages with "total",
// their photos as absolute addresses of "user/img/dl"; "advice/add" keeps a new one with its photos
// for a village where the user has a house. Polls: "user/votes/load" gives the polls of the user's
// villages by pages; "user/vote/sub" counts a vote into "res" and "num" once per user and poll.
//
// Messages (DemoMessages): "user/msg/load" gives the notices of the user's villages, the system
// messages or the alarms of the user's houses by pages (serving page 1 reads the kind);
// "msg/check/news" gives the unread counts "notices,system,alarms".
//
// Profile: "app/update/sex" ("0" or "1"), "user/alias/update" (a nickname that is not blank) and
// "user/head/update" (the picture of the file part "file", kept and served as
// "heads/<user name>-<n>.jpg", its path the reply's "result") change the account of "uid" when
// "password" is its password; the next login gives the new values.
class DemoEstateServer final : public BaseServerSim {
    Q_OBJECT
public:
    // Serves the compiled-in estate (DemoEstate::kResourcePath).
    explicit DemoEstateServer(QObject* parent = nullptr);
    explicit DemoEstateServer(DemoEstate estate, QObject* parent = nullptr);
    ~DemoEstateServer() override;

    const DemoEstate& estate() const;
    // The message centre's messages and unread counts, which the mall API server's answers share.
    DemoMessages& messages();
    const DemoMessages& messages() const;
    // The paths answered from the estate, below "/ci".
    QStringList answeredPaths() const;

    using Session = DemoEstateService::Session;
    QList<Session> sessions() const;

    // The lines the sandbox prints at start: each account with its password and houses, and the
    // SMS code.
    QStringList welcomeLines() const;

    // The clock that invite codes run out by; the system clock unless a test sets its own.
    void setClock(std::function<QDateTime()> clock);

    // Where the cash a resident wins at a door goes (DemoEstateService::CashPrizes); nowhere until
    // set.
    using CashPrizes = DemoEstateService::CashPrizes;
    void setCashPrizes(CashPrizes prizes);

protected:
    SimResponse defaultReply(const SimRequest& request) const override;

private:
    class Router;
    // The answers change the estate; the base class asks for them through a const hook, as a
    // scripted server has nothing to change.
    std::unique_ptr<Router> m_router;
};
