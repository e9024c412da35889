/*
 * Serves the demo estate's paths by way of a Router that owns the shared service, one handler
 * object for each area and a table from path to function. A request enters at defaultReply() and
 * passes the prefix, path, method and ended-session checks in that order; then the table's
 * function looks up the account, where the path asks for one, and calls the area's method. The
 * constructor declares paths from the same table, so the declared paths are those looked up later.
 * The server's other public methods forward to the router or to its service.
 */
#include "sim/estate/DemoEstateServer.h"

#include "net/ReplyEnvelope.h"
#include "net/ServerPaths.h"
#include "sim/estate/DemoAccountHandlers.h"
#include "sim/estate/DemoDoorHandlers.h"
#include "sim/estate/DemoEstateService.h"
#include "sim/estate/DemoHouseHandlers.h"
#include "sim/estate/DemoMessageHandlers.h"
#include "sim/estate/DemoOfficeHandlers.h"
#include "sim/estate/DemoOpinionHandlers.h"
#include "sim/estate/DemoOwnerAuditHandlers.h"
#include "sim/estate/DemoPrizeFiles.h"
#include "sim/estate/DemoProfileHandlers.h"
#include "sim/estate/DemoRepairHandlers.h"
#include "sim/estate/DemoVillageHandlers.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace {

using Account = DemoEstate::Account;

// Code 400: the account logged in on another device since.
const QString kTakenOver = QStringLiteral("您的账号已在其他地方登录");

} // namespace

// The paths the estate answers, each to the handler of its area, with the state they share.
class DemoEstateServer::Router final {
public:
    // Builds the service first, because the handlers take a reference to it, and fills the table
    // last, because its functions refer to the handlers.
    Router(const DemoEstateServer& server, DemoEstate estate)
        : m_server(server)
        , m_service(server, std::move(estate))
        , m_account(m_service)
        , m_profile(m_service)
        , m_villages(m_service)
        , m_houses(m_service)
        , m_ownerAudits(m_service)
        , m_doors(m_service)
        , m_repairs(m_service)
        , m_office(m_service)
        , m_messages(m_service)
        , m_opinions(m_service) {
        // The wrapper chosen for a path fixes what its handler can rely on. With on() it gets only
        // the fields and must find an account itself; with forUser() the "uid" is known to name an
        // account; with forOwner() the "password" field has matched as well. A new path is taken
        // as a POST that only reads until it is also entered in takesMethod() or effectOf().
        m_handlers = {
            {QStringLiteral("user/login"), on(m_account, &DemoAccountHandlers::login)},
            {QStringLiteral("user/register"), on(m_account, &DemoAccountHandlers::registerUser)},
            {QStringLiteral("user/verify"), on(m_account, &DemoAccountHandlers::sendAccountCode)},
            {QStringLiteral("user/fgt/pwd"), on(m_account, &DemoAccountHandlers::resetPassword)},
            {QStringLiteral("user/check/pwd"), forOwner(m_account, &DemoAccountHandlers::checkPassword)},
            {QStringLiteral("user/update/pwd"), forUser(m_account, &DemoAccountHandlers::changePassword)},
            {QStringLiteral("user/update/phone/code"),
             forUser(m_account, &DemoAccountHandlers::sendPhoneChangeCode)},
            {QStringLiteral("user/phone/update"), on(m_account, &DemoAccountHandlers::changePhone)},
            {QStringLiteral("app/update/sex"), forOwner(m_profile, &DemoProfileHandlers::changeSex)},
            {QStringLiteral("user/alias/update"), forOwner(m_profile, &DemoProfileHandlers::changeAlias)},
            {QStringLiteral("user/head/update"), forOwner(m_profile, &DemoProfileHandlers::changeHead)},
            {QStringLiteral("verify/code"), on(m_houses, &DemoHouseHandlers::sendMemberCode)},
            {QStringLiteral("village/nearby"), on(m_villages, &DemoVillageHandlers::nearby)},
            {QStringLiteral("village/search"), on(m_villages, &DemoVillageHandlers::search)},
            {QStringLiteral("village/struct/load"), on(m_villages, &DemoVillageHandlers::structure)},
            {QStringLiteral("user/req/binds"), forUser(m_houses, &DemoHouseHandlers::binds)},
            {QStringLiteral("owner/bind/info"), forUser(m_houses, &DemoHouseHandlers::houseMembers)},
            {QStringLiteral("user/bind/verify"), forUser(m_houses, &DemoHouseHandlers::sendHouseCode)},
            {QStringLiteral("user/bind"), forUser(m_houses, &DemoHouseHandlers::bindHouse)},
            {QStringLiteral("user/unbind"), forUser(m_houses, &DemoHouseHandlers::unbindHouse)},
            {QStringLiteral("invite/code"), forUser(m_houses, &DemoHouseHandlers::inviteCode)},
            {QStringLiteral("invite/bind"), forOwner(m_houses, &DemoHouseHandlers::inviteBind)},
            {QStringLiteral("user/village/devs"), forUser(m_doors, &DemoDoorHandlers::doors)},
            {QStringLiteral("user/opendoor/sub"), forUser(m_doors, &DemoDoorHandlers::openDoor)},
            {QStringLiteral("owner/audit/info"),
             forUser(m_ownerAudits, &DemoOwnerAuditHandlers::ownerAudits)},
            {QStringLiteral("upload/owner/info"),
             forUser(m_ownerAudits, &DemoOwnerAuditHandlers::submitOwnerAudit)},
            {QStringLiteral("user/ser/load"), forUser(m_repairs, &DemoRepairHandlers::repairList)},
            {QStringLiteral("user/ser/sub"), forUser(m_repairs, &DemoRepairHandlers::submitRepair)},
            {QStringLiteral("user/img/dl"), on(m_repairs, &DemoRepairHandlers::storedFile)},
            {QStringLiteral("advice/load"), forUser(m_opinions, &DemoOpinionHandlers::complaintList)},
            {QStringLiteral("advice/add"), forUser(m_opinions, &DemoOpinionHandlers::submitComplaint)},
            {QStringLiteral("user/votes/load"), forUser(m_opinions, &DemoOpinionHandlers::pollList)},
            {QStringLiteral("user/vote/sub"), forUser(m_opinions, &DemoOpinionHandlers::votePoll)},
            {QStringLiteral("load/village/contacts"), on(m_office, &DemoOfficeHandlers::officePhones)},
            {QStringLiteral("feedback/list"), forUser(m_office, &DemoOfficeHandlers::feedbackList)},
            {QStringLiteral("feedback/delete"), on(m_office, &DemoOfficeHandlers::deleteFeedback)},
            {QStringLiteral("other/feedback"), on(m_office, &DemoOfficeHandlers::sendFeedback)},
            {QStringLiteral("user/msg/load"), forUser(m_messages, &DemoMessageHandlers::messageList)},
            {QStringLiteral("msg/check/news"), forUser(m_messages, &DemoMessageHandlers::unreadCounts)},
        };
    }

    DemoEstateService& service() { return m_service; }
    const DemoEstateService& service() const { return m_service; }

    // Sorted because a QHash gives its keys in no dependable order; declarations and
    // answeredPaths() thus come out alike from run to run.
    QStringList paths() const {
        QStringList paths = m_handlers.keys();
        paths.sort();
        return paths;
    }

    // Gives nothing for a path outside the prefix or the table, which leaves the reply to the base
    // server. A known path asked with the wrong method does get a reply here, so it does not fall
    // through to that default.
    std::optional<SimResponse> answer(const SimRequest& request) {
        const QString prefix = ServerPaths::BaseCi + u'/';
        if (!request.path.startsWith(prefix)) return std::nullopt;
        // Table keys carry no prefix: below "/ci", the request path "/ci/user/login" is looked up
        // as "user/login". The slash belongs to the prefix, so a path such as "/cix/user/login"
        // does not match.
        const QString path = request.path.mid(prefix.size());
        const auto handler = m_handlers.constFind(path);
        if (handler == m_handlers.constEnd()) return std::nullopt;
        if (!takesMethod(path, request.method)) return SimHttpServer::unscripted(request);
        // Handlers see one map, wherever the app put a field. Form fields go in second and replace
        // query fields of the same name: with "uid=1" in the query and "uid=2" in the form, the
        // handler reads 2.
        QVariantMap fields = request.queryItems;
        for (auto it = request.form.constBegin(); it != request.form.constEnd(); ++it)
            fields.insert(it.key(), it.value());
        // Tested before the handler runs, so a request from an ended session changes nothing. It
        // covers the paths under on() too, but only when the fields name both an account and a
        // device; otherwise takenOver() is false and the request goes on.
        if (m_service.takenOver(fields))
            return SimResponse::json(m_server.messageEnvelope(ReplyEnvelope::LoginTakenOver, kTakenOver));
        m_service.setRequest(&request); // for the handlers that read the file parts
        const SimResponse response = handler.value()(fields);
        // The request belongs to the caller, so the service must not keep the pointer after this
        // call. The response is held in a local for that reason; outside a request fileParts()
        // finds no request and gives an empty list.
        m_service.setRequest(nullptr);
        return response;
    }

    // What handling a path does to what the estate keeps: the paths below change it (a session,
    // an account, a code sent, a binding, a door opened, a repair, an opinion, feedback); every
    // other one reads it. Reading the first page of a message list marks its messages read, as
    // reading them does: asked again, it changes nothing more, so it counts as a read.
    static SimRoute::Effect effectOf(const QString& path) {
        // A path not listed here is declared as a read, so a new handler that changes something
        // has to be added by hand. The HTTP method is no guide: "user/unbind" and "invite/code"
        // are GETs and stand in this list.
        static const QSet<QString> changes{
            QStringLiteral("user/login"),        QStringLiteral("user/register"),
            QStringLiteral("user/verify"),       QStringLiteral("user/fgt/pwd"),
            QStringLiteral("user/update/pwd"),   QStringLiteral("user/update/phone/code"),
            QStringLiteral("user/phone/update"), QStringLiteral("app/update/sex"),
            QStringLiteral("user/alias/update"), QStringLiteral("user/head/update"),
            QStringLiteral("verify/code"),       QStringLiteral("user/bind/verify"),
            QStringLiteral("user/bind"),         QStringLiteral("user/unbind"),
            QStringLiteral("invite/code"),       QStringLiteral("invite/bind"),
            QStringLiteral("user/opendoor/sub"), QStringLiteral("upload/owner/info"),
            QStringLiteral("user/ser/sub"),      QStringLiteral("advice/add"),
            QStringLiteral("user/vote/sub"),     QStringLiteral("feedback/delete"),
            QStringLiteral("other/feedback")};
        return changes.contains(path) ? SimRoute::Effect::Changes : SimRoute::Effect::Reads;
    }

    // Tells the server of every path it answers, with its methods and effect.
    void declareTo(SimHttpServer& server) const {
        for (const QString& path : paths()) {
            const QString full = ServerPaths::BaseCi + u'/' + path;
            // The inner loop declares a path once for each method it takes: "user/login" once, as
            // POST, and "user/opendoor/sub" twice, both times with the same effect.
            for (const QString& method : {QStringLiteral("GET"), QStringLiteral("POST")})
                if (takesMethod(path, method)) server.declare(method, full, effectOf(path));
        }
    }

    // Whether the estate serves a path with that method, as the app asks it: a GET with the fields
    // in the query string for the readings and code requests below, a multipart POST for every
    // other path; the door opening takes both.
    static bool takesMethod(const QString& path, const QString& method) {
        // A path missing from this set is served to POST, so a new reading that the app asks with
        // a query string has to be entered here. Otherwise answer() treats its GET as unscripted.
        static const QSet<QString> gets{
            QStringLiteral("user/verify"),         QStringLiteral("verify/code"),
            QStringLiteral("village/nearby"),      QStringLiteral("village/search"),
            QStringLiteral("village/struct/load"), QStringLiteral("user/req/binds"),
            QStringLiteral("owner/bind/info"),     QStringLiteral("user/bind/verify"),
            QStringLiteral("user/unbind"),         QStringLiteral("invite/code"),
            QStringLiteral("user/village/devs"),   QStringLiteral("user/ser/load"),
            QStringLiteral("user/img/dl"),         QStringLiteral("advice/load"),
            QStringLiteral("user/votes/load"),     QStringLiteral("load/village/contacts"),
            QStringLiteral("other/feedback"),      QStringLiteral("user/msg/load"),
            QStringLiteral("msg/check/news")};
        // Has to come before the set is consulted, since the set can give a path only one method.
        if (path == QLatin1String("user/opendoor/sub"))
            return method == QLatin1String("GET") || method == QLatin1String("POST");
        // The comparison is exact, so each path has one method here: "village/search" is in the
        // set and takes "GET" alone, "user/login" is not and takes "POST" alone. Anything else,
        // "HEAD" for example, is false.
        return method == (gets.contains(path) ? QLatin1String("GET") : QLatin1String("POST"));
    }

    // Builds the lines from the estate as it stands at the call, so bindings made since the start
    // show up in them.
    QStringList welcomeLines() const {
        const DemoEstate& estate = m_service.estate();
        QStringList lines;
        for (const Account& account : estate.accounts()) {
            // The plain password may be empty, and the line would then give nothing to log in
            // with.
            if (account.demoPassword.isEmpty()) continue;
            QStringList houses;
            for (const DemoEstate::Binding& b : estate.bindingsOf(account.id))
                houses.append(m_service.houseName(b.hid));
            QStringList waiting;
            for (qint64 hid : account.waiting)
                waiting.append(m_service.houseName(hid));
            // All four values go into one arg() call, which replaces the markers in a single pass.
            // A "%1" inside a user name or nickname therefore stays as it is and is not filled in
            // by a later value.
            QString line = QStringLiteral("demo estate: log in as %1 or \"%2\" with password %3 (%4)")
                               .arg(account.phone, account.username, account.demoPassword, account.alias);
            // The joined list belongs to the second branch only, as + binds tighter than the
            // conditional. No houses give ", no house"; two houses A and B give ", bound: A, B".
            line += houses.isEmpty() ? QStringLiteral(", no house")
                                     : QStringLiteral(", bound: ") + houses.join(QStringLiteral(", "));
            if (!waiting.isEmpty())
                line += QStringLiteral(", waiting: ") + waiting.join(QStringLiteral(", "));
            lines.append(line);
        }
        // Comes after the accounts and is added even when none of them got a line.
        lines.append(QStringLiteral("demo estate: every SMS code is %1; each one sent is logged here")
                         .arg(estate.smsCode()));
        return lines;
    }

private:
    using Handler = std::function<SimResponse(const QVariantMap&)>;
    // The account is passed as a const copy taken for this request. A handler that wants to change
    // it has to go through the estate's setters with its id.
    template <typename Area> using AccountHandler = SimResponse (Area::*)(const Account&, const QVariantMap&);
    using AccountLookup = std::optional<Account> (DemoEstateService::*)(const QVariantMap&, QString*) const;

    // A handler that reads the request itself.
    template <typename Area> static Handler on(Area& area, SimResponse (Area::*handler)(const QVariantMap&)) {
        // Captures the area by reference, which holds because the areas are members of the same
        // Router as the table. Copying or moving a Router would leave these references on the old
        // object, so it stays in place behind the server's unique_ptr.
        return [&area, handler](const QVariantMap& fields) { return (area.*handler)(fields); };
    }
    // A handler for the account named by "uid" (DemoEstateService::user(), which refuses first).
    template <typename Area> Handler forUser(Area& area, AccountHandler<Area> handler) {
        return forAccount(area, handler, &DemoEstateService::user);
    }
    // A handler for the account of "uid" when "password" is its password (DemoEstateService::owner()).
    template <typename Area> Handler forOwner(Area& area, AccountHandler<Area> handler) {
        return forAccount(area, handler, &DemoEstateService::owner);
    }
    // Shared body of forUser() and forOwner(), which differ only in the service method that finds
    // the account.
    template <typename Area>
    Handler forAccount(Area& area, AccountHandler<Area> handler, AccountLookup lookup) {
        // The lookup runs anew at each request, so a changed password or phone number counts from
        // the next request on.
        return [this, &area, handler, lookup](const QVariantMap& fields) {
            QString refusal;
            const std::optional<Account> account = (m_service.*lookup)(fields, &refusal);
            // The lookup has put its reason into the text whenever it gives no account, and the
            // area's handler is not called.
            if (!account) return m_service.refuse(refusal);
            return (area.*handler)(*account, fields);
        };
    }

    const DemoEstateServer& m_server;
    // Must stay above the handlers. Members are initialised in the order of declaration and
    // destroyed in reverse, and each handler holds references to this service and to the estate
    // inside it.
    DemoEstateService m_service;
    DemoAccountHandlers m_account;
    DemoProfileHandlers m_profile;
    DemoVillageHandlers m_villages;
    DemoHouseHandlers m_houses;
    DemoOwnerAuditHandlers m_ownerAudits;
    DemoDoorHandlers m_doors;
    DemoRepairHandlers m_repairs;
    DemoOfficeHandlers m_office;
    DemoMessageHandlers m_messages;
    DemoOpinionHandlers m_opinions;
    // Declared after the handlers its functions refer to, so it is destroyed before them.
    QHash<QString, Handler> m_handlers;
};

namespace {
// Either gives a complete estate or ends the process, as qFatal() does not return; callers have no
// failure to deal with.
DemoEstate compiledInEstate() {
    QString error;
    std::optional<DemoEstate> estate = DemoEstate::load(DemoEstate::kResourcePath, &error);
    // The file is compiled in and checked by the tests: a fault here is a broken build.
    if (!estate) qFatal("demo estate: %s", qPrintable(error));
    // Moves the estate out of the local optional; returning *estate alone would copy all its lists
    // and tables.
    return std::move(*estate);
}
} // namespace

DemoEstateServer::DemoEstateServer(QObject* parent)
    : DemoEstateServer(compiledInEstate(), parent) {}

// The base class is complete before the router is built, so the router and its service can keep
// references to this server. Paths are declared in the body because that needs both the base
// server and the finished table.
DemoEstateServer::DemoEstateServer(DemoEstate estate, QObject* parent)
    : BaseServerSim(parent)
    , m_router(std::make_unique<Router>(*this, std::move(estate))) {
    m_router->declareTo(*this);
    DemoPrizeFiles::serve(*this);
}

// Defined here because Router is only declared in the header, and the unique_ptr needs the
// complete class to delete it.
DemoEstateServer::~DemoEstateServer() = default;

// A reference to the live estate, not a snapshot: later requests change what it shows, and it is
// valid only as long as the server.
const DemoEstate& DemoEstateServer::estate() const {
    return m_router->service().estate();
}

DemoMessages& DemoEstateServer::messages() {
    return m_router->service().messages();
}

const DemoMessages& DemoEstateServer::messages() const {
    return m_router->service().messages();
}

QStringList DemoEstateServer::answeredPaths() const {
    return m_router->paths();
}

QList<DemoEstateServer::Session> DemoEstateServer::sessions() const {
    return m_router->service().sessions();
}

QStringList DemoEstateServer::welcomeLines() const {
    return m_router->welcomeLines();
}

void DemoEstateServer::setCashPrizes(CashPrizes prizes) {
    m_router->service().setCashPrizes(std::move(prizes));
}

void DemoEstateServer::setClock(std::function<QDateTime()> clock) {
    m_router->service().setClock(std::move(clock));
}

// Can change the estate although it is const, since constness covers the unique_ptr and not the
// Router it points to. Only an empty answer goes on to the base server; refusals are answers and
// end here.
SimResponse DemoEstateServer::defaultReply(const SimRequest& request) const {
    if (std::optional<SimResponse> answer = m_router->answer(request)) return *answer;
    return BaseServerSim::defaultReply(request);
}
